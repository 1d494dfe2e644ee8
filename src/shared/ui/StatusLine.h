#pragma once

#include <QLabel>

// A window's status line: its text wraps onto as many lines as the line's place holds, and a text
// that does not fit even so ends in "…" and shows whole as the line's tool tip. Catalogue texts
// and the paths and pen names put into messages have no length limit, and a message cut off in
// the middle ("…please write the nu") leaves the user guessing.
class CStatusLine : public QLabel {
    Q_OBJECT
public:
    explicit CStatusLine(QWidget* pParent = nullptr);

    // Shows strText (also what QLabel::setText does, but this keeps the tool tip in step).
    void ShowText(const QString& strText);
    // Whether the whole text fits the line's place as it is now.
    bool TextFits() const;

protected:
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void UpdateToolTip();
    QRect TextRect() const;
};
