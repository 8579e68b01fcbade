/*
 * Maps an area code to its railway region index by fixed ranges; 23 joins 17–19 in region 3, and
 * codes outside 1–49 give −1.
 */
#include "mapdata/railregions.h"

namespace oboro {

int railRegionOfArea(int a)
{
    if (a >= 1 && a <= 6) return 1;
    if (a >= 7 && a <= 13) return 2;
    if (a >= 14 && a <= 16) return 4;
    if ((a >= 17 && a <= 19) || a == 23) return 3;
    if (a >= 20 && a <= 22) return 5;
    if (a >= 24 && a <= 29) return 6;
    if (a >= 30 && a <= 34) return 7;
    if (a >= 35 && a <= 38) return 8;
    if (a >= 39 && a <= 46) return 9;
    if (a >= 47 && a <= 49) return kHokkaidoRegion;
    return -1;
}

} // namespace oboro
