/*
 * Works out the name font size for a picture and keeps BackColor paired with the white-background
 * switch, with SavedBackColor holding the user's colour while white is in force.
 */
#include "view/display.h"

#include "view/projection.h"

namespace oboro {

int TownFontPixels(int townFontSize, bool fixedSize, int imageSide)
{
    // A fixed size grows only past kLargestScreenSide, in proportion; a free size scales with
    // side/600, so 8 becomes 16 at 1200. Products are taken in long long.
    if (fixedSize)
        return imageSide > kLargestScreenSide
            ? static_cast<int>(static_cast<long long>(townFontSize) * imageSide / kLargestScreenSide)
            : townFontSize;
    return static_cast<int>(static_cast<long long>(townFontSize) * imageSide / 600);
}

DetailScale detailScaleFor(int imageSide) { return DetailScale::of(imageSide, kLargestScreenSide); }

int DisplayState::townFontPixels(int imageSide) const
{
    return TownFontPixels(TownFontSize, fixedNameSize, imageSide);
}

void DisplayState::setWhiteBackground(bool on)
{
    whiteBackground = on;
    // Turning white off restores the saved user colour.
    BackColor = on ? kWhite : SavedBackColor;
}

void DisplayState::setBackColor(Color c)
{
    SavedBackColor = c;
    BackColor = whiteBackground ? kWhite : c;
}

} // namespace oboro
