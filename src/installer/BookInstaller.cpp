/*
 * Installs a book file on a pen under a title number. InstallBook checks the input and the book
 * file first, then lets CInstallCopy settle the target and an existing title in Begin and do the
 * copying in Copy. The view is asked before a replacement and told of status and progress. The
 * outcomes of the copy are translated into a BookInstallResult with a text for the user.
 */
#include "installer/BookInstaller.h"

#include "installer/BrevletText.h"
#include "pen/BookFolder.h"
#include "pen/BookLayout.h"
#include "pen/InstallCopy.h"
#include "pen/Mirvane.h"
#include "pen/PenList.h"
#include "platform/SafeFile.h"
#include "shared/IniFile.h"

namespace {

// 1024 * 1024 bytes.
constexpr std::uint64_t kFreeSpaceUnit = 1048576;

} // namespace

// Returns the title number, or the text to show. The book is checked before the title, so with
// both fields empty the user is told of the book first.
ResultOf<int> CheckInstallInput(const QString& strBookPath, const QString& strTitleNo) {
    if (strBookPath.isEmpty())
        return ResultOf<int>::Fail(BrevletText("Text[0]", "Not yet selected a book files!"));
    if (strTitleNo.isEmpty())
        return ResultOf<int>::Fail(BrevletText("Text[1]", "Please enter a title label."));
    const int nTitleNo = ParseLeadingInt(strTitleNo);
    // The message spells out 001-999, so a change of kMaxBookTitleNumber needs a change of the
    // text. 0 is refused as below the range.
    if (nTitleNo < 1 || nTitleNo > BookLayout::kMaxBookTitleNumber)
        return ResultOf<int>::Fail(
            BrevletText("Text[3]", "Title label must be between 001-999, please re-enter!"));
    return ResultOf<int>::Ok(nTitleNo);
}

