/*
 * Shows a message in a limited place and decides, by measuring, how to paint it. TextFits() is the
 * one test behind both the painting and the tool tip: a fitting text is left to QLabel, any other
 * is laid out by hand and offered whole as the tip. The tip is renewed on a new text, size or
 * font, and again just before it is shown.
 */
#include "shared/ui/StatusLine.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

namespace {

// Must agree with the alignment and word wrap set in the constructor, or the measuring would
// differ from what QLabel paints.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

} // namespace

CStatusLine::CStatusLine(QWidget* pParent) : QLabel(pParent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // The same room on both sides, known to the measuring below.
    setIndent(0);
    setMargin(0);
    setContentsMargins(3, 0, 3, 0);
}

void CStatusLine::ShowText(const QString& strText) {
    setText(strText);
    UpdateToolTip();
}

QRect CStatusLine::TextRect() const {
    return contentsRect();
}

bool CStatusLine::TextFits() const {
    if (text().isEmpty())
        return true;
    const QRect place = TextRect();
    const QRect needed = fontMetrics().boundingRect(place, kTextFlags, text());
    // The width counts too: these flags break only between words, so a long path can stick out
    // sideways.
    return needed.width() <= place.width() && needed.height() <= place.height();
}

void CStatusLine::UpdateToolTip() {
    const QString strTip = TextFits() ? QString() : text();
    if (toolTip() != strTip)
        setToolTip(strTip);
}

bool CStatusLine::event(QEvent* pEvent) {
    // A text set through QLabel::setText gets its tool tip when the user points at it.
    if (pEvent->type() == QEvent::ToolTip || pEvent->type() == QEvent::FontChange)
        UpdateToolTip();
    // Comes last, because the base class shows the tip just set.
    return QLabel::event(pEvent);
}

void CStatusLine::resizeEvent(QResizeEvent* pEvent) {
    QLabel::resizeEvent(pEvent);
    UpdateToolTip();
}

void CStatusLine::paintEvent(QPaintEvent* pEvent) {
    if (TextFits()) {
        QLabel::paintEvent(pEvent);
        return;
    }
    // As many whole lines as the place holds, the last one cut with "…"; a word longer than a
    // line (a path) breaks anywhere.
    QFrame::paintEvent(pEvent);
    const QRect place = TextRect();
    const QFontMetrics metrics = fontMetrics();
    // A place 40 high with a line spacing of 16 holds 2 lines; a very low one still gets 1.
    const int nLines = std::max(1, place.height() / metrics.lineSpacing());
    QTextLayout layout(text(), font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(place.width());
        // The last line takes all the text that is left, with line breaks folded into spaces, and
        // is then cut to the width.
        if (lines.size() == nLines - 1) {
            lines.append(metrics.elidedText(text().mid(line.textStart()).simplified(),
                                            Qt::ElideRight, place.width()));
            break;
        }
        lines.append(text().mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const int nHeight = static_cast<int>(lines.size()) * metrics.lineSpacing();
    // Centres the block of lines vertically, but never starts above the place.
    int y = place.top() + std::max(0, (place.height() - nHeight) / 2);
    for (const QString& strLine : std::as_const(lines)) {
        painter.drawText(QRect(place.left(), y, place.width(), metrics.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter, strLine);
        y += metrics.lineSpacing();
    }
}
