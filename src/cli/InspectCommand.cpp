/*
 * Checks a package, prints its header and index and, with --extract, writes its sounds out as
 * files. Run opens the book, has CPackageReader read it and prints from the reader's header and
 * entries. The same reader then goes to Extract, which tests all targets before it makes the
 * folder and writes.
 */
#include "cli/InspectCommand.h"

#include "authoring/project/ProjectFolder.h"
#include "cli/CommandLine.h"
#include "package/PackageReader.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

QString CInspectCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli inspect BOOK.dab [--extract DIR]\n"
        "\n"
        "Reads a package and checks its whole structure. Prints the header fields, one per line\n"
        "as \"name: value\", then one line per OID in use: OID, offset and length of its record,\n"
        "separated by tabs (for the two-sound kinds the offset and length of sound A, then of\n"
        "sound B).\n"
        "\n"
        "  --extract DIR  also restores every sound into DIR (created when missing): the first\n"
        "                 sound of an OID as DIR/NNNNN.mp3, a second sound with a record of its\n"
        "                 own as DIR/B/NNNNN.mp3 and the cover as DIR/title.mp3. A file there\n"
        "                 that is the book itself (or a link to it), or that is no regular\n"
        "                 file, stops it before anything is written.\n"
        "Exit status: 0 read (and restored), 1 failed (the reason on standard error), 2 wrong\n"
        "arguments.\n");
}

int CInspectCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    const QString strExtract = line.TakeOption(QStringLiteral("--extract"));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one package file is needed"));
    // An empty strExtract alone cannot tell a missing option from one with an empty value, so the
    // untouched arguments are searched for both spellings. "--extract=" is then refused instead of
    // being passed over as a plain listing.
    const bool bExtract = std::any_of(args.begin(), args.end(), [](const QString& strArg) {
        return strArg == QLatin1String("--extract") ||
               strArg.startsWith(QLatin1String("--extract="));
    });
    if (bExtract && strExtract.isEmpty())
        return UsageError(err, QStringLiteral("--extract needs a folder"));
    const QString& strPath = positional.front();
    const QString strPrefix = QStringLiteral("lexmora-cli ") + Name() + QStringLiteral(": ");

    // The reader gets only a pointer to this file, so the file has to stay open and in scope until
    // Extract is done.
    QFile file;
    if (const Result opened = OpenPlainFile(file, strPath, QIODevice::ReadOnly); !opened) {
        err << strPrefix << opened.strError << '\n';
        return 1;
    }
    CPackageReader reader;
    // Nothing is printed on standard output until the whole package has been read, so a damaged
    // book gives only the error.
    if (!reader.Read(&file)) {
        err << strPrefix << strPath << ": " << reader.ErrorString() << '\n';
        return 1;
    }

    // Texts taken from the book pass through Printable on their way to the terminal; the numbers
    // need no such step.
    const PackageHeader& header = reader.Header();
    out << "kind: " << BookKindName(header.kind) << '\n'
        << "book name: " << Printable(header.strBookName) << '\n'
        << "GUID: " << Printable(header.strBookGuid) << '\n'
        << "user: " << Printable(header.strUserName) << '\n'
        << "cover OID: " << header.nCoverOid << '\n'
        << "lowest OID: " << header.nLowestOid << '\n'
        << "span: " << header.nSpan << '\n'
        << "cover offset: " << header.nCoverOffset << '\n'
        << "cover length: " << header.nCoverLength << '\n'
        << "created: " << Printable(header.strCreated) << '\n'
        << "rows: " << header.nRowCount << '\n';
    for (const PackageEntry& entry : reader.Entries()) {
        out << entry.nOid << '\t' << entry.first.nOffset << '\t' << entry.first.nLength;
        // An entry with one record has three columns; a second record adds two more, for five.
        if (entry.second)
            out << '\t' << entry.second->nOffset << '\t' << entry.second->nLength;
        out << '\n';
    }
    // Puts the listing out before any sound is restored, so it is there in full even when Extract
    // fails.
    out.flush();

    if (bExtract && !Extract(reader, strPath, strExtract, err))
        return 1;
    return 0;
}

// Works in three passes: collect the sounds with their file names, check all targets, then write.
// It stops at the first failure with the reason on err. Files written before a failure in the last
// pass stay where they are.
bool CInspectCommand::Extract(CPackageReader& reader, const QString& strBook,
                              const QString& strFolder, QTextStream& err) const {
    const QString strPrefix = QStringLiteral("lexmora-cli ") + Name() + QStringLiteral(": ");
    const QDir dir(strFolder);
    // Each sound with the file it goes to, relative to the folder; ref is empty for the cover.
    struct Restored {
        std::optional<PackageRecordRef> ref;
        QString strRelative;
    };
    QList<Restored> restored;
    for (const PackageEntry& entry : reader.Entries()) {
        restored.append({entry.first, ProjectFolder::SoundName(entry.nOid)});
        // Equal records mean that both sounds are the same data, so no second file is made. OID 12
        // with two different records gives 00012.mp3 and B/00012.mp3; with equal ones it gives
        // 00012.mp3 alone.
        if (entry.second && *entry.second != entry.first)
            restored.append(
                {*entry.second, QStringLiteral("B/") + ProjectFolder::SoundName(entry.nOid)});
    }
    // The cover is added for each package and comes last, so a cover that cannot be read fails the
    // command after the sounds have been written.
    restored.append({std::nullopt, QStringLiteral("title.mp3")});

    // Every file is found fit before any is written: a sound never takes the place of the book
    // itself (named like a sound in the folder, or linked to from it), nor of a pipe or a device.
    for (const Restored& sound : restored) {
        if (const Result fit = CheckOutputTarget(dir.filePath(sound.strRelative), {strBook});
            !fit) {
            err << strPrefix << fit.strError << '\n';
            return false;
        }
    }
    if (!QDir().mkpath(strFolder)) {
        err << strPrefix << "cannot create the folder " << strFolder << '\n';
        return false;
    }
    for (const Restored& sound : restored) {
        // Sounds are read one by one, so only one is in memory at a time and ErrorString() speaks
        // of the read that just failed.
        const std::optional<QByteArray> bytes =
            sound.ref ? reader.ReadSound(*sound.ref) : reader.ReadCover();
        if (!bytes) {
            err << strPrefix << "cannot restore " << sound.strRelative << ": "
                << reader.ErrorString() << '\n';
            return false;
        }
        const QString strFile = dir.filePath(sound.strRelative);
        // Needed for the B folder, which the mkpath above does not make. For files directly in the
        // target folder it finds the folder there and succeeds.
        if (!QDir().mkpath(QFileInfo(strFile).absolutePath())) {
            err << strPrefix << "cannot create the folder " << QFileInfo(strFile).absolutePath()
                << '\n';
            return false;
        }
        if (const Result written = WriteFileSafely(strFile, *bytes); !written) {
            err << strPrefix << written.strError << '\n';
            return false;
        }
    }
    return true;
}
