/*
 * Checks the parts of a coordinate book given on the command line, then leaves the writing to
 * CMirvane::WriteCoordinateBook. Titles go through fixed steps: a translation not given takes the
 * English title, WithPrefix adds the prefix, and only then is the size measured, so the prefix
 * counts. Wrong arguments end the run before the output path is looked at, while an unsuitable
 * target or a failed write returns 1. After a failed write, Run works out a likely reason from the
 * file system.
 */
#include "cli/MakeBookCommand.h"

#include "cli/CommandLine.h"
#include "pen/BookLayout.h"
#include "pen/Mirvane.h"
#include "platform/SafeFile.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The book header's field sizes and limits (docs/book-format.md) are checked here to name the
// problem before the library refuses the book.
using BookLayout::kDateSize;
using BookLayout::kGuidSize;
using BookLayout::kTitleSize;
constexpr int kMaxPages = static_cast<int>(BookLayout::kMaxPages);
constexpr int kMaxSpan = static_cast<int>(BookLayout::kMaxSpan);

// size() counts UTF-16 units, which equal UTF-8 bytes only because each character must be below
// 0x80. Without that test isLetterOrNumber would also let in letters such as é, which takes two
// bytes.
bool IsGuid(const QString& strGuid) {
    return strGuid.size() == kGuidSize && std::all_of(strGuid.begin(), strGuid.end(), [](QChar c) {
               return c.unicode() < 0x80 && c.isLetterOrNumber();
           });
}

// The value of an option given as "--name value" or "--name=value", even an empty one.
bool HasOption(const QStringList& args, const QString& strName) {
    // Looks at the raw arguments, which still show whether the option was written at all. The =
    // belongs to the tested prefix, so --guid=X matches --guid but --guidance does not.
    return std::any_of(args.begin(), args.end(), [&](const QString& strArg) {
        return strArg == strName || strArg.startsWith(strName + u'=');
    });
}

QString WithPrefix(const QString& strTitle) {
    const QString strPrefix = QString::fromLatin1(BookLayout::TitlePrefix());
    // An empty title stays empty, because the prefix alone would give the book a title in a
    // language meant to have none. With the prefix DCB, "Farm" becomes "DCBFarm" and "DCBFarm" is
    // left as it is; the comparison respects case, so "dcbFarm" becomes "DCBdcbFarm".
    if (strTitle.isEmpty() || strTitle.startsWith(strPrefix))
        return strTitle;
    return strPrefix + strTitle;
}

// A number option within its range; false when it is not a number or lies outside.
bool ParseCount(const QString& strText, int nMin, int nMax, int* pValue) {
    bool bOk = false;
    const int nValue = strText.toInt(&bOk);
    // toInt also clears bOk when the number does not fit an int, so a huge value is refused and
    // not wrapped into the range. Both bounds are allowed, and *pValue is left untouched on false.
    if (!bOk || nValue < nMin || nValue > nMax)
        return false;
    *pValue = nValue;
    return true;
}

} // namespace

QString CMakeBookCommand::Usage() const {
    const QString strUsage = QStringLiteral(
        "usage: lexmora-cli make-book OUT.dcb --guid G --title T [--title-chs T] [--title-cht T]\n"
        "                             [--pages N] [--span S] [--date D]\n"
        "\n"
        "Writes a coordinate book: its %1-byte header and 4096 bytes of stand-in page-code\n"
        "content.\n"
        "  --guid G       the identifier, %2 characters of 0-9, A-Z and a-z\n"
        "  --title T      the English title\n"
        "  --title-chs T  the Simplified Chinese title (the English one when not given; an empty\n"
        "                 value leaves the book without a title in that language)\n"
        "  --title-cht T  the Traditional Chinese title (likewise)\n"
        "  --pages N      number of pages, 1 to %3 (12 by default)\n"
        "  --span S       page-code span, 1 to %4 (100 by default)\n"
        "  --date D       date text, at most %5 bytes (today as YYYY-MM-DD by default)\n"
        "A title that does not begin with \"DCB\" gets it put in front; each title may take at\n"
        "most %6 bytes in UTF-8, the prefix included.\n"
        "Exit status: 0 written, 1 failed (the reason on standard error), 2 wrong arguments.\n");
    // The values must follow the order of the markers %1 to %6, since each arg call fills the
    // lowest one left.
    return strUsage.arg(BookLayout::kHeaderSize)
        .arg(kGuidSize)
        .arg(kMaxPages)
        .arg(kMaxSpan)
        .arg(kDateSize)
        .arg(kTitleSize);
}

int CMakeBookCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    const QString strGuid = line.TakeOption(QStringLiteral("--guid"));
    const QString strTitle = line.TakeOption(QStringLiteral("--title"));
    const QString strTitleChs = line.TakeOption(QStringLiteral("--title-chs"), strTitle);
    const QString strTitleCht = line.TakeOption(QStringLiteral("--title-cht"), strTitle);
    const QString strPages = line.TakeOption(QStringLiteral("--pages"), QStringLiteral("12"));
    const QString strSpan = line.TakeOption(QStringLiteral("--span"), QStringLiteral("100"));
    const QString strDate = line.TakeOption(
        QStringLiteral("--date"), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one output file is needed"));
    // Asked apart from IsGuid so that a missing --guid and a malformed or empty one get different
    // messages.
    if (!HasOption(args, QStringLiteral("--guid")))
        return UsageError(err, QStringLiteral("--guid is needed"));
    if (!IsGuid(strGuid))
        return UsageError(
            err, QStringLiteral("--guid takes %1 characters of 0-9, A-Z and a-z").arg(kGuidSize));
    // Only the English title is required; the other two may be empty.
    if (strTitle.isEmpty())
        return UsageError(err, QStringLiteral("--title is needed"));

    // Index order is the book's language order: Simplified Chinese, Traditional Chinese, English.
    const QList<QString> titles = {WithPrefix(strTitleChs), WithPrefix(strTitleCht),
                                   WithPrefix(strTitle)};
    for (const QString& strOne : titles) {
        // The limit is in UTF-8 bytes, not characters: a common Chinese character takes three, so
        // ten of them after the prefix DCB need 33. A title of exactly kTitleSize bytes fits.
        if (strOne.toUtf8().size() > kTitleSize)
            return UsageError(err, QStringLiteral("the title \"%1\" takes more than %2 bytes")
                                       .arg(strOne)
                                       .arg(kTitleSize));
        // A zero ends a C string, so the text after it could be lost to a reader of the field.
        if (strOne.contains(QChar(0)))
            return UsageError(err, QStringLiteral("a title cannot hold a zero character"));
    }
    int nPages = 0;
    if (!ParseCount(strPages, 1, kMaxPages, &nPages))
        return UsageError(err,
                          QStringLiteral("--pages takes a number from 1 to %1").arg(kMaxPages));
    int nSpan = 0;
    if (!ParseCount(strSpan, 1, kMaxSpan, &nSpan))
        return UsageError(err, QStringLiteral("--span takes a number from 1 to %1").arg(kMaxSpan));
    // The date is free text: its size and zero characters are checked but not its form, so a word
    // such as "spring" passes.
    if (strDate.toUtf8().size() > kDateSize || strDate.contains(QChar(0)))
        return UsageError(err,
                          QStringLiteral("--date takes a text of at most %1 bytes").arg(kDateSize));

    const QString& strOutput = positional.front();
    const QFileInfo info(strOutput);
    const QString strPrefix = QStringLiteral("lexmora-cli ") + Name() + QStringLiteral(": ");
    // A pipe, a device or a folder named for the book is never replaced by it.
    if (const Result fit = CheckOutputTarget(strOutput, {}); !fit) {
        err << strPrefix << fit.strError << '\n';
        return 1;
    }
    // The library gets the absolute path, while the messages show the path as it was typed.
    if (!CMirvane::WriteCoordinateBook(info.absoluteFilePath(), strGuid, titles, strDate, nPages,
                                       nSpan)) {
        // The library says only that it failed; the usual causes can be named from outside.
        QString strReason = QStringLiteral("cannot write the file");
        // The order matters: a missing folder is not writable either, so its absence is tested
        // before its permissions. When none of the cases applies, the general reason stands.
        if (info.isDir())
            strReason = QStringLiteral("is a folder");
        else if (!info.absoluteDir().exists())
            strReason = QStringLiteral("the folder %1 does not exist").arg(info.absolutePath());
        else if (!QFileInfo(info.absolutePath()).isWritable())
            strReason = QStringLiteral("the folder %1 is not writable").arg(info.absolutePath());
        err << strPrefix << strOutput << ": " << strReason << '\n';
        return 1;
    }
    out << "wrote " << strOutput << '\n';
    return 0;
}
