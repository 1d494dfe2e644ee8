#include "authoring/project/SoundMaking.h"

#include "authoring/project/AudioFileNames.h"
#include "authoring/project/Mp3StreamInfo.h"
#include "authoring/project/SoundToolPrograms.h"
#include "authoring/project/SoundToolsInternal.h"
#include "platform/Corvex.h"
#include "platform/ProcessRunner.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <unistd.h>

using namespace SoundToolsInternal;

namespace {

// The demuxers of audio files: a playlist or a concatenation list, which would read other
// files, is never opened.
const QString kAudioDemuxers = QStringLiteral(
    "wav,w64,flac,ogg,mov,aiff,mp3,aac,matroska,webm,asf,amr,caf,au,wv,ape,tta,mpc,mpc8");

// "1:02:03" or "2:03".
QString LengthText(double dSeconds) {
    const auto nSeconds = static_cast<qint64>(std::ceil(dSeconds));
    const QString strMinutes =
        QStringLiteral("%1:%2")
            .arg(nSeconds / 60 % 60, nSeconds >= 3600 ? 2 : 1, 10, QChar(u'0'))
            .arg(nSeconds % 60, 2, 10, QChar(u'0'));
    return nSeconds >= 3600 ? QString::number(nSeconds / 3600) + u':' + strMinutes : strMinutes;
}

QString TooLongText(const QString& strSource, const QString& strLength, int nMaxMinutes) {
    return QCoreApplication::translate("SoundTools",
                                       "%1 lasts %2, longer than the %3 minutes a sound may last")
        .arg(QFileInfo(strSource).fileName(), strLength)
        .arg(nMaxMinutes);
}

// What the decoder's prober tells of a file before it is decoded.
struct SourceFacts {
    QString strReason;    // why it cannot be decoded; empty when it can
    double dSeconds = -1; // its length; below 0 when the file does not say
    int nChannels = 0;    // of its first sound stream
};

QString NotASoundFileText(const QString& strSource) {
    return QCoreApplication::translate("SoundTools", "%1: not a sound")
        .arg(QFileInfo(strSource).fileName());
}

// The reader's words when a file is none it reads ("ffmpeg could not decode the sound: ..."). A
// file named as an MP3 that is none and that the decoder cannot read either is no sound at all (a
// picture, a text, an empty file): the decoder's words would only puzzle.
QString DecoderFailedText(const QString& strOutput, const QString& strInput) {
    if (IsMp3FileName(strInput))
        return NotASoundFileText(strInput);
    const QString strReason = DecoderReason(strOutput, strInput);
    return strReason.isEmpty()
               ? QCoreApplication::translate("SoundTools", "ffmpeg could not decode the sound")
               : QCoreApplication::translate("SoundTools", "ffmpeg could not decode the sound: %1")
                     .arg(strReason);
}

SourceFacts ProbeSource(const QString& strInput) {
    SourceFacts facts;
    const CapturedOutput output = RunAndCapture(
        FindTool(QStringLiteral("ffprobe")),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-protocol_whitelist"),
         QStringLiteral("file"), QStringLiteral("-format_whitelist"), kAudioDemuxers,
         QStringLiteral("-select_streams"), QStringLiteral("a:0"), QStringLiteral("-show_entries"),
         QStringLiteral("stream=channels:format=duration"), QStringLiteral("-of"),
         QStringLiteral("default=noprint_wrappers=1"), QStringLiteral("file:") + strInput},
        Corvex::GetAppFilePath());
    if (!output.bStarted) {
        facts.strReason = MissingToolText(QStringLiteral("ffprobe"));
        return facts;
    }
    if (output.nExitCode != 0) {
        facts.strReason = DecoderFailedText(output.strText, strInput);
        return facts;
    }
    for (const QString& strLine : output.strText.split(u'\n', Qt::SkipEmptyParts)) {
        if (strLine.startsWith(QStringLiteral("channels=")))
            facts.nChannels = strLine.mid(9).trimmed().toInt();
        else if (strLine.startsWith(QStringLiteral("duration="))) {
            bool bOk = false;
            const double dSeconds = strLine.mid(9).trimmed().toDouble(&bOk);
            if (bOk && dSeconds >= 0)
                facts.dSeconds = dSeconds;
        }
    }
    if (facts.nChannels <= 0)
        facts.strReason = NotASoundFileText(strInput);
    return facts;
}

// lame's arguments for raw 16-bit samples on its standard input at nHz, then the encoding.
QStringList RawEncoderArgs(int nHz, int nChannels, const SoundEncoding& encoding,
                           const QString& strOutput) {
    QStringList args{QStringLiteral("--noreplaygain"),
                     QStringLiteral("-r"),
                     QStringLiteral("-s"),
                     QString::number(nHz / 1000.0, 'f', nHz % 1000 == 0 ? 0 : 3),
                     QStringLiteral("--bitwidth"),
                     QStringLiteral("16"),
                     QStringLiteral("--signed"),
                     QStringLiteral("--little-endian")};
    // One channel is taken as one; two as a file of two is encoded.
    if (nChannels == 1)
        args << QStringLiteral("-m") << QStringLiteral("m");
    else
        args << QStringLiteral("-m") << QStringLiteral("s") << QStringLiteral("-m")
             << QStringLiteral("d");
    args << QStringLiteral("-b") << encoding.strKbps << QStringLiteral("--resample")
         << encoding.strKhz << QStringLiteral("-") << strOutput;
    return args;
}

