#include "shared/ui/SystemMenuButton.h"

#include <QMenu>

CSystemMenuButton::CSystemMenuButton(QMenu* pMenu, QWidget* pParent)
    : QToolButton(pParent), m_pMenu(pMenu) {
    setObjectName(QStringLiteral("systemMenuButton"));
    setText(QStringLiteral("\u2630"));
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this,
            [this] { m_pMenu->popup(mapToGlobal(QPoint(0, height()))); });
}
