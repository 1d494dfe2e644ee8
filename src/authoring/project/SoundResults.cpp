/*
 * Turns the failures of a sound operation into one message in two passes: the first gathers sound
 * names under their reason, the second writes the groups out while a shared count of names shown
 * limits their length.
 */
#include "authoring/project/SoundResults.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

#include <algorithm>

QString SoundFailureText(const SoundResults& results, int nCount, int nNames) {
    // Grouped by reason, in the order the reasons first came up.
    QStringList reasons;
    // A QHash keeps no order, so the list of reasons holds it.
    QHash<QString, QStringList> names;
    for (const SoundFailure& failure : results.failures) {
        // Tested before the append below, whose operator[] creates the key.
        if (!names.contains(failure.strReason))
            reasons.append(failure.strReason);
        names[failure.strReason].append(failure.strSound);
    }
    QStringList parts;
    int nShown = 0;
    for (const QString& strReason : reasons) {
        const QStringList& list = names[strReason];
        // Every reason names at least one sound, even with nNames used up: at 20, groups of 25 and
        // 3 show 20 "and 5 more", then 1 "and 2 more".
        const int nTake = std::min(static_cast<int>(list.size()), std::max(nNames - nShown, 1));
        nShown += nTake;
        QString strNames = list.mid(0, nTake).join(QStringLiteral(", "));
        if (nTake < list.size())
            strNames +=
                QCoreApplication::translate("SoundTools", " and %1 more").arg(list.size() - nTake);
        parts.append(strNames + QStringLiteral(": ") + strReason);
    }
    return QCoreApplication::translate("SoundTools", "%1 of %2 sounds failed: %3")
        .arg(results.failures.size())
        .arg(nCount)
        .arg(parts.join(QStringLiteral("; ")));
}
