#pragma once

#include "authoring/project/BookLoudness.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>

class QPainter;

// The book's sounds side by side: one dot a sound at its integrated loudness (across) and its true
// peak (up), the book's median as an upright line with the band of the loudness that does not
// stand out around it, and the highest true peak that does not stand out as a level line. The
// dots that stand out are drawn in red. Hovering over a dot names its sound; a double-click on it
// chooses that sound. Silent and unreadable sounds have no place on it.
class CLoudnessPlot : public QWidget {
    Q_OBJECT
public:
    explicit CLoudnessPlot(QWidget* pParent = nullptr);

    void SetSounds(const QList<SoundLoudness>& sounds, std::optional<double> median,
                   const LoudnessLimits& limits);

    int DotCount() const { return static_cast<int>(m_dots.size()); }
    const SoundLoudness& DotSound(int nDot) const { return m_dots.at(nDot); }
    // Where the dot is drawn, in the widget's coordinates.
    QPointF DotCenter(int nDot) const;
    // The dot nearest to point within the reach of the mouse, -1 for none.
    int DotAt(const QPointF& point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void SoundChosen(const LoudnessItem& item);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    bool event(QEvent* pEvent) override;

private:
    // The area inside the axes.
    QRectF PlotArea() const;
    double XOf(double dLufs) const;
    double YOf(double dDbtp) const;
    // The text a dot's tooltip shows: the sounds under the point with their figures.
    QString DotsText(const QPointF& point) const;
    void DrawAxes(QPainter& painter, const QRectF& area) const;
    void DrawGuides(QPainter& painter, const QRectF& area) const;

    QList<SoundLoudness> m_dots;
    QList<bool> m_standsOut; // one a dot
    std::optional<double> m_median;
    LoudnessLimits m_limits;
    double m_dMinLufs = -30;
    double m_dMaxLufs = -10;
    double m_dMinDbtp = -20;
    double m_dMaxDbtp = 0;
    int m_nHovered = -1;
};
