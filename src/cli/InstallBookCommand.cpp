/*
 * Installs a coordinate book on a pen from the command line. Run checks the arguments, reads the
 * book and adjusts its page table, all before it looks for the pen; then it settles the module and
 * the title label and hands a request to InstallBook. CPrintedBookInstall is the view InstallBook
 * talks to: it prints statuses and percentages and answers the replace question from --yes. The
 * outcome is turned into an InstallReport, whose printing decides between success and failure, and
 * ejecting comes last.
 */
#include "cli/InstallBookCommand.h"

#include "cli/CommandLine.h"
#include "cli/InstallReport.h"
#include "installer/BookInstaller.h"
#include "installer/BookLoader.h"
#include "installer/BrevletText.h"
#include "installer/PageTable.h"
#include "installer/PenModeCheck.h"
#include "pen/BookCopy.h"
#include "pen/BookLayout.h"
#include "pen/Mirvane.h"
#include "pen/PenEject.h"
#include "pen/PenList.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The command line speaks English: a book's English title is shown.
constexpr int kEnglishTitle = 2;

// One adjustment of the page table, in the order given.
struct TableAdjustment {
    // Tells which of the other fields count: nPage and nPaper when true (--paper), bBackward and
    // nInterval when false (--shift).
    bool bLocal = true;
    int nPage = 0;         // local: the page, 1 to the book's pages
    int nPaper = 0;        // local: its new paper, 1 to CPageTable::kLastPaper
    bool bBackward = true; // overall: "+" moves to higher paper numbers
    int nInterval = 0;     // overall: 0 to 99
};

// Status texts on standard output as they come, each on its own line, and every new percentage
// of the copy. The last status is the outcome's: the command prints it where it belongs.
class CPrintedBookInstall : public IBookInstallView {
public:
    // The stream is held by reference and has to outlive this object.
    CPrintedBookInstall(QTextStream& out, bool bReplace) : m_out(out), m_bReplace(bReplace) {}
    // Each status is held back until the next one arrives. After "a", "b" and "c", the first two
    // are printed and "c" stays pending; it is dropped with the object, and Run reports the
    // outcome from the result's own text.
    void SetStatus(const QString& strText) override {
        Flush();
        m_strPending = strText;
    }
    // Nothing is asked at the terminal: the answer is whether --yes was given. The question is
    // kept in either case, since Run shows it as the reason when the replacement is declined.
    bool ConfirmReplace(const QString& strQuestion, const QString&) override {
        m_strQuestion = strQuestion;
        if (m_bReplace)
            Print(strQuestion + QStringLiteral(" Yes (--yes)"));
        return m_bReplace;
    }
    // Percentages are printed at once, so a status still held back has to go out before the first
    // of them.
    void CopyStarted() override { Flush(); }
    void CopyProgress(std::int64_t nTotal, std::int64_t nCopied) override {
        // Avoids a division by zero when the total is not known or the book is empty.
        if (nTotal <= 0)
            return;
        // Rounded down: 1234 of 5000 bytes give 123400 / 5000 = 24. The clamp keeps the value
        // within 0 to 100 even if more is reported than the total.
        const int nPercent =
            static_cast<int>(std::clamp<std::int64_t>(nCopied * 100 / nTotal, 0, 100));
        // Many calls can fall within one percent; only a change is printed. m_nPercent starts at
        // -1, so 0% is printed as well.
        if (nPercent == m_nPercent)
            return;
        m_nPercent = nPercent;
        Print(QStringLiteral("%1%").arg(nPercent));
    }
    QString m_strQuestion;

private:
    // Prints the held status, if there is one, and empties it so that a second call does not
    // repeat it.
    void Flush() {
        if (!m_strPending.isEmpty())
            Print(m_strPending);
        m_strPending.clear();
    }
    void Print(const QString& strText) {
        m_out << strText << '\n';
        // Flushed after each line, so progress shows as it happens even when the output goes to a
        // pipe or a file.
        m_out.flush();
    }
    QTextStream& m_out;
    bool m_bReplace;
    QString m_strPending;
    int m_nPercent = -1;
};

