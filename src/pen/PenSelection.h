#pragma once

#include "pen/PenList.h"

#include <QList>
#include <QString>

// Which entry a rebuilt pen list selects. The pen chosen before stays chosen, found by its root,
// for as long as it is connected: the list is rebuilt whenever anything is mounted or unmounted,
// and a selection that moved by itself would put the book on a pen the user did not choose.
// When the chosen pen is gone (or none was chosen), the first entry is selected.
struct PenReselection {
    int nIndex = -1;          // the entry to select; -1 when no pen is listed
    bool bKept = false;       // the chosen pen is still there, at nIndex
    bool bChosenGone = false; // a pen was chosen and is no longer connected
};
PenReselection ReselectPen(const QList<PenEntry>& pens, const QString& strChosenRoot);

// What the status line says when the chosen pen went away: strGone is its entry as the list showed
// it, strNow the entry selected instead (empty when no pen is left).
QString ChosenPenGoneText(const QString& strGone, const QString& strNow);
