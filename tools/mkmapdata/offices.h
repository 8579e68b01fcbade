#pragma once
// The sources of the office lists: the municipal and ward offices (web address and
// position of each office by local government code) and the prefectural offices
// (address, telephone, web address and position by prefecture code).
#include "mkmapdata.h"

#include <map>
#include <string>

namespace oboro::mkmap {

struct OfficeSource {
    std::string homePage;     // empty when the source has none
    bool hasPosition = false; // WGS-84 position of the office building
    double lon = 0, lat = 0;
};

struct PrefOfficeSource {
    std::string address;   // with the prefecture's name in front
    std::string telephone;
    std::string homePage;
    bool hasPosition = false;
    double lon = 0, lat = 0;
};

struct OfficeSources {
    std::map<std::string, OfficeSource> municipal; // by five-digit local government code
    std::map<int, PrefOfficeSource> prefectural;   // by prefecture code 1..47
};

// One CSV record split at commas outside double quotes ("" inside quotes is one quote).
std::vector<std::string> splitCsvRecord(const std::string& line);

// Reads the sources named in options (any may be empty). A file that cannot be read or
// lacks the columns it should have fails with a message naming it.
bool readOfficeSources(const BuildOptions& options, OfficeSources& out, std::string& error);

// A value fit for a field of an office list: commas and blanks (which end a field when the
// program rewrites the list) and control characters left out.
std::string officeField(const std::string& text);

} // namespace oboro::mkmap
