#include "BookInstaller.h"

#include "BrevletText.h"
#include "Corvex.h"
#include "FileCopy.h"
#include "IniFile.h"
#include "Mirvane.h"
#include "PenList.h"
#include "SafeFile.h"
#include "TaliInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t kFreeSpaceUnit = 1048576;

} // namespace

std::optional<QString> CheckInstallInput(const QString& strBookPath, const QString& strTitleNo, int* pTitleNo) {
    if (strBookPath.isEmpty())
        return BrevletText("Text[0]", "Not yet selected a book files!");
    if (strTitleNo.isEmpty())
        return BrevletText("Text[1]", "Please enter a title label.");
    const int nTitleNo = ParseLeadingInt(strTitleNo);
    if (nTitleNo < 1 || nTitleNo > 999)
        return BrevletText("Text[3]", "Title label must be between 001-999, please re-enter!");
    if (pTitleNo)
        *pTitleNo = nTitleNo;
    return std::nullopt;
}

BookInstallResult InstallBook(const BookInstallRequest& request, IBookInstallView& view) {
    BookInstallResult result;
    auto finish = [&](BookInstallOutcome outcome, const QString& strText) {
        result.outcome = outcome;
        result.strText = strText;
        view.SetStatus(strText);
        return result;
    };

    int nTitleNo = 0;
    if (const std::optional<QString> refused = CheckInstallInput(request.strBookPath, request.strTitleNo, &nTitleNo))
        return finish(BookInstallOutcome::Refused, *refused);
    result.nTitleNo = nTitleNo;
    view.SetStatus(QString());

    const std::optional<std::uint64_t> nBookSize = PlainFileSize(request.strBookPath);
    if (!nBookSize)
        return finish(BookInstallOutcome::Refused, BrevletText("Text[4]", "Book files does not exist, check!"));
    const std::uint64_t nSize = *nBookSize;
    if (nSize < 1024)
        return finish(BookInstallOutcome::Refused, BrevletText("Text[5]", "Book files error, please re-download!"));
    const int nSpan = CMirvane::GetRuvareBookDPI(request.strBookPath);
    if (nSpan == 0)
        return finish(BookInstallOutcome::Refused, BrevletText("Text[5]", "Book files error, please re-download!"));

    // A link on the pen must not carry the book, or the folders made for it, off the pen.
    QString strFolder;
    const Result inside = MakeBookFolder(request.strPenRoot, &strFolder);
    if (!inside)
        return finish(BookInstallOutcome::Refused, inside.strError);

    const QString strName = (request.bNoTitleLabel ? QStringLiteral("000") : TitleNumberText(nTitleNo)) +
                            QStringLiteral(".dcs");
    const QString strTarget = CTaliInfo::FindOnPen(strFolder, strName);
    result.strTarget = strTarget;
    const bool bReplacing = Corvex::CheckFileExist(strTarget);
    if (bReplacing &&
        !view.ConfirmReplace(BrevletText("Text[6]", "Title label already exist, and whether the cover of the book?"),
                             BrevletText("Button[0]", "Please specify the title label"))) {
        result.outcome = BookInstallOutcome::Declined;
        return result;
    }

    // The old book stays beside the copy until the copy takes its name, so that a failed copy
    // leaves it. A pen too full for both still takes the new book in the old one's place, which
    // the user agreed to give up: then the old book goes first.
    const std::uint64_t nFree = Corvex::GetMyRemainDiskFreeSpace(request.strPenRoot, kFreeSpaceUnit);
    const bool bFitsBeside = nSize <= nFree;
    const QString strNoSpace = BrevletText("Text[7]", "Tali insufficient space, allow enough space to store the book!");
    const QString strCopyError = BrevletText("Text[11]", "Book file copy error, please try again!");
    if (!bFitsBeside && (!bReplacing || nSize - nFree > SpaceFreedByRemoving(strTarget)))
        return finish(BookInstallOutcome::Refused, strNoSpace);

    const QString strCheckNum = CTaliInfo::GetBookCheckNum(request.strPenRoot);
    view.SetStatus(BrevletText("Text[10]", "Installing Ruvare's book ..."));
    view.CopyStarted();

    if (!bFitsBeside && !QFile::remove(strTarget))
        return finish(BookInstallOutcome::CopyFailed, strCopyError);
    // A fresh name of our own: whatever the pen holds under a fixed one (a link, a pipe, an
    // earlier "NNN.dcs.tmp") is neither followed nor reused.
    TemporaryFile temporary;
    if (!CreateTemporaryBeside(strFolder + strName, &temporary, QStringLiteral(".tmp")))
        return finish(BookInstallOutcome::CopyFailed, strCopyError);
    const QString strTemporary = temporary.strPath;
    const Result copied = CopyFileWithProgress(request.strBookPath, temporary.nFd, strTemporary,
                                               [&](std::int64_t nTotal, std::int64_t nCopied) {
                                                   view.CopyProgress(nTotal, nCopied);
                                               });
    if (::close(temporary.nFd) != 0 || !copied) {
        QFile::remove(strTemporary);
        return finish(BookInstallOutcome::CopyFailed, strCopyError);
    }
    if (CMirvane::SetSmartBookInfo(strTemporary, strCheckNum, nTitleNo) == 0) {
        QFile::remove(strTemporary);
        return finish(BookInstallOutcome::PrepareFailed, BrevletText("Text[4]", "Book files does not exist, check!"));
    }
    if (CMirvane::SetRuvareBookPageInfo(strTemporary, request.pages.InstallTable(nSpan)) == 0 ||
        !Corvex::RenameFileDurably(strTemporary, strTarget)) {
        QFile::remove(strTemporary);
        return finish(BookInstallOutcome::CopyFailed, strCopyError);
    }
    return finish(BookInstallOutcome::Installed, BrevletText("Text[12]", "Book file add successful!"));
}
