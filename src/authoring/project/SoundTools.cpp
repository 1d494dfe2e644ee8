#include "SoundTools.h"

#include "Corvex.h"
#include "IniFile.h"
#include "LanguageCatalogue.h"
#include "ParallelJobs.h"
#include "ProjectFolder.h"
#include "SafeFile.h"
#include "TextFormat.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kLastOid = 65232;

QString Text(const char* pKey, const char* pDefault) {
    return GetLanguageText(QStringLiteral("Lexmora"), QString::fromLatin1(pKey),
                           QString::fromUtf8(pDefault));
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

// Copies the bytes of a plain file into a new file the caller made, flushed to the disk when
// bFlush says so. QFile::copy is not used: a batch flushes all its copies in one go.
bool CopyBytes(const QString& strSource, int nOut, bool bFlush) {
    const int nIn = OpenPlainFile(strSource, false, nullptr);
    if (nIn < 0)
        return false;
    bool bOk = true;
    // One buffer for every copy: a batch import copies thousands of small files.
    static thread_local std::vector<char> buffer(256 * 1024);
    for (;;) {
        const ssize_t nRead = ::read(nIn, buffer.data(), buffer.size());
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead <= 0) {
            bOk = nRead == 0;
            break;
        }
        for (ssize_t nDone = 0; bOk && nDone < nRead;) {
            const ssize_t nWritten =
                ::write(nOut, buffer.data() + nDone, static_cast<size_t>(nRead - nDone));
            if (nWritten < 0 && errno == EINTR)
                continue;
            bOk = nWritten > 0;
            nDone += nWritten;
        }
        if (!bOk)
            break;
    }
    ::close(nIn);
    return bOk && (!bFlush || ::fsync(nOut) == 0);
}

// The copy goes beside the target under a fresh name and takes the target's name only when it is
// complete and on the disk, so that a failure or a power cut leaves the old sound or the new one.
bool CopyIntoPlace(const QString& strSource, const QString& strTarget) {
    if (IsSameFile(strSource, strTarget))
        return true;
    TemporaryFile temporary;
    if (!CreateTemporaryBeside(strTarget, &temporary))
        return false;
    const bool bCopied = CopyBytes(strSource, temporary.nFd, true);
    if (::close(temporary.nFd) == 0 && bCopied &&
        Corvex::RenameFileDurably(temporary.strPath, strTarget))
        return true;
    QFile::remove(temporary.strPath);
    return false;
}

// The first half of a copy into place, for a batch: the copy beside the target, not yet flushed.
// Its path; empty when it failed (nothing is left), or the source when it is the target already.
QString CopyBeside(const QString& strSource, const QString& strTarget) {
    if (IsSameFile(strSource, strTarget))
        return strSource;
    TemporaryFile temporary;
    if (!CreateTemporaryBeside(strTarget, &temporary))
        return {};
    const bool bCopied = CopyBytes(strSource, temporary.nFd, false);
    if (::close(temporary.nFd) == 0 && bCopied)
        return temporary.strPath;
    QFile::remove(temporary.strPath);
    return {};
}

} // namespace

// The side file's name is not a sound's name, so a project reload never lists it.
bool ReplaceFile(const QString& strSource, const QString& strTarget) {
    return CopyIntoPlace(strSource, strTarget);
}

QString RunMp3Gain(const QString& strFile, int nOffset) {
    const QStringList args{QStringLiteral("/r"), QStringLiteral("/c"), QStringLiteral("/d"),
                           QString::number(nOffset), ToolFileArgument(strFile)};
    return RunAndCapture(FindTool(QStringLiteral("mp3gain")), args, Corvex::GetAppFilePath())
        .strText;
}

