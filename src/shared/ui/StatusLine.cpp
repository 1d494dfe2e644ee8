#include "shared/ui/StatusLine.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
// Room between the line's frame and its texts, and between the texts and the buttons.
constexpr int kPadding = 3;
constexpr int kButtonGap = 2;

bool TextFitsPlace(const QFontMetrics& metrics, const QRect& place, const QString& strText) {
    if (strText.isEmpty())
        return true;
    const QRect needed = metrics.boundingRect(place, kTextFlags, strText);
    return needed.width() <= place.width() && needed.height() <= place.height();
}

// As many whole lines as the place holds, the last one cut with "…" (where elide says); a word
// longer than a line (a path) breaks anywhere.
void PaintCutText(QPainter& painter, const QRect& place, const QString& strText, const QFont& font,
                  Qt::TextElideMode elide = Qt::ElideRight) {
    const QFontMetrics metrics(font);
    const int nLines = std::max(1, place.height() / metrics.lineSpacing());
    QTextLayout layout(strText, font);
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
        if (lines.size() == nLines - 1) {
            lines.append(metrics.elidedText(strText.mid(line.textStart()).simplified(), elide,
                                            place.width()));
            break;
        }
        lines.append(strText.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    const int nHeight = static_cast<int>(lines.size()) * metrics.lineSpacing();
    int y = place.top() + std::max(0, (place.height() - nHeight) / 2);
    for (const QString& strLine : std::as_const(lines)) {
        painter.drawText(QRect(place.left(), y, place.width(), metrics.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter, strLine);
        y += metrics.lineSpacing();
    }
}

QColor TextColor(const QWidget& widget) {
    return widget.palette().color(widget.isEnabled() ? QPalette::Active : QPalette::Disabled,
                                  widget.foregroundRole());
}

} // namespace

// The text of a standing result: wrapped as the line's messages are, whole as its tool tip when
// cut. It ends in a path more often than not: a cut keeps the path's end, the file's name.
class CStatusResultText : public QWidget {
public:
    CStatusResultText(const QString& strText, QWidget* pParent)
        : QWidget(pParent), m_strText(strText) {
        setObjectName(QStringLiteral("StatusResult"));
    }
    const QString& Text() const { return m_strText; }

protected:
    bool event(QEvent* pEvent) override {
        if (pEvent->type() == QEvent::ToolTip || pEvent->type() == QEvent::FontChange ||
            pEvent->type() == QEvent::Resize) {
            const QString strTip =
                TextFitsPlace(fontMetrics(), rect(), m_strText) ? QString() : m_strText;
            if (toolTip() != strTip)
                setToolTip(strTip);
        }
        return QWidget::event(pEvent);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(TextColor(*this));
        if (TextFitsPlace(fontMetrics(), rect(), m_strText))
            painter.drawText(rect(), kTextFlags, m_strText);
        else
            PaintCutText(painter, rect(), m_strText, font(), Qt::ElideMiddle);
    }

private:
    QString m_strText;
};

CStatusLine::CStatusLine(QWidget* pParent) : QLabel(pParent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // The same room on both sides, known to the measuring below.
    setIndent(0);
    setMargin(0);
    setContentsMargins(kPadding, 0, kPadding, 0);
}

CStatusLine::~CStatusLine() = default;

void CStatusLine::ShowText(const QString& strText) {
    setText(strText);
    Arrange();
    UpdateToolTip();
}

void CStatusLine::SetResult(const QString& strText, const QList<StatusAction>& actions) {
    ClearResult();
    m_pResultText = new CStatusResultText(strText, this);
    for (const StatusAction& action : actions) {
        auto* pButton = new QPushButton(action.strText, this);
        pButton->setObjectName(action.strName);
        pButton->setAutoDefault(false);
        connect(pButton, &QPushButton::clicked, this, action.run);
        m_buttons.append(pButton);
    }
    Arrange();
    UpdateToolTip();
    m_pResultText->show();
    for (QPushButton* pButton : std::as_const(m_buttons))
        pButton->show();
}

void CStatusLine::ClearResult() {
    if (!m_pResultText)
        return;
    // A button may be clearing the result from its own click: it goes once that has returned.
    QList<QWidget*> parts{m_pResultText};
    for (QPushButton* pButton : std::as_const(m_buttons))
        parts.append(pButton);
    for (QWidget* pPart : std::as_const(parts)) {
        pPart->hide();
        pPart->deleteLater();
    }
    m_pResultText = nullptr;
    m_buttons.clear();
    Arrange();
    UpdateToolTip();
    update();
}

QString CStatusLine::ResultText() const {
    return m_pResultText ? m_pResultText->Text() : QString();
}

void CStatusLine::ClearResultIn(const QWidget* pWidget) {
    // A command started in a window over the main one (a dialog) counts there too.
    for (const QWidget* pWindow = pWidget ? pWidget->window() : nullptr; pWindow;
         pWindow = pWindow->parentWidget() ? pWindow->parentWidget()->window() : nullptr) {
        for (CStatusLine* pLine : pWindow->findChildren<CStatusLine*>())
            pLine->ClearResult();
    }
}

void CStatusLine::Arrange() {
    if (!m_pResultText)
        return;
    const int nFrame = frameWidth();
    const QRect inner = contentsRect().adjusted(0, nFrame, 0, -nFrame);
    // The buttons one above the other at the right, as wide as the widest needs.
    int nTextRight = inner.right();
    if (!m_buttons.isEmpty()) {
        int nWidth = 0;
        for (const QPushButton* pButton : std::as_const(m_buttons))
            nWidth = std::max(nWidth, pButton->sizeHint().width());
        const int nCount = static_cast<int>(m_buttons.size());
        const int nHeight = std::max(1, (inner.height() - kButtonGap * (nCount - 1)) / nCount);
        const int x = inner.right() + 1 - nWidth;
        for (int i = 0; i < nCount; ++i)
            m_buttons[i]->setGeometry(x, inner.top() + i * (nHeight + kButtonGap), nWidth, nHeight);
        nTextRight = x - 1 - kPadding;
    }
    const QRect texts(inner.topLeft(), QPoint(nTextRight, inner.bottom()));
    // With a passing message the result keeps the upper half, else the whole height.
    const int nHalf = texts.height() / 2;
    m_messageRect = texts.adjusted(0, nHalf, 0, 0);
    m_pResultText->setGeometry(text().isEmpty() ? texts
                                                : texts.adjusted(0, 0, 0, nHalf - texts.height()));
}

QRect CStatusLine::TextRect() const {
    return m_pResultText ? m_messageRect : contentsRect();
}

bool CStatusLine::TextFits() const {
    return TextFitsPlace(fontMetrics(), TextRect(), text());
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
    Arrange();
    UpdateToolTip();
}

void CStatusLine::paintEvent(QPaintEvent* pEvent) {
    const bool bFits = TextFits();
    if (bFits && !m_pResultText) {
        QLabel::paintEvent(pEvent);
        return;
    }
    QFrame::paintEvent(pEvent);
    QPainter painter(this);
    painter.setPen(TextColor(*this));
    if (bFits)
        painter.drawText(TextRect(), kTextFlags, text());
    else
        PaintCutText(painter, TextRect(), text(), font());
}
