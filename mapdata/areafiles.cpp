/*
 * Builds the mountain and island file paths of an area below the program folder from a pattern
 * taking the number and the area's name; an area outside 1..kAreaCount gets an empty name.
 */
#include "mapdata/areafiles.h"

#include "common/paths.h"
#include "mapdata/store.h"

#include <cstdio>

namespace oboro {

namespace {

std::string areaFilePath(const char* pattern, int area)
{
    const char* name = area >= 1 && area <= kAreaCount ? areaInfo(area).name : "";
    char rel[160];
    std::snprintf(rel, sizeof rel, pattern, area, name);
    return programPath(rel);
}

} // namespace

std::string mountainFilePath(int area) { return areaFilePath("\\Mapdata\\Mountain\\%02d%s山.txt", area); }
std::string islandFilePath(int area) { return areaFilePath("\\Mapdata\\Islands\\%02d%s島.lbl", area); }

} // namespace oboro
