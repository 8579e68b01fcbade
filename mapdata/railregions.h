#pragma once
// The regions of Japan the railway data is filed by: ten region folders, and the region
// of each area. The program reads the railways of a selection by these regions and the
// railway builder files them by the same table.
namespace oboro {

inline constexpr int kRailRegionCount = 10;
// The region folders in loading order; the digit is part of the name.
inline constexpr const char* kRailRegions[kRailRegionCount] = {"0北海道", "1東北", "2関東", "3東海", "4甲信越",
                                                               "5北陸",   "6近畿", "7中国", "8四国", "9九州"};
inline constexpr int kHokkaidoRegion = 0;

// The region (0..9) of an area code, −1 for the areas without railways (the islands).
int railRegionOfArea(int area);

} // namespace oboro
