#include "authoring/app/LexmoraDlg.h"

#include "authoring/app/BuildInstallPanel.h"
#include "authoring/app/Busy.h"
#include "authoring/app/CheckProjectDlg.h"
#include "authoring/app/LexmoraControl.h"
#include "authoring/app/LexmoraMenu.h"
#include "authoring/app/LoudnessCommands.h"
#include "authoring/app/NewProjectDlg.h"
#include "authoring/app/PlayerBar.h"
#include "authoring/app/ScriptRecording.h"
#include "authoring/app/SoundListPanel.h"
#include "authoring/app/TryBookDlg.h"
#include "authoring/app/UndoHistory.h"
#include "authoring/install/PenInstaller.h"
#include "authoring/project/ProjectCheck.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/ProjectList.h"
#include "authoring/project/RecentProjects.h"
#include "authoring/project/TextHelpers.h"
#include "pen/PenWatcher.h"
#include "pen/ui/PenMenuEntries.h"
#include "platform/Corvex.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"
#include "shared/UiTranslation.h"
#include "shared/ui/AboutDlg.h"
#include "shared/ui/AppSupport.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/ControlPlacer.h"
#include "shared/ui/ControlText.h"
#include "shared/ui/StatusLine.h"
#include "shared/ui/SystemMenu.h"
#include "shared/ui/SystemMenuButton.h"
#include "shared/ui/UserPrompts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QUrl>

#include <algorithm>

namespace {

// Wraps a text in an anchor so that a QLabel emits linkActivated when it is clicked. The target
// "#" is only a placeholder, as the handlers ignore it. The text is escaped first: a project named
// "A & B" would otherwise be read as markup.
QString LinkText(const QString& strText) {
    return QStringLiteral("<a href=\"#\">") + strText.toHtmlEscaped() + QStringLiteral("</a>");
}

// The texts of the window's own controls, in the order the window puts them in; each panel
// labels its own.
const ControlText kControlTexts[] = {
    {LexmoraControl::PathLabel, "Button[0]", "Path:"},
    {LexmoraControl::NameLabel, "Button[1]", "Name:"},
    {LexmoraControl::ProjectHeading, "Button[5]", "Project"},
    {LexmoraControl::RecentHeading, "Button[9]", "Recently opened project"},
    {LexmoraControl::CoverOidLabel, "Button[46]", "Cover OID:"},
    {LexmoraControl::ProjectPath, "Button[14]", "Project Path"},
};

// The window's own controls that a project makes usable.
const LexmoraControl kProjectControls[] = {LexmoraControl::CoverOid, LexmoraControl::ProjectFolder,
                                           LexmoraControl::ProjectPath, LexmoraControl::BookName};

} // namespace

