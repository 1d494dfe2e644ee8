#include "authoring/project/SoundTools.h"

#include "authoring/project/Mp3StreamInfo.h"
#include "authoring/project/ProjectFolder.h"
#include "platform/Corvex.h"
#include "platform/ParallelJobs.h"
#include "platform/SafeFile.h"
#include "shared/IniFile.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"
#include "shared/TextFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

// Sounds copied beside their targets before one flush of the file system puts them all on the
// disk: each side copy stays open (and locked) until it takes its name, so a batch goes in parts
// that stay well inside the open-file limit. Each part costs a flush of the whole file system,
// so a part takes a quarter of the limit when that is more than the usual 256 files.
int BatchPart() {
    static const int nPart = [] {
        constexpr int kLeast = 256;
        constexpr int kMost = 4096;
        struct rlimit limit {};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
            return kLeast;
        return static_cast<int>(std::clamp<rlim_t>(limit.rlim_cur / 4, kLeast, kMost));
    }();
    return nPart;
}

// The tools run in the program folder, so a relative name would be looked up there; the full
// path also never starts with "-", which the tools would take for an option.
QString ToolFileArgument(const QString& strFile) {
    return QFileInfo(strFile).absoluteFilePath();
}

// Both names are the same file: replacing the target would first remove the source. The device
// and inode are compared, which also catches a hard link, without resolving every path.
bool IsSameFile(const QString& strSource, const QString& strTarget) {
    struct stat source {};
    struct stat target {};
    return ::stat(QFile::encodeName(strSource).constData(), &source) == 0 &&
           ::stat(QFile::encodeName(strTarget).constData(), &target) == 0 &&
           source.st_dev == target.st_dev && source.st_ino == target.st_ino;
}

QString SystemText(int nErrno) {
    return QString::fromLocal8Bit(std::strerror(nErrno));
}

// A tool is missing when neither the program folder nor the path has it: then no sound is
// touched, and the user learns which program to install.
bool ToolIsMissing(const QString& strName) {
    const QString strTool = FindTool(strName);
    return !strTool.contains(u'/') && QStandardPaths::findExecutable(strTool).isEmpty();
}

QString MissingToolText(const QString& strName) {
    return QCoreApplication::translate(
               "SoundTools", "%1 was not found (install it, or put it in the program folder)")
        .arg(strName);
}

// What a tool's failure means for the user: a tool that did not start is missing; lame that
// failed with a full temporary folder did not fail on the sound.
QString ToolFailedText(const QString& strName, const CapturedOutput& output,
                       const QString& strTempFolder = {}) {
    if (!output.bStarted)
        return MissingToolText(strName);
    struct statvfs st {};
    if (!strTempFolder.isEmpty() &&
        ::statvfs(QFile::encodeName(strTempFolder).constData(), &st) == 0 &&
        (st.f_bavail == 0 || st.f_favail == 0))
        return QCoreApplication::translate("SoundTools", "the temporary folder %1 is full")
            .arg(strTempFolder);
    if (strName == QStringLiteral("lame"))
        return QCoreApplication::translate("SoundTools", "lame could not encode the sound");
    return QCoreApplication::translate("SoundTools", "mp3gain could not normalise the sound");
}

QString CannotWriteText(const QString& strFolder, int nErrno) {
    return QCoreApplication::translate("SoundTools", "cannot write in %1: %2")
        .arg(strFolder, SystemText(nErrno));
}

// A copy of a sound beside its target, open until it takes the target's name. A copy that a
// tool works on by its name has a hidden one (strPath), locked so that the next run's clean-up
// never takes it for a leftover; any other has none until it takes the target's (strPath empty),
// so that an interrupted run leaves nothing behind.
struct SideFile {
    QString strPath;
    int nFd = -1;
    bool IsHeld() const { return nFd >= 0; }
};

// Whether a tool (the normaliser) is to work on a side copy by its name.
enum class SideName { NotNeeded, Needed };

// mp3gain writes its new file under the side copy's name with "TMP" for the extension.
QString NormaliserTemporary(const QString& strSide) {
    return strSide.chopped(3) + QStringLiteral("TMP");
}

// Removes the side copy (and what a normaliser killed on it left), then lets go of its lock.
void DropSide(SideFile& side) {
    if (!side.strPath.isEmpty()) {
        QFile::remove(side.strPath);
        QFile::remove(NormaliserTemporary(side.strPath));
    }
    if (side.nFd >= 0)
        ::close(side.nFd);
    side = {};
}

// The side copy now holds the target's name; its lock goes with the descriptor.
void KeepSide(SideFile& side) {
    if (side.nFd >= 0)
        ::close(side.nFd);
    side = {};
}

