/*
 * Removes one installed book from a pen, or the leftovers of interrupted installs. After the
 * arguments, Run finds the pen's root and its book folder, and everything it deletes lies in that
 * folder. Both ways look at the name itself and not at what a link leads to, and both flush the
 * folder after deleting, because a removal that has not reached the pen counts as a failure.
 */
#include "cli/RemoveBookCommand.h"

#include "cli/CommandLine.h"
#include "pen/BookFolder.h"
#include "pen/BookLayout.h"
#include "pen/PenList.h"
#include "pen/TaliInfo.h"
#include "platform/Corvex.h"
#include "platform/SafeFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemText(int nErrno) {
    return QString::fromLocal8Bit(std::strerror(nErrno));
}

// Removes the name itself: a link goes, never what it names.
Result RemoveName(const QString& strPath) {
    // unlink acts on the directory entry, so the target of a link stays untouched.
    if (::unlink(QFile::encodeName(strPath).constData()) == 0)
        return Result::Ok();
    return Result::Fail(SystemText(errno));
}

} // namespace

QString CRemoveBookCommand::Usage() const {
    const QString strUsage = QStringLiteral(
        "usage: lexmora-cli remove-book --pen ROOT N [--coordinate]\n"
        "       lexmora-cli remove-book --pen ROOT --stale\n"
        "\n"
        "Removes the book with title number N from the pen at ROOT: USER/CUSTOM/NNN.das, a\n"
        "package (N from 1 to %1), or with --coordinate USER/CUSTOM/NNN.dcs, a coordinate book\n"
        "(N from 1 to %2), and nothing else. A link under that name is removed as a link, never\n"
        "what it leads to; a folder is not removed.\n"
        "With --stale it removes, and names, what interrupted installs left in USER/CUSTOM/\n"
        "(hidden .NNN.das.* and .NNN.dcs.*.tmp, and any *.tmp): plain files and links only, and\n"
        "not the copy of an install that is still running (it holds a lock on it).\n"
        "  --pen ROOT      the pen's root folder (see 'lexmora-cli pens')\n"
        "  --coordinate    N is a coordinate book's title label\n"
        "  --stale         remove the leftovers of interrupted installs instead of a book\n"
        "Exit status: 0 removed (or no leftovers to remove), 1 no pen there, no such book or it\n"
        "could not be removed, 2 wrong arguments.\n");
    return strUsage.arg(BookLayout::kMaxPackageTitleNumber).arg(BookLayout::kMaxBookTitleNumber);
}

int CRemoveBookCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    const QString strPen = line.TakeOption(QStringLiteral("--pen"));
    const bool bCoordinate = line.TakeFlag(QStringLiteral("--coordinate"));
    const bool bStale = line.TakeFlag(QStringLiteral("--stale"));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (strPen.isEmpty())
        return UsageError(err, QStringLiteral("--pen ROOT is needed"));
    int nTitle = 0;
    // The two forms exclude each other: --stale takes neither a number nor --coordinate, while a
    // book needs exactly one number. With --stale nTitle stays 0 and is not used.
    if (bStale) {
        if (!positional.isEmpty() || bCoordinate)
            return UsageError(err, QStringLiteral("--stale takes no title number"));
    } else {
        if (positional.size() != 1)
            return UsageError(err, QStringLiteral("one title number is needed"));
        // The kind is passed along because packages and coordinate books have different highest
        // title numbers.
        const ResultOf<int> title = ParseBookTitle(positional.front(), bCoordinate);
        if (!title)
            return UsageError(err, title.strError);
        nTitle = title.value;
    }

    QString strRoot;
    // This and the folder search below get err and the command's name to report with, so only the
    // exit code is left to return here.
    if (!FindPenRoot(strPen, &strRoot, err, Name()))
        return 1;
    QString strFolder;
    if (!FindBookFolder(strRoot, &strFolder, err, Name()))
        return 1;
    const QString strPrefix = QStringLiteral("lexmora-cli ") + Name() + QStringLiteral(": ");
    // Shows a path relative to the pen: with the root /mnt/pen/, the path
    // /mnt/pen/USER/CUSTOM/007.das becomes USER/CUSTOM/007.das. A path outside the root is shown
    // in full.
    auto onPen = [&](const QString& strPath) {
        return Printable(strPath.startsWith(strRoot) ? strPath.mid(strRoot.size()) : strPath);
    };

    if (!bStale) {
        const QString strName = InstalledBookName(
            bCoordinate ? BookCopyKind::CoordinateBook : BookCopyKind::Package, nTitle);
        const QString strPath = CTaliInfo::FindOnPen(strFolder, strName);
        struct stat st {};
        // lstat looks at the link itself, so a link whose target is gone still counts as present
        // and can be removed.
        if (::lstat(QFile::encodeName(strPath).constData(), &st) != 0) {
            err << strPrefix << "there is no " << (bCoordinate ? "coordinate book " : "package ")
                << strName << " on the pen at " << strRoot << '\n';
            return 1;
        }
        // Folders are refused here to give a clear message in place of the system's text for a
        // failed unlink.
        if (S_ISDIR(st.st_mode)) {
            err << strPrefix << onPen(strPath) << " is a folder, not a book: nothing removed\n";
            return 1;
        }
        if (const Result removed = RemoveName(strPath); !removed) {
            err << strPrefix << "cannot remove " << onPen(strPath) << ": " << removed.strError
                << '\n';
            return 1;
        }
        out << "removed " << onPen(strPath) << '\n';
        // The name is already gone at this point; a failed flush still gives exit code 1, since
        // the pen may be unplugged before the change is on it.
        if (!Corvex::SyncFolder(strFolder)) {
            err << strPrefix << "the removal may not have reached the pen: " << onPen(strFolder)
                << " could not be flushed\n";
            return 1;
        }
        return 0;
    }

    // bAllRemoved decides the exit code; nRemoved decides whether there is anything to flush.
    bool bAllRemoved = true;
    int nRemoved = 0;
    for (const BookFolderEntry& entry : ListBookFolder(strFolder)) {
        if (!entry.bLeftover)
            continue;
        // The name is appended directly, so strFolder has to end with a slash.
        const QString strPath = strFolder + entry.strName;
        struct stat st {};
        // Entries that have vanished since the listing, and anything but plain files and links,
        // are passed over without counting as failures.
        if (::lstat(QFile::encodeName(strPath).constData(), &st) != 0 ||
            !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
            continue;
        // The copy of an install that is still running is no leftover.
        bool bInUse = false;
        // There are three outcomes: an error, a file left alone because it is in use, and a
        // removal. Being in use is not an error, so bInUse has to be asked separately. One failure
        // does not stop the others from being removed.
        if (const Result removed = RemoveUnlessInUse(strPath, &bInUse); !removed) {
            err << strPrefix << "cannot remove " << onPen(strPath) << ": " << removed.strError
                << '\n';
            bAllRemoved = false;
            continue;
        }
        if (bInUse) {
            out << "kept " << onPen(strPath) << ": an install is still writing it\n";
            continue;
        }
        out << "removed " << onPen(strPath) << '\n';
        ++nRemoved;
    }
    // A copy kept for a running install counts neither as removed nor as failed.
    if (nRemoved == 0 && bAllRemoved)
        out << "no leftovers of interrupted installs on the pen\n";
    // One flush covers all removals of the loop, and it is done even when some of the leftovers
    // could not be removed.
    if (nRemoved > 0 && !Corvex::SyncFolder(strFolder)) {
        err << strPrefix << "the removals may not have reached the pen: " << onPen(strFolder)
            << " could not be flushed\n";
        return 1;
    }
    return bAllRemoved ? 0 : 1;
}
