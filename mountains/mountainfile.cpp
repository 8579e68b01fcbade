/*
 * Parses the three-line mountain records of a mountain file, with their degree-minute-second
 * coordinates, and turns a position into map units. parseMountainFile decodes the bytes and walks
 * the records after the header. For each record it checks the line lengths, splits the second and
 * third lines into fields, and reads latitude and longitude with parseDegreesMinutesSeconds. A
 * record that fails a check becomes one problem naming its file and line and is skipped.
 * mountainProblemsMessage turns the collected problems into the message the controller shows.
 */
#include "mountains/mountainfile.h"

#include "common/fields.h"
#include "common/textfile.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace oboro {

namespace {

// Both markers are searched as whole strings, and size() steps past them whatever their byte
// length.
constexpr std::string_view kDegree = "°";
constexpr std::string_view kMinute = "′";

// The digits that end just before pos (nullopt when none).
std::optional<long> digitsBefore(std::string_view s, size_t pos)
{
    // Walks back over at most four digits, so stol never sees more than four. For example "12345°"
    // yields 2345, which the latitude range check then rejects.
    size_t b = pos;
    while (b > 0 && s[b - 1] >= '0' && s[b - 1] <= '9' && pos - b < 4)
        --b;
    if (b == pos)
        return std::nullopt;
    return std::stol(std::string(s.substr(b, pos - b)));
}

// The digits that start at pos (nullopt when none).
std::optional<long> digitsAfter(std::string_view s, size_t pos)
{
    // The same four-digit cap going forward; text after the digits is left unread.
    size_t e = pos;
    while (e < s.size() && s[e] >= '0' && s[e] <= '9' && e - pos < 4)
        ++e;
    if (e == pos)
        return std::nullopt;
    return std::stol(std::string(s.substr(pos, e - pos)));
}

std::string where(const std::string& path, int line) { return path + " の " + std::to_string(line) + " 行目: "; }

} // namespace

std::optional<double> parseDegreesMinutesSeconds(std::string_view text)
{
    // The last ° and the last ′ are used, and the ′ must come after the °. Example "35°21′39″": d
    // = 35, m = 21, s = 39, which gives 35 + 0.35 + 0.010833 = 35.360833.
    const size_t deg = text.rfind(kDegree);
    const size_t min = text.rfind(kMinute);
    if (deg == std::string_view::npos || min == std::string_view::npos || min < deg)
        return std::nullopt;
    const auto d = digitsBefore(text, deg);
    const auto m = digitsAfter(text, deg + kDegree.size());
    const auto s = digitsAfter(text, min + kMinute.size());
    if (!d || !m || !s || *m >= 60 || *s >= 60)
        return std::nullopt;
    return static_cast<double>(*d) + static_cast<double>(*m) / 60.0 + static_cast<double>(*s) / 3600.0;
}

std::string formatDegreesMinutesSeconds(double degrees)
{
    // Rounding to whole seconds first keeps minutes and seconds below 60: 35.360833 × 3600 rounds
    // to 127299, which gives 35, 2121 % 60 = 21 and 39.
    const long total = std::lround(degrees * 3600.0);
    return std::to_string(total / 3600) + "°" + std::to_string(total / 60 % 60) + "′" + std::to_string(total % 60) +
           "″";
}

MapUnits mountainMapUnits(double latitude, double longitude)
{
    // Float arithmetic throughout, with truncating casts. Example φ = 31, λ = 129: Δφ = 12.71″ ≈
    // 0.0035306°, Δλ = −8.17″ ≈ −0.0022694°, so x = trunc(7.0022694 × 10000) = 70022 and y =
    // trunc(6.9964694 × 15000) = 104947.
    const float phi = static_cast<float>(latitude);
    const float lambda = static_cast<float>(longitude);
    const float dPhi = (12.71f - 4.71f * (phi - 31.0f) / 15.0f) / 3600.0f;
    const float dLambda = (-8.17f - 6.91f * (lambda - 129.0f) / 17.0f) / 3600.0f;
    return MapUnits{static_cast<int32_t>((lambda - dLambda - 122.0f) * 10000.0f),
                    static_cast<int32_t>((phi - dPhi - 24.0f) * 15000.0f)};
}

