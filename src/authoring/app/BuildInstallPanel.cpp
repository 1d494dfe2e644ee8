/*
 * Lets the user pick a book kind, build a package to a chosen file, or build one and install it on
 * the pen selected in the list. Build and Install follow the same path: clear the last result,
 * mark the window busy, save the project, check it, run the work behind a progress window, then
 * write the outcome to the status line. A result is kept as a function rather than as text, so
 * that a change of language can write it again. The pen list and m_pens must stay in step, because
 * the selected row is the index into m_pens. The title number lives both in its box and in
 * m_strTitleNo, and is copied across before it is used.
 */
#include "authoring/app/BuildInstallPanel.h"

#include "authoring/app/Busy.h"
#include "authoring/app/CheckProjectDlg.h"
#include "authoring/app/LexmoraControl.h"
#include "authoring/app/LexmoraHost.h"
#include "authoring/app/ProgressView.h"
#include "authoring/app/SoundJob.h"
#include "authoring/app/TryBookDlg.h"
#include "authoring/install/PenInstaller.h"
#include "authoring/project/Project.h"
#include "authoring/project/ProjectCheck.h"
#include "authoring/project/TextHelpers.h"
#include "pen/BookLayout.h"
#include "pen/PenEject.h"
#include "pen/PenSelection.h"
#include "platform/Corvex.h"
#include "platform/SafeFile.h"
#include "shared/IniFile.h"
#include "shared/LexmoraText.h"
#include "shared/TitleNumber.h"
#include "shared/ui/AppSupport.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/ControlPlacer.h"
#include "shared/ui/ControlText.h"
#include "shared/ui/StatusLine.h"
#include "shared/ui/TitleNumberSpin.h"
#include "shared/ui/UserPrompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QUrl>

namespace {

// The texts of the panel's controls, in the order the window puts them in.
const ControlText kControlTexts[] = {
    {LexmoraControl::BuildHeading, "Button[10]", "Build Tali File"},
    {LexmoraControl::InstallHeading, "Button[11]", "Install to Tali"},
    {LexmoraControl::TitleLabel, "Button[12]", "Title:"},
    {LexmoraControl::TitleRange, "Button[13]", "Range(001-100)"},
    {LexmoraControl::Build, "Button[26]", "&Build"},
    {LexmoraControl::LabelBook, "Button[43]", "Label Book"},
    {LexmoraControl::SmartBook, "Button[44]", "Smart Book"},
    {LexmoraControl::SmartBookDiglossia, "Button[45]", "Smart Book (diglossia)"},
    {LexmoraControl::LabelBookEx, "Button[50]", "Label Book Ex"},
    {LexmoraControl::AutoEject, "Button[27]", "Automatically eject Tali"},
    {LexmoraControl::Eject, "Button[28]", "Eject"},
    {LexmoraControl::Install, "Button[29]", "&Install"},
};

// The panel's place in the window; the controls below are placed in the window's coordinates.
const QRect kPanelRect(452, 184, 192, 290);

// Controls that a project makes usable.
const LexmoraControl kProjectControls[] = {
    LexmoraControl::SmartBook, LexmoraControl::SmartBookDiglossia, LexmoraControl::LabelBook,
    LexmoraControl::LabelBookEx, LexmoraControl::Build};
// Controls that a listed pen makes usable.
const LexmoraControl kPenControls[] = {LexmoraControl::Eject,      LexmoraControl::TitleNumber,
                                       LexmoraControl::TitleSpin,  LexmoraControl::AutoEject,
                                       LexmoraControl::TitleLabel, LexmoraControl::TitleRange};

// Holds one opener for the whole program, empty until SetFolderOpener fills it. A static inside a
// function is built on first use, so the order in which other statics start does not matter.
CBuildInstallPanel::FolderOpener& FolderOpenerInUse() {
    static CBuildInstallPanel::FolderOpener opener;
    return opener;
}

} // namespace