// Copies the bytes of a plain file opened by OpenPlainFileToRead (closed here) into a file the
// caller made, flushed to the disk when bFlush says so. QFile::copy is not used: a batch flushes
// all its copies in one go. Empty on success, otherwise the reason.
QString CopyOpenFile(const QString& strSource, int nIn, std::int64_t nSize, int nOut, bool bFlush,
                     const QString& strFolder) {
    QString strError;
    // One buffer for every copy: a batch import copies thousands of small files.
    static thread_local std::vector<char> buffer(256 * 1024);
    const long nBuffer = static_cast<long>(buffer.size());
    std::int64_t nCopied = 0;
    // The kernel copies within a file system without the bytes passing through here. It stops at
    // the first refusal (another file system, an old kernel, an error): the copy goes on from
    // there by reading and writing, which then names any error. A call that copies nothing before
    // the file's size is reached goes on that way too: some file systems say nothing where they
    // mean "not here".
    for (;;) {
        const ssize_t nDone = ::copy_file_range(nIn, nullptr, nOut, nullptr, 1 << 30, 0);
        if (nDone < 0 && errno == EINTR)
            continue;
        if (nDone <= 0 && (nDone < 0 || nCopied < nSize))
            break;
        nCopied += nDone;
        if (nDone == 0 || nCopied >= nSize) {
            // As with a short read below: the size the file had when it was opened is its end.
            ::close(nIn);
            if (bFlush && ::fsync(nOut) != 0)
                strError = CannotWriteText(strFolder, errno);
            return strError;
        }
    }
    for (;;) {
        const long nRead = ReadPlainFile(nIn, buffer.data(), nBuffer);
        if (nRead < 0) {
            strError = QCoreApplication::translate("SoundTools", "cannot read %1: %2")
                           .arg(strSource, SystemText(errno));
            break;
        }
        if (nRead == 0)
            break;
        for (ssize_t nDone = 0; strError.isEmpty() && nDone < nRead;) {
            const ssize_t nWritten =
                ::write(nOut, buffer.data() + nDone, static_cast<size_t>(nRead - nDone));
            if (nWritten < 0 && errno == EINTR)
                continue;
            if (nWritten <= 0)
                strError = CannotWriteText(strFolder, nWritten < 0 ? errno : ENOSPC);
            else
                nDone += nWritten;
        }
        if (!strError.isEmpty())
            break;
        nCopied += nRead;
        // A short read that reaches the size the file had when it was opened is its end: the
        // read that would say so is spared.
        if (nRead < nBuffer && nCopied >= nSize)
            break;
    }
    ::close(nIn);
    if (strError.isEmpty() && bFlush && ::fsync(nOut) != 0)
        strError = CannotWriteText(strFolder, errno);
    return strError;
}

QString CopyBytes(const QString& strSource, int nOut, bool bFlush, const QString& strFolder) {
    QString strError;
    struct stat st {};
    const int nIn = OpenPlainFileToRead(strSource, &st, &strError);
    if (nIn < 0)
        return strError;
    return CopyOpenFile(strSource, nIn, st.st_size, nOut, bFlush, strFolder);
}

// An empty side copy for strTarget in its folder strFolder, held in *pSide: without a name unless a
// tool needs one (or the file system cannot make a file without one). A named one ends in ".mp3" so
// that the normaliser's own file is named after it. Empty on success, otherwise the reason.
QString CreateSide(const QString& strTarget, const QString& strFolder, SideName name,
                   SideFile* pSide) {
    if (name == SideName::NotNeeded) {
        pSide->nFd = CreateUnnamedFile(strFolder);
        if (pSide->nFd >= 0)
            return {};
    }
    TemporaryFile temporary;
    if (!CreateTemporaryBeside(strTarget, &temporary, QStringLiteral(".mp3")))
        return CannotWriteText(strFolder, errno);
    pSide->strPath = temporary.strPath;
    pSide->nFd = temporary.nFd;
    return {};
}

// The first half of a copy into place: the copy beside the target (CreateSide), held, not yet
// flushed. Empty on success, otherwise the reason (and nothing is left).
QString CopyBeside(const QString& strSource, const QString& strTarget, SideFile* pSide,
                   SideName name, bool bFlush = false) {
    const QString strFolder = QFileInfo(strTarget).absolutePath();
    if (QString strError = CreateSide(strTarget, strFolder, name, pSide); !strError.isEmpty())
        return strError;
    const QString strError = CopyBytes(strSource, pSide->nFd, bFlush, strFolder);
    if (!strError.isEmpty())
        DropSide(*pSide);
    return strError;
}

// CopyBeside from a source already open (by OpenPlainFileToRead; closed here), for no tool.
QString CopyOpenBeside(const QString& strSource, int nIn, std::int64_t nSize,
                       const QString& strTarget, SideFile* pSide) {
    const QString strFolder = QFileInfo(strTarget).absolutePath();
    if (QString strError = CreateSide(strTarget, strFolder, SideName::NotNeeded, pSide);
        !strError.isEmpty()) {
        ::close(nIn);
        return strError;
    }
    const QString strError = CopyOpenFile(strSource, nIn, nSize, pSide->nFd, false, strFolder);
    if (!strError.isEmpty())
        DropSide(*pSide);
    return strError;
}

// The copy of a batch import without normalising: the source is opened first, and what that
// tells of it also says whether it is the target itself (then nothing is copied: *pInPlace).
QString CopyUnlessSame(const QString& strSource, const QString& strTarget, SideFile* pSide,
                       bool* pInPlace) {
    struct stat source {};
    const int nIn = OpenPlainFileToRead(strSource, &source, nullptr);
    if (nIn < 0) {
        // Not a plain file, or not there: as before the source was opened.
        *pInPlace = IsSameFile(strSource, strTarget);
        return *pInPlace ? QString() : CopyBeside(strSource, strTarget, pSide, SideName::NotNeeded);
    }
    struct stat target {};
    if (::stat(QFile::encodeName(strTarget).constData(), &target) == 0 &&
        source.st_dev == target.st_dev && source.st_ino == target.st_ino) {
        ::close(nIn);
        *pInPlace = true;
        return {};
    }
    return CopyOpenBeside(strSource, nIn, source.st_size, strTarget, pSide);
}

