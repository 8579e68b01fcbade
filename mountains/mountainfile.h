#pragma once
// Mountain files ("NN<area>山.txt"): Shift-JIS text, a header of four lines, then one
// record of three lines per mountain until an empty line or the end of the file:
//   the reading (kana) of the name
//   name,,height,latitude      (strict field split; the height is shown as it stands)
//   longitude
// with the coordinates in degrees, minutes and seconds as in 35°21′39″ (world datum).
#include "common/messages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oboro {

inline constexpr int kMountainHeaderLines = 4;
inline constexpr size_t kMountainLineBytes = 99; // longest line, line end included
inline constexpr const char* kMountainDataErrorTitle = "山名データエラー";

struct MountainRecord {
    std::string reading;
    std::string name;
    std::string height;   // as written ("3776")
    double latitude = 0;  // degrees, world datum
    double longitude = 0;
    int line = 0;         // 1-based line of the reading in the file
    bool operator==(const MountainRecord&) const = default;
};

// A point in map units.
struct MapUnits {
    int32_t x = 0, y = 0;
    bool operator==(const MapUnits&) const = default;
};

// "35°21′39″": the integer before the last °, the one after it, and the one after the
// last ′, as degrees + minutes ÷ 60 + seconds ÷ 3600 (anything after the seconds is
// ignored). nullopt when a part is missing or minutes or seconds are 60 or more.
std::optional<double> parseDegreesMinutesSeconds(std::string_view text);
// The same coordinate written back ("35°21′39″", whole seconds rounded).
std::string formatDegreesMinutesSeconds(double degrees);

// A mountain's position (world datum) in map units of the Tokyo datum, with the
// approximate shift of the mountain list:
//   Δφ = (12.71 − 4.71 (φ − 31) ÷ 15)″, Δλ = (−8.17 − 6.91 (λ − 129) ÷ 17)″,
//   y = trunc((φ − Δφ − 24) × 15000), x = trunc((λ − Δλ − 122) × 10000)
// in single precision.
MapUnits mountainMapUnits(double latitude, double longitude);

struct MountainFileRead {
    bool opened = false;                  // the file could be read at all
    std::vector<MountainRecord> records;
    // One line per malformed record, naming the file and line; those records are skipped.
    std::vector<std::string> problems;
};

// The records of a mountain file's bytes (path names the file in the problems). Bytes
// that are not Shift-JIS give no records and one problem.
MountainFileRead parseMountainFile(std::string_view bytes, const std::string& path);

// The problems as one message (at most the first ten lines, and how many more).
Message mountainProblemsMessage(const std::vector<std::string>& problems);

} // namespace oboro