// A number written with digits only (leading zeros allowed, as the window's boxes take them).
bool ParseDigits(const QString& strText, int* pValue) {
    // Both tests are needed. toInt alone would accept "+7" or " 7", and the pattern alone would
    // accept a number too large for an int. "007" gives 7; "99999999999" matches the pattern but
    // fails in toInt. *pValue is written even when the function returns false.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool bOk = false;
    *pValue = strText.toInt(&bOk);
    return digits.match(strText).hasMatch() && bOk;
}

// "--paper PAGE=PAPER" and "--shift +D|-D" as typed; the page's range is checked once the book
// is read. Fails with the usage error to show.
ResultOf<TableAdjustment> ParseAdjustment(const QString& strName, const QString& strValue) {
    TableAdjustment adjustment;
    if (strName == QLatin1String("--paper")) {
        // Split at the first "=": "12=40" is page 12 on paper 40, while "12=4=0" leaves "4=0" as
        // the paper and is refused for not being digits.
        const qsizetype nEquals = strValue.indexOf(u'=');
        adjustment.bLocal = true;
        // The missing "=" is tested first, because left(-1) would return the whole value as the
        // page.
        if (nEquals < 0 || !ParseDigits(strValue.left(nEquals), &adjustment.nPage) ||
            !ParseDigits(strValue.mid(nEquals + 1), &adjustment.nPaper))
            return ResultOf<TableAdjustment>::Fail(
                QStringLiteral("--paper takes PAGE=PAPER (numbers), not ") + strValue);
        // The paper's range does not depend on the book, so it can be checked here. "0=5" still
        // passes; its page is refused in Run.
        if (adjustment.nPaper < 1 || adjustment.nPaper > CPageTable::kLastPaper)
            return ResultOf<TableAdjustment>::Fail(
                QStringLiteral("--paper %1: the paper must be from 1 to %2")
                    .arg(strValue)
                    .arg(CPageTable::kLastPaper));
        return ResultOf<TableAdjustment>::Ok(adjustment);
    }
    // Any name other than --paper ends up here, so the caller must pass just these two. The
    // pattern's one or two digits already limit the distance to 0 to 99: "+5" is 5 with bBackward
    // true, "-12" is 12 with it false, and "+100" is refused.
    static const QRegularExpression shift(QStringLiteral("^([+-])([0-9]{1,2})$"));
    const QRegularExpressionMatch match = shift.match(strValue);
    if (!match.hasMatch())
        return ResultOf<TableAdjustment>::Fail(
            QStringLiteral("--shift takes +D or -D with D from 0 to 99, not ") + strValue);
    adjustment.bLocal = false;
    adjustment.bBackward = match.captured(1) == QLatin1String("+");
    adjustment.nInterval = match.captured(2).toInt();
    return ResultOf<TableAdjustment>::Ok(adjustment);
}

// "NAME (shown name), ..." of the modules the pen offers.
QString ModuleList(const PenModeView& view) {
    QStringList entries;
    // moduleNames and modes run in parallel; the loop stops at the end of the shorter one. A
    // module whose two names agree is listed once, another as "VARUDIRI (Speical)".
    for (qsizetype i = 0; i < view.moduleNames.size() && i < view.modes.size(); ++i) {
        entries.append(view.moduleNames[i] == view.modes[i]
                           ? view.modes[i]
                           : QStringLiteral("%1 (%2)").arg(view.moduleNames[i], view.modes[i]));
    }
    return entries.join(QStringLiteral(", "));
}