// Normalises a side copy with mp3gain. mp3gain puts a new file in the copy's place, which is
// then held instead of the old one. Empty on success, otherwise the reason.
QString NormaliseSide(SideFile& side, int nOffset) {
    const QStringList args{QStringLiteral("/r"), QStringLiteral("/c"), QStringLiteral("/d"),
                           QString::number(nOffset), ToolFileArgument(side.strPath)};
    const CapturedOutput output =
        RunAndCapture(FindTool(QStringLiteral("mp3gain")), args, Corvex::GetAppFilePath());
    if (!output.bStarted || output.nExitCode != 0)
        return ToolFailedText(QStringLiteral("mp3gain"), output);
    const int nFd = OpenPlainFile(side.strPath, false, nullptr);
    if (nFd < 0)
        return QCoreApplication::translate("SoundTools", "mp3gain could not normalise the sound");
    ::flock(nFd, LOCK_EX);
    ::close(side.nFd);
    side.nFd = nFd;
    return {};
}

// Normalises a side copy; when the normaliser fails (a sound too short for it, or a killed tool),
// the copy is made again from strSource, so that the sound still arrives, not normalised. The
// reason the sound is not normalised, empty when it is; the side copy is not held when even the
// copy failed.
QString NormaliseSideOrCopyAgain(SideFile& side, int nOffset, const QString& strSource,
                                 const QString& strTarget) {
    const QString strReason = NormaliseSide(side, nOffset);
    if (strReason.isEmpty())
        return {};
    DropSide(side);
    const QString strCopy = CopyBeside(strSource, strTarget, &side, SideName::NotNeeded);
    if (!strCopy.isEmpty())
        return strCopy;
    return QCoreApplication::translate("SoundTools", "%1; the sound was taken without normalising")
        .arg(strReason);
}

// The side copy takes strTarget's name in one step; false with errno when it cannot.
bool NameSide(const SideFile& side, const QString& strTarget) {
    if (side.strPath.isEmpty())
        return bool(NameUnnamedFile(side.nFd, strTarget));
    return Corvex::RenameFile(side.strPath, strTarget);
}

// Puts held side copies in their targets' places: one flush of each file system first, the
// folders after. Each one's reason when it could not take its name goes to reasons[nFirst + i];
// the side copies are let go.
void PlaceSides(std::vector<SideFile>& sides, const QStringList& targets, QStringList& reasons,
                qsizetype nFirst) {
    QSet<QString> folders;
    for (size_t i = 0; i < sides.size(); ++i) {
        if (sides[i].IsHeld())
            folders.insert(QFileInfo(targets[static_cast<qsizetype>(i)]).absolutePath());
    }
    for (const QString& strFolder : folders)
        Corvex::SyncFileSystem(strFolder);
    for (size_t i = 0; i < sides.size(); ++i) {
        SideFile& side = sides[i];
        if (!side.IsHeld())
            continue;
        const QString& strTarget = targets[static_cast<qsizetype>(i)];
        if (NameSide(side, strTarget)) {
            KeepSide(side);
        } else {
            reasons[nFirst + static_cast<qsizetype>(i)] =
                QCoreApplication::translate("SoundTools", "the sound could not take its name: %1")
                    .arg(SystemText(errno));
            DropSide(side);
        }
    }
    for (const QString& strFolder : folders)
        Corvex::SyncFolder(strFolder);
}

} // namespace

QString RunMp3Gain(const QString& strFile, int nOffset) {
    const QStringList args{QStringLiteral("/r"), QStringLiteral("/c"), QStringLiteral("/d"),
                           QString::number(nOffset), ToolFileArgument(strFile)};
    return RunAndCapture(FindTool(QStringLiteral("mp3gain")), args, Corvex::GetAppFilePath())
        .strText;
}

QString SoundFailureText(const SoundResults& results, int nCount, int nNames) {
    // Grouped by reason, in the order the reasons first came up.
    QStringList reasons;
    QHash<QString, QStringList> names;
    for (const SoundFailure& failure : results.failures) {
        if (!names.contains(failure.strReason))
            reasons.append(failure.strReason);
        names[failure.strReason].append(failure.strSound);
    }
    QStringList parts;
    int nShown = 0;
    for (const QString& strReason : reasons) {
        const QStringList& list = names[strReason];
        const int nTake = std::min(static_cast<int>(list.size()), std::max(nNames - nShown, 1));
        nShown += nTake;
        QString strNames = list.mid(0, nTake).join(QStringLiteral(", "));
        if (nTake < list.size())
            strNames +=
                QCoreApplication::translate("SoundTools", " and %1 more").arg(list.size() - nTake);
        parts.append(strNames + QStringLiteral(": ") + strReason);
    }
    return QCoreApplication::translate("SoundTools", "%1 of %2 sounds failed: %3")
        .arg(results.failures.size())
        .arg(nCount)
        .arg(parts.join(QStringLiteral("; ")));
}

