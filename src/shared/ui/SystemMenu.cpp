/*
 * Builds the menu and turns the chosen entry into a signal of its own.
 */
#include "shared/ui/SystemMenu.h"

#include "shared/ui/LanguageMenu.h"

CSystemMenu::CSystemMenu(const QString& strAbout, const CLanguageCatalogue& catalogue,
                         QWidget* pParent)
    : QMenu(pParent) {
    m_pAbout = addAction(strAbout, this, &CSystemMenu::AboutChosen);
    addSeparator();
    AppendLanguageMenu(this, catalogue);
    connect(this, &QMenu::triggered, this, [this](QAction* pAction) {
        // About triggers this too, but its id is 0, so LanguageChosen stays silent.
        if (const unsigned nId = LanguageCommandId(pAction))
            Q_EMIT LanguageChosen(nId);
    });
}
