#include "authoring/project/SoundTools.h"

#include "authoring/project/Mp3StreamInfo.h"
#include "authoring/project/ProjectFolder.h"
#include "platform/Corvex.h"
#include "platform/Interruption.h"
#include "platform/ParallelJobs.h"
#include "platform/SafeFile.h"
#include "shared/IniFile.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"
#include "shared/TextFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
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
#include <mutex>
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
// tool works on by its name has a hidden one (strPath); any other has none until it takes the
// target's (strPath empty), so that an interrupted run leaves nothing behind.
// A named copy is replaced by the normaliser with a file of its own, which no lock of ours holds
// the moment it takes the copy's name. So the copy is named after a companion (strLock,
// ".00001.mp3.XXXXXX", its copy ".00001.mp3.XXXXXX.mp3"), which stays locked from before the copy
// has its name until the copy took the target's or is gone: the clean-up leaves the copy (and the
// normaliser's own file) alone while that lock is held.
struct SideFile {
    QString strPath;
    int nFd = -1;
    QString strLock;
    int nLockFd = -1;
    int registered[3] = {-1, -1, -1}; // the names' places in the interruption clean-up
    bool IsHeld() const { return nFd >= 0; }
};

// Whether a tool (the normaliser) is to work on a side copy by its name.
enum class SideName { NotNeeded, Needed };

// mp3gain writes its new file under the side copy's name with "TMP" for the extension.
QString NormaliserTemporary(const QString& strSide) {
    return strSide.chopped(3) + QStringLiteral("TMP");
}

// Lets go of the companion's lock, removing it first so that it never outlives its copy.
void ReleaseSideLock(SideFile& side) {
    for (int& nRegistered : side.registered) {
        UnregisterTemporary(nRegistered);
        nRegistered = -1;
    }
    if (!side.strLock.isEmpty())
        QFile::remove(side.strLock);
    if (side.nLockFd >= 0)
        ::close(side.nLockFd);
    side.strLock.clear();
    side.nLockFd = -1;
}

// Removes the side copy (and what a normaliser killed on it left), then lets go of its lock.
void DropSide(SideFile& side) {
    if (!side.strPath.isEmpty()) {
        QFile::remove(side.strPath);
        QFile::remove(NormaliserTemporary(side.strPath));
    }
    if (side.nFd >= 0)
        ::close(side.nFd);
    ReleaseSideLock(side);
    side = {};
}

