/*
 * Fills a window's controls with texts of the current language: each table row names a control by
 * number, and the text found under its key, or else its default, goes to that control.
 */
#include "shared/ui/ControlText.h"

#include "shared/LanguageCatalogue.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

void SetControlText(QWidget* pControl, const QString& strText) {
    // A null pControl fails all three casts, so nothing changes.
    if (auto* pLabel = qobject_cast<QLabel*>(pControl))
        pLabel->setText(strText);
    else if (auto* pButton = qobject_cast<QAbstractButton*>(pControl))
        pButton->setText(strText);
    else if (auto* pGroup = qobject_cast<QGroupBox*>(pControl))
        pGroup->setTitle(strText);
}

void ApplyControlTexts(QWidget* pWindow, const QString& strSection,
                       std::span<const ControlText> texts) {
    // Keys are read as Latin-1 but defaults as UTF-8.
    for (const ControlText& text : texts)
        SetControlText(FindControl(pWindow, text.nId),
                       GetLanguageText(strSection, QString::fromLatin1(text.pKey),
                                       QString::fromUtf8(text.pDefault)));
}
