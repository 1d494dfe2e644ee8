#include "authoring/project/LoudnessEvening.h"

#include "authoring/project/LoudnessCache.h"
#include "authoring/project/MadeSound.h"
#include "authoring/project/Mp3StreamInfo.h"
#include "authoring/project/SideCopy.h"
#include "authoring/project/SoundToolPrograms.h"
#include "authoring/project/SoundToolsInternal.h"
#include "platform/Corvex.h"
#include "platform/ParallelJobs.h"
#include "platform/ProcessRunner.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <limits>
#include <sys/statvfs.h>
#include <vector>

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
// Seconds a sound encoded again may differ from the length it should have: the encoder ends on
// whole granules, and its delay is taken out again by the decoder.
constexpr double kLengthTolerance = 0.05;

QString SoundName(const LoudnessItem& item) {
    return item.strName.isEmpty() ? QFileInfo(item.strPath).fileName() : item.strName;
}

double Setting(const QSettings& settings, const char* pKey, double dDefault, double dLow,
               double dHigh) {
    bool bOk = false;
    const double d = settings.value(QLatin1String(pKey)).toDouble(&bOk);
    return bOk && d >= dLow && d <= dHigh ? d : dDefault;
}

// How a sound is encoded, read from its first frame and its decoded samples: what it is encoded
// at again, so that only its loudness or its length changes.
struct SoundFormat {
    int nKbps = 0;
    int nHz = 0;
    int nChannels = 0;
    QString strMode; // lame's channel mode
};

ResultOf<SoundFormat> FormatOf(const QString& strPath, const LoudnessFigures& figures) {
    const std::optional<Mp3StreamInfo> info = ReadMp3Header(strPath);
    if (!info)
        return ResultOf<SoundFormat>::Fail(QCoreApplication::translate(
            "Loudness", "not an MP3 sound: no MPEG audio frame was found"));
    if (info->nBitRate <= 0 || info->nSampleRate <= 0)
        return ResultOf<SoundFormat>::Fail(QCoreApplication::translate(
            "Loudness", "its bit rate or sample rate cannot be read from its frames"));
    SoundFormat format;
    format.nKbps = info->nBitRate;
    format.nHz = info->nSampleRate;
    format.nChannels = figures.nChannels == 1 ? 1 : 2;
    // Stereo, joint stereo, dual channel, as its frames say.
    static const QString kModes[] = {QStringLiteral("s"), QStringLiteral("j"), QStringLiteral("d")};
    format.strMode =
        format.nChannels == 1 ? QStringLiteral("m") : kModes[std::clamp(info->nChannelMode, 0, 2)];
    return ResultOf<SoundFormat>::Ok(format);
}

// The name a side copy is read by: its own, or the descriptor's when it has none yet.
QString SidePath(const SideFile& side) {
    return side.strPath.isEmpty() ? QStringLiteral("/proc/self/fd/%1").arg(side.nFd) : side.strPath;
}

