/*
 * Prints the header fields of a package or a coordinate book as "name: value" lines. Run tries the
 * package reading first and, when that gives nothing, goes on to read the same path as a
 * coordinate book, so a failed package reading is no error by itself. An empty identifier is what
 * finally rejects a file. Both kinds share PrintPrepared for what a copy was prepared for.
 */
#include "cli/BookInfoCommand.h"

#include "cli/CommandLine.h"
#include "package/PackageReader.h"
#include "pen/Mirvane.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Without a preparation a single "prepared: no" line stands in for the two lines, so scripts must
// not expect a title number each time.
void PrintPrepared(const std::optional<PreparedFor>& prepared, QTextStream& out) {
    if (!prepared) {
        out << "prepared: no\n";
        return;
    }
    out << "prepared for check value: " << Printable(prepared->strCheckNum) << '\n'
        << "title number: " << prepared->nTitleNumber << '\n';
}

// A package is told by its whole structure, as the pen library tells it.
std::optional<PackageHeader> PackageHeaderOf(const QString& strPath) {
    // A file that cannot be opened and one that does not parse both give nullopt; the caller
    // cannot tell them apart and tries the coordinate book next.
    QFile file;
    if (!OpenPlainFile(file, strPath, QIODevice::ReadOnly))
        return std::nullopt;
    CPackageReader reader;
    if (!reader.Read(&file))
        return std::nullopt;
    return reader.Header();
}

} // namespace

QString CBookInfoCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli book-info FILE\n"
        "\n"
        "Shows a coordinate book (.dcb, or its copy on a pen, .dcs) or a package (.dab, or its\n"
        "copy on a pen, .das), one field per line as \"name: value\": for a coordinate book the\n"
        "identifier, the title shown for each language, the date, the pages and the page-code\n"
        "span; for a package its book name. Then what a copy was prepared for (check value and\n"
        "title number, or \"prepared: no\") and, for a coordinate book, every page table entry\n"
        "that is not 0 as \"paper N: value\".\n"
        "Exit status: 0 shown, 1 not a coordinate book or package, 2 wrong arguments.\n");
}

int CBookInfoCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one file is needed"));
    const QString& strPath = positional.front();
    const QString strPrefix = QStringLiteral("lexmora-cli ") + Name() + QStringLiteral(": ");
    if (!QFileInfo::exists(strPath)) {
        err << strPrefix << strPath << ": no such file\n";
        return 1;
    }

    // Keeps folders and pipes away from the package reader; they drop through to the identifier
    // check below.
    if (QFileInfo(strPath).isFile()) {
        if (const std::optional<PackageHeader> header = PackageHeaderOf(strPath)) {
            out << "kind: package\n"
                << "book name: " << Printable(header->strBookName) << '\n';
            PrintPrepared(CMirvane::GetPreparedFor(strPath), out);
            return 0;
        }
    }
    const QString strGuid = CMirvane::GetCustomBookGuid(strPath);
    if (strGuid.isEmpty()) {
        err << strPrefix << strPath << ": not a coordinate book or package\n";
        return 1;
    }
    // The order is that of the title index passed to GetCustomBookTitle: 0, 1 and 2. A language
    // added here also needs the loop's bound of 3 raised.
    static const char* const kLanguages[] = {"Simplified Chinese", "Traditional Chinese",
                                             "English"};
    out << "kind: coordinate book\n"
        << "identifier: " << Printable(strGuid) << '\n';
    for (int i = 0; i < 3; ++i)
        out << "title (" << kLanguages[i]
            << "): " << Printable(CMirvane::GetCustomBookTitle(strPath, i)) << '\n';
    // A count or span of 0 or less is still printed, marked "(damaged)", and the command goes on
    // and ends with status 0.
    const int nPages = CMirvane::GetRuvareBookPages(strPath);
    const int nSpan = CMirvane::GetRuvareBookDPI(strPath);
    out << "date: " << Printable(CMirvane::GetCustomBookDate(strPath)) << '\n'
        << "pages: " << nPages << (nPages > 0 ? "" : " (damaged)") << '\n'
        << "span: " << nSpan << (nSpan > 0 ? "" : " (damaged)") << '\n';
    PrintPrepared(CMirvane::GetPreparedFor(strPath), out);
    // Papers are numbered from 1 and entries of 0 are left out: a table of 0, 7, 0 prints just
    // "paper 2: 7", and an empty table prints nothing.
    const QList<std::int32_t> table = CMirvane::GetRuvareBookPageInfo(strPath);
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (table[i] != 0)
            out << "paper " << i + 1 << ": " << table[i] << '\n';
    }
    return 0;
}
