#pragma once
// Shows what the settings file has to tell the user (lines it did not
// understand, a file kept aside) in a message box, once the program is idle:
// never in the middle of the load or the write that found it.

#include <QObject>

namespace zor {

class NoticingStore;

class StoreNotices final : public QObject {
public:
    // Listens to the store from now on; the store must outlive this object.
    explicit StoreNotices(NoticingStore& store, QObject* parent = nullptr);
    ~StoreNotices() override;

private:
    void show();

    NoticingStore& store_;
};

} // namespace zor
