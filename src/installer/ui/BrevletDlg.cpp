#include "installer/ui/BrevletDlg.h"

#include "installer/BookInstaller.h"
#include "installer/BookLoader.h"
#include "installer/BrevletText.h"
#include "installer/TitleLabelPicture.h"
#include "installer/ui/BookDropTarget.h"
#include "installer/ui/BrevletControl.h"
#include "installer/ui/TitleLabelView.h"
#include "pen/PenEject.h"
#include "pen/PenSelection.h"
#include "pen/PenWatcher.h"
#include "pen/ui/PenMenuEntries.h"
#include "shared/IniFile.h"
#include "shared/LanguageCatalogue.h"
#include "shared/TitleNumber.h"
#include "shared/UiTranslation.h"
#include "shared/ui/AppSupport.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/ControlText.h"
#include "shared/ui/StatusLine.h"
#include "shared/ui/SystemMenuButton.h"
#include "shared/ui/TitleNumberSpin.h"
#include "shared/ui/UserPrompts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

constexpr unsigned kAboutCommand = 16;

// Control ids and the catalogue keys of their texts.
const ControlText kControlTexts[] = {
    {BrevletControl::TitleGroup, "Button[0]", "Please specify the title label"},
    {BrevletControl::TitleCaption, "Button[1]", "Title label:"},
    {BrevletControl::TitleRange, "Button[7]", "Range(001-999)"},
    {BrevletControl::TitleHint, "Button[2]",
     "Select an idle title label, label on the cover of supplementary content, and above the title "
     "affixed corresponding."},
    {BrevletControl::LocalAdjustment, "Button[8]", "Local adjustment"},
    {BrevletControl::OverallAdjustment, "Button[9]", "Overall adjustment"},
    {BrevletControl::PaperCaption, "Button[3]", "Paper:"},
    {BrevletControl::ModifyCaption, "Button[4]", "Modify:"},
    {BrevletControl::DirectionCaption, "Button[5]", "Direction:"},
    {BrevletControl::Backward, "Button[14]", "Backward"},
    {BrevletControl::Forward, "Button[15]", "Forward"},
    {BrevletControl::IntervalCaption, "Button[6]", "Interval:"},
    {BrevletControl::Default, "Button[17]", "Default"},
    {BrevletControl::Apply, "Button[18]", "Apply"},
    {BrevletControl::NoTitleLabel, "Button[16]", "No use the title label"},
    {BrevletControl::AutoEject, "Button[11]", "Auto Eject Complete"},
    {BrevletControl::Eject, "Button[10]", "&Eject"},
    {BrevletControl::Install, "Button[12]", "&Install"},
    {BrevletControl::Close, "Button[13]", "&Close"},
};

// What an installation shows in the window: the status line, the question, the bar.
class CWindowInstallView : public IBookInstallView {
public:
    // The widgets are borrowed, not owned. OnInstall makes this view on its own stack, so it goes
    // before the window does.
    CWindowInstallView(CBrevletDlg* pDialog, QProgressBar* pBar, QWidget* pAutoEject,
                       QWidget* pEject)
        : m_pDialog(pDialog), m_pBar(pBar), m_pAutoEject(pAutoEject), m_pEject(pEject) {}

    void SetStatus(const QString& strText) override { m_pDialog->SetStatus(strText); }
    // Anything but a clear Yes counts as a refusal to replace.
    bool ConfirmReplace(const QString& strQuestion, const QString& strCaption) override {
        return Prompts().AskYesNo(m_pDialog, strQuestion, strCaption, true) ==
               IUserPrompts::Answer::Yes;
    }
    // The bar lies on the same spot as the auto-eject box (y 383 against y 382), so one has to be
    // hidden for the other to show. SetBusy comes before PumpMessages, because events handled
    // there could otherwise start a second install or close the window. When the copy fails,
    // OnInstall puts the hidden controls back.
    void CopyStarted() override {
        m_bCopyStarted = true;
        m_pDialog->SetBusy(true);
        m_pBar->setRange(0, 100);
        m_pBar->setValue(0);
        m_pBar->show();
        m_pAutoEject->hide();
        m_pEject->hide();
        PumpMessages();
    }
    void CopyProgress(std::int64_t nTotal, std::int64_t nCopied) override {
        CopyProgressRoutine(nTotal, nCopied, m_pBar);
    }
    // Tells OnInstall whether CopyStarted ran. If the install ended earlier, nothing was hidden or
    // disabled here, and there is nothing to restore.
    bool m_bCopyStarted = false;

private:
    CBrevletDlg* m_pDialog;
    QProgressBar* m_pBar;
    QWidget* m_pAutoEject;
    QWidget* m_pEject;
};

} // namespace

