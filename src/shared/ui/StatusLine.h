#pragma once

#include <QLabel>
#include <QList>
#include <QString>

#include <functional>

class QPushButton;
class CStatusResultText;

// What a button beside a standing result does ("Open Folder"), and its object name.
struct StatusAction {
    QString strText;
    QString strName;
    std::function<void()> run;
};

// A window's status line: its text wraps onto as many lines as the line's place holds, and a text
// that does not fit even so ends in "…" and shows whole as the line's tool tip. Catalogue texts
// and the paths and pen names put into messages have no length limit, and a message cut off in
// the middle ("…please write the nu") leaves the user guessing.
//
// Besides its passing messages the line can hold the result of what the user did last (a book
// built, and where): that result stands, with its buttons at the right, until it is cleared or
// replaced, whatever messages come meanwhile. While it stands it has the whole line to itself, or
// the upper half when a passing message shows in the lower half. The label's own text is always
// the passing message.
class CStatusLine : public QLabel {
    Q_OBJECT
public:
    explicit CStatusLine(QWidget* pParent = nullptr);
    ~CStatusLine() override;

    // Shows strText as the passing message (also what QLabel::setText does, but this keeps the
    // tool tip and the halves of a standing result in step).
    void ShowText(const QString& strText);
    // Whether the whole passing message fits its place as it is now, and that place.
    bool TextFits() const;
    QRect TextRect() const;

    // The result that stands until ClearResult or the next SetResult, beside the passing message.
    void SetResult(const QString& strText, const QList<StatusAction>& actions = {});
    void ClearResult();
    bool HasResult() const { return m_pResultText != nullptr; }
    QString ResultText() const;
    // The result's buttons, in the order given.
    QList<QPushButton*> ResultButtons() const { return m_buttons; }
    // The user starts something new in pWidget's window: the results that its status lines and
    // those of the windows it lies over hold go.
    static void ClearResultIn(const QWidget* pWidget);

protected:
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    void UpdateToolTip();
    // Places the result, its buttons and the passing message within the line.
    void Arrange();

    CStatusResultText* m_pResultText = nullptr;
    QList<QPushButton*> m_buttons;
    QRect m_messageRect; // the passing message's place while a result stands
};
