#include "platform/core/RecoveryCopy.h"

#include <cstdio>
#include <cstring>

namespace zor::recoverycopy {

namespace {

// After the magic: device, inode, path length and content length.
constexpr std::size_t Numbers = 4;
constexpr std::size_t ChecksumSize = sizeof(std::uint64_t);

// FNV-1a: enough to tell a copy cut short or written in part from a whole one.
class Checksum {
public:
    void add(std::string_view bytes)
    {
        for (const char c : bytes) {
            hash_ ^= static_cast<unsigned char>(c);
            hash_ *= 0x100000001b3ULL;
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// Numbers are kept in the machine's own byte order: a copy is read back
// only by the program that wrote it, on the same machine.
void putNumber(std::string& out, std::uint64_t n)
{
    char bytes[sizeof n];
    std::memcpy(bytes, &n, sizeof n);
    out.append(bytes, sizeof n);
}

std::uint64_t numberAt(std::string_view bytes, std::size_t at)
{
    std::uint64_t n = 0;
    std::memcpy(&n, bytes.data() + at, sizeof n);
    return n;
}

} // namespace

std::string nameFor(std::uint64_t device, std::uint64_t inode)
{
    char name[64];
    std::snprintf(name, sizeof name, "%llx-%llx", static_cast<unsigned long long>(device),
                  static_cast<unsigned long long>(inode));
    return name + std::string(Suffix);
}

Frame frame(std::string_view magic, const Target& target, std::string_view content)
{
    Frame f;
    f.head = magic;
    putNumber(f.head, target.device);
    putNumber(f.head, target.inode);
    putNumber(f.head, target.path.size());
    putNumber(f.head, content.size());
    f.head += target.path;
    Checksum sum;
    sum.add(f.head);
    sum.add(content);
    putNumber(f.tail, sum.value());
    return f;
}

std::optional<Parsed> parse(std::string_view magic, std::string_view bytes)
{
    const std::size_t headerSize = magic.size() + Numbers * sizeof(std::uint64_t);
    if (bytes.size() < headerSize + ChecksumSize || bytes.substr(0, magic.size()) != magic)
        return std::nullopt;
    const std::uint64_t pathLength = numberAt(bytes, magic.size() + 16);
    const std::uint64_t contentLength = numberAt(bytes, magic.size() + 24);
    const std::size_t body = bytes.size() - headerSize - ChecksumSize;
    if (pathLength > body || contentLength != body - pathLength)
        return std::nullopt;
    Checksum sum;
    sum.add(bytes.substr(0, bytes.size() - ChecksumSize));
    if (sum.value() != numberAt(bytes, bytes.size() - ChecksumSize))
        return std::nullopt;
    Parsed p;
    p.target.device = numberAt(bytes, magic.size());
    p.target.inode = numberAt(bytes, magic.size() + 8);
    p.target.path = bytes.substr(headerSize, pathLength);
    p.content = bytes.substr(headerSize + pathLength, contentLength);
    return p;
}

} // namespace zor::recoverycopy
