#pragma once
// What a test needs to see a file's times: the times themselves, a wait for
// the file system's clock to step past a file's, and the rewrite another
// program may make that keeps the length and puts the content time back.

#include <filesystem>
#include <string>

#include <sys/stat.h>

namespace zor::test {

// The file's stat, links followed; a failed stat is a test's fault (throws).
struct stat statOf(const std::filesystem::path& file);

// Waits (up to a few seconds) until a file written now gets a status time
// past the file's: the file system keeps time in coarse steps, so two writes
// in a row may otherwise read as one. False when the deadline passed.
bool waitPastStatusTime(const std::filesystem::path& file);

// Writes the bytes over the file's own content, in place, then puts its
// access and content times back as they were: only the status time moves.
void rewriteKeepingTimes(const std::filesystem::path& file, const std::string& bytes);

} // namespace zor::test
