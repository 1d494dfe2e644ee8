#pragma once

#include <QToolButton>

class QMenu;

// The "☰" button in a window's corner (object name "systemMenuButton"): a click opens the menu
// just below it. It shows the sign as three bars it paints itself in the button's text colour, so
// that no font has to hold the sign (looking for one that does is slow, and may find none); the
// text stays for the accessibility tools.
class CSystemMenuButton : public QToolButton {
    Q_OBJECT
public:
    explicit CSystemMenuButton(QMenu* pMenu, QWidget* pParent = nullptr);

private:
    QMenu* m_pMenu;
};
