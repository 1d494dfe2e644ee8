/*
 * Copies one installed book from a pen to another. Run settles the arguments, finds both pens and
 * their book folders, checks that the book is there, picks a target title number when none was
 * given, and rules out copying a book onto itself; only then does InstallBookFile do the work. Its
 * outcome is translated into an InstallReport, whose printing also decides the exit code. Wrong
 * arguments are reported before either pen is looked at.
 */
#include "cli/CopyBookCommand.h"

#include "cli/CommandLine.h"
#include "cli/InstallReport.h"
#include "pen/BookFolder.h"
#include "pen/BookLayout.h"
#include "pen/BookTransfer.h"
#include "pen/TaliInfo.h"
#include "platform/SafeFile.h"
#include "shared/TitleNumber.h"

#include <QFile>

#include <sys/stat.h>

QString CCopyBookCommand::Usage() const {
    const QString strUsage = QStringLiteral(
        "usage: lexmora-cli copy-book --from PEN N [--coordinate] --to PEN2 [--title M] [--yes]\n"
        "\n"
        "Copies the book with title number N of the pen at PEN, USER/CUSTOM/NNN.das (a package,\n"
        "N from 1 to %1) or with --coordinate USER/CUSTOM/NNN.dcs (a coordinate book, N from 1\n"
        "to %2), onto the pen at PEN2 as a book of its own: prepared for PEN2 (its check value)\n"
        "under title number M, and read back against the original before it is reported. The\n"
        "book is checked as a whole first; PEN2 must have room for it. A book already under\n"
        "that name on PEN2 stays unless --yes is given. A coordinate book keeps its page table.\n"
        "  --from PEN      the pen the book is on (see 'lexmora-cli pens')\n"
        "  --coordinate    N (and M) is a coordinate book's title label\n"
        "  --to PEN2       the pen it goes on\n"
        "  --title M       its title number there (the first free one by default: packages up\n"
        "                  to %3, coordinate books up to %2)\n"
        "  --yes           replace a book under that name on PEN2\n"
        "Exit status: 0 copied, 1 not copied (no such book, no free title number, a book there\n"
        "without --yes, a book PEN2 cannot take, or a copy that failed or did not read back; the\n"
        "reason on standard error, and PEN2 as it was), 2 wrong arguments.\n");
    // %2 stands twice in the text and one arg() fills both, so three calls serve four markers.
    // Each call fills the lowest number left, which ties the order of the calls to the numbering.
    return strUsage.arg(BookLayout::kMaxPackageTitleNumber)
        .arg(BookLayout::kMaxBookTitleNumber)
        .arg(BookLayout::kMaxProposedPackageTitleNumber);
}

int CCopyBookCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    const QString strFrom = line.TakeOption(QStringLiteral("--from"));
    const QString strTo = line.TakeOption(QStringLiteral("--to"));
    // Asked before the option is taken, because an empty --title must end as a wrong number below
    // and not as if no title was given.
    const bool bTitle = line.HasOption(QStringLiteral("--title"));
    const QString strTitle = line.TakeOption(QStringLiteral("--title"));
    const bool bCoordinate = line.TakeFlag(QStringLiteral("--coordinate"));
    const bool bYes = line.TakeFlag(QStringLiteral("--yes"));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (strFrom.isEmpty() || strTo.isEmpty())
        return UsageError(err, QStringLiteral("--from PEN and --to PEN2 are needed"));
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one title number is needed"));
    const BookCopyKind kind = bCoordinate ? BookCopyKind::CoordinateBook : BookCopyKind::Package;
    const QString strKind =
        bCoordinate ? QStringLiteral("coordinate book") : QStringLiteral("package");
    const int nLast =
        bCoordinate ? BookLayout::kMaxBookTitleNumber : BookLayout::kMaxPackageTitleNumber;
    // A typo must not pick another book's number, which --yes would then replace.
    const auto parseTitle = [&](const QString& strText) {
        return ParseTitleNumber(strText, nLast);
    };
    const ResultOf<int> source = ParseBookTitle(positional.front(), bCoordinate);
    if (!source)
        return UsageError(err, source.strError);
    std::optional<int> target;
    if (bTitle) {
        target = parseTitle(strTitle);
        if (!target)
            return UsageError(err, QStringLiteral("--title takes a title number of a %1 from 1 to "
                                                  "%2 (digits only), not \"%3\"")
                                       .arg(strKind)
                                       .arg(nLast)
                                       .arg(Printable(strTitle)));
    }

    const QString strPrefix = QStringLiteral("lexmora-cli ") + Name() + QStringLiteral(": ");
    QString strFromRoot;
    QString strFromFolder;
    // The || stops at the first failure, so a folder is sought only on a root that was found, and
    // the reason already stands on err.
    if (!FindPenRoot(strFrom, &strFromRoot, err, Name()) ||
        !FindBookFolder(strFromRoot, &strFromFolder, err, Name()))
        return 1;
    QString strToRoot;
    QString strToFolder;
    if (!FindPenRoot(strTo, &strToRoot, err, Name()) ||
        !FindBookFolder(strToRoot, &strToFolder, err, Name()))
        return 1;
    const QString strName = InstalledBookName(kind, source.value);
    const QString strBook = CTaliInfo::FindOnPen(strFromFolder, strName);
    struct stat st {};
    // lstat asks about the entry itself without following a link, so even a link that leads
    // nowhere counts as present here. Only the return value is used; st is not read.
    if (::lstat(QFile::encodeName(strBook).constData(), &st) != 0) {
        err << strPrefix << "there is no " << strKind << ' ' << strName << " on the pen at "
            << strFromRoot << '\n';
        return 1;
    }
    if (!target) {
        // Reached only without --title. A result below 1 means that no number is free. For
        // packages the search has its own upper limit, a separate constant from the one --title is
        // checked against.
        const int nFree = FreeTitleNumber(strToRoot, kind);
        if (nFree < 1) {
            err << strPrefix << "every title number of a " << strKind << " from 001 to "
                << TitleNumberText(bCoordinate ? BookLayout::kMaxBookTitleNumber
                                               : BookLayout::kMaxProposedPackageTitleNumber)
                << " is taken on the pen at " << strToRoot
                << "; give --title M with --yes to replace a book\n";
            return 1;
        }
        target = nFree;
    }

    // Asked before the copy would refuse it, "use --yes" would lead nowhere.
    const QString strTargetName = InstalledBookName(kind, *target);
    // This happens, for example, when --from and --to name the same pen and book 12 is copied with
    // --title 12.
    if (IsSourceTheTarget(strBook, CTaliInfo::FindOnPen(strToFolder, strTargetName))) {
        err << strPrefix << Printable(strBook.mid(strFromRoot.size()))
            << " is the very book to copy: choose another title number with --title\n";
        return 1;
    }

    BookFileInstall request;
    request.strSource = strBook;
    request.strPenRoot = strToRoot;
    request.nTitle = *target;
    QString strAsked;
    // The callback is how the install asks about a book in the way: it notes that book's path for
    // the Declined message and answers with --yes. strAsked is captured by reference and stays
    // empty when nothing is asked.
    const BookFileResult result = InstallBookFile(request, [&](const QString& strOnPen) {
        strAsked = strOnPen;
        return bYes;
    });
    // Said as the install commands say it, so that a script reads every install alike.
    InstallReport report;
    report.strText = result.strText;
    report.strWarning = result.strWarning;
    report.strTarget = result.strTarget;
    switch (result.outcome) {
    case BookFileOutcome::Installed:
        report.outcome = InstallReport::Outcome::Installed;
        // The root ends with "/", so cutting its length off /media/pen/USER/CUSTOM/012.das leaves
        // USER/CUSTOM/012.das, followed by " on /media/pen/". A target outside the root is shown
        // whole. The parts are escaped one by one because the line break between them must stay
        // real.
        report.strInstalled = Printable(result.strText) + QStringLiteral("\ninstalled as ") +
                              Printable(result.strTarget.startsWith(strToRoot)
                                            ? result.strTarget.mid(strToRoot.size()) +
                                                  QStringLiteral(" on ") + strToRoot
                                            : result.strTarget);
        break;
    case BookFileOutcome::Declined:
        report.outcome = InstallReport::Outcome::Replaceable;
        // The three texts go into one arg() call, which fills the markers in a single pass, so a
        // "%2" inside a path is not taken for a marker.
        report.strText = strPrefix + QStringLiteral("%1 on the pen at %2 is a book already: %3")
                                         .arg(strAsked, strToRoot, result.strText);
        break;
    case BookFileOutcome::Refused:
    case BookFileOutcome::Failed:
        report.outcome = InstallReport::Outcome::Failed;
        report.strText = strPrefix + result.strText;
        break;
    }
    // Escaped last, over prefix and message together, so that each text is escaped once.
    // strInstalled is left out since it was escaped while being built.
    report.strText = Printable(report.strText);
    report.strWarning = Printable(report.strWarning);
    return PrintInstallReport(Name(), report, out, err) ? 0 : 1;
}
