#pragma once
// The settings store on the current user's registry (HKEY_CURRENT_USER),
// through the wide calls: texts are REG_SZ in UTF-16, converted from and to
// the store's UTF-8 here, so a value written through the code-page calls in
// Windows-1251 reads as the same characters. Values of other types read as
// they are and are never rewritten unless the program sets them; keys and
// values the program does not name are never touched. Every operation opens
// its keys afresh, with full access, and closes them before it returns; a key
// that cannot be opened so reads as missing. Value names come in the order
// the registry enumerates them, which is its own (Wine's goes by name): the
// lists' "item<number>" entries are put in order by their reader.
//
// A batch is checked whole before anything is written; then its keys are
// made, its texts written in the batch's order, and its removals made last,
// from the last one back; a failure undoes what was done. No transaction
// makes that one step (Wine has none of the transacted registry calls): a
// process killed in the middle leaves each value either as it was or as the
// batch writes it, the texts written before the removals, so a list
// rewritten as "item1" onward holds the new paths up to where the writing
// stopped and the old ones after them, without a gap, and one that got
// shorter may keep old entries at its end. Nothing the store writes is ever
// half a value.
//
// There is no file: the store has nothing to tell (no notices) and no link
// to ask about.

#include "platform/core/NoticingStore.h"

namespace zor {

class RegistryStore final : public NoticingStore {
public:
    bool openKey(const std::string& path, bool create) override;
    std::vector<std::string> valueNames(const std::string& path) override;
    std::optional<StoredValue> value(const std::string& path, const std::string& name) override;
    bool setText(const std::string& path, const std::string& name, const std::string& text) override;
    void deleteValue(const std::string& path, const std::string& name) override;
    BatchResult apply(const StoreBatch& batch) override;

    std::vector<StoreNotice> takeNotices() override { return {}; }
    void setNoticeListener(std::function<void()> listener) override { (void)listener; }

    // Whether the program's key (\Software\Brisvale\Quillon) surely does not
    // exist yet; a key that is there but cannot be opened is not new.
    static bool isNew();
};

} // namespace zor
