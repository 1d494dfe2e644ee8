/*
 * Re-encodes chosen sounds of a project at a new bit rate and sample rate, with an optional volume
 * step. Run takes the options off the command line, checks them before the project is opened, and
 * builds a list of OID and path pairs, either from the project's sound list or from the files of
 * the typed OIDs. ConvertSounds then works through that list, and its results give both the
 * failure messages and the exit code.
 */
#include "cli/ConvertCommand.h"

#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/SoundConversion.h"
#include "authoring/project/SoundEncoding.h"
#include "cli/CommandLine.h"
#include "cli/KeptSounds.h"
#include "cli/PrintedProgress.h"

#include <QFileInfo>

QString CConvertCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli convert PROJECT.lmp (--all | --oids 1,5,7) --bitrate K --rate R\n"
        "                           [--volume N] [--group A|B] [--jobs N] [--trash]\n"
        "\n"
        "Re-encodes sounds of the chosen group (A by default) with lame; a sound is replaced\n"
        "only when the encoding (and the normalising) succeeds. Each sound that was not\n"
        "converted is named on standard error with the reason.\n"
        "  --all         every sound of the group\n"
        "  --oids LIST   the sounds of these OIDs, separated by commas\n"
        "  --bitrate K   48, 64, 96, 128 or 192 (kbit/s)\n"
        "  --rate R      32.0, 44.1 or 48.0 (kHz)\n"
        "  --volume N    then normalise with mp3gain, N (0 to 4) times 3 dB above the suggested "
        "gain\n"
        "  --jobs N      sounds converted at once (one per core by default); the sounds are\n"
        "                reported in their order as each is done\n"
        "  --trash       keep the sounds it replaces or deletes in the desktop's trash (or,\n"
        "                where it cannot take one, in ~/.local/share/Quorvi/history/), each\n"
        "                named on a line \"kept: SOUND -> WHERE\"; a sound that cannot be kept\n"
        "                is not replaced and fails\n"
        "Exit status: 0 every sound converted, 1 failed (the reasons on standard error),\n"
        "2 wrong arguments.\n");
}

int CConvertCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    TakeGroupOption(line);
    const bool bAll = line.TakeFlag(QStringLiteral("--all"));
    const QString strOids = line.TakeOption(QStringLiteral("--oids"));
    const QString strKbps = line.TakeOption(QStringLiteral("--bitrate"));
    const QString strKhz = line.TakeOption(QStringLiteral("--rate"));
    const QString strVolume = line.TakeOption(QStringLiteral("--volume"));
    const QString strJobs = line.TakeOption(QStringLiteral("--jobs"));
    // Built before Positional(), which reports an option still left over as unknown, because it
    // takes its own option from line.
    CKeptSounds kept(line, out);
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one project file is needed"));
    const std::optional<SoundGroup> group = GroupOption();
    if (!group)
        return GroupError(err);
    // True when both or neither are given: --all with --oids 1 compares true with true, and
    // neither option compares false with false.
    if (bAll == !strOids.isEmpty())
        return UsageError(err, QStringLiteral("either --all or --oids is needed"));
    if (!BitRateChoices().contains(strKbps))
        return UsageError(err, QStringLiteral("--bitrate takes 48, 64, 96, 128 or 192"));
    if (!SampleRateChoices().contains(strKhz))
        return UsageError(err, QStringLiteral("--rate takes 32.0, 44.1 or 48.0"));
    bool bVolumeOk = true;
    const int nVolume = strVolume.toInt(&bVolumeOk);
    // An empty text gives 0 with bVolumeOk false, so the range is checked only when a volume was
    // given. --volume 0 is valid and still differs from no volume, as the call below passes
    // separately whether one was given.
    if (!strVolume.isEmpty() && (!bVolumeOk || nVolume < 0 || nVolume > 4))
        return UsageError(err, QStringLiteral("--volume takes 0 to 4"));
    const std::optional<int> jobs = ParseJobs(strJobs);
    if (!jobs)
        return UsageError(err, QStringLiteral("--jobs takes a number from 1 to 256"));
    const int nJobs = *jobs;
    QList<int> oids;
    if (!bAll) {
        // The whole list is parsed before the project is opened, so one bad entry stops the
        // command with nothing touched. Blanks around an entry are dropped, so "1, 5" gives 1 and
        // 5.
        for (const QString& strOid : strOids.split(u',')) {
            const std::optional<int> oid = ParseOid(strOid.trimmed());
            if (!oid)
                return UsageError(
                    err,
                    strOid +
                        QStringLiteral(" is not an OID from 1 to %1").arg(ProjectFolder::kLastOid));
            oids.append(*oid);
        }
    }

    CProject project;
    if (!OpenProject(project, positional.front(), err))
        return 1;
    // Set before the reload below, so that the rows read from m_lstSounds are those of the chosen
    // group and not of another.
    project.m_nSoundGroup = GroupIndex(*group);
    QList<ConvertItem> items;
    if (bAll) {
        // The sound list's rows of the group, as the window converts them.
        CSilentProjectView view;
        project.Reload(view, false);
        for (const SoundRow& row : project.m_lstSounds.Rows()) {
            // A row with an empty path has no file to convert. It is left out of items, and so out
            // of the total in the final report too.
            if (!row.Path().isEmpty())
                items.append({row.Oid(), row.Path()});
        }
    } else {
        const QString strFolder = project.GroupFolder(*group);
        QStringList missing;
        for (int nOid : oids) {
            const QString strOid = ProjectFolder::OidDigits(nOid);
            const QString strFile = ProjectFolder::SoundFile(strFolder, nOid);
            if (QFileInfo(strFile).isFile())
                items.append({strOid, strFile});
            else
                missing.append(QString::number(nOid));
        }
        // Nothing is converted when a sound is missing: the OIDs were probably mistyped.
        if (!missing.isEmpty()) {
            err << "lexmora-cli convert: group " << GroupLetter(*group) << " has no sound for OID "
                << missing.join(QStringLiteral(", ")) << '\n';
            return 1;
        }
    }
    // Started only once the list is settled, so that the early returns above leave without it, and
    // before ConvertSounds can replace the first sound.
    kept.Start();
    CPrintedProgress progress(out);
    const SoundResults results =
        ConvertSounds(items, strKbps, strKhz, !strVolume.isEmpty(), nVolume, progress, nJobs);
    return ReportSoundFailures(results, static_cast<int>(items.size()), err, Name());
}
