#pragma once
// Shows what the settings file has to tell the user (lines it did not
// understand, a file kept aside) in a message box, once the program is idle:
// never in the middle of the load or the write that found it.

#include "platform/core/StoreNotice.h"

#include <QObject>

#include <string>

namespace zor {

// The notice as the user reads it (UTF-8, Russian).
std::string storeNoticeText(const StoreNotice& notice);

class StoreNotices final : public QObject {
public:
    // Listens to the store from now on; the store must outlive this object.
    explicit StoreNotices(StoreNoticeSource& store, QObject* parent = nullptr);
    ~StoreNotices() override;

private:
    void show();

    StoreNoticeSource& store_;
};

} // namespace zor
