#include "mapdata/rawtext.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oboro {

std::optional<std::string> readWholeFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    // Read at once into a string of the file's size; a file that grows meanwhile is read
    // on to its end.
    struct stat st {};
    std::string bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        bytes.resize(static_cast<size_t>(st.st_size) + 1);
    else
        bytes.resize(size_t(1) << 16);
    size_t used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0)
            break;
        used += static_cast<size_t>(got);
    }
    ::close(fd);
    bytes.resize(used);
    return bytes;
}

namespace {
inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// The value of the decimal digits at p, up to eight of them read at once where eight
// bytes of the line are left, and p moved past them; 0 and p unmoved otherwise (the
// caller reads on digit by digit either way).
inline uint64_t leadingDigits(const char*& p, const char* end)
{
    if (end - p < 8)
        return 0;
    uint64_t chunk;
    std::memcpy(&chunk, p, 8);
    // Digits become 0..9; a byte that is no digit gets its top bit set.
    const uint64_t x = chunk ^ 0x3030303030303030ULL;
    const uint64_t notDigit = (((x & 0x7F7F7F7F7F7F7F7FULL) + 0x7676767676767676ULL) | x) & 0x8080808080808080ULL;
    const int count = notDigit ? std::countr_zero(notDigit) >> 3 : 8; // the first byte is the lowest
    if (count == 0)
        return 0;
    // The digits moved to the top bytes, zeros before them, then combined in pairs,
    // fours and eights.
    uint64_t v = x << (8 * (8 - count));
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >> 32;
    p += count;
    return v;
}
} // namespace

RawFields::RawFields(std::string_view line)
{
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p < end) {
        const char c = *p;
        if (isBlank(c)) {
            ++p;
            continue;
        }
        if (c == ',') { // a comma outside a field closes an empty field
            if (count_ < kMax)
                f_[count_] = std::string_view();
            ++count_;
            ++p;
            continue;
        }
        const char* start = p;
        while (p < end && *p != ',' && !isBlank(*p))
            ++p;
        if (count_ < kMax)
            f_[count_] = std::string_view(start, static_cast<size_t>(p - start));
        ++count_;
        if (p < end)
            ++p; // the closing character belongs to the field
    }
}

std::optional<int32_t> parseInt32(std::string_view s)
{
    size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        neg = s[i] == '-';
        ++i;
    }
    if (i == s.size())
        return std::nullopt;
    int64_t v = 0;
    for (; i < s.size(); ++i) {
        const unsigned d = static_cast<unsigned char>(s[i]) - '0';
        if (d > 9)
            return std::nullopt;
        v = v * 10 + d;
        if (v > 2147483648LL)
            return std::nullopt;
    }
    if (neg)
        v = -v;
    if (v > INT32_MAX || v < INT32_MIN)
        return std::nullopt;
    return static_cast<int32_t>(v);
}

PointLineStatus parsePointLine(std::string_view line, int pairs, int32_t* out)
{
    const char* p = line.data();
    const char* const end = p + line.size();
    for (int k = 0; k < 2 * pairs; ++k) {
        while (p < end && isBlank(*p))
            ++p;
        if (p == end)
            return PointLineStatus::TooFewFields;
        bool neg = false;
        if (*p == '-' || *p == '+') {
            neg = *p == '-';
            ++p;
        }
        const char* digits = p;
        uint64_t v = leadingDigits(p, end);
        while (p < end) {
            const unsigned d = static_cast<unsigned char>(*p) - '0';
            if (d > 9)
                break;
            if (v <= 2147483648ULL)
                v = v * 10 + d;
            ++p;
        }
        if (p == digits || (p < end && *p != ',' && !isBlank(*p)))
            return PointLineStatus::NotNumeric; // an empty field or other characters in it
        if (p < end)
            ++p; // the closing character
        if (v > (neg ? 2147483648ULL : 2147483647ULL))
            return PointLineStatus::NotNumeric;
        out[k] = neg ? static_cast<int32_t>(-static_cast<int64_t>(v)) : static_cast<int32_t>(v);
    }
    return PointLineStatus::Ok;
}

std::string_view cutSjis(std::string_view s, size_t maxBytes)
{
    if (s.size() <= maxBytes)
        return s;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        const size_t len = lead ? 2 : 1;
        if (i + len > maxBytes)
            break;
        i += len;
    }
    return s.substr(0, i);
}

std::string lineLabel(int line)
{
    return std::to_string(line) + " 行目";
}

namespace {
constexpr int kListedProblems = 10;
}

void LineProblems::add(int line, std::string_view what)
{
    ++count_;
    if (static_cast<int>(listed_.size()) < kListedProblems)
        listed_.push_back(lineLabel(line) + "：" + std::string(what));
}

void LineProblems::flush(const std::string& fileName, MessageSink& sink)
{
    if (count_ == 0)
        return;
    std::string text = "データファイル " + fileName + " に読めない行があります（読み飛ばしました）\n";
    for (const std::string& p : listed_)
        text += "\n" + p;
    if (count_ > static_cast<int>(listed_.size()))
        text += "\nほか " + std::to_string(count_ - static_cast<int>(listed_.size())) + " 行";
    sink.show(text, "データファイルエラー", MessageIcon::Exclamation);
    listed_.clear();
    count_ = 0;
}

} // namespace oboro
