#pragma once

#include <QWidget>

// Every control carries the numeric id the windows are described by, so that code and tests can
// speak of "control 1021" as the windows' own documentation does.
inline void SetControlId(QWidget* pWidget, int nId) {
    pWidget->setProperty("controlId", nId);
    pWidget->setObjectName(QStringLiteral("id%1").arg(nId));
}

inline int ControlIdOf(const QWidget* pWidget) {
    return pWidget ? pWidget->property("controlId").toInt() : 0;
}

// The control with that id inside pParent (searching all descendants), or nullptr.
template <typename T = QWidget> T* FindControl(const QWidget* pParent, int nId) {
    return pParent->findChild<T*>(QStringLiteral("id%1").arg(nId));
}
