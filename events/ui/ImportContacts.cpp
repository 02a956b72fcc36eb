#include "events/ui/ImportContacts.h"

#include "ui_ImportContacts.h"

#include <QHeaderView>
#include <QTableWidgetItem>

namespace zor {

TfmImportContacts::TfmImportContacts(QWidget* parent, const std::vector<Person>& people)
    : QDialog(parent), ui(std::make_unique<Ui::TfmImportContacts>())
{
    ui->setupUi(this);
    QTableWidget& table = *ui->tblPeople;
    table.setRowCount(static_cast<int>(people.size()));
    for (int row = 0; row < table.rowCount(); ++row) {
        const Person& p = people[static_cast<std::size_t>(row)];
        auto* name = new QTableWidgetItem(p.name);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        name->setCheckState(p.present ? Qt::Unchecked : Qt::Checked);
        table.setItem(row, NameColumn, name);
        auto* date = new QTableWidgetItem(p.date);
        date->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table.setItem(row, DateColumn, date);
        table.setItem(row, LineColumn, new QTableWidgetItem(p.line));
        auto* note = new QTableWidgetItem(p.present ? QStringLiteral("уже есть") : QString());
        note->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table.setItem(row, NoteColumn, note);
    }
    table.resizeColumnsToContents();
    table.horizontalHeader()->setStretchLastSection(true);
    if (table.rowCount() > 0)
        table.setCurrentCell(0, NameColumn);
    connect(ui->btnAddChecked, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfmImportContacts::~TfmImportContacts() = default;

QStringList TfmImportContacts::checkedLines() const
{
    QStringList lines;
    for (int row = 0; row < ui->tblPeople->rowCount(); ++row)
        if (ui->tblPeople->item(row, NameColumn)->checkState() == Qt::Checked)
            lines << ui->tblPeople->item(row, LineColumn)->text();
    return lines;
}

QTableWidget* TfmImportContacts::tblPeople() const
{
    return ui->tblPeople;
}
QPushButton* TfmImportContacts::btnAddChecked() const
{
    return ui->btnAddChecked;
}
QPushButton* TfmImportContacts::btnCancel() const
{
    return ui->btnCancel;
}

} // namespace zor