// Decodes the sound through the filter strFilter and encodes it at its own bit rate, sample rate
// and channels into a fresh side copy of it (*pSide, held): the samples go from the decoder to
// the encoder through a pipe, so that nothing but the MP3 is written. The side copy is made as
// every other is, by copying, from the empty file strEmpty; the encoder writes into it through
// its descriptor. Empty on success, otherwise the reason (and nothing is left).
QString EncodeBeside(const LoudnessItem& item, const SoundFormat& format, const QString& strFilter,
                     const QString& strEmpty, SideFile* pSide) {
    if (QString strError = CopyBeside(strEmpty, item.strPath, pSide, SideName::NotNeeded);
        !strError.isEmpty())
        return strError;
    const QString strKhz =
        QString::number(format.nHz / 1000.0, 'f', format.nHz % 1000 == 0 ? 0 : 3);
    // "file:" before the input: a name with ":" is never taken for another protocol, and the
    // absolute path never for an option. The sound was read as an MP3, so it is decoded as one.
    const QStringList decoderArgs{QStringLiteral("-nostdin"),
                                  QStringLiteral("-hide_banner"),
                                  QStringLiteral("-loglevel"),
                                  QStringLiteral("error"),
                                  QStringLiteral("-protocol_whitelist"),
                                  QStringLiteral("file"),
                                  QStringLiteral("-f"),
                                  QStringLiteral("mp3"),
                                  QStringLiteral("-i"),
                                  QStringLiteral("file:") + ToolFileArgument(item.strPath),
                                  QStringLiteral("-vn"),
                                  QStringLiteral("-map"),
                                  QStringLiteral("0:a:0"),
                                  QStringLiteral("-map_metadata"),
                                  QStringLiteral("-1"),
                                  QStringLiteral("-af"),
                                  strFilter,
                                  QStringLiteral("-ac"),
                                  QString::number(format.nChannels),
                                  QStringLiteral("-ar"),
                                  QString::number(format.nHz),
                                  QStringLiteral("-f"),
                                  QStringLiteral("s16le"),
                                  QStringLiteral("pipe:1")};
    const QStringList encoderArgs{QStringLiteral("--noreplaygain"),
                                  QStringLiteral("-r"),
                                  QStringLiteral("-s"),
                                  strKhz,
                                  QStringLiteral("--bitwidth"),
                                  QStringLiteral("16"),
                                  QStringLiteral("--signed"),
                                  QStringLiteral("--little-endian"),
                                  QStringLiteral("-m"),
                                  format.strMode,
                                  QStringLiteral("-b"),
                                  QString::number(format.nKbps),
                                  QStringLiteral("--resample"),
                                  strKhz,
                                  QStringLiteral("-"),
                                  PassedFdPath()};
    const PipedOutput output =
        RunPiped(FindTool(QStringLiteral("ffmpeg")), decoderArgs, FindTool(QStringLiteral("lame")),
                 encoderArgs, 0, {}, Corvex::GetAppFilePath(), pSide->nFd);
    QString strReason;
    if (!output.source.bStarted) {
        strReason = MissingToolText(QStringLiteral("ffmpeg"));
    } else if (output.source.nExitCode != 0) {
        const QString strDecoder =
            DecoderReason(output.source.strText, ToolFileArgument(item.strPath));
        strReason =
            strDecoder.isEmpty()
                ? QCoreApplication::translate("Loudness", "ffmpeg could not decode the sound")
                : QCoreApplication::translate("Loudness", "ffmpeg could not decode the sound: %1")
                      .arg(strDecoder);
    } else if (!output.sink.bStarted || output.sink.nExitCode != 0) {
        // The encoder writes beside the sound: a folder that filled up is why it failed.
        struct statvfs st {};
        const bool bFull =
            ::fstatvfs(pSide->nFd, &st) == 0 && (st.f_bavail == 0 || st.f_favail == 0);
        strReason = bFull ? CannotWriteText(QFileInfo(item.strPath).absolutePath(), ENOSPC)
                          : ToolFailedText(QStringLiteral("lame"), output.sink);
    } else if (output.nBytes == 0) {
        strReason =
            QCoreApplication::translate("Loudness", "no sound to encode: it decodes to no samples");
    }
    if (!strReason.isEmpty())
        DropSide(*pSide);
    return strReason;
}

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

// What a job on one sound leaves for the report: whether it ran at all (a cancelled run leaves
// the rest), and the figures of the sound as it is afterwards.
struct JobOutcome {
    bool bRun = false;
    bool bMeasured = false;
    LoudnessFigures figures;
};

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

