#pragma once

#include "shared/ui/ControlId.h"

#include <QString>
#include <span>

class QWidget;

// One row of a window's text table: the control, the key of its text in the window's catalogue
// section, and the English text used where the catalogue has none.
struct ControlText {
    constexpr ControlText(int nId, const char* pKey, const char* pDefault)
        : nId(nId), pKey(pKey), pDefault(pDefault) {}
    template <ControlIdEnum Id>
    constexpr ControlText(Id id, const char* pKey, const char* pDefault)
        : ControlText(ControlIdNumber(id), pKey, pDefault) {}

    int nId;
    const char* pKey;
    const char* pDefault;
};

// A label's or button's text, or a group box's title; any other control (or none) is left.
void SetControlText(QWidget* pControl, const QString& strText);

// Every control of the table inside pWindow gets its text from the current catalogue's section
// strSection.
void ApplyControlTexts(QWidget* pWindow, const QString& strSection,
                       std::span<const ControlText> texts);