namespace {

// Encodes strFile into a fresh temporary of this run's own in the private temporary folder,
// held and locked while lame writes it: runs side by side, or two windows converting at once,
// never share one, and nothing an earlier run left there can be taken for this run's output.
// Its path when lame finished it (the caller removes it and lets go of *pHeld), empty otherwise;
// the reason in *pReason, what the tool printed in *pOutput.
QString EncodeToTemporary(const QString& strFile, const QString& strKbps, const QString& strKhz,
                          QString* pOutput, QString* pReason, int* pHeld) {
    *pHeld = -1;
    const QString strTempFolder = Corvex::GetAppTempPath();
    TemporaryFile temporary;
    if (!CreateTemporaryBeside(strTempFolder + QStringLiteral("covert.tmp"), &temporary,
                               QStringLiteral(".mp3"))) {
        if (pReason)
            *pReason = CannotWriteText(strTempFolder, errno);
        return {};
    }
    const QString strTemp = temporary.strPath;
    const QStringList args{QStringLiteral("--noreplaygain"),
                           QStringLiteral("-m"),
                           QStringLiteral("s"),
                           QStringLiteral("-m"),
                           QStringLiteral("d"),
                           QStringLiteral("-b"),
                           strKbps,
                           QStringLiteral("--resample"),
                           strKhz,
                           ToolFileArgument(strFile),
                           strTemp};
    const CapturedOutput output =
        RunAndCapture(FindTool(QStringLiteral("lame")), args, Corvex::GetAppFilePath());
    if (pOutput)
        *pOutput = output.strText;
    // lame can leave a partial file behind when it fails; only a finished encoding counts.
    const QFileInfo temp(strTemp);
    if (output.bStarted && output.nExitCode == 0 && temp.isFile() && temp.size() > 0) {
        *pHeld = temporary.nFd;
        return strTemp;
    }
    if (pReason)
        *pReason = ToolFailedText(QStringLiteral("lame"), output, strTempFolder);
    QFile::remove(strTemp);
    ::close(temporary.nFd);
    return {};
}

// The last thing a tool printed, which is its reason when it fails; ffmpeg names the input
// ("file:/path: ") before it, which the user knows already.
QString ToolReason(const QString& strOutput, const QString& strInput = {}) {
    const QStringList lines = strOutput.split(u'\n', Qt::SkipEmptyParts);
    QString strLast = lines.isEmpty() ? QString() : lines.back().trimmed();
    const QString strPrefix = QStringLiteral("file:") + strInput + QStringLiteral(": ");
    if (!strInput.isEmpty() && strLast.startsWith(strPrefix))
        strLast = strLast.mid(strPrefix.size());
    return strLast;
}

// A fresh wave file in the private temporary folder, held as the caller's *pWave.
QString CreateTemporaryWave(const QString& strStem, CMadeSound* pWave) {
    if (!pWave->Create(strStem, QStringLiteral(".wav")))
        return CannotWriteText(Corvex::GetAppTempPath(), errno);
    return {};
}

// A wave is finished when the tool said so and wrote more than the header.
bool IsFinishedWave(const CapturedOutput& output, const QString& strWave) {
    const QFileInfo wave(strWave);
    return output.bStarted && output.nExitCode == 0 && wave.isFile() && wave.size() > 44;
}

// The demuxers of audio files: a playlist or a concatenation list, which would read other
// files, is never opened.
const QString kAudioDemuxers = QStringLiteral(
    "wav,w64,flac,ogg,mov,aiff,mp3,aac,matroska,webm,asf,amr,caf,au,wv,ape,tta,mpc,mpc8");

QString DecodeToWave(const QString& strSource, const SoundEncoding& encoding, CMadeSound* pWave) {
    if (ToolIsMissing(QStringLiteral("ffmpeg")))
        return MissingToolText(QStringLiteral("ffmpeg"));
    // Only a plain file: a pipe or a device named like a sound would keep the decoder waiting.
    QString strError;
    const int nFd = OpenPlainFile(strSource, false, &strError);
    if (nFd < 0)
        return strError;
    ::close(nFd);
    if (const QString strMade = CreateTemporaryWave(QStringLiteral("decoded.wav"), pWave);
        !strMade.isEmpty())
        return strMade;
    const QString strInput = ToolFileArgument(strSource);
    const int nHz = static_cast<int>(std::lround(encoding.strKhz.toDouble() * 1000));
    // "file:" before each path: a name with ":" is never taken for another protocol, and the
    // absolute path never for an option.
    const QStringList args{QStringLiteral("-nostdin"),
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
                           QStringLiteral("-map_metadata"),
                           QStringLiteral("-1"),
                           // lame takes one or two channels of 16 bits.
                           QStringLiteral("-af"),
                           QStringLiteral("aformat=sample_fmts=s16:channel_layouts=mono|stereo"),
                           QStringLiteral("-ar"),
                           QString::number(nHz > 0 ? nHz : 44100),
                           QStringLiteral("-f"),
                           QStringLiteral("wav"),
                           QStringLiteral("-y"),
                           QStringLiteral("file:") + pWave->Path()};
    const CapturedOutput output =
        RunAndCapture(FindTool(QStringLiteral("ffmpeg")), args, Corvex::GetAppFilePath());
    if (IsFinishedWave(output, pWave->Path()))
        return {};
    pWave->Release();
    if (!output.bStarted)
        return MissingToolText(QStringLiteral("ffmpeg"));
    const QString strReason = ToolReason(output.strText, strInput);
    return strReason.isEmpty()
               ? QCoreApplication::translate("SoundTools", "ffmpeg could not decode the sound")
               : QCoreApplication::translate("SoundTools", "ffmpeg could not decode the sound: %1")
                     .arg(strReason);
}

QString SpeakToWave(const ImportItem& item, CMadeSound* pWave) {
    if (const QString strProblem = SpeechProblem(item.strText, item.strVoice, item.nSpeed);
        !strProblem.isEmpty())
        return strProblem;
    if (ToolIsMissing(QStringLiteral("espeak-ng")))
        return MissingToolText(QStringLiteral("espeak-ng"));
    if (const QString strMade = CreateTemporaryWave(QStringLiteral("speech.wav"), pWave);
        !strMade.isEmpty())
        return strMade;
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
                           QStringLiteral("-w"),
                           pWave->Path(),
                           QStringLiteral("--"),
                           strText};
    const CapturedOutput output =
        RunAndCapture(FindTool(QStringLiteral("espeak-ng")), args, Corvex::GetAppFilePath());
    if (IsFinishedWave(output, pWave->Path()))
        return {};
    pWave->Release();
    if (!output.bStarted)
        return MissingToolText(QStringLiteral("espeak-ng"));
    const QString strReason = ToolReason(output.strText);
    return strReason.isEmpty()
               ? QCoreApplication::translate("SoundTools", "espeak-ng could not speak the text")
               : QCoreApplication::translate("SoundTools", "espeak-ng could not speak the text: %1")
                     .arg(strReason);
}

} // namespace

