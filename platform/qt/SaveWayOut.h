#pragma once
// A save that may fail, with a way out for the user: the box offers to try
// again, to write the content to another file, or to close without saving;
// Escape goes back to the window. No failed save keeps a window open for ever.
// A save refused for a symbolic link first asks whether to write the file it
// names (platform/qt/LinkQuestion.h); a No is a failed save.

#include <QString>

#include <filesystem>
#include <functional>

class QWidget;

namespace zor {

struct SaveAttempt {
    // The save itself; throws AppError when it fails.
    std::function<void()> save;
    // Writes the same content to the file the user picked; throws AppError.
    // Empty when the content cannot go elsewhere: the box then does not offer it.
    std::function<void(const std::filesystem::path&)> saveTo;
    // What a close without saving loses, for the box's text
    // («Изменения списка будильников будут потеряны.»).
    QString lost;
};

enum class SaveOutcome { Saved, SavedElsewhere, Discarded, Cancelled };

// Tries the save until it succeeds or the user picks another way out.
SaveOutcome saveWithWayOut(QWidget* parent, const SaveAttempt& attempt);

} // namespace zor
