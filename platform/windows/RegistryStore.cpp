#include "platform/windows/RegistryStore.h"

#include "platform/core/KeyPath.h"
#include "platform/core/StoreLayout.h"
#include "platform/core/Utf16.h"
#include "platform/windows/RegistryKey.h"

#include <algorithm>
#include <map>
#include <set>

namespace zor {

using winreg::Key;
using winreg::RawValue;

namespace {

// The deepest a key may lie below the root.
constexpr std::size_t MaxKeyDepth = 512;

bool holdableName(const std::string& name, std::size_t longest)
{
    return name.find('\0') == std::string::npos && winreg::wide(name).size() <= longest;
}

bool holdableKey(const std::vector<std::string>& parts)
{
    return parts.size() <= MaxKeyDepth && std::all_of(parts.begin(), parts.end(), [](const std::string& p) {
               return holdableName(p, winreg::MaxKeyName);
           });
}

// Whether the registry can hold what the edit writes; nothing is looked up.
bool holdable(const StoreBatch::Edit& e, const std::vector<std::string>& parts)
{
    switch (e.op) {
    case StoreBatch::Op::DeleteValue: return true;
    case StoreBatch::Op::CreateKey: return holdableKey(parts);
    case StoreBatch::Op::SetText:
    case StoreBatch::Op::SetBytes: return holdableKey(parts) && holdableName(e.name, winreg::MaxValueName);
    }
    return false;
}

// A text as REG_SZ data: UTF-16LE with its terminating zero.
RawValue textData(const std::string& text)
{
    return {REG_SZ, utf16::fromUtf8(text) + std::string(2, '\0')};
}

StoredValue storedOf(RawValue raw)
{
    switch (raw.type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        // A stray odd byte is no character.
        raw.bytes.resize(raw.bytes.size() & ~std::size_t{1});
        std::string text = utf16::toUtf8(raw.bytes).value_or(std::string());
        if (!text.empty() && text.back() == '\0')
            text.pop_back();
        const ValueType type = raw.type == REG_SZ ? ValueType::Text : ValueType::ExpandText;
        if (!utf16::hasLoneSurrogate(text))
            return {type, std::move(text), 0, 0};
        // Shown with U+FFFD; the code unit is kept so that it goes back unchanged.
        StoredValue v{type, utf16::readable(text), 0, 0};
        v.bytes = std::move(text);
        return v;
    }
    case REG_DWORD:
        if (raw.bytes.size() == 4) {
            std::uint32_t n = 0;
            for (int k = 3; k >= 0; --k)
                n = n << 8 | static_cast<unsigned char>(raw.bytes[static_cast<std::size_t>(k)]);
            return {ValueType::WholeNumber, {}, n, 0};
        }
        break;
    case REG_BINARY: return {ValueType::Binary, std::move(raw.bytes), 0, 0};
    default: break;
    }
    return {ValueType::Other, std::move(raw.bytes), 0, static_cast<std::uint32_t>(raw.type)};
}

bool same(const std::optional<RawValue>& a, const std::optional<RawValue>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->type == b->type && a->bytes == b->bytes;
}

// A name as the registry compares it: letter case ignored in every script.
std::wstring folded(std::wstring name)
{
    if (!name.empty())
        CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    return name;
}

std::wstring foldedKey(const std::vector<std::string>& parts)
{
    return folded(winreg::joined(parts));
}

// What a batch does to one value: as the registry has it, and as the batch
// leaves it (nothing: removed).
struct Planned {
    std::vector<std::string> parts;
    std::wstring name;
    std::optional<RawValue> before;
    std::optional<RawValue> after;
    std::size_t lastEdit = 0;
};

// What was done so far, to be undone when a later step fails.
struct Undo {
    std::vector<std::vector<std::string>> createdKeys;
    std::vector<const Planned*> changed;

    void run() const
    {
        for (auto it = changed.rbegin(); it != changed.rend(); ++it) {
            const Planned& p = **it;
            if (const std::optional<Key> key = Key::open(p.parts, false)) {
                if (p.before)
                    key->set(p.name, p.before->type, p.before->bytes);
                else
                    key->remove(p.name);
            }
        }
        for (auto it = createdKeys.rbegin(); it != createdKeys.rend(); ++it)
            winreg::removeIfEmpty(*it);
    }
};

// Makes the key and its missing parents, noting each one made.
bool makeKey(const std::vector<std::string>& parts, Undo& undo)
{
    for (std::size_t depth = 1; depth <= parts.size(); ++depth) {
        const std::vector<std::string> upTo(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(depth));
        bool created = false;
        if (!Key::open(upTo, true, &created))
            return false;
        if (created)
            undo.createdKeys.push_back(upTo);
    }
    return true;
}

} // namespace

bool RegistryStore::openKey(const std::string& path, bool create)
{
    return Key::open(keypath::split(path), create).has_value();
}

std::vector<std::string> RegistryStore::valueNames(const std::string& path)
{
    std::vector<std::string> names;
    if (const std::optional<Key> key = Key::open(keypath::split(path), false))
        for (const std::wstring& name : key->valueNames())
            names.push_back(winreg::narrow(name));
    return names;
}

