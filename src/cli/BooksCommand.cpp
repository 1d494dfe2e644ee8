#include "cli/BooksCommand.h"

#include "cli/CommandLine.h"
#include "pen/BookCopy.h"
#include "pen/BookFolder.h"
#include "pen/PenList.h"
#include "pen/TaliInfo.h"
#include "platform/SafeFile.h"

#include <QFile>

#include <sys/stat.h>

namespace {

// What a book is on this pen, by the check value it was prepared for.
QString PreparedText(const BookCopyFacts& facts, const QString& strCheckNum) {
    if (!facts.prepared)
        return QStringLiteral("not prepared");
    return facts.prepared->strCheckNum == strCheckNum ? QStringLiteral("prepared for this pen")
                                                      : QStringLiteral("prepared for another pen");
}

} // namespace

QString CBooksCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli books --pen ROOT\n"
        "\n"
        "Lists the books installed on the pen at ROOT, in USER/CUSTOM/ (names in any letter "
        "case):\n"
        "packages (NNN.das) by title number, then coordinate books (NNN.dcs). One line each,\n"
        "separated by tabs: the title number, the kind (\"package\" or \"coordinate book\"), the\n"
        "book's name (a coordinate book's English title), its size and whether it is \"prepared\n"
        "for this pen\" (its check value), \"prepared for another pen\" or \"not prepared\". A "
        "book\n"
        "that is no plain file (a link, a pipe), or not a package or coordinate book, is\n"
        "listed as \"damaged\", with the reason. Then, under \"stale\", what interrupted installs\n"
        "left: hidden .NNN.das.* and .NNN.dcs.*.tmp, and any *.tmp, which\n"
        "'lexmora-cli remove-book --stale' removes (not the copy of an install still running).\n"
        "Control characters in names are shown escaped (\\n, \\x1b).\n"
        "  --pen ROOT   the pen's root folder (see 'lexmora-cli pens')\n"
        "Exit status: 0 listed (also when the pen holds no book), 1 no pen there (or its book\n"
        "folder leads off the pen or round in a loop, or is a file), 2 wrong arguments.\n");
}

int CBooksCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    const QString strPen = line.TakeOption(QStringLiteral("--pen"));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (!positional.isEmpty())
        return UsageError(err, QStringLiteral("only --pen ROOT is taken"));
    if (strPen.isEmpty())
        return UsageError(err, QStringLiteral("--pen ROOT is needed"));
    QString strRoot;
    if (!FindPenRoot(strPen, &strRoot, err, Name()))
        return 1;
    QString strFolder;
    if (!FindBookFolder(strRoot, &strFolder, err, Name()))
        return 1;

    const QString strCheckNum = CTaliInfo::GetBookCheckNum(strRoot);
    const QList<BookFolderEntry> entries = ListBookFolder(strFolder);
    QStringList leftovers;
    bool bAnyBook = false;
    for (const BookFolderEntry& entry : entries) {
        const QString strPath = strFolder + entry.strName;
        struct stat st {};
        const bool bThere = ::lstat(QFile::encodeName(strPath).constData(), &st) == 0;
        if (entry.bLeftover) {
            // Only what remove-book --stale removes: plain files and links, but not the copy of
            // an install that is still running.
            if (bThere && S_ISREG(st.st_mode) && !IsInUse(strPath))
                leftovers.append(Printable(entry.strName) +
                                 QStringLiteral("\t%1 bytes").arg(st.st_size));
            else if (bThere && S_ISLNK(st.st_mode))
                leftovers.append(Printable(entry.strName) + QStringLiteral("\ta link"));
            continue;
        }
        if (!bThere)
            continue; // gone since the folder was listed
        bAnyBook = true;
        out << entry.strName.left(3) << '\t' << (entry.bCoordinate ? "coordinate book" : "package")
            << '\t';
        BookCopyFacts facts;
        const Result read = ReadBookCopy(strPath, &facts);
        if (!read) {
            const QString strSize = S_ISREG(st.st_mode) ? QStringLiteral("%1 bytes").arg(st.st_size)
                                                        : QStringLiteral("-");
            out << "damaged\t" << strSize << '\t' << Printable(read.strError) << '\n';
            continue;
        }
        out << Printable(facts.strName) << '\t' << facts.nSize << " bytes\t"
            << PreparedText(facts, strCheckNum) << '\n';
    }
    if (!bAnyBook)
        out << "no books on the pen\n";
    if (!leftovers.isEmpty()) {
        out << "\nstale (left by interrupted installs):\n";
        for (const QString& strLine : leftovers)
            out << strLine << '\n';
    }
    return 0;
}
