#pragma once
// The file calls that the reads, the saves and the recovery copies share:
// opening without waiting, a file's identity and attributes from its handle,
// whole writes.

#include "platform/core/TextFile.h"
#include "platform/windows/WinHandle.h"

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace zor {

// Every sharing mode: the program never keeps another program from reading,
// writing, renaming or deleting a file it has open.
inline constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// True for a path in the device namespace (\\.\ or \\?\GLOBALROOT): opening
// one may connect to a pipe or wake a device, so no file call opens it.
bool isDevicePath(const std::filesystem::path& path);

// Opens the path with the access asked for and every sharing mode, folders
// too (their handle tells them apart). followLinks false opens a symbolic
// link or junction itself instead of what it names.
WinHandle openPath(const std::filesystem::path& path, DWORD access, bool followLinks);

// What a handle tells about its file.
struct HandleFacts {
    FileIdentity identity; // exists is false unless it is a regular file on a disk
    DWORD attributes = 0;  // FILE_ATTRIBUTE_*
    DWORD links = 0;       // hard links
    DWORD reparseTag = 0;  // the tag of a reparse point, 0 for none
};
// path, when given, is the name the handle was opened by, for the reparse
// tag where the handle cannot give it.
bool factsOf(HANDLE h, HandleFacts& facts, const std::filesystem::path* path = nullptr);

// True for a symbolic link or a junction: what a save does not write through unasked.
bool isNameLink(const HandleFacts& facts);

// Writes all the bytes at the handle's position; written tells how many went out.
bool writeAllTo(HANDLE h, std::string_view bytes, std::size_t* written = nullptr);

} // namespace zor
