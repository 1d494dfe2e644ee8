#pragma once

#include "authoring/audio/VoiceActivation.h"

#include <QImage>
#include <QWidget>

#include <array>

// The recording window's level display: the curve of a captured block's examined samples, the
// start threshold above and below the middle line (red) and the lowest and highest levels seen
// (white), on black. The picture is kept, so that a test can look at what was drawn.
class CLevelView : public QWidget {
public:
    explicit CLevelView(QWidget* pParent) : QWidget(pParent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Draws one block's levels (nExamined of them, in pixels from the middle line).
    void Draw(const std::array<int, CVoiceActivation::kExaminedSamples>& levels, int nExamined,
              int nStartLimit, int nLevelMin, int nLevelMax);
    void SetImage(const QImage& image) {
        m_image = image;
        update();
    }
    const QImage& Image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QImage m_image;
};