// Takes the silence off one sound into *pSide (held when the sound is to change).
void TrimOne(const LoudnessItem& item, const TrimRequest& request, const QString& strEmpty,
             TrimmedSound* pSound, JobOutcome* pOutcome, SideFile* pSide) {
    TrimmedSound& sound = *pSound;
    const auto fail = [&](const QString& strReason) {
        if (pSide->IsHeld())
            DropSide(*pSide);
        sound.bFailed = true;
        sound.strReason = strReason;
    };
    if (!ReadMp3Header(item.strPath))
        return fail(QCoreApplication::translate("Loudness",
                                                "not an MP3 sound: no MPEG audio frame was found"));
    const ResultOf<LoudnessFigures> measured = MeasureLoudness(item.strPath, request.dThreshold);
    if (!measured)
        return fail(measured.strError);
    const LoudnessFigures& before = measured.value;
    pOutcome->bMeasured = true;
    pOutcome->figures = before;
    if (before.dLeadingSilence >= before.dSeconds) {
        sound.strReason = QCoreApplication::translate("Loudness", "it is all silence");
        return;
    }
    // Cut on whole samples, counted as the decoder counts them (its delay left out).
    const double dRate = before.nSampleRate;
    const auto nTotal = static_cast<qint64>(std::llround(before.dSeconds * dRate));
    const auto nCutStart = static_cast<qint64>(
        std::llround(std::max(0.0, before.dLeadingSilence - request.dMargin) * dRate));
    const auto nCutEnd = static_cast<qint64>(
        std::llround(std::max(0.0, before.dTrailingSilence - request.dMargin) * dRate));
    const auto nLeast = static_cast<qint64>(std::llround(request.dLeastTrim * dRate));
    if (nCutStart < nLeast && nCutEnd < nLeast) {
        sound.strReason =
            QCoreApplication::translate("Loudness", "less than %1 s of silence to take off")
                .arg(request.dLeastTrim, 0, 'f', 2);
        return;
    }
    const ResultOf<SoundFormat> format = FormatOf(item.strPath, before);
    if (!format)
        return fail(format.strError);
    const QString strFilter =
        QStringLiteral("atrim=start_sample=%1:end_sample=%2").arg(nCutStart).arg(nTotal - nCutEnd);
    if (QString strError = EncodeBeside(item, format.value, strFilter, strEmpty, pSide);
        !strError.isEmpty())
        return fail(strError);
    const ResultOf<LoudnessFigures> after = MeasureLoudness(SidePath(*pSide), request.dThreshold);
    if (!after)
        return fail(QCoreApplication::translate("Loudness",
                                                "the sound encoded again cannot be measured: %1")
                        .arg(after.strError));
    const double dKept = static_cast<double>(nTotal - nCutStart - nCutEnd) / dRate;
    if (std::fabs(after.value.dSeconds - dKept) > kLengthTolerance)
        return fail(QCoreApplication::translate("Loudness", "trimmed it lasts %1 s instead of %2 s")
                        .arg(after.value.dSeconds, 0, 'f', 2)
                        .arg(dKept, 0, 'f', 2));
    sound.bTrimmed = true;
    sound.dCutStart = static_cast<double>(nCutStart) / dRate;
    sound.dCutEnd = static_cast<double>(nCutEnd) / dRate;
    pOutcome->figures = after.value;
}

// Runs job(i, side, outcome) for every item, nJobs at once, in batches as a conversion goes:
// each side copy a job leaves held takes its sound's name once its batch is done, after one
// flush of the file system. cancelled() is asked between sounds; a sound not started by then is
// left alone (its outcome not run). progress hears of each sound, in order, in doneText's words
// (the sound's name, its place, the count). placeReasons[i]: why a sound's new version could not
// take its name. False when the run was cancelled.
bool RunOnSounds(const QList<LoudnessItem>& items, int nJobs,
                 const std::function<bool()>& cancelled, ISoundProgress& progress,
                 const std::function<QString(const QString&, int, int)>& doneText,
                 const std::function<void(int, SideFile&, JobOutcome&)>& job,
                 std::vector<JobOutcome>& outcomes, QStringList& placeReasons) {
    const int nCount = static_cast<int>(items.size());
    outcomes.assign(static_cast<size_t>(nCount), JobOutcome());
    placeReasons = QStringList(nCount);
    std::atomic<bool> bStop{cancelled && cancelled()};
    const int nBatchSize = BatchPart();
    for (int nFirst = 0; nFirst < nCount && !bStop; nFirst += nBatchSize) {
        const int nBatch = std::min(nBatchSize, nCount - nFirst);
        std::vector<SideFile> sides(static_cast<size_t>(nBatch));
        QStringList targets;
        for (int k = 0; k < nBatch; ++k)
            targets.append(items[nFirst + k].strPath);
        RunJobsInOrder(
            nBatch, nJobs,
            [&](int k) {
                if (bStop)
                    return;
                JobOutcome& outcome = outcomes[static_cast<size_t>(nFirst + k)];
                outcome.bRun = true;
                job(nFirst + k, sides[static_cast<size_t>(k)], outcome);
            },
            [&](int k) {
                if (outcomes[static_cast<size_t>(nFirst + k)].bRun) {
                    progress.SetDetailText(
                        doneText(SoundName(items[nFirst + k]), nFirst + k + 1, nCount));
                    progress.StepIt();
                }
                progress.PumpMessages();
                if (cancelled && cancelled())
                    bStop = true;
            },
            [&] {
                progress.PumpMessages();
                if (cancelled && cancelled())
                    bStop = true;
            });
        PlaceSides(sides, targets, placeReasons, nFirst);
    }
    return !bStop;
}

