#include "pen/BookFolder.h"

#include "shared/TitleNumber.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>

QString BookFolderPath() {
    return QStringLiteral("USER/CUSTOM");
}

QString InstalledBookName(BookCopyKind kind, int nTitle) {
    return TitleNumberText(nTitle) +
           (kind == BookCopyKind::CoordinateBook ? QStringLiteral(".dcs") : QStringLiteral(".das"));
}

std::optional<InstalledBookId> ParseInstalledBookName(const QString& strName) {
    // Whole names: a name with a line break at its end is none of these.
    static const QRegularExpression book(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{3})\\.(das|dcs)")),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = book.match(strName);
    if (!match.hasMatch())
        return std::nullopt;
    InstalledBookId id;
    id.kind = match.captured(2).compare(QLatin1String("dcs"), Qt::CaseInsensitive) == 0
                  ? BookCopyKind::CoordinateBook
                  : BookCopyKind::Package;
    id.nTitle = match.captured(1).toInt();
    return id;
}

bool IsInstallLeftover(const QString& strName) {
    static const QRegularExpression leftover(
        QRegularExpression::anchoredPattern(
            QStringLiteral("\\.[0-9]{3}\\.das\\..+|\\.[0-9]{3}\\.dcs\\..+\\.tmp|.+\\.tmp")),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return leftover.match(strName).hasMatch();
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
