#pragma once
// The map on a printed page (a printer or a PDF file): drawn as the print export draws
// it, one picture pixel per printed dot, so that it comes out at its true printed size
// (side ÷ resolution), not stretched from the screen.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QPagedPaintDevice;

namespace oboro {

struct PageMapLayout {
    int side = 0;  // a print side (600 … 7200): the picture's pixels, one per dot
    QRect target;  // where the picture goes, in the painter's dots (from the printable area's corner)
};

// The largest print side that the printable area (in dots) holds, centred across the
// area at its top; nothing when not even 600 dots fit.
std::optional<PageMapLayout> layoutMapOnPage(QSize printableDots);

// Draws the map on the device's page: the layout at the device's resolution, the
// picture drawn at the side by draw. False with why (Japanese) when it cannot be done.
bool paintMapPage(QPagedPaintDevice& device, const std::function<QImage(int side)>& draw, QString& why);

} // namespace oboro
