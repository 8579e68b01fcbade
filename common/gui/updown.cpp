/*
 * Two auto-repeating arrow buttons step an integer position within a range. Each click, stepUp or
 * stepDown runs step, which moves the position by one through setPosition and then emits clicked
 * even when the clamp held the position at a bound. positionChanged fires only on a real change.
 * resizeEvent splits the widget between the two buttons.
 */
#include "common/gui/updown.h"

#include <QToolButton>

#include <algorithm>

namespace oboro {

TUpDown::TUpDown(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    const bool horizontal = orientation == Qt::Horizontal;
    up_->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    down_->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(up_, &QToolButton::clicked, this, [this] { step(true); });
    connect(down_, &QToolButton::clicked, this, [this] { step(false); });
    resize(sizeHint());
}

void TUpDown::setRange(int minimum, int maximum)
{
    min_ = minimum;
    // An inverted range collapses: setRange(10, 5) gives 10..10. The position is clamped to the
    // new range without a signal.
    max_ = std::max(minimum, maximum);
    pos_ = std::clamp(pos_, min_, max_);
}

void TUpDown::setPosition(int position)
{
    const int p = std::clamp(position, min_, max_);
    if (p == pos_)
        return;
    pos_ = p;
    emit positionChanged(pos_);
}

void TUpDown::stepUp() { step(true); }
void TUpDown::stepDown() { step(false); }

void TUpDown::step(bool up)
{
    setPosition(pos_ + (up ? 1 : -1));
    emit clicked(up);
}

QSize TUpDown::sizeHint() const { return orientation_ == Qt::Horizontal ? QSize(40, 20) : QSize(20, 36); }

void TUpDown::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    if (orientation_ == Qt::Horizontal) {
        down_->setGeometry(0, 0, w / 2, h);
        // Odd sizes give the extra pixel to the second half: a width of 41 splits 20 and 21.
        up_->setGeometry(w / 2, 0, w - w / 2, h);
    } else {
        up_->setGeometry(0, 0, w, h / 2);
        down_->setGeometry(0, h / 2, w, h - h / 2);
    }
}

} // namespace oboro