MountainFileRead parseMountainFile(std::string_view bytes, const std::string& path)
{
    MountainFileRead out;
    // opened is set whenever bytes are given, even when decoding then fails.
    out.opened = true;
    const TextFile text = decodeSjisText(bytes);
    if (!text.ok()) {
        out.problems.push_back(textFileErrorMessage(text.status, path, text.badLine));
        return out;
    }
    const std::vector<std::string>& lines = text.lines;
    const size_t n = lines.size();
    // The + 1 counts the line end, so with kMountainLineBytes at 99 a line may hold at most 98
    // bytes of text.
    auto tooLong = [&](size_t i) { return text.lineBytes[i] + 1 > kMountainLineBytes; };
    // Records start after the header and are three lines apart. An empty reading line, or the end
    // of the lines, ends the list.
    for (size_t i = kMountainHeaderLines; i < n && !lines[i].empty(); i += 3) {
        const int line = static_cast<int>(i) + 1;
        // A missing or empty second or third line stops the read with one problem, and the lines
        // after it are not looked at.
        if (i + 2 >= n || lines[i + 1].empty() || lines[i + 2].empty()) {
            out.problems.push_back(where(path, line) + "山の記録が3行揃っていません");
            break;
        }
        size_t longLine = 0;
        // Only the first too-long line of the record is named (counted from 1), and the whole
        // record is skipped.
        for (size_t k = i; k < i + 3; ++k)
            if (!longLine && tooLong(k))
                longLine = k + 1;
        if (longLine) {
            out.problems.push_back(where(path, static_cast<int>(longLine)) + "行が長すぎます (98バイトまで)");
            continue;
        }
        const std::vector<std::string> b = splitFields(lines[i + 1], SplitMode::Strict);
        const std::vector<std::string> c = splitFields(lines[i + 2], SplitMode::Strict);
        MountainRecord r;
        r.reading = lines[i];
        r.name = fieldOr(b, 0);
        r.height = fieldOr(b, 2);
        r.line = line;
        const auto lat = parseDegreesMinutesSeconds(fieldOr(b, 3));
        const auto lon = parseDegreesMinutesSeconds(fieldOr(c, 0));
        // A latitude outside 20 to 50 degrees or a longitude outside 120 to 160 counts as
        // unreadable. Each problem names the line that holds the bad field.
        if (r.name.empty() || !lat || *lat < 20.0 || *lat > 50.0) {
            out.problems.push_back(where(path, line + 1) + "山名と緯度 (35°21′39″ の形) が読めません: " + lines[i + 1]);
            continue;
        }
        if (!lon || *lon < 120.0 || *lon > 160.0) {
            out.problems.push_back(where(path, line + 2) + "経度 (138°43′39″ の形) が読めません: " + lines[i + 2]);
            continue;
        }
        r.latitude = *lat;
        r.longitude = *lon;
        out.records.push_back(std::move(r));
    }
    return out;
}

Message mountainProblemsMessage(const std::vector<std::string>& problems)
{
    std::string text = "山名ファイルの次の行を読み飛ばしました";
    // At most ten problems are listed. For example, 13 problems give ten lines and a count of 3
    // more.
    const size_t shown = std::min<size_t>(problems.size(), 10);
    for (size_t i = 0; i < shown; ++i)
        text += "\n" + problems[i];
    if (problems.size() > shown)
        text += "\nほか " + std::to_string(problems.size() - shown) + " 件";
    return Message{text, kMountainDataErrorTitle, MessageIcon::Exclamation};
}

} // namespace oboro
