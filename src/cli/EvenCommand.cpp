/*
 * Evens the loudness of chosen sounds, and keeps the choice by --all or --oids in a base class.
 * The choice goes in three steps that must keep their order: TakeChoiceOptions stores the options,
 * ChoiceError checks them and fills the OID list, and ChooseSounds matches that list against the
 * book's sounds. CEvenCommand::Run wraps these around its own options, hands the request to
 * EvenLoudness and prints what the report says of the sounds.
 */
#include "cli/EvenCommand.h"

#include "authoring/project/LoudnessEvening.h"
#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "cli/CommandLine.h"
#include "cli/KeptSounds.h"

#include <algorithm>
#include <cmath>

// Only stores what was typed; it is judged in ChoiceError, after the caller has dealt with errors
// in the line itself.
void CChosenSoundsCommand::TakeChoiceOptions(CCommandLine& line) {
    TakeGroupOption(line);
    m_bAll = line.TakeFlag(QStringLiteral("--all"));
    m_strOids = line.TakeOption(QStringLiteral("--oids"));
}

std::optional<int> CChosenSoundsCommand::ChoiceError(QTextStream& err) {
    if (!GroupOption())
        return GroupError(err);
    // Equal truth values mean that both options were given or neither was, and either case is
    // refused.
    if (m_bAll == !m_strOids.isEmpty())
        return UsageError(err, QStringLiteral("either --all or --oids is needed"));
    // Filled afresh on each call, so that the OIDs of an earlier check do not add to this one.
    m_lstOids.clear();
    if (m_bAll)
        return std::nullopt;
    for (const QString& strOid : m_strOids.split(u',')) {
        const std::optional<int> oid = ParseOid(strOid.trimmed());
        if (!oid)
            return UsageError(
                err,
                Printable(strOid) +
                    QStringLiteral(" is not an OID from 1 to %1").arg(ProjectFolder::kLastOid));
        // A repeated OID is kept once, at its first place: "5,1,5" gives 5 and 1, so no sound is
        // handed over twice.
        if (!m_lstOids.contains(*oid))
            m_lstOids.append(*oid);
    }
    return std::nullopt;
}

// With --all the sounds come in the book's order, otherwise in the order typed. On false pItems
// may already hold the sounds that were found, so the caller must not go on with it.
bool CChosenSoundsCommand::ChooseSounds(const QList<LoudnessItem>& bookSounds,
                                        QList<LoudnessItem>* pItems, QTextStream& err) const {
    // ChoiceError refuses a wrong group beforehand, so the fallback to A matters only if that
    // check was not made.
    const SoundGroup group = GroupOption().value_or(SoundGroup::A);
    pItems->clear();
    if (m_bAll) {
        for (const LoudnessItem& item : bookSounds) {
            if (item.group == group)
                pItems->append(item);
        }
        return true;
    }
    QStringList missing;
    for (const int nOid : m_lstOids) {
        const auto found =
            std::find_if(bookSounds.begin(), bookSounds.end(), [&](const LoudnessItem& item) {
                return item.nOid == nOid && item.group == group;
            });
        if (found == bookSounds.end())
            missing.append(QString::number(nOid));
        else
            pItems->append(*found);
    }
    if (missing.isEmpty())
        return true;
    err << "lexmora-cli " << Name() << ": group " << GroupLetter(group) << " has no sound for OID "
        << missing.join(QStringLiteral(", ")) << '\n';
    return false;
}

