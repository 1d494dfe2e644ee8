/*
 * Stores one audio file as the sound of an OID in a project's group, normalising its volume unless
 * told not to. Run first takes the options from the command line, then reads the positional
 * arguments, and looks at the line's error after both. It then checks from cheap to costly:
 * arguments, source file, project, group folder, and last whether a sound exists already.
 * ImportOneSound starts once these have passed, so an earlier failure leaves an existing sound as
 * it was.
 */
#include "cli/AddCommand.h"

#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/SoundImport.h"
#include "cli/CommandLine.h"
#include "cli/KeptSounds.h"
#include "cli/PrintedProgress.h"

#include <QDir>
#include <QFileInfo>

QString CAddCommand::Usage() const {
    const QString strUsage = QStringLiteral(
        "usage: lexmora-cli add PROJECT.lmp OID FILE [--group A|B] [--yes | --skip-existing]\n"
        "                       [--trash] [--no-normalize] [--bitrate K] [--rate R]\n"
        "                       [--max-minutes N]\n"
        "\n"
        "Stores FILE as the sound of OID (1 to %1) in the chosen group (A by default)\n"
        "and normalises its volume with mp3gain (6 dB above the suggested gain). An MP3 is\n"
        "copied as it is; any other audio file (WAV, FLAC, OGG, Opus, M4A/AAC, AIFF, ...) is\n"
        "decoded by ffmpeg and encoded by lame.\n"
        "  --yes            replace a sound that exists already (otherwise it stays, and the\n"
        "                   command fails)\n"
        "  --skip-existing  leave a sound that exists already and succeed; it is named on a line\n"
        "                   \"skipped: SOUND (OID N, group G) exists already; source FILE\"\n"
        "  --trash          keep the sounds it replaces or deletes in the desktop's trash (or,\n"
        "                   where it cannot take one, in ~/.local/share/Quorvi/history/), each\n"
        "                   named on a line \"kept: SOUND -> WHERE\"; a sound that cannot be\n"
        "                   kept is not replaced\n"
        "  --no-normalize   copy only\n"
        "  --bitrate K      48, 64 (default), 96, 128 or 192 kbit/s for a file that is not MP3\n"
        "  --rate R         32.0, 44.1 (default) or 48.0 kHz for a file that is not MP3\n"
        "  --max-minutes N  the longest (1 to 1440 minutes, 60 or the setting\n"
        "                   Sound/MaxMinutes by default) for a file that is not MP3\n"
        "Exit status: 0 added (or left by --skip-existing), 1 failed (the reason on standard\n"
        "error), 2 wrong arguments.\n");
    // Fills the one place marker, %1, with the highest OID, so the help and the range message in
    // Run give the same limit.
    return strUsage.arg(ProjectFolder::kLastOid);
}

int CAddCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    TakeGroupOption(line);
    TakeEncodingOptions(line);
    const ExistingChoice existing = line.TakeExistingChoice();
    CKeptSounds kept(line, out);
    const bool bNoNormalize = line.TakeFlag(QStringLiteral("--no-normalize"));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 3)
        return UsageError(err,
                          QStringLiteral("a project file, an OID and a sound file are needed"));
    const std::optional<SoundGroup> group = GroupOption();
    if (!group)
        return GroupError(err);
    const std::optional<SoundEncoding> encoding = EncodingOption();
    if (!encoding)
        return EncodingError(err);

    // A bad OID or source file ends with status 1 and a plain message, while a wrong number of
    // arguments goes through UsageError.
    const std::optional<int> oid = ParseOid(positional[1]);
    if (!oid) {
        err << "lexmora-cli add: " << positional[1] << ": the OID must be a number from 1 to "
            << ProjectFolder::kLastOid << '\n';
        return 1;
    }
    // A relative name is resolved here against the current folder; positional[2] keeps the user's
    // own spelling for the messages.
    const QString strSource = QFileInfo(positional[2]).absoluteFilePath();
    if (const QString strProblem = SourceFileProblem(strSource); !strProblem.isEmpty()) {
        err << "lexmora-cli add: " << strProblem << '\n';
        return 1;
    }
    CProject project;
    if (!OpenProject(project, positional[0], err))
        return 1;

    // mkpath also succeeds when the folder is there already, so a group's first sound and later
    // ones take the same path.
    const QString strFolder = project.GroupFolder(*group);
    if (!QDir().mkpath(strFolder)) {
        err << "lexmora-cli add: cannot make the folder " << strFolder << '\n';
        return 1;
    }
    const QString strTarget = ProjectFolder::SoundFile(strFolder, *oid);
    const bool bExists = QFileInfo::exists(strTarget);
    const QString strExisting =
        ExistingSoundText(QFileInfo(strTarget).fileName(), *oid, *group, positional[2]);
    // Comes after the source check, so --skip-existing still fails when FILE itself has a problem.
    if (bExists && existing == ExistingChoice::Skip) {
        out << "skipped: " << strExisting << '\n';
        return 0;
    }
    // Past this point bExists means that the user chose to replace.
    if (bExists && existing != ExistingChoice::Replace) {
        err << "lexmora-cli add: " << strExisting
            << "; use --yes to replace it or --skip-existing to leave it\n";
        return 1;
    }
    // Started after the skip and refusal exits, so a run that ends there never starts it.
    kept.Start();
    CPrintedProgress progress(out);
    // bExists dates from before the import, so the failure text can tell a sound that "is
    // unchanged" from one that "is not made". The normalise argument is the flag turned round:
    // --no-normalize passes false.
    if (const Result added =
            ImportOneSound(strSource, strTarget, bExists, !bNoNormalize, progress, *encoding);
        !added) {
        err << "lexmora-cli add: " << added.strError << " (" << QFileInfo(strTarget).fileName()
            << (bExists ? " is unchanged)" : " is not made)") << '\n';
        return 1;
    }
    return 0;
}
