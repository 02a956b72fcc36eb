#pragma once
// The alarms' opener on Windows: ShellExecuteW with the verb "open", which
// starts a program and opens a document or a link with the program the
// system associates with it. A link goes as it stands; a path is made
// absolute against the current folder first, where the alarms resolve their
// names, and the program started keeps that folder as its own. Failures are
// not reported. The call goes through a seam that tests replace, so that no
// test starts anything.

#include "platform/core/Opener.h"

#include <windows.h>

#include <shellapi.h>

namespace zor {

class ShellOpener final : public Opener {
public:
    using ShellExecuteCall = HINSTANCE(WINAPI*)(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters,
                                                LPCWSTR directory, INT show);

    explicit ShellOpener(ShellExecuteCall shellExecute = &::ShellExecuteW) : shellExecute_(shellExecute) {}

    void open(const std::filesystem::path& path) override;

private:
    ShellExecuteCall shellExecute_;
};

} // namespace zor
