#pragma once
// The per-area name files beside the map data: the mountain list and the island name
// label file of an area (1..52), named with the area's name ("01青森県山.txt").
#include <string>

namespace oboro {

// "%s\\Mapdata\\Mountain\\%02d%s山.txt" below the program folder.
std::string mountainFilePath(int area);
// "%s\\Mapdata\\Islands\\%02d%s島.lbl" below the program folder (a label file).
std::string islandFilePath(int area);

} // namespace oboro