CBrevletDlg::CBrevletDlg(CLanguageCatalogue& catalogue, const QString& strBookPath,
                         QWidget* pParent)
    : QDialog(pParent), m_strBookPath(strBookPath), m_catalogue(catalogue) {
    const CCatalogueBatch batch; // the window labels itself from one read of the catalogue
    // The system menu's entries: About, then the languages. Made first: the menu button opens it.
    m_pSystemMenu = new CSystemMenu(GlobalText("Text[2]", "About Brevlet"), m_catalogue, this);
    m_pSystemMenu->AboutAction()->setData(kAboutCommand);
    connect(m_pSystemMenu, &CSystemMenu::AboutChosen, this, &CBrevletDlg::OnAbout);
    connect(m_pSystemMenu, &CSystemMenu::LanguageChosen, this, &CBrevletDlg::OnLanguageCommand);
    m_pPenMenu = new CPenMenuEntries(m_pSystemMenu, this,
                                     {[this] { return m_catalogue.m_nLanguage; },
                                      [this] { return ChosenPenRoot(); },
                                      [this] { return m_bBusy; }, [this] { OnDeviceChange(); }});

    CreateControls();

    setWindowIcon(ProgramIcon(QStringLiteral("brevlet.png")));
    m_pTitleView->SetPicture(CTitleLabelPicture::Load(m_catalogue.ProgramFolder()));
    m_pTitleView->SetNumber(m_strTitleNo);
    m_pTitleEdit->setText(m_strTitleNo);

    ApplyTexts();
    ReloadBookAndPens();

    m_pWatcher = new CPenWatcher(this);
    connect(m_pWatcher, &CPenWatcher::PensChanged, this, &CBrevletDlg::OnDeviceChange);
    // A book dragged from a file manager onto the window opens as a book picked would.
    new CBookDropTarget(
        this, {[this] { return m_bBusy; }, [this](const QString& strBook) { OpenBook(strBook); }});
}

CBrevletDlg::~CBrevletDlg() = default;

AboutTexts CBrevletDlg::AboutBoxTexts() {
    return {GlobalText("Text[2]", "About Brevlet"), QStringLiteral("Brevlet 1.0"),
            GlobalText("Text[3]", "&OK")};
}

void CBrevletDlg::UpdateDataFromControls() {
    m_strTitleNo = m_pTitleEdit->text();
    m_strNewPaper = m_pNewPaperEdit->text();
    m_strInterval = m_pIntervalEdit->text();
    m_bNoTitleLabel = m_pNoTitleLabel->isChecked();
}

void CBrevletDlg::SetStatus(const QString& strText) {
    m_pStatus->ShowText(strText);
}

void CBrevletDlg::ApplyTexts() {
    const CCatalogueBatch batch;
    ApplyControlTexts(this, QStringLiteral("Brevlet"), kControlTexts);
    m_lstPages->setHorizontalHeaderLabels(
        {BrevletText("Button[19]", "Pages"), BrevletText("Button[20]", "Paper"), QString()});
    setWindowTitle(BrevletText("Title", "Ruvare's Book Installation") + GetVersionText());
    m_pSystemMenu->SetAboutText(GlobalText("Text[2]", "About Brevlet"));
    m_pSystemMenu->MarkLanguage(m_catalogue.m_nLanguage);
    m_pPenMenu->ApplyTexts();
}

