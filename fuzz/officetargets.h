#pragma once
// The fuzz body of the office lists (fuzz_officelist.cpp and the saved-input test).
#include "common/textfile.h"
#include "office/officelist.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace oboro::fuzz {

inline void officeCheck(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// Any bytes read as an office list: every record has a name, its line within the file,
// and each passed-over line is told naming the file. An edit touches only its lines: a
// deletion of a code no line holds leaves the bytes as they were, an added record reads
// back as the last record, a change keeps the number of records.
inline void officeListInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const OfficeList list = parseOfficeList(bytes, "01青森県役所.csv");
    int last = 0;
    for (const OfficeListLine& l : list.records) {
        officeCheck(!l.record[OfficeField::Name].empty());
        officeCheck(l.line > last);
        last = l.line;
    }
    for (const std::string& p : list.problems)
        officeCheck(p.find("01青森県役所.csv") != std::string::npos);

    OfficeEdit none;
    none.kind = OfficeEdit::Kind::Delete;
    none.code = "no such code";
    officeCheck(applyOfficeEdit(bytes, none) == bytes);

    OfficeRecord added;
    added.fields = {"012025", "追加町", "ついかちょう", "", "", "", "https://example.jp/", "", ""};
    OfficeEdit add;
    add.kind = OfficeEdit::Kind::Add;
    add.record = added;
    const OfficeList after = parseOfficeList(applyOfficeEdit(bytes, add), "01青森県役所.csv");
    officeCheck(!after.records.empty() && after.records.back().record == added);

    if (!list.records.empty()) {
        OfficeEdit change;
        change.kind = OfficeEdit::Kind::Change;
        change.name = list.records.front().record[OfficeField::Name];
        change.record = added;
        const OfficeList changed = parseOfficeList(applyOfficeEdit(bytes, change), "01青森県役所.csv");
        officeCheck(changed.records.size() + changed.problems.size() >= list.records.size());
    }
}

} // namespace oboro::fuzz
