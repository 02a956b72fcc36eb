#pragma once
// The people found in a contacts file, in a check list: each with the line
// that would go into the birthday file, which the user may still change.
// A person the file already holds comes unticked, marked «уже есть».

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace Ui {
class TfmImportContacts;
}
class QPushButton;
class QTableWidget;

namespace zor {

class TfmImportContacts : public QDialog {
    Q_OBJECT
public:
    struct Person {
        QString name;
        QString date; // as the line gives it: "dd.MM.yyyy" or "dd.MM"
        QString line;
        bool present = false; // the file holds this line already
    };
    enum Column { NameColumn, DateColumn, LineColumn, NoteColumn };

    TfmImportContacts(QWidget* parent, const std::vector<Person>& people);
    ~TfmImportContacts() override;

    // The lines of the ticked people, as they stand now, in the list's order.
    QStringList checkedLines() const;

    QTableWidget* tblPeople() const;
    QPushButton* btnAddChecked() const;
    QPushButton* btnCancel() const;

private:
    std::unique_ptr<Ui::TfmImportContacts> ui;
};

} // namespace zor
