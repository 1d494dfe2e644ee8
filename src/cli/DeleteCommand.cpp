/*
 * Deletes the sound files of the given OIDs from one group of a project. Run checks the whole
 * command line first, opens the project, then handles the OIDs in the order typed, printing one
 * result line for each and carrying on after a failure. The exit code is 0 only if each of them
 * was deleted.
 */
#include "cli/DeleteCommand.h"

#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/SoundKeeping.h"
#include "cli/CommandLine.h"
#include "cli/KeptSounds.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"

#include <QFileInfo>

QString CDeleteCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli delete PROJECT.lmp OID... [--group A|B] [--trash]\n"
        "\n"
        "Deletes the sounds of the OIDs in the chosen group (A by default) and prints for each\n"
        "its path and whether it was deleted; the reason a sound could not be deleted goes to\n"
        "standard error.\n"
        "  --trash  keep the sounds it replaces or deletes in the desktop's trash (or, where it\n"
        "           cannot take one, in ~/.local/share/Quorvi/history/), each named on a line\n"
        "           \"kept: SOUND -> WHERE\"; a sound that cannot be kept is not deleted\n"
        "Exit status: 0 all deleted, 1 some could not be deleted, 2 wrong arguments.\n");
}

int CDeleteCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    TakeGroupOption(line);
    CKeptSounds kept(line, out);
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() < 2)
        return UsageError(err, QStringLiteral("a project file and at least one OID are needed"));
    const std::optional<SoundGroup> group = GroupOption();
    if (!group)
        return GroupError(err);
    QList<int> oids;
    // All OIDs are parsed before the project is opened, so a typo in the last one means that
    // nothing is deleted.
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
    // Comes after the last early return and before the first deletion, so that no sound is deleted
    // ahead of it.
    kept.Start();
    for (int nOid : oids) {
        const QString strPath = ProjectFolder::SoundFile(strFolder, nOid);
        // Only a file: a folder of that name is not a sound.
        bool bDeleted = false;
        // A missing file counts as not deleted but gives no reason on err. An OID typed twice can
        // thus succeed first and then fail, which makes the exit code 1.
        if (QFileInfo(strPath).isFile()) {
            const Result deleted = SoundKeeping::DeleteSound(strPath);
            bDeleted = static_cast<bool>(deleted);
            if (!deleted)
                err << "lexmora-cli delete: " << strPath << ": " << deleted.strError << '\n';
        }
        // One failure keeps this false for the rest of the loop, while the later OIDs are still
        // handled.
        bAllDeleted = bAllDeleted && bDeleted;
        out << strPath << ' '
            << (bDeleted ? LexmoraText("Text[24]", "Delete the sounds successfully!")
                         : LexmoraText("Text[25]", "Delete the sounds failed!"))
            << '\n';
    }
    return bAllDeleted ? 0 : 1;
}
