#include "app/StoreNotices.h"

#include "app/MainU.h"
#include "platform/core/NoticingStore.h"
#include "platform/qt/Boxes.h"

#include <QApplication>
#include <QTimer>

namespace zor {

StoreNotices::StoreNotices(NoticingStore& store, QObject* parent) : QObject(parent), store_(store)
{
    // The store calls this in the middle of an operation; the box comes after.
    store_.setNoticeListener([this] { QTimer::singleShot(0, this, [this] { show(); }); });
}

StoreNotices::~StoreNotices()
{
    store_.setNoticeListener({});
}

void StoreNotices::show()
{
    QString text;
    for (const std::string& notice : store_.takeNotices()) {
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += QString::fromStdString(notice);
    }
    if (!text.isEmpty())
        boxes().message(fmMain, QApplication::applicationName(), text);
}

} // namespace zor
