#include "pen/BookTemporary.h"

#include "pen/BookLayout.h"
#include "pen/TaliInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>
#include <unistd.h>

// An empty answer means that there is nothing better to say, and the callers then use the message
// they have. Pass 0 when the error number is unknown; only then is the file system at strOnPen
// asked, so that path has to exist.
QString PenWriteProblem(int nErrno, const QString& strOnPen) {
    // Without the system's reason, the pen's file system tells what it can.
    struct statvfs st {};
    // True only after statvfs has succeeded, so st is never judged unfilled.
    const bool bAsk = nErrno == 0 && !strOnPen.isEmpty() &&
                      ::statvfs(QFile::encodeName(strOnPen).constData(), &st) == 0;
    // Tested before the room, so a pen that is both read-only and full is reported as read-only:
    // deleting books would not be possible there.
    if (nErrno == EROFS || (bAsk && (st.f_flag & ST_RDONLY) != 0))
        return QCoreApplication::translate(
            "BookInstall",
            "The pen is read-only: nothing can be written on it until it is mounted for "
            "writing (or its write protection is off).");
    if (nErrno == ENOSPC || nErrno == EDQUOT || (bAsk && st.f_bavail == 0))
        return QCoreApplication::translate("BookInstall", "The pen has no room left.");
    if (nErrno == ELOOP)
        return QCoreApplication::translate(
            "BookInstall",
            "A link on the pen leads round in a loop, so the book folder USER/CUSTOM "
            "cannot be reached.");
    return {};
}

BookRoom FindBookRoom(const QString& strSource, std::uint64_t nSize, std::uint64_t nFree,
                      const QString& strTarget, bool bReplacing) {
    if (nSize <= nFree)
        return BookRoom::Beside;
    // With 50 bytes to write and 30 free, the old book must give back at least 20; exactly 20 is
    // enough. The subtraction cannot wrap, since the case of enough room has already returned.
    if (!bReplacing || nSize - nFree > SpaceFreedByRemoving(strTarget))
        return BookRoom::None;
    // Removing the old book first would remove the only copy of the book to install.
    return IsSourceTheTarget(strSource, strTarget) ? BookRoom::SourceOnly : BookRoom::OldPlace;
}

QString SourceOnlyProblem() {
    return QCoreApplication::translate(
        "BookInstall",
        "The book to install is the very book it would replace, and the pen has no room "
        "for a second copy beside it: copy the book off the pen and install it from "
        "there, or make room on the pen.");
}

Result CheckValueProblem(const QString& strCheckNum) {
    const QByteArray bytes = strCheckNum.toUtf8();
    if (bytes.size() <= BookLayout::kCheckValueSize && !bytes.contains('\0'))
        return Result::Ok();
    return Result::Fail(
        QCoreApplication::translate(
            "BookInstall",
            "The pen's check value (CheckNum in %1) is %2 bytes long, more than the %3 bytes a "
            "book can hold: the pen's identity file is damaged.")
            .arg(QString::fromLatin1(CTaliInfo::kIdentityFile))
            .arg(bytes.size())
            .arg(BookLayout::kCheckValueSize));
}

CBookTemporary::~CBookTemporary() {
    Discard();
}

// An empty path or a negative descriptor means nothing is held, so a second call does nothing.
void CBookTemporary::Discard() {
    if (!m_strPath.isEmpty())
        ::unlink(QFile::encodeName(m_strPath).constData());
    m_strPath.clear();
    if (m_nFd >= 0)
        ::close(m_nFd); // which releases the lock, once the name is gone
    m_nFd = -1;
}

Result CBookTemporary::Create(const QString& strTarget, const QString& strSuffix) {
    // Without this, a second Create would lose track of the earlier file and leave it on the pen.
    Discard();
    TemporaryFile temporary;
    if (const Result created = CreateTemporaryBeside(strTarget, &temporary, strSuffix); !created) {
        // Saved at once, as the calls that follow may change errno.
        const int nErrno = errno;
        // The folder is asked about, not the target, which need not exist yet.
        const QString strProblem = PenWriteProblem(nErrno, QFileInfo(strTarget).absolutePath());
        return Result::Fail(strProblem.isEmpty() ? created.strError : strProblem);
    }
    m_nFd = temporary.nFd;
    m_strPath = temporary.strPath;
    return Result::Ok();
}

Result CBookTemporary::CopyFrom(const QString& strSource, const CopyProgress& progress) {
    // Needs a successful Create first. A failed copy leaves the partial file in place until
    // Discard runs.
    const Result copied = CopyFileWithProgress(strSource, m_nFd, m_strPath, progress);
    if (copied)
        return copied;
    // The copy hands back only a text, so 0 makes PenWriteProblem ask the pen itself.
    const QString strProblem = PenWriteProblem(0, m_strPath);
    return Result::Fail(strProblem.isEmpty() ? copied.strError : strProblem);
}

MoveOutcome CBookTemporary::Place(const QString& strTarget, bool bReplace, QString* pProblem) {
    int nErrno = 0;
    const MoveOutcome outcome = MoveIntoPlace(m_nFd, m_strPath, strTarget, bReplace, &nErrno);
    // Also cleared when the move could not be flushed: the file already bears its final name, and
    // Discard would otherwise try to unlink the old one.
    if (outcome == MoveOutcome::Moved || outcome == MoveOutcome::MovedUnflushed)
        m_strPath.clear(); // the name is the book's now
    // For other outcomes the caller's text is left as it was.
    if (pProblem && (outcome == MoveOutcome::Failed || outcome == MoveOutcome::MovedUnflushed)) {
        const QString strProblem = PenWriteProblem(nErrno, QFileInfo(strTarget).absolutePath());
        *pProblem =
            strProblem.isEmpty() ? QString::fromLocal8Bit(std::strerror(nErrno)) : strProblem;
    }
    // Closes the file after a move and otherwise deletes it too, so a failed Place cannot be tried
    // again without a new Create and copy.
    Discard();
    return outcome;
}

QString UnconfirmedWarning(const QString& strProblem) {
    return QCoreApplication::translate(
               "BookInstall",
               "Warning: the pen could not confirm that the book was written (%1). Eject the pen, "
               "connect it again and check the book with \"lexmora-cli verify-book\".")
        .arg(strProblem);
}

QString TakenMeanwhileProblem() {
    return QCoreApplication::translate(
        "BookInstall",
        "Another install put a book under this number while this one was being copied: "
        "that book was kept, and this one was not installed.");
}
