#include "platform/qt/FileColumnsInLocale.h"

#include <QFileSystemModel>
#include <QLocale>

namespace zor {

namespace {

// QFileSystemModel's columns.
constexpr int sizeColumn = 1;
constexpr int dateColumn = 3;

} // namespace

QVariant FileColumnsInLocale::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files || role != Qt::DisplayRole || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
    case sizeColumn:
        // A folder's size cell stays as the model shows it.
        if (files->isDir(source))
            break;
        return QLocale().formattedDataSize(files->size(source));
    case dateColumn:
        return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
}

} // namespace zor