CLexmoraDlg::CLexmoraDlg(CLanguageCatalogue& catalogue, const QString& strStartupProject,
                         QWidget* pParent)
    : QDialog(pParent), m_catalogue(catalogue), m_strStartupProject(strStartupProject) {
    const CCatalogueBatch batch; // the window labels itself from one read of the catalogue
    m_pPlayerBar = new CPlayerBar(this, [this](const QString& strText) { SetStatusText(strText); });
    m_pUndo = new CUndoHistory(this);
    // The system menu's entries: About, then the languages (the current one marked); ApplyTexts
    // labels them again in each language.
    m_pSystemMenu =
        new CSystemMenu(GetLanguageText(QStringLiteral("Global"), QStringLiteral("Text[0]"),
                                        QStringLiteral("About Lexmora")),
                        m_catalogue, this);
    connect(m_pSystemMenu, &CSystemMenu::AboutChosen, this, &CLexmoraDlg::OnAbout);
    connect(m_pSystemMenu, &CSystemMenu::LanguageChosen, this, &CLexmoraDlg::OnLanguageCommand);
    // Sounds made from texts and tables, after the languages; labelled by ApplyTexts and handled
    // by the sound list panel.
    m_pSystemMenu->addSeparator();
    m_pSpeakAction = m_pSystemMenu->addAction(QString());
    m_pSpeakAction->setObjectName(QStringLiteral("Speak"));
    m_pImportTableAction = m_pSystemMenu->addAction(QString());
    m_pImportTableAction->setObjectName(QStringLiteral("ImportTable"));
    m_pScriptAction = AddRecordFromScript(m_pSystemMenu, *this, this);
    m_pSystemMenu->addSeparator();
    QAction* pTryBook = m_pSystemMenu->addAction(QString());
    pTryBook->setObjectName(QStringLiteral("TryBookAction"));
    connect(pTryBook, &QAction::triggered, this, &CLexmoraDlg::OnTryBook);
    QAction* pCheck = m_pSystemMenu->addAction(QString());
    pCheck->setObjectName(QStringLiteral("CheckProjectAction"));
    connect(pCheck, &QAction::triggered, this, &CLexmoraDlg::OnCheckProject);
    m_pPenMenu = new CPenMenuEntries(m_pSystemMenu, this,
                                     {[this] { return m_catalogue.m_nLanguage; },
                                      [this] { return m_pBuildPanel->SelectedPenRoot(); },
                                      [this] { return m_bBusy; }, [this] { RefreshPenList(); }});
    CreateControls();
    // The loudness entries after Check Project; the panel labels them.
    m_pSoundPanel->Loudness().AddTo(m_pSystemMenu, pCheck);
    auto control = [this](LexmoraControl id) {
        return [this, id] { return FindControl(this, id); };
    };
    m_pMenu = std::make_unique<CLexmoraMenu>(
        m_pSystemMenu, this, m_pSoundPanel->SoundList(), *m_pUndo,
        CLexmoraMenu::Commands{[this] { OnNewProject(); }, [this] { OnOpenProject(); },
                               [this] { OnSaveLink(); }, [this] { OnUndo(); },
                               control(LexmoraControl::Delete), control(LexmoraControl::PlaySound),
                               control(LexmoraControl::Refresh), control(LexmoraControl::Build),
                               control(LexmoraControl::Install), [this] { return m_bBusy; },
                               [this] { return m_project.IsOpen(); }});
    connect(m_pSpeakAction, &QAction::triggered, m_pSoundPanel, &CSoundListPanel::OnSpeak);
    connect(m_pImportTableAction, &QAction::triggered, m_pSoundPanel,
            &CSoundListPanel::OnImportTable);

    UpdateControlsFromData();
    ApplyLanguage();
    LoadRecentFiles();
    RefreshPenList();

    // While a long operation or a reload runs, no user input reaches the window (see eventFilter).
    QCoreApplication::instance()->installEventFilter(this);

    m_pWatcher = new CPenWatcher(this);
    connect(m_pWatcher, &CPenWatcher::PensChanged, this, &CLexmoraDlg::RefreshPenList);

    if (!m_strStartupProject.isEmpty())
        OpenProject(m_strStartupProject);
}

CLexmoraDlg::~CLexmoraDlg() = default;

namespace {

// Input that can start a command or change a control's state.
bool IsUserInput(QEvent::Type type) {
    // Shortcuts are listed beside the key events because Qt delivers them as events of their own;
    // without them a mnemonic such as the one of Build would still get through. Paint, timer and
    // close events are left out, so the window keeps painting during a job, and reject() has to
    // check m_bBusy for itself.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

bool CLexmoraDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched->isWidgetType()) {
        auto* pWidget = static_cast<QWidget*>(pWatched);
        // Long operations pump messages on this thread: a click in the meantime would start a
        // second operation inside the first, or tick a radio button whose handler is refused,
        // so that the ticked group and the listed group would differ. Refused here before any
        // control sees it; the progress window and message boxes are windows of their own.
        if (m_bBusy && IsUserInput(pEvent->type()) && pWidget->window() == this)
            return true;
        // A box with nothing of its own to undo leaves Ctrl+Z to the window's Undo.
        if (pEvent->type() == QEvent::ShortcutOverride && pWidget->window() == this) {
            auto* pEdit = qobject_cast<QLineEdit*>(pWidget);
            if (pEdit && !pEdit->isUndoAvailable() &&
                static_cast<QKeyEvent*>(pEvent)->matches(QKeySequence::Undo))
                return true;
        }
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void CLexmoraDlg::CreateControls() {
    setFixedSize(653, 530);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& point) { m_pSystemMenu->popup(mapToGlobal(point)); });