// The entry of the mode list that is module strModule by the pen's name or the name shown.
qsizetype FindModule(const PenModeView& view, const QString& strModule) {
    // Letter case is ignored and the first match wins. The result is an index into the view's
    // lists, the form ModeChosen takes; -1 means there is no such module.
    for (qsizetype i = 0; i < view.moduleNames.size() && i < view.modes.size(); ++i) {
        if (view.moduleNames[i].compare(strModule, Qt::CaseInsensitive) == 0 ||
            view.modes[i].compare(strModule, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

QString CInstallBookCommand::Usage() const {
    const QString strUsage = QStringLiteral(
        "usage: lexmora-cli install-book BOOK.dcb --pen ROOT [--title N] [--paper PAGE=PAPER]...\n"
        "                                [--shift +D|-D]... [--module NAME] [--yes] [--verify]\n"
        "                                [--eject]\n"
        "\n"
        "Installs a coordinate book on the pen at ROOT as USER/CUSTOM/NNN.dcs, prepared for that\n"
        "pen and with its page table, as Brevlet does. Page P of the book is on paper P until it\n"
        "is adjusted; --paper and --shift adjust the table in the order they are given.\n"
        "  --pen ROOT          the pen's root folder (see 'lexmora-cli pens')\n"
        "  --title N           the title label, 1 to %1 (the first free one by default)\n"
        "  --paper PAGE=PAPER  puts page PAGE on paper PAPER (1 to %2) unless a page is on it\n"
        "  --shift +D|-D       moves every page D papers (0 to 99) higher (+) or lower (-)\n"
        "  --module NAME       first switches a pen that offers modules to module NAME, by the\n"
        "                      pen's name or as shown (VARUDIRI is shown as Speical)\n"
        "  --yes               replace a book that has the same title label\n"
        "  --verify            read the installed copy back and check it against BOOK.dcb (as\n"
        "                      'lexmora-cli verify-book COPY --against BOOK.dcb' does)\n"
        "  --eject             eject the pen afterwards\n"
        "Exit status: 0 when the book is installed (and, with --verify, matches the book; a\n"
        "warning on standard error when the pen could not confirm the write), 1 when it is not\n"
        "(with the reason on standard error; also when another install took the title label\n"
        "meanwhile), 2 for wrong arguments (a title label that is not 1 to %1 in digits).\n");
    // %1 stands in the text more than once and the first arg fills each place; the second fills
    // %2.
    return strUsage.arg(BookLayout::kMaxBookTitleNumber).arg(CPageTable::kLastPaper);
}

int CInstallBookCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    // Both options are taken in one call, which keeps their order relative to each other. That
    // order counts, as a --shift given after a --paper also moves the page just placed.
    const auto adjustmentArgs =
        line.TakeRepeatedOptions({QStringLiteral("--paper"), QStringLiteral("--shift")});
    const QString strPen = line.TakeOption(QStringLiteral("--pen"));
    // Asked before TakeOption takes the option out. It separates a missing --title, for which a
    // free label is proposed later, from one with an unusable value, which must not fall back to a
    // proposal.
    const bool bTitle = line.HasOption(QStringLiteral("--title"));
    const QString strTitle = line.TakeOption(QStringLiteral("--title"));
    const QString strModule = line.TakeOption(QStringLiteral("--module"));
    const bool bYes = line.TakeFlag(QStringLiteral("--yes"));
    const bool bEject = line.TakeFlag(QStringLiteral("--eject"));
    const bool bVerify = line.TakeFlag(QStringLiteral("--verify"));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one book file is needed"));
    if (strPen.isEmpty())
        return UsageError(err, QStringLiteral("--pen ROOT is needed"));
    QList<TableAdjustment> adjustments;
    // All adjustments are parsed before the book is read, so a malformed one ends with status 2
    // without touching a file.
    for (const auto& [strName, strValue] : adjustmentArgs) {
        const ResultOf<TableAdjustment> adjustment = ParseAdjustment(strName, strValue);
        if (!adjustment)
            return UsageError(err, adjustment.strError);
        adjustments.append(adjustment.value);
    }
    // A typo must not pick another book's number, which --yes would then replace.
    int nTitleNo = 0;
    if (bTitle) {
        const std::optional<int> title =
            ParseTitleNumber(strTitle, BookLayout::kMaxBookTitleNumber);
        if (!title)
            return UsageError(err, QStringLiteral("--title takes a title label from 1 to %1 "
                                                  "(digits only), not \"%2\"")
                                       .arg(BookLayout::kMaxBookTitleNumber)
                                       .arg(Printable(strTitle)));
        nTitleNo = *title;
    }

    // The book, as Brevlet takes it when it starts and shows it in its window.
    const QString& strBook = positional.front();
    if (const Result checked = CheckBookAtStart(strBook); !checked) {
        err << checked.strError << '\n';
        return 1;
    }
    const LoadedBook book = ReadBookForInstall(strBook, kEnglishTitle);
    // ReadBookForInstall reports failure through strError, so the other fields are used only after
    // this test.
    if (!book.strError.isEmpty()) {
        err << book.strError << '\n';
        return 1;
    }
    out << Printable(book.strInfoLine) << '\n';

    // The page table, adjusted before anything on the pen changes.
    CPageTable pages;
    pages.Load(book.nPages);
    // Counted from the table's rows, since these are what ApplyLocal's index refers to.
    const int nPages = static_cast<int>(pages.Rows().size());
    // A separate pass, so that a page out of range is a usage error before any adjustment is
    // applied. In a book of 40 pages, "--paper 41=5" ends with 2, even if an adjustment before it
    // would have failed with 1.
    for (const TableAdjustment& adjustment : adjustments) {
        if (adjustment.bLocal && (adjustment.nPage < 1 || adjustment.nPage > nPages))
            return UsageError(err, QStringLiteral("--paper %1=%2: the book's pages are 1 to %3")
                                       .arg(adjustment.nPage)
                                       .arg(adjustment.nPaper)
                                       .arg(nPages));
    }
    for (const TableAdjustment& adjustment : adjustments) {
        // Pages are counted from 1 on the command line and rows from 0 in the table, so page 1
        // becomes row 0. The numbers are passed as text. Each step works on the table the previous
        // ones left, and the first that fails ends the run with 1 while the pen is still
        // untouched.
        const Result applied =
            adjustment.bLocal
                ? pages.ApplyLocal(adjustment.nPage - 1, QString::number(adjustment.nPaper))
                : pages.ApplyOverall(adjustment.bBackward, QString::number(adjustment.nInterval));
        if (!applied) {
            err << applied.strError << '\n';
            return 1;
        }
    }
    if (!adjustments.isEmpty()) {
        for (const PageRow& row : pages.Rows())
            out << CPageTable::PageLabel(row.nPage) << '\t' << CPageTable::PaperLabel(row.nPaper)
                << '\n';
    }
    // The pen and the module it runs.
    QString strRoot;
    // From here on strRoot, the root that was found, is used for work on the pen; strPen is only
    // what the user typed.
    if (!FindPenRoot(strPen, &strRoot, err, Name()))
        return 1;
    CPenModeCheck modeCheck;
    // Not const: ModeChosen below is given this view, and the install flag and the selected module
    // are read from it afterwards.
    PenModeView view = modeCheck.CheckPenMode(strRoot);
    // A pen without module choice lists only "Default", which is no module of the pen.
    const bool bModuleChoice =
        !(view.moduleNames.size() == 1 && view.moduleNames.front().isEmpty());
    if (!strModule.isEmpty()) {
        if (!bModuleChoice)
            return UsageError(
                err, QStringLiteral("the pen at %1 offers no modules to choose from").arg(strPen));
        const qsizetype nModule = FindModule(view, strModule);
        if (nModule < 0) {
            return UsageError(
                err, view.modes.isEmpty()
                         ? QStringLiteral("the pen offers no module called %1, nor any other")
                               .arg(strModule)
                         : QStringLiteral("the pen offers no module called %1, only: %2")
                               .arg(strModule, Printable(ModuleList(view))));
        }
        // From here on the pen may already have been switched to the module, even if a later step
        // ends the run without installing the book.
        modeCheck.ModeChosen(strRoot, static_cast<int>(nModule), view);
    }
    // Read after a possible switch, so it reflects the module chosen with --module. The list of
    // modules is added as a hint when the pen has some to choose from.
    if (!view.bInstallEnabled) {
        err << view.strStatus << '\n';
        if (bModuleChoice && !view.modes.isEmpty())
            err << "The pen's modules: " << Printable(ModuleList(view))
                << " (choose one with --module NAME)\n";
        return 1;
    }
    // The range test guards the index below, as the view may have no valid selection.
    if (bModuleChoice && view.nSelected >= 0 && view.nSelected < view.modes.size())
        out << "Module " << Printable(view.modes[view.nSelected]) << '\n';

    if (!bTitle) {
        // The labels in use are looked up on the pen, so this has to wait until its root is known.
        // A result below 1 means that no label is free; nothing is replaced on its own account in
        // that case.
        nTitleNo = ProposeTitleLabel(strRoot, -1);
        if (nTitleNo < 1) {
            err << "lexmora-cli install-book: every title label from 001 to "
                << TitleNumberText(BookLayout::kMaxBookTitleNumber)
                << " is taken on the pen; give --title N with --yes to replace a book\n";
            return 1;
        }
    }
    out << "Title label " << TitleNumberText(nTitleNo) << '\n';

    BookInstallRequest request;
    request.strBookPath = strBook;
    request.strPenRoot = strRoot;
    request.strTitleNo = TitleNumberText(nTitleNo); // "7" is installed as 007
    // The table is passed with its adjustments already applied.
    request.pages = pages;
    CPrintedBookInstall printed(out, bYes);
    // InstallBook calls back into printed while it runs, so statuses, the replace answer and
    // percentages pass through that object before the result is returned.
    const BookInstallResult result = InstallBook(request, printed);
    InstallReport report;
    // Outcomes not handled below leave the report's outcome at its default, and this text is then
    // the reason shown.
    report.strText = result.strText;
    if (result.outcome == BookInstallOutcome::Installed) {
        report.outcome = InstallReport::Outcome::Installed;
        // With the root /media/pen and the target /media/pen/USER/CUSTOM/007.dcs this gives
        // "/USER/CUSTOM/007.dcs on /media/pen". A target that does not start with the root is
        // shown whole.
        const QString strWhere =
            result.strTarget.startsWith(strRoot)
                ? result.strTarget.mid(strRoot.size()) + QStringLiteral(" on ") + strRoot
                : result.strTarget;
        report.strInstalled = result.strText + QStringLiteral("\ninstalled as ") + strWhere;
    } else if (result.outcome == BookInstallOutcome::Declined ||
               result.outcome == BookInstallOutcome::TitleTaken) {
        // Both outcomes mean that a book holds the title label. For a declined replacement the
        // question itself is the reason to show, while TitleTaken keeps the text of the result.
        report.outcome = InstallReport::Outcome::Replaceable;
        if (result.outcome == BookInstallOutcome::Declined)
            report.strText = printed.m_strQuestion;
    }
    report.strWarning = result.strWarning;
    report.strTarget = result.strTarget;
    // The one place where --verify has an effect: strOriginal names the book to check the copy
    // against and stays unset otherwise.
    if (bVerify)
        report.strOriginal = strBook;
    // A report that ends in failure also skips the eject, so the pen stays connected.
    if (!PrintInstallReport(Name(), report, out, err))
        return 1;

    if (bEject) {
        // Comes after the report, because checking the copy needs the pen still mounted. A failed
        // eject gives status 1 although the book is installed, which is why the message says that
        // it stays.
        if (const Result ejected = EjectPen(strRoot); !ejected) {
            err << BrevletText("Text[14]", "Eject Hardware failure, please try again later!") << ' '
                << ejected.strError << '\n'
                << "The book stays installed as " << result.strTarget << ".\n";
            return 1;
        }
        out << BrevletText("Text[15]", "You can safely pull out ") << strRoot << '\n';
    }
    return 0;
}