// Replaces the opener for all panels at once. An empty opener makes OpenFolder go back to the
// desktop's own way of opening a folder.
void CBuildInstallPanel::SetFolderOpener(FolderOpener opener) {
    FolderOpenerInUse() = std::move(opener);
}

// The panel takes its place from kPanelRect, and CreateControls subtracts the corner of that same
// rectangle, so the panel can be moved there without touching the controls' numbers.
CBuildInstallPanel::CBuildInstallPanel(ILexmoraHost& host, QWidget* pParent)
    : QWidget(pParent), m_host(host), m_bBusy(host.BusyMark()) {
    setGeometry(kPanelRect);
    CreateControls();
}

// Positions are written in the window's coordinates and the three helpers below turn them into the
// panel's: Build at (462, 283) less the corner (452, 184) lands at (10, 99). Captions are not set
// here; ApplyTexts puts them in.
void CBuildInstallPanel::CreateControls() {
    const CControlPlacer placer(this);
    const QPoint origin = kPanelRect.topLeft();
    auto place = [&](QWidget* pWidget, LexmoraControl id, int x, int y, int w, int h) {
        return placer.Place(pWidget, ControlIdNumber(id), x - origin.x(), y - origin.y(), w, h);
    };
    auto label = [&](LexmoraControl id, int x, int y, int w, int h = 22) {
        return placer.Label(ControlIdNumber(id), x - origin.x(), y - origin.y(), w, h);
    };
    auto button = [&](LexmoraControl id, int x, int y, int w, int h = 26) {
        return placer.Button(ControlIdNumber(id), x - origin.x(), y - origin.y(), w, h);
    };

    QFont heading = font();
    heading.setBold(true);
    label(LexmoraControl::BuildHeading, 452, 184, 192, 20)->setFont(heading);
    // The group lets one kind be checked at a time, which SelectedBookKind relies on. It belongs
    // to the panel and is deleted with it.
    auto* pKinds = new QButtonGroup(this);
    const LexmoraControl kinds[] = {LexmoraControl::SmartBook, LexmoraControl::SmartBookDiglossia,
                                    LexmoraControl::LabelBook, LexmoraControl::LabelBookEx};
    // The four rows start at 204, 223, 242 and 261, so the last ends at 280, just above the Build
    // button at 283. The count must match the kinds array.
    for (int i = 0; i < 4; ++i)
        pKinds->addButton(static_cast<QRadioButton*>(
            place(new QRadioButton, kinds[i], 462, 204 + 19 * i, 182, 19)));
    button(LexmoraControl::Build, 462, 283, 110);
    label(LexmoraControl::InstallHeading, 452, 316, 192, 20)->setFont(heading);
    m_cbPen =
        static_cast<QComboBox*>(place(new QComboBox, LexmoraControl::PenList, 452, 338, 192, 24));
    label(LexmoraControl::TitleLabel, 452, 368, 76, 34)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pTitleEdit = static_cast<QLineEdit*>(
        place(new QLineEdit, LexmoraControl::TitleNumber, 532, 368, 62, 34));
    m_pTitleEdit->setValidator(placer.DigitsValidator(3));
    // Three characters are the limit for typing; whether the number is acceptable is decided by
    // CheckInstallInput when an install starts.
    m_pTitleEdit->setMaxLength(3);
    m_pTitleEdit->setAlignment(Qt::AlignCenter);
    QFont titleFont(QStringLiteral("Arial"));
    // A size in pixels, unlike one in points, does not grow with the screen's DPI, so the digits
    // keep fitting the box of 34 pixels.
    titleFont.setPixelSize(25);
    titleFont.setBold(true);
    m_pTitleEdit->setFont(titleFont);
    auto* pSpin = static_cast<CTitleNumberSpin*>(
        place(new CTitleNumberSpin(m_pTitleEdit, BookLayout::kMaxPackageTitleNumber),
              LexmoraControl::TitleSpin, 596, 368, 18, 34));
    // A step reaches m_strTitleNo at once, whereas typed text waits for UpdateDataFromControls.
    connect(pSpin, &CTitleNumberSpin::Stepped, this,
            [this] { m_strTitleNo = m_pTitleEdit->text(); });
    label(LexmoraControl::TitleRange, 452, 403, 192, 18)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pAutoEject =
        static_cast<QCheckBox*>(place(new QCheckBox, LexmoraControl::AutoEject, 452, 422, 192, 22));
    button(LexmoraControl::Eject, 452, 448, 94);
    button(LexmoraControl::Install, 550, 448, 94);

    // Before any project or pen, only the pen list is usable.
    for (LexmoraControl id : kProjectControls)
        FindControl(this, id)->setEnabled(false);
    // Install stands in neither table because it needs both a project and a pen: ResetForProject
    // and RefreshPenList each test the other half before enabling it.
    FindControl(this, LexmoraControl::Install)->setEnabled(false);
    for (LexmoraControl id : kPenControls)
        FindControl(this, id)->setEnabled(false);
    FindControl<QRadioButton>(this, LexmoraControl::SmartBook)->setChecked(true);

    connect(FindControl<QPushButton>(this, LexmoraControl::Build), &QPushButton::clicked, this,
            &CBuildInstallPanel::OnBuild);
    connect(FindControl<QPushButton>(this, LexmoraControl::Install), &QPushButton::clicked, this,
            &CBuildInstallPanel::OnInstall);
    // The busy test and StartCommand sit here and not in OnEject, because OnInstall calls OnEject
    // while it holds the busy mark itself and would be turned away.
    connect(FindControl<QPushButton>(this, LexmoraControl::Eject), &QPushButton::clicked, this,
            [this] {
                if (m_bBusy)
                    return;
                StartCommand();
                OnEject();
            });
    // The activated signal comes from the user's choice and not from setCurrentIndex, so
    // RefreshPenList has to propose a title number itself after it selects a pen.
    connect(m_cbPen, &QComboBox::activated, this, &CBuildInstallPanel::OnPenSelChange);
}