    const CControlPlacer placer(this);
    auto place = [&](QWidget* pWidget, LexmoraControl id, int x, int y, int w, int h) {
        return placer.Place(pWidget, ControlIdNumber(id), x, y, w, h);
    };
    auto label = [&](LexmoraControl id, int x, int y, int w, int h = 22) {
        return placer.Label(ControlIdNumber(id), x, y, w, h);
    };
    auto button = [&](LexmoraControl id, int x, int y, int w, int h = 26) {
        return placer.Button(ControlIdNumber(id), x, y, w, h);
    };
    auto link = [&](LexmoraControl id, int x, int y, int w) {
        QLabel* pLink = label(id, x, y, w, 18);
        pLink->setTextFormat(Qt::RichText);
        pLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        return pLink;
    };

    // Left: the project, then the sound list panel below the book name. The controls are made in
    // the order Tab moves through them.
    label(LexmoraControl::PathLabel, 10, 8, 50);
    m_pFolderEdit = static_cast<QLineEdit*>(
        place(new QLineEdit, LexmoraControl::ProjectFolder, 62, 8, 272, 24));
    m_pFolderEdit->setReadOnly(true);
    button(LexmoraControl::ProjectPath, 340, 7, 104);
    label(LexmoraControl::NameLabel, 10, 38, 50);
    m_pBookNameEdit =
        static_cast<QLineEdit*>(place(new QLineEdit, LexmoraControl::BookName, 62, 38, 150, 24));
    label(LexmoraControl::CoverOidLabel, 214, 38, 86)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pCoverOidEdit =
        static_cast<QLineEdit*>(place(new QLineEdit, LexmoraControl::CoverOid, 304, 38, 60, 24));
    m_pCoverOidEdit->setValidator(placer.DigitsValidator(5));
    m_pCoverOidEdit->setMaxLength(5);
    m_pSoundPanel = new CSoundListPanel(*this, m_pSpeakAction, m_pImportTableAction, this);

    // Right: links and recent projects, then the build and install panel.
    QFont heading = font();
    heading.setBold(true);
    label(LexmoraControl::ProjectHeading, 452, 6, 164, 20)->setFont(heading);
    placer.Place(new CSystemMenuButton(m_pSystemMenu), 0, 620, 4, 26, 22);
    connect(link(LexmoraControl::NewProjectLink, 462, 28, 182), &QLabel::linkActivated, this,
            &CLexmoraDlg::OnNewProject);
    connect(link(LexmoraControl::OpenProjectLink, 462, 46, 182), &QLabel::linkActivated, this,
            &CLexmoraDlg::OnOpenProject);
    connect(link(LexmoraControl::SaveProjectLink, 462, 64, 182), &QLabel::linkActivated, this,
            &CLexmoraDlg::OnSaveLink);
    label(LexmoraControl::RecentHeading, 452, 88, 192, 20)->setFont(heading);
    for (int i = 0; i < CRecentProjects::kSlots; ++i) {
        QLabel* pRecent = link(RecentLink(i), 462, 108 + 18 * i, 182);
        connect(pRecent, &QLabel::linkActivated, this, [this, i] { OnOpenRecent(i); });
    }
    m_pBuildPanel = new CBuildInstallPanel(*this, this);

    // Two lines of room, for the paths and pen names that messages carry.
    m_pStatus =
        static_cast<CStatusLine*>(place(new CStatusLine, LexmoraControl::Status, 10, 484, 534, 40));
    QPushButton* pClose = button(LexmoraControl::Close, 550, 491, 94);

