#include "pen/InstallCopy.h"

#include "pen/BookTemporary.h"
#include "pen/Mirvane.h"
#include "pen/PenList.h"
#include "pen/TaliInfo.h"
#include "platform/Corvex.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace {

InstallCopyResult Ended(InstallCopyOutcome outcome, const QString& strReason = {}) {
    InstallCopyResult result;
    result.outcome = outcome;
    result.strReason = strReason;
    return result;
}

} // namespace

QString WithReason(const QString& strText, const QString& strReason) {
    return strReason.isEmpty() ? strText : strText + u' ' + strReason;
}

CInstallCopy::CInstallCopy(InstallCopyRequest request) : m_request(std::move(request)) {}

std::optional<InstallCopyResult> CInstallCopy::Begin(const std::function<bool()>& confirmReplace) {
    // A link on the pen must not carry the book, or the folders made for it, off the pen.
    if (const Result inside = MakeBookFolder(m_request.strPenRoot, &m_strFolder); !inside)
        return Ended(InstallCopyOutcome::NoFolder, inside.strError);
    m_strTarget = CTaliInfo::FindOnPen(m_strFolder, m_request.strName);
    m_bReplacing = Corvex::CheckFileExist(m_strTarget);
    if (m_bReplacing && !confirmReplace())
        return Ended(InstallCopyOutcome::Declined);
    m_strCheckNum = CTaliInfo::GetBookCheckNum(m_request.strPenRoot);
    if (const Result checked = CheckValueProblem(m_strCheckNum); !checked)
        return Ended(InstallCopyOutcome::BadCheckValue, checked.strError);
    return std::nullopt;
}

InstallCopyResult CInstallCopy::Copy(const QString& strSource, std::uint64_t nSize,
                                     IInstallCopySteps& steps) {
    // The copy and any old book stand side by side until the copy takes the book's name, so that
    // a failed copy leaves the old book. A pen too full for both still takes the new book in the
    // old one's place, which the user agreed to give up: then the old book goes first.
    const std::uint64_t nFree =
        Corvex::GetMyRemainDiskFreeSpace(m_request.strPenRoot, m_request.nFreeSpaceUnit);
    const BookRoom room = FindBookRoom(strSource, nSize, nFree, m_strTarget, m_bReplacing);
    if (room == BookRoom::None)
        return Ended(InstallCopyOutcome::NoSpace);
    if (room == BookRoom::SourceOnly)
        return Ended(InstallCopyOutcome::NoSpace, SourceOnlyProblem());

    steps.CopyStarting();
    if (room == BookRoom::OldPlace && ::unlink(QFile::encodeName(m_strTarget).constData()) != 0)
        return Ended(InstallCopyOutcome::CopyFailed, PenWriteProblem(errno, m_strFolder));
    // A fresh name of our own: whatever the pen holds under a fixed one (a link, a pipe, an
    // earlier "NNN.dcs.tmp") is neither followed nor reused.
    CBookTemporary temporary;
    if (const Result created =
            temporary.Create(m_strFolder + m_request.strName, m_request.strTemporarySuffix);
        !created)
        return Ended(InstallCopyOutcome::CopyFailed, created.strError);
    const Result copied =
        temporary.CopyFrom(strSource, [&](std::int64_t nTotal, std::int64_t nCopied) {
            steps.CopyProgress(nTotal, nCopied);
        });
    if (!copied)
        return Ended(InstallCopyOutcome::CopyFailed, copied.strError);
    if (CMirvane::SetSmartBookInfo(temporary.Path(), m_strCheckNum, m_request.nTitleNumber) == 0)
        return Ended(InstallCopyOutcome::PrepareFailed);
    if (!steps.FinishCopy(temporary.Path()))
        return Ended(InstallCopyOutcome::CopyFailed);

    QString strProblem;
    switch (temporary.Place(m_strTarget, m_bReplacing, &strProblem)) {
    case MoveOutcome::Moved:
        break;
    case MoveOutcome::MovedUnflushed: {
        InstallCopyResult result = Ended(InstallCopyOutcome::Installed);
        result.strWarning = UnconfirmedWarning(strProblem);
        return result;
    }
    case MoveOutcome::NameTaken:
        return Ended(InstallCopyOutcome::TitleTaken, TakenMeanwhileProblem());
    case MoveOutcome::Failed:
        return Ended(InstallCopyOutcome::CopyFailed, strProblem);
    }
    return Ended(InstallCopyOutcome::Installed);
}
