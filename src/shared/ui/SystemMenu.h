#pragma once

#include <QList>
#include <QMenu>

class CLanguageCatalogue;

// A window's system menu: About, a separator, then one entry per language of the catalogue, the
// current language checked. Choosing About emits AboutChosen, choosing a language LanguageChosen
// with its command id; afterwards the entry of the catalogue's language (the new one, or the old
// one when the window refused the switch) is the checked one.
class CSystemMenu : public QMenu {
    Q_OBJECT
public:
    // The catalogue outlives the menu.
    CSystemMenu(const QString& strAbout, const CLanguageCatalogue& catalogue,
                QWidget* pParent = nullptr);

    QAction* AboutAction() const { return m_pAbout; }
    const QList<QAction*>& LanguageActions() const { return m_languages; }

    // Relabels About, e.g. in the language the user switched to.
    void SetAboutText(const QString& strAbout);
    // Checks the entry of language nLanguage (the catalogue's m_nLanguage: 0 for the first entry).
    void MarkLanguage(int nLanguage);

Q_SIGNALS:
    void AboutChosen();
    void LanguageChosen(unsigned nId);

private:
    const CLanguageCatalogue& m_catalogue;
    QAction* m_pAbout;
    QList<QAction*> m_languages;
};