    // Before any project or pen, only the links, Close and the pen list are usable.
    for (LexmoraControl id : kProjectControls)
        FindControl(this, id)->setEnabled(false);

    connect(FindControl<QPushButton>(this, LexmoraControl::ProjectPath), &QPushButton::clicked,
            this, &CLexmoraDlg::OnProjectPath);
    connect(pClose, &QPushButton::clicked, this, &CLexmoraDlg::OnClose);
    connect(m_pBookNameEdit, &QLineEdit::textEdited, this, &CLexmoraDlg::OnBookNameChanged);
}

void CLexmoraDlg::UpdateDataFromControls() {
    m_pBuildPanel->UpdateDataFromControls();
    m_project.m_strBookName = m_pBookNameEdit->text();
    m_project.m_strCoverOid = m_pCoverOidEdit->text();
    m_pSoundPanel->UpdateDataFromControls();
}

void CLexmoraDlg::UpdateControlsFromData() {
    m_pBuildPanel->UpdateControlsFromData();
    m_pFolderEdit->setText(m_project.m_strProjectFolder);
    m_pBookNameEdit->setText(m_project.m_strBookName);
    m_strFittingBookName = m_project.m_strBookName;
    m_pCoverOidEdit->setText(m_project.m_strCoverOid);
    m_pSoundPanel->UpdateControlsFromData();
}

// With bLink false the label holds plain text and no anchor, so it cannot emit linkActivated: this
// is how a link is disabled. The format is switched too, so that special characters in a plain
// text show as they are.
void CLexmoraDlg::SetLink(LexmoraControl id, const QString& strText, bool bLink) {
    auto* pLabel = FindControl<QLabel>(this, id);
    pLabel->setTextFormat(bLink ? Qt::RichText : Qt::PlainText);
    pLabel->setText(bLink ? LinkText(strText) : strText);
}

void CLexmoraDlg::ApplyTexts() {
    const CCatalogueBatch batch;
    setWindowTitle(QStringLiteral("Untitled - ") + LexmoraMessageTitle());
    m_pSpeakAction->setText(tr("Speak..."));
    m_pImportTableAction->setText(tr("Import Table..."));
    m_pScriptAction->setText(tr("Record from Script..."));
    ApplyControlTexts(this, QStringLiteral("Lexmora"), kControlTexts);
    m_pBuildPanel->ApplyTexts();
    SetLink(LexmoraControl::NewProjectLink, LexmoraText("Button[6]", "New Project..."), true);
    SetLink(LexmoraControl::OpenProjectLink, LexmoraText("Button[7]", "Open Project..."), true);

    // Before the panels relabel their boxes, which empties them.
    UpdateDataFromControls();
    FindControl<QPushButton>(this, LexmoraControl::Close)
        ->setText(GetLanguageText(QStringLiteral("Global"), QStringLiteral("Button[2]"),
                                  QStringLiteral("&Close")));
    m_pSoundPanel->ApplyTexts();

    SetLink(LexmoraControl::SaveProjectLink, LexmoraText("Button[8]", "Save Project"),
            !m_project.m_strBookName.isEmpty());
    // The menu's preview entries are no catalogue texts: Qt's translation follows the language.
    if (auto* pTryBook = m_pSystemMenu->findChild<QAction*>(QStringLiteral("TryBookAction")))
        pTryBook->setText(tr("Try the Book..."));
    if (auto* pCheck = m_pSystemMenu->findChild<QAction*>(QStringLiteral("CheckProjectAction")))
        pCheck->setText(tr("Check Project"));
    m_pPenMenu->ApplyTexts();
    m_pMenu->ApplyTexts();
    m_pSystemMenu->SetAboutText(GetLanguageText(QStringLiteral("Global"), QStringLiteral("Text[0]"),
                                                QStringLiteral("About Lexmora")));
    m_pSystemMenu->MarkLanguage(m_catalogue.m_nLanguage);
}

