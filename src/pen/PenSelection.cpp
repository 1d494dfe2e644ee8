/*
 * Finds the chosen pen again in a rebuilt list by comparing root strings, and words the notice for
 * when it is gone.
 */
#include "pen/PenSelection.h"

#include <QCoreApplication>

PenReselection ReselectPen(const QList<PenEntry>& pens, const QString& strChosenRoot) {
    PenReselection selection;
    for (qsizetype i = 0; i < pens.size() && !strChosenRoot.isEmpty(); ++i) {
        if (pens[i].strRoot == strChosenRoot) {
            selection.nIndex = static_cast<int>(i);
            selection.bKept = true;
            return selection;
        }
    }
    selection.nIndex = pens.isEmpty() ? -1 : 0;
    // Reached only without a match, so bKept and bChosenGone are never both true.
    selection.bChosenGone = !strChosenRoot.isEmpty();
    return selection;
}

QString ChosenPenGoneText(const QString& strGone, const QString& strNow) {
    if (strNow.isEmpty())
        return QCoreApplication::translate("PenSelection", "The pen %1 is no longer connected.")
            .arg(strGone);
    // Both texts go in with one call, so a "%2" inside a pen's name stays as it is.
    return QCoreApplication::translate("PenSelection",
                                       "The pen %1 is no longer connected; now selected: %2.")
        .arg(strGone, strNow);
}
