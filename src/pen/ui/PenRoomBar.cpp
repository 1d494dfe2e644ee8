/*
 * Paints a pen's room as coloured segments laid left to right over a background that stays visible
 * as the free part. SetRoom stores the figures and requests a repaint; paintEvent scales them to
 * the current width, so resizing needs no new data.
 */
#include "pen/ui/PenRoomBar.h"

#include <QPainter>
#include <QPalette>

namespace {

const QColor kBooks(0x3b, 0x7d, 0xd8);
const QColor kOther(0xe0, 0x9a, 0x2c);
const QColor kCleanUp(0xd6, 0x4b, 0x4b);

} // namespace

CPenRoomBar::CPenRoomBar(QWidget* pParent) : QWidget(pParent) {
    setMinimumHeight(18);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CPenRoomBar::SetRoom(const PenRoom& room) {
    m_room = room;
    update();
}

QSize CPenRoomBar::sizeHint() const {
    return {400, 18};
}

void CPenRoomBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle each way: a 400-pixel
    // widget needs a 399-pixel frame.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(frame, palette().color(QPalette::Base));
    // A total of 0 would divide by zero; only the empty frame is drawn.
    if (m_room.nTotal > 0) {
        const double dWidth = frame.width();
        const auto widthOf = [&](std::uint64_t nBytes) {
            return static_cast<int>(dWidth * static_cast<double>(nBytes) /
                                    static_cast<double>(m_room.nTotal));
        };
        int nX = frame.left();
        const int nBooks = widthOf(m_room.nBooks);
        painter.fillRect(QRect(nX, frame.top(), nBooks, frame.height()), kBooks);
        nX += nBooks;
        // Capped because the subtraction below is unsigned: with 5 other and 8 to clean up it
        // would wrap to a huge width.
        const std::uint64_t nCleanUp = std::min(m_room.nCleanUp, m_room.nOther);
        const int nOther = widthOf(m_room.nOther - nCleanUp);
        painter.fillRect(QRect(nX, frame.top(), nOther, frame.height()), kOther);
        nX += nOther;
        painter.fillRect(QRect(nX, frame.top(), widthOf(nCleanUp), frame.height()), kCleanUp);
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
}
