/*
 * Cuts silence from the ends of chosen sounds in a project. Run starts from the configured margin
 * and threshold, lets the command line override either one, and adds the chosen sounds and the
 * number of jobs to the same TrimRequest. TrimSilence does the work and returns a report, from
 * which the line for each sound is printed afterwards. Failures are left out of that list and
 * reported at the end, together with the exit status.
 */
#include "cli/TrimCommand.h"

#include "authoring/project/LoudnessEvening.h"
#include "authoring/project/Project.h"
#include "cli/CommandLine.h"
#include "cli/KeptSounds.h"

#include <cmath>

QString CTrimCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli trim PROJECT.lmp (--all | --oids 1,5,7) [--group A|B]\n"
        "                        [--margin S] [--threshold DB] [--jobs N] [--trash]\n"
        "\n"
        "Takes the silence off the start and the end of sounds of the chosen group (A by\n"
        "default), but for a margin, and encodes each again at its own bit rate and sample\n"
        "rate. A sound with less than 0.1 s of silence to take off at both ends, or all\n"
        "silence, is left as it is. Each trimmed sound is measured again and replaced only once\n"
        "its new version is whole. Prints one line per sound: the seconds cut at its start and\n"
        "at its end, or why it was left as it was; each sound that could not be trimmed is\n"
        "named on standard error with the reason, and stays as it was.\n"
        "  --all           every sound of the group (with group A, the cover too)\n"
        "  --oids LIST     the sounds of these OIDs, separated by commas\n"
        "  --margin S      seconds of the silence kept at each end, 0 to 5 (setting\n"
        "                  Loudness/TrimMargin in ~/.config/Quorvi/Common.conf, 0.2 by default)\n"
        "  --threshold DB  the level below which it is silence, -90 to -20 dBFS (setting\n"
        "                  Loudness/SilenceThreshold, -50 by default)\n"
        "  --jobs N        sounds trimmed at once (one per core by default)\n"
        "  --trash         keep the sounds it replaces or deletes in the desktop's trash (or,\n"
        "                  where it cannot take one, in ~/.local/share/Quorvi/history/), each\n"
        "                  named on a line \"kept: SOUND -> WHERE\"; a sound that cannot be\n"
        "                  kept is not replaced and fails\n"
        "Exit status: 0 every sound trimmed or left as it was, 1 failed (the reasons on\n"
        "standard error), 2 wrong arguments.\n");
}

// Argument errors return before the project is opened, and choosing the sounds needs the open
// project, so that step comes last before the work.
int CTrimCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    TakeChoiceOptions(line);
    // HasOption has to be asked before TakeOption takes the option away. It tells an option left
    // out, which keeps the setting, from one given with an empty value, which is refused.
    const bool bMargin = line.HasOption(QStringLiteral("--margin"));
    const QString strMargin = line.TakeOption(QStringLiteral("--margin"));
    const bool bThreshold = line.HasOption(QStringLiteral("--threshold"));
    const QString strThreshold = line.TakeOption(QStringLiteral("--threshold"));
    const QString strJobs = line.TakeOption(QStringLiteral("--jobs"));
    CKeptSounds kept(line, out);
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one project file is needed"));
    // A value here is the exit status of an error in the choice of sounds; an empty optional means
    // go on.
    if (const std::optional<int> error = ChoiceError(err))
        return *error;
    // The settings come first and are overwritten one by one, so --margin alone leaves the
    // configured threshold in force.
    TrimRequest request = ConfiguredTrim();
    if (bMargin) {
        bool bOk = false;
        const double dMargin = strMargin.toDouble(&bOk);
        if (!bOk || !std::isfinite(dMargin) || dMargin < 0 || dMargin > 5)
            return UsageError(err, QStringLiteral("--margin takes seconds from 0 to 5"));
        request.dMargin = dMargin;
    }
    if (bThreshold) {
        bool bOk = false;
        const double dThreshold = strThreshold.toDouble(&bOk);
        // Both limits are negative, so the louder one is the upper: -50 passes, -10 is above -20
        // and is refused.
        if (!bOk || !std::isfinite(dThreshold) || dThreshold < -90 || dThreshold > -20)
            return UsageError(err, QStringLiteral("--threshold takes -90 to -20 (dBFS)"));
        request.dThreshold = dThreshold;
    }
    const std::optional<int> jobs = ParseJobs(strJobs);
    if (!jobs)
        return UsageError(err, QStringLiteral("--jobs takes a number from 1 to 256"));

    CProject project;
    if (!OpenProject(project, positional.front(), err))
        return 1;
    // Fills request.items from the sounds of the project; it gets err for its own message, so only
    // the exit status is left to return.
    if (!ChooseSounds(BookSounds(project), &request.items, err))
        return 1;
    request.nJobs = *jobs;
    // Has to come before TrimSilence, since that is where sounds are replaced.
    kept.Start();
    CUnshownProgress progress;
    const TrimReport report = TrimSilence(request, progress);
    // Each sound ends in one of three ways: failed, trimmed, or left alone with a reason. bFailed
    // is tested first, so a failed sound gets no line on standard output.
    for (const TrimmedSound& sound : report.sounds) {
        if (sound.bFailed)
            continue; // named on standard error
        out << Printable(sound.item.strName) << ": ";
        // asprintf writes a decimal point in any locale, so scripts can read the numbers: cuts of
        // 1.234 and 0.5 print as "1.23 s cut at the start, 0.50 s at the end".
        if (sound.bTrimmed)
            out << QString::asprintf("%.2f s cut at the start, %.2f s at the end", sound.dCutStart,
                                     sound.dCutEnd);
        else
            out << "left as it was (" << sound.strReason << ")";
        out << '\n';
    }
    // Names the sounds skipped in the loop above and turns the results into the exit status. The
    // number of chosen sounds goes along, as does Name() for the command's name.
    return ReportSoundFailures(report.results, static_cast<int>(request.items.size()), err, Name());
}