// Keeps the figures of the sounds as they are now in the cache, so that the next look at the book
// decodes none of them again: figures of the usual silence threshold only, which the cache holds.
void KeepFigures(const QList<LoudnessItem>& items, const std::vector<JobOutcome>& outcomes,
                 const QStringList& placeReasons) {
    CLoudnessCache cache;
    bool bAny = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const JobOutcome& outcome = outcomes[static_cast<size_t>(i)];
        if (!outcome.bRun || !outcome.bMeasured || !placeReasons[i].isEmpty())
            continue;
        const std::optional<LoudnessCacheKey> key = LoudnessKeyOf(items[i].strPath);
        if (!key)
            continue;
        if (!bAny)
            cache.Load();
        bAny = true;
        cache.Put(items[i].strPath, *key, outcome.figures);
    }
    if (bAny)
        cache.Save(); // a cache that cannot be written only costs the next look its time
}

// The empty file every side copy of an encoding is made from (EncodeBeside); the reason when it
// cannot be made.
QString CreateEmpty(CMadeSound* pEmpty) {
    if (!pEmpty->Create(QStringLiteral("loudness.tmp"), QStringLiteral(".mp3")))
        return CannotWriteText(Corvex::GetAppTempPath(), errno);
    return {};
}

// The tools a run needs, the first missing one's text; empty when all are there.
QString MissingTool(const QStringList& tools) {
    for (const QString& strTool : tools) {
        if (ToolIsMissing(strTool))
            return MissingToolText(strTool);
    }
    return {};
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

TrimReport TrimSilence(const TrimRequest& request, ISoundProgress& progress) {
    TrimReport report;
    const QList<LoudnessItem>& items = request.items;
    const int nCount = static_cast<int>(items.size());
    progress.SetHeading(QCoreApplication::translate("Loudness", "Trim the silence"));
    progress.SetRange(nCount);
    QString strProblem;
    if (nCount > 0)
        strProblem = MissingTool({QStringLiteral("ffmpeg"), QStringLiteral("lame")});
    CMadeSound empty;
    if (strProblem.isEmpty() && nCount > 0)
        strProblem = CreateEmpty(&empty);

    std::vector<TrimmedSound> sounds(static_cast<size_t>(nCount));
    std::vector<JobOutcome> outcomes;
    QStringList placeReasons;
    const bool bWhole = RunOnSounds(
        items, request.nJobs, request.cancelled, progress,
        [](const QString& strName, int nDone, int nTotal) {
            return QCoreApplication::translate("Loudness", "%1 is trimmed (%2/%3)")
                .arg(strName)
                .arg(nDone)
                .arg(nTotal);
        },
        [&](int i, SideFile& side, JobOutcome& outcome) {
            TrimmedSound& sound = sounds[static_cast<size_t>(i)];
            sound.item = items[i];
            if (!strProblem.isEmpty()) {
                sound.bFailed = true;
                sound.strReason = strProblem;
                return;
            }
            TrimOne(items[i], request, empty.Path(), &sound, &outcome, &side);
        },
        outcomes, placeReasons);
    report.bCancelled = !bWhole;
    for (int i = 0; i < nCount; ++i) {
        if (!outcomes[static_cast<size_t>(i)].bRun)
            continue;
        TrimmedSound& sound = sounds[static_cast<size_t>(i)];
        if (!placeReasons[i].isEmpty()) {
            // The sound stays as it was.
            sound.bTrimmed = false;
            sound.bFailed = true;
            sound.dCutStart = 0;
            sound.dCutEnd = 0;
            sound.strReason = placeReasons[i];
        }
        if (sound.bFailed)
            report.results.failures.append({SoundName(sound.item), sound.strReason, i});
        else
            ++report.results.nDone;
        report.sounds.append(sound);
    }
    if (request.dThreshold == kDefaultSilenceThreshold)
        KeepFigures(items, outcomes, placeReasons);
    if (report.bCancelled)
        progress.SetDetailText(QCoreApplication::translate("Loudness", "Trimming was stopped"));
    else
        progress.SetDetailText(
            report.results.failures.isEmpty()
                ? QCoreApplication::translate("Loudness", "Every sound is trimmed")
                : SoundFailureText(report.results, nCount));
    return report;
}

TrimRequest ConfiguredTrim() {
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                             QStringLiteral("Quorvi"), QStringLiteral("Common"));
    TrimRequest request;
    request.dThreshold =
        Setting(settings, "Loudness/SilenceThreshold", kDefaultSilenceThreshold, -90.0, -20.0);
    request.dMargin = Setting(settings, "Loudness/TrimMargin", 0.2, 0.0, 5.0);
    return request;
}
