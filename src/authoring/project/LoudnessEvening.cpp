#include "authoring/project/LoudnessEvening.h"

#include "authoring/project/LoudnessJobs.h"
#include "authoring/project/Mp3StreamInfo.h"
#include "authoring/project/SoundToolPrograms.h"
#include "authoring/project/SoundToolsInternal.h"
#include "platform/Corvex.h"
#include "platform/ProcessRunner.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace LoudnessJobs;
using namespace SideCopy;
using namespace SoundToolsInternal;

namespace {

// One step of the frames' global gain scales every sample by the fourth root of two.
const double kGainStep = 5.0 * std::log10(2.0);
// A sound this close to its target (LU) is left as it is: no one hears the difference, and
// every change costs an encoding or a rewrite of the file.
constexpr double kUnchangedWithin = 0.1;
// The encoder shifts a sound's loudness by a few tenths of a decibel (a pure tone at a low bit
// rate loses up to half a decibel) and moves its peaks: an encoding that misses what it was to
// reach by more than this (LU) is done again with the gain corrected by what it missed.
constexpr double kEncodingTolerance = 0.1;
constexpr int kMostEncodings = 3;
// What a sound encoded again leaves below the peak limit (dB) when its gain is held back, for
// the encoder's own overshoot.
constexpr double kEncodedPeakRoom = 0.1;
// How far a measured peak may lie above what the gain gives it from the decoder's rounding alone.
constexpr double kPeakRounding = 0.01;

// Whether a file ends in an APE tag (before an ID3v1 tag, when it has one): where mp3gain keeps
// the gain it found and what undoes its changes.
bool HasApeTag(const QString& strPath) {
    QFile file;
    if (!OpenPlainFile(file, strPath, QIODevice::ReadOnly))
        return false;
    constexpr qint64 kFooter = 32;
    constexpr qint64 kId3v1 = 128;
    const qint64 nSize = file.size();
    const qint64 nTail = std::min(nSize, kFooter + kId3v1);
    if (!file.seek(nSize - nTail))
        return false;
    const QByteArray tail = file.read(nTail);
    if (tail.size() != nTail)
        return false;
    const QByteArray id = QByteArrayLiteral("APETAGEX");
    if (tail.size() >= kFooter && tail.mid(tail.size() - kFooter, id.size()) == id)
        return true;
    return tail.size() == kFooter + kId3v1 && tail.mid(kFooter).startsWith("TAG") &&
           tail.startsWith(id);
}

// Changes the global gain of every frame of a named side copy by nSteps, in place, so that the
// copy's descriptor keeps holding it. A sound that carries mp3gain's tag has it kept right (a
// later normalising would otherwise start from a gain that is no longer the sound's); one
// without gets none, and keeps its length to the byte. Empty on success, otherwise the reason.
QString ApplyGlobalGain(const SideFile& side, int nSteps, const QString& strName) {
    QStringList args{QStringLiteral("-g"), QString::number(nSteps), QStringLiteral("-c"),
                     QStringLiteral("-T")};
    if (!HasApeTag(side.strPath))
        args << QStringLiteral("-s") << QStringLiteral("s");
    const QString strFile = ToolFileArgument(side.strPath);
    args << strFile;
    const CapturedOutput output =
        RunAndCapture(FindTool(QStringLiteral("mp3gain")), args, Corvex::GetAppFilePath());
    if (!output.bStarted)
        return MissingToolText(QStringLiteral("mp3gain"));
    if (output.nExitCode == 0)
        return {};
    // The tool names the side copy; the user knows the sound.
    QString strText = output.strText;
    strText.replace(strFile, strName);
    const QString strTool = DecoderReason(strText);
    return strTool.isEmpty()
               ? QCoreApplication::translate("Loudness", "mp3gain could not change the gain")
               : QCoreApplication::translate("Loudness", "mp3gain could not change the gain: %1")
                     .arg(strTool);
}

// The whole steps of global gain that bring a sound within the tolerance of dGain without its
// true peak going above the limit; nothing when no number of steps does.
std::optional<int> LosslessSteps(double dGain, double dTruePeak, const EvenRequest& request) {
    const int nNearest = static_cast<int>(std::lround(dGain / kGainStep));
    // Rounded up, the gain may take the peak over the limit: one step less may still do.
    for (const int nSteps : {nNearest, nNearest - 1}) {
        const double dStepped = nSteps * kGainStep;
        if (std::fabs(dStepped - dGain) <= request.dLosslessTolerance &&
            dTruePeak + dStepped <= request.dMaxTruePeak)
            return nSteps;
    }
    return std::nullopt;
}

QString VolumeFilter(double dGain) {
    return QStringLiteral("volume=%1dB:precision=double").arg(dGain, 0, 'f', 4);
}

// Evens one sound into *pSide (held when the sound is to change); *pSound tells how.
void EvenOne(const LoudnessItem& item, double dTarget, const EvenRequest& request,
             const QString& strEmpty, EvenedSound* pSound, JobOutcome* pOutcome, SideFile* pSide) {
    EvenedSound& sound = *pSound;
    const auto fail = [&](const QString& strReason) {
        if (pSide->IsHeld())
            DropSide(*pSide);
        sound.way = EvenWay::Failed;
        sound.strReason = strReason;
    };
    // A file that is no MP3 is never handed to the tools: an encoder makes a sound of whatever
    // noise it finds in it.
    if (!ReadMp3Header(item.strPath))
        return fail(QCoreApplication::translate("Loudness",
                                                "not an MP3 sound: no MPEG audio frame was found"));
    const ResultOf<LoudnessFigures> measured = MeasureLoudness(item.strPath);
    if (!measured)
        return fail(measured.strError);
    const LoudnessFigures& before = measured.value;
    sound.dBefore = before.dIntegrated;
    sound.dAfter = before.dIntegrated;
    sound.dTruePeakAfter = before.dTruePeak;
    pOutcome->bMeasured = true;
    pOutcome->figures = before;
    if (before.IsSilent()) {
        // Loudness is measured over blocks of 0.4 s: a sound shorter than that has none, whether
        // it is heard or not.
        sound.strReason =
            before.dLeadingSilence >= before.dSeconds
                ? QCoreApplication::translate("Loudness", "it is silence")
                : QCoreApplication::translate(
                      "Loudness", "it is too short for its loudness to be measured: under 0.4 s");
        return;
    }
    double dGain = dTarget - before.dIntegrated;
    if (before.dTruePeak + dGain > request.dMaxTruePeak) {
        dGain = request.dMaxTruePeak - before.dTruePeak;
        sound.bLimited = true;
    }
    if (std::fabs(dGain) < kUnchangedWithin)
        return;
    const double dSought = before.dIntegrated + dGain;

    if (const std::optional<int> steps = LosslessSteps(dGain, before.dTruePeak, request)) {
        // The nearest step is none: the sound is as close as global gain takes it.
        if (*steps == 0)
            return;
        if (QString strError = CopyBeside(item.strPath, item.strPath, pSide, SideName::Needed);
            !strError.isEmpty())
            return fail(strError);
        const QString strGain = ApplyGlobalGain(*pSide, *steps, SoundName(item));
        const ResultOf<LoudnessFigures> after =
            strGain.isEmpty() ? MeasureLoudness(pSide->strPath) : ResultOf<LoudnessFigures>();
        // Frames whose gain would leave the range the format has are held at its end, and the
        // sound misses its target: it is encoded again instead, as is one mp3gain failed on.
        if (strGain.isEmpty() && after &&
            std::fabs(after.value.dIntegrated - dSought) <= request.dLosslessTolerance &&
            after.value.dTruePeak <= request.dMaxTruePeak + kPeakRounding) {
            sound.way = EvenWay::GlobalGain;
            sound.dGain = *steps * kGainStep;
            sound.dAfter = after.value.dIntegrated;
            sound.dTruePeakAfter = after.value.dTruePeak;
            pOutcome->figures = after.value;
            return;
        }
        DropSide(*pSide);
    }

    const ResultOf<SoundFormat> format = FormatOf(item.strPath, before);
    if (!format)
        return fail(format.strError);
    // A gain held back leaves the encoder room for its overshoot.
    double dAim = sound.bLimited ? dGain - kEncodedPeakRoom : dGain;
    double dWant = before.dIntegrated + dAim;
    for (int nEncoding = 1;; ++nEncoding) {
        // Always from the sound itself: an encoding of an encoding would lose more.
        if (QString strError =
                EncodeBeside(item, format.value, VolumeFilter(dAim), strEmpty, pSide);
            !strError.isEmpty())
            return fail(strError);
        const ResultOf<LoudnessFigures> after = MeasureLoudness(SidePath(*pSide));
        if (!after)
            return fail(QCoreApplication::translate(
                            "Loudness", "the sound encoded again cannot be measured: %1")
                            .arg(after.strError));
        if (std::fabs(after.value.dSeconds - before.dSeconds) > kLengthTolerance)
            return fail(QCoreApplication::translate("Loudness",
                                                    "encoded again it lasts %1 s instead of %2 s")
                            .arg(after.value.dSeconds, 0, 'f', 2)
                            .arg(before.dSeconds, 0, 'f', 2));
        const double dMissed = dWant - after.value.dIntegrated;
        const double dOver = after.value.dTruePeak - request.dMaxTruePeak;
        const bool bClose = std::fabs(dMissed) <= kEncodingTolerance && dOver <= kPeakRounding;
        if (bClose || nEncoding == kMostEncodings) {
            if (!bClose &&
                (std::fabs(dMissed) > request.dLosslessTolerance || dOver > kPeakRounding))
                return fail(
                    QCoreApplication::translate("Loudness",
                                                "encoded again it measures %1 with a true peak of "
                                                "%2, instead of %3 with at most %4")
                        .arg(LufsText(after.value.dIntegrated), DbtpText(after.value.dTruePeak),
                             LufsText(dWant), DbtpText(request.dMaxTruePeak)));
            sound.way = EvenWay::Reencoded;
            sound.dGain = dAim;
            sound.dAfter = after.value.dIntegrated;
            sound.dTruePeakAfter = after.value.dTruePeak;
            pOutcome->figures = after.value;
            return;
        }
        DropSide(*pSide);
        // Again, with the gain corrected by what the encoding missed, and held back by what its
        // peak may still rise.
        const double dRoom = request.dMaxTruePeak - kEncodedPeakRoom - after.value.dTruePeak;
        if (dRoom < dMissed) {
            sound.bLimited = true;
            dWant = after.value.dIntegrated + dRoom;
        }
        dAim += std::min(dMissed, dRoom);
    }
}

} // namespace

