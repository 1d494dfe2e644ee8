#include "pen/BookFolder.h"

#include "shared/TitleNumber.h"

#include <QDir>

#include <algorithm>

QString BookFolderPath() {
    return QStringLiteral("USER/CUSTOM");
}

QString InstalledBookName(BookCopyKind kind, int nTitle) {
    return TitleNumberText(nTitle) +
           (kind == BookCopyKind::CoordinateBook ? QStringLiteral(".dcs") : QStringLiteral(".das"));
}

namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Three digits from nAt on.
bool HasNumberAt(const QString& strName, qsizetype nAt) {
    return IsDigit(strName[nAt]) && IsDigit(strName[nAt + 1]) && IsDigit(strName[nAt + 2]);
}

} // namespace

// Spelt out rather than matched by pattern: a pen's listing asks this of every name.
std::optional<InstalledBookId> ParseInstalledBookName(const QString& strName) {
    // The whole name: one with a line break at its end is none of these.
    if (strName.size() != 7 || !HasNumberAt(strName, 0) || strName[3] != u'.')
        return std::nullopt;
    const QStringView suffix = QStringView(strName).mid(4);
    const bool bPackage = suffix.compare(QLatin1String("das"), Qt::CaseInsensitive) == 0;
    if (!bPackage && suffix.compare(QLatin1String("dcs"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    InstalledBookId id;
    id.kind = bPackage ? BookCopyKind::Package : BookCopyKind::CoordinateBook;
    id.nTitle = QStringView(strName).left(3).toInt();
    return id;
}

bool IsInstallLeftover(const QString& strName) {
    // Any "*.tmp" (which takes in ".NNN.dcs.*.tmp"), and ".NNN.das.*".
    if (strName.size() > 4 && strName.endsWith(QLatin1String(".tmp"), Qt::CaseInsensitive))
        return true;
    return strName.size() > 9 && strName[0] == u'.' && HasNumberAt(strName, 1) &&
           QStringView(strName).mid(4, 5).compare(QLatin1String(".das."), Qt::CaseInsensitive) == 0;
}

QList<BookFolderEntry> ListBookFolder(const QString& strFolder) {
    QList<BookFolderEntry> entries;
    // Names only: nothing is opened or followed here.
    const QStringList names = QDir(strFolder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& strName : names) {
        BookFolderEntry entry;
        entry.strName = strName;
        if (const std::optional<InstalledBookId> id = ParseInstalledBookName(strName)) {
            entry.nTitle = id->nTitle;
            entry.bBook = true;
            entry.bCoordinate = id->kind == BookCopyKind::CoordinateBook;
        } else if (IsInstallLeftover(strName)) {
            entry.bLeftover = true;
        } else {
            continue;
        }
        entries.append(entry);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const BookFolderEntry& a, const BookFolderEntry& b) {
                         if (a.bBook != b.bBook)
                             return a.bBook;
                         if (!a.bBook)
                             return false; // leftovers stay in name order
                         if (a.bCoordinate != b.bCoordinate)
                             return !a.bCoordinate;
                         return a.nTitle < b.nTitle;
                     });
    return entries;
}
