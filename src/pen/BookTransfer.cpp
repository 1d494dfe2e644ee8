#include "pen/BookTransfer.h"

#include "pen/BookFolder.h"
#include "pen/BookLayout.h"
#include "pen/InstallCopy.h"
#include "pen/Mirvane.h"
#include "pen/PenBookList.h"
#include "pen/PenList.h"
#include "pen/TaliInfo.h"
#include "platform/Corvex.h"
#include "platform/SafeFile.h"
#include "shared/TitleNumber.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int MaxTitle(BookCopyKind kind) {
    return kind == BookCopyKind::Package ? BookLayout::kMaxPackageTitleNumber
                                         : BookLayout::kMaxBookTitleNumber;
}

// Each page on the paper of its number, as a book is installed before it is adjusted.
QList<std::int32_t> PagesOnTheirPapers(int nPages, int nSpan) {
    QList<std::int32_t> table(BookLayout::kPageTableEntries, 0);
    for (int r = 0; r < nPages && r < BookLayout::kPageTableEntries; ++r)
        table[r] =
            static_cast<std::int32_t>(BookLayout::kFirstPageEntry +
                                      std::int64_t{r} * (nSpan + BookLayout::kEntryStepBeyondSpan));
    return table;
}

} // namespace

int FreeTitleNumber(const QString& strRoot, BookCopyKind kind) {
    return kind == BookCopyKind::Package ? ProposeTitleNumber(strRoot, 0)
                                         : ProposeTitleLabel(strRoot, 0);
}

BookFileResult InstallBookFile(const BookFileInstall& request, const ConfirmBookReplace& confirm,
                               const CopyProgress& progress) {
    BookFileResult result;
    auto finish = [&](BookFileOutcome outcome, const QString& strText) {
        result.outcome = outcome;
        result.strText = strText;
        return result;
    };
    const QString strSourceName = QFileInfo(request.strSource).fileName();
    BookCopyFacts facts;
    if (const Result read = ReadBookCopy(request.strSource, &facts); !read)
        return finish(BookFileOutcome::Refused,
                      QCoreApplication::translate("PenBooks", "%1 is no book a pen takes: %2")
                          .arg(strSourceName, read.strError));
    result.kind = facts.kind;
    const int nMax = MaxTitle(facts.kind);
    if (request.nTitle < 1 || request.nTitle > nMax)
        return finish(
            BookFileOutcome::Refused,
            QCoreApplication::translate("PenBooks", "The title number of a %1 is 1 to %2, not %3.")
                .arg(facts.kind == BookCopyKind::Package
                         ? QCoreApplication::translate("PenBooks", "sound book")
                         : QCoreApplication::translate("PenBooks", "coordinate book"))
                .arg(nMax)
                .arg(request.nTitle));

    InstallCopyRequest copyRequest;
    copyRequest.strPenRoot = request.strPenRoot;
    copyRequest.strName = InstalledBookName(facts.kind, request.nTitle);
    copyRequest.nTitleNumber = request.nTitle;
    if (facts.kind == BookCopyKind::CoordinateBook)
        copyRequest.strTemporarySuffix = QStringLiteral(".tmp");
    // Copying a book of the pen onto itself would lose it: refused before the question whether
    // to replace it, and again once the target is made sure of.
    const auto ontoItself = [&](const QString& strTarget) {
        return IsSourceTheTarget(request.strSource, strTarget);
    };
    const QString strOntoItself =
        QCoreApplication::translate("PenBooks", "%1 is the very book under that name on the pen: "
                                                "choose another title number.")
            .arg(strSourceName);
    if (ontoItself(CTaliInfo::FindOnPen(BookFolder(request.strPenRoot), copyRequest.strName)))
        return finish(BookFileOutcome::Refused, strOntoItself);
    CInstallCopy copy(copyRequest);
    const std::optional<InstallCopyResult> stopped =
        copy.Begin([&] { return confirm(copyRequest.strName); });
    result.strTarget = copy.Target();
    if (stopped) {
        if (stopped->outcome == InstallCopyOutcome::Declined)
            return finish(BookFileOutcome::Declined,
                          QCoreApplication::translate("PenBooks", "%1 stays on the pen as it was.")
                              .arg(copyRequest.strName));
        return finish(
            BookFileOutcome::Refused,
            WithReason(QCoreApplication::translate("PenBooks", "The pen cannot take the book."),
                       stopped->strReason));
    }
    if (ontoItself(copy.Target()))
        return finish(BookFileOutcome::Refused, strOntoItself);

    using Progress = CopyProgress;
    class CSteps : public IInstallCopySteps {
    public:
        CSteps(const BookCopyFacts& facts, const Progress& progress)
            : m_facts(facts), m_progress(progress) {}
        void CopyProgress(std::int64_t nTotal, std::int64_t nCopied) override {
            if (m_progress)
                m_progress(nTotal, nCopied);
        }
        bool FinishCopy(const QString& strCopy) override {
            if (m_facts.kind != BookCopyKind::CoordinateBook || m_facts.nPapers > 0)
                return true;
            return CMirvane::SetRuvareBookPageInfo(
                       strCopy, PagesOnTheirPapers(m_facts.nPages, m_facts.nSpan)) != 0;
        }

    private:
        const BookCopyFacts& m_facts;
        const Progress& m_progress;
    } steps(facts, progress);
    const InstallCopyResult copied =
        copy.Copy(request.strSource, static_cast<std::uint64_t>(facts.nSize), steps);
    switch (copied.outcome) {
    case InstallCopyOutcome::Installed:
        break;
    case InstallCopyOutcome::Declined:
        return finish(BookFileOutcome::Declined,
                      QCoreApplication::translate("PenBooks", "%1 stays on the pen as it was.")
                          .arg(copyRequest.strName));
    case InstallCopyOutcome::NoSpace:
        return finish(
            BookFileOutcome::Refused,
            WithReason(QCoreApplication::translate(
                           "PenBooks", "The pen has no room for the book (%1 needed, %2 free).")
                           .arg(RoomText(static_cast<std::uint64_t>(facts.nSize)),
                                RoomText(Corvex::GetMyRemainDiskFreeSpace(request.strPenRoot))),
                       copied.strReason));
    case InstallCopyOutcome::PrepareFailed:
        return finish(
            BookFileOutcome::Failed,
            QCoreApplication::translate(
                "PenBooks", "The copy could not be prepared for the pen; it was removed again."));
    case InstallCopyOutcome::TitleTaken:
        return finish(
            BookFileOutcome::Refused,
            WithReason(QCoreApplication::translate(
                           "PenBooks", "Another install took the title number meanwhile."),
                       copied.strReason));
    default:
        return finish(
            BookFileOutcome::Failed,
            WithReason(QCoreApplication::translate("PenBooks", "The copy onto the pen failed."),
                       copied.strReason));
    }
    result.strWarning = copied.strWarning;

    // Read back: every byte the source's but for what the preparation writes.
    if (const Result verified = VerifyBookCopy(copy.Target(), request.strSource, nullptr);
        !verified) {
        ::unlink(QFile::encodeName(copy.Target()).constData());
        Corvex::SyncFolder(QFileInfo(copy.Target()).absolutePath());
        return finish(BookFileOutcome::Failed,
                      QCoreApplication::translate(
                          "PenBooks",
                          "The copy on the pen does not read back as the book (%1); it was "
                          "removed.")
                          .arg(verified.strError));
    }
    return finish(
        BookFileOutcome::Installed,
        WithReason(QCoreApplication::translate(
                       "PenBooks", "%1 is on the pen %2 as %3, prepared for it and read back.")
                       .arg(strSourceName, request.strPenRoot, copyRequest.strName),
                   copied.strWarning));
}

