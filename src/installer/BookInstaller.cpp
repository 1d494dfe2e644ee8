#include "installer/BookInstaller.h"

#include "installer/BrevletText.h"
#include "pen/BookTemporary.h"
#include "pen/Mirvane.h"
#include "pen/PenList.h"
#include "pen/TaliInfo.h"
#include "platform/Corvex.h"
#include "platform/FileCopy.h"
#include "platform/SafeFile.h"
#include "shared/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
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
    const QString strBookError = BrevletText("Text[5]", "Book files error, please re-download!");
    if (nSize < 1024)
        return finish(BookInstallOutcome::Refused, strBookError);
    const int nSpan = CMirvane::GetRuvareBookDPI(request.strBookPath);
    if (nSpan == 0 || CMirvane::GetRuvareBookPages(request.strBookPath) < 1)
        return finish(BookInstallOutcome::Refused, strBookError);

    const QString strCopyError = BrevletText("Text[11]", "Book file copy error, please try again!");
    auto because = [](const QString& strText, const QString& strReason) {
        return strReason.isEmpty() ? strText : strText + u' ' + strReason;
    };
    // A link on the pen must not carry the book, or the folders made for it, off the pen.
    QString strFolder;
    const Result inside = MakeBookFolder(request.strPenRoot, &strFolder);
    if (!inside)
        return finish(BookInstallOutcome::Refused, because(strCopyError, inside.strError));

    const QString strName = (request.bNoTitleLabel ? QStringLiteral("000") : TitleNumberText(nTitleNo)) +
                            QStringLiteral(".dcs");
    const QString strTarget = CTaliInfo::FindOnPen(strFolder, strName);
    result.strTarget = strTarget;
    const bool bReplacing = Corvex::CheckFileExist(strTarget);
    const QString strExists = BrevletText("Text[6]", "Title label already exist, and whether the cover of the book?");
    if (bReplacing && !view.ConfirmReplace(strExists, BrevletText("Button[0]", "Please specify the title label"))) {
        result.outcome = BookInstallOutcome::Declined;
        return result;
    }

    const QString strCheckNum = CTaliInfo::GetBookCheckNum(request.strPenRoot);
    if (const std::optional<QString> problem = CheckValueProblem(strCheckNum))
        return finish(BookInstallOutcome::Refused, *problem);

    // The old book stays beside the copy until the copy takes its name, so that a failed copy
    // leaves it. A pen too full for both still takes the new book in the old one's place, which
    // the user agreed to give up: then the old book goes first.
    const std::uint64_t nFree = Corvex::GetMyRemainDiskFreeSpace(request.strPenRoot, kFreeSpaceUnit);
    const QString strNoSpace = BrevletText("Text[7]", "Tali insufficient space, allow enough space to store the book!");
    const BookRoom room = FindBookRoom(request.strBookPath, nSize, nFree, strTarget, bReplacing);
    if (room == BookRoom::None)
        return finish(BookInstallOutcome::Refused, strNoSpace);
    if (room == BookRoom::SourceOnly)
        return finish(BookInstallOutcome::Refused, because(strNoSpace, SourceOnlyProblem()));

    view.SetStatus(BrevletText("Text[10]", "Installing Ruvare's book ..."));
    view.CopyStarted();

    if (room == BookRoom::OldPlace && ::unlink(QFile::encodeName(strTarget).constData()) != 0)
        return finish(BookInstallOutcome::CopyFailed, because(strCopyError, PenWriteProblem(errno, strFolder)));
    // A fresh name of our own: whatever the pen holds under a fixed one (a link, a pipe, an
    // earlier "NNN.dcs.tmp") is neither followed nor reused.
    CBookTemporary temporary;
    if (const Result created = temporary.Create(strFolder + strName, QStringLiteral(".tmp")); !created)
        return finish(BookInstallOutcome::CopyFailed, because(strCopyError, created.strError));
    const Result copied = temporary.CopyFrom(request.strBookPath, [&](std::int64_t nTotal, std::int64_t nCopied) {
        view.CopyProgress(nTotal, nCopied);
    });
    if (!copied)
        return finish(BookInstallOutcome::CopyFailed, because(strCopyError, copied.strError));
    if (CMirvane::SetSmartBookInfo(temporary.Path(), strCheckNum, nTitleNo) == 0)
        return finish(BookInstallOutcome::PrepareFailed, BrevletText("Text[4]", "Book files does not exist, check!"));
    if (CMirvane::SetRuvareBookPageInfo(temporary.Path(), request.pages.InstallTable(nSpan)) == 0)
        return finish(BookInstallOutcome::CopyFailed, strCopyError);
    QString strProblem;
    switch (temporary.Place(strTarget, bReplacing, &strProblem)) {
    case MoveOutcome::Moved:
        break;
    case MoveOutcome::MovedUnflushed:
        result.strWarning = UnconfirmedWarning(strProblem);
        return finish(BookInstallOutcome::Installed,
                      because(BrevletText("Text[12]", "Book file add successful!"), result.strWarning));
    case MoveOutcome::NameTaken:
        return finish(BookInstallOutcome::TitleTaken, because(strExists, TakenMeanwhileProblem()));
    case MoveOutcome::Failed:
        return finish(BookInstallOutcome::CopyFailed, because(strCopyError, strProblem));
    }
    return finish(BookInstallOutcome::Installed, BrevletText("Text[12]", "Book file add successful!"));
}
