/*
 * Draws sound levels as a curve with limit lines. Draw paints into m_image and asks for a repaint;
 * paintEvent only copies that picture, so the window can be repainted without the levels.
 */
#include "authoring/app/LevelView.h"

#include <QPainter>

void CLevelView::Draw(const std::array<int, CVoiceActivation::kExaminedSamples>& levels,
                      int nExamined, int nStartLimit, int nLevelMin, int nLevelMax) {
    const int nWidth = width();
    const int nHeight = height();
    const int y0 = nHeight / 2;
    // One picture drawn again for each block (about 21 a second): no allocation, and the curve
    // drawn as one polyline, keep the window's share of a core small.
    if (m_image.size() != QSize(nWidth, nHeight))
        m_image = QImage(nWidth, nHeight, QImage::Format_RGB32);
    // Clears the previous curve, and also the undefined pixels of a newly made image.
    m_image.fill(Qt::black);
    QPainter painter(&m_image);
    painter.setPen(QPen(Qt::green, 1));
    std::array<QPoint, CVoiceActivation::kExaminedSamples + 1> curve;
    curve[0] = QPoint(0, y0);
    // One level unit is one pixel: with a height of 100, level 20 lands at y 30. Dividing by
    // kExaminedSamples and not nExamined keeps the time scale fixed, so a shorter block ends
    // further left. nExamined must not exceed kExaminedSamples, or curve overflows.
    for (int i = 0; i < nExamined; ++i) {
        curve[static_cast<std::size_t>(i) + 1] =
            QPoint(nWidth * i / CVoiceActivation::kExaminedSamples,
                   y0 - levels[static_cast<std::size_t>(i)]);
    }
    painter.drawPolyline(curve.data(), nExamined + 1);
    painter.setPen(QPen(Qt::red, 1));
    painter.drawLine(0, y0 + nStartLimit, nWidth, y0 + nStartLimit);
    painter.drawLine(0, y0 - nStartLimit, nWidth, y0 - nStartLimit);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawLine(0, y0 + nLevelMin, nWidth, y0 + nLevelMin);
    painter.drawLine(0, y0 + nLevelMax, nWidth, y0 + nLevelMax);
    painter.end();
    update();
}

void CLevelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Black until the first Draw.
    if (m_image.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(0, 0, m_image);
}