// The one entry point for a language change. The texts come first, then the list and the pens,
// whose rows and names are built from the catalogue and so have to be made again and not just
// relabelled.
void CLexmoraDlg::ApplyLanguage() {
    ApplyTexts();
    // The list's information columns and the pen names are texts of the catalogue too.
    if (!m_project.m_strBookName.isEmpty())
        ReloadProject();
    RefreshPenList();
}

void CLexmoraDlg::EnableProjectControls() {
    m_pSoundPanel->ResetForProject();
    for (LexmoraControl id : kProjectControls)
        FindControl(this, id)->setEnabled(true);
    m_pBuildPanel->ResetForProject();
    SetLink(LexmoraControl::SaveProjectLink, LexmoraText("Button[8]", "Save Project"), true);
}

bool CLexmoraDlg::OpenProject(const QString& strPath) {
    const QString strAbsolute = strPath.isEmpty() ? strPath : QFileInfo(strPath).absoluteFilePath();
    UpdateDataFromControls();
    if (const Result opened = m_project.Open(strAbsolute); !opened) {
        RemoveRecentFile(strPath);
        SetStatusText(opened.strError);
        return false;
    }
    // The changes Undo knows are the other project's.
    m_pUndo->Clear();
    UpdateControlsFromData();
    EnableProjectControls();
    ReloadProject();
    AddRecentFile(strAbsolute);
    ProjectFolder::RemoveOldTemporaries(Corvex::GetAppTempPath());
    // Opening removed what interrupted runs left in the folder; what is still in use stays.
    if (!m_project.m_leftovers.isEmpty()) {
        SetStatusText(QCoreApplication::translate(
                          "CLexmoraDlg", "Files left by interrupted runs could not be removed: %1")
                          .arg(m_project.m_leftovers.join(QStringLiteral(", "))));
    } else if (!BookNameFits(m_project.m_strBookName)) {
        SetStatusText(LexmoraText("Text[42]", "Book name length can not be over 96!"));
    }
    return true;
}

bool CLexmoraDlg::SaveProject() {
    m_pPlayerBar->Close();
    UpdateDataFromControls();
    // A save that failed keeps the mark of unsaved changes, and the status line says why.
    if (const Result saved = m_project.Save(); !saved) {
        SetStatusText(saved.strError);
        return false;
    }
    SetSavedState(true);
    return true;
}

// True means the caller may go on and replace or close the project. Nothing is saved here: an
// unsaved change is simply left to be lost when the caller does so.
bool CLexmoraDlg::ConfirmDiscardChanges() {
    if (m_project.m_bSaved)
        return true;
    // Only the answer No stops the caller. The questions about overwriting and deleting are
    // stricter and go on only after a Yes.
    return Prompts().AskYesNo(
               this,
               LexmoraText("Text[3]",
                           "Current project has not been saved, whether to continue operating?"),
               LexmoraMessageTitle()) != IUserPrompts::Answer::No;
}

// Keeps the flag and the star in the title together. For a project named Farm the title is "Farm -
// " and the program's title, with " *" behind it while changes are unsaved. An unchanged state
// returns at once.
void CLexmoraDlg::SetSavedState(bool bSaved) {
    if (bSaved == m_project.m_bSaved)
        return;
    m_project.m_bSaved = bSaved;
    setWindowTitle(m_project.m_strProjectName + QStringLiteral(" - ") + LexmoraMessageTitle() +
                   (bSaved ? QString() : QStringLiteral(" *")));
}

