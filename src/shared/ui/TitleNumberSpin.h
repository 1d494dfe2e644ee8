#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// The up and down arrows beside a title number's edit. An arrow, or the Up or Down key in the
// edit, steps the number by one within 1..max and past either end round to the other, written
// with three digits ("007"). The arrows share the widget's height, one above the other.
class CTitleNumberSpin : public QWidget {
    Q_OBJECT
public:
    CTitleNumberSpin(QLineEdit* pEdit, int nMax, QWidget* pParent = nullptr);

    // +1 up, -1 down; any other step leaves the number. A disabled edit takes no step.
    void Step(int nStep);

    QToolButton* UpButton() const { return m_pUp; }
    QToolButton* DownButton() const { return m_pDown; }

Q_SIGNALS:
    // The edit holds the stepped number.
    void Stepped();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    QLineEdit* m_pEdit;
    int m_nMax;
    QToolButton* m_pUp;
    QToolButton* m_pDown;
};
