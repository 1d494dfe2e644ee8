#pragma once

#include <QList>

class QAction;
class QMenu;
class CLanguageCatalogue;

// Appends one plain entry per configured language to the menu; each entry carries its command id.
QList<QAction*> AppendLanguageMenu(QMenu* pMenu, const CLanguageCatalogue& catalogue);
// The command id of an entry made above, or 0 for any other action.
unsigned LanguageCommandId(const QAction* pAction);
