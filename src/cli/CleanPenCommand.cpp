/*
 * Scans a pen for leftovers and either lists them or has them removed. The pen's root is found
 * first, then its book folder, and ScanPen gets both; its cleanUp list drives the rest. Without
 * --yes the list is printed and the command ends; with --yes the same list goes to CleanUpPen,
 * whose report is printed as removed, kept and failed paths. Listing and removal thus start from
 * one scan in a run, though a later run with --yes scans afresh.
 */
#include "cli/CleanPenCommand.h"

#include "cli/CommandLine.h"
#include "pen/PenCleanup.h"

#include <algorithm>

namespace {

// Anything but InstallLeftover is named a desktop file, so a further kind needs a branch of its
// own here.
QString KindText(CleanUpKind kind) {
    return kind == CleanUpKind::InstallLeftover ? QStringLiteral("install leftover")
                                                : QStringLiteral("desktop file");
}

// A folder goes with everything in it: its path ends with "/" so that nobody takes it for a file.
QString ItemText(const CleanUpItem& item) {
    // The slash is added after the escaping and serves display alone; strRelative itself stays
    // without it, which the lookup by path in Run relies on.
    return Printable(item.strRelative) + (item.bFolder ? QStringLiteral("/") : QString());
}

} // namespace

QString CCleanPenCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli clean-pen --pen ROOT [--yes]\n"
        "\n"
        "Lists what a clean-up of the pen at ROOT removes, and with --yes removes it: what\n"
        "interrupted installs left in USER/CUSTOM/ (hidden .NNN.das.* and .NNN.dcs.*.tmp, and\n"
        "any *.tmp; not the copy of an install still running), and the files desktops leave on\n"
        "drives, anywhere on the pen (.Trash-* with all it holds, ._*, .DS_Store, .Trashes,\n"
        ".Spotlight-V100, .fseventsd, Thumbs.db). Nothing else is touched: no book, no other\n"
        "file, nothing behind a link or on another file system mounted inside the pen.\n"
        "Without --yes one line each, separated by tabs: its path on the pen (a folder's ends\n"
        "with \"/\"), its bytes, and what it is (\"install leftover\" or \"desktop file\"), then\n"
        "the bytes in all; nothing is changed.\n"
        "With --yes each is looked at again and removed unless it changed since (then kept),\n"
        "and named: \"removed\", \"kept\" with why, or on standard error what could not be\n"
        "removed; then the bytes freed.\n"
        "  --pen ROOT   the pen's root folder (see 'lexmora-cli pens')\n"
        "  --yes        remove what is listed\n"
        "Exit status: 0 listed, or removed (also when there was nothing to remove, or some\n"
        "were kept), 1 no pen there or some could not be removed, 2 wrong arguments.\n");
}

int CCleanPenCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    const QString strPen = line.TakeOption(QStringLiteral("--pen"));
    const bool bYes = line.TakeFlag(QStringLiteral("--yes"));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (!positional.isEmpty())
        return UsageError(err, QStringLiteral("only --pen ROOT and --yes are taken"));
    if (strPen.isEmpty())
        return UsageError(err, QStringLiteral("--pen ROOT is needed"));
    QString strRoot;
    if (!FindPenRoot(strPen, &strRoot, err, Name()))
        return 1;
    QString strFolder;
    if (!FindBookFolder(strRoot, &strFolder, err, Name()))
        return 1;

    // ScanPen takes the book folder relative to the root. The root ends with "/", so cutting its
    // length leaves no leading slash: with root "/media/pen/" (11 characters),
    // "/media/pen/USER/CUSTOM" becomes "USER/CUSTOM". This needs a folder path that begins with
    // the root's text.
    const PenScan scan = ScanPen(strRoot, strFolder.mid(strRoot.size()));
    // Comes before the --yes test, so an empty list gives the same message and code 0 with or
    // without it.
    if (scan.cleanUp.isEmpty()) {
        out << "nothing to clean up on the pen\n";
        return 0;
    }
    if (!bYes) {
        for (const CleanUpItem& item : scan.cleanUp)
            out << ItemText(item) << '\t' << item.nBytes << " bytes\t" << KindText(item.kind)
                << '\n';
        out << "a clean-up would free " << scan.nCleanUpBytes << " bytes (" << scan.cleanUp.size()
            << (scan.cleanUp.size() == 1 ? " item" : " items")
            << "); nothing was removed (--yes removes them)\n";
        return 0;
    }

    const CleanUpReport report = CleanUpPen(strRoot, scan.cleanUp);
    for (const QString& strRemoved : report.removed) {
        // The report names removed items by path alone. Looking the path up in the scan brings
        // back bFolder, so a folder is printed with its "/" as in the listing; a path not found
        // there is printed plain.
        const auto item =
            std::find_if(scan.cleanUp.begin(), scan.cleanUp.end(), [&](const CleanUpItem& listed) {
                return listed.strRelative == strRemoved;
            });
        out << "removed " << (item != scan.cleanUp.end() ? ItemText(*item) : Printable(strRemoved))
            << '\n';
    }
    // Kept items go to out and leave the exit code alone, since keeping a changed item is a normal
    // outcome.
    for (const QString& strKept : report.kept)
        out << "kept " << Printable(strKept) << '\n';
    for (const QString& strFailed : report.failed)
        err << "lexmora-cli " << Name() << ": cannot remove " << Printable(strFailed) << '\n';
    out << "freed " << report.nFreed << " bytes\n";
    // One failed item is enough for code 1, even when others were removed and their bytes are
    // counted as freed.
    return report.failed.isEmpty() ? 0 : 1;
}
