#include "view/mapprint.h"

#include "view/mapexport.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace oboro {

std::optional<PageMapLayout> layoutMapOnPage(QSize printableDots)
{
    const int room = std::min({printableDots.width(), printableDots.height(), 7200});
    const int side = room / 600 * 600;
    if (!isPrintSide(side))
        return std::nullopt;
    return PageMapLayout{side, QRect((printableDots.width() - side) / 2, 0, side, side)};
}

bool paintMapPage(QPagedPaintDevice& device, const std::function<QImage(int side)>& draw, QString& why)
{
    const int dpi = device.logicalDpiX(); // the resolution of the printer or the PDF file
    const QSize printable = device.pageLayout().paintRectPixels(dpi).size();
    const std::optional<PageMapLayout> layout = layoutMapOnPage(printable);
    if (!layout) {
        why = QStringLiteral("用紙が小さすぎて地図を印刷できません（%1 dpi で 600 ドット角が入りません）").arg(dpi);
        return false;
    }
    const QImage picture = draw ? draw(layout->side) : QImage();
    if (picture.isNull()) {
        why = QString::fromUtf8(kExportNotDrawnText);
        return false;
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        why = QStringLiteral("印刷を始められません");
        return false;
    }
    // Sharp pixels: the picture is neither smoothed nor stored as JPEG (which would blur
    // the one-pixel borders and the small names) on its way to the page or the PDF file.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.drawImage(layout->target, picture);
    return painter.end();
}

} // namespace oboro
