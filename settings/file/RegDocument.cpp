#include "settings/file/RegDocument.h"

#include "platform/core/KeyPath.h"
#include "platform/core/Utf8.h"

#include <iterator>
#include <utility>

namespace zor::settings {

using reglayout::Kind;

RegDocument::RegDocument() : root_(&keys_.emplace_back()) {}

std::optional<RegDocument> RegDocument::fromBytes(const std::string& bytes, Refusal* refusal)
{
    auto text = reglayout::asText(bytes);
    if (!text) {
        if (refusal)
            *refusal = {Refusal::Kind::NotText, 0};
        return std::nullopt;
    }
    reglayout::Parsed parsed = reglayout::parse(*text);
    if (parsed.tooDeepLine) {
        if (refusal)
            *refusal = {Refusal::Kind::TooDeep, parsed.tooDeepLine};
        return std::nullopt;
    }
    std::optional<RegDocument> doc(std::in_place);
    doc->lines_ = std::move(parsed.lines);
    doc->form_ = std::move(parsed.form);
    doc->index();
    return doc;
}

std::string RegDocument::belowRoot(const std::vector<std::string>& parts)
{
    const std::string p = keypath::join(parts);
    return p.empty() ? p : p.substr(1);
}

bool RegDocument::writable(const std::vector<std::string>& parts)
{
    if (parts.size() > reglayout::MaxKeyDepth)
        return false;
    for (const std::string& p : parts)
        if (!reglayout::fitsOnLine(p) || !utf8::valid(p))
            return false;
    return true;
}

bool RegDocument::holdable(const StoreBatch::Edit& e, const std::vector<std::string>& parts)
{
    using reglayout::fitsOnLine;
    switch (e.op) {
    case StoreBatch::Op::CreateKey: return writable(parts);
    case StoreBatch::Op::DeleteValue: return true;
    case StoreBatch::Op::SetText:
    case StoreBatch::Op::SetBytes:
        if (!writable(parts) || !fitsOnLine(e.name) || !utf8::valid(e.name))
            return false;
        // Bytes that are not UTF-8 can only stand quoted on one line.
        return e.op == StoreBatch::Op::SetText ? utf8::valid(e.text) : utf8::valid(e.text) || fitsOnLine(e.text);
    }
    return false;
}

RegDocument::Slot* RegDocument::KeyState::find(const std::string& name)
{
    const auto it = byName.find(keypath::lower(name));
    return it == byName.end() ? nullptr : &slots[it->second];
}

const RegDocument::Slot* RegDocument::KeyState::find(const std::string& name) const
{
    const auto it = byName.find(keypath::lower(name));
    return it == byName.end() ? nullptr : &slots[it->second];
}

const RegDocument::KeyState* RegDocument::find(const std::vector<std::string>& parts) const
{
    const KeyState* k = root_;
    for (const std::string& part : parts) {
        const auto it = k->children.find(keypath::lower(part));
        if (it == k->children.end())
            return nullptr;
        k = it->second;
    }
    return k;
}

RegDocument::KeyState* RegDocument::find(const std::vector<std::string>& parts)
{
    return const_cast<KeyState*>(std::as_const(*this).find(parts));
}

RegDocument::KeyState& RegDocument::child(KeyState& parent, const std::string& name)
{
    KeyState*& slot = parent.children[keypath::lower(name)];
    if (!slot) {
        slot = &keys_.emplace_back();
        slot->spelling = name;
    }
    return *slot;
}

RegDocument::KeyState& RegDocument::make(const std::vector<std::string>& parts)
{
    KeyState* k = root_;
    for (const std::string& part : parts)
        k = &child(*k, part);
    return *k;
}

bool RegDocument::hasKey(const std::string& below) const
{
    return find(keypath::split(below)) != nullptr;
}

std::vector<std::string> RegDocument::valueNames(const std::string& below) const
{
    std::vector<std::string> names;
    if (const KeyState* k = find(keypath::split(below)))
        for (const Slot& s : k->slots)
            if (s.live)
                names.push_back(s.name);
    return names;
}

const StoredValue* RegDocument::value(const std::string& below, const std::string& name) const
{
    if (const KeyState* k = find(keypath::split(below)))
        if (const Slot* s = k->find(name))
            return &s->def->data;
    return nullptr;
}

// The removed keys stay in keys_, unreachable: the file's lines made each of
// them, so they cost no more than the lines did.
void RegDocument::removeTree(const std::vector<std::string>& parts)
{
    if (parts.empty()) {
        keys_.clear();
        root_ = &keys_.emplace_back();
        return;
    }
    const std::vector<std::string> above(parts.begin(), parts.end() - 1);
    if (KeyState* parent = find(above))
        parent->children.erase(keypath::lower(parts.back()));
}

void RegDocument::index()
{
    keys_.clear();
    root_ = &keys_.emplace_back();
    illegal_.clear();
    KeyState* current = nullptr;
    bool sawSection = false;
    for (auto it = lines_.begin(); it != lines_.end(); ++it) {
        reglayout::Line& e = *it;
        switch (e.kind) {
        case Kind::Kept:
        case Kind::Header: break;
        case Kind::Illegal: illegal_.emplace_back(e.lineNo, e.lines.front()); break;
        case Kind::Section:
            sawSection = true;
            current = &make(keypath::split(e.key));
            current->hasSection = true;
            current->blockEnd = it;
            break;
        case Kind::Foreign:
            sawSection = true;
            current = nullptr;
            break;
        case Kind::KeyRemoval:
            sawSection = true;
            removeTree(keypath::split(e.key));
            current = nullptr;
            break;
        case Kind::Value:
        case Kind::ValueRemoval: {
            // Values after a removal or under another root are not the
            // store's; a value before any section belongs nowhere.
            if (!current) {
                if (!sawSection)
                    illegal_.emplace_back(e.lineNo, e.lines.front());
                break;
            }
            current->blockEnd = it;
            Slot* slot = current->find(e.name);
            if (e.kind == Kind::ValueRemoval) {
                if (slot) {
                    slot->live = false;
                    current->byName.erase(keypath::lower(e.name));
                }
            } else if (slot) {
                slot->def = it;
                slot->defs.push_back(it);
            } else {
                current->byName.emplace(keypath::lower(e.name), current->slots.size());
                current->slots.push_back(Slot{e.name, it, {it}, true});
            }
            break;
        }
        }
    }
}

// The line after which a new value of the key goes: the end of the key's last
// block. A key without a section of its own gets one at the end of the file,
// after sections for the parents that do not exist at all; the index learns
// of them as a parse of the file would.
RegDocument::LineIt RegDocument::placeFor(const std::vector<std::string>& parts)
{
    if (KeyState* k = find(parts); k && k->hasSection)
        return k->blockEnd;

    using reglayout::lineOf;
    reglayout::Lines& list = lines_;
    LineIt section = list.end();
    const auto addSection = [&](KeyState& k, const std::string& spelling) {
        if (!list.empty() && !reglayout::isBlank(list.back()))
            list.push_back(lineOf(Kind::Kept, std::string()));
        list.push_back(lineOf(Kind::Section, reglayout::sectionLine(*reglayout::inFile(spelling, form_))));
        section = std::prev(list.end());
        section->key = spelling;
        k.hasSection = true;
        k.blockEnd = section;
        list.push_back(lineOf(Kind::Kept, std::string()));
    };
    KeyState* k = root_;
    std::string spelled;
    for (std::size_t n = 0; n < parts.size(); ++n) {
        const bool existed = k->children.count(keypath::lower(parts[n])) > 0;
        k = &child(*k, parts[n]);
        spelled += (n ? "\\" : "") + k->spelling;
        if (!existed && n + 1 < parts.size())
            addSection(*k, spelled);
    }
    addSection(*k, spelled);
    return section;
}

std::string RegDocument::spelledPath(const std::vector<std::string>& parts) const
{
    std::string spelled;
    const KeyState* k = root_;
    for (const std::string& part : parts) {
        const KeyState* next = nullptr;
        if (k)
            if (const auto it = k->children.find(keypath::lower(part)); it != k->children.end())
                next = it->second;
        k = next;
        spelled += (spelled.empty() ? "" : "\\") + (k ? k->spelling : part);
    }
    return spelled;
}

void RegDocument::makeRoomFor(const std::vector<std::string>& parts, const std::string* name, const std::string* text)
{
    if (!form_.eightBit)
        return;
    const KeyState* k = find(parts);
    const bool fits = (k && k->hasSection ? true : reglayout::inFile(spelledPath(parts), form_).has_value())
                      && (!name || (k && k->find(*name)) || reglayout::inFile(*name, form_))
                      && (!text || reglayout::inFile(*text, form_));
    if (fits)
        return;
    reglayout::Parsed parsed = reglayout::parse(reglayout::version5(lines_));
    lines_ = std::move(parsed.lines);
    form_ = std::move(parsed.form);
    index();
}

bool RegDocument::createKey(const std::vector<std::string>& parts)
{
    if (parts.empty() || find(parts))
        return false;
    makeRoomFor(parts, nullptr, nullptr);
    placeFor(parts);
    return true;
}

bool RegDocument::setText(const std::vector<std::string>& parts, const std::string& name, const std::string& text,
                          bool bytes)
{
    makeRoomFor(parts, &name, &text);
    const std::string data = *reglayout::inFile(text, form_);
    KeyState* key = find(parts);
    if (Slot* s = key ? key->find(name) : nullptr) {
        reglayout::Line& e = *s->def;
        if (e.data.type == ValueType::Text && (bytes ? storedBytes(e.data) == data : e.data.data == text))
            return false;
        reglayout::setTextData(e, data, form_);
        return true;
    }
    const LineIt after = placeFor(parts);
    KeyState& k = make(parts);
    const LineIt line =
        lines_.insert(std::next(after), reglayout::valueLine(*reglayout::inFile(name, form_), data, form_));
    k.blockEnd = line;
    k.byName.emplace(keypath::lower(name), k.slots.size());
    k.slots.push_back(Slot{name, line, {line}, true});
    return true;
}

bool RegDocument::deleteValue(const std::vector<std::string>& parts, const std::string& name)
{
    KeyState* k = find(parts);
    Slot* s = k ? k->find(name) : nullptr;
    if (!s)
        return false;
    for (const LineIt& line : s->defs) {
        // The block now ends at its last value line before this one, or at its section.
        if (line == k->blockEnd) {
            LineIt before = line;
            while (before != lines_.begin()) {
                --before;
                if (before->kind == Kind::Value || before->kind == Kind::ValueRemoval || before->kind == Kind::Section)
                    break;
            }
            k->blockEnd = before;
        }
        lines_.erase(line);
    }
    s->live = false;
    k->byName.erase(keypath::lower(name));
    return true;
}

RegDocument::BatchChanges RegDocument::apply(const StoreBatch& batch,
                                             const std::vector<std::vector<std::string>>& parts)
{
    using Op = StoreBatch::Op;
    BatchChanges changes;
    const std::vector<StoreBatch::Edit>& edits = batch.edits();
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const StoreBatch::Edit& e = edits[i];
        bool made = false;
        switch (e.op) {
        case Op::CreateKey: made = createKey(parts[i]); break;
        case Op::DeleteValue: made = deleteValue(parts[i], e.name); break;
        case Op::SetText:
        case Op::SetBytes: made = setText(parts[i], e.name, e.text, e.op == Op::SetBytes); break;
        }
        if (made) {
            std::optional<std::size_t>& first = e.op == Op::DeleteValue ? changes.firstRemoval : changes.firstChange;
            if (!first)
                first = i;
        }
    }
    return changes;
}

std::string RegDocument::bytesToWrite()
{
    if (!form_.hasHeader) {
        lines_.push_front(reglayout::lineOf(Kind::Kept, std::string()));
        lines_.push_front(reglayout::lineOf(Kind::Header, reglayout::HeaderText));
        form_.hasHeader = true;
    }
    return reglayout::format(lines_, form_);
}

} // namespace zor::settings