std::optional<StoredValue> RegistryStore::value(const std::string& path, const std::string& name)
{
    const std::optional<Key> key = Key::open(keypath::split(path), false);
    if (!key)
        return std::nullopt;
    std::optional<RawValue> raw = key->value(winreg::wide(name));
    if (!raw)
        return std::nullopt;
    return storedOf(std::move(*raw));
}

bool RegistryStore::setText(const std::string& path, const std::string& name, const std::string& text)
{
    return apply(StoreBatch().setText(path, name, text)).ok();
}

void RegistryStore::deleteValue(const std::string& path, const std::string& name)
{
    apply(StoreBatch().deleteValue(path, name));
}

BatchResult RegistryStore::apply(const StoreBatch& batch)
{
    using Op = StoreBatch::Op;
    const std::vector<StoreBatch::Edit>& edits = batch.edits();
    std::vector<std::vector<std::string>> parts;
    parts.reserve(edits.size());
    for (std::size_t i = 0; i < edits.size(); ++i) {
        parts.push_back(keypath::split(edits[i].path));
        if (!holdable(edits[i], parts.back()))
            return {i};
    }

    // The batch's net effect on the registry as it is now, edit by edit, and
    // which edits change something.
    std::map<std::wstring, Planned> plan;
    std::vector<std::vector<std::string>> keysToMake; // in the order the edits need them
    std::set<std::wstring> willExist;                 // those and their parents, folded
    std::optional<std::size_t> firstChange;
    std::optional<std::size_t> firstRemoval;
    const auto keyExists = [&](const std::vector<std::string>& p) {
        return p.empty() || willExist.count(foldedKey(p)) > 0 || Key::open(p, false).has_value();
    };
    const auto needKey = [&](const std::vector<std::string>& p) {
        keysToMake.push_back(p);
        for (std::size_t depth = 1; depth <= p.size(); ++depth)
            willExist.insert(foldedKey({p.begin(), p.begin() + static_cast<std::ptrdiff_t>(depth)}));
    };
    const auto planned = [&](std::size_t i) -> Planned& {
        const std::wstring name = winreg::wide(edits[i].name);
        const std::wstring id = foldedKey(parts[i]) + L'\n' + folded(name);
        auto it = plan.find(id);
        if (it == plan.end()) {
            Planned p{parts[i], name, std::nullopt, std::nullopt, i};
            if (const std::optional<Key> key = Key::open(parts[i], false))
                p.before = key->value(name);
            p.after = p.before;
            it = plan.emplace(id, std::move(p)).first;
        }
        return it->second;
    };
    for (std::size_t i = 0; i < edits.size(); ++i) {
        switch (edits[i].op) {
        case Op::CreateKey:
            if (!keyExists(parts[i])) {
                firstChange = firstChange.value_or(i);
                needKey(parts[i]);
            }
            break;
        case Op::DeleteValue: {
            Planned& p = planned(i);
            if (p.after) {
                firstRemoval = firstRemoval.value_or(i);
                p.after.reset();
                p.lastEdit = i;
            }
            break;
        }
        case Op::SetText:
        case Op::SetBytes: {
            Planned& p = planned(i);
            const RawValue data = textData(edits[i].text);
            if (!same(p.after, data)) {
                firstChange = firstChange.value_or(i);
                if (!keyExists(parts[i]))
                    needKey(parts[i]);
                p.after = data;
                p.lastEdit = i;
            }
            break;
        }
        }
    }
    if (!firstChange && !firstRemoval)
        return {};
    const BatchResult failed{firstChange ? firstChange : firstRemoval};

    std::vector<const Planned*> writes;
    std::vector<const Planned*> removals;
    for (const auto& [id, p] : plan)
        if (!same(p.before, p.after))
            (p.after ? writes : removals).push_back(&p);
    const auto byEdit = [](const Planned* a, const Planned* b) { return a->lastEdit < b->lastEdit; };
    std::sort(writes.begin(), writes.end(), byEdit);
    // The removals from the last one back, so that a list cut short mid-way
    // keeps no gap.
    std::sort(removals.begin(), removals.end(), [&](const Planned* a, const Planned* b) { return byEdit(b, a); });

    Undo undo;
    const auto fail = [&] {
        undo.run();
        return failed;
    };
    for (const std::vector<std::string>& key : keysToMake)
        if (!makeKey(key, undo))
            return fail();
    for (const Planned* p : writes) {
        const std::optional<Key> key = Key::open(p->parts, false);
        if (!key || !key->set(p->name, p->after->type, p->after->bytes))
            return fail();
        undo.changed.push_back(p);
    }
    for (const Planned* p : removals) {
        const std::optional<Key> key = Key::open(p->parts, false);
        if (!key || !key->remove(p->name))
            return fail();
        undo.changed.push_back(p);
    }
    return {};
}

bool RegistryStore::isNew()
{
    return winreg::missing(keypath::split(settings::AppKey));
}

} // namespace zor