QString CEvenCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli even PROJECT.lmp (--all | --oids 1,5,7) [--target LUFS]\n"
        "                        [--group A|B] [--jobs N] [--trash]\n"
        "\n"
        "Brings sounds of the chosen group (A by default) to one loudness, measured as\n"
        "broadcasters measure it (EBU R128): each gets the gain that takes its integrated\n"
        "loudness to the target, held back so that its true peak stays at or below the limit\n"
        "(setting Loudness/MaxTruePeak in ~/.config/Quorvi/Common.conf, -1 dBTP by default).\n"
        "When whole steps of 1.5 dB of the frames' global gain come within 0.75 LU of that gain,\n"
        "mp3gain changes the sound without encoding it again; otherwise it is decoded and\n"
        "encoded again with the exact gain, at its own bit rate and sample rate. A silent\n"
        "sound, or one within 0.75 LU of the target and below the limit, is left as it is.\n"
        "Each changed sound is measured again and replaced only once its new version is whole.\n"
        "Prints the target, then one line per sound: its loudness before and after, the gain,\n"
        "how it was applied (global gain, re-encoded, unchanged) and whether the true peak held\n"
        "it back. Each sound that was not evened is named on standard error with the reason,\n"
        "and stays as it was.\n"
        "  --all          every sound of the group (with group A, the cover too)\n"
        "  --oids LIST    the sounds of these OIDs, separated by commas\n"
        "  --target LUFS  the loudness to bring them to, -60 to -5 (the median of the whole\n"
        "                 book's sounds, both groups and the cover, by default)\n"
        "  --jobs N       sounds evened at once (one per core by default)\n"
        "  --trash        keep the sounds it replaces or deletes in the desktop's trash (or,\n"
        "                 where it cannot take one, in ~/.local/share/Quorvi/history/), each\n"
        "                 named on a line \"kept: SOUND -> WHERE\"; a sound that cannot be\n"
        "                 kept is not replaced and fails\n"
        "Exit status: 0 every sound evened or already even, 1 failed (the reasons on standard\n"
        "error), 2 wrong arguments.\n");
}

int CEvenCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    TakeChoiceOptions(line);
    // Asked before taking, so that --target with an empty value is refused as a number instead of
    // falling back to the median.
    const bool bTarget = line.HasOption(QStringLiteral("--target"));
    const QString strTarget = line.TakeOption(QStringLiteral("--target"));
    const QString strJobs = line.TakeOption(QStringLiteral("--jobs"));
    CKeptSounds kept(line, out);
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one project file is needed"));
    if (const std::optional<int> error = ChoiceError(err))
        return *error;
    EvenRequest request;
    if (bTarget) {
        bool bOk = false;
        const double dTarget = strTarget.toDouble(&bOk);
        if (!bOk || !std::isfinite(dTarget) || dTarget < -60 || dTarget > -5)
            return UsageError(err,
                              QStringLiteral("--target takes a loudness from -60 to -5 (LUFS)"));
        request.target = dTarget;
    }
    const std::optional<int> jobs = ParseJobs(strJobs);
    if (!jobs)
        return UsageError(err, QStringLiteral("--jobs takes a number from 1 to 256"));

    CProject project;
    if (!OpenProject(project, positional.front(), err))
        return 1;
    request.bookSounds = BookSounds(project);
    // request.bookSounds keeps the whole book while items holds only the chosen sounds, because
    // the default target is the median of all the book's sounds.
    if (!ChooseSounds(request.bookSounds, &request.items, err))
        return 1;
    request.dMaxTruePeak = ConfiguredLoudnessLimits().dMaxTruePeak;
    request.nJobs = *jobs;
    // Waits until the choice is known to be complete, and comes before EvenLoudness can replace a
    // sound.
    kept.Start();
    CUnshownProgress progress;
    const EvenReport report = EvenLoudness(request, progress);
    // The note on the median shows when request.target was left unset; a target that is not finite
    // is not printed at all.
    if (std::isfinite(report.dTarget))
        out << "target: " << LufsText(report.dTarget)
            << (request.target ? "" : " (the median of the book's sounds)") << '\n';
    for (const EvenedSound& sound : report.sounds) {
        if (sound.way == EvenWay::Failed)
            continue; // named on standard error
        out << Printable(sound.item.strName) << ": ";
        // An unchanged sound with a reason shows that reason in place of a loudness; without one
        // it shows the measured value. The others show both loudnesses and the gain with its sign,
        // so 2.34 prints as "+2.3 dB".
        if (sound.way == EvenWay::Unchanged && !sound.strReason.isEmpty())
            out << "unchanged (" << sound.strReason << ")";
        else if (sound.way == EvenWay::Unchanged)
            out << LufsText(sound.dBefore) << ", unchanged";
        else
            out << LufsText(sound.dBefore) << " -> " << LufsText(sound.dAfter) << ", "
                << QString::asprintf("%+.1f dB", sound.dGain) << ", "
                << (sound.way == EvenWay::GlobalGain ? "global gain" : "re-encoded");
        // Added after whichever form was printed above, so an unchanged sound can carry it too.
        if (sound.bLimited)
            out << ", limited by the true peak (" << DbtpText(sound.dTruePeakAfter) << ")";
        out << '\n';
    }
    // The total is that of the chosen items, not of the whole book. The failed sounds skipped in
    // the loop are named here.
    return ReportSoundFailures(report.results, static_cast<int>(request.items.size()), err, Name());
}
