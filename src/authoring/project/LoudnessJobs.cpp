/*
 * Encodes MP3 sounds again at the format they already have, and runs such jobs over a list of
 * sounds in batches. The format comes from the first frame header and the measured figures, and
 * steers an ffmpeg to lame pipe that fills a side copy through its descriptor. Jobs write side
 * copies and outcomes by index; after each batch the copies are put in place, with a reason kept
 * for each that could not be. The figures go to the cache last, since that step needs both the
 * outcomes and those reasons.
 */
#include "authoring/project/LoudnessJobs.h"

#include "authoring/project/LoudnessCache.h"
#include "authoring/project/Mp3StreamInfo.h"
#include "authoring/project/SoundToolPrograms.h"
#include "authoring/project/SoundToolsInternal.h"
#include "platform/Corvex.h"
#include "platform/ParallelJobs.h"
#include "platform/ProcessRunner.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <sys/statvfs.h>

using namespace SideCopy;
using namespace SoundToolsInternal;

namespace LoudnessJobs {

QString SoundName(const LoudnessItem& item) {
    return item.strName.isEmpty() ? QFileInfo(item.strPath).fileName() : item.strName;
}

ResultOf<SoundFormat> FormatOf(const QString& strPath, const LoudnessFigures& figures) {
    const std::optional<Mp3StreamInfo> info = ReadMp3Header(strPath);
    if (!info)
        return ResultOf<SoundFormat>::Fail(QCoreApplication::translate(
            "Loudness", "not an MP3 sound: no MPEG audio frame was found"));
    // The header tables hold 0 for a free-format or reserved index, which leaves no rate to give
    // lame for -b or -s.
    if (info->nBitRate <= 0 || info->nSampleRate <= 0)
        return ResultOf<SoundFormat>::Fail(QCoreApplication::translate(
            "Loudness", "its bit rate or sample rate cannot be read from its frames"));
    SoundFormat format;
    format.nKbps = info->nBitRate;
    format.nHz = info->nSampleRate;
    // The count comes from the decoded samples, not the header, and anything but 1 is encoded as
    // two channels.
    format.nChannels = figures.nChannels == 1 ? 1 : 2;
    // Stereo, joint stereo, dual channel, as its frames say.
    static const QString kModes[] = {QStringLiteral("s"), QStringLiteral("j"), QStringLiteral("d")};
    // The header mode is two bits, 0 to 3, and 3 means mono. Should the figures not say one
    // channel while the header says 3, the clamp makes it 2 ("d") instead of reading past the
    // table.
    format.strMode =
        format.nChannels == 1 ? QStringLiteral("m") : kModes[std::clamp(info->nChannelMode, 0, 2)];
    return ResultOf<SoundFormat>::Ok(format);
}

// /proc/self/fd names a descriptor of whichever process opens the path, so this holds here, and in
// a child only when it inherited the descriptor under the same number.
QString SidePath(const SideFile& side) {
    return side.strPath.isEmpty() ? QStringLiteral("/proc/self/fd/%1").arg(side.nFd) : side.strPath;
}

QString EncodeBeside(const LoudnessItem& item, const SoundFormat& format, const QString& strFilter,
                     const QString& strEmpty, SideFile* pSide) {
    if (QString strError = CopyBeside(strEmpty, item.strPath, pSide, SideName::NotNeeded);
        !strError.isEmpty())
        return strError;
    // lame takes kHz: 48000 becomes "48", while 44100 leaves 100 over and becomes "44.100", 22050
    // "22.050".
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
    // Raw samples carry no header, so rate, width, sign and byte order here must match the
    // decoder's s16le, -ar and -ac; change one side and the other must follow. --resample at the
    // input rate keeps lame from picking a lower output rate of its own at low bit rates.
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
    // The decoder is looked at first, so its reason is the one given when both programs failed.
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
        // Asked while the side copy still takes up its space: after DropSide the disk could seem
        // to have room. No free blocks or no free inodes both count as full.
        const bool bFull =
            ::fstatvfs(pSide->nFd, &st) == 0 && (st.f_bavail == 0 || st.f_favail == 0);
        strReason = bFull ? CannotWriteText(QFileInfo(item.strPath).absolutePath(), ENOSPC)
                          : ToolFailedText(QStringLiteral("lame"), output.sink);
    } else if (output.nBytes == 0) {
        // Both programs can end with 0 although no sample went through, for instance when the
        // filter cuts everything away.
        strReason =
            QCoreApplication::translate("Loudness", "no sound to encode: it decodes to no samples");
    }
    if (!strReason.isEmpty())
        DropSide(*pSide);
    return strReason;
}
bool RunOnSounds(const QList<LoudnessItem>& items, int nJobs,
                 const std::function<bool()>& cancelled, ISoundProgress& progress,
                 const std::function<QString(const QString&, int, int)>& doneText,
                 const std::function<void(int, SideFile&, JobOutcome&)>& job,
                 std::vector<JobOutcome>& outcomes, QStringList& placeReasons) {
    const int nCount = static_cast<int>(items.size());
    // Sized before any job starts, since jobs running at once write to their own elements without
    // a lock; nothing may resize it during the run.
    outcomes.assign(static_cast<size_t>(nCount), JobOutcome());
    placeReasons = QStringList(nCount);
    // A run cancelled beforehand does no batch at all and returns false, with every outcome not
    // run.
    std::atomic<bool> bStop{cancelled && cancelled()};
    const int nBatchSize = BatchPart();
    for (int nFirst = 0; nFirst < nCount && !bStop; nFirst += nBatchSize) {
        const int nBatch = std::min(nBatchSize, nCount - nFirst);
        // Made anew for each batch and indexed by k alone, while items, outcomes and placeReasons
        // go by nFirst + k. With batches of 10, the third sound of the second batch is sides[2]
        // but outcomes[12].
        std::vector<SideFile> sides(static_cast<size_t>(nBatch));
        QStringList targets;
        for (int k = 0; k < nBatch; ++k)
            targets.append(items[nFirst + k].strPath);
        RunJobsInOrder(
            nBatch, nJobs,
            [&](int k) {
                // The flag is read only as a job starts: one already running finishes, and its
                // side copy is still placed.
                if (bStop)
                    return;
                JobOutcome& outcome = outcomes[static_cast<size_t>(nFirst + k)];
                outcome.bRun = true;
                job(nFirst + k, sides[static_cast<size_t>(k)], outcome);
            },
            [&](int k) {
                // A sound skipped by the stop is neither named nor counted as a step.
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
        // Reached after a cancel too, so sounds finished in this batch keep their new versions;
        // the loop condition then ends the run. It must come after the jobs, which fill the sides.
        PlaceSides(sides, targets, placeReasons, nFirst);
    }
    // A cancel noticed at the very last sound also gives false, although every sound ran.
    return !bStop;
}

void KeepFigures(const QList<LoudnessItem>& items, const std::vector<JobOutcome>& outcomes,
                 const QStringList& placeReasons) {
    CLoudnessCache cache;
    bool bAny = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const JobOutcome& outcome = outcomes[static_cast<size_t>(i)];
        // A sound that could not be put in place still has its old file, so figures measured on
        // the new version would be wrong for it.
        if (!outcome.bRun || !outcome.bMeasured || !placeReasons[i].isEmpty())
            continue;
        // The key is taken from the file now at the path, so this has to run after RunOnSounds has
        // placed the new versions.
        const std::optional<LoudnessCacheKey> key = LoudnessKeyOf(items[i].strPath);
        if (!key)
            continue;
        // Loaded once, before the first Put; a run with nothing to keep neither reads nor writes
        // the cache.
        if (!bAny)
            cache.Load();
        bAny = true;
        cache.Put(items[i].strPath, *key, outcome.figures);
    }
    if (bAny)
        cache.Save(); // a cache that cannot be written only costs the next look its time
}

// The file is removed when *pEmpty goes, so the caller must hold on to it until the last
// EncodeBeside has copied from it.
QString CreateEmpty(CMadeSound* pEmpty) {
    if (!pEmpty->Create(QStringLiteral("loudness.tmp"), QStringLiteral(".mp3")))
        return CannotWriteText(Corvex::GetAppTempPath(), errno);
    return {};
}

QString MissingTool(const QStringList& tools) {
    for (const QString& strTool : tools) {
        if (ToolIsMissing(strTool))
            return MissingToolText(strTool);
    }
    return {};
}

} // namespace LoudnessJobs
