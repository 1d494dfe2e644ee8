#pragma once

#include <QList>

class QAction;
class QMenu;
class CLanguageCatalogue;

// Appends one entry per configured language to the menu; each entry carries its command id. The
// entries are checkable and exclusive (one group owned by the menu), the catalogue's current
// language checked.
QList<QAction*> AppendLanguageMenu(QMenu* pMenu, const CLanguageCatalogue& catalogue);
// The command id of an entry made above, or 0 for any other action.
unsigned LanguageCommandId(const QAction* pAction);
// Checks the entry of language nLanguage (a catalogue's m_nLanguage, 0 for the first entry); none
// is checked when the language has no entry.
void MarkLanguageEntry(const QList<QAction*>& entries, int nLanguage);
