#pragma once

#include <QWidget>

#include <type_traits>

// Every control carries the numeric id the windows are described by, so that code and tests can
// speak of "control 1021" as the windows' own documentation does. A window may name its ids in an
// enum of its own; the overloads taking one read as the plain numbers do.
template <typename Id>
concept ControlIdEnum = std::is_enum_v<Id>;

template <ControlIdEnum Id> constexpr int ControlIdNumber(Id id) {
    return static_cast<int>(id);
}

inline void SetControlId(QWidget* pWidget, int nId) {
    pWidget->setProperty("controlId", nId);
    pWidget->setObjectName(QStringLiteral("id%1").arg(nId));
}
template <ControlIdEnum Id> void SetControlId(QWidget* pWidget, Id id) {
    SetControlId(pWidget, ControlIdNumber(id));
}

inline int ControlIdOf(const QWidget* pWidget) {
    return pWidget ? pWidget->property("controlId").toInt() : 0;
}

// The control with that id inside pParent (searching all descendants), or nullptr.
template <typename T = QWidget> T* FindControl(const QWidget* pParent, int nId) {
    return pParent->findChild<T*>(QStringLiteral("id%1").arg(nId));
}
template <typename T = QWidget, ControlIdEnum Id> T* FindControl(const QWidget* pParent, Id id) {
    return FindControl<T>(pParent, ControlIdNumber(id));
}