namespace {

// Encodes strFile into a fresh temporary of this run's own in the private temporary folder: runs
// side by side, or two windows converting at once, never share one, and nothing an earlier run
// left there can be taken for this run's output. The temporary's path when lame finished it
// (the caller removes it), empty otherwise; what the tool printed in *pOutput.
QString EncodeToTemporary(const QString& strFile, const QString& strKbps, const QString& strKhz, QString* pOutput) {
    TemporaryFile temporary;
    if (!CreateTemporaryBeside(Corvex::GetAppTempPath() + QStringLiteral("covert.tmp"), &temporary,
                               QStringLiteral(".mp3")))
        return {};
    ::close(temporary.nFd);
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
    if (output.bStarted && output.nExitCode == 0 && temp.isFile() && temp.size() > 0)
        return strTemp;
    QFile::remove(strTemp);
    return {};
}

} // namespace

QString RunLame(const QString& strFile, const QString& strKbps, const QString& strKhz,
                bool* pReplaced) {
    if (pReplaced)
        *pReplaced = false;
    QString strOutput;
    const QString strTemp = EncodeToTemporary(strFile, strKbps, strKhz, &strOutput);
    if (!strTemp.isEmpty()) {
        const bool bReplaced = ReplaceFile(strTemp, strFile);
        if (pReplaced)
            *pReplaced = bReplaced;
        QFile::remove(strTemp);
    }
    return strOutput;
}