void CBrevletDlg::OpenBook(const QString& strBookPath) {
    if (m_bBusy)
        return;
    // The check and the message of a book picked at start-up; a refused book leaves the one
    // shown as it is.
    if (const Result checked = CheckBookAtStart(strBookPath); !checked) {
        Prompts().ShowMessage(this, checked.strError, QStringLiteral("Brevlet"));
        return;
    }
    m_strBookPath = strBookPath;
    ReloadBookAndPens();
}

void CBrevletDlg::ReloadBookAndPens() {
    // This first load serves the case without a pen. With one, RefreshPenList goes on through
    // CheckPenMode, which loads the book a second time, now with the pen's root known, so the
    // label proposed at first gives way to the pen's first free one.
    LoadBook();
    RefreshPenList();
}

// Rewrites the words in place after a language switch, entry by entry, so selections and adjusted
// papers survive. The book is read again because its info line is made for a language; if that
// fails, the old line stays and no message is shown.
void CBrevletDlg::ApplyBookAndPenTexts() {
    const LoadedBook book = ReadBookForInstall(m_strBookPath, m_catalogue.m_nLanguage);
    if (book.strError.isEmpty())
        m_pInfo->setText(book.strInfoLine);
    const QList<PageRow>& rows = m_pages.Rows();
    {
        const QSignalBlocker blockList(m_lstPages);
        const QSignalBlocker blockPage(m_cbPage);
        for (int r = 0; r < rows.size(); ++r) {
            const QString strPage = CPageTable::PageLabel(rows[r].nPage);
            if (r < m_cbPage->count())
                m_cbPage->setItemText(r, strPage);
            if (QTableWidgetItem* pItem = m_lstPages->item(r, 0))
                pItem->setText(strPage);
        }
    }
    ShowPapers();
    // Pens are listed without a language; only the entry that stands for no pen has words.
    if (m_pens.isEmpty() && m_cbPen->count() == 1)
        m_cbPen->setItemText(0, BrevletText("Text[13]", "Please connect Tali!"));
    // The modes' names as the check names them, without asking the pen again (that would
    // switch it to its listed module).
    const QSignalBlocker blockMode(m_cbMode);
    // moduleNames runs parallel to modes, an empty name standing for the default module. The names
    // in m_modeView are changed along with the box because UpdatePenList compares that view with a
    // fresh check: names left in the old language would count as a difference, and the next device
    // change would rewrite the mode list and the status line.
    for (int i = 0; i < m_modeView.moduleNames.size() && i < m_cbMode->count(); ++i) {
        const QString& strModule = m_modeView.moduleNames[i];
        const QString strShown = strModule.isEmpty() ? BrevletText("Button[21]", "Default")
                                                     : ModuleDisplayName(strModule);
        m_modeView.modes[i] = strShown;
        m_cbMode->setItemText(i, strShown);
    }
}

void CBrevletDlg::SetTitleNumber(int nTitleNo) {
    // The edit's change handler takes the number over and redraws the picture.
    m_pTitleEdit->setText(TitleNumberText(nTitleNo));
}

// A book that cannot be read changes the status line only; label, table and info line keep their
// contents. A successful load replaces all three, including papers the user has adjusted. The
// label depends on m_strPenRoot, so a newly chosen pen's root must be set before this runs.
void CBrevletDlg::LoadBook() {
    const LoadedBook book = ReadBookForInstall(m_strBookPath, m_catalogue.m_nLanguage);
    if (!book.strError.isEmpty()) {
        SetStatus(book.strError);
        return;
    }
    m_pInfo->setText(book.strInfoLine);
    ProposeTitleLabel();
    m_pages.Load(book.nPages);
    ShowPageTable();
}

// This method hides the free function of the same name, hence the :: in the call. Without a pen
// the result is 1; with labels 1 and 2 taken on the pen it is 3. A result of zero or less leaves
// the edit alone.
void CBrevletDlg::ProposeTitleLabel() {
    // The first free label on the pen (without a pen nothing is taken yet); when all 999 are
    // taken the number stays as it was.
    const int nFree = m_strPenRoot.isEmpty() ? 1 : ::ProposeTitleLabel(m_strPenRoot, -1);
    if (nFree > 0)
        SetTitleNumber(nFree);
}

