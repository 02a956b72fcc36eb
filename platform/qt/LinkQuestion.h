#pragma once
// The question every save asks before it writes the file that a symbolic
// link names (platform/core/TextFile.h, LinkedPathError), asked in this one
// place for every file the program writes.

#include <QString>

#include <filesystem>
#include <functional>

class QWidget;

namespace zor {

// «Путь «<link>» указывает на «<target>». Записать в этот файл?»
QString linkQuestionText(const std::filesystem::path& link, const std::filesystem::path& target);

// Asks it in the confirmation box; true only for Yes.
bool agreesToWriteLinkTarget(QWidget* parent, const std::filesystem::path& link, const std::filesystem::path& target);

// Runs the write. Each time it is refused for a link, asks; on Yes runs it
// again with the consent to write the file the question named, on any other
// answer throws the refusal on (nothing was written).
void writeAskingAboutLinks(QWidget* parent, const std::function<void()>& write);

} // namespace zor
