/*
 * Imports the numbered audio files of a folder into one sound group of a project. Run first takes
 * the options off the command line and checks them, so wrong arguments end with 2 before the
 * project is opened. QueueBatchImport then splits the folder into a queue and a list of names left
 * out, and both are printed with a reason for each name left out. RunBatchImport works through the
 * queue, and its failures decide the exit status.
 */
#include "cli/ImportCommand.h"

#include "authoring/project/BatchImport.h"
#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "cli/CommandLine.h"
#include "cli/KeptSounds.h"
#include "cli/PrintedProgress.h"
#include "shared/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString CImportCommand::Usage() const {
    const QString strUsage = QStringLiteral(
        "usage: lexmora-cli import PROJECT.lmp FOLDER [--group A|B] [--normalize]\n"
        "                          [--yes | --skip-existing] [--trash] [--jobs N]\n"
        "                          [--bitrate K] [--rate R] [--max-minutes N]\n"
        "\n"
        "Takes the folder's audio files whose names start with a number from 1 to %1\n"
        "(\"0002 intro.mp3\" is 2) as those OIDs' sounds in the chosen group (A by default), and\n"
        "lists the files queued and the files skipped. MP3 files are copied as they are; other\n"
        "audio files (WAV, FLAC, OGG, Opus, M4A/AAC, AIFF, ...) are decoded by ffmpeg and\n"
        "encoded by lame. Files of one number that are not all MP3 (\"7.wav\" and \"7.mp3\")\n"
        "are skipped.\n"
        "  --normalize   normalise each copy's volume with mp3gain\n"
        "  --yes         replace sounds that exist already (otherwise they are skipped as with\n"
        "                --skip-existing, each line ending in \"; --yes replaces it\")\n"
        "  --skip-existing leave sounds that exist already and import the rest; each is named\n"
        "                on a line \"skipped: SOUND (OID N, group G) exists already; source "
        "FILE\"\n"
        "  --trash       keep the sounds it replaces or deletes in the desktop's trash (or,\n"
        "                where it cannot take one, in ~/.local/share/Quorvi/history/), each\n"
        "                named on a line \"kept: SOUND -> WHERE\"; a sound that cannot be kept\n"
        "                is not replaced and fails\n"
        "  --jobs N      sounds encoded and normalised at once (one per core by default)\n"
        "  --bitrate K   48, 64 (default), 96, 128 or 192 kbit/s for files that are not MP3\n"
        "  --rate R      32.0, 44.1 (default) or 48.0 kHz for files that are not MP3\n"
        "  --max-minutes N the longest (1 to 1440 minutes, 60 or the setting\n"
        "                Sound/MaxMinutes by default) for files that are not MP3\n"
        "Each file that was not imported is named on standard error with the reason.\n"
        "Exit status: 0 every queued file imported, 1 failed (the reasons on standard error),\n"
        "2 wrong arguments.\n");
    // Fills the %1 in the text with the highest OID, so a percent sign followed by a digit
    // elsewhere in the text would be taken for a placeholder too.
    return strUsage.arg(ProjectFolder::kLastOid);
}

int CImportCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    TakeGroupOption(line);
    TakeEncodingOptions(line);
    const ExistingChoice choice = line.TakeExistingChoice();
    CKeptSounds kept(line, out);
    const bool bNormalize = line.TakeFlag(QStringLiteral("--normalize"));
    const QString strJobs = line.TakeOption(QStringLiteral("--jobs"));
    const QStringList positional = line.Positional();
    // One check after the last option and the positional arguments have been taken covers the
    // errors of all those calls. A new option has to be taken above this line.
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 2)
        return UsageError(err, QStringLiteral("a project file and a folder are needed"));
    const std::optional<SoundGroup> group = GroupOption();
    if (!group)
        return GroupError(err);
    const std::optional<SoundEncoding> encoding = EncodingOption();
    if (!encoding)
        return EncodingError(err);
    const std::optional<int> jobs = ParseJobs(strJobs);
    if (!jobs)
        return UsageError(err, QStringLiteral("--jobs takes a number from 1 to 256"));
    const int nJobs = *jobs;
    // A missing folder is exit status 1, not 2. It is tested before OpenProject, so a mistyped
    // folder leaves the project unopened.
    if (!QFileInfo(positional[1]).isDir()) {
        err << "lexmora-cli import: " << positional[1] << ": no such folder\n";
        return 1;
    }
    CProject project;
    if (!OpenProject(project, positional[0], err))
        return 1;
    const QString strFolder = project.GroupFolder(*group);
    // mkpath also succeeds when the folder is there already, and it makes missing parent folders.
    if (!QDir().mkpath(strFolder)) {
        err << "lexmora-cli import: cannot make the folder " << strFolder << '\n';
        return 1;
    }

    QStringList skipped;
    QHash<QString, QString> refused;
    // The sounds there already, by the source that would have replaced each.
    QHash<QString, ExistingSound> existing;
    // Nothing but --yes replaces. Without either option the existing sounds are left just as with
    // --skip-existing; the two cases differ only in the ending of the skipped line printed below.
    const ExistingAnswer answer = choice == ExistingChoice::Replace ? ExistingAnswer::ReplaceAll
                                                                    : ExistingAnswer::SkipExisting;
    // The callback stands in for a question to the user: it gives one answer for the whole list
    // and records the sounds. They are keyed by strSource and looked up below by the names in
    // skipped, so both must spell a file the same way.
    const QList<ImportItem> items = QueueBatchImport(
        QFileInfo(positional[1]).absoluteFilePath(), strFolder,
        [&existing, answer](const QList<ExistingSound>& sounds) {
            for (const ExistingSound& sound : sounds)
                existing.insert(sound.strSource, sound);
            return answer;
        },
        &skipped, &refused);
    for (const ImportItem& item : items)
        out << "queued: " << QFileInfo(item.strSource).fileName() << " -> " << item.strTarget
            << '\n';
    for (const QString& strName : skipped) {
        // The order of the tests matters: a reason given by the queue wins, then a sound that
        // exists already, and what is left over is explained by its number.
        if (refused.contains(strName)) {
            out << "skipped: " << strName << " (" << refused.value(strName) << ")\n";
            continue;
        }
        if (const auto found = existing.constFind(strName); found != existing.constEnd()) {
            out << "skipped: "
                << ExistingSoundText(found->strSound, found->nOid, *group, found->strSource)
                << (choice == ExistingChoice::Skip ? "" : "; --yes replaces it") << '\n';
            continue;
        }
        // The queue gives the names only; the reason is worked out again the same way: what is
        // left has no OID a sound may have.
        const QString strTitle = strName.left(strName.lastIndexOf(u'.'));
        // A title that starts with a digit, with or without a sign, had a number, so that number
        // was the trouble: "0 intro.mp3" and "-3 a.mp3" are "out of range", "intro 5.mp3" is "not
        // a number". A name without a dot is tested whole, because left(-1) returns the full
        // string.
        const bool bNumber =
            strTitle.trimmed().contains(QRegularExpression(QStringLiteral("^[+-]?[0-9]")));
        out << "skipped: " << strName << " (" << (bNumber ? "out of range" : "not a number")
            << ")\n";
    }
    out.flush();
    // Start waits until the early returns are behind and the lists are flushed, so lines about
    // kept sounds cannot come between the queued and skipped ones.
    kept.Start();
    CPrintedProgress progress(out);
    const SoundResults results = RunBatchImport(items, bNormalize, progress, nJobs, *encoding);
    // The total is the number of queued files, so skipped files count neither as failures nor as
    // imports.
    return ReportSoundFailures(results, static_cast<int>(items.size()), err, Name());
}