// Decodes a file of any audio format and encodes it into the empty file open as nOutFd: the
// decoder's samples go to the encoder through a pipe, so that nothing but the MP3 is written,
// whatever the length.
QString DecodeAndEncode(const QString& strSource, const SoundEncoding& encoding,
                        const SoundMakingProgress& onProgress, int nOutFd) {
    if (ToolIsMissing(QStringLiteral("ffmpeg")))
        return MissingToolText(QStringLiteral("ffmpeg"));
    if (ToolIsMissing(QStringLiteral("ffprobe")))
        return MissingToolText(QStringLiteral("ffprobe"));
    // Only a plain file: a pipe or a device named like a sound would keep the decoder waiting.
    QString strError;
    const int nFd = OpenPlainFile(strSource, false, &strError);
    if (nFd < 0)
        return strError;
    ::close(nFd);
    const QString strInput = ToolFileArgument(strSource);
    const SourceFacts facts = ProbeSource(strInput);
    if (!facts.strReason.isEmpty())
        return facts.strReason;
    const int nMaxMinutes = std::max(encoding.nMaxMinutes, 1);
    const double dMaxSeconds = nMaxMinutes * 60.0;
    if (facts.dSeconds > dMaxSeconds)
        return TooLongText(strSource, LengthText(facts.dSeconds), nMaxMinutes);
    if (ToolIsMissing(QStringLiteral("lame")))
        return MissingToolText(QStringLiteral("lame"));
    const int nHz =
        std::max(static_cast<int>(std::lround(encoding.strKhz.toDouble() * 1000)), 8000);
    const int nChannels = facts.nChannels == 1 ? 1 : 2;
    // "file:" before the input: a name with ":" is never taken for another protocol, and the
    // absolute path never for an option.
    const QStringList decoderArgs{QStringLiteral("-nostdin"),
                                  QStringLiteral("-hide_banner"),
                                  QStringLiteral("-loglevel"),
                                  QStringLiteral("error"),
                                  QStringLiteral("-protocol_whitelist"),
                                  QStringLiteral("file"),
                                  QStringLiteral("-format_whitelist"),
                                  kAudioDemuxers,
                                  QStringLiteral("-i"),
                                  QStringLiteral("file:") + strInput,
                                  QStringLiteral("-vn"),
                                  QStringLiteral("-map"),
                                  QStringLiteral("0:a:0"),
                                  QStringLiteral("-map_metadata"),
                                  QStringLiteral("-1"),
                                  QStringLiteral("-ac"),
                                  QString::number(nChannels),
                                  QStringLiteral("-ar"),
                                  QString::number(nHz),
                                  QStringLiteral("-f"),
                                  QStringLiteral("s16le"),
                                  QStringLiteral("pipe:1")};
    const qint64 nBytesPerSecond = static_cast<qint64>(nHz) * nChannels * 2;
    const qint64 nTotalMs = facts.dSeconds > 0 ? static_cast<qint64>(facts.dSeconds * 1000) : 0;
    bool bTooLong = false;
    const PipedOutput output = RunPiped(
        FindTool(QStringLiteral("ffmpeg")), decoderArgs, FindTool(QStringLiteral("lame")),
        RawEncoderArgs(nHz, nChannels, encoding, PassedFdPath()), 0,
        [&](qint64 nBytes) {
            // A file that says less than it holds is bounded all the same.
            if (nBytes > static_cast<qint64>(dMaxSeconds + 1) * nBytesPerSecond) {
                bTooLong = true;
                return false;
            }
            if (onProgress)
                onProgress(nBytes * 1000 / nBytesPerSecond, nTotalMs);
            return true;
        },
        Corvex::GetAppFilePath(), nOutFd);
    if (bTooLong)
        return TooLongText(
            strSource,
            QCoreApplication::translate("SoundTools", "more than %1").arg(LengthText(dMaxSeconds)),
            nMaxMinutes);
    if (!output.source.bStarted || output.source.nExitCode != 0)
        return output.source.bStarted ? DecoderFailedText(output.source.strText, strInput)
                                      : MissingToolText(QStringLiteral("ffmpeg"));
    if (!output.sink.bStarted || output.sink.nExitCode != 0)
        return ToolFailedText(QStringLiteral("lame"), output.sink);
    if (output.nBytes == 0)
        return NotASoundFileText(strSource);
    return {};
}

