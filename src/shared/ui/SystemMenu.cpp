#include "shared/ui/SystemMenu.h"

#include "shared/LanguageCatalogue.h"
#include "shared/ui/LanguageMenu.h"

CSystemMenu::CSystemMenu(const QString& strAbout, const CLanguageCatalogue& catalogue,
                         QWidget* pParent)
    : QMenu(pParent), m_catalogue(catalogue) {
    m_pAbout = addAction(strAbout, this, &CSystemMenu::AboutChosen);
    addSeparator();
    m_languages = AppendLanguageMenu(this, catalogue);
    connect(this, &QMenu::triggered, this, [this](QAction* pAction) {
        if (const unsigned nId = LanguageCommandId(pAction)) {
            Q_EMIT LanguageChosen(nId);
            // The group checked the chosen entry already; a window that refused the switch
            // leaves the catalogue's language as it was, and its entry stays the checked one.
            MarkLanguage(m_catalogue.m_nLanguage);
        }
    });
}

void CSystemMenu::SetAboutText(const QString& strAbout) {
    m_pAbout->setText(strAbout);
}

void CSystemMenu::MarkLanguage(int nLanguage) {
    MarkLanguageEntry(m_languages, nLanguage);
}
