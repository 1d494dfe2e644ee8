#include "cli/InspectCommand.h"

#include "authoring/project/ProjectFolder.h"
#include "cli/CommandLine.h"
#include "package/PackageReader.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
        "                 own as DIR/B/NNNNN.mp3 and the cover as DIR/title.mp3.\n");
}

int CInspectCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    const QString strExtract = line.TakeOption(QStringLiteral("--extract"));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one package file is needed"));
    const bool bExtract = std::any_of(args.begin(), args.end(), [](const QString& strArg) {
        return strArg == QLatin1String("--extract") ||
               strArg.startsWith(QLatin1String("--extract="));
    });
    if (bExtract && strExtract.isEmpty())
        return UsageError(err, QStringLiteral("--extract needs a folder"));
    const QString& strPath = positional.front();
    const QString strPrefix = QStringLiteral("lexmora-cli ") + Name() + QStringLiteral(": ");

    QFile file;
    if (const Result opened = OpenPlainFile(file, strPath, QIODevice::ReadOnly); !opened) {
        err << strPrefix << opened.strError << '\n';
        return 1;
    }
    CPackageReader reader;
    if (!reader.Read(&file)) {
        err << strPrefix << strPath << ": " << reader.ErrorString() << '\n';
        return 1;
    }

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
        if (entry.second)
            out << '\t' << entry.second->nOffset << '\t' << entry.second->nLength;
        out << '\n';
    }
    out.flush();

    if (bExtract && !Extract(reader, strExtract, err))
        return 1;
    return 0;
}

bool CInspectCommand::Extract(CPackageReader& reader, const QString& strFolder,
                              QTextStream& err) const {
    const QString strPrefix = QStringLiteral("lexmora-cli ") + Name() + QStringLiteral(": ");
    const QDir dir(strFolder);
    // ref is empty for the cover.
    auto WriteSound = [&](const std::optional<PackageRecordRef>& ref, const QString& strRelative) {
        const std::optional<QByteArray> sound = ref ? reader.ReadSound(*ref) : reader.ReadCover();
        if (!sound) {
            err << strPrefix << "cannot restore " << strRelative << ": " << reader.ErrorString()
                << '\n';
            return false;
        }
        const QString strFile = dir.filePath(strRelative);
        if (!QDir().mkpath(QFileInfo(strFile).absolutePath())) {
            err << strPrefix << "cannot create the folder " << QFileInfo(strFile).absolutePath()
                << '\n';
            return false;
        }
        QSaveFile file(strFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(*sound) != sound->size() ||
            !file.commit()) {
            err << strPrefix << "cannot write " << strFile << ": " << file.errorString() << '\n';
            return false;
        }
        return true;
    };

    if (!QDir().mkpath(strFolder)) {
        err << strPrefix << "cannot create the folder " << strFolder << '\n';
        return false;
    }
    for (const PackageEntry& entry : reader.Entries()) {
        if (!WriteSound(entry.first, ProjectFolder::SoundName(entry.nOid)))
            return false;
        if (entry.second && *entry.second != entry.first &&
            !WriteSound(*entry.second, QStringLiteral("B/") + ProjectFolder::SoundName(entry.nOid)))
            return false;
    }
    return WriteSound(std::nullopt, QStringLiteral("title.mp3"));
}
