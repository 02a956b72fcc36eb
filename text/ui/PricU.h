#pragma once
// The text collection viewer: one read-only window for the five collections
// that lie beside the executable.

#include "text/ui/MemoText.h"
#include "widgets/GlobalInstance.h"

#include <QDialog>
#include <QString>
#include <array>
#include <filesystem>
#include <memory>

namespace Ui {
class TfmPrik;
}
class QPlainTextEdit;
class QShowEvent;

namespace zor {

// One collection: the main window's action that opens it, its file and the
// viewer's caption for it.
struct TextCollection {
    const char* action;
    const char* file;
    const char* caption; // UTF-8
};

// In the order of the menu "Приколы".
inline constexpr std::array<TextCollection, 5> TextCollections{{
    {"actBibl", "Bibl.txt", "Библия программиста"},
    {"actProgAfor", "ProgAfors.txt", "Программерские афоризмы"},
    {"actProgAnek", "ProgAnekds.txt", "Анекдоты про программистов"},
    {"actStudAnek", "StudAnekds.txt", "Анекдоты про студентов"},
    {"actLetchAnek", "LetchAnekds.txt", "Анекдоты про лётчиков"},
}};

class TfmPrik : public QDialog {
    Q_OBJECT
public:
    // folder: where the collections lie, the executable's folder.
    TfmPrik(std::filesystem::path folder, text::LookSource look, QWidget* owner);
    ~TfmPrik() override;

    QPlainTextEdit* Memo1() const;

    // Reads the collection's file anew into the viewer, gives it the
    // collection's caption and shows it in front. A file that cannot be read
    // throws AppError "Cannot open file <file>" and changes nothing: a hidden
    // viewer stays hidden, a visible one keeps what it shows.
    void openCollection(const TextCollection& collection);

    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfmPrik> ui;
    std::filesystem::path folder_;
    text::LookSource look_;
    GlobalInstance<TfmPrik> instance_;
};

// The one viewer of the run; nullptr until the first opening.
extern TfmPrik* fmPrik;

} // namespace zor