// Speaks a text into the empty file open as nOutFd: the synthesiser's wave goes to the encoder
// through a pipe.
QString SpeakAndEncode(const ImportItem& item, const SoundEncoding& encoding,
                       const SoundMakingProgress& onProgress, int nOutFd) {
    if (const QString strProblem = SpeechProblem(item.strText, item.strVoice, item.nSpeed);
        !strProblem.isEmpty())
        return strProblem;
    if (ToolIsMissing(QStringLiteral("espeak-ng")))
        return MissingToolText(QStringLiteral("espeak-ng"));
    if (ToolIsMissing(QStringLiteral("lame")))
        return MissingToolText(QStringLiteral("lame"));
    // The text is one argument after "--": never an option, never seen by a shell. A NUL would
    // end it early.
    QString strText = item.strText;
    strText.replace(QChar(u'\0'), QChar(u' '));
    const QStringList args{QStringLiteral("-b"),
                           QStringLiteral("1"),
                           QStringLiteral("-v"),
                           item.strVoice,
                           QStringLiteral("-s"),
                           QString::number(item.nSpeed),
                           QStringLiteral("--stdout"),
                           QStringLiteral("--"),
                           strText};
    // The synthesiser speaks one channel at 22.05 kHz, after a wave header of 44 bytes.
    constexpr int kSpeechHz = 22050;
    constexpr qint64 kWaveHeader = 44;
    const PipedOutput output = RunPiped(
        FindTool(QStringLiteral("espeak-ng")), args, FindTool(QStringLiteral("lame")),
        RawEncoderArgs(kSpeechHz, 1, encoding, PassedFdPath()), kWaveHeader,
        [&](qint64 nBytes) {
            if (onProgress)
                onProgress(nBytes * 1000 / (kSpeechHz * 2), 0);
            return true;
        },
        Corvex::GetAppFilePath(), nOutFd);
    if (!output.source.bStarted || output.source.nExitCode != 0) {
        if (!output.source.bStarted)
            return MissingToolText(QStringLiteral("espeak-ng"));
        const QString strReason = DecoderReason(output.source.strText);
        return strReason.isEmpty()
                   ? QCoreApplication::translate("SoundTools", "espeak-ng could not speak the text")
                   : QCoreApplication::translate("SoundTools",
                                                 "espeak-ng could not speak the text: %1")
                         .arg(strReason);
    }
    if (!output.sink.bStarted || output.sink.nExitCode != 0)
        return ToolFailedText(QStringLiteral("lame"), output.sink);
    return {};
}

} // namespace

namespace SoundToolsInternal {

QString MakingProgressText(const QString& strName, qint64 nDoneMs, qint64 nTotalMs) {
    return nTotalMs > 0
               ? QCoreApplication::translate("SoundTools", "Decoding %1: %2 of %3")
                     .arg(strName, LengthText(nDoneMs / 1000.0), LengthText(nTotalMs / 1000.0))
               : QCoreApplication::translate("SoundTools", "Making %1: %2 so far")
                     .arg(strName, LengthText(nDoneMs / 1000.0));
}

} // namespace SoundToolsInternal

bool NeedsMaking(const ImportItem& item) {
    return !item.strText.isEmpty() || !IsMp3FileName(item.strSource);
}

bool MustBeMade(const ImportItem& item) {
    return NeedsMaking(item) || !IsPlayableMp3(item.strSource);
}

QString NotASoundText(const ImportItem& item) {
    if (!item.strText.isEmpty())
        return QCoreApplication::translate("SoundTools", "the text gives no sound");
    return NotASoundFileText(item.strSource);
}

Result MakeSound(const ImportItem& item, const SoundEncoding& encoding, int nOutFd,
                 const SoundMakingProgress& onProgress) {
    const QString strReason = item.strText.isEmpty()
                                  ? DecodeAndEncode(item.strSource, encoding, onProgress, nOutFd)
                                  : SpeakAndEncode(item, encoding, onProgress, nOutFd);
    if (!strReason.isEmpty())
        return Result::Fail(strReason);
    // A source of no samples (or a text of nothing to say) encodes to frames that play nothing.
    if (!IsPlayableMp3(QStringLiteral("/proc/self/fd/%1").arg(nOutFd)))
        return Result::Fail(NotASoundText(item));
    return Result::Ok();
}

Result MakeSound(const ImportItem& item, const SoundEncoding& encoding, CMadeSound* pSound,
                 const SoundMakingProgress& onProgress) {
    if (const Result created = pSound->Create(QStringLiteral("covert.tmp"), QStringLiteral(".mp3"));
        !created)
        return Result::Fail(CannotWriteText(Corvex::GetAppTempPath(), errno));
    const Result made = MakeSound(item, encoding, pSound->Fd(), onProgress);
    if (!made)
        pSound->Release();
    return made;
}

Result EncodeMadeSound(const QString& strWave, const SoundEncoding& encoding, CMadeSound* pMp3) {
    pMp3->Release();
    if (ToolIsMissing(QStringLiteral("lame")))
        return Result::Fail(MissingToolText(QStringLiteral("lame")));
    QString strReason;
    if (!EncodeToTemporary(strWave, encoding.strKbps, encoding.strKhz, nullptr, &strReason, pMp3))
        return Result::Fail(strReason);
    if (!IsPlayableMp3(pMp3->Path())) {
        pMp3->Release();
        return Result::Fail(QCoreApplication::translate("SoundTools", "the take gives no sound"));
    }
    return Result::Ok();
}
