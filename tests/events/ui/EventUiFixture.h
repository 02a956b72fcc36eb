#pragma once
// The tests compare with plain UTF-8 literals, so they let them become QStrings.
#undef QT_NO_CAST_FROM_ASCII

// What the event-file window tests stand on: a folder for event files, an
// in-memory store, recorded boxes, answered dialogs, a clock on 20 December
// 2026 (not a leap year), and the event-file list window that owns the rest.

#include "events/ui/BirthEdt.h"
#include "events/ui/DatBirthFilesU.h"
#include "events/ui/DatBirthU.h"
#include "events/ui/DatEdt.h"
#include "platform/core/Cp1251.h"
#include "platform/core/PathText.h"
#include "platform/qt/Text.h"
#include "tests/support/fakes/FakeClock.h"
#include "tests/support/fakes/FakeDialogs.h"
#include "tests/support/fakes/MemoryStore.h"
#include "tests/support/fakes/RecordingBoxes.h"
#include "widgets/WindowOnDemand.h"

#include <QCoreApplication>
#include <QString>
#include <QListView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Readable failures: QString is printed as its text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace zor::eventsui {

inline const std::string DatesKey = "\\Software\\Brisvale\\Quillon\\Dates";
inline const std::string BirthKey = "\\Software\\Brisvale\\Quillon\\Birthdays";

inline std::string cp(const std::string& utf8)
{
    return cp1251::fromUtf8(utf8).bytes;
}

class EventUiTest : public ::testing::Test {
protected:
    ~EventUiTest() override { files.reset(); }

    std::string path(const std::string& name) const { return utf8Of(folder / pathFromUtf8(name)); }

    // Writes a file of Windows-1251 lines given in UTF-8, each with CR LF.
    std::string writeLines(const std::string& name, const std::vector<std::string>& utf8Lines)
    {
        std::string bytes;
        for (const auto& l : utf8Lines)
            bytes += cp(l) + "\r\n";
        return writeBytes(name, bytes);
    }
    std::string writeBytes(const std::string& name, const std::string& bytes)
    {
        std::ofstream(pathFromUtf8(path(name)), std::ios::binary) << bytes;
        return path(name);
    }
    std::string readBytes(const std::string& file) const
    {
        std::ifstream in(pathFromUtf8(file), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string crlf(const std::vector<std::string>& utf8Lines) const
    {
        std::string bytes;
        for (const auto& l : utf8Lines)
            bytes += cp(l) + "\r\n";
        return bytes;
    }

    // The event list window on a file, shown without blocking, loaded.
    TfmDatBirth& openList(const std::string& file, bool datesMode)
    {
        files->DatesMode = datesMode;
        files->CurFile = QString::fromStdString(file);
        TfmDatBirth& list = windowOnDemand(fmDatBirth, *files);
        list.show();
        QCoreApplication::processEvents();
        return list;
    }

    QStringList shownLines() const
    {
        QStringList out;
        for (int i = 0; i < lineCount(); ++i)
            out << lineData(i, Qt::DisplayRole).toString();
        return out;
    }
    int lineCount() const { return fmDatBirth->lstLines()->model()->rowCount(); }
    // What the list shows of a line in the role (its text, tooltip, icon...).
    QVariant lineData(int row, int role) const
    {
        const QAbstractItemModel* model = fmDatBirth->lstLines()->model();
        return model->data(model->index(row, 0), role);
    }
    QString lineTip(int row) const { return lineData(row, Qt::ToolTipRole).toString(); }
    // Makes the line current and selected, as a click on it does.
    void setCurrentLine(int row) const
    {
        QListView* view = fmDatBirth->lstLines();
        view->setCurrentIndex(view->model()->index(row, 0));
    }
    int selectedLine() const
    {
        const QModelIndexList rows = fmDatBirth->lstLines()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }

    QStringList boxTexts() const { return recorded.texts(); }

    QTemporaryDir dir;
    std::filesystem::path folder = toPath(dir.path());
    // The folder of the user's own files, beside the event files' folder.
    std::filesystem::path userDir = [this] {
        std::filesystem::create_directory(folder / "zoryanka");
        return folder / "zoryanka";
    }();
    fakes::MemoryStore store;
    fakes::RecordingBoxes recorded;
    ScopedInstall<Boxes> boxesGuard{recorded};
    fakes::FakeDialogs fakeDialogs;
    ScopedInstall<Dialogs> dialogsGuard{fakeDialogs};
    fakes::FakeClock fakeClock{fakes::FakeClock::at(2026, 12, 20, 10, 0, 0)};
    ScopedInstall<Clock> clockGuard{fakeClock};
    std::unique_ptr<TfmDatBirthFiles> files = std::make_unique<TfmDatBirthFiles>(store, userDir, nullptr);
};

} // namespace zor::eventsui