void CBuildInstallPanel::ApplyTexts() {
    ApplyControlTexts(this, QStringLiteral("Lexmora"), kControlTexts);
    // A standing result of the panel is written again in the new language.
    CStatusLine* pLine = StatusLine();
    // The text comparison makes sure the line still shows this panel's result; one written since
    // by something else is left alone. ShowResult takes its argument by value, so handing it the
    // member it then assigns to is harmless.
    if (m_showResult && pLine && pLine->HasResult() && pLine->ResultText() == m_strShownResult)
        ShowResult(m_showResult);
}

// The text is kept as it stands in the box, even when empty; OnInstall and CheckBeforeWork turn it
// into a number with ParseLeadingInt.
void CBuildInstallPanel::UpdateDataFromControls() {
    m_strTitleNo = m_pTitleEdit->text();
}

void CBuildInstallPanel::UpdateControlsFromData() {
    m_pTitleEdit->setText(m_strTitleNo);
}

void CBuildInstallPanel::ResetForProject() {
    for (LexmoraControl id : kProjectControls)
        FindControl(this, id)->setEnabled(true);
    // m_bPenPresent remembers what the last RefreshPenList found, so opening a project does not
    // need to search for pens again.
    FindControl(this, LexmoraControl::Install)->setEnabled(m_bPenPresent);
    // What the last project's Build or Install did is no longer the open project's.
    m_showResult = nullptr;
    CStatusLine::ClearResultIn(this);
}

// The kinds are tested one after another, and Label Book Ex is the answer when none of the first
// three is checked. A new kind needs its own test before that last return.
BookKind CBuildInstallPanel::SelectedBookKind() const {
    if (FindControl<QRadioButton>(this, LexmoraControl::SmartBook)->isChecked())
        return BOOK_SMART;
    if (FindControl<QRadioButton>(this, LexmoraControl::SmartBookDiglossia)->isChecked())
        return BOOK_SMART_DIGLOSSIA;
    if (FindControl<QRadioButton>(this, LexmoraControl::LabelBook)->isChecked())
        return BOOK_LABEL;
    return BOOK_LABEL_EX;
}

