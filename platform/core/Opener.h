#pragma once

#include <filesystem>

namespace zor {

// Opens a program, a document or a link: a text that begins with a URL scheme
// opens with the desktop's handler for it; an executable file is started
// directly with no arguments, and what cannot be started, like anything else,
// opens with the desktop's default application. The text never passes through
// a shell and is never split into arguments; nothing is reported on failure.
class Opener {
public:
    virtual ~Opener() = default;
    virtual void open(const std::filesystem::path& path) = 0;
};

} // namespace zor