void CBrevletDlg::ShowPageTable() {
    // Emptied and filled afresh, so that the labels speak the current language and the first
    // page is the one selected, whatever was selected before.
    const QList<PageRow>& rows = m_pages.Rows();
    {
        // Removing a selected row changes the selection, and OnPageRowChanged would then run on a
        // half-built table, moving the focus and the radio buttons.
        const QSignalBlocker blockList(m_lstPages);
        m_cbPage->clear();
        m_lstPages->setRowCount(0);
        m_lstPages->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            const QString strPage = CPageTable::PageLabel(rows[r].nPage);
            m_cbPage->addItem(strPage);
            m_lstPages->setItem(r, 0, new QTableWidgetItem(strPage));
            // The paper cells start empty and are filled by ShowPapers, which uses the items
            // without testing for null. Each row therefore needs its items in columns 1 and 2
            // before that call.
            m_lstPages->setItem(r, 1, new QTableWidgetItem);
            m_lstPages->setItem(r, 2, new QTableWidgetItem);
        }
    }
    ShowPapers();
    if (!rows.isEmpty())
        m_cbPage->setCurrentIndex(0);
}

void CBrevletDlg::ShowPapers() {
    // An adjustment changes the paper columns only; the page the user is on stays selected.
    const QList<PageRow>& rows = m_pages.Rows();
    // The shorter of the two counts ends the loop, so no row without items is touched when the
    // table and the page rows differ in length.
    for (int r = 0; r < rows.size() && r < m_lstPages->rowCount(); ++r) {
        m_lstPages->item(r, 1)->setText(CPageTable::PaperLabel(rows[r].nPaper));
        m_lstPages->item(r, 2)->setText(QString::number(rows[r].nPaper));
    }
}

void CBrevletDlg::OnPageRowChanged() {
    // Single selection gives at most one range, so its top row is the chosen one. Row r of the
    // table and entry r of the page box are the same page, because ShowPageTable fills both in one
    // loop. A cleared selection gives no range and changes nothing.
    const QList<QTableWidgetSelectionRange> ranges = m_lstPages->selectedRanges();
    if (ranges.isEmpty())
        return;
    m_cbPage->setCurrentIndex(ranges.front().topRow());
    m_pNewPaperEdit->setFocus();
    // Also when the window is not the active one and takes no focus now.
    FindControl<QRadioButton>(this, BrevletControl::LocalAdjustment)->setChecked(true);
}

void CBrevletDlg::OnApply() {
    UpdateDataFromControls();
    Result applied;
    if (FindControl<QRadioButton>(this, BrevletControl::LocalAdjustment)->isChecked()) {
        m_strNewPaper = QString::number(ParseLeadingInt(m_strNewPaper));
        if (m_cbPage->currentIndex() < 0)
            return;
        applied = m_pages.ApplyLocal(m_cbPage->currentIndex(), m_strNewPaper);
    } else {
        applied = m_pages.ApplyOverall(
            FindControl<QRadioButton>(this, BrevletControl::Backward)->isChecked(), m_strInterval);
    }
    if (!applied) {
        SetStatus(applied.strError);
        return;
    }
    ShowPapers();
}

void CBrevletDlg::OnNoTitleLabel() {
    UpdateDataFromControls();
    m_pTitleEdit->setEnabled(!m_bNoTitleLabel);
    m_pTitleSpin->setEnabled(!m_bNoTitleLabel);
}

// Runs for typed text and for setText alike, so a number set by the program reaches m_strTitleNo
// and the picture too. Qt sends no signal when the text stays the same, which is why the
// constructor also sets the picture's number itself.
void CBrevletDlg::OnTitleEdited() {
    m_strTitleNo = m_pTitleEdit->text();
    m_pTitleView->SetNumber(m_strTitleNo);
}

QString CBrevletDlg::SelectedPenText() const {
    return m_cbPen->currentText();
}

