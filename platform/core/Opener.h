#pragma once

#include <filesystem>

namespace zor {

// Opens a program or a document: an executable file is started directly with
// no arguments, anything else with the desktop's default application. The
// path never passes through a shell; nothing is reported on failure.
class Opener {
public:
    virtual ~Opener() = default;
    virtual void open(const std::filesystem::path& path) = 0;
};

} // namespace zor
