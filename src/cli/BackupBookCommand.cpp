/*
 * Copies one book, a package or a coordinate book, from a pen to a file on the computer. Run
 * settles the arguments first, then narrows down step by step: the pen's root, its book folder,
 * the book's file name for the title number, and the path under which the pen has it. BackupBook
 * does the copying and the reading back; the code here turns its result into a message and an exit
 * status.
 */
#include "cli/BackupBookCommand.h"

#include "cli/CommandLine.h"
#include "pen/BookFolder.h"
#include "pen/BookLayout.h"
#include "pen/BookTransfer.h"
#include "pen/TaliInfo.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

QString CBackupBookCommand::Usage() const {
    const QString strUsage = QStringLiteral(
        "usage: lexmora-cli backup-book --pen ROOT N [--coordinate] -o FILE\n"
        "\n"
        "Copies the book with title number N of the pen at ROOT, USER/CUSTOM/NNN.das (a package,\n"
        "N from 1 to %1) or with --coordinate USER/CUSTOM/NNN.dcs (a coordinate book, N from 1\n"
        "to %2), to FILE as it is, and reads the copy back: it must be the book byte for byte.\n"
        "FILE is written beside itself first and takes its name only when whole, so an earlier\n"
        "FILE stays as it was until then (a link at FILE stays a link to the new copy). Only a\n"
        "plain file is copied; FILE may not be the book itself.\n"
        "'lexmora-cli install-book' or 'lexmora-cli copy-book' put such a copy on a pen again.\n"
        "  --pen ROOT      the pen's root folder (see 'lexmora-cli pens')\n"
        "  --coordinate    N is a coordinate book's title label\n"
        "  -o FILE         where the copy goes\n"
        "Exit status: 0 copied and read back, 1 not (no such book, a link or a folder under its\n"
        "name, FILE the book itself or no file, or a copy that failed or did not read back; the\n"
        "reason on standard error), 2 wrong arguments.\n");
    // The first arg call fills %1 with the package limit and the second fills %2 with the
    // coordinate book limit, so swapping the calls would swap the ranges in the help.
    return strUsage.arg(BookLayout::kMaxPackageTitleNumber).arg(BookLayout::kMaxBookTitleNumber);
}

int CBackupBookCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    const QString strPen = line.TakeOption(QStringLiteral("--pen"));
    const QString strTarget = line.TakeOption(QStringLiteral("-o"));
    const bool bCoordinate = line.TakeFlag(QStringLiteral("--coordinate"));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (strPen.isEmpty())
        return UsageError(err, QStringLiteral("--pen ROOT is needed"));
    if (strTarget.isEmpty())
        return UsageError(err, QStringLiteral("-o FILE is needed"));
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one title number is needed"));
    // The limit depends on the kind, so --coordinate has to be known by now. A bad number is a
    // usage error, found before the pen is looked for.
    const ResultOf<int> title = ParseBookTitle(positional.front(), bCoordinate);
    if (!title)
        return UsageError(err, title.strError);

    QString strRoot;
    if (!FindPenRoot(strPen, &strRoot, err, Name()))
        return 1;
    QString strFolder;
    if (!FindBookFolder(strRoot, &strFolder, err, Name()))
        return 1;
    const QString strPrefix = QStringLiteral("lexmora-cli ") + Name() + QStringLiteral(": ");
    const QString strName = InstalledBookName(
        bCoordinate ? BookCopyKind::CoordinateBook : BookCopyKind::Package, title.value);
    const QString strBook = CTaliInfo::FindOnPen(strFolder, strName);
    // Cuts the root off by its length for the messages, which holds because strBook begins with
    // strRoot: with a root of 10 characters, the text starts at the 11th.
    const QString strOnPen = Printable(strBook.mid(strRoot.size()));
    // lstat looks at the name itself and does not follow a link. A link under the book's name,
    // even a dangling one, therefore passes here and is left to BackupBook, while a name that is
    // not there gets the message below.
    struct stat st {};
    if (::lstat(QFile::encodeName(strBook).constData(), &st) != 0) {
        err << strPrefix << "there is no " << (bCoordinate ? "coordinate book" : "package") << ' '
            << strName << " on the pen at " << strRoot << '\n';
        return 1;
    }
    if (const Result copied = BackupBook(strBook, strTarget); !copied) {
        err << strPrefix << "cannot copy " << strOnPen << " to " << Printable(strTarget) << ": "
            << Printable(copied.strError) << '\n';
        return 1;
    }
    // The size is read from the target after the copy, so the number printed is that of the file
    // just written.
    out << "copied " << strOnPen << " to " << Printable(strTarget) << " ("
        << QFileInfo(strTarget).size() << " bytes), read back\n";
    return 0;
}
