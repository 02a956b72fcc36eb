#pragma once
// The bytes of a recovery copy, the same on every system: a magic that names
// the system's format, the file's identity (device and inode, or volume
// serial and file index), the lengths of the path and of the content, the
// path, the content, and a checksum of all that. Each system writes, syncs,
// lists and removes the copies with its own calls (platform/linux and
// platform/windows, InPlaceJournal); what a copy says is read here.

#include "platform/core/UserData.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zor {

// The folder of the copies: "unfinished-saves" in the user's data folder.
inline std::filesystem::path recoveryFolder()
{
    return perUserDataDir() / "unfinished-saves";
}

namespace recoverycopy {

// What a copy's file name ends in; one that starts with "." is a copy its
// save never renamed into place.
inline constexpr std::string_view Suffix = ".save";

// The file that a copy is for.
struct Target {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::string_view path; // as the system spells it in bytes
};

// The name of the copy for the file: named after its identity, so that a
// newer save of the file replaces an older one's copy.
std::string nameFor(std::uint64_t device, std::uint64_t inode);

// What a copy holds before and after the content, which is written between
// the two as it is rather than copied once more.
struct Frame {
    std::string head;
    std::string tail;
};
Frame frame(std::string_view magic, const Target& target, std::string_view content);

// A whole copy read back; its views point into the bytes given to parse.
struct Parsed {
    Target target;
    std::string_view content;
};

// The copy in bytes, or nothing when they are not a whole copy with this
// magic: cut short, written in part, or of another format.
std::optional<Parsed> parse(std::string_view magic, std::string_view bytes);

} // namespace recoverycopy
} // namespace zor