// The steps depend on their order: nSize and nSpan, read from the source here, are used again in
// Copy, and Begin has to let the installation go on before Copy is called.
BookInstallResult InstallBook(const BookInstallRequest& request, IBookInstallView& view) {
    BookInstallResult result;
    // Sets outcome and text, shows the same text in the view and returns a copy of result. Other
    // fields, such as nTitleNo, strTarget and strWarning, therefore have to be set before it is
    // called.
    auto finish = [&](BookInstallOutcome outcome, const QString& strText) {
        result.outcome = outcome;
        result.strText = strText;
        view.SetStatus(strText);
        return result;
    };

    const ResultOf<int> input = CheckInstallInput(request.strBookPath, request.strTitleNo);
    if (!input)
        return finish(BookInstallOutcome::Refused, input.strError);
    const int nTitleNo = input.value;
    result.nTitleNo = nTitleNo;
    // Clears the text of an earlier attempt once the input is accepted.
    view.SetStatus(QString());

    const std::optional<std::uint64_t> nBookSize = PlainFileSize(request.strBookPath);
    if (!nBookSize)
        return finish(BookInstallOutcome::Refused,
                      BrevletText("Text[4]", "Book files does not exist, check!"));
    const std::uint64_t nSize = *nBookSize;
    const QString strBookError = BrevletText("Text[5]", "Book files error, please re-download!");
    // 1023 bytes are refused, 1024 go on to the checks of the content.
    if (nSize < 1024)
        return finish(BookInstallOutcome::Refused, strBookError);
    // 0 means the value could not be had. It is tested first, so the pages are not asked for then;
    // a good value is kept for the page table written after the copy.
    const int nSpan = CMirvane::GetRuvareBookDPI(request.strBookPath);
    if (nSpan == 0 || CMirvane::GetRuvareBookPages(request.strBookPath) < 1)
        return finish(BookInstallOutcome::Refused, strBookError);

    const QString strCopyError = BrevletText("Text[11]", "Book file copy error, please try again!");
    const QString strExists =
        BrevletText("Text[6]", "Title label already exist, and whether the cover of the book?");

    InstallCopyRequest copyRequest;
    copyRequest.strPenRoot = request.strPenRoot;
    // With bNoTitleLabel the name is built from 0, while nTitleNumber below still carries the
    // number entered: for title 12 the two are 0 and 12. The number has to be valid in both cases.
    copyRequest.strName =
        InstalledBookName(BookCopyKind::CoordinateBook, request.bNoTitleLabel ? 0 : nTitleNo);
    copyRequest.nTitleNumber = nTitleNo;
    copyRequest.strTemporarySuffix = QStringLiteral(".tmp");
    // The pen reports its free space in whole MiB.
    copyRequest.nFreeSpaceUnit = kFreeSpaceUnit;
    CInstallCopy copy(copyRequest);
    // An empty optional means go on to Copy; a value means the installation ended here. The
    // callback puts the question about an existing title to the view.
    const std::optional<InstallCopyResult> stopped = copy.Begin([&] {
        return view.ConfirmReplace(strExists,
                                   BrevletText("Button[0]", "Please specify the title label"));
    });
    // Set before stopped is looked at, so a declined or refused result names its target too.
    result.strTarget = copy.Target();
    if (stopped) {
        // Declining is the user's own choice, so it skips finish and sets no status text.
        // BadCheckValue shows its reason alone; other outcomes put the general copy error in
        // front.
        switch (stopped->outcome) {
        case InstallCopyOutcome::Declined:
            result.outcome = BookInstallOutcome::Declined;
            return result;
        case InstallCopyOutcome::BadCheckValue:
            return finish(BookInstallOutcome::Refused, stopped->strReason);
        default:
            return finish(BookInstallOutcome::Refused,
                          WithReason(strCopyError, stopped->strReason));
        }
    }

    // A local class cannot use the variables of the function around it, so they are passed in. It
    // holds references to request and view, which is enough as it lives only for this call.
    class CSteps : public IInstallCopySteps {
    public:
        CSteps(const BookInstallRequest& request, IBookInstallView& view, int nSpan)
            : m_request(request), m_view(view), m_nSpan(nSpan) {}
        void CopyStarting() override {
            m_view.SetStatus(BrevletText("Text[10]", "Installing Ruvare's book ..."));
            m_view.CopyStarted();
        }
        void CopyProgress(std::int64_t nTotal, std::int64_t nCopied) override {
            m_view.CopyProgress(nTotal, nCopied);
        }
        // Writes the page table into the copy, not into the user's own file; the table is made
        // from the requested pages and the nSpan read from the source.
        bool FinishCopy(const QString& strCopy) override {
            return CMirvane::SetRuvareBookPageInfo(strCopy,
                                                   m_request.pages.InstallTable(m_nSpan)) != 0;
        }

    private:
        const BookInstallRequest& m_request;
        IBookInstallView& m_view;
        int m_nSpan;
    } steps(request, view, nSpan);
    const InstallCopyResult copied = copy.Copy(request.strBookPath, nSize, steps);
    switch (copied.outcome) {
    case InstallCopyOutcome::Installed:
        // The warning is stored for the caller and also joined to the success text, so an
        // installation with a warning still counts as Installed.
        result.strWarning = copied.strWarning;
        return finish(
            BookInstallOutcome::Installed,
            WithReason(BrevletText("Text[12]", "Book file add successful!"), copied.strWarning));
    // Lack of space counts as Refused, like the failed checks above, and not as CopyFailed.
    case InstallCopyOutcome::NoSpace:
        return finish(
            BookInstallOutcome::Refused,
            WithReason(
                BrevletText("Text[7]",
                            "Tali insufficient space, allow enough space to store the book!"),
                copied.strReason));
    case InstallCopyOutcome::PrepareFailed:
        return finish(BookInstallOutcome::PrepareFailed,
                      BrevletText("Text[4]", "Book files does not exist, check!"));
    // The text that served as the question before the copy serves here as the error.
    case InstallCopyOutcome::TitleTaken:
        return finish(BookInstallOutcome::TitleTaken, WithReason(strExists, copied.strReason));
    // Outcomes without a case of their own, including ones added later, end up as CopyFailed with
    // their reason.
    default:
        return finish(BookInstallOutcome::CopyFailed, WithReason(strCopyError, copied.strReason));
    }
}