void CLexmoraDlg::OnBookNameChanged() {
    // A name the package cannot hold is refused as it is typed, with the reason kept in the
    // status line, rather than at the next build.
    // A name that was too long already (from the project file) may still be shortened.
    const QString strName = m_pBookNameEdit->text();
    // The second test compares lengths, for a name that does not fit from the start. With a last
    // accepted name of 120 characters, 119 is accepted and becomes the new bound, while another
    // text of 120 is refused.
    if (BookNameFits(strName) || strName.size() < m_strFittingBookName.size()) {
        m_strFittingBookName = strName;
    } else {
        // setText moves the cursor to the end, so its place is worked out first. Pasting 5
        // characters at position 10 of a 40-character name leaves the cursor at 15; the growth is
        // 45 - 40 = 5, and it goes back to 10.
        const int nCursor = m_pBookNameEdit->cursorPosition();
        const int nGrowth =
            static_cast<int>(m_pBookNameEdit->text().size() - m_strFittingBookName.size());
        m_pBookNameEdit->setText(m_strFittingBookName);
        m_pBookNameEdit->setCursorPosition(std::max(0, nCursor - nGrowth));
        SetStatusText(LexmoraText("Text[42]", "Book name length can not be over 96!"));
    }
    SetSavedState(false);
}

bool CLexmoraDlg::ReloadProject() {
    // A reload pumps messages while it reads the sounds: no command may start meanwhile.
    CBusy busy(m_bBusy);
    UpdateDataFromControls();
    setWindowTitle(m_project.m_strProjectName + QStringLiteral(" - ") + LexmoraMessageTitle());
    m_pSoundPanel->ShowGroup(GroupFromIndex(m_project.m_nSoundGroup));
    m_project.Reload(*this);
    // A new list has no selection, and the model's reset does not report one as changed.
    m_pSoundPanel->UpdateSelectionButtons();
    return true;
}

void CLexmoraDlg::SetStatusText(const QString& strText) {
    m_pStatus->ShowText(strText);
}

// The leading colons matter: without them the method would call itself and not the free function
// of the same name.
void CLexmoraDlg::PumpMessages() {
    ::PumpMessages();
}

void CLexmoraDlg::SetListEnabled(bool bEnabled) {
    m_pSoundPanel->SetListEnabled(bEnabled);
}

void CLexmoraDlg::SetCoverState(const QString& strCaption, bool bHasCover) {
    m_pSoundPanel->SetCoverState(strCaption, bHasCover);
}

int CLexmoraDlg::Language() const {
    return m_catalogue.m_nLanguage;
}

void CLexmoraDlg::SelectProblemSound(const QString& strFile, int nOid) {
    m_pSoundPanel->SelectProblemSound(strFile, nOid);
}

CPlayerView* CLexmoraDlg::PlayWindow() const {
    return m_pPlayerBar->View();
}

QRect CLexmoraDlg::PlayerRect(bool bCover) {
    return CPlayerBar::Rect(bCover);
}

QTableView* CLexmoraDlg::SoundList() const {
    return m_pSoundPanel->SoundList();
}

void CLexmoraDlg::LoadRecentFiles() {
    m_recent.Load(ProgramSettings());
    RefreshRecentLinks();
}

void CLexmoraDlg::AddRecentFile(const QString& strPath) {
    m_recent.Add(strPath);
    RefreshRecentLinks();
}

void CLexmoraDlg::RemoveRecentFile(const QString& strPath) {
    m_recent.Remove(strPath);
    RefreshRecentLinks();
}

// Shows the recent projects and also writes them to the settings. Adding and removing both end
// here, so the stored list follows each change without a save of its own.
void CLexmoraDlg::RefreshRecentLinks() {
    for (int i = 0; i < CRecentProjects::kSlots; ++i) {
        auto* pLink = FindControl<QLabel>(this, RecentLink(i));
        const QString& strPath = m_recent.Path(i);
        // An empty label has no anchor, so a slot without a project cannot be clicked and
        // OnOpenRecent is not called for it.
        if (strPath.isEmpty()) {
            pLink->clear();
        } else {
            pLink->setTextFormat(Qt::RichText);
            pLink->setText(LinkText(CRecentProjects::LinkName(strPath)));
            // The link shows only a short name, so the tip gives the full path to tell projects of
            // the same name apart.
            pLink->setToolTip(strPath);
        }
    }
    QSettings settings = ProgramSettings();
    m_recent.Save(settings);
}

