#pragma once

#include <QPixmap>
#include <QProxyStyle>

// Fusion draws a group box's frame from an image that it loads by file name, and Qt's image
// loading first asks every installed image plugin whether it can read the file: the first group
// box painted loads each plugin and the libraries behind it, a good part of a window's first paint.
// This style draws the same frame from the same image, read as PNG only, and leaves everything else
// to the style it wraps.
class CGroupBoxFrameStyle : public QProxyStyle {
public:
    // Takes ownership of pBase, which should be Fusion.
    explicit CGroupBoxFrameStyle(QStyle* pBase);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* pOption, QPainter* pPainter,
                       const QWidget* pWidget = nullptr) const override;

private:
    QPixmap m_frame; // Fusion's frame image; null when it could not be read
};

// Makes the application's style a CGroupBoxFrameStyle around it when that style is Fusion (the
// usual one outside the big desktops); any other style is left as it is. Call before the first
// window.
void InstallGroupBoxFrameStyle();
