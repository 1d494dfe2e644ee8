#pragma once

#include <QToolButton>

class QMenu;

// The "☰" button in a window's corner (object name "systemMenuButton"): a click opens the menu
// just below it.
class CSystemMenuButton : public QToolButton {
    Q_OBJECT
public:
    explicit CSystemMenuButton(QMenu* pMenu, QWidget* pParent = nullptr);

private:
    QMenu* m_pMenu;
};