// Build and Install both take their input from here, so the same project and kind give both the
// same source.
PackageSource CBuildInstallPanel::MakePackageSource() const {
    return PackageSourceOf(m_host.Project(), SelectedBookKind());
}

void CBuildInstallPanel::OnBuild() {
    CProject& project = m_host.Project();
    if (m_bBusy || !project.IsOpen())
        return;
    // Clearing comes before the checks, so a refusal below does not stand beside the result of an
    // earlier command.
    StartCommand();
    // The mark is held until the function returns by whichever path. Dialogs and PumpMessages let
    // events through meanwhile, and the other commands test the mark to ignore clicks that arrive
    // then.
    CBusy busy(m_bBusy);
    m_host.SaveProject();
    // The project check finds these too, but lists them in its window; these two keep their
    // catalogue texts in the status line.
    if (!Corvex::CheckFileExist(project.CoverFile())) {
        m_host.SetStatusText(LexmoraText("Text[6]", "Please set the cover of the sound!"));
        return;
    }
    if (!BookNameFits(project.m_strBookName)) {
        m_host.SetStatusText(LexmoraText("Text[42]", "Book name length can not be over 96!"));
        return;
    }
    if (!CheckBeforeWork(false))
        return;
    // The folder and the book's name are joined with nothing between them, so m_strProjectFolder
    // has to bring its own closing separator for the proposed path to lie inside it.
    const QString strOutput = Prompts().SaveFile(
        window(), LexmoraText("Text[48]", "Smart Tali File (*.dab)|*.dab||"),
        project.m_strProjectFolder + project.m_strBookName, QStringLiteral("dab"));
    // An empty path means that no file was chosen, so the command ends without a message.
    if (strOutput.isEmpty())
        return;
    // A package never takes the place of the project file or of a sound, nor of a folder or a
    // device the dialog let through: refused in the status line before any progress shows.
    const PackageSource source = MakePackageSource();
    if (const Result fit = CheckOutputTarget(strOutput, PackageInputs(source)); !fit) {
        m_host.SetStatusText(fit.strError);
        return;
    }
    // The progress window tells how the build goes; the status line keeps how it went.
    Result built = Result::Fail(QString());
    // The job is told only of success or of a failure without text; the reason stays in built,
    // which outlives the progress window and goes to ShowFailed. As built starts as a failure with
    // no text, a job that never reached BuildPackage leaves no result in the status line.
    RunSoundJob(
        m_host, window(),
        [&](CProgressView& view) -> std::optional<Result> {
            // The heading is set and events are handled before BuildPackage starts, because the
            // build may keep the thread from painting it later.
            view.SetHeading(LexmoraText("Text[12]", "Generate Smart Tali file"));
            ::PumpMessages();
            built = BuildPackage(source, strOutput, view);
            if (built) {
                view.SetDetailText(
                    LexmoraText("Text[14]", "Generate Smart Tali file successfully!"));
                // Set after a success only, so a failed build leaves the path of the last good
                // package in place.
                m_strLastBuilt = strOutput;
            }
            ::PumpMessages();
            return built ? Result::Ok() : Result::Fail(QString());
        },
        JobEnd::KeepList);
    if (built)
        ShowBuilt(strOutput);
    else
        ShowFailed(built.strError);
}

// Gives an empty string when no pen is selected. The range test also covers the "Please connect
// Tali!" row: it is row 0 while m_pens is empty, and 0 < 0 fails, so the placeholder is not taken
// for a pen.
QString CBuildInstallPanel::SelectedPenRoot() const {
    const int nIndex = m_cbPen->currentIndex();
    return nIndex >= 0 && nIndex < m_pens.size() ? m_pens[nIndex].strRoot : QString();
}

