/*
 * Ties each language entry to its command id through a dynamic property on the action, so a menu's
 * handler needs no table.
 */
#include "shared/ui/LanguageMenu.h"

#include "shared/LanguageCatalogue.h"

#include <QAction>
#include <QMenu>

namespace {
const char* const kIdProperty = "languageCommandId";
}

QList<QAction*> AppendLanguageMenu(QMenu* pMenu, const CLanguageCatalogue& catalogue) {
    QList<QAction*> actions;
    for (const LanguageMenuEntry& entry : catalogue.LanguageMenuEntries()) {
        QAction* pAction = pMenu->addAction(entry.strCaption);
        pAction->setProperty(kIdProperty, entry.nId);
        actions.append(pAction);
    }
    return actions;
}

unsigned LanguageCommandId(const QAction* pAction) {
    // Without the property toUInt() gives 0, so no language can use 0.
    return pAction ? pAction->property(kIdProperty).toUInt() : 0;
}