// The box may hold a single entry that only asks for a pen. Then the index is 0 and m_pens is
// empty, so 0 < 0 fails and the root is empty. The same test covers an index of -1.
QString CBrevletDlg::ChosenPenRoot() const {
    const int nPen = m_cbPen->currentIndex();
    return nPen >= 0 && nPen < m_pens.size() ? m_pens[nPen].strRoot : QString();
}

void CBrevletDlg::RefreshPenList() {
    UpdatePenList(PenRefresh::TextSetup);
}

void CBrevletDlg::UpdatePenList(PenRefresh refresh) {
    // OnInstall sets this flag before the closing eject, when a vanishing pen is expected and the
    // window is about to go.
    if (m_bNoPenRefresh)
        return;
    // The index belongs to the old m_pens, so the chosen pen's text and root are taken before the
    // new list replaces it. The text is kept for the message that names a pen which has gone.
    const int nChosen = m_cbPen->currentIndex();
    const bool bHadPen = nChosen >= 0 && nChosen < m_pens.size();
    const QString strChosenText = bHadPen ? m_pens[nChosen].strText : QString();
    const QList<PenEntry> pens = BuildPenEntries(-1);
    const PenReselection selection = ReselectPen(pens, ChosenPenRoot());
    m_pens = pens;

    // The short way is taken when the chosen pen is still there, or when there was no pen and
    // there still is none. A first pen arriving, or the chosen one leaving, goes on to the full
    // rebuild below, as does every text setup.
    if (refresh == PenRefresh::DeviceChange && (selection.bKept || (!bHadPen && pens.isEmpty()))) {
        // Nothing the user chose went away: the pen, its mode, the label, the table and the
        // status line stay as they are; only the entries are written again.
        const QSignalBlocker blockPens(m_cbPen);
        m_cbPen->clear();
        if (pens.isEmpty()) {
            m_cbPen->addItem(BrevletText("Text[13]", "Please connect Tali!"));
            m_cbPen->setCurrentIndex(0);
            return;
        }
        for (const PenEntry& pen : pens)
            m_cbPen->addItem(pen.strText);
        m_cbPen->setCurrentIndex(selection.nIndex);
        // Another pen in the same place (pulled out and a different one put in between two
        // looks) is checked again; the same pen gives the same answer and changes nothing.
        const PenModeView view = m_modeCheck.CheckPenMode(m_strPenRoot);
        // The comparison takes in the whole view, status text included. Skipping ShowModeView for
        // an equal view keeps a message such as an install's result from being overwritten.
        if (!(view == m_modeView)) {
            m_modeView = view;
            ShowModeView();
        }
        return;
    }

    // Everything that needs a pen is switched off first, so the return for an empty list leaves it
    // off. With a pen, the list, the modes and Eject are switched on again at the end, while
    // Install is left to ShowModeView.
    m_cbPen->setEnabled(false);
    m_cbPen->clear();
    m_cbMode->setEnabled(false);
    SetStatus(QString());
    FindControl(this, BrevletControl::Install)->setEnabled(false);
    FindControl(this, BrevletControl::Eject)->setEnabled(false);
    if (pens.isEmpty()) {
        // Otherwise a later load, for instance through Default, would look for free labels on a
        // pen that is no longer there.
        m_strPenRoot.clear();
        m_cbPen->addItem(BrevletText("Text[13]", "Please connect Tali!"));
        m_cbPen->setCurrentIndex(0);
        if (selection.bChosenGone)
            SetStatus(ChosenPenGoneText(strChosenText, QString()));
        return;
    }
    for (const PenEntry& pen : pens)
        m_cbPen->addItem(pen.strText);
    // The selection must be set before the check, which finds the pen's root through the box's
    // index and m_pens.
    m_cbPen->setCurrentIndex(selection.nIndex);
    if (refresh == PenRefresh::TextSetup) {
        CheckPenMode();
    } else {
        // A pen selected for the user: its modes and its own free label, but the table stays
        // as the user adjusted it (it belongs to the book, not to the pen).
        CheckSelectedPen();
        ProposeTitleLabel();
    }
    m_cbPen->setEnabled(true);
    m_cbMode->setEnabled(true);
    FindControl(this, BrevletControl::Eject)->setEnabled(true);
    if (selection.bChosenGone) {
        const QString strGone = ChosenPenGoneText(strChosenText, pens[selection.nIndex].strText);
        // The check may just have put a message on the line. The news of the lost pen goes in
        // front of it instead of replacing it.
        const QString strMode = m_pStatus->text();
        SetStatus(strMode.isEmpty() ? strGone : strGone + u' ' + strMode);
    }
}