void CBuildInstallPanel::OnInstall() {
    if (m_bBusy || !m_host.Project().IsOpen())
        return;
    StartCommand();
    CBusy busy(m_bBusy);
    m_host.SaveProject();
    // A number just typed is only in the box until now; without this call the parsing below would
    // use the older m_strTitleNo.
    m_host.UpdateDataFromControls();
    InstallRequest request;
    request.source = MakePackageSource();
    request.strPenRoot = SelectedPenRoot();
    request.nTitleNumber = ParseLeadingInt(m_strTitleNo);
    if (const Result checked = CheckInstallInput(request.source, request.nTitleNumber); !checked) {
        m_host.SetStatusText(checked.strError);
        return;
    }
    // Tested after the input check, so a missing cover or similar is reported first; with no pen
    // selected the command just ends.
    if (request.strPenRoot.isEmpty())
        return;
    if (!CheckBeforeWork(true))
        return;
    InstallResult result;
    // The progress window tells how the install went; a declined replacement ends it at once.
    const bool bDone = RunSoundJob(
                           m_host, window(),
                           [&](CProgressView& view) -> std::optional<Result> {
                               result = InstallToPen(request, view);
                               // Returning no value ends the job without an outcome, so bDone is
                               // false and the function returns below: no result is shown, no pen
                               // is ejected and the title number stays.
                               if (result.outcome == InstallOutcome::Declined)
                                   return std::nullopt;
                               ::PumpMessages();
                               return result.bBuilt ? Result::Ok() : Result::Fail(QString());
                           },
                           JobEnd::KeepList)
                           .has_value();
    if (!bDone)
        return;
    // The progress window has gone: the warning must not go with it.
    if (!result.strWarning.isEmpty())
        Prompts().ShowMessage(window(), result.strWarning, LexmoraMessageTitle());
    // Stays false both when no eject was asked for and when it failed; in either case the pen is
    // still there, so its folder can be offered and the next number proposed.
    bool bEjected = false;
    if (m_pAutoEject->isChecked()) {
        bEjected = OnEject();
        ::WaitMilliseconds(1000);
    }
    // The eject's message shows beside the result; an ejected pen's folder cannot be opened.
    if (result.outcome == InstallOutcome::Installed)
        ShowInstalled(result.strTarget, result.strWarning, PackagePath(request.source), !bEjected);
    else
        ShowFailed(result.strText);
    // A pen that could not be ejected stays: the number moves on as if no eject was asked for,
    // so that the next install does not land on the book just installed.
    if (!bEjected)
        ProposeTitleNumber();
}

// Returns true only once the pen has been ejected. With no pen selected it returns false and
// writes nothing, while a failed eject leaves its message in the status line.
bool CBuildInstallPanel::OnEject() {
    const QString strRoot = SelectedPenRoot();
    if (strRoot.isEmpty())
        return false;
    // Unmounting writes out what the pen still caches and can take a while: the window keeps
    // painting meanwhile and takes no other command.
    CBusy busy(m_bBusy);
    if (!EjectPenWhileEventsRun(strRoot)) {
        m_host.SetStatusText(
            LexmoraText("Text[4]", "Eject hardware failure, please try again later!"));
        return false;
    }
    m_host.SetStatusText(LexmoraText("Text[5]", "Now can safely eject hardware") + strRoot);
    return true;
}