const QStringList& AudioFileExtensions() {
    static const QStringList kExtensions{
        QStringLiteral("mp3"),  QStringLiteral("wav"),  QStringLiteral("flac"),
        QStringLiteral("ogg"),  QStringLiteral("oga"),  QStringLiteral("opus"),
        QStringLiteral("m4a"),  QStringLiteral("aac"),  QStringLiteral("mp4"),
        QStringLiteral("aif"),  QStringLiteral("aiff"), QStringLiteral("aifc"),
        QStringLiteral("wma"),  QStringLiteral("webm"), QStringLiteral("mka"),
        QStringLiteral("amr"),  QStringLiteral("3gp"),  QStringLiteral("caf"),
        QStringLiteral("au"),   QStringLiteral("wv")};
    return kExtensions;
}

bool IsAudioFileName(const QString& strName) {
    const qsizetype nDot = strName.lastIndexOf(u'.');
    return nDot >= 0 && AudioFileExtensions().contains(strName.mid(nDot + 1).toLower());
}

bool IsMp3FileName(const QString& strName) {
    return strName.endsWith(QStringLiteral(".mp3"), Qt::CaseInsensitive);
}

QString AudioFilePatterns() {
    QStringList patterns;
    for (const QString& strExtension : AudioFileExtensions())
        patterns.append(QStringLiteral("*.") + strExtension);
    return patterns.join(u' ');
}

const QStringList& SpeechVoices() {
    static const QStringList kVoices{QStringLiteral("cmn"), QStringLiteral("yue"),
                                     QStringLiteral("en")};
    return kVoices;
}

QString VoiceForLanguage(int nLanguage) {
    const QStringList& voices = SpeechVoices();
    return voices[nLanguage == 0 ? 0 : nLanguage == 1 ? 1 : 2];
}

QString SpeechProblem(const QString& strText, const QString& strVoice, int nSpeed) {
    if (strText.trimmed().isEmpty())
        return QCoreApplication::translate("SoundTools", "the text is empty");
    if (strText.toUtf8().size() > kLongestSpeech)
        return QCoreApplication::translate("SoundTools", "the text is longer than %1 bytes")
            .arg(kLongestSpeech);
    if (!SpeechVoices().contains(strVoice))
        return QCoreApplication::translate("SoundTools", "unknown voice \"%1\" (%2)")
            .arg(strVoice, SpeechVoices().join(QStringLiteral(", ")));
    if (nSpeed < kSlowestSpeech || nSpeed > kFastestSpeech)
        return QCoreApplication::translate("SoundTools",
                                           "the speed must be %1 to %2 words a minute")
            .arg(kSlowestSpeech)
            .arg(kFastestSpeech);
    return {};
}

Result CMadeSound::Create(const QString& strName, const QString& strSuffix) {
    Release();
    TemporaryFile temporary;
    const Result created =
        CreateTemporaryBeside(Corvex::GetAppTempPath() + strName, &temporary, strSuffix);
    if (created)
        Take(temporary.strPath, temporary.nFd);
    return created;
}

void CMadeSound::Take(const QString& strPath, int nFd) {
    Release();
    m_strPath = strPath;
    m_nFd = nFd;
}