// The side copy now holds the target's name.
void KeepSide(SideFile& side) {
    if (side.nFd >= 0)
        ::close(side.nFd);
    ReleaseSideLock(side);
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
    TemporaryFile lock;
    if (!CreateTemporaryBeside(strTarget, &lock))
        return CannotWriteText(strFolder, errno);
    pSide->strLock = lock.strPath;
    pSide->nLockFd = lock.nFd;
    // The companion's name is this run's alone, and so is the copy's after it: O_EXCL never takes
    // or follows what else might have that name.
    const QString strPath = lock.strPath + QStringLiteral(".mp3");
    const int nFd = ::open(QFile::encodeName(strPath).constData(),
                           O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (nFd < 0) {
        const int nErrno = errno;
        ReleaseSideLock(*pSide);
        return CannotWriteText(strFolder, nErrno);
    }
    pSide->strPath = strPath;
    pSide->nFd = nFd;
    // An interrupted run takes them all with it: the companion, the copy and the normaliser's file.
    pSide->registered[0] = RegisterTemporary(strPath);
    pSide->registered[1] = RegisterTemporary(NormaliserTemporary(strPath));
    pSide->registered[2] = RegisterTemporary(lock.strPath);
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

// CopyUnlessSame from a source already open (by OpenPlainFileToRead, st what it is; closed here).
QString CopyOpenUnlessSame(const QString& strSource, int nIn, const struct stat& source,
                           const QString& strTarget, SideFile* pSide, bool* pInPlace) {
    struct stat target {};
    if (::stat(QFile::encodeName(strTarget).constData(), &target) == 0 &&
        source.st_dev == target.st_dev && source.st_ino == target.st_ino) {
        ::close(nIn);
        *pInPlace = true;
        return {};
    }
    *pInPlace = false;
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
    // The file under the copy's name now is the normaliser's (or the copy itself, when it found
    // nothing to change and wrote in place); the companion's lock keeps it from the clean-up.
    const int nFd = OpenPlainFile(side.strPath, false, nullptr);
    if (nFd < 0)
        return QCoreApplication::translate("SoundTools", "mp3gain could not normalise the sound");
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

// Makes an item's sound (MakeSound) straight into a fresh side copy of its target, named when
// the normaliser is to work on it. Empty on success, otherwise the reason (and nothing is left).
QString MakeBeside(const ImportItem& item, const SoundEncoding& encoding, SideFile* pSide,
                   SideName name, const SoundMakingProgress& onProgress = {}) {
    const QString strFolder = QFileInfo(item.strTarget).absolutePath();
    if (QString strError = CreateSide(item.strTarget, strFolder, name, pSide); !strError.isEmpty())
        return strError;
    const Result made = MakeSound(item, encoding, pSide->nFd, onProgress);
    if (!made) {
        // The encoder writes beside the target: a folder that filled up is why it failed.
        struct statvfs st {};
        const bool bFull =
            ::fstatvfs(pSide->nFd, &st) == 0 && (st.f_bavail == 0 || st.f_favail == 0);
        DropSide(*pSide);
        return bFull ? CannotWriteText(strFolder, ENOSPC) : made.strError;
    }
    return {};
}

// NormaliseSideOrCopyAgain for a made sound: when the normaliser fails, the sound is made again.
QString NormaliseOrMakeAgain(SideFile& side, int nOffset, const ImportItem& item,
                             const SoundEncoding& encoding) {
    const QString strReason = NormaliseSide(side, nOffset);
    if (strReason.isEmpty())
        return {};
    DropSide(side);
    if (QString strMade = MakeBeside(item, encoding, &side, SideName::NotNeeded);
        !strMade.isEmpty())
        return strMade;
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
// held and locked while lame writes it (and registered for the interruption clean-up): runs side
// by side, or two windows converting at once, never share one, and nothing an earlier run left
// there can be taken for this run's output. True when lame finished it (held in *pMp3, removed
// when that goes); the reason in *pReason, what the tool printed in *pOutput.
bool EncodeToTemporary(const QString& strFile, const QString& strKbps, const QString& strKhz,
                       QString* pOutput, QString* pReason, CMadeSound* pMp3) {
    const QString strTempFolder = Corvex::GetAppTempPath();
    if (!pMp3->Create(QStringLiteral("covert.tmp"), QStringLiteral(".mp3"))) {
        if (pReason)
            *pReason = CannotWriteText(strTempFolder, errno);
        return false;
    }
    const QString strTemp = pMp3->Path();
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
    if (output.bStarted && output.nExitCode == 0 && temp.isFile() && temp.size() > 0)
        return true;
    if (pReason)
        *pReason = ToolFailedText(QStringLiteral("lame"), output, strTempFolder);
    pMp3->Release();
    return false;
}

// The demuxers of audio files: a playlist or a concatenation list, which would read other
// files, is never opened.
const QString kAudioDemuxers = QStringLiteral(
    "wav,w64,flac,ogg,mov,aiff,mp3,aac,matroska,webm,asf,amr,caf,au,wv,ape,tta,mpc,mpc8");

// "1:02:03" or "2:03".
QString LengthText(double dSeconds) {
    const auto nSeconds = static_cast<qint64>(std::ceil(dSeconds));
    const QString strMinutes = QStringLiteral("%1:%2")
                                   .arg(nSeconds / 60 % 60, nSeconds >= 3600 ? 2 : 1, 10, QChar(u'0'))
                                   .arg(nSeconds % 60, 2, 10, QChar(u'0'));
    return nSeconds >= 3600 ? QString::number(nSeconds / 3600) + u':' + strMinutes : strMinutes;
}

QString TooLongText(const QString& strSource, const QString& strLength, int nMaxMinutes) {
    return QCoreApplication::translate(
               "SoundTools", "%1 lasts %2, longer than the %3 minutes a sound may last")
        .arg(QFileInfo(strSource).fileName(), strLength)
        .arg(nMaxMinutes);
}

// What the decoder's prober tells of a file before it is decoded.
struct SourceFacts {
    QString strReason;     // why it cannot be decoded; empty when it can
    double dSeconds = -1;  // its length; below 0 when the file does not say
    int nChannels = 0;     // of its first sound stream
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
    QStringList args{QStringLiteral("--noreplaygain"), QStringLiteral("-r"), QStringLiteral("-s"),
                     QString::number(nHz / 1000.0, 'f', nHz % 1000 == 0 ? 0 : 3),
                     QStringLiteral("--bitwidth"), QStringLiteral("16"), QStringLiteral("--signed"),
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
    const int nHz = std::max(static_cast<int>(std::lround(encoding.strKhz.toDouble() * 1000)), 8000);
    const int nChannels = facts.nChannels == 1 ? 1 : 2;
    // "file:" before the input: a name with ":" is never taken for another protocol, and the
    // absolute path never for an option.
    const QStringList decoderArgs{
        QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
        QStringLiteral("error"), QStringLiteral("-protocol_whitelist"), QStringLiteral("file"),
        QStringLiteral("-format_whitelist"), kAudioDemuxers, QStringLiteral("-i"),
        QStringLiteral("file:") + strInput, QStringLiteral("-vn"), QStringLiteral("-map"),
        QStringLiteral("0:a:0"), QStringLiteral("-map_metadata"), QStringLiteral("-1"),
        QStringLiteral("-ac"), QString::number(nChannels), QStringLiteral("-ar"),
        QString::number(nHz), QStringLiteral("-f"), QStringLiteral("s16le"),
        QStringLiteral("pipe:1")};
    const qint64 nBytesPerSecond = static_cast<qint64>(nHz) * nChannels * 2;
    const qint64 nTotalMs =
        facts.dSeconds > 0 ? static_cast<qint64>(facts.dSeconds * 1000) : 0;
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
        return TooLongText(strSource,
                           QCoreApplication::translate("SoundTools", "more than %1")
                               .arg(LengthText(dMaxSeconds)),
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

QString DecoderReason(const QString& strOutput, const QString& strInput) {
    const QStringList lines = strOutput.split(u'\n', Qt::SkipEmptyParts);
    QString strLast = lines.isEmpty() ? QString() : lines.back().trimmed();
    // "[mp3 @ 0x55d6...] " names a part of the decoder and where it sits in memory.
    static const QRegularExpression part(QStringLiteral("^(\\[[^\\]]* @ 0x[0-9a-fA-F]+\\] *)+"));
    strLast.remove(part);
    // The input as the decoder was given it ("file:/path: ", "pipe:0: ").
    const QString prefixes[] = {QStringLiteral("file:") + strInput + QStringLiteral(": "),
                                strInput + QStringLiteral(": "), QStringLiteral("pipe:0: ")};
    for (const QString& strPrefix : prefixes) {
        if (strPrefix.size() > 2 && strLast.startsWith(strPrefix))
            strLast = strLast.mid(strPrefix.size());
    }
    if (!strInput.isEmpty())
        strLast.replace(strInput, QFileInfo(strInput).fileName());
    return strLast;
}

QString SourceFileProblem(const QString& strPath) {
    struct stat st {};
    const QString strName = QFileInfo(strPath).fileName();
    if (::stat(QFile::encodeName(strPath).constData(), &st) != 0)
        return QCoreApplication::translate("SoundTools", "%1: %2")
            .arg(strName, SystemText(errno));
    if (S_ISDIR(st.st_mode))
        return QCoreApplication::translate("SoundTools", "%1: a folder, not a sound file")
            .arg(strName);
    if (!S_ISREG(st.st_mode))
        return QCoreApplication::translate("SoundTools", "%1: not a regular file").arg(strName);
    return {};
}

int ConfiguredMaxMinutes() {
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvi"),
                             QStringLiteral("Common"));
    bool bOk = false;
    const int nMinutes = settings.value(QStringLiteral("Sound/MaxMinutes")).toInt(&bOk);
    return bOk && nMinutes >= 1 && nMinutes <= kLongestMaxMinutes ? nMinutes : kDefaultMaxMinutes;
}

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
    // Mandarin is chosen by what the installed espeak-ng makes of a Chinese text: a voice that
    // switches to English rules ("(en)" in its phonemes) reads pinyin digits aloud. Without
    // espeak-ng, or when no candidate passes, "cmn" stays, the name older versions speak with.
    static const QStringList kVoices = [] {
        QString strMandarin = QStringLiteral("cmn");
        for (const char* pVoice : {"cmn-latn-pinyin", "cmn", "zh"}) {
            const QString strVoice = QLatin1String(pVoice);
            const CapturedOutput output = RunAndCapture(
                FindTool(QStringLiteral("espeak-ng")),
                {QStringLiteral("-x"), QStringLiteral("-q"), QStringLiteral("-v"), strVoice,
                 QStringLiteral("--"), QStringLiteral("你好")});
            if (output.nExitCode == 0 && output.strText.contains(u'\'') &&
                !output.strText.contains(u'(')) {
                strMandarin = strVoice;
                break;
            }
        }
        return QStringList{strMandarin, QStringLiteral("yue"), QStringLiteral("en")};
    }();
    return kVoices;
}

QString SpeechVoiceNamed(const QString& strName) {
    const QStringList& voices = SpeechVoices();
    const QString strLower = strName.trimmed().toLower();
    if (strLower == u"cmn" || strLower == u"zh" || strLower == u"mandarin")
        return voices[0];
    if (strLower == u"cantonese")
        return voices[1];
    if (strLower == u"english")
        return voices[2];
    for (const QString& strVoice : voices) {
        if (strVoice.toLower() == strLower)
            return strVoice;
    }
    return QString();
}

QString VoiceForLocale(const QLocale& locale, int nLanguage) {
    const QStringList& voices = SpeechVoices();
    switch (locale.language()) {
    case QLocale::C:
        return voices[nLanguage == 0 ? 0 : nLanguage == 1 ? 1 : 2];
    case QLocale::Cantonese:
        return voices[1];
    case QLocale::Chinese:
        // Hong Kong and Macao speak Cantonese; mainland China, Singapore and Taiwan Mandarin.
        return locale.territory() == QLocale::HongKong || locale.territory() == QLocale::Macao
                   ? voices[1]
                   : voices[0];
    default:
        return voices[2];
    }
}

QString VoiceForLanguage(int nLanguage) {
    return VoiceForLocale(QLocale::system(), nLanguage);
}

QString SpeechProblem(const QString& strText, const QString& strVoice, int nSpeed) {
    // Control characters alone (a stray key) are no text either: nothing of them is spoken.
    if (std::none_of(strText.begin(), strText.end(),
                     [](QChar c) { return c.isPrint() && !c.isSpace(); }))
        return QCoreApplication::translate("SoundTools", "the text is empty");
    if (strText.toUtf8().size() > kLongestSpeech)
        return QCoreApplication::translate("SoundTools", "the text is longer than %1 bytes")
            .arg(kLongestSpeech);
    if (!SpeechVoices().contains(strVoice))
        // The names users type, whichever voice the installed synthesiser speaks Mandarin with.
        return QCoreApplication::translate("SoundTools", "unknown voice \"%1\" (%2)")
            .arg(strVoice, QStringLiteral("cmn, yue, en"));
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
    m_nRegistered = RegisterTemporary(strPath);
}

void CMadeSound::Release() {
    if (!m_strPath.isEmpty())
        QFile::remove(m_strPath);
    UnregisterTemporary(m_nRegistered);
    m_nRegistered = -1;
    if (m_nFd >= 0)
        ::close(m_nFd);
    m_strPath.clear();
    m_nFd = -1;
}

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

QString RunLame(const QString& strFile, const QString& strKbps, const QString& strKhz,
                bool* pReplaced) {
    if (pReplaced)
        *pReplaced = false;
    QString strOutput;
    CMadeSound mp3;
    if (EncodeToTemporary(strFile, strKbps, strKhz, &strOutput, nullptr, &mp3)) {
        const bool bReplaced = static_cast<bool>(ReplaceFile(mp3.Path(), strFile));
        if (pReplaced)
            *pReplaced = bReplaced;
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
    // The sound being made that last told how far it is, for the progress line.
    struct Making {
        QString strName;
        qint64 nDoneMs = 0;
        qint64 nTotalMs = 0;
        qint64 nStartedMs = -1;
    } making;
    std::mutex makingLock;
    QElapsedTimer clock;
    clock.start();
    qint64 nShownAt = -1;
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
                const QString& strSource = item.strSource;
                // An MP3 is opened once: checked as a sound a pen plays, then copied from there.
                struct stat source {};
                int nIn = NeedsMaking(item) ? -1 : OpenPlainFileToRead(strSource, &source, nullptr);
                const bool bMade = nIn < 0 || !IsPlayableOpenMp3(nIn, source);
                if (bMade || bNormalize) {
                    if (nIn >= 0)
                        ::close(nIn);
                    nIn = -1;
                }
                if (bMade) {
                    const qint64 nStarted = clock.elapsed();
                    const QString strName = item.strText.isEmpty()
                                                ? QFileInfo(item.strSource).fileName()
                                                : QFileInfo(item.strTarget).fileName();
                    strReason = MakeBeside(item, encoding, &side,
                                           bNormalize ? SideName::Needed : SideName::NotNeeded,
                                           [&, nStarted, strName](qint64 nDoneMs, qint64 nTotalMs) {
                                               const std::lock_guard guard(makingLock);
                                               making = {strName, nDoneMs, nTotalMs, nStarted};
                                           });
                    const std::lock_guard guard(makingLock);
                    if (making.nStartedMs == nStarted && making.strName == strName)
                        making = {};
                } else if (!bNormalize) {
                    // A sound onto itself: nothing to copy, unless it is to be normalised.
                    bool bInPlace = false;
                    strReason = CopyOpenUnlessSame(strSource, nIn, source, item.strTarget, &side,
                                                   &bInPlace);
                    inPlace[static_cast<size_t>(k)] = bInPlace ? 1 : 0;
                } else {
                    strReason = CopyBeside(strSource, item.strTarget, &side, SideName::Needed);
                }
                if (bNormalize && side.IsHeld())
                    strReason = bMade ? NormaliseOrMakeAgain(side, 6, item, encoding)
                                      : NormaliseSideOrCopyAgain(side, 6, strSource, item.strTarget);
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
            [&] {
                // A sound that takes longer than a second to make shows how far it is.
                QString strText;
                {
                    const std::lock_guard guard(makingLock);
                    const qint64 nNow = clock.elapsed();
                    if (making.nStartedMs >= 0 && nNow - making.nStartedMs > 1000 &&
                        (nShownAt < 0 || nNow - nShownAt >= 500)) {
                        nShownAt = nNow;
                        strText =
                            making.nTotalMs > 0
                                ? QCoreApplication::translate("SoundTools", "Decoding %1: %2 of %3")
                                      .arg(making.strName, LengthText(making.nDoneMs / 1000.0),
                                           LengthText(making.nTotalMs / 1000.0))
                                : QCoreApplication::translate("SoundTools", "Making %1: %2 so far")
                                      .arg(making.strName, LengthText(making.nDoneMs / 1000.0));
                    }
                }
                if (!strText.isEmpty())
                    progress.SetDetailText(strText);
                progress.PumpMessages();
            },
            bOnlyCopies ? 16 : 1);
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
                CMadeSound mp3;
                if (!EncodeToTemporary(item.strPath, strKbps, strKhz, nullptr, &strReason, &mp3))
                    return;
                strReason = CopyBeside(mp3.Path(), item.strPath, &side,
                                       bAdjustVolume ? SideName::Needed : SideName::NotNeeded);
                if (strReason.isEmpty() && bAdjustVolume)
                    strReason =
                        NormaliseSideOrCopyAgain(side, nVolumeStep * 3, mp3.Path(), item.strPath);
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
    // A sound that is not an MP3 yet is made straight into its side copy.
    bool bMade = false;
    const QString& strSource = item.strSource;
    if (bNormalize && ToolIsMissing(QStringLiteral("mp3gain"))) {
        strReason = MissingToolText(QStringLiteral("mp3gain"));
    } else if (MustBeMade(item)) {
        // A long source shows how far it is, once it took more than a second.
        QElapsedTimer timer;
        timer.start();
        qint64 nShownAt = -1;
        int nSteps = 0;
        const QString strName = item.strText.isEmpty() ? QFileInfo(item.strSource).fileName()
                                                       : QFileInfo(strTarget).fileName();
        auto onProgress = [&](qint64 nDoneMs, qint64 nTotalMs) {
            const qint64 nNow = timer.elapsed();
            if (nNow < 1000 || (nShownAt >= 0 && nNow - nShownAt < 500))
                return;
            if (nShownAt < 0)
                progress.SetRange(nTotalMs > 0 ? 100 : 0);
            nShownAt = nNow;
            if (nTotalMs > 0) {
                for (const int nTarget = static_cast<int>(std::min<qint64>(nDoneMs * 100 / nTotalMs, 100));
                     nSteps < nTarget; ++nSteps)
                    progress.StepIt();
            }
            progress.SetDetailText(
                nTotalMs > 0
                    ? QCoreApplication::translate("SoundTools", "Decoding %1: %2 of %3")
                          .arg(strName, LengthText(nDoneMs / 1000.0), LengthText(nTotalMs / 1000.0))
                    : QCoreApplication::translate("SoundTools", "Making %1: %2 so far")
                          .arg(strName, LengthText(nDoneMs / 1000.0)));
            progress.PumpMessages();
        };
        strReason = MakeBeside(item, encoding, &side,
                               bNormalize ? SideName::Needed : SideName::NotNeeded, onProgress);
        bMade = true;
        // What went wrong with the source is said of the user's own file.
        const QString strSourceName = QFileInfo(item.strSource).fileName() + QStringLiteral(": ");
        if (!strReason.isEmpty() && item.strText.isEmpty() && !strReason.startsWith(strSourceName))
            strReason.prepend(strSourceName);
    }
    progress.SetDetailText(LexmoraText("Text[28]", "Copying") + strTarget);
    if (strReason.isEmpty() && !bMade && (bNormalize || !IsSameFile(strSource, strTarget)))
        strReason = CopyBeside(strSource, strTarget, &side,
                               bNormalize ? SideName::Needed : SideName::NotNeeded, !bNormalize);
    progress.SetDetailText(LexmoraText("Text[29]", "Processing") + strTarget);
    if (strReason.isEmpty() && side.IsHeld()) {
        if (bNormalize)
            strReason = bMade ? NormaliseOrMakeAgain(side, 6, item, encoding)
                              : NormaliseSideOrCopyAgain(side, 6, strSource, strTarget);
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
