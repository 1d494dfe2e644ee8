/*
 * Steps the number in an edit that belongs to the window, not to this widget. Both arrows and the
 * edit's Up and Down keys, caught by an event filter, lead to Step().
 */
#include "shared/ui/TitleNumberSpin.h"

#include "shared/IniFile.h"
#include "shared/TitleNumber.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

CTitleNumberSpin::CTitleNumberSpin(QLineEdit* pEdit, int nMax, QWidget* pParent)
    : QWidget(pParent), m_pEdit(pEdit), m_nMax(nMax), m_pUp(new QToolButton(this)),
      m_pDown(new QToolButton(this)) {
    m_pUp->setArrowType(Qt::UpArrow);
    m_pUp->setAutoRepeat(true);
    m_pDown->setArrowType(Qt::DownArrow);
    m_pDown->setAutoRepeat(true);
    connect(m_pUp, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_pDown, &QToolButton::clicked, this, [this] { Step(-1); });
    m_pEdit->installEventFilter(this);
}

void CTitleNumberSpin::Step(int nStep) {
    if (!m_pEdit->isEnabled())
        return;
    // With a maximum of 999, "999" stepped up becomes "001".
    m_pEdit->setText(
        TitleNumberText(StepTitleNumber(ParseLeadingInt(m_pEdit->text()), nStep, m_nMax)));
    // setText() does not emit textEdited, so a listener to that signal learns of the step only
    // here.
    Q_EMIT Stepped();
}

bool CTitleNumberSpin::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pEdit && pEvent->type() == QEvent::KeyPress) {
        const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
        if (nKey == Qt::Key_Up || nKey == Qt::Key_Down) {
            Step(nKey == Qt::Key_Up ? 1 : -1);
            // True keeps the key from the edit.
            return true;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CTitleNumberSpin::resizeEvent(QResizeEvent* pEvent) {
    QWidget::resizeEvent(pEvent);
    const int nHalf = height() / 2;
    m_pUp->setGeometry(0, 0, width(), nHalf);
    // The lower arrow takes the odd pixel: a height of 25 splits into 12 and 13.
    m_pDown->setGeometry(0, nHalf, width(), height() - nHalf);
}