void CMadeSound::Release() {
    if (!m_strPath.isEmpty())
        QFile::remove(m_strPath);
    if (m_nFd >= 0)
        ::close(m_nFd);
    m_strPath.clear();
    m_nFd = -1;
}

bool NeedsMaking(const ImportItem& item) {
    return !item.strText.isEmpty() || !IsMp3FileName(item.strSource);
}

Result MakeSound(const ImportItem& item, const SoundEncoding& encoding, CMadeSound* pSound) {
    pSound->Release();
    CMadeSound wave;
    QString strReason = item.strText.isEmpty() ? DecodeToWave(item.strSource, encoding, &wave)
                                               : SpeakToWave(item, &wave);
    if (strReason.isEmpty() && ToolIsMissing(QStringLiteral("lame")))
        strReason = MissingToolText(QStringLiteral("lame"));
    if (!strReason.isEmpty())
        return Result::Fail(strReason);
    int nHeld = -1;
    const QString strMp3 = EncodeToTemporary(wave.Path(), encoding.strKbps, encoding.strKhz,
                                             nullptr, &strReason, &nHeld);
    if (strMp3.isEmpty())
        return Result::Fail(strReason);
    pSound->Take(strMp3, nHeld);
    return Result::Ok();
}

QString RunLame(const QString& strFile, const QString& strKbps, const QString& strKhz,
                bool* pReplaced) {
    if (pReplaced)
        *pReplaced = false;
    QString strOutput;
    int nHeld = -1;
    const QString strTemp =
        EncodeToTemporary(strFile, strKbps, strKhz, &strOutput, nullptr, &nHeld);
    if (!strTemp.isEmpty()) {
        const bool bReplaced = static_cast<bool>(ReplaceFile(strTemp, strFile));
        if (pReplaced)
            *pReplaced = bReplaced;
        QFile::remove(strTemp);
        ::close(nHeld);
    }
    return strOutput;
}

QList<ImportItem> QueueBatchImport(const QString& strFolder, const QString& strGroupFolder,
                                   const std::function<bool(const QString&)>& confirmOverwrite,
                                   QStringList* pSkipped, QHash<QString, QString>* pRefused) {
    QList<ImportItem> items;
    // The group folder is listed once: its names are matched without regard to letter case.
    QHash<QString, QString> existing;
    for (const QString& strEntry : QDir(strGroupFolder).entryList(QDir::Files | QDir::Hidden))
        existing.insert(strEntry.toLower(), strEntry);
    QStringList entries;
    QHash<int, QStringList> namesOfOid;
    for (const QString& strName : ProjectFolder::ListFileNames(strFolder)) {
        if (!IsAudioFileName(strName))
            continue;
        entries.append(strName);
        const int nOid = ParseLeadingInt(strName.left(strName.lastIndexOf(u'.')));
        if (ProjectFolder::IsSoundOid(nOid))
            namesOfOid[nOid].append(strName);
    }
    const QString strSourceFolder = QDir(strFolder).absolutePath() + u'/';
    for (const QString& strName : entries) {
        const int nOid = ParseLeadingInt(strName.left(strName.lastIndexOf(u'.')));
        if (!ProjectFolder::IsSoundOid(nOid)) {
            if (pSkipped)
                pSkipped->append(strName);
            continue;
        }
        // Two sources for one number ("5.mp3" and "005.mp3") are both queued; the later one
        // ends up as the sound. A recording beside an MP3 of the same number ("7.wav" and
        // "7.mp3") is more likely two different takes: neither is chosen for the user.
        const QStringList& names = namesOfOid[nOid];
        if (names.size() > 1 && !std::all_of(names.begin(), names.end(), IsMp3FileName)) {
            if (pSkipped)
                pSkipped->append(strName);
            if (pRefused)
                pRefused->insert(strName,
                                 QCoreApplication::translate("SoundTools",
                                                             "OID %1 has more than one file: %2")
                                     .arg(nOid)
                                     .arg(names.join(QStringLiteral(", "))));
            continue;
        }
        // Only a sound already in the project is asked about.
        const QString strTargetName = ProjectFolder::SoundName(nOid);
        const auto found = existing.constFind(strTargetName);
        const bool bExists = found != existing.constEnd();
        const QString strTarget = strGroupFolder + (bExists ? *found : strTargetName);
        if (bExists && !(confirmOverwrite && confirmOverwrite(strName))) {
            if (pSkipped)
                pSkipped->append(strName);
            continue;
        }
        items.append({strSourceFolder + strName, strTarget});
    }
    return items;
}

