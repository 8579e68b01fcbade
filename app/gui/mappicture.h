#pragma once
// The map picture in the scroll box: paints the part of the cached map image that is
// exposed straight from the image (no copy of the picture is made for the screen), then
// lets the active tool paint its overlay (range square, centre cross, rubber band) over
// it, so the map image itself never carries them.
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <functional>

namespace oboro {

class MapPicture : public QLabel {
public:
    MapPicture(QWidget* parent, std::function<const QImage&()> picture, std::function<void(QPainter&)> overlay)
        : QLabel(parent), picture_(std::move(picture)), overlay_(std::move(overlay))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        const QImage& image = picture_();
        const QRect r = e->rect();
        p.fillRect(r, palette().window()); // beyond the picture, if the widget is larger
        p.drawImage(r.topLeft(), image, r);
        if (overlay_)
            overlay_(p);
    }

private:
    std::function<const QImage&()> picture_;
    std::function<void(QPainter&)> overlay_;
};

} // namespace oboro
