/*
 * Prints the pens that BuildPenEntries finds, as tab-separated lines for people and scripts alike.
 * Run accepts no arguments and keeps nothing between calls, so each call shows the pens present at
 * that moment.
 */
#include "cli/PensCommand.h"

#include "cli/CommandLine.h"
#include "pen/PenList.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"

namespace {
// The command line speaks English, the third language of the list.
constexpr int kEnglish = 2;
} // namespace

QString CPensCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli pens\n"
        "\n"
        "Lists the connected pens: mounted volumes that hold a pen's identity file, and the\n"
        "folders named in TALI_PEN_ROOTS (separated by \":\"). One line per pen: the entry text\n"
        "and the pen's root, separated by a tab; \"Please connect Tali!\" when there is none.\n");
}

int CPensCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (!args.isEmpty())
        return UsageError(err, QStringLiteral("no arguments are taken"));
    const QList<PenEntry> entries = BuildPenEntries(kEnglish);
    // Finding no pen is an answer, not a failure: the text goes to standard output, the loop below
    // has nothing to do, and the status is still 0.
    if (entries.isEmpty())
        out << LexmoraText("Text[1]", "Please connect Tali!") << '\n';
    for (const PenEntry& entry : entries)
        out << Printable(entry.strText) << '\t' << Printable(entry.strRoot) << '\n';
    return 0;
}