SoundResults RunBatchImport(const QList<ImportItem>& items, bool bNormalize,
                            ISoundProgress& progress, int nJobs, const SoundEncoding& encoding) {
    const int nCount = static_cast<int>(items.size());
    progress.SetHeading(LexmoraText("Text[33]", "Batch import sounds"));
    progress.SetRange(nCount);
    SoundResults results;
    QStringList reasons(nCount);
    const QString strMissing = bNormalize && nCount > 0 && ToolIsMissing(QStringLiteral("mp3gain"))
                                   ? MissingToolText(QStringLiteral("mp3gain"))
                                   : QString();
    // Every sound is copied beside its target and normalised there; then all of them are flushed
    // to the disk in one go, and only then do they take their names (the folders flushed once at
    // the end): a flush per sound made a batch ten times slower than cp and sync. A power cut or a
    // killed normaliser still leaves each sound old or new.
    const int nBatchPart = BatchPart();
    for (int nFirst = 0; nFirst < nCount && strMissing.isEmpty(); nFirst += nBatchPart) {
        const int nPart = std::min(nBatchPart, nCount - nFirst);
        std::vector<SideFile> sides(static_cast<size_t>(nPart));
        std::vector<char> inPlace(static_cast<size_t>(nPart), 0);
        QStringList targets;
        bool bOnlyCopies = !bNormalize;
        for (int k = 0; k < nPart; ++k) {
            targets.append(items[nFirst + k].strTarget);
            bOnlyCopies = bOnlyCopies && !NeedsMaking(items[nFirst + k]);
        }
        // The sounds are copied, made and normalised side by side, one job per core (a copy is
        // mostly the kernel's work, which then runs on every core too); each is reported, in
        // order, once it is done. Copies alone are short: a thread takes sixteen at a time.
        RunJobsInOrder(
            nPart, nJobs,
            [&](int k) {
                const ImportItem& item = items[nFirst + k];
                SideFile& side = sides[static_cast<size_t>(k)];
                QString& strReason = reasons[nFirst + k];
                CMadeSound made;
                QString strSource = item.strSource;
                if (NeedsMaking(item)) {
                    if (const Result result = MakeSound(item, encoding, &made); !result) {
                        strReason = result.strError;
                        return;
                    }
                    strSource = made.Path();
                    strReason = CopyBeside(strSource, item.strTarget, &side,
                                           bNormalize ? SideName::Needed : SideName::NotNeeded);
                } else if (!bNormalize) {
                    // A sound onto itself: nothing to copy, unless it is to be normalised.
                    bool bInPlace = false;
                    strReason = CopyUnlessSame(strSource, item.strTarget, &side, &bInPlace);
                    inPlace[static_cast<size_t>(k)] = bInPlace ? 1 : 0;
                } else {
                    strReason = CopyBeside(strSource, item.strTarget, &side, SideName::Needed);
                }
                if (bNormalize && side.IsHeld())
                    strReason = NormaliseSideOrCopyAgain(side, 6, strSource, item.strTarget);
            },
            [&](int k) {
                if (!sides[static_cast<size_t>(k)].IsHeld() && !inPlace[static_cast<size_t>(k)])
                    return;
                const int i = nFirst + k;
                progress.SetDetailText(FormatText(
                    LexmoraText("Text[34]", "%s is being processed(%d/%d)"),
                    {items[i].strText.isEmpty() ? items[i].strSource : items[i].strTarget, i + 1,
                     nCount}));
                progress.PumpMessages();
                progress.StepIt();
            },
            [&] { progress.PumpMessages(); }, bOnlyCopies ? 16 : 1);
        PlaceSides(sides, targets, reasons, nFirst);
    }
    for (int i = 0; i < nCount; ++i) {
        const QString& strReason = strMissing.isEmpty() ? reasons[i] : strMissing;
        if (strReason.isEmpty())
            ++results.nDone;
        else
            results.failures.append(
                {items[i].strText.isEmpty() ? items[i].strSource : items[i].strTarget, strReason,
                 i});
    }
    progress.SetDetailText(LexmoraText("Text[35]", "bulk import sources."));
    if (!results.failures.isEmpty())
        progress.SetDetailText(SoundFailureText(results, nCount));
    return results;
}