BookKind CLexmoraDlg::SelectedBookKind() const {
    return m_pBuildPanel->SelectedBookKind();
}

void CLexmoraDlg::RefreshPenList() {
    m_pBuildPanel->RefreshPenList();
}

void CLexmoraDlg::ProposeTitleNumber() {
    m_pBuildPanel->ProposeTitleNumber();
}

void CLexmoraDlg::OnLanguageCommand(unsigned nId) {
    // Nothing is done when the catalogue reports no change. Otherwise Qt's translation is
    // installed before ApplyLanguage, because ApplyTexts takes some of its texts from tr().
    if (m_catalogue.OnLanguageCommand(nId)) {
        InstallUiTranslation(m_catalogue);
        ApplyLanguage();
    }
}

AboutTexts CLexmoraDlg::AboutBoxTexts() {
    return {GetLanguageText(QStringLiteral("Global"), QStringLiteral("Text[0]"),
                            QStringLiteral("About Lexmora")),
            QStringLiteral("Lexmora") + GetVersionText(),
            GetLanguageText(QStringLiteral("Global"), QStringLiteral("Button[0]"),
                            QStringLiteral("&OK"))};
}

void CLexmoraDlg::OnAbout() {
    CAboutDlg about(AboutBoxTexts(), this);
    about.exec();
}

// The Close button asks only about unsaved changes. Escape and the close box go through reject(),
// which first asks whether to leave at all.
void CLexmoraDlg::OnClose() {
    if (m_bBusy || !ConfirmDiscardChanges())
        return;
    UpdateDataFromControls();
    accept();
}

// Overrides QDialog's handling, so Escape ends up here, and closeEvent calls it as well. The busy
// test is needed because the event filter does not hold back a close event.
void CLexmoraDlg::reject() {
    if (m_bBusy)
        return;
    if (Prompts().AskYesNo(this, LexmoraText("Text[0]", "Whether to exit the Lexmora?"),
                           LexmoraMessageTitle()) == IUserPrompts::Answer::No)
        return;
    if (!ConfirmDiscardChanges())
        return;
    QDialog::reject();
}

void CLexmoraDlg::closeEvent(QCloseEvent* pEvent) {
    // The close box asks like Escape; the window closes only through reject().
    pEvent->ignore();
    reject();
}

void CLexmoraDlg::OnTryBook() {
    if (m_bBusy)
        return;
    CBusy busy(m_bBusy);
    // The book just built, else the project's package where one was built before, else a choice.
    QString strBook = m_pBuildPanel->LastBuilt();
    if ((strBook.isEmpty() || !QFileInfo::exists(strBook)) && m_project.IsOpen())
        strBook = PackagePath(m_pBuildPanel->MakePackageSource());
    if (!QFileInfo::exists(strBook))
        strBook = Prompts().OpenFile(
            this, CTryBookDlg::tr("Books (*.dab *.das *.DAB *.DAS)|*.dab;*.das;*.DAB;*.DAS||"),
            m_project.m_strProjectFolder);
    if (strBook.isEmpty())
        return;
    CTryBookDlg dialog(this);
    dialog.OpenBook(strBook);
    Prompts().RunDialog(dialog);
}

void CLexmoraDlg::OnCheckProject() {
    if (m_bBusy || !m_project.IsOpen())
        return;
    CBusy busy(m_bBusy);
    UpdateDataFromControls();
    ProjectCheckRequest request;
    request.kind = SelectedBookKind();
    // Loudness is measured on every core the first time; the window keeps painting meanwhile.
    request.bLoudness = true;
    request.whileMeasuring = [] { ::PumpMessages(); };
    const QList<ProjectProblem> problems = CheckProject(m_project, request);
    CCheckProjectDlg dialog(problems, false, false, this);
    connect(&dialog, &CCheckProjectDlg::SoundChosen, this, &CLexmoraDlg::SelectProblemSound);
    Prompts().RunDialog(dialog);
}
