/*
 * Records one take from a capture device and stores it as the sound of an OID. Run settles
 * everything that can fail without the sound server first, then hooks the recorder's callbacks to
 * a CCommandTake and waits in its event loop. The callbacks come from the capture side and only
 * post events, so levels are examined and the wait is ended on the command's own thread. A timed
 * take ends by its count of samples, the other kind by voice activation; both are then stored by
 * the same code.
 */
#include "cli/RecordCommand.h"

#include "authoring/audio/PulseWait.h"
#include "authoring/audio/Sondrel.h"
#include "authoring/audio/TakeRecorder.h"
#include "authoring/audio/VoiceActivation.h"
#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/SoundEncoding.h"
#include "cli/CommandLine.h"
#include "cli/KeptSounds.h"

#include <QEventLoop>
#include <QFileInfo>

#include <optional>

namespace {

// The level scale of the command line, and voice activation on the captured blocks, on this
// thread as the recording window does it.
class CCommandTake : public QObject, public ITakeControl {
public:
    explicit CCommandTake(CTakeRecorder& recorder) : m_recorder(recorder) {}

    // Called by voice activation. No length is given, unlike the timed take in Run, so the take
    // runs until EndTakeAndSave.
    bool StartTake() override {
        m_recorder.StartTake();
        return true;
    }
    // Only ends the wait; Run ends the take and stores it after the loop has returned.
    void EndTakeAndSave() override {
        m_bEnded = true;
        m_loop.quit();
    }
    // The block holds 16-bit samples, hence half as many samples as bytes: 4096 bytes are 2048
    // samples. The object passes itself as the take control, so Examine can start and end the take
    // from in here.
    void OnBlock(const QByteArray& block) {
        const auto* pSamples = reinterpret_cast<const std::int16_t*>(block.constData());
        int nExamined = 0;
        m_voice.Examine(pSamples, static_cast<int>(block.size() / 2),
                        CVoiceActivation::kDefaultHalfHeight, m_levels, nExamined, *this);
    }

    CTakeRecorder& m_recorder;
    CVoiceActivation m_voice;
    std::array<int, CVoiceActivation::kExaminedSamples> m_levels{};
    // Run waits in this loop; voice activation, a completed timed take and the end of the capture
    // all quit it.
    QEventLoop m_loop;
    bool m_bEnded = false;
};

// A value without a case of its own gives an empty text.
QString EndText(CSoundIn::End end) {
    switch (end) {
    case CSoundIn::End::ServerGone:
        return QStringLiteral("the sound server went away");
    case CSoundIn::End::DeviceFailed:
        return QStringLiteral("the capture device failed");
    case CSoundIn::End::NoSound:
        return QStringLiteral("the capture device sent no sound for a second");
    case CSoundIn::End::TakeUnwritable:
        return QStringLiteral("the take could not be written");
    }
    return QString();
}

QString NoAnswerText() {
    return QStringLiteral("the sound server did not answer within %1 seconds")
        .arg(kServerReplySeconds);
}

// Both limits are inclusive: for 1 to 3600, "3600" passes while "0", "3601" and "5.5" give
// nothing.
std::optional<int> Number(const QString& strText, int nLowest, int nHighest) {
    bool bOk = false;
    const int n = strText.toInt(&bOk);
    if (!bOk || n < nLowest || n > nHighest)
        return std::nullopt;
    return n;
}

} // namespace

QString CRecordCommand::Usage() const {
    const QString strUsage = QStringLiteral(
        "usage: lexmora-cli record PROJECT.lmp OID [--group A|B] [--seconds S | --until-silence]\n"
        "                          [--bitrate 48|64|96|128|192] [--device NAME] [--line NAME]\n"
        "                          [--start-limit N] [--stop-limit N]\n"
        "                          [--yes | --skip-existing] [--trash]\n"
        "\n"
        "Records one take from a capture device (the server's default, or NAME as 'devices'\n"
        "lists it, with its input line) and stores it as OID (1 to %1) of the group, encoded\n"
        "to MP3 at the bit rate (64 unless given), as the recording window does. The take begins\n"
        "with the sound of the moment just before it started.\n"
        "  --seconds S       a take of S seconds of captured sound (the default: 5)\n"
        "  --until-silence   waits until the level passes the start limit (1 to 99, default 10,\n"
        "                    in hundredths of full scale), then records until the level stayed at\n"
        "                    or below it for the stop limit (1 to 60, default 1, about a second "
        "each)\n"
        "  --yes             replaces a sound the OID already has (otherwise nothing is\n"
        "                    recorded, and the command fails)\n"
        "  --skip-existing   records nothing when the OID has a sound and succeeds, naming it\n"
        "                    on a line \"skipped: SOUND (OID N, group G) exists already; source\n"
        "                    a take from DEVICE\"\n"
        "  --trash           keep the sounds it replaces or deletes in the desktop's trash (or,\n"
        "                    where it cannot take one, in ~/.local/share/Quorvi/history/),\n"
        "                    named on a line \"kept: SOUND -> WHERE\"; a sound that cannot be\n"
        "                    kept is not replaced\n"
        "Prints the lowest and highest level seen and the stored file. A capture that ends before\n"
        "the take does (the server goes away or freezes, the device stops sending for a second)\n"
        "stores nothing.\n"
        "Exit status: 0 stored (or left by --skip-existing), 1 failed (the reason on standard\n"
        "error), 2 wrong arguments.\n");
    return strUsage.arg(ProjectFolder::kLastOid);
}

int CRecordCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    TakeGroupOption(line);
    // No default is given here, so that an explicit --seconds can be told from an absent one when
    // it is checked against --until-silence; the 5 is filled in afterwards.
    const QString strSeconds = line.TakeOption(QStringLiteral("--seconds"));
    const bool bUntilSilence = line.TakeFlag(QStringLiteral("--until-silence"));
    const QString strBitRate = line.TakeOption(QStringLiteral("--bitrate"), QStringLiteral("64"));
    const QString strDevice = line.TakeOption(QStringLiteral("--device"));
    const QString strLine = line.TakeOption(QStringLiteral("--line"));
    const QString strStartLimit =
        line.TakeOption(QStringLiteral("--start-limit"), QStringLiteral("10"));
    const QString strStopLimit =
        line.TakeOption(QStringLiteral("--stop-limit"), QStringLiteral("1"));
    const ExistingChoice existing = line.TakeExistingChoice();
    // Given the command line before the positional arguments are read, so that its option is not
    // mistaken for one of them.
    CKeptSounds kept(line, out);
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 2)
        return UsageError(err, QStringLiteral("a project file and an OID are needed"));
    const std::optional<SoundGroup> group = GroupOption();
    if (!group)
        return GroupError(err);
    const std::optional<int> nOid = ParseOid(positional[1]);
    if (!nOid)
        return UsageError(
            err,
            QStringLiteral("OID Limit: the OID must be from 1 to %1").arg(ProjectFolder::kLastOid));
    if (bUntilSilence && !strSeconds.isEmpty())
        return UsageError(err, QStringLiteral("--seconds and --until-silence exclude each other"));
    const auto nSeconds = Number(strSeconds.isEmpty() ? QStringLiteral("5") : strSeconds, 1, 3600);
    if (!nSeconds)
        return UsageError(err, QStringLiteral("--seconds takes 1 to 3600"));
    if (!BitRateChoices().contains(strBitRate))
        return UsageError(err, QStringLiteral("--bitrate takes 48, 64, 96, 128 or 192"));
    const auto nStartLimit = Number(strStartLimit, 1, 99);
    const auto nStopLimit = Number(strStopLimit, 1, 60);
    if (!nStartLimit || !nStopLimit)
        return UsageError(err,
                          QStringLiteral("--start-limit takes 1 to 99 and --stop-limit 1 to 60"));
    // The input line is only applied together with a device name, so on its own it would have no
    // effect.
    if (!strLine.isEmpty() && strDevice.isEmpty())
        return UsageError(err, QStringLiteral("--line needs --device"));

    CProject project;
    if (!OpenProject(project, positional[0], err))
        return 1;
    const QString strTarget = CTakeRecorder::TargetFile(project.m_strProjectFolder, *nOid, *group);
    const QString strExisting = ExistingSoundText(
        QFileInfo(strTarget).fileName(), *nOid, *group,
        QStringLiteral("a take from ") +
            (strDevice.isEmpty() ? QStringLiteral("the default capture device") : strDevice));
    // What to say when the OID has a sound that is to stay: the exit code.
    const auto leaveExisting = [&] {
        if (existing == ExistingChoice::Skip) {
            out << "skipped: " << strExisting << '\n';
            return 0;
        }
        err << "lexmora-cli record: " << strExisting
            << "; use --yes to replace it or --skip-existing to leave it\n";
        return 1;
    };
    const bool bExisted = QFileInfo::exists(strTarget);
    // Checked before the sound server is contacted, so that nobody speaks a take which could not
    // be stored. StoreTake looks again, because a sound may appear while the recording runs.
    if (bExisted && existing != ExistingChoice::Replace)
        return leaveExisting();
    if (!Sondrel::InitAll()) {
        err << "lexmora-cli record: "
            << (Sondrel::TimedOut() ? NoAnswerText()
                                    : QStringLiteral("no sound server can be reached"))
            << '\n';
        return 1;
    }
    // -1 stays when no device was named and stands for the server's default.
    int nDevice = -1;
    if (!strDevice.isEmpty()) {
        // The name must match a listed device exactly; indexOf gives -1 when none does.
        nDevice = static_cast<int>(Sondrel::GetDevices().indexOf(strDevice));
        if (nDevice < 0) {
            err << "lexmora-cli record: there is no capture device named " << strDevice << '\n';
            return 1;
        }
        if (!strLine.isEmpty() && !Sondrel::GetLineIn(strDevice).contains(strLine)) {
            err << "lexmora-cli record: " << strDevice << " has no input line named " << strLine
                << '\n';
            return 1;
        }
        // Without --line the first input line listed for the device is used, or an empty name when
        // it lists none.
        Sondrel::SetInput(strDevice,
                          strLine.isEmpty() ? Sondrel::GetLineIn(strDevice).value(0) : strLine);
    }

    CTakeRecorder recorder;
    recorder.m_strBitRate = strBitRate;
    CCommandTake take(recorder);
    take.m_voice.m_nStartLimit = *nStartLimit;
    take.m_voice.m_nStopLimit = *nStopLimit;
    // Each block reaches this thread as a copy: the capture fills its block again at once.
    recorder.m_soundIn.m_notify = [&take](const char* pData, int nBytes) {
        QMetaObject::invokeMethod(
            &take, [&take, block = QByteArray(pData, nBytes)] { take.OnBlock(block); },
            Qt::QueuedConnection);
    };
    // The end of the capture and of a timed take come from the capture thread, as events here.
    recorder.m_soundIn.m_ended = [&take](CSoundIn::End) {
        QMetaObject::invokeMethod(&take.m_loop, &QEventLoop::quit, Qt::QueuedConnection);
    };
    recorder.m_complete = [&take] {
        QMetaObject::invokeMethod(&take.m_loop, &QEventLoop::quit, Qt::QueuedConnection);
    };
    // From here on the capture may call back at any time, while the take itself has not started
    // yet.
    if (!recorder.StartInput(nDevice)) {
        err << "lexmora-cli record: "
            << (recorder.m_soundIn.LastFailure() == CSoundIn::Failure::NoAnswer
                    ? NoAnswerText()
                    : QStringLiteral("the capture device cannot be opened"))
            << '\n';
        return 1;
    }
    // With voice activation the take starts only when a block passes the start limit. Otherwise it
    // starts now, with a length in samples worked out from the format of the opened input: 5
    // seconds at 44,100 samples a second are 220,500 samples.
    if (bUntilSilence) {
        take.m_voice.m_bAutoRecord = true;
    } else {
        // The take's length is counted in captured samples: the server may hold back some of what
        // it has captured, and a clock would end the take short by that much.
        recorder.StartTake(static_cast<std::int64_t>(*nSeconds) *
                           recorder.m_soundIn.m_format.nSamplesPerSec);
    }
    // Returns for whichever comes first: the take is complete, voice activation ended it, or the
    // capture ended.
    take.m_loop.exec();
    // The capture is stopped before the callbacks are cleared, so that they are not taken away
    // while it may still be calling them.
    recorder.m_soundIn.Stop();
    recorder.m_soundIn.m_notify = nullptr;
    recorder.m_soundIn.m_ended = nullptr;
    recorder.m_complete = nullptr;
    // An ended capture is a failure only when the take was still incomplete; one that ended just
    // after a timed take got its last sample does no harm.
    if (recorder.m_soundIn.HasEnded() && !recorder.IsOutputComplete()) {
        err << "lexmora-cli record: the capture ended before the take did ("
            << EndText(recorder.m_soundIn.EndReason()) << "); nothing was stored\n";
        return 1;
    }
    // The levels come from the blocks OnBlock has examined, in both modes, so they include sound
    // heard before a voice-activated take began.
    out << "level: " << take.m_voice.m_nLevelMin << '-' << take.m_voice.m_nLevelMax << '\n';

    recorder.EndTake();
    // Must come before StoreTake, the step that can replace a sound which is to be kept.
    kept.Start();
    // Replacing is allowed only with the explicit choice. With any other choice a sound that has
    // appeared since the first check comes back as Exists and is left in place.
    switch (recorder.StoreTake(project.m_strProjectFolder, *nOid, *group,
                               existing == ExistingChoice::Replace)) {
    case TakeStored::Stored:
        out << CTakeRecorder::TargetFile(project.m_strProjectFolder, *nOid, *group) << '\n';
        return 0;
    case TakeStored::NotEncoded:
        err << "lexmora-cli record: the take could not be encoded to MP3 (is lame installed?); "
               "nothing was stored\n";
        return 1;
    case TakeStored::Exists:
        // The same answer as before the recording: success with --skip-existing, failure
        // otherwise. The take just made is not stored.
        return leaveExisting();
    case TakeStored::CaptureEnded:
        err << "lexmora-cli record: the capture ended before the take did; nothing was stored\n";
        return 1;
    case TakeStored::NoSound:
        err << "lexmora-cli record: nothing was captured; nothing was stored\n";
        return 1;
    // ParseOid has already checked the OID, so this case has no text of its own and shares the
    // general message.
    case TakeStored::OidLimit:
    case TakeStored::CannotWrite:
        break;
    }
    err << "lexmora-cli record: " << strTarget << " cannot be written";
    // The sound there goes to the trash before the take takes its place: either may have failed.
    if (kept.IsWanted() && bExisted)
        err << ", or the sound there cannot be kept; it stays as it was";
    err << '\n';
    return 1;
}
