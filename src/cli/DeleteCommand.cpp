#include "cli/DeleteCommand.h"

#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "cli/CommandLine.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"

#include <QFile>
#include <QFileInfo>

QString CDeleteCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli delete PROJECT.lmp OID... [--group A|B]\n"
        "\n"
        "Deletes the sounds of the OIDs in the chosen group (A by default) and prints for each\n"
        "its path and whether it was deleted.\n"
        "Exit status: 0 all deleted, 1 some could not be deleted, 2 wrong arguments.\n");
}

int CDeleteCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    TakeGroupOption(line);
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() < 2)
        return UsageError(err, QStringLiteral("a project file and at least one OID are needed"));
    const std::optional<SoundGroup> group = GroupOption();
    if (!group)
        return GroupError(err);
    QList<int> oids;
    for (const QString& strOid : positional.mid(1)) {
        const std::optional<int> oid = ParseOid(strOid);
        if (!oid)
            return UsageError(
                err,
                strOid +
                    QStringLiteral(" is not an OID from 1 to %1").arg(ProjectFolder::kLastOid));
        oids.append(*oid);
    }
    CProject project;
    if (!OpenProject(project, positional[0], err))
        return 1;

    const QString strFolder = project.GroupFolder(*group);
    bool bAllDeleted = true;
    for (int nOid : oids) {
        const QString strPath = ProjectFolder::SoundFile(strFolder, nOid);
        // Only a file: a folder of that name is not a sound.
        const bool bDeleted = QFileInfo(strPath).isFile() && QFile::remove(strPath);
        bAllDeleted = bAllDeleted && bDeleted;
        out << strPath << ' '
            << (bDeleted ? LexmoraText("Text[24]", "Delete the sounds successfully!")
                         : LexmoraText("Text[25]", "Delete the sounds failed!"))
            << '\n';
    }
    return bAllDeleted ? 0 : 1;
}