QList<ImportItem> QueueBatchImport(const QString& strFolder, const QString& strGroupFolder,
                                   const std::function<bool(const QString&)>& confirmOverwrite,
                                   QStringList* pSkipped) {
    QList<ImportItem> items;
    QDir dir(strFolder);
    dir.setNameFilters({QStringLiteral("*.mp3")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name);
    // The group folder is listed once: its names are matched without regard to letter case.
    QHash<QString, QString> existing;
    for (const QString& strEntry : QDir(strGroupFolder).entryList(QDir::Files | QDir::Hidden))
        existing.insert(strEntry.toLower(), strEntry);
    const QFileInfoList entries = dir.entryInfoList();
    for (const QFileInfo& entry : entries) {
        const QString strName = entry.fileName();
        const int nOid = ParseLeadingInt(strName.chopped(4));
        if (nOid <= 0 || nOid > kLastOid) {
            if (pSkipped)
                pSkipped->append(strName);
            continue;
        }
        // Two sources for one number ("5.mp3" and "005.mp3") are both queued; the later one
        // ends up as the sound. Only a sound already in the project is asked about.
        const QString strTargetName = QString::asprintf("%05d.mp3", nOid);
        const auto found = existing.constFind(strTargetName);
        const bool bExists = found != existing.constEnd();
        const QString strTarget = strGroupFolder + (bExists ? *found : strTargetName);
        if (bExists && !(confirmOverwrite && confirmOverwrite(strName))) {
            if (pSkipped)
                pSkipped->append(strName);
            continue;
        }
        items.append({entry.absoluteFilePath(), strTarget});
    }
    return items;
}

int RunBatchImport(const QList<ImportItem>& items, bool bNormalize, ISoundProgress& progress, int nJobs) {
    const int nCount = static_cast<int>(items.size());
    progress.SetHeading(Text("Text[33]", "Batch import sounds"));
    progress.SetRange(nCount);
    // Every sound is copied beside its target first, then all of them are flushed to the disk in
    // one go, and only then do they take their names (the folders flushed once at the end): a
    // flush per sound made a batch ten times slower than cp and sync. A power cut still leaves
    // each sound old or new.
    QStringList copies;
    QSet<QString> folders;
    for (const ImportItem& item : items) {
        copies.append(CopyBeside(item.strSource, item.strTarget));
        folders.insert(QFileInfo(item.strTarget).absolutePath());
    }
    for (const QString& strFolder : folders)
        Corvex::SyncFileSystem(strFolder);
    std::vector<char> copied(static_cast<size_t>(nCount), 0);
    for (int i = 0; i < nCount; ++i) {
        const QString& strCopy = copies[i];
        if (strCopy.isEmpty())
            continue;
        if (strCopy != items[i].strSource && !Corvex::RenameFile(strCopy, items[i].strTarget)) {
            QFile::remove(strCopy);
            continue;
        }
        copied[static_cast<size_t>(i)] = 1;
    }
    // The sounds are normalised side by side, one tool per core; each is reported, in order, once
    // it is done.
    int nCopied = 0;
    RunJobsInOrder(
        nCount, nJobs,
        [&](int i) {
            if (bNormalize && copied[static_cast<size_t>(i)])
                RunMp3Gain(items[i].strTarget, 6);
        },
        [&](int i) {
            if (!copied[static_cast<size_t>(i)])
                return;
            ++nCopied;
            progress.SetDetailText(FormatText(Text("Text[34]", "%s is being processed(%d/%d)"),
                                              {items[i].strSource, i + 1, nCount}));
            progress.PumpMessages();
            progress.StepIt();
        },
        [&] { progress.PumpMessages(); });
    for (const QString& strFolder : folders)
        Corvex::SyncFolder(strFolder);
    progress.SetDetailText(Text("Text[35]", "bulk import sources."));
    return nCopied;
}

void ConvertSounds(const QList<ConvertItem>& items, const QString& strKbps, const QString& strKhz,
                   bool bAdjustVolume, int nVolumeStep, ISoundProgress& progress, int nJobs) {
    const int nCount = static_cast<int>(items.size());
    progress.SetHeading(Text("Text[36]", "Convert audio information"));
    progress.SetRange(nCount);
    // One encoder per core. Each encoding goes beside its sound (and is normalised there); once
    // all are done, one flush of the file system puts them on the disk and only then do they take
    // their sounds' names, as a batch import does: a flush per sound made the encoders wait on
    // the disk. A sound whose encoding failed is left as it was (and normalised in place).
    QStringList sides(nCount);
    RunJobsInOrder(
        nCount, nJobs,
        [&](int i) {
            const ConvertItem& item = items[i];
            if (item.strPath.isEmpty())
                return;
            const QString strTemp = EncodeToTemporary(item.strPath, strKbps, strKhz, nullptr);
            if (!strTemp.isEmpty()) {
                sides[i] = CopyBeside(strTemp, item.strPath);
                QFile::remove(strTemp);
            }
            if (bAdjustVolume)
                RunMp3Gain(sides[i].isEmpty() ? item.strPath : sides[i], nVolumeStep * 3);
        },
        [&](int i) {
            const ConvertItem& item = items[i];
            if (!item.strPath.isEmpty()) {
                progress.SetDetailText(FormatText(Text("Text[37]", "%s.mp3 is converted (%d/%d)"),
                                                  {item.strOid, i + 1, nCount}));
                progress.PumpMessages();
            }
            progress.StepIt();
        },
        [&] { progress.PumpMessages(); });
    QSet<QString> folders;
    for (int i = 0; i < nCount; ++i) {
        if (!sides[i].isEmpty())
            folders.insert(QFileInfo(items[i].strPath).absolutePath());
    }
    for (const QString& strFolder : folders)
        Corvex::SyncFileSystem(strFolder);
    for (int i = 0; i < nCount; ++i) {
        if (!sides[i].isEmpty() && !Corvex::RenameFile(sides[i], items[i].strPath))
            QFile::remove(sides[i]);
    }
    for (const QString& strFolder : folders)
        Corvex::SyncFolder(strFolder);
    progress.SetDetailText(Text("Text[38]", "Convert audio information successfully!"));
}

void ImportOneSound(const QString& strSource, const QString& strTarget, bool bUpdate,
                    bool bNormalize, ISoundProgress& progress) {
    progress.SetRange(0);
    progress.SetHeading(Text("Text[27]", "Import sound"));
    progress.SetDetailText(Text("Text[28]", "Copying") + strTarget);
    ReplaceFile(strSource, strTarget);
    progress.SetDetailText(Text("Text[29]", "Processing") + strTarget);
    if (bNormalize)
        RunMp3Gain(strTarget, 6);
    progress.SetDetailText(bUpdate ? Text("Text[31]", "Update sound successfully!")
                                   : Text("Text[30]", "Add sound successfully!"));
}
