/*
 * Lists the books on a pen, either as tab-separated text for people or as one JSON object for
 * scripts. Run finds the pen's root and has ListPenBooks gather a PenBookListing, which
 * PrintListing or ListingJson then turns into output without changing it. The small helpers above
 * them turn enumeration values and sizes into words. The text form escapes names with Printable
 * and may look at a file again for its type, while the JSON form uses the listing alone.
 */
#include "cli/BooksCommand.h"

#include "cli/CommandLine.h"
#include "pen/BookFolder.h"
#include "pen/PenBookList.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

namespace {

// The command line speaks English: a coordinate book's English title is shown.
constexpr int kEnglishTitle = 2;

// Serves the text and the JSON alike, so a change of wording here reaches scripts reading either
// form.
QString KindText(BookCopyKind kind) {
    return kind == BookCopyKind::Package ? QStringLiteral("package")
                                         : QStringLiteral("coordinate book");
}

// The words the listing used before it knew states, so that scripts reading them still work.
QString PreparedText(PenBookPreparation preparation) {
    // There is no default label, so a compiler that warns about unhandled enumeration values can
    // point out a new one. Unknown leaves the switch and shares the "-" after it.
    switch (preparation) {
    case PenBookPreparation::ThisPen:
        return QStringLiteral("prepared for this pen");
    case PenBookPreparation::OtherPen:
        return QStringLiteral("prepared for another pen");
    case PenBookPreparation::NotPrepared:
        return QStringLiteral("not prepared");
    case PenBookPreparation::Unknown:
        break;
    }
    return QStringLiteral("-");
}

// The JSON counterpart of PreparedText, with shorter words. Unknown gives a default QJsonValue,
// which is null: the "prepared" key stays in the object and scripts can test its value.
QJsonValue PreparedValue(PenBookPreparation preparation) {
    switch (preparation) {
    case PenBookPreparation::ThisPen:
        return QStringLiteral("this pen");
    case PenBookPreparation::OtherPen:
        return QStringLiteral("another pen");
    case PenBookPreparation::NotPrepared:
        return QStringLiteral("not prepared");
    case PenBookPreparation::Unknown:
        break;
    }
    return QJsonValue();
}

// Fixed words for scripts, whatever language the texts for people are in.
QString StateWord(PenBookState state) {
    // Kept apart from PenBookStateText, which StateText uses for people. The empty string after
    // the switch is reached just for a value outside the four states.
    switch (state) {
    case PenBookState::Whole:
        return QStringLiteral("whole");
    case PenBookState::Damaged:
        return QStringLiteral("damaged");
    case PenBookState::Leftover:
        return QStringLiteral("leftover");
    case PenBookState::Unseen:
        return QStringLiteral("unseen");
    }
    return {};
}

// Whatever is not an install leftover is called a desktop file, so a third kind of clean-up item
// would need its own branch here.
QString CleanUpKindWord(CleanUpKind kind) {
    return kind == CleanUpKind::InstallLeftover ? QStringLiteral("install leftover")
                                                : QStringLiteral("desktop file");
}

// The listing gives no size for what is no plain file; only then is the file looked at again,
// to tell an empty file from a link or a pipe.
mode_t ModeOf(const QString& strPath) {
    // lstat describes a link itself and not what it points to, which lets callers recognise links.
    // On failure the mode is 0, which is neither a plain file nor a link, so a file that has
    // vanished since the listing gets "-" from SizeText.
    struct stat st {};
    return ::lstat(QFile::encodeName(strPath).constData(), &st) == 0 ? st.st_mode : 0;
}

QString SizeText(const QString& strRoot, const PenBook& book) {
    // The size is tested first, so a book with bytes costs no further look at the pen. An empty
    // plain file shows "0 bytes", a link listed with size 0 shows "-". Root and relative path are
    // joined without a separator, so one of them has to supply the slash.
    if (book.nSize == 0 && !S_ISREG(ModeOf(strRoot + book.strRelative)))
        return QStringLiteral("-");
    return QStringLiteral("%1 bytes").arg(book.nSize);
}

// A book where the pen looks for books, under a name that gives a title number, is named by
// that number as the pen's windows name it; anything else by its place on the pen.
QString BookLabel(const PenBookListing& listing, const PenBook& book) {
    // The path must equal the book folder and file name put together, so strBookFolder has to end
    // with its separator. The number is the first three characters of the name: "007.das" in that
    // folder is shown as "007", leading zeros kept, while the same name elsewhere is shown with
    // its path.
    if (book.strRelative == listing.strBookFolder + book.strFileName &&
        ParseInstalledBookName(book.strFileName))
        return book.strFileName.left(3);
    return Printable(book.strRelative);
}

// The reason is escaped because it may carry text from the pen. With no reason the state stands
// alone, without a colon.
QString StateText(const PenBook& book) {
    const QString strState = PenBookStateText(book.state);
    return book.strReason.isEmpty() ? strState
                                    : strState + QStringLiteral(": ") + Printable(book.strReason);
}

// Builds the object --json prints. Names and paths go in as they are, without Printable, since the
// JSON writer does its own escaping and scripts need the real names to open files. Install
// leftovers are not filtered out of "books" as PrintListing does; their "state" of "leftover"
// tells them apart.
QJsonObject ListingJson(const PenBookListing& listing) {
    QJsonArray books;
    for (const PenBook& book : listing.books) {
        QJsonObject item;
        item.insert(QStringLiteral("path"), book.strRelative);
        item.insert(QStringLiteral("file"), book.strFileName);
        item.insert(QStringLiteral("kind"), KindText(book.kind));
        item.insert(QStringLiteral("title"), book.nTitle);
        item.insert(QStringLiteral("name"), book.strName);
        item.insert(QStringLiteral("size"), book.nSize);
        // Times are converted to UTC, so the result does not depend on the computer's time zone:
        // 10:00 at UTC+8 is written as 02:00 with a "Z". A file without a valid time gets null and
        // not an empty string.
        item.insert(QStringLiteral("modified"),
                    book.modified.isValid()
                        ? QJsonValue(book.modified.toUTC().toString(Qt::ISODate))
                        : QJsonValue());
        item.insert(QStringLiteral("prepared"), PreparedValue(book.preparation));
        item.insert(QStringLiteral("state"), StateWord(book.state));
        item.insert(QStringLiteral("reason"), book.strReason);
        books.append(item);
    }
    QJsonArray cleanUp;
    for (const CleanUpItem& entry : listing.cleanUp) {
        QJsonObject item;
        item.insert(QStringLiteral("path"), entry.strRelative);
        // The cast picks QJsonValue's 64-bit integer constructor, so sizes beyond 2 GiB are kept;
        // the room figures below do the same.
        item.insert(QStringLiteral("bytes"), static_cast<qint64>(entry.nBytes));
        item.insert(QStringLiteral("folder"), entry.bFolder);
        item.insert(QStringLiteral("kind"), CleanUpKindWord(entry.kind));
        cleanUp.append(item);
    }
    QJsonObject room;
    room.insert(QStringLiteral("total"), static_cast<qint64>(listing.room.nTotal));
    room.insert(QStringLiteral("free"), static_cast<qint64>(listing.room.nFree));
    room.insert(QStringLiteral("books"), static_cast<qint64>(listing.room.nBooks));
    room.insert(QStringLiteral("other"), static_cast<qint64>(listing.room.nOther));
    room.insert(QStringLiteral("cleanUp"), static_cast<qint64>(listing.room.nCleanUp));
    // QJsonObject keeps its keys sorted, so the order of these inserts does not show in the output
    // and readers must go by name.
    QJsonObject result;
    result.insert(QStringLiteral("pen"), listing.strRoot);
    result.insert(QStringLiteral("bookFolder"), listing.strBookFolder);
    result.insert(QStringLiteral("checkValue"), listing.strCheckNum);
    result.insert(QStringLiteral("room"), room);
    result.insert(QStringLiteral("books"), books);
    result.insert(QStringLiteral("cleanUp"), cleanUp);
    return result;
}

// Prints the table in one pass over the books and sets leftovers aside as finished lines, because
// they belong under their own heading after it. The room and the clean-up list follow.
void PrintListing(const PenBookListing& listing, QTextStream& out) {
    QStringList leftovers;
    bool bAnyBook = false;
    for (const PenBook& book : listing.books) {
        if (!book.IsBook()) {
            // The size test comes first, so just the entries of size 0 are looked at again. A link
            // is named as such because "0 bytes" would make it look like an empty file.
            const bool bLink =
                book.nSize == 0 && S_ISLNK(ModeOf(listing.strRoot + book.strRelative));
            leftovers.append(Printable(book.strFileName) +
                             (bLink ? QStringLiteral("\ta link")
                                    : QStringLiteral("\t%1 bytes").arg(book.nSize)));
            continue;
        }
        // Set for real books alone, so a pen holding nothing but leftovers still gets the "no
        // books on the pen" line before the "stale" list.
        bAnyBook = true;
        // Six columns separated by tabs; scripts split on them, so a new column belongs at the
        // end. An empty name becomes "-" so that no column is blank.
        out << BookLabel(listing, book) << '\t' << KindText(book.kind) << '\t'
            << (book.strName.isEmpty() ? QStringLiteral("-") : Printable(book.strName)) << '\t'
            << SizeText(listing.strRoot, book) << '\t' << PreparedText(book.preparation) << '\t'
            << StateText(book) << '\n';
    }
    if (!bAnyBook)
        out << "no books on the pen\n";
    if (!leftovers.isEmpty()) {
        out << "\nstale (left by interrupted installs):\n";
        for (const QString& strLine : leftovers)
            out << strLine << '\n';
    }
    const PenRoom& room = listing.room;
    out << "\nroom: " << room.nTotal << " bytes in all: " << room.nBooks << " bytes in books, "
        << room.nOther << " bytes in other files, " << room.nFree << " bytes free\n";
    // Leaves the function, not just this section, so anything to be printed each time has to go
    // above it.
    if (listing.cleanUp.isEmpty())
        return;
    out << "\nclean-up would free " << room.nCleanUp << " bytes:\n";
    // A folder's path gets a trailing "/", which sets it apart from a file of the same name.
    for (const CleanUpItem& item : listing.cleanUp)
        out << Printable(item.strRelative) << (item.bFolder ? "/" : "") << '\t' << item.nBytes
            << " bytes\n";
}

} // namespace

