#pragma once
// The file dialog's size and date columns written in the program's locale:
// Qt's file system model writes them in the session's (QLocale::system()),
// which is English under a session in another language.

#include <QIdentityProxyModel>

namespace zor {

class FileColumnsInLocale final : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

} // namespace zor
