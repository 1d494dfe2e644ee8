/*
 * Builds the language entries of a menu and keeps one of them checked. Each action carries its
 * command id as a dynamic property, so a triggered action can be turned back into an id and the
 * checked entry is found by comparing ids alone.
 */
#include "shared/ui/LanguageMenu.h"

#include "shared/LanguageCatalogue.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {
const char* const kIdProperty = "languageCommandId";
}

QList<QAction*> AppendLanguageMenu(QMenu* pMenu, const CLanguageCatalogue& catalogue) {
    QList<QAction*> actions;
    auto* pGroup = new QActionGroup(pMenu);
    pGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (const LanguageMenuEntry& entry : catalogue.LanguageMenuEntries()) {
        QAction* pAction = pMenu->addAction(entry.strCaption);
        pAction->setProperty(kIdProperty, entry.nId);
        pAction->setCheckable(true);
        pGroup->addAction(pAction);
        actions.append(pAction);
    }
    MarkLanguageEntry(actions, catalogue.m_nLanguage);
    return actions;
}

unsigned LanguageCommandId(const QAction* pAction) {
    return pAction ? pAction->property(kIdProperty).toUInt() : 0;
}

void MarkLanguageEntry(const QList<QAction*>& entries, int nLanguage) {
    // The catalogue numbers its languages from the first command id on.
    const unsigned nId =
        nLanguage < 0 ? 0 : CLanguageCatalogue::kFirstLanguageId + static_cast<unsigned>(nLanguage);
    // Every entry is set, not only the new one, so that a language without an entry leaves none
    // checked.
    for (QAction* pAction : entries)
        pAction->setChecked(LanguageCommandId(pAction) == nId);
}
