/*
 * Draws sounds as dots on two linear scales and finds the dots under the mouse. SetSounds filters
 * the sounds, marks those that stand out and fixes the range of both scales; XOf and YOf turn
 * figures into pixels from that range and the current PlotArea, so a resize needs no new
 * calculation. Painting, hit testing and tooltips all take positions from DotCenter, which keeps
 * what is seen and what is hit in one place. The hovered dot is an index that the mouse handlers
 * set and paintEvent reads.
 */
#include "authoring/app/LoudnessPlot.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDotRadius = 4.0;
constexpr double kHoveredRadius = 6.0;
// How far from a dot's middle the mouse still points at it: a little more than the dot, so that
// a small dot is easy to hit.
constexpr double kReach = 7.0;
// Room for the scales' figures and names around the area inside the axes.
constexpr int kLeftMargin = 58;
constexpr int kBottomMargin = 40;
constexpr int kTopMargin = 22;
constexpr int kRightMargin = 16;

const QColor kDotColor(40, 90, 200);
const QColor kStandOutColor(210, 50, 40);
const QColor kBandColor(60, 170, 60, 45);
const QColor kMedianColor(30, 130, 30);
const QColor kPeakColor(200, 40, 40);

// A step of the scale that puts about one figure every nPixels along nLength pixels.
double ScaleStep(double dSpan, double dLength, double dPixels) {
    // The span that dPixels pixels cover; the first step not below it is taken. A span of 12 over
    // 486 pixels with 48 a figure wants 1.19 and gets 2. The max keeps a tiny area from dividing
    // by zero.
    const double dWanted = dSpan * dPixels / std::max(dLength, 1.0);
    for (const double dStep : {0.5, 1.0, 2.0, 5.0, 10.0, 20.0}) {
        if (dStep >= dWanted)
            return dStep;
    }
    return 50.0;
}

QString ScaleText(double dValue) {
    // Whole values lose their decimals and half steps keep one: -14 and -13.5. The tolerance
    // absorbs the rounding left by adding up steps.
    return std::fabs(dValue - std::round(dValue)) < 1e-6 ? QString::number(std::lround(dValue))
                                                         : QString::number(dValue, 'f', 1);
}

} // namespace

CLoudnessPlot::CLoudnessPlot(QWidget* pParent) : QWidget(pParent) {
    setObjectName(QStringLiteral("LoudnessPlot"));
    // Without tracking, moves arrive only while a button is held, and hovering would not work.
    setMouseTracking(true);
    // Qt then does not clear the background, so paintEvent must fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize CLoudnessPlot::sizeHint() const {
    return {560, 340};
}

QSize CLoudnessPlot::minimumSizeHint() const {
    return {300, 200};
}

void CLoudnessPlot::SetSounds(const QList<SoundLoudness>& sounds, std::optional<double> median,
                              const LoudnessLimits& limits) {
    m_dots.clear();
    m_standsOut.clear();
    m_median = median;
    m_limits = limits;
    // The old index would point at another sound in the new list.
    m_nHovered = -1;
    for (const SoundLoudness& sound : sounds) {
        // An infinite figure would stretch a scale without end and leave no dot a usable position,
        // so such sounds are left out before the range is worked out.
        if (!sound.bMeasured || sound.figures.IsSilent() || !std::isfinite(sound.figures.dTruePeak))
            continue;
        m_dots.append(sound);
        // One entry for each entry of m_dots, at the same index; paintEvent relies on that.
        m_standsOut.append(!LoudnessNotes(sound.figures, median, limits).isEmpty());
    }
    // The scales take in every dot, the band and the peak line, with a little room around them,
    // and start and end on whole figures.
    double dMinLufs = median ? *median - limits.dMaxFromMedian : -23.0;
    double dMaxLufs = median ? *median + limits.dMaxFromMedian : -13.0;
    double dMinDbtp = limits.dMaxTruePeak - 6.0;
    double dMaxDbtp = limits.dMaxTruePeak;
    for (const SoundLoudness& sound : m_dots) {
        dMinLufs = std::min(dMinLufs, sound.figures.dIntegrated);
        dMaxLufs = std::max(dMaxLufs, sound.figures.dIntegrated);
        dMinDbtp = std::min(dMinDbtp, sound.figures.dTruePeak);
        dMaxDbtp = std::max(dMaxDbtp, sound.figures.dTruePeak);
    }
    // With a median of -20, a band of 3 and a quietest sound at -26.4, the scale runs from -28 to
    // -16. The added room also keeps the two ends apart, so XOf and YOf never divide by zero.
    m_dMinLufs = std::floor(dMinLufs - 1.0);
    m_dMaxLufs = std::ceil(dMaxLufs + 1.0);
    m_dMinDbtp = std::floor(dMinDbtp - 1.0);
    m_dMaxDbtp = std::ceil(dMaxDbtp + 1.0);
    update();
}

QRectF CLoudnessPlot::PlotArea() const {
    // At 560 x 340 the area is 486 x 278. It stays at least one pixel each way however small the
    // widget gets.
    return QRectF(kLeftMargin, kTopMargin, std::max(1, width() - kLeftMargin - kRightMargin),
                  std::max(1, height() - kTopMargin - kBottomMargin));
}