// Works in two ways: if the chosen pen is still there, only the rows are rewritten; otherwise the
// controls are switched off, the list is filled afresh and a new pen is selected with a newly
// proposed number.
void CBuildInstallPanel::RefreshPenList() {
    const QString strChosenRoot = SelectedPenRoot();
    // The name is copied before the list is cleared, since the message about a vanished pen needs
    // it. Without a root the row is the placeholder, whose text is no pen's name.
    const QString strChosenText = strChosenRoot.isEmpty() ? QString() : m_cbPen->currentText();
    const QList<PenEntry> pens = BuildPenEntries(m_host.Language());
    const PenReselection selection = ReselectPen(pens, strChosenRoot);
    if (selection.bKept) {
        // The chosen pen is still there (the list is rebuilt on every mount anywhere): it stays
        // chosen, and the number the user set with it stays too. Only the entries are written
        // again, their names in the current language.
        m_pens = pens;
        // Clearing and refilling would otherwise send index changes, as if another pen had been
        // chosen.
        const QSignalBlocker blockPens(m_cbPen);
        m_cbPen->clear();
        for (const PenEntry& entry : std::as_const(m_pens))
            m_cbPen->addItem(entry.strText);
        // The same pen may now be in another row, for example row 1 after a second pen was listed
        // before it, so the index comes from the new list.
        m_cbPen->setCurrentIndex(selection.nIndex);
        return;
    }

    // All pen controls go off first, so the return for an empty list below leaves them that way.
    m_cbPen->setEnabled(false);
    m_cbPen->clear();
    m_pens.clear();
    FindControl(this, LexmoraControl::Install)->setEnabled(false);
    for (LexmoraControl id : kPenControls)
        FindControl(this, id)->setEnabled(false);
    m_bPenPresent = false;

    m_pens = pens;
    if (m_pens.isEmpty()) {
        m_cbPen->addItem(LexmoraText("Text[1]", "Please connect Tali!"));
        m_cbPen->setCurrentIndex(0);
        if (selection.bChosenGone)
            m_host.SetStatusText(ChosenPenGoneText(strChosenText, QString()));
        return;
    }
    m_bPenPresent = true;
    for (const PenEntry& entry : m_pens)
        m_cbPen->addItem(entry.strText);
    // The row must be selected, and m_pens already filled, before ProposeTitleNumber runs, because
    // it finds the pen through SelectedPenRoot.
    m_cbPen->setCurrentIndex(selection.nIndex);
    ProposeTitleNumber();
    m_cbPen->setEnabled(true);
    FindControl(this, LexmoraControl::Install)->setEnabled(m_host.Project().IsOpen());
    for (LexmoraControl id : kPenControls)
        FindControl(this, id)->setEnabled(true);
    // Written last, so that the message names the pen now selected in place of the one that is
    // gone.
    if (selection.bChosenGone)
        m_host.SetStatusText(ChosenPenGoneText(strChosenText, m_pens[selection.nIndex].strText));
}

void CBuildInstallPanel::ProposeTitleNumber() {
    const QString strRoot = SelectedPenRoot();
    if (strRoot.isEmpty())
        return;
    // 0 when every number the pen list proposes (to kMaxProposedPackageTitleNumber) is taken: the
    // box then stays exactly as it is.
    const int nProposed = ::ProposeTitleNumber(strRoot, 0);
    if (nProposed > 0)
        m_pTitleEdit->setText(TitleNumberText(nProposed));
    // Setting the box's text does not touch m_strTitleNo, so the data is brought up to date here,
    // also when the box was left as it was.
    m_host.UpdateDataFromControls();
}

// The numbers already taken differ from pen to pen, so choosing another pen replaces the number in
// the box, even one the user typed.
void CBuildInstallPanel::OnPenSelChange() {
    ProposeTitleNumber();
}

// Returns true when the work may go on. A pen root and title number are added to the request for
// an install only. Problems that do not stop the work are not shown here.
bool CBuildInstallPanel::CheckBeforeWork(bool bInstall) {
    ProjectCheckRequest request;
    request.kind = SelectedBookKind();
    if (bInstall) {
        request.strPenRoot = SelectedPenRoot();
        request.nTitleNumber = ParseLeadingInt(m_strTitleNo);
    }
    const QList<ProjectProblem> problems = CheckProject(m_host.Project(), request);
    if (!StopsWork(problems, bInstall))
        return true;
    CCheckProjectDlg dialog(problems, true, bInstall, window());
    // Choosing a sound in the dialog leads the host to it. The dialog lives on the stack, so the
    // connection ends with it.
    connect(&dialog, &CCheckProjectDlg::SoundChosen, this,
            [this](const QString& strFile, int nOid) { m_host.SelectProblemSound(strFile, nOid); });
    Prompts().RunDialog(dialog);
    return false;
}

// Searched from the window because the line is not one of the panel's own controls. The result can
// be null, and callers test for that.
CStatusLine* CBuildInstallPanel::StatusLine() const {
    return FindControl<CStatusLine>(window(), LexmoraControl::Status);
}

