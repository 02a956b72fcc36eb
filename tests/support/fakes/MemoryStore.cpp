#include "tests/support/fakes/MemoryStore.h"

#include "platform/core/KeyPath.h"

#include <algorithm>

namespace zor::fakes {

std::string MemoryStore::normal(const std::string& path)
{
    return keypath::normal(path);
}

std::string MemoryStore::lower(const std::string& s)
{
    return keypath::lower(s);
}

MemoryStore::Key* MemoryStore::find(const std::string& path)
{
    const std::string p = normal(path);
    for (Key& k : keys_)
        if (keypath::sameName(k.path, p))
            return &k;
    return nullptr;
}

const MemoryStore::Key* MemoryStore::find(const std::string& path) const
{
    return const_cast<MemoryStore*>(this)->find(path);
}

MemoryStore::Key* MemoryStore::create(const std::string& path, bool setUp)
{
    const std::vector<std::string> parts = keypath::split(path);
    std::vector<std::string> missing;
    for (std::size_t n = 1; n <= parts.size(); ++n) {
        const std::string prefix = keypath::join({parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(n)});
        if (find(prefix))
            continue;
        if (!setUp)
            for (const std::string& f : failKeys_)
                if (keypath::sameName(f, prefix))
                    return nullptr;
        missing.push_back(prefix);
    }
    for (std::string& m : missing) {
        keys_.push_back(Key{std::move(m), {}});
        if (!setUp)
            ++writes;
    }
    // The root holds values like any key but is never listed as created.
    if (parts.empty() && !find(std::string()))
        keys_.push_back(Key{std::string(), {}});
    return find(path);
}

bool MemoryStore::openKey(const std::string& path, bool create)
{
    log.push_back("open " + normal(path) + (create ? " create" : " nocreate"));
    if (normal(path).empty() || find(path))
        return true;
    return create && this->create(path) != nullptr;
}

std::vector<std::string> MemoryStore::valueNames(const std::string& path)
{
    std::vector<std::string> names;
    if (const Key* k = find(path))
        for (const auto& v : k->values)
            names.push_back(v.first);
    return names;
}

std::optional<StoredValue> MemoryStore::value(const std::string& path, const std::string& name)
{
    if (const Key* k = find(path))
        for (const auto& v : k->values)
            if (keypath::sameName(v.first, name))
                return v.second;
    return std::nullopt;
}

namespace {

void storeIn(std::vector<std::pair<std::string, StoredValue>>& values, const std::string& name, StoredValue value)
{
    for (auto& v : values)
        if (keypath::sameName(v.first, name)) {
            v.second = std::move(value);
            return;
        }
    values.emplace_back(name, std::move(value));
}

} // namespace

bool MemoryStore::store(const std::string& path, const std::string& name, StoredValue value)
{
    if (failValues_.count(lower(name)))
        return false;
    Key* k = create(path);
    if (!k)
        return false;
    storeIn(k->values, name, std::move(value));
    ++writes;
    return true;
}

bool MemoryStore::setText(const std::string& path, const std::string& name, const std::string& text)
{
    log.push_back("set " + normal(path) + " " + name + "=" + text);
    return store(path, name, StoredValue{ValueType::Text, text, 0});
}

BatchResult MemoryStore::apply(const StoreBatch& batch)
{
    using Op = StoreBatch::Op;
    log.push_back("batch " + std::to_string(batch.edits().size()));
    const std::vector<Key> before = keys_;
    const int writesBefore = writes;
    for (std::size_t i = 0; i < batch.edits().size(); ++i) {
        const StoreBatch::Edit& e = batch.edits()[i];
        bool ok = true;
        switch (e.op) {
        case Op::CreateKey:
            log.push_back("create " + normal(e.path));
            ok = normal(e.path).empty() || create(e.path) != nullptr;
            break;
        case Op::DeleteValue: deleteValue(e.path, e.name); break;
        case Op::SetText: ok = setText(e.path, e.name, e.text); break;
        case Op::SetBytes:
            log.push_back("set " + normal(e.path) + " " + e.name + "=" + e.text);
            ok = store(e.path, e.name, textValue(e.text));
            break;
        }
        if (!ok) {
            keys_ = before;
            writes = writesBefore;
            return {i};
        }
    }
    ++batches;
    return {};
}

void MemoryStore::deleteValue(const std::string& path, const std::string& name)
{
    log.push_back("delete " + normal(path) + " " + name);
    Key* k = find(path);
    if (!k)
        return;
    auto it = std::find_if(k->values.begin(), k->values.end(),
                           [&](const auto& v) { return keypath::sameName(v.first, name); });
    if (it == k->values.end())
        return;
    k->values.erase(it);
    ++writes;
}

void MemoryStore::put(const std::string& path, const std::string& name, StoredValue value)
{
    storeIn(create(path, true)->values, name, std::move(value));
}

void MemoryStore::putText(const std::string& path, const std::string& name, const std::string& text)
{
    put(path, name, StoredValue{ValueType::Text, text, 0});
}

bool MemoryStore::hasKey(const std::string& path) const
{
    return normal(path).empty() || find(path) != nullptr;
}

std::vector<std::string> MemoryStore::keys() const
{
    std::vector<std::string> out;
    for (const Key& k : keys_)
        if (!k.path.empty())
            out.push_back(k.path);
    return out;
}

} // namespace zor::fakes