Result BackupBook(const QString& strBook, const QString& strTarget, const CopyProgress& progress) {
    struct stat st {};
    if (::lstat(QFile::encodeName(strBook).constData(), &st) != 0)
        return Result::Fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(st.st_mode))
        return Result::Fail(
            QCoreApplication::translate(
                "PenBooks", "%1 is no plain file: a link or a folder on a pen is not copied.")
                .arg(QFileInfo(strBook).fileName()));
    if (const Result target = CheckOutputTarget(strTarget, {strBook}); !target)
        return target;
    // A fresh temporary beside the target, flushed, then named: an old backup stays whole until
    // the new one is.
    const QString strFile = FileBehindLinks(strTarget);
    TemporaryFile temporary;
    if (const Result created = CreateTemporaryBeside(strFile, &temporary); !created)
        return created;
    const Result copied = CopyFileWithProgress(strBook, temporary.nFd, strFile, progress);
    auto discard = [&] {
        ::unlink(QFile::encodeName(temporary.strPath).constData());
        ::close(temporary.nFd);
    };
    if (!copied) {
        discard();
        return copied;
    }
    if (const Result same = CompareWholeFiles(temporary.strPath, strBook); !same) {
        discard();
        return Result::Fail(
            QCoreApplication::translate("PenBooks", "The copy does not read back as the book: %1")
                .arg(same.strError));
    }
    int nErrno = 0;
    const MoveOutcome moved =
        MoveIntoPlace(temporary.nFd, temporary.strPath, strFile, true, &nErrno);
    if (moved == MoveOutcome::Failed) {
        discard();
        return Result::Fail(QString::fromLocal8Bit(std::strerror(nErrno)));
    }
    ::close(temporary.nFd);
    return Result::Ok();
}

Result RemovePenBook(const QString& strPath) {
    const QByteArray path = QFile::encodeName(strPath);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return Result::Fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (S_ISDIR(st.st_mode))
        return Result::Fail(
            QCoreApplication::translate("PenBooks", "%1 is a folder, not a book: nothing removed.")
                .arg(QFileInfo(strPath).fileName()));
    if (::unlink(path.constData()) != 0)
        return Result::Fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!Corvex::SyncFolder(QFileInfo(strPath).absolutePath()))
        return Result::Fail(QCoreApplication::translate(
            "PenBooks", "The removal may not have reached the pen: its folder could not be "
                        "flushed."));
    return Result::Ok();
}