SoundResults ConvertSounds(const QList<ConvertItem>& items, const QString& strKbps,
                           const QString& strKhz, bool bAdjustVolume, int nVolumeStep,
                           ISoundProgress& progress, int nJobs) {
    const int nCount = static_cast<int>(items.size());
    progress.SetHeading(LexmoraText("Text[36]", "Convert audio information"));
    progress.SetRange(nCount);
    int nSounds = 0;
    for (const ConvertItem& item : items)
        nSounds += item.strPath.isEmpty() ? 0 : 1;
    // Without a tool nothing is touched: every sound would fail the same way.
    QString strMissing;
    if (nSounds > 0 && ToolIsMissing(QStringLiteral("lame")))
        strMissing = MissingToolText(QStringLiteral("lame"));
    else if (nSounds > 0 && bAdjustVolume && ToolIsMissing(QStringLiteral("mp3gain")))
        strMissing = MissingToolText(QStringLiteral("mp3gain"));
    QStringList reasons(nCount);
    // One encoder per core. Each encoding goes beside its sound (and is normalised there); once a
    // part is done, one flush of the file system puts it on the disk and only then do the sounds
    // take their names, as a batch import does: a flush per sound made the encoders wait on the
    // disk. A sound whose encoding or normalising failed is left as it was.
    const int nBatchPart = BatchPart();
    for (int nFirst = 0; nFirst < nCount; nFirst += nBatchPart) {
        const int nPart = std::min(nBatchPart, nCount - nFirst);
        std::vector<SideFile> sides(static_cast<size_t>(nPart));
        QStringList targets;
        for (int k = 0; k < nPart; ++k)
            targets.append(items[nFirst + k].strPath);
        RunJobsInOrder(
            nPart, nJobs,
            [&](int k) {
                const ConvertItem& item = items[nFirst + k];
                if (item.strPath.isEmpty() || !strMissing.isEmpty())
                    return;
                QString& strReason = reasons[nFirst + k];
                SideFile& side = sides[static_cast<size_t>(k)];
                // lame makes a sound of whatever noise it finds in a damaged file and says it
                // succeeded: a file the sound list cannot read as MP3 is not converted.
                if (!ReadMp3Header(item.strPath)) {
                    strReason = QCoreApplication::translate(
                        "SoundTools", "not an MP3 sound: no MPEG audio frame was found");
                    return;
                }
                int nHeld = -1;
                const QString strTemp =
                    EncodeToTemporary(item.strPath, strKbps, strKhz, nullptr, &strReason, &nHeld);
                if (strTemp.isEmpty())
                    return;
                strReason = CopyBeside(strTemp, item.strPath, &side,
                                       bAdjustVolume ? SideName::Needed : SideName::NotNeeded);
                if (strReason.isEmpty() && bAdjustVolume)
                    strReason =
                        NormaliseSideOrCopyAgain(side, nVolumeStep * 3, strTemp, item.strPath);
                QFile::remove(strTemp);
                ::close(nHeld);
            },
            [&](int k) {
                const ConvertItem& item = items[nFirst + k];
                if (!item.strPath.isEmpty()) {
                    progress.SetDetailText(
                        FormatText(LexmoraText("Text[37]", "%s.mp3 is converted (%d/%d)"),
                                   {item.strOid, nFirst + k + 1, nCount}));
                    progress.PumpMessages();
                }
                progress.StepIt();
            },
            [&] { progress.PumpMessages(); });
        PlaceSides(sides, targets, reasons, nFirst);
    }
    SoundResults results;
    for (int i = 0; i < nCount; ++i) {
        if (items[i].strPath.isEmpty())
            continue;
        const QString& strReason = strMissing.isEmpty() ? reasons[i] : strMissing;
        if (strReason.isEmpty())
            ++results.nDone;
        else
            results.failures.append({QFileInfo(items[i].strPath).fileName(), strReason});
    }
    progress.SetDetailText(results.failures.isEmpty()
                               ? LexmoraText("Text[38]", "Convert audio information successfully!")
                               : SoundFailureText(results, nSounds));
    return results;
}

Result ImportOneSound(const QString& strSource, const QString& strTarget, bool bUpdate,
                      bool bNormalize, ISoundProgress& progress, const SoundEncoding& encoding) {
    ImportItem item;
    item.strSource = strSource;
    item.strTarget = strTarget;
    return ImportOneSound(item, bUpdate, bNormalize, progress, encoding);
}

Result ImportOneSound(const ImportItem& item, bool bUpdate, bool bNormalize,
                      ISoundProgress& progress, const SoundEncoding& encoding) {
    const QString& strTarget = item.strTarget;
    progress.SetRange(0);
    progress.SetHeading(LexmoraText("Text[27]", "Import sound"));
    QString strReason;
    SideFile side;
    // A sound that is not an MP3 yet is made first, and then taken as an MP3 file would be.
    CMadeSound made;
    QString strSource = item.strSource;
    if (bNormalize && ToolIsMissing(QStringLiteral("mp3gain"))) {
        strReason = MissingToolText(QStringLiteral("mp3gain"));
    } else if (NeedsMaking(item)) {
        if (const Result result = MakeSound(item, encoding, &made); result)
            strSource = made.Path();
        else
            strReason = result.strError;
    }
    progress.SetDetailText(LexmoraText("Text[28]", "Copying") + strTarget);
    if (strReason.isEmpty() && (bNormalize || !IsSameFile(strSource, strTarget)))
        strReason = CopyBeside(strSource, strTarget, &side,
                               bNormalize ? SideName::Needed : SideName::NotNeeded, !bNormalize);
    progress.SetDetailText(LexmoraText("Text[29]", "Processing") + strTarget);
    if (strReason.isEmpty() && side.IsHeld()) {
        if (bNormalize)
            strReason = NormaliseSideOrCopyAgain(side, 6, strSource, strTarget);
        if (side.IsHeld()) {
            // On the disk before it takes the name, so that a power cut leaves the old sound or
            // the new one.
            const QString strFolder = QFileInfo(strTarget).absolutePath();
            QString strPlacing;
            if (::fsync(side.nFd) != 0)
                strPlacing = CannotWriteText(strFolder, errno);
            else if (!NameSide(side, strTarget))
                strPlacing = QCoreApplication::translate("SoundTools",
                                                         "the sound could not take its name: %1")
                                 .arg(SystemText(errno));
            if (strPlacing.isEmpty()) {
                Corvex::SyncFolder(strFolder);
                KeepSide(side);
            } else {
                strReason = strPlacing;
                DropSide(side);
            }
        }
    }
    if (!strReason.isEmpty()) {
        SoundResults results;
        results.failures.append({QFileInfo(strTarget).fileName(), strReason});
        progress.SetDetailText(SoundFailureText(results, 1));
        return Result::Fail(strReason);
    }
    progress.SetDetailText(bUpdate ? LexmoraText("Text[31]", "Update sound successfully!")
                                   : LexmoraText("Text[30]", "Add sound successfully!"));
    return Result::Ok();
}