double CLoudnessPlot::XOf(double dLufs) const {
    const QRectF area = PlotArea();
    // On a scale from -28 to -16 and an area 486 wide, -22 lies halfway: 58 + 0.5 * 486 = 301.
    return area.left() + (dLufs - m_dMinLufs) / (m_dMaxLufs - m_dMinLufs) * area.width();
}

double CLoudnessPlot::YOf(double dDbtp) const {
    const QRectF area = PlotArea();
    // Widget coordinates grow downwards, so the share is taken off the bottom. From -8 to 0 with
    // the bottom at 300 and a height of 278, -2 lies at 300 - 0.75 * 278 = 91.5.
    return area.bottom() - (dDbtp - m_dMinDbtp) / (m_dMaxDbtp - m_dMinDbtp) * area.height();
}

QPointF CLoudnessPlot::DotCenter(int nDot) const {
    const LoudnessFigures& figures = m_dots.at(nDot).figures;
    return {XOf(figures.dIntegrated), YOf(figures.dTruePeak)};
}

int CLoudnessPlot::DotAt(const QPointF& point) const {
    int nNearest = -1;
    // Distances are compared squared, which saves the root: a dot 3 across and 4 down gives 25 and
    // is within 49, one 5 and 5 away gives 50 and is not.
    double dNearest = kReach * kReach;
    for (int i = 0; i < DotCount(); ++i) {
        const QPointF offset = DotCenter(i) - point;
        const double dDistance = QPointF::dotProduct(offset, offset);
        // On a tie the later dot wins, which is also the one painted on top among dots of the same
        // colour.
        if (dDistance <= dNearest) {
            dNearest = dDistance;
            nNearest = i;
        }
    }
    return nNearest;
}

QString CLoudnessPlot::DotsText(const QPointF& point) const {
    // Sounds of the same figures lie on one another: each is named.
    QStringList lines;
    for (int i = 0; i < DotCount(); ++i) {
        const QPointF offset = DotCenter(i) - point;
        if (QPointF::dotProduct(offset, offset) > kReach * kReach)
            continue;
        const SoundLoudness& sound = m_dots[i];
        // The three texts go in with one call, so a "%2" within a sound's name is not taken for a
        // place to fill.
        QString strLine = tr("%1: %2, %3")
                              .arg(sound.item.strName, LufsText(sound.figures.dIntegrated),
                                   DbtpText(sound.figures.dTruePeak));
        for (const QString& strNote : LoudnessNotes(sound.figures, m_median, m_limits))
            strLine += QStringLiteral("\n    ") + strNote;
        lines.append(strLine);
    }
    return lines.join(u'\n');
}