EvenReport EvenLoudness(const EvenRequest& request, ISoundProgress& progress) {
    EvenReport report;
    const QList<LoudnessItem>& items = request.items;
    const int nCount = static_cast<int>(items.size());
    progress.SetHeading(QCoreApplication::translate("Loudness", "Even the loudness"));
    progress.SetRange(nCount);

    // Without a target, or without a tool, nothing is touched: every sound would fail the same way.
    QString strProblem;
    if (request.target) {
        report.dTarget = *request.target;
    } else {
        progress.SetDetailText(
            QCoreApplication::translate("Loudness", "Measuring the book's sounds"));
        progress.PumpMessages();
        const BookLoudnessReport book =
            MeasureBook(request.bookSounds, request.nJobs, true, {}, request.cancelled);
        if (book.bCancelled) {
            report.bCancelled = true;
            progress.SetDetailText(QCoreApplication::translate("Loudness", "Evening was stopped"));
            return report;
        }
        report.dTarget = book.median.value_or(-std::numeric_limits<double>::infinity());
        if (!book.median)
            strProblem = QCoreApplication::translate(
                "Loudness", "no loudness to aim at: no sound of the book could be measured but "
                            "silence");
    }
    if (strProblem.isEmpty() && nCount > 0)
        strProblem = MissingTool(
            {QStringLiteral("mp3gain"), QStringLiteral("ffmpeg"), QStringLiteral("lame")});
    CMadeSound empty;
    if (strProblem.isEmpty() && nCount > 0)
        strProblem = CreateEmpty(&empty);

    std::vector<EvenedSound> sounds(static_cast<size_t>(nCount));
    std::vector<JobOutcome> outcomes;
    QStringList placeReasons;
    const bool bWhole = RunOnSounds(
        items, request.nJobs, request.cancelled, progress,
        [](const QString& strName, int nDone, int nTotal) {
            return QCoreApplication::translate("Loudness", "%1 is evened (%2/%3)")
                .arg(strName)
                .arg(nDone)
                .arg(nTotal);
        },
        [&](int i, SideFile& side, JobOutcome& outcome) {
            EvenedSound& sound = sounds[static_cast<size_t>(i)];
            sound.item = items[i];
            if (!strProblem.isEmpty()) {
                sound.way = EvenWay::Failed;
                sound.strReason = strProblem;
                return;
            }
            EvenOne(items[i], report.dTarget, request, empty.Path(), &sound, &outcome, &side);
        },
        outcomes, placeReasons);
    report.bCancelled = !bWhole;
    for (int i = 0; i < nCount; ++i) {
        if (!outcomes[static_cast<size_t>(i)].bRun)
            continue;
        EvenedSound& sound = sounds[static_cast<size_t>(i)];
        if (!placeReasons[i].isEmpty()) {
            // The sound stays as it was.
            sound.way = EvenWay::Failed;
            sound.strReason = placeReasons[i];
            sound.dGain = 0;
            sound.dAfter = sound.dBefore;
        }
        if (sound.way == EvenWay::Failed)
            report.results.failures.append({SoundName(sound.item), sound.strReason, i});
        else
            ++report.results.nDone;
        report.sounds.append(sound);
    }
    KeepFigures(items, outcomes, placeReasons);
    if (report.bCancelled)
        progress.SetDetailText(QCoreApplication::translate("Loudness", "Evening was stopped"));
    else
        progress.SetDetailText(
            report.results.failures.isEmpty()
                ? QCoreApplication::translate("Loudness", "Every sound is evened")
                : SoundFailureText(report.results, nCount));
    return report;
}
