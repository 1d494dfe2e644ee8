#pragma once

#include <QMenu>

class CLanguageCatalogue;

// A window's system menu: About, a separator, then one entry per language of the catalogue.
// Choosing About emits AboutChosen, choosing a language LanguageChosen with its command id.
class CSystemMenu : public QMenu {
    Q_OBJECT
public:
    CSystemMenu(const QString& strAbout, const CLanguageCatalogue& catalogue,
                QWidget* pParent = nullptr);

    QAction* AboutAction() const { return m_pAbout; }

Q_SIGNALS:
    void AboutChosen();
    void LanguageChosen(unsigned nId);

private:
    QAction* m_pAbout;
};
