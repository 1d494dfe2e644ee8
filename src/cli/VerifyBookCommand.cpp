/*
 * Checks one installed copy of a book and, when an original is named, compares the two. Run sorts
 * out the arguments and passes both paths to VerifyBookCopy in a single call, which also fills the
 * facts that become the summary line. Success is one line on standard output; damage, a difference
 * or a missing original goes to standard error with status 1.
 */
#include "cli/VerifyBookCommand.h"

#include "cli/CommandLine.h"
#include "pen/BookCopy.h"

#include <QFileInfo>

QString CVerifyBookCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli verify-book COPY [--against ORIGINAL]\n"
        "\n"
        "Checks a book installed on a pen (USER/CUSTOM/NNN.das or NNN.dcs) as a whole. A package:\n"
        "its whole structure (header, index, records, cover, bitmap) and its preparation block.\n"
        "A coordinate book: its header (identifier, pages, page-code span), its preparation block\n"
        "and its page table, whose entries in use must each be 650 + r * (span + 3) for a page r\n"
        "(0 for the first) of the book, no value twice. A preparation block holds \"PREP\", a "
        "title\n"
        "number (1 to 100 for a package, 1 to 999 for a coordinate book) and the pen's check "
        "value.\n"
        "A copy named NNN.das or NNN.dcs (NNN not 000) must be prepared for title number NNN, and\n"
        "a coordinate book's page table must put at least one page on a paper.\n"
        "  --against ORIGINAL   the book it was installed from (.dab or .dcb): every byte of the\n"
        "                       copy must be the original's, but for the preparation block (and a\n"
        "                       coordinate book's page table), and the copy as long\n"
        "Exit status: 0 sound (\"ok\" and what the copy is, on one line), 1 damaged or different\n"
        "(the first damage or difference found, a difference with its byte offset), 2 wrong\n"
        "arguments.\n");
}

int CVerifyBookCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    // An empty string stands for no original from here on: it skips the existence test and the
    // closing "; matches" part.
    const QString strOriginal = line.TakeOption(QStringLiteral("--against"));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one copy is needed"));
    const QString& strCopy = positional.front();
    // Built from Name(), so the messages follow the command's name: "lexmora-cli verify-book: ".
    const QString strPrefix = QStringLiteral("lexmora-cli ") + Name() + QStringLiteral(": ");
    // Tested ahead of the verification because the failure message further down names the copy; a
    // mistyped original is thus reported under its own path.
    if (!strOriginal.isEmpty() && !QFileInfo::exists(strOriginal)) {
        err << strPrefix << strOriginal << ": no such file\n";
        return 1;
    }
    BookCopyFacts facts;
    // The facts are read only after success; on failure the error text alone is used.
    if (const Result verified = VerifyBookCopy(strCopy, strOriginal, &facts); !verified) {
        err << strPrefix << strCopy << ": " << Printable(verified.strError) << '\n';
        return 1;
    }
    // The line is put together in pieces and ended once, so that the result stays on a single line
    // with or without an original.
    out << "ok: " << Printable(BookCopySummary(facts));
    if (!strOriginal.isEmpty())
        out << "; matches " << strOriginal;
    out << '\n';
    return 0;
}