void CLoudnessPlot::DrawGuides(QPainter& painter, const QRectF& area) const {
    // The clip holds only until the restore below; the median's label lies above the area and
    // would be cut off by it.
    painter.save();
    painter.setClipRect(area);
    const QFontMetrics metrics(font());
    if (m_median) {
        const double dLeft = XOf(*m_median - m_limits.dMaxFromMedian);
        const double dRight = XOf(*m_median + m_limits.dMaxFromMedian);
        painter.fillRect(QRectF(dLeft, area.top(), dRight - dLeft, area.height()), kBandColor);
        const double x = XOf(*m_median);
        painter.setPen(QPen(kMedianColor, 1.5));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    const double y = YOf(m_limits.dMaxTruePeak);
    painter.setPen(QPen(kPeakColor, 1.2, Qt::DashLine));
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    painter.setPen(kPeakColor);
    const QString strPeak = DbtpText(m_limits.dMaxTruePeak);
    painter.drawText(
        QPointF(area.right() - metrics.horizontalAdvance(strPeak) - 4, y - metrics.descent() - 2),
        strPeak);
    painter.restore();
    if (m_median) {
        // Above the area, where no dot hides it.
        painter.setPen(kMedianColor);
        const QString strMedian = tr("median %1, \u00B1%2 LU")
                                      .arg(LufsText(*m_median))
                                      .arg(m_limits.dMaxFromMedian, 0, 'f', 1);
        const double dWidth = metrics.horizontalAdvance(strMedian);
        // The label is centred on the line but kept within the area. std::clamp needs its upper
        // bound not below the lower one, hence the inner max: a label wider than the area starts
        // at its left edge.
        const double x = std::clamp(XOf(*m_median) - dWidth / 2, area.left(),
                                    std::max(area.left(), area.right() - dWidth));
        painter.drawText(QPointF(x, area.top() - metrics.descent() - 3), strMedian);
    }
}

void CLoudnessPlot::DrawAxes(QPainter& painter, const QRectF& area) const {
    const QFontMetrics metrics(font());
    const QColor grid = palette().color(QPalette::Mid);
    const QColor text = palette().color(QPalette::WindowText);
    const double dStepX = ScaleStep(m_dMaxLufs - m_dMinLufs, area.width(), 48);
    // Starts at the first multiple of the step inside the scale: from -27 with a step of 2,
    // ceil(-13.5) * 2 = -26. The small allowance keeps the last figure when the sum of steps lands
    // just past the end.
    for (double d = std::ceil(m_dMinLufs / dStepX) * dStepX; d <= m_dMaxLufs + 1e-9; d += dStepX) {
        const double x = XOf(d);
        painter.setPen(QPen(grid, 0, Qt::DotLine));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        painter.setPen(text);
        const QString strValue = ScaleText(d);
        painter.drawText(QPointF(x - metrics.horizontalAdvance(strValue) / 2.0,
                                 area.bottom() + metrics.ascent() + 3),
                         strValue);
    }
    // Figures above one another need less room than figures side by side, hence 28 pixels here
    // against 48 across.
    const double dStepY = ScaleStep(m_dMaxDbtp - m_dMinDbtp, area.height(), 28);
    for (double d = std::ceil(m_dMinDbtp / dStepY) * dStepY; d <= m_dMaxDbtp + 1e-9; d += dStepY) {
        const double y = YOf(d);
        painter.setPen(QPen(grid, 0, Qt::DotLine));
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(text);
        const QString strValue = ScaleText(d);
        painter.drawText(QPointF(area.left() - metrics.horizontalAdvance(strValue) - 4,
                                 y + metrics.ascent() / 2.0 - 1),
                         strValue);
    }
    painter.setPen(text);
    // No brush is set so far, so this draws the frame alone and leaves the guides visible.
    painter.drawRect(area);
    const QString strAcross = tr("Integrated loudness (LUFS)");
    painter.drawText(QPointF(area.center().x() - metrics.horizontalAdvance(strAcross) / 2.0,
                             height() - metrics.descent() - 2),
                     strAcross);
    const QString strUp = tr("True peak (dBTP)");
    painter.save();
    // After the turn the text runs upwards from the origin, so it starts half its length below the
    // middle.
    painter.translate(metrics.ascent() + 2,
                      area.center().y() + metrics.horizontalAdvance(strUp) / 2.0);
    painter.rotate(-90);
    painter.drawText(QPointF(0, 0), strUp);
    painter.restore();
}

void CLoudnessPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    const QRectF area = PlotArea();
    painter.fillRect(area, palette().color(QPalette::Base));
    painter.setRenderHint(QPainter::Antialiasing);
    DrawGuides(painter, area);
    DrawAxes(painter, area);
    // Wider than the area by the largest dot's radius, so that a dot at the edge is drawn whole.
    painter.setClipRect(
        area.adjusted(-kHoveredRadius, -kHoveredRadius, kHoveredRadius, kHoveredRadius));
    // The dots that stand out last, above the others; the hovered one above all.
    for (const bool bStandsOut : {false, true}) {
        painter.setPen(QPen(palette().color(QPalette::Base), 1));
        painter.setBrush(bStandsOut ? kStandOutColor : kDotColor);
        for (int i = 0; i < DotCount(); ++i) {
            if (m_standsOut[i] == bStandsOut && i != m_nHovered)
                painter.drawEllipse(DotCenter(i), kDotRadius, kDotRadius);
        }
    }
    if (m_nHovered >= 0 && m_nHovered < DotCount()) {
        painter.setPen(QPen(palette().color(QPalette::WindowText), 1.5));
        painter.setBrush(m_standsOut[m_nHovered] ? kStandOutColor : kDotColor);
        painter.drawEllipse(DotCenter(m_nHovered), kHoveredRadius, kHoveredRadius);
    }
    if (m_dots.isEmpty()) {
        painter.setClipping(false);
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(area, Qt::AlignCenter, tr("No sound measured yet."));
    }
}

void CLoudnessPlot::mouseMoveEvent(QMouseEvent* pEvent) {
    const int nDot = DotAt(pEvent->position());
    // Repaints only when another dot is hovered, not on every move.
    if (nDot != m_nHovered) {
        m_nHovered = nDot;
        setCursor(nDot >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    QWidget::mouseMoveEvent(pEvent);
}

void CLoudnessPlot::leaveEvent(QEvent* pEvent) {
    if (m_nHovered >= 0) {
        m_nHovered = -1;
        update();
    }
    QWidget::leaveEvent(pEvent);
}

void CLoudnessPlot::mouseDoubleClickEvent(QMouseEvent* pEvent) {
    // Looked up afresh, since m_nHovered is reset by SetSounds and may not match the pointer until
    // the next move.
    const int nDot = DotAt(pEvent->position());
    if (pEvent->button() == Qt::LeftButton && nDot >= 0) {
        Q_EMIT SoundChosen(m_dots[nDot].item);
        return;
    }
    QWidget::mouseDoubleClickEvent(pEvent);
}

// The tooltip depends on the place within the widget, so it is built at each request instead of
// being set once. Where no dot is near, one still showing is hidden.
bool CLoudnessPlot::event(QEvent* pEvent) {
    if (pEvent->type() == QEvent::ToolTip) {
        auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        const QString strText = DotsText(pHelp->pos());
        if (strText.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(pHelp->globalPos(), strText, this);
        return true;
    }
    return QWidget::event(pEvent);
}