QString CBooksCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli books --pen ROOT [--json]\n"
        "\n"
        "Lists the books on the pen at ROOT: those in USER/CUSTOM/ (names in any letter case),\n"
        "packages (NNN.das) by title number, then coordinate books (NNN.dcs), then the files\n"
        "named like books elsewhere on the pen, which it does not see there. One line each,\n"
        "separated by tabs: the title number (or, for a name that gives none or a book outside\n"
        "USER/CUSTOM/, its path on the pen), the kind (\"package\" or \"coordinate book\"), the\n"
        "book's name (a coordinate book's English title; \"-\" when it cannot be read), its size\n"
        "(\"-\" for what is no plain file), whether it is \"prepared for this pen\" (its check\n"
        "value), \"prepared for another pen\" or \"not prepared\", and its state: \"whole\",\n"
        "\"damaged: \" and what is damaged, or \"not seen by the pen: \" and why (a name the\n"
        "pen does not read, another pen's preparation, the wrong folder).\n"
        "Then, under \"stale\", what interrupted installs left: hidden .NNN.das.* and\n"
        ".NNN.dcs.*.tmp, and any *.tmp, which 'lexmora-cli remove-book --stale' removes (not the\n"
        "copy of an install still running). Then the pen's room in bytes (in all, taken by the\n"
        "books, by other files, free) and what 'lexmora-cli clean-pen --yes' would remove and\n"
        "free: those leftovers and the files desktops leave on drives (.Trash-*, ._*, .DS_Store\n"
        "and the like), each with its bytes (a folder's path ends with \"/\").\n"
        "Control characters in names are shown escaped (\\n, \\x1b).\n"
        "  --pen ROOT   the pen's root folder (see 'lexmora-cli pens')\n"
        "  --json       one JSON object instead: \"pen\", \"bookFolder\", \"checkValue\",\n"
        "               \"room\" {\"total\", \"free\", \"books\", \"other\", \"cleanUp\"} in "
        "bytes,\n"
        "               \"books\", each {\"path\", \"file\", \"kind\", \"title\" (0 when the name\n"
        "               gives none), \"name\", \"size\", \"modified\" (ISO 8601, UTC),\n"
        "               \"prepared\" (\"this pen\", \"another pen\", \"not prepared\" or null),\n"
        "               \"state\" (\"whole\", \"damaged\", \"leftover\" or \"unseen\"),\n"
        "               \"reason\"}, and \"cleanUp\", each {\"path\", \"bytes\", \"folder\",\n"
        "               \"kind\" (\"install leftover\" or \"desktop file\")}\n"
        "Exit status: 0 listed (also when the pen holds no book), 1 no pen there (or its book\n"
        "folder leads off the pen or round in a loop, or is a file), 2 wrong arguments.\n");
}

int CBooksCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    const QString strPen = line.TakeOption(QStringLiteral("--pen"));
    const bool bJson = line.TakeFlag(QStringLiteral("--json"));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    // The pen is given by --pen alone, so a path typed without it is refused here and not silently
    // ignored.
    if (!positional.isEmpty())
        return UsageError(err, QStringLiteral("only --pen ROOT and --json are taken"));
    if (strPen.isEmpty())
        return UsageError(err, QStringLiteral("--pen ROOT is needed"));
    QString strRoot;
    if (!FindPenRoot(strPen, &strRoot, err, Name()))
        return 1;
    // Holds either the listing or the reason it failed. A pen without books is a success with an
    // empty list, so it ends with status 0.
    const ResultOf<PenBookListing> listing = ListPenBooks(strRoot, kEnglishTitle);
    if (!listing) {
        err << "lexmora-cli " << Name() << ": " << listing.strError << '\n';
        return 1;
    }
    // Indented JSON ends with its own line break, so none is added. Failures before this point go
    // to err, which leaves out empty for a script that parses it.
    if (bJson)
        out << QJsonDocument(ListingJson(listing.value)).toJson(QJsonDocument::Indented);
    else
        PrintListing(listing.value, out);
    return 0;
}
