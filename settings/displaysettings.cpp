/*
 * Fills a display state with the 標準 look and answers the settings window's lookups.
 * setStandardColors writes one of two colour columns plus the colours both columns share, and
 * applyStandardLook runs it and then sets the pen widths and font size. The two index lookups find
 * a value among the fixed choices by exact float comparison.
 */
#include "settings/displaysettings.h"

namespace oboro {

void setStandardColors(DisplayState& d, bool soft)
{
    if (soft) {
        d.CoastColor = 16754342;
        d.PrefColor = 10329599;
        d.TownColor = 10354589;
        d.NTownColor = 16777088;
        d.TownFontColor = 8421504;
        d.DoColor = 8816262;
        d.IslandsColor = 10864515;
        d.MountainColor = 16744576;
    } else {
        d.CoastColor = 16711680;
        d.PrefColor = 255;
        d.TownColor = 2672688;
        d.NTownColor = StdNTownColor;
        d.TownFontColor = 0;
        d.DoColor = 0;
        d.IslandsColor = StdIslandsColor;
        d.MountainColor = StdMountainColor;
    }
    d.KuColor = 9421963;
    d.setBackColor(16777190); // stays white under 背景色白
    d.FunColor = 12632256;
    d.WakuColor = 16744576;
}

void applyStandardLook(DisplayState& d, bool soft)
{
    setStandardColors(d, soft);
    d.CoastWidth = 1;
    d.PrefWidth = 1;
    d.TownWidth = 1;
    d.WakuWidth = 2;
    d.TownFontSize = 8;
}

std::array<std::string, 3> imageSizeChoices(int divisor)
{
    // A divisor below 1 is treated as 1, so the division never divides by zero: divisor 3 gives a
    // = 200 and "200", "400", "600", while 0 gives "600", "1200", "1800".
    if (divisor < 1)
        divisor = 1;
    const int a = 600 / divisor;
    return {std::to_string(a), std::to_string(2 * a), std::to_string(3 * a)};
}

// Exact comparison: a step taken from the same table matches its index, and any other value gives
// -1.
int magnificationStepIndex(float step)
{
    for (int i = 0; i < static_cast<int>(kMagnificationSteps.size()); ++i)
        if (kMagnificationSteps[i] == step)
            return i;
    return -1;
}

int moveFactorIndex(float factor)
{
    for (int i = 0; i < static_cast<int>(kMoveFactors.size()); ++i)
        if (kMoveFactors[i] == factor)
            return i;
    return -1;
}

} // namespace oboro
