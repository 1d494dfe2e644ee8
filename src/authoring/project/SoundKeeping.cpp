#include "authoring/project/SoundKeeping.h"

#include "authoring/project/SoundToolsInternal.h"
#include "platform/Corvex.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

struct SoundKeepingAccess {
    static SoundChange& Change(CSoundKeeping& keeping) { return keeping.m_change; }
};

using SoundToolsInternal::SystemText;

namespace {

// The keeping open now (the innermost one), guarded by g_lock: sounds are placed on the thread
// that runs a change, but the workers of a batch may ask too.
std::mutex g_lock;
CSoundKeeping* g_pOpen = nullptr;

bool Exists(const QString& strPath) {
    struct stat st {};
    return ::lstat(QFile::encodeName(strPath).constData(), &st) == 0;
}

// Moves a file into the user's trash, the freedesktop way: files/NAME, with the note
// info/NAME.trashinfo that tells where it was and when it went, made first (exclusively, which
// reserves the name). Only a file on the trash's own file system goes there: it is renamed, never
// copied. (Qt's QFile::moveToTrash is not used: where no trash can be made, it makes one in the
// current folder.)
ResultOf<KeptSound> MoveToTrash(const QString& strPath) {
    const QString strTrash = Corvex::GetUserDataPath() + QStringLiteral("/Trash");
    const QString strFiles = strTrash + QStringLiteral("/files");
    const QString strInfo = strTrash + QStringLiteral("/info");
    for (const QString& strFolder : {strTrash, strFiles, strInfo}) {
        if (::mkdir(QFile::encodeName(strFolder).constData(), 0700) != 0 && errno != EEXIST)
            return ResultOf<KeptSound>::Fail(SystemText(errno));
    }
    struct stat place {};
    struct stat files {};
    struct stat info {};
    if (::lstat(QFile::encodeName(strPath).constData(), &place) != 0)
        return ResultOf<KeptSound>::Fail(SystemText(errno));
    if (::stat(QFile::encodeName(strFiles).constData(), &files) != 0 || !S_ISDIR(files.st_mode) ||
        ::stat(QFile::encodeName(strInfo).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return ResultOf<KeptSound>::Fail(
            QCoreApplication::translate("SoundKeeping", "the trash cannot be used"));
    if (files.st_dev != place.st_dev)
        return ResultOf<KeptSound>::Fail(
            QCoreApplication::translate("SoundKeeping", "the trash is on another file system"));
    const QFileInfo source(strPath);
    const QString strBase = source.completeBaseName();
    const QString strSuffix = source.suffix().isEmpty() ? QString() : u'.' + source.suffix();
    const QByteArray note =
        "[Trash Info]\nPath=" + QUrl::toPercentEncoding(strPath, "/") +
        "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).left(19).toUtf8() +
        '\n';
    for (int n = 1; n < 10000; ++n) {
        const QString strName =
            n == 1 ? source.fileName() : strBase + QStringLiteral(" (%1)").arg(n) + strSuffix;
        const QString strNote = strInfo + u'/' + strName + QStringLiteral(".trashinfo");
        const int nFd = ::open(QFile::encodeName(strNote).constData(),
                               O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (nFd < 0) {
            if (errno == EEXIST)
                continue;
            return ResultOf<KeptSound>::Fail(SystemText(errno));
        }
        const bool bWritten = ::write(nFd, note.constData(), static_cast<size_t>(note.size())) ==
                              static_cast<ssize_t>(note.size());
        ::close(nFd);
        const QString strTrashed = strFiles + u'/' + strName;
        // A name in files/ without a note (left by another program) is not taken.
        if (bWritten && !Exists(strTrashed) &&
            ::rename(QFile::encodeName(strPath).constData(),
                     QFile::encodeName(strTrashed).constData()) == 0)
            return ResultOf<KeptSound>::Ok({strPath, strTrashed, strNote});
        const int nError = bWritten ? errno : EIO;
        ::unlink(QFile::encodeName(strNote).constData());
        if (bWritten && Exists(strTrashed))
            continue;
        return ResultOf<KeptSound>::Fail(SystemText(nError));
    }
    return ResultOf<KeptSound>::Fail(
        QCoreApplication::translate("SoundKeeping", "the trash has no free name"));
}

// Moves strFrom to strTo, which must not exist: renamed on one file system, otherwise copied
// (whole, then named) and the original removed.
Result MoveFile(const QString& strFrom, const QString& strTo) {
    const QByteArray from = QFile::encodeName(strFrom);
    const QByteArray to = QFile::encodeName(strTo);
    if (::rename(from.constData(), to.constData()) == 0)
        return Result::Ok();
    if (errno != EXDEV)
        return Result::Fail(SystemText(errno));
    if (const Result copied = ReplaceFile(strFrom, strTo); !copied)
        return copied;
    if (::unlink(from.constData()) != 0) {
        const int nError = errno;
        ::unlink(to.constData());
        return Result::Fail(SystemText(nError));
    }
    return Result::Ok();
}

// Moves the file into its project's history folder, under a name that tells when and what.
ResultOf<KeptSound> KeepInHistory(const QString& strPath) {
    const QFileInfo info(strPath);
    const QString strFolder = SoundKeeping::HistoryFolder(info.absolutePath());
    if (!QDir().mkpath(strFolder))
        return ResultOf<KeptSound>::Fail(
            QCoreApplication::translate("SoundKeeping", "%1: the folder cannot be made")
                .arg(QDir::toNativeSeparators(strFolder)));
    const QString strStamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
    QString strKept;
    for (int n = 1; strKept.isEmpty() || Exists(strKept); ++n)
        strKept = strFolder + u'/' + strStamp + u'-' + QString::number(n) + u'-' + info.fileName();
    if (const Result moved = MoveFile(info.absoluteFilePath(), strKept); !moved)
        return ResultOf<KeptSound>::Fail(moved.strError);
    SoundKeeping::TrimHistory(strFolder);
    return ResultOf<KeptSound>::Ok({info.absoluteFilePath(), strKept, QString()});
}

KeptSound* NotedPlace(SoundChange& change, const QString& strPlace) {
    for (KeptSound& kept : change.sounds)
        if (kept.strPlace == strPlace)
            return &kept;
    return nullptr;
}

// Puts a kept file back at its place, which has no sound now.
Result PutBack(const KeptSound& kept) {
    if (const Result moved = MoveFile(kept.strKept, kept.strPlace); !moved)
        return moved;
    if (!kept.strInfo.isEmpty())
        QFile::remove(kept.strInfo);
    Corvex::SyncFolder(QFileInfo(kept.strPlace).absolutePath());
    return Result::Ok();
}

} // namespace

CSoundKeeping::CSoundKeeping() {
    const std::lock_guard guard(g_lock);
    m_pOuter = g_pOpen;
    g_pOpen = this;
}

CSoundKeeping::~CSoundKeeping() {
    const std::lock_guard guard(g_lock);
    if (g_pOpen == this)
        g_pOpen = m_pOuter;
}

SoundChange CSoundKeeping::Take() {
    const std::lock_guard guard(g_lock);
    SoundChange change = std::move(m_change);
    m_change = {};
    return change;
}

namespace SoundKeeping {

QString HistoryFolder(const QString& strFolder) {
    QDir folder(QFileInfo(strFolder).absoluteFilePath());
    // Group B's sounds lie in a folder "B" inside the project's folder.
    if (folder.dirName() == QStringLiteral("B"))
        folder.cdUp();
    const QString strProject = QDir::cleanPath(folder.absolutePath());
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(strProject), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return Corvex::GetUserDataPath() + QStringLiteral("/Quorvi/history/") + folder.dirName() +
           u'-' + QString::fromLatin1(hash);
}

void TrimHistory(const QString& strFolder, qint64 nBytes) {
    // A kept file's name begins with when it was kept (its own time is the sound's).
    const QFileInfoList files =
        QDir(strFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::Reversed);
    qint64 nKept = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        nKept += files[i].size();
        if (i > 0 && nKept > nBytes)
            QFile::remove(files[i].absoluteFilePath());
    }
}

ResultOf<KeptSound> Discard(const QString& strPath) {
    const QString strAbsolute = QFileInfo(strPath).absoluteFilePath();
    const ResultOf<KeptSound> trashed = MoveToTrash(strAbsolute);
    if (trashed)
        return trashed;
    // No trash for this file system (or none that can be written): the history folder.
    const ResultOf<KeptSound> kept = KeepInHistory(strAbsolute);
    if (kept)
        return kept;
    return ResultOf<KeptSound>::Fail(
        QCoreApplication::translate("SoundKeeping", "the trash: %1; the history folder: %2")
            .arg(trashed.strError, kept.strError));
}

Result KeepBeforeReplacing(const QString& strPlace) {
    const std::lock_guard guard(g_lock);
    if (!g_pOpen)
        return Result::Ok();
    SoundChange& change = SoundKeepingAccess::Change(*g_pOpen);
    const QString strAbsolute = QFileInfo(strPlace).absoluteFilePath();
    if (NotedPlace(change, strAbsolute))
        return Result::Ok();
    if (!Exists(strAbsolute)) {
        change.sounds.append({strAbsolute, QString(), QString()});
        return Result::Ok();
    }
    const ResultOf<KeptSound> kept = Discard(strAbsolute);
    if (!kept)
        return Result::Fail(
            QCoreApplication::translate(
                "SoundKeeping", "%1 was not replaced: the sound there could not be kept (%2)")
                .arg(QFileInfo(strPlace).fileName(), kept.strError));
    change.sounds.append(kept.value);
    return Result::Ok();
}

void ReturnKept(const QString& strPlace) {
    const std::lock_guard guard(g_lock);
    if (!g_pOpen)
        return;
    SoundChange& change = SoundKeepingAccess::Change(*g_pOpen);
    const QString strAbsolute = QFileInfo(strPlace).absoluteFilePath();
    for (qsizetype i = change.sounds.size(); i-- > 0;) {
        if (change.sounds[i].strPlace != strAbsolute)
            continue;
        const KeptSound kept = change.sounds.takeAt(i);
        if (!kept.strKept.isEmpty() && !Exists(strAbsolute))
            PutBack(kept);
        return;
    }
}

Result DeleteSound(const QString& strPlace) {
    const std::lock_guard guard(g_lock);
    if (!g_pOpen) {
        if (::unlink(QFile::encodeName(strPlace).constData()) != 0)
            return Result::Fail(SystemText(errno));
        return Result::Ok();
    }
    SoundChange& change = SoundKeepingAccess::Change(*g_pOpen);
    const ResultOf<KeptSound> kept = Discard(strPlace);
    if (!kept)
        return Result::Fail(kept.strError);
    // A place deleted after being replaced in the same change keeps its first sound.
    if (!NotedPlace(change, kept.value.strPlace))
        change.sounds.append(kept.value);
    return Result::Ok();
}

ResultOf<QStringList> Undo(const SoundChange& change) {
    QStringList restored;
    QStringList failed;
    for (qsizetype i = change.sounds.size(); i-- > 0;) {
        const KeptSound& kept = change.sounds[i];
        const QString strName = QFileInfo(kept.strPlace).fileName();
        if (!kept.strKept.isEmpty() && !Exists(kept.strKept)) {
            failed.append(QCoreApplication::translate(
                              "SoundKeeping", "%1: the earlier sound is no longer in the trash")
                              .arg(strName));
            continue;
        }
        // What is there now goes to the trash as well, so that Undo loses nothing either.
        ResultOf<KeptSound> current;
        if (Exists(kept.strPlace)) {
            current = Discard(kept.strPlace);
            if (!current) {
                failed.append(QCoreApplication::translate("SoundKeeping", "%1: %2")
                                  .arg(strName, current.strError));
                continue;
            }
        }
        if (kept.strKept.isEmpty()) {
            restored.append(kept.strPlace);
            continue;
        }
        if (const Result back = PutBack(kept); !back) {
            failed.append(
                QCoreApplication::translate("SoundKeeping", "%1: %2").arg(strName, back.strError));
            if (!current.value.strKept.isEmpty())
                PutBack(current.value);
            continue;
        }
        restored.append(kept.strPlace);
    }
    if (!failed.isEmpty())
        return ResultOf<QStringList>::Fail(failed.join(QStringLiteral("; ")));
    return ResultOf<QStringList>::Ok(restored);
}

} // namespace SoundKeeping
