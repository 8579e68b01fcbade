#pragma once
// Office lists: one CSV file of municipal and ward offices per area
// ("\\Mapdata\\Office\\%02d%s役所.csv") and one of the prefectural offices
// ("\\Mapdata\\Office\\都道府県庁.csv"). Shift-JIS, one office a line, nine fields:
// code, name, reading, postal code, address, telephone, home page, mail address, date of
// enforcement. A field the data does not know is empty.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oboro {

enum class OfficeField { Code, Name, Reading, PostalCode, Address, Telephone, HomePage, Mail, Enforced };
inline constexpr int kOfficeFieldCount = 9;

struct OfficeRecord {
    std::array<std::string, kOfficeFieldCount> fields;
    std::string& operator[](OfficeField f) { return fields[static_cast<size_t>(f)]; }
    const std::string& operator[](OfficeField f) const { return fields[static_cast<size_t>(f)]; }
    bool operator==(const OfficeRecord&) const = default;
};

// Lines longer than this (bytes before the line end) are not office records.
inline constexpr size_t kOfficeLineBytes = 249;

std::string officeListPath(int area);        // "\\Mapdata\\Office\\%02d%s役所.csv"
std::string prefecturalOfficeListPath();     // "\\Mapdata\\Office\\都道府県庁.csv"

struct OfficeListLine {
    int line = 0; // 1-based
    OfficeRecord record;
};

struct OfficeList {
    bool found = false;                 // the file could be read
    std::vector<OfficeListLine> records;
    // Lines that are no office record (not Shift-JIS, too long, no name), one sentence
    // each naming the file and the line; they are passed over.
    std::vector<std::string> problems;
};

// The records of a list's bytes; fileName names the file in the problems.
OfficeList parseOfficeList(std::string_view bytes, const std::string& fileName);
// The same for the file at path (found = false when it cannot be read).
OfficeList readOfficeList(const std::string& path);

// The displayed form of the code: six digits ("%06d") when the field is a number.
std::string officeCodeText(const std::string& code);

// "%s,%s,%s,%s,%s,%s,%s,%s,%s" of the fields.
std::string officeRecordLine(const OfficeRecord& r);
// Why the record cannot be written into a list ("" when it can): a field with a comma, a
// blank or a control character, a character that Shift-JIS does not have, a line too long.
std::string officeRecordProblem(const OfficeRecord& r);

// One change of a list: the lines of a name get new fields (each keeping its own name),
// a record is added at the end, or the lines of a code and telephone are taken out.
struct OfficeEdit {
    enum class Kind { Change, Add, Delete } kind = Kind::Change;
    OfficeRecord record;   // Change: the new fields; Add: the new record
    std::string name;      // Change: the lines of this name
    std::string code;      // Delete: the lines of this code …
    std::string telephone; // … and this telephone
};

// The bytes of the list after the edit: every other line exactly as it was.
std::string applyOfficeEdit(std::string_view bytes, const OfficeEdit& edit, int* linesTouched = nullptr);

// Rewrites the list at path through a temporary file in its folder, renamed over it at
// the end; a missing file is created by an addition only. Refuses a record that cannot be
// written. On failure returns false with a sentence naming the file in error; the file is
// then as it was.
bool rewriteOfficeList(const std::string& path, const OfficeEdit& edit, std::string& error);

} // namespace oboro