void CBuildInstallPanel::StartCommand() {
    // Forgotten together with the visible result; otherwise a later change of language could still
    // hold on to the finished command's function.
    m_showResult = nullptr;
    CStatusLine::ClearResultIn(this);
    m_host.SetStatusText(QString());
}

// Keeps the function before running it, so ApplyTexts can run it again. The text is then read back
// from the line, which gives ApplyTexts exactly what the line holds to compare with. The test for
// an empty function matters because calling one throws.
void CBuildInstallPanel::ShowResult(std::function<void(CStatusLine&)> show) {
    m_showResult = std::move(show);
    CStatusLine* pLine = StatusLine();
    if (!pLine || !m_showResult)
        return;
    m_showResult(*pLine);
    m_strShownResult = pLine->ResultText();
}

void CBuildInstallPanel::ShowBuilt(const QString& strPackage) {
    // The path is captured by value since the function runs again long after this call has
    // returned. Texts are looked up inside it, so each run uses the current language.
    ShowResult([this, strPackage](CStatusLine& line) {
        line.SetResult(LexmoraText("Text[14]", "Generate Smart Tali file successfully!") + u' ' +
                           QDir::toNativeSeparators(strPackage),
                       {{tr("Open Folder"), QStringLiteral("OpenFolder"),
                         [this, strPackage] { OpenFolder(QFileInfo(strPackage).absolutePath()); }},
                        {tr("Try the Book"), QStringLiteral("TryBook"),
                         [this, strPackage] { TryBook(strPackage); }}});
    });
}

void CBuildInstallPanel::ShowInstalled(const QString& strBook, const QString& strWarning,
                                       const QString& strPackage, bool bPenFolder) {
    // Everything is copied into the function, and the package's existence is tested on each run,
    // so "Try the Book" is dropped if the file has gone by the time the result is written again.
    ShowResult([=, this](CStatusLine& line) {
        QList<StatusAction> actions;
        if (bPenFolder)
            actions.append({tr("Open Folder"), QStringLiteral("OpenFolder"),
                            [this, strBook] { OpenFolder(QFileInfo(strBook).absolutePath()); }});
        // The package the install built, as "Try the Book" in the menu finds it.
        if (QFileInfo::exists(strPackage))
            actions.append({tr("Try the Book"), QStringLiteral("TryBook"),
                            [this, strPackage] { TryBook(strPackage); }});
        QString strText = LexmoraText("Text[19]", "Install Smart Tali file successfully.") + u' ' +
                          QDir::toNativeSeparators(strBook);
        if (!strWarning.isEmpty())
            strText += u' ' + strWarning;
        line.SetResult(strText, actions);
    });
}

void CBuildInstallPanel::ShowFailed(const QString& strText) {
    // Without a text there is nothing to show, and the old function is dropped so that a change of
    // language does not bring it back.
    if (strText.isEmpty()) {
        m_showResult = nullptr;
        return;
    }
    ShowResult([strText](CStatusLine& line) { line.SetResult(strText); });
}

// A set opener takes precedence over the desktop service, and its answer is treated the same way:
// false puts the message in the status line.
void CBuildInstallPanel::OpenFolder(const QString& strFolder) {
    const FolderOpener& opener = FolderOpenerInUse();
    const bool bOpened =
        opener ? opener(strFolder) : QDesktopServices::openUrl(QUrl::fromLocalFile(strFolder));
    if (!bOpened)
        m_host.SetStatusText(
            tr("The folder %1 could not be opened.").arg(QDir::toNativeSeparators(strFolder)));
}

void CBuildInstallPanel::TryBook(const QString& strBook) {
    // The action stays in the status line after its command has ended, so it can be clicked while
    // another command is running; such a click is ignored.
    if (m_bBusy)
        return;
    CBusy busy(m_bBusy);
    CTryBookDlg dialog(window());
    dialog.OpenBook(strBook);
    Prompts().RunDialog(dialog);
}