// The mode box is connected to activated, which Qt sends for a user's choice only. Filling it and
// setting the index here therefore does not run OnModeSelChange or switch the pen once more. An
// index of -1 shows no selection.
void CBrevletDlg::ShowModeView() {
    m_cbMode->clear();
    m_cbMode->addItems(m_modeView.modes);
    m_cbMode->setCurrentIndex(m_modeView.nSelected);
    FindControl(this, BrevletControl::Install)->setEnabled(m_modeView.bInstallEnabled);
    SetStatus(m_modeView.strStatus);
}

void CBrevletDlg::CheckPenMode() {
    const int nPen = m_cbPen->currentIndex();
    if (nPen < 0 || nPen >= m_pens.size())
        return;
    // The order matters: this sets m_strPenRoot, and LoadBook then proposes a label free on that
    // pen. The other way round, the label would come from the pen chosen before.
    CheckSelectedPen();
    LoadBook();
}

void CBrevletDlg::CheckSelectedPen() {
    m_strPenRoot = ChosenPenRoot();
    m_modeView = m_modeCheck.CheckPenMode(m_strPenRoot);
    ShowModeView();
}

void CBrevletDlg::OnModeSelChange() {
    // False means the pen has no module choice, so the lists are not rewritten. The book is loaded
    // again either way, which resets the label and the page adjustments.
    if (m_modeCheck.ModeChosen(m_strPenRoot, m_cbMode->currentIndex(), m_modeView))
        ShowModeView();
    LoadBook();
}

void CBrevletDlg::OnEject() {
    // The window stays painted while the pen writes out its cache, and takes the user's input
    // once the eject is over, as it would after a call that held the window. A pen that goes
    // meanwhile (this one) is looked at after the eject's message.
    const QString strPen = SelectedPenText();
    // Device events still arrive inside the eject call. With this flag OnDeviceChange only notes
    // them, so the pen list is not rebuilt halfway through.
    m_bEjecting = true;
    const Result ejected =
        EjectPenWhileEventsRun(ChosenPenRoot(), QEventLoop::ExcludeUserInputEvents);
    m_bEjecting = false;
    if (!ejected)
        SetStatus(BrevletText("Text[14]", "Eject Hardware failure, please try again later!"));
    else
        SetStatus(BrevletText("Text[15]", "You can safely pull out ") + strPen);
    // When OnInstall ejects after a copy, m_bBusy is still set and the refresh is left alone.
    // Otherwise it runs now, after the eject's message has been set.
    if (m_bRefreshPending && !m_bBusy) {
        m_bRefreshPending = false;
        UpdatePenList(PenRefresh::DeviceChange);
    }
}

// Disabling the controls is only half of the lock. Esc, the title bar and the context menu reach
// the window without them, so their handlers test m_bBusy themselves.
void CBrevletDlg::SetBusy(bool bBusy) {
    for (BrevletControl id :
         {BrevletControl::TitleNumber, BrevletControl::TitleSpin, BrevletControl::PenList,
          BrevletControl::ModeList, BrevletControl::Install, BrevletControl::Close,
          BrevletControl::Eject})
        FindControl(this, id)->setEnabled(!bBusy);
    // A language switch rebuilds the pen list and would offer Install again in the middle.
    m_pMenuButton->setEnabled(!bBusy);
    m_bBusy = bBusy;
}

