#pragma once

#include "shared/ui/ControlId.h"

#include <type_traits>

// The control ids of Lexmora's windows are named in enums (LexmoraControl, RecordControl, ...);
// these take such a name wherever the shared helpers take the number.
template <typename Id>
requires std::is_enum_v<Id>
constexpr int ControlNumber(Id id) {
    return static_cast<int>(id);
}

template <typename Id>
requires std::is_enum_v<Id>
void SetControlId(QWidget* pWidget, Id id) {
    SetControlId(pWidget, ControlNumber(id));
}

template <typename T = QWidget, typename Id>
requires std::is_enum_v<Id> T* FindControl(const QWidget* pParent, Id id) {
    return FindControl<T>(pParent, ControlNumber(id));
}