void CBrevletDlg::OnInstall() {
    if (m_bBusy)
        return;
    UpdateDataFromControls();
    BookInstallRequest request;
    request.strBookPath = m_strBookPath;
    request.strPenRoot = m_strPenRoot;
    request.strTitleNo = m_strTitleNo;
    request.bNoTitleLabel = m_bNoTitleLabel;
    request.pages = m_pages;

    CWindowInstallView view(this, m_progress, m_pAutoEject,
                            FindControl(this, BrevletControl::Eject));
    // InstallBook calls back into the view while it runs, for status, question, start and
    // progress. When it returns after a started copy, the window is still busy, and each path
    // below has to release it.
    const BookInstallResult result = InstallBook(request, view);
    if (result.nTitleNo > 0) {
        m_nTitleNo = result.nTitleNo;
        SetTitleNumber(m_nTitleNo); // "7" was installed as 007
    }
    if (result.outcome == BookInstallOutcome::Installed) {
        // The window closes: the warning must not go with it.
        if (!result.strWarning.isEmpty())
            Prompts().ShowMessage(this, result.strWarning, windowTitle());
        WaitMilliseconds(500);
        PumpMessages();
        // m_bNoPenRefresh is set before the eject and never reset here, since the window closes
        // right after. The pause that follows leaves the eject's message on show for a second.
        if (m_pAutoEject->isChecked()) {
            m_bNoPenRefresh = true;
            OnEject();
            WaitMilliseconds(1000);
        }
        // The lock is lifted before done, because closeEvent turns a close away while m_bBusy is
        // set.
        SetBusy(false);
        done(QDialog::Accepted);
        return;
    }
    if (view.m_bCopyStarted) {
        // The failure stays readable in the status line and the window usable.
        SetBusy(false);
        m_progress->hide();
        m_pAutoEject->show();
        FindControl(this, BrevletControl::Eject)->show();
    }
    if (m_bRefreshPending) {
        // The install's message stays readable; a pen that went away meanwhile is said after it.
        m_bRefreshPending = false;
        // The refresh may replace or clear the install's message, so both texts are compared. If
        // "A" stood there and the refresh wrote "B", the line becomes "A B"; if it left the line
        // empty, "A" is put back; if it changed nothing, nothing is done.
        const QString strStatus = m_pStatus->text();
        UpdatePenList(PenRefresh::DeviceChange);
        const QString strNow = m_pStatus->text();
        if (strNow != strStatus && !strStatus.isEmpty())
            SetStatus(strNow.isEmpty() ? strStatus : strStatus + u' ' + strNow);
    }
}

void CBrevletDlg::OnDeviceChange() {
    // The flag holds no count: several changes during a copy or an eject lead to one refresh, run
    // by OnInstall or OnEject once the work is over. The full list is read then, so no single
    // change needs to be remembered.
    if (m_bBusy || m_bEjecting) {
        m_bRefreshPending = true;
        return;
    }
    UpdatePenList(PenRefresh::DeviceChange);
}

void CBrevletDlg::OnAbout() {
    CAboutDlg about(AboutBoxTexts(), this);
    about.exec();
}

void CBrevletDlg::OnLanguageCommand(unsigned nId) {
    if (m_bBusy)
        return;
    // Only a true result goes on to relabel the window. The catalogue has switched by then, so
    // Qt's own texts and the window's texts are both taken from the new language.
    if (m_catalogue.OnLanguageCommand(nId)) {
        InstallUiTranslation(m_catalogue);
        ApplyTexts();
        // Only texts change: reading the book and the pens afresh would undo the user's table,
        // label and choice of module.
        ApplyBookAndPenTexts();
    }
}

// The Close button and Esc both end up here. The guard keeps the window open while a copy started
// from OnInstall is still using it.
void CBrevletDlg::reject() {
    if (m_bBusy)
        return;
    QDialog::reject();
}

void CBrevletDlg::closeEvent(QCloseEvent* pEvent) {
    // The title bar's close button arrives here without passing the disabled Close button. Without
    // ignore() the window could go away while InstallBook is still reporting to its widgets.
    if (m_bBusy) {
        pEvent->ignore();
        return;
    }
    QDialog::closeEvent(pEvent);
}
