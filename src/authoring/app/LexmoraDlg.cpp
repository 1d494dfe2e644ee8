/*
 * Runs the authoring window: it lays out the controls, keeps them in step with one open project
 * and starts the long jobs on it. Typed values reach m_project and the window's own fields through
 * UpdateDataFromControls and go back through UpdateControlsFromData, so code that replaces the
 * project must write the boxes before ReloadProject reads them again. The commands that import or
 * convert sounds share one path: hold a CBusy, show a progress window, reload the sound list, then
 * put a failure in the status line. While m_bBusy is set, the event filter drops user input to
 * this window and the handlers refuse to start. The pens sit beside this in m_pens, whose indexes
 * match the combo box, and Install needs both an open project and a listed pen.
 */
#include "authoring/app/LexmoraDlg.h"

#include "authoring/app/Busy.h"
#include "authoring/app/ImportTableDlg.h"
#include "authoring/app/CheckProjectDlg.h"
#include "authoring/app/LexmoraControl.h"
#include "authoring/app/NewProjectDlg.h"
#include "authoring/app/PlayerView.h"
#include "authoring/app/ProgressView.h"
#include "authoring/app/RecordPanel.h"
#include "authoring/app/SpeakDlg.h"
#include "authoring/app/TryBookDlg.h"
#include "authoring/install/PenInstaller.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/ProjectList.h"
#include "authoring/project/RecentProjects.h"
#include "authoring/project/SoundTools.h"
#include "authoring/project/TextHelpers.h"
#include "pen/PenEject.h"
#include "pen/PenSelection.h"
#include "pen/PenWatcher.h"
#include "platform/Corvex.h"
#include "platform/SafeFile.h"
#include "shared/IniFile.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"
#include "shared/TextFormat.h"
#include "shared/UiTranslation.h"
#include "shared/ui/AboutDlg.h"
#include "shared/ui/AppSupport.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/ControlPlacer.h"
#include "shared/ui/ControlText.h"
#include "shared/ui/StatusLine.h"
#include "shared/ui/SystemMenu.h"
#include "shared/ui/SystemMenuButton.h"
#include "shared/ui/TitleNumberSpin.h"
#include "shared/ui/UserPrompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStyle>
#include <QTableView>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace {

// Wraps a text in an anchor so that a QLabel emits linkActivated when it is clicked. The target
// "#" is only a placeholder, as the handlers ignore it. The text is escaped first: a project named
// "A & B" would otherwise be read as markup.
QString LinkText(const QString& strText) {
    return QStringLiteral("<a href=\"#\">") + strText.toHtmlEscaped() + QStringLiteral("</a>");
}

// The texts of the controls, in the order the window puts them in.
const ControlText kControlTexts[] = {
    {LexmoraControl::PathLabel, "Button[0]", "Path:"},
    {LexmoraControl::NameLabel, "Button[1]", "Name:"},
    {LexmoraControl::CoverLabel, "Button[2]", "Cover:"},
    {LexmoraControl::ContentLabel, "Button[3]", "Content:"},
    {LexmoraControl::OidLabel, "Button[4]", "OID:"},
    {LexmoraControl::ProjectHeading, "Button[5]", "Project"},
    {LexmoraControl::BuildHeading, "Button[10]", "Build Tali File"},
    {LexmoraControl::InstallHeading, "Button[11]", "Install to Tali"},
    {LexmoraControl::TitleLabel, "Button[12]", "Title:"},
    {LexmoraControl::TitleRange, "Button[13]", "Range(001-100)"},
    {LexmoraControl::RecentHeading, "Button[9]", "Recently opened project"},
    {LexmoraControl::CoverOidLabel, "Button[46]", "Cover OID:"},
    {LexmoraControl::GroupBox, "Button[47]", "Group"},
    {LexmoraControl::GroupA, "Button[48]", "GroupA"},
    {LexmoraControl::GroupB, "Button[49]", "GroupB"},
    {LexmoraControl::ProjectPath, "Button[14]", "Project Path"},
    {LexmoraControl::SetCover, "Button[15]", "Set"},
    {LexmoraControl::PlayCover, "Button[16]", "Play"},
    {LexmoraControl::SelectAll, "Button[17]", "All"},
    {LexmoraControl::InvertSelection, "Button[18]", "Invert"},
    {LexmoraControl::PlaySound, "Button[19]", "Play"},
    {LexmoraControl::Refresh, "Button[20]", "Refresh"},
    {LexmoraControl::Delete, "Button[21]", "Delete"},
    {LexmoraControl::Convert, "Button[22]", "Convert"},
    {LexmoraControl::Update, "Button[23]", "Update"},
    {LexmoraControl::BatchAdd, "Button[24]", "Batch Add"},
    {LexmoraControl::Record, "Button[25]", "Record"},
    {LexmoraControl::Build, "Button[26]", "&Build"},
    {LexmoraControl::LabelBook, "Button[43]", "Label Book"},
    {LexmoraControl::SmartBook, "Button[44]", "Smart Book"},
    {LexmoraControl::SmartBookDiglossia, "Button[45]", "Smart Book (diglossia)"},
    {LexmoraControl::LabelBookEx, "Button[50]", "Label Book Ex"},
    {LexmoraControl::AutoEject, "Button[27]", "Automatically eject Tali"},
    {LexmoraControl::Eject, "Button[28]", "Eject"},
    {LexmoraControl::Install, "Button[29]", "&Install"},
};

// Where the player bar of the cover and of a listed sound appears: right of the "Content:" label
// above the list, and below the OID row, where it covers no control in any language.
constexpr int kPlayerX = 174;
// The bar is 25 pixels high, so it fills 103 to 127: below the group box, which ends at 101, and
// above the list, which starts at 132.
constexpr int kCoverPlayerY = 103;
// The OID row's buttons start at 429 and are 26 high, so they end at 454. The bar then fills 458
// to 482 and stops just short of the status line at 484.
constexpr int kSoundPlayerY = 458;
// The sounds the status line names after a failed operation; the progress window names more.
constexpr int kStatusNames = 5;

// Controls that a project makes usable.
const LexmoraControl kProjectControls[] = {LexmoraControl::AdjustVolume,
                                           LexmoraControl::VolumeLevel,
                                           LexmoraControl::GroupA,
                                           LexmoraControl::GroupB,
                                           LexmoraControl::CoverOid,
                                           LexmoraControl::ProjectFolder,
                                           LexmoraControl::ProjectPath,
                                           LexmoraControl::BookName,
                                           LexmoraControl::SetCover,
                                           LexmoraControl::SoundList,
                                           LexmoraControl::Oid,
                                           LexmoraControl::BatchAdd,
                                           LexmoraControl::Record,
                                           LexmoraControl::SelectAll,
                                           LexmoraControl::InvertSelection,
                                           LexmoraControl::Refresh,
                                           LexmoraControl::BitRate,
                                           LexmoraControl::SampleRate,
                                           LexmoraControl::SmartBook,
                                           LexmoraControl::SmartBookDiglossia,
                                           LexmoraControl::LabelBook,
                                           LexmoraControl::LabelBookEx,
                                           LexmoraControl::Build};
// Controls that a listed pen makes usable.
const LexmoraControl kPenControls[] = {LexmoraControl::Eject,      LexmoraControl::TitleNumber,
                                       LexmoraControl::TitleSpin,  LexmoraControl::AutoEject,
                                       LexmoraControl::TitleLabel, LexmoraControl::TitleRange};

} // namespace

// The order of the steps matters. The menu and its actions come first because CreateControls hands
// them to the menu button and to the list's context menu; texts, recent links and pens need the
// controls; the start-up project comes last because opening it touches all of these.
CLexmoraDlg::CLexmoraDlg(CLanguageCatalogue& catalogue, const QString& strStartupProject,
                         QWidget* pParent)
    : QDialog(pParent), m_catalogue(catalogue), m_strStartupProject(strStartupProject) {
    const CCatalogueBatch batch; // the window labels itself from one read of the catalogue
    // The system menu's entries: About, then the languages, labelled once at start-up.
    m_pSystemMenu =
        new CSystemMenu(GetLanguageText(QStringLiteral("Global"), QStringLiteral("Text[0]"),
                                        QStringLiteral("About Lexmora")),
                        m_catalogue, this);
    connect(m_pSystemMenu, &CSystemMenu::AboutChosen, this, &CLexmoraDlg::OnAbout);
    connect(m_pSystemMenu, &CSystemMenu::LanguageChosen, this, &CLexmoraDlg::OnLanguageCommand);
    // Sounds made from texts and tables, after the languages; labelled by ApplyTexts.
    m_pSystemMenu->addSeparator();
    // The action starts without a text because ApplyTexts sets it, at start-up and again after a
    // language change. The same action object also goes into the sound list's context menu, so one
    // label serves both places.
    m_pSpeakAction = m_pSystemMenu->addAction(QString(), this, &CLexmoraDlg::OnSpeak);
    m_pSpeakAction->setObjectName(QStringLiteral("Speak"));
    m_pImportTableAction = m_pSystemMenu->addAction(QString(), this, &CLexmoraDlg::OnImportTable);
    m_pImportTableAction->setObjectName(QStringLiteral("ImportTable"));
    m_pSystemMenu->addSeparator();
    // No member keeps this action or the next one. ApplyTexts finds them again by object name, so
    // the names set here and looked up there must stay equal.
    QAction* pTryBook = m_pSystemMenu->addAction(QString());
    pTryBook->setObjectName(QStringLiteral("TryBookAction"));
    connect(pTryBook, &QAction::triggered, this, &CLexmoraDlg::OnTryBook);
    QAction* pCheck = m_pSystemMenu->addAction(QString());
    pCheck->setObjectName(QStringLiteral("CheckProjectAction"));
    connect(pCheck, &QAction::triggered, this, &CLexmoraDlg::OnCheckProject);
    CreateControls();

    // Has to run before ApplyLanguage: ApplyTexts starts by reading the controls back into the
    // data, and empty boxes would then replace the initial values held in the fields.
    UpdateControlsFromData();
    ApplyLanguage();
    LoadRecentFiles();
    RefreshPenList();

    // While a long operation or a reload runs, no user input reaches the window (see eventFilter).
    QCoreApplication::instance()->installEventFilter(this);

    // Created after the first pen list is in place, so a change it reports meets finished
    // controls. As a child of the window it is deleted with it.
    m_pWatcher = new CPenWatcher(this);
    connect(m_pWatcher, &CPenWatcher::PensChanged, this, &CLexmoraDlg::RefreshPenList);

    // By now RefreshPenList has set m_bPenPresent, which EnableProjectControls needs in order to
    // decide whether Install becomes usable.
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

// The filter sits on the application, so it sees the events of all objects on this thread, not
// just those of this window. Returning true ends the event there; the rest goes on to the base
// class.
bool CLexmoraDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched->isWidgetType()) {
        // isWidgetType has just been checked, which is what makes this static_cast valid. Events
        // for objects that are no widgets pass untouched.
        auto* pWidget = static_cast<QWidget*>(pWatched);
        // Long operations pump messages on this thread: a click in the meantime would start a
        // second operation inside the first, or tick a radio button whose handler is refused,
        // so that the ticked group and the listed group would differ. Refused here before any
        // control sees it; the progress window and message boxes are windows of their own.
        if (m_bBusy && IsUserInput(pEvent->type()) && pWidget->window() == this)
            return true;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

// Builds the whole window at fixed pixel positions and gives each control its number, by which
// FindControl gets it later. The initial states are set before the signals are connected, so no
// handler runs while the window is half built.
void CLexmoraDlg::CreateControls() {
    // All positions below are absolute and no layout moves them, so the size is fixed; a larger
    // window would only show empty space.
    setFixedSize(653, 530);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // A right click on the window itself opens the same system menu that the small button at the
    // top right shows.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& point) { m_pSystemMenu->popup(mapToGlobal(point)); });

    const CControlPlacer placer(this);
    // The placed widget comes back as a base class pointer, so callers that keep it cast it to the
    // type they have just created. The cast is static and unchecked: both types in such a line
    // must be changed together.
    auto place = [&](QWidget* pWidget, LexmoraControl id, int x, int y, int w, int h) {
        return placer.Place(pWidget, ControlIdNumber(id), x, y, w, h);
    };
    auto label = [&](LexmoraControl id, int x, int y, int w, int h = 22) {
        return placer.Label(ControlIdNumber(id), x, y, w, h);
    };
    auto button = [&](LexmoraControl id, int x, int y, int w, int h = 26) {
        return placer.Button(ControlIdNumber(id), x, y, w, h);
    };
    // A label that can act as a link. The two interaction flags let the mouse and the keyboard
    // activate it; whether it really is a link depends on its text, which SetLink and
    // RefreshRecentLinks provide.
    auto link = [&](LexmoraControl id, int x, int y, int w) {
        QLabel* pLink = label(id, x, y, w, 18);
        pLink->setTextFormat(Qt::RichText);
        pLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        return pLink;
    };
    auto digits = [&](int nMax) { return placer.DigitsValidator(nMax); };

    // Left: the project.
    label(LexmoraControl::PathLabel, 10, 8, 50);
    m_pFolderEdit = static_cast<QLineEdit*>(
        place(new QLineEdit, LexmoraControl::ProjectFolder, 62, 8, 272, 24));
    // The folder is display only. UpdateDataFromControls therefore does not read this box, and
    // UpdateControlsFromData alone fills it.
    m_pFolderEdit->setReadOnly(true);
    button(LexmoraControl::ProjectPath, 340, 7, 104);
    label(LexmoraControl::NameLabel, 10, 38, 50);
    m_pBookNameEdit =
        static_cast<QLineEdit*>(place(new QLineEdit, LexmoraControl::BookName, 62, 38, 150, 24));
    label(LexmoraControl::CoverOidLabel, 214, 38, 86)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pCoverOidEdit =
        static_cast<QLineEdit*>(place(new QLineEdit, LexmoraControl::CoverOid, 304, 38, 60, 24));
    m_pCoverOidEdit->setValidator(digits(5));
    m_pCoverOidEdit->setMaxLength(5);
    label(LexmoraControl::CoverLabel, 10, 70, 50);
    button(LexmoraControl::SetCover, 62, 68, 75);
    button(LexmoraControl::PlayCover, 142, 68, 75);
    auto* pGroup =
        static_cast<QGroupBox*>(place(new QGroupBox, LexmoraControl::GroupBox, 226, 60, 218, 42));
    // The two buttons are children of the group box, so Qt makes them exclusive with each other
    // and leaves the book kinds, which sit directly on the window, out of it. Their positions
    // count from the box's corner.
    auto* pGroupA = new QRadioButton(pGroup);
    SetControlId(pGroupA, LexmoraControl::GroupA);
    pGroupA->setGeometry(10, 18, 92, 20);
    auto* pGroupB = new QRadioButton(pGroup);
    SetControlId(pGroupB, LexmoraControl::GroupB);
    pGroupB->setGeometry(106, 18, 92, 20);
    label(LexmoraControl::ContentLabel, 10, 108, 160, 20);

    m_pSoundView = static_cast<QTableView*>(
        place(new QTableView, LexmoraControl::SoundList, 10, 132, 434, 226));
    // The view shows the project's own list model and does not own it. Setting the model also
    // creates the view's selection model, so anything that connects to selectionModel() has to
    // come after this line.
    m_pSoundView->setModel(&m_project.m_lstSounds);
    m_pSoundView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pSoundView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pSoundView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pSoundView->verticalHeader()->hide();
    m_pSoundView->verticalHeader()->setDefaultSectionSize(18);
    m_pSoundView->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pSoundView->horizontalHeader()->setHighlightSections(false);
    m_pSoundView->horizontalHeader()->setMinimumSectionSize(16); // the narrow "A" and "B" columns
    m_pSoundView->setWordWrap(false);
    // The path stays in the model as data but is not for display. FitSoundColumns stops before
    // kPath for the same reason.
    m_pSoundView->setColumnHidden(SoundRow::kPath, true);
    // FitSoundColumns makes every column fit, so a sideways bar would only ever show nothing.
    m_pSoundView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pSoundMenu = new QMenu(this);
    m_pSoundMenu->addAction(m_pSpeakAction);
    m_pSoundMenu->addAction(m_pImportTableAction);
    m_pSoundView->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view Qt reports the point in viewport coordinates, so it is mapped from the
    // viewport; mapping from the view would shift the menu by the height of the header.
    connect(m_pSoundView, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        m_pSoundMenu->popup(m_pSoundView->viewport()->mapToGlobal(point));
    });

    button(LexmoraControl::SelectAll, 10, 364, 105);
    button(LexmoraControl::InvertSelection, 119, 364, 105);
    button(LexmoraControl::PlaySound, 229, 364, 105);
    button(LexmoraControl::Refresh, 339, 364, 105);

    m_pAdjustVolume = static_cast<QCheckBox*>(
        place(new QCheckBox, LexmoraControl::AdjustVolume, 10, 397, 20, 24));
    m_cbVolume =
        static_cast<QComboBox*>(place(new QComboBox, LexmoraControl::VolumeLevel, 32, 397, 96, 24));
    m_cbBitRate =
        static_cast<QComboBox*>(place(new QComboBox, LexmoraControl::BitRate, 132, 397, 96, 24));
    // The suffix is exactly five characters with its space. ChosenEncoding and OnConvert cut five
    // characters off again, so "128 kbps" gives "128"; a changed suffix needs a changed count
    // there.
    for (const QString& strKbps : BitRateChoices())
        m_cbBitRate->addItem(strKbps + QStringLiteral(" kbps"));
    m_cbSampleRate =
        static_cast<QComboBox*>(place(new QComboBox, LexmoraControl::SampleRate, 232, 397, 96, 24));
    // Four characters of suffix here, cut off again in the same two places: "44.1 kHz" gives
    // "44.1".
    for (const QString& strKhz : SampleRateChoices())
        m_cbSampleRate->addItem(strKhz + QStringLiteral(" kHz"));
    button(LexmoraControl::Convert, 332, 396, 112);

    label(LexmoraControl::OidLabel, 10, 430, 40, 24);
    m_pOidEdit =
        static_cast<QLineEdit*>(place(new QLineEdit, LexmoraControl::Oid, 52, 430, 60, 24));
    m_pOidEdit->setValidator(digits(5));
    m_pOidEdit->setMaxLength(5);
    QPushButton* pUpdate = button(LexmoraControl::Update, 116, 429, 80);
    // As the dialog's default button it is pressed by Enter in a text box, so typing an OID and
    // pressing Enter starts the add.
    pUpdate->setDefault(true);
    button(LexmoraControl::BatchAdd, 200, 429, 80);
    button(LexmoraControl::Delete, 284, 429, 78);
    button(LexmoraControl::Record, 366, 429, 78);

    // Right: links, recent projects, build and install.
    QFont heading = font();
    heading.setBold(true);
    label(LexmoraControl::ProjectHeading, 452, 6, 164, 20)->setFont(heading);
    // The menu button gets the number 0 because it has no entry in LexmoraControl; nothing looks
    // it up later.
    placer.Place(new CSystemMenuButton(m_pSystemMenu), 0, 620, 4, 26, 22);
    connect(link(LexmoraControl::NewProjectLink, 462, 28, 182), &QLabel::linkActivated, this,
            &CLexmoraDlg::OnNewProject);
    connect(link(LexmoraControl::OpenProjectLink, 462, 46, 182), &QLabel::linkActivated, this,
            &CLexmoraDlg::OnOpenProject);
    connect(link(LexmoraControl::SaveProjectLink, 462, 64, 182), &QLabel::linkActivated, this,
            &CLexmoraDlg::OnSaveLink);
    label(LexmoraControl::RecentHeading, 452, 88, 192, 20)->setFont(heading);
    // Slot i sits 18 pixels below the one before: slot 0 at 108, slot 3 at 162. The lambda takes i
    // by value, so each link keeps its own slot after the loop has ended.
    for (int i = 0; i < CRecentProjects::kSlots; ++i) {
        QLabel* pRecent = link(RecentLink(i), 462, 108 + 18 * i, 182);
        connect(pRecent, &QLabel::linkActivated, this, [this, i] { OnOpenRecent(i); });
    }
    label(LexmoraControl::BuildHeading, 452, 184, 192, 20)->setFont(heading);
    // The group keeps exactly one of the four kinds ticked once SmartBook has been ticked below,
    // and SelectedBookKind relies on that.
    auto* pKinds = new QButtonGroup(this);
    const LexmoraControl kinds[] = {LexmoraControl::SmartBook, LexmoraControl::SmartBookDiglossia,
                                    LexmoraControl::LabelBook, LexmoraControl::LabelBookEx};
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
    m_pTitleEdit->setValidator(digits(3));
    m_pTitleEdit->setMaxLength(3);
    m_pTitleEdit->setAlignment(Qt::AlignCenter);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(25);
    titleFont.setBold(true);
    m_pTitleEdit->setFont(titleFont);
    auto* pSpin = static_cast<CTitleNumberSpin*>(place(
        new CTitleNumberSpin(m_pTitleEdit, 100), LexmoraControl::TitleSpin, 596, 368, 18, 34));
    // Stepping changes the box from code, so the number is copied to m_strTitleNo at once. A
    // number typed by hand is picked up later by UpdateDataFromControls.
    connect(pSpin, &CTitleNumberSpin::Stepped, this,
            [this] { m_strTitleNo = m_pTitleEdit->text(); });
    label(LexmoraControl::TitleRange, 452, 403, 192, 18)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pAutoEject =
        static_cast<QCheckBox*>(place(new QCheckBox, LexmoraControl::AutoEject, 452, 422, 192, 22));
    button(LexmoraControl::Eject, 452, 448, 94);
    button(LexmoraControl::Install, 550, 448, 94);

    // Two lines of room, for the paths and pen names that messages carry.
    m_pStatus =
        static_cast<CStatusLine*>(place(new CStatusLine, LexmoraControl::Status, 10, 484, 534, 40));
    QPushButton* pClose = button(LexmoraControl::Close, 550, 491, 94);

    // Before any project or pen, only the links, Close and the pen list are usable.
    for (LexmoraControl id : kProjectControls)
        FindControl(this, id)->setEnabled(false);
    FindControl(this, LexmoraControl::PlayCover)->setEnabled(false);
    FindControl(this, LexmoraControl::Install)->setEnabled(false);
    // Covers Update, Delete, Play and Convert. They depend on the selection and not just on a
    // project, which is why kProjectControls does not list them.
    UpdateSelectionButtons(false);
    for (LexmoraControl id : kPenControls)
        FindControl(this, id)->setEnabled(false);
    // The loop above has just disabled this box along with the project's controls. It is usable
    // without a project, so this line has to come after the loop.
    m_pAdjustVolume->setEnabled(true);
    // Setting the tick from code emits no clicked signal, so OnGroupA does not run here.
    FindControl<QRadioButton>(this, LexmoraControl::GroupA)->setChecked(true);
    FindControl<QRadioButton>(this, LexmoraControl::SmartBook)->setChecked(true);
    m_cbBitRate->setCurrentIndex(1);
    m_cbSampleRate->setCurrentIndex(1);

    connect(FindControl<QPushButton>(this, LexmoraControl::ProjectPath), &QPushButton::clicked,
            this, &CLexmoraDlg::OnProjectPath);
    connect(FindControl<QPushButton>(this, LexmoraControl::Build), &QPushButton::clicked, this,
            &CLexmoraDlg::OnBuild);
    connect(FindControl<QPushButton>(this, LexmoraControl::Install), &QPushButton::clicked, this,
            &CLexmoraDlg::OnInstall);
    // The busy check sits in this lambda and not in OnEject, because OnInstall calls OnEject while
    // m_bBusy is already set; a check inside would make the automatic eject do nothing.
    connect(FindControl<QPushButton>(this, LexmoraControl::Eject), &QPushButton::clicked, this,
            [this] {
                if (!m_bBusy)
                    OnEject();
            });
    connect(FindControl<QPushButton>(this, LexmoraControl::Refresh), &QPushButton::clicked, this,
            [this] {
                if (!m_bBusy)
                    OnRefresh();
            });
    connect(pClose, &QPushButton::clicked, this, &CLexmoraDlg::OnClose);
    // textEdited fires for the user's typing but not for setText. Filling the box from a project
    // therefore does not mark it as changed, and OnBookNameChanged can put a text back without
    // calling itself.
    connect(m_pBookNameEdit, &QLineEdit::textEdited, this, &CLexmoraDlg::OnBookNameChanged);
    // Connects a button to a handler that runs only while no job does. The handlers registered
    // this way have no busy check of their own, so a new caller of one of them must make that
    // check itself.
    auto onClick = [this](LexmoraControl id, void (CLexmoraDlg::*pHandler)()) {
        connect(FindControl<QAbstractButton>(this, id), &QAbstractButton::clicked, this,
                [this, pHandler] {
                    if (!m_bBusy)
                        (this->*pHandler)();
                });
    };
    onClick(LexmoraControl::SetCover, &CLexmoraDlg::OnSetCover);
    onClick(LexmoraControl::PlayCover, &CLexmoraDlg::OnPlayCover);
    onClick(LexmoraControl::PlaySound, &CLexmoraDlg::OnPlaySound);
    onClick(LexmoraControl::Update, &CLexmoraDlg::OnAddOrUpdateSound);
    onClick(LexmoraControl::BatchAdd, &CLexmoraDlg::OnBatchAdd);
    onClick(LexmoraControl::Delete, &CLexmoraDlg::OnDeleteSounds);
    onClick(LexmoraControl::Record, &CLexmoraDlg::OnRecord);
    onClick(LexmoraControl::Convert, &CLexmoraDlg::OnConvert);
    onClick(LexmoraControl::InvertSelection, &CLexmoraDlg::OnInvertSelection);
    onClick(LexmoraControl::SelectAll, &CLexmoraDlg::OnSelectAll);
    onClick(LexmoraControl::GroupA, &CLexmoraDlg::OnGroupA);
    onClick(LexmoraControl::GroupB, &CLexmoraDlg::OnGroupB);
    connect(m_pSoundView, &QTableView::doubleClicked, this, [this] {
        if (!m_bBusy)
            OnPlaySound();
    });
    // selectionChanged is not emitted when the model is reset, so ReloadProject updates the
    // buttons itself.
    connect(m_pSoundView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CLexmoraDlg::OnSoundListItemChanged);
    // textChanged also fires when code clears or fills the box, unlike textEdited. That is wanted
    // here: clearing the OID after an add turns the caption back to "Update" by itself.
    connect(m_pOidEdit, &QLineEdit::textChanged, this, &CLexmoraDlg::OnOidChanged);
    // Selected rows stay visibly highlighted when the list does not have the focus.
    QPalette palette = m_pSoundView->palette();
    // Inactive is the colour group of a window without the focus; giving it the active colours
    // keeps the chosen rows readable while a dialog is in front.
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    m_pSoundView->setPalette(palette);
    // activated fires for a choice made by the user, not for setCurrentIndex, so RefreshPenList
    // can rebuild the box without starting OnPenSelChange.
    connect(m_cbPen, &QComboBox::activated, this, &CLexmoraDlg::OnPenSelChange);
}

// Takes over what the user has typed or ticked. Call it before using these fields or saving the
// project, since the edits are otherwise still only in the boxes.
void CLexmoraDlg::UpdateDataFromControls() {
    m_strTitleNo = m_pTitleEdit->text();
    m_project.m_strBookName = m_pBookNameEdit->text();
    m_project.m_strCoverOid = m_pCoverOidEdit->text();
    // The index is -1 while the box has no entries yet, as at the first call during start-up.
    // ApplyTexts turns that into the middle level.
    m_nVolumeLevel = m_cbVolume->currentIndex();
    m_bAdjustVolume = m_pAdjustVolume->isChecked();
}

// The counterpart of UpdateDataFromControls, without the volume level: that index is restored in
// ApplyTexts, where the entries are made.
void CLexmoraDlg::UpdateControlsFromData() {
    m_pTitleEdit->setText(m_strTitleNo);
    m_pFolderEdit->setText(m_project.m_strProjectFolder);
    m_pBookNameEdit->setText(m_project.m_strBookName);
    // The name is taken as the last accepted one even when it is too long, so that
    // OnBookNameChanged can measure whether an edit shortens it.
    m_strFittingBookName = m_project.m_strBookName;
    m_pCoverOidEdit->setText(m_project.m_strCoverOid);
    m_pAdjustVolume->setChecked(m_bAdjustVolume);
}

// With bLink false the label holds plain text and no anchor, so it cannot emit linkActivated: this
// is how a link is disabled. The format is switched too, so that special characters in a plain
// text show as they are.
void CLexmoraDlg::SetLink(LexmoraControl id, const QString& strText, bool bLink) {
    auto* pLabel = FindControl<QLabel>(this, id);
    pLabel->setTextFormat(bLink ? Qt::RichText : Qt::PlainText);
    pLabel->setText(bLink ? LinkText(strText) : strText);
}

// Puts all texts of the window into the current language, at start-up and after a change. The
// title falls back to "Untitled" here, and ReloadProject puts the project's name back when
// ApplyLanguage calls it.
void CLexmoraDlg::ApplyTexts() {
    const CCatalogueBatch batch;
    setWindowTitle(QStringLiteral("Untitled - ") + LexmoraMessageTitle());
    m_pSpeakAction->setText(tr("Speak..."));
    m_pImportTableAction->setText(tr("Import Table..."));
    ApplyControlTexts(this, QStringLiteral("Lexmora"), kControlTexts);
    SetLink(LexmoraControl::NewProjectLink, LexmoraText("Button[6]", "New Project..."), true);
    SetLink(LexmoraControl::OpenProjectLink, LexmoraText("Button[7]", "Open Project..."), true);

    // Has to come before the volume box is cleared: clearing drops its index to -1, and the level
    // the user chose would be lost.
    UpdateDataFromControls();
    FindControl<QPushButton>(this, LexmoraControl::Close)
        ->setText(GetLanguageText(QStringLiteral("Global"), QStringLiteral("Button[2]"),
                                  QStringLiteral("&Close")));
    // The position is the level's value, from 0 for the quietest to 4 for the loudest, so the
    // order of the entries must not change.
    m_cbVolume->clear();
    m_cbVolume->addItems({LexmoraText("Text[51]", "Min-2"), LexmoraText("Text[52]", "Min-1"),
                          LexmoraText("Text[53]", "Normal"), LexmoraText("Text[54]", "Max+1"),
                          LexmoraText("Text[55]", "Max+2")});
    // A chosen level keeps its place in the new language; -1, when nothing was chosen yet, becomes
    // 2, "Normal".
    m_cbVolume->setCurrentIndex(m_nVolumeLevel >= 0 ? m_nVolumeLevel : 2);

    // The model reads its headers from the catalogue and tells the list they changed.
    m_project.m_lstSounds.AnnounceHeaderTexts();
    // Comes after the headers have changed, because the widths are measured from the header texts
    // the model now returns.
    FitSoundColumns();
    // ApplyControlTexts has just written "Update" on the button; when an OID is typed this call
    // turns it into "Add" again.
    UpdateSelectionButtons();

    // Saving is offered as a link only when there is a book name, otherwise as plain text.
    // EnableProjectControls makes it a link when a project is opened.
    SetLink(LexmoraControl::SaveProjectLink, LexmoraText("Button[8]", "Save Project"),
            !m_project.m_strBookName.isEmpty());
    // The menu's preview entries are no catalogue texts: Qt's translation follows the language.
    if (auto* pTryBook = m_pSystemMenu->findChild<QAction*>(QStringLiteral("TryBookAction")))
        pTryBook->setText(tr("Try the Book..."));
    if (auto* pCheck = m_pSystemMenu->findChild<QAction*>(QStringLiteral("CheckProjectAction")))
        pCheck->setText(tr("Check Project"));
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

// Turns the window over to the project just opened or created. It belongs between
// UpdateControlsFromData and ReloadProject: it empties the list and the OID box of the project
// before, and the reload then fills the list.
void CLexmoraDlg::EnableProjectControls() {
    ClosePlayWindow();
    m_pOidEdit->clear();
    m_project.m_lstSounds.Clear();
    FindControl(this, LexmoraControl::PlayCover)->setEnabled(false);
    // These four buttons are not in kProjectControls, so the loop below leaves them disabled until
    // the user selects a row or types an OID.
    UpdateSelectionButtons(false);
    for (LexmoraControl id : kProjectControls)
        FindControl(this, id)->setEnabled(true);
    SetLink(LexmoraControl::SaveProjectLink, LexmoraText("Button[8]", "Save Project"), true);
    // One half of Install's condition, the pen, is looked up here where the project is known to be
    // open. RefreshPenList does the reverse when the pens change.
    FindControl(this, LexmoraControl::Install)->setEnabled(m_bPenPresent);
}

// Opens a project file and shows it, or drops it from the recent links and gives the reason in the
// status line. It asks nothing about unsaved changes: callers with a project open call
// ConfirmDiscardChanges first.
bool CLexmoraDlg::OpenProject(const QString& strPath) {
    // An empty path stays empty, because Qt leaves absoluteFilePath undefined for one. A relative
    // path is made absolute so that the recent link still works from another working folder.
    const QString strAbsolute = strPath.isEmpty() ? strPath : QFileInfo(strPath).absoluteFilePath();
    // UpdateControlsFromData writes the title number and the volume tick back further down;
    // without this read, a number typed by hand would jump back to the last one stored.
    UpdateDataFromControls();
    // A failure returns before any box or list is touched. The path is removed in the form it was
    // passed in, which for a recent link is the form it was stored in.
    if (const Result opened = m_project.Open(strAbsolute); !opened) {
        RemoveRecentFile(strPath);
        SetStatusText(opened.strError);
        return false;
    }
    // Must come before ReloadProject, which starts by reading the boxes: they still show the
    // project before, and its book name and cover OID would overwrite those just loaded.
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

// Stores the project with what is typed at this moment. The player is closed first, and the mark
// of unsaved changes goes only after the save has succeeded.
bool CLexmoraDlg::SaveProject() {
    ClosePlayWindow();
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

// Reads the sounds of the current group again and brings title, group tick and buttons in line.
// Row numbers and row references taken before this call must not be used after it. The result is
// true in every case.
bool CLexmoraDlg::ReloadProject() {
    // A reload pumps messages while it reads the sounds: no command may start meanwhile.
    CBusy busy(m_bBusy);
    // The boxes win over the data here, so code that has changed the project's fields must have
    // called UpdateControlsFromData before.
    UpdateDataFromControls();
    setWindowTitle(m_project.m_strProjectName + QStringLiteral(" - ") + LexmoraMessageTitle());
    // The tick is set from code and emits no clicked signal. If it did, OnGroupA or OnGroupB would
    // call OnRefresh and so this method again, without end.
    FindControl<QRadioButton>(this, m_project.m_nSoundGroup == 1 ? LexmoraControl::GroupB
                                                                 : LexmoraControl::GroupA)
        ->setChecked(true);
    m_project.Reload(*this);
    // A new list has no selection, and the model's reset does not report one as changed.
    UpdateSelectionButtons();
    return true;
}

// Works from sample texts and not from the listed rows, so the widths depend on the language and
// the fonts alone and do not jump when the list changes.
void CLexmoraDlg::FitSoundColumns() {
    // Each column as wide as its header and its widest value in the current language; what the
    // list has left goes to the Time column, so that a full list never scrolls sideways.
    m_pSoundView->ensurePolished(); // the frame's width comes with the style
    // The header can have a font other than the cells, so each is measured with its own.
    const QFontMetrics header(m_pSoundView->horizontalHeader()->font());
    const QFontMetrics cells(m_pSoundView->font());
    QString strChannel;
    // Finds the widest caption by its width in pixels, not by its number of characters, since
    // letters differ in width.
    for (const QString& strCaption : CProject::ChannelCaptions()) {
        if (cells.horizontalAdvance(strCaption) > cells.horizontalAdvance(strChannel))
            strChannel = strCaption;
    }
    // One sample per visible column, in column order: the index is the column number, so a new or
    // moved column needs its sample in the same place. Each sample stands for a wide value, such
    // as five digits for an OID.
    const QString samples[SoundRow::kPath] = {QStringLiteral("00000"),
                                              kGroupMark,
                                              kGroupMark,
                                              FormatSizeText(999ull * 1024 * 1024),
                                              QStringLiteral("320"),
                                              QStringLiteral("44.1"),
                                              strChannel,
                                              QStringLiteral("00:00")};
    int nWidths[SoundRow::kPath] = {};
    int nTotal = 0;
    for (int nColumn = 0; nColumn < SoundRow::kPath; ++nColumn) {
        const QString strHeader =
            m_project.m_lstSounds.headerData(nColumn, Qt::Horizontal).toString();
        // The extra pixels are the margins around the text. A header 30 pixels wide needs 42 and a
        // cell of 40 needs 48, so that column gets 48.
        nWidths[nColumn] = std::max(header.horizontalAdvance(strHeader) + 12,
                                    cells.horizontalAdvance(samples[nColumn]) + 8);
        nTotal += nWidths[nColumn];
    }
    // Room for the vertical scroll bar is taken off even when no bar shows, so a list that grows
    // does not lose part of its last column. With a frame of 1 and a bar of 16, 434 leaves 416.
    const int nAvailable =
        m_pSoundView->width() - 2 * m_pSoundView->frameWidth() -
        m_pSoundView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_pSoundView);
    // If the columns need 520 of 416 pixels, one of 100 becomes 100 * 416 / 520 = 80. Multiplying
    // first matters, as 416 / 520 alone is 0 in integers, and rounding down keeps the sum within
    // the room. If they need only 380, the Time column gets the 36 left over.
    for (int nColumn = 0; nColumn < SoundRow::kPath; ++nColumn) {
        int nWidth = nWidths[nColumn];
        if (nTotal > nAvailable)
            nWidth =
                nWidth * nAvailable / nTotal; // long texts in an edited catalogue: all narrower
        else if (nColumn == SoundRow::kTime)
            nWidth += nAvailable - nTotal;
        m_pSoundView->setColumnWidth(nColumn, nWidth);
    }
}

// Sets the caption and the state of the buttons that depend on the selection. The caption follows
// the OID box in both cases; bUsable false then disables all four, whatever is selected.
void CLexmoraDlg::UpdateSelectionButtons(bool bUsable) {
    auto* pUpdate = FindControl<QPushButton>(this, LexmoraControl::Update);
    const bool bAdd = !m_pOidEdit->text().isEmpty();
    pUpdate->setText(bAdd ? LexmoraText("Button[38]", "Add") : LexmoraText("Button[23]", "Update"));
    if (!bUsable) {
        for (LexmoraControl id : {LexmoraControl::Update, LexmoraControl::Delete,
                                  LexmoraControl::PlaySound, LexmoraControl::Convert})
            FindControl(this, id)->setEnabled(false);
        return;
    }
    const qsizetype nSelected = SelectedRows().size();
    // A typed OID makes the button an Add, which needs no selection. Without one it replaces the
    // sound of a row, so exactly one row must be selected: two rows and an empty box leave it
    // disabled.
    pUpdate->setEnabled(m_project.IsOpen() && (bAdd || nSelected == 1));
    // Playing needs one row with a file of its own, while Delete accepts a mixed selection as long
    // as one of the rows has a file.
    FindControl(this, LexmoraControl::PlaySound)
        ->setEnabled(nSelected == 1 && SelectedRowsHaveSound(true));
    FindControl(this, LexmoraControl::Delete)
        ->setEnabled(nSelected > 0 && SelectedRowsHaveSound(false));
    FindControl(this, LexmoraControl::Convert)->setEnabled(nSelected > 0);
}

// bAll asks whether all selected rows have a file, otherwise whether at least one has. For an
// empty selection the first gives true and the second false, so callers also test the number of
// rows.
bool CLexmoraDlg::SelectedRowsHaveSound(bool bAll) const {
    // A row listed for the other group has no file in this one: nothing to play or delete.
    const QList<int> rows = SelectedRows();
    const auto hasSound = [this](int nRow) {
        return !m_project.m_lstSounds.Row(nRow).Path().isEmpty();
    };
    return bAll ? std::all_of(rows.begin(), rows.end(), hasSound)
                : std::any_of(rows.begin(), rows.end(), hasSound);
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
    m_pSoundView->setEnabled(bEnabled);
}

// EnableProjectControls leaves the cover's Play button disabled; it becomes usable here, when
// there is a cover to play.
void CLexmoraDlg::SetCoverState(const QString& strCaption, bool bHasCover) {
    FindControl<QPushButton>(this, LexmoraControl::SetCover)->setText(strCaption);
    FindControl(this, LexmoraControl::PlayCover)->setEnabled(bHasCover);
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

void CLexmoraDlg::OnOpenRecent(int nSlot) {
    // The busy test comes first, so that no question appears while a job runs.
    if (m_bBusy || !ConfirmDiscardChanges())
        return;
    OpenProject(m_recent.Path(nSlot));
}

// Nothing of the current project is touched until the user has answered about unsaved changes and
// accepted the dialog; a cancel at either point leaves it as it was.
void CLexmoraDlg::OnNewProject() {
    if (m_bBusy || !ConfirmDiscardChanges())
        return;
    CNewProjectDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    UpdateDataFromControls();
    // The result is kept and looked at only at the end, because the window takes over the new
    // project in both cases. The order of the calls after it is the same as in OpenProject, for
    // the same reasons.
    const Result created = m_project.CreateNew(dialog.m_strLocation, dialog.m_strName);
    UpdateControlsFromData();
    EnableProjectControls();
    ReloadProject();
    AddRecentFile(m_project.m_strProjectFile);
    // The folder is there but its project file is not: the project stays open as unsaved, and
    // the status line says why.
    if (!created) {
        SetSavedState(false);
        SetStatusText(created.strError);
    }
}

void CLexmoraDlg::OnOpenProject() {
    if (m_bBusy || !ConfirmDiscardChanges())
        return;
    const QString strDefault =
        DefaultProjectLocation(m_catalogue.ProgramFolder(), m_catalogue.m_strLanguageIni);
    // The folder stored in the settings wins; the default location is used when none is stored.
    const QString strFolder =
        ProgramSettings().value(QStringLiteral("Projects/Path"), strDefault).toString();
    const QString strPath = Prompts().OpenFile(
        this, LexmoraText("Text[20]", "Lexmora project file (*.lmp)|*.lmp||"), strFolder);
    if (!strPath.isEmpty())
        OpenProject(strPath);
}

void CLexmoraDlg::OnProjectPath() {
    // fromLocalFile turns the path into a proper URL, so spaces or a "#" in a folder name do not
    // break it.
    if (!m_project.m_strProjectFolder.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_project.m_strProjectFolder));
}

void CLexmoraDlg::OnSaveLink() {
    if (!m_bBusy && m_project.IsOpen())
        SaveProject();
}

// The button group keeps one of the four ticked, so when the first three are not, it is
// LabelBookEx and needs no test of its own.
BookKind CLexmoraDlg::SelectedBookKind() const {
    if (FindControl<QRadioButton>(this, LexmoraControl::SmartBook)->isChecked())
        return BOOK_SMART;
    if (FindControl<QRadioButton>(this, LexmoraControl::SmartBookDiglossia)->isChecked())
        return BOOK_SMART_DIGLOSSIA;
    if (FindControl<QRadioButton>(this, LexmoraControl::LabelBook)->isChecked())
        return BOOK_LABEL;
    return BOOK_LABEL_EX;
}

// Describes the project as it is in memory, so typed values count only after
// UpdateDataFromControls. OnBuild and OnInstall get that from SaveProject.
PackageSource CLexmoraDlg::MakePackageSource() const {
    return PackageSourceOf(m_project, SelectedBookKind());
}

// Saves, checks what a package needs, asks for the output file and builds. Each check ends the
// command before the progress window opens, so a refusal leaves only a text in the status line or
// the list of problems.
void CLexmoraDlg::OnBuild() {
    if (m_bBusy || !m_project.IsOpen())
        return;
    CBusy busy(m_bBusy);
    SaveProject();
    if (!Corvex::CheckFileExist(m_project.CoverFile())) {
        SetStatusText(LexmoraText("Text[6]", "Please set the cover of the sound!"));
        return;
    }
    if (!BookNameFits(m_project.m_strBookName)) {
        SetStatusText(LexmoraText("Text[42]", "Book name length can not be over 96!"));
        return;
    }
    if (!CheckBeforeWork(false))
        return;
    // The folder and the book name are joined without a separator, so the project folder has to
    // end with one. The dialog starts with this as its suggestion.
    const QString strOutput = Prompts().SaveFile(
        this, LexmoraText("Text[48]", "Smart Tali File (*.dab)|*.dab||"),
        m_project.m_strProjectFolder + m_project.m_strBookName, QStringLiteral("dab"));
    if (strOutput.isEmpty())
        return;
    // A package never takes the place of the project file or of a sound, nor of a folder or a
    // device the dialog let through: refused in the status line before any progress shows.
    const PackageSource source = MakePackageSource();
    if (const Result fit = CheckOutputTarget(strOutput, PackageInputs(source)); !fit) {
        SetStatusText(fit.strError);
        return;
    }
    // The view lives until the method returns. The wait at the end therefore keeps the last
    // message readable: half a second after a success, one and a half after a failure.
    CProgressView view(this);
    view.SetHeading(LexmoraText("Text[12]", "Generate Smart Tali file"));
    ::PumpMessages();
    const Result result = BuildPackage(source, strOutput, view);
    if (result) {
        view.SetDetailText(LexmoraText("Text[14]", "Generate Smart Tali file successfully!"));
        // Remembered only for a finished package, so that OnTryBook can open it without asking.
        m_strLastBuilt = strOutput;
    }
    ::PumpMessages();
    ::WaitMilliseconds(result ? 500 : 1500);
}

// The box and m_pens have the same order, so the index serves both. With no pen the box still
// holds one line asking for one, at index 0, while m_pens is empty: the size test then gives an
// empty root, which callers read as "no pen".
QString CLexmoraDlg::SelectedPenRoot() const {
    const int nIndex = m_cbPen->currentIndex();
    return nIndex >= 0 && nIndex < m_pens.size() ? m_pens[nIndex].strRoot : QString();
}

// Saves, checks, copies the book to the chosen pen and then either ejects the pen or moves the
// title number on. CBusy is held to the end, so the eject and the waits belong to the same
// command.
void CLexmoraDlg::OnInstall() {
    if (m_bBusy || !m_project.IsOpen())
        return;
    CBusy busy(m_bBusy);
    SaveProject();
    UpdateDataFromControls();
    InstallRequest request;
    request.source = MakePackageSource();
    request.strPenRoot = SelectedPenRoot();
    request.nTitleNumber = ParseLeadingInt(m_strTitleNo);
    // A value here is the text of the problem to show; no value means the input can be used.
    if (const auto problem = CheckInstallInput(request.source, request.nTitleNumber)) {
        SetStatusText(*problem);
        return;
    }
    if (request.strPenRoot.isEmpty())
        return;
    if (!CheckBeforeWork(true))
        return;
    // Declared outside the block because it is still needed after the progress window has been
    // destroyed at the closing brace.
    InstallResult result;
    {
        CProgressView view(this);
        result = InstallToPen(request, view);
        // The user said no, so nothing was installed: there is no wait, no eject, and the title
        // number stays.
        if (result.outcome == InstallOutcome::Declined)
            return;
        ::PumpMessages();
        ::WaitMilliseconds(result.bBuilt ? 500 : 1500);
    }
    // The progress window has gone: the warning must not go with it.
    if (!result.strWarning.isEmpty())
        Prompts().ShowMessage(this, result.strWarning, LexmoraMessageTitle());
    // A pen that could not be ejected stays: the number moves on as if no eject was asked for,
    // so that the next install does not land on the book just installed.
    if (m_pAutoEject->isChecked()) {
        // After an eject there is no pen left to look up a free number on, so the method ends; the
        // watcher reports the change of the pen list.
        const bool bEjected = OnEject();
        ::WaitMilliseconds(1000);
        if (bEjected)
            return;
    }
    ProposeTitleNumber();
}

// Returns whether the pen was really ejected; OnInstall depends on it. With no pen it returns
// false and leaves the status line alone.
bool CLexmoraDlg::OnEject() {
    // Kept as a local copy because events run during the eject: the watcher may rebuild m_pens
    // meanwhile, and the message below still has to name this pen.
    const QString strRoot = SelectedPenRoot();
    if (strRoot.isEmpty())
        return false;
    // Unmounting writes out what the pen still caches and can take a while: the window keeps
    // painting meanwhile and takes no other command.
    CBusy busy(m_bBusy);
    if (!EjectPenWhileEventsRun(strRoot)) {
        SetStatusText(LexmoraText("Text[4]", "Eject hardware failure, please try again later!"));
        return false;
    }
    SetStatusText(LexmoraText("Text[5]", "Now can safely eject hardware") + strRoot);
    return true;
}

// Brings the box in line with the pens now connected. If the chosen pen is still among them, only
// its name is renewed; otherwise the controls are disabled, the list is built anew and the user is
// told when a chosen pen has gone. Runs at start-up, on each report of the watcher and after a
// language change.
void CLexmoraDlg::RefreshPenList() {
    // Must be read before anything is rebuilt, since it depends on the box and m_pens still
    // matching.
    const QString strChosenRoot = SelectedPenRoot();
    // Without a real pen the box shows the request to connect one, and that text must not appear
    // later as the name of a pen that went away.
    const QString strChosenText = strChosenRoot.isEmpty() ? QString() : m_cbPen->currentText();
    const QList<PenEntry> pens = BuildPenEntries(m_catalogue.m_nLanguage);
    const PenReselection selection = ReselectPen(pens, strChosenRoot);
    if (selection.bKept) {
        // The chosen pen is still there (the list is rebuilt on every mount anywhere): it stays
        // chosen, and the number the user set with it stays too. Only the entries are written
        // again, their names in the current language.
        m_pens = pens;
        // Clearing and refilling changes the current index several times. With the signals
        // blocked, nobody sees these steps, only the finished list with the same pen chosen.
        const QSignalBlocker blockPens(m_cbPen);
        m_cbPen->clear();
        for (const PenEntry& entry : std::as_const(m_pens))
            m_cbPen->addItem(entry.strText);
        m_cbPen->setCurrentIndex(selection.nIndex);
        return;
    }

    // Everything that needs a pen is disabled first, so the branch without pens can simply return
    // and the other one enables it again.
    m_cbPen->setEnabled(false);
    m_cbPen->clear();
    m_pens.clear();
    FindControl(this, LexmoraControl::Install)->setEnabled(false);
    for (LexmoraControl id : kPenControls)
        FindControl(this, id)->setEnabled(false);
    m_bPenPresent = false;

    m_pens = pens;
    if (m_pens.isEmpty()) {
        // Only a text for the user. m_pens stays empty and the box stays disabled, so
        // SelectedPenRoot gives an empty root.
        m_cbPen->addItem(LexmoraText("Text[1]", "Please connect Tali!"));
        m_cbPen->setCurrentIndex(0);
        if (selection.bChosenGone)
            SetStatusText(ChosenPenGoneText(strChosenText, QString()));
        return;
    }
    m_bPenPresent = true;
    for (const PenEntry& entry : m_pens)
        m_cbPen->addItem(entry.strText);
    // The index comes before ProposeTitleNumber, which finds the pen through SelectedPenRoot and
    // so through this index.
    m_cbPen->setCurrentIndex(selection.nIndex);
    ProposeTitleNumber();
    m_cbPen->setEnabled(true);
    // The other half of the condition in EnableProjectControls: a pen is there, so only an open
    // project is still needed.
    FindControl(this, LexmoraControl::Install)->setEnabled(m_project.IsOpen());
    for (LexmoraControl id : kPenControls)
        FindControl(this, id)->setEnabled(true);
    if (selection.bChosenGone)
        SetStatusText(ChosenPenGoneText(strChosenText, m_pens[selection.nIndex].strText));
}

// Looks for a free number on the chosen pen and puts it in the box, replacing one typed before.
// The call with the leading colons is the free function of the same name, which does the search.
void CLexmoraDlg::ProposeTitleNumber() {
    const QString strRoot = SelectedPenRoot();
    if (strRoot.isEmpty())
        return;
    // 0 when all 90 numbers are taken: the box then stays exactly as it is.
    const int nProposed = ::ProposeTitleNumber(strRoot, 0);
    if (nProposed > 0)
        m_pTitleEdit->setText(TitleNumberText(nProposed));
    // setText alone changes just the box; this brings the number into m_strTitleNo, which the
    // install reads.
    UpdateDataFromControls();
}

// Another pen holds other books, so the number proposed for the one before may be taken on it.
void CLexmoraDlg::OnPenSelChange() {
    ProposeTitleNumber();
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

// Can be called at any time, as no open player means nothing to do. The sound is stopped at once
// because the deletion waits for the event loop, and the pointer is cleared so that a late signal
// of this player is no longer taken for the current one.
void CLexmoraDlg::ClosePlayWindow() {
    if (!m_hPlayWnd)
        return;
    // Deleted later: this may run from the player's own notification that the sound ended.
    m_hPlayWnd->Stop();
    m_hPlayWnd->hide();
    m_hPlayWnd->deleteLater();
    m_hPlayWnd = nullptr;
}

QRect CLexmoraDlg::PlayerRect(bool bCover) {
    return QRect(kPlayerX, bCover ? kCoverPlayerY : kSoundPlayerY, 270, 25);
}

// Shows one player bar at most: the one before goes first. nY is kCoverPlayerY or kSoundPlayerY
// and tells which sound the bar belongs to.
void CLexmoraDlg::PlaySound(const QString& strFile, int nY) {
    ClosePlayWindow();
    if (!CPlayerView::HasSoundOutput()) {
        SetStatusText(QCoreApplication::translate("CLexmoraDlg",
                                                  "The sound cannot be played: there is no sound "
                                                  "output (is the sound server running?)."));
        return;
    }
    auto* pPlayer = new CPlayerView(this);
    m_hPlayWnd = pPlayer;
    // The bar goes when its sound has ended or cannot be played; a newer bar stays.
    connect(pPlayer, &CPlayerView::Ended, this, [this, pPlayer] {
        // A closed player exists until the event loop deletes it and may still send a signal. The
        // comparison keeps such a signal from closing the bar that replaced it.
        if (m_hPlayWnd == pPlayer)
            ClosePlayWindow();
    });
    connect(pPlayer, &CPlayerView::Failed, this, [this, pPlayer](const QString& strReason) {
        if (m_hPlayWnd != pPlayer)
            return;
        ClosePlayWindow();
        SetStatusText(QCoreApplication::translate("CLexmoraDlg", "The sound cannot be played: %1")
                          .arg(strReason));
    });
    pPlayer->move(kPlayerX, nY);
    pPlayer->show();
    pPlayer->raise();
    // Comes last, after the connections and m_hPlayWnd are set, so that a failure reported during
    // this very call still closes the bar and reaches the status line.
    pPlayer->Play(strFile);
}

// Qt does not promise an order for the selected rows, so they are sorted; rows.front() is then the
// topmost one for the callers that use a single row. The numbers hold only until the next reload.
QList<int> CLexmoraDlg::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : m_pSoundView->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The folder of the group now listed, where Add, Batch Add and Speak store their sounds.
QString CLexmoraDlg::GroupFolder() const {
    return m_project.GroupFolder(m_project.m_nSoundGroup);
}

// With no selection the user picks an audio file; with one, the topmost selected sound becomes the
// cover after a question. Both ways end in the same import and reload.
void CLexmoraDlg::OnSetCover() {
    ClosePlayWindow();
    const QString strCover = ProjectFolder::CoverFile(m_project.m_strProjectFolder);
    const QList<int> rows = SelectedRows();
    QString strSource;
    QString strOid;
    if (rows.isEmpty()) {
        // Any audio file: it is encoded as Add encodes it.
        strSource = Prompts().OpenFile(this, SoundFileFilter(), m_project.m_strProjectFolder);
        if (strSource.isEmpty())
            return;
    } else {
        // The reference points into the model, so path and OID are copied out before the reload
        // below replaces the rows.
        const SoundRow& row = m_project.m_lstSounds.Row(rows.front());
        if (Prompts().AskYesNo(
                this,
                FormatText(
                    LexmoraText("Text[21]",
                                "Make sure that the number [%s] audio is set to cover the sound?"),
                    {row.Oid()}),
                LexmoraMessageTitle()) != IUserPrompts::Answer::Yes)
            return;
        strSource = row.Path();
        strOid = row.Oid();
    }
    // Taken in as any sound is (made into an MP3 when it is none, checked, and written beside the
    // cover before it takes the cover's name): a failure keeps the old cover.
    Result set = Result::Fail(QFileInfo(strSource).fileName());
    // A row listed for the other group has an empty path. The import is then skipped, the result
    // stays the failure set above, and the message names the missing file by its OID, as in
    // "00012.mp3" for the OID "00012".
    if (!strSource.isEmpty()) {
        CBusy busy(m_bBusy);
        CProgressView view(this);
        set = ImportOneSound(strSource, strCover, QFileInfo::exists(strCover), false, view,
                             ChosenEncoding());
    }
    ReloadProject();
    if (!set) {
        SetStatusText(QCoreApplication::translate("CLexmoraDlg", "The cover was not changed: %1")
                          .arg(strSource.isEmpty() ? strOid + QStringLiteral(".mp3") : set.strError));
    }
}

void CLexmoraDlg::OnPlayCover() {
    PlaySound(ProjectFolder::CoverFile(m_project.m_strProjectFolder), kCoverPlayerY);
}

void CLexmoraDlg::OnPlaySound() {
    ClosePlayWindow();
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    PlaySound(m_project.m_lstSounds.Row(rows.front()).Path(), kSoundPlayerY);
}

void CLexmoraDlg::OnSoundListItemChanged() {
    // Choosing rows ends typing an OID; without a selection the buttons wait for one, also
    // while an OID is typed.
    const bool bSelected = !SelectedRows().isEmpty();
    // Cleared before the buttons are updated, because their caption is taken from this box: a
    // selected row then gives "Update".
    if (bSelected)
        m_pOidEdit->clear();
    UpdateSelectionButtons(bSelected);
    // The bar belongs to the sound selected before, so it goes when the selection changes.
    ClosePlayWindow();
}

// Runs on each change of the OID box, also those made by code. A cleared box changes just the
// caption; whether the button stays usable is left to UpdateSelectionButtons or to the code that
// did the clearing.
void CLexmoraDlg::OnOidChanged() {
    auto* pUpdate = FindControl<QPushButton>(this, LexmoraControl::Update);
    if (!m_pOidEdit->text().isEmpty()) {
        pUpdate->setText(LexmoraText("Button[38]", "Add"));
        pUpdate->setEnabled(true);
    } else {
        pUpdate->setText(LexmoraText("Button[23]", "Update"));
    }
}

// One button with two meanings. With an OID typed, the chosen file is added under that number;
// with an empty box it replaces the sound of the topmost selected row. Both then share the import,
// the reload and the report.
void CLexmoraDlg::OnAddOrUpdateSound() {
    if (!m_project.IsOpen())
        return;
    auto* pUpdate = FindControl<QPushButton>(this, LexmoraControl::Update);
    const QString strOid = m_pOidEdit->text();
    // Puts the row of controls back to its resting state. It is called on the ways out where the
    // typed OID is finished with, not where the user may want to correct it.
    auto finish = [&] {
        m_pOidEdit->clear();
        pUpdate->setEnabled(false);
    };
    QString strTarget;
    const bool bUpdate = strOid.isEmpty();
    if (!bUpdate) {
        const int nOid = ParseLeadingInt(strOid);
        // An OID outside the allowed numbers ends the command without clearing the box, so it can
        // be corrected.
        if (!ProjectFolder::IsSoundOid(nOid))
            return;
        const QString strName = ProjectFolder::SoundName(nOid);
        // Shows the number in the form the file names use. strOid was copied before, so the choice
        // between add and update is not affected by this change of the box.
        m_pOidEdit->setText(ProjectFolder::OidDigits(nOid));
        strTarget = ProjectFolder::SoundFile(GroupFolder(), nOid);
        if (Corvex::CheckFileExist(strTarget) &&
            Prompts().AskYesNo(
                this,
                FormatText(LexmoraText("Text[26]",
                                       "Project already exists audio file %s, whether overwrite?"),
                           {strName}),
                LexmoraMessageTitle()) != IUserPrompts::Answer::Yes) {
            finish();
            return;
        }
    } else {
        const QList<int> rows = SelectedRows();
        // The button can be pressed with neither an OID nor a selected row, for instance after the
        // OID was typed and deleted again. There is nothing to replace then.
        if (rows.isEmpty()) {
            finish();
            return;
        }
        const SoundRow& row = m_project.m_lstSounds.Row(rows.front());
        // A row that exists only in the other group has no path here. Its file name in the current
        // group is then built from the OID, so the update gives this group a sound of its own.
        strTarget = row.Path().isEmpty()
                        ? ProjectFolder::FindFile(GroupFolder(), row.Oid() + QStringLiteral(".mp3"))
                        : row.Path();
    }
    const QString strSource =
        Prompts().OpenFile(this, SoundFileFilter(), m_project.m_strProjectFolder);
    // On a cancelled choice the typed OID stays for another try; only the update puts the controls
    // back.
    if (strSource.isEmpty()) {
        if (bUpdate)
            finish();
        return;
    }
    CBusy busy(m_bBusy);
    // Outlives the block, so that the progress window is gone before the list is reloaded and the
    // reason appears in the status line.
    Result added;
    {
        CProgressView view(this);
        added = ImportOneSound(strSource, strTarget, bUpdate, true, view, ChosenEncoding());
        ::WaitMilliseconds(added ? 500 : 1500);
    }
    ReloadProject();
    if (!added)
        SetStatusText(QFileInfo(strTarget).fileName() + QStringLiteral(": ") + added.strError);
    finish();
    // The cursor goes back to the OID box after an add, so that a series of sounds can be entered
    // one after another.
    if (!bUpdate)
        m_pOidEdit->setFocus();
}

void CLexmoraDlg::OnDeleteSounds() {
    ClosePlayWindow();
    if (Prompts().AskYesNo(this,
                           LexmoraText("Text[23]", "Make sure to delete the selected sounds?"),
                           LexmoraMessageTitle()) != IUserPrompts::Answer::Yes)
        return;
    // The rows are noted before the selection is cleared, and it is cleared before the deletion,
    // so no selected row points at an entry that is about to go.
    const QList<int> selected = SelectedRows();
    m_pSoundView->clearSelection();
    // Each result replaces the text before it, so after several deletions the status line shows
    // the last one.
    for (const SoundDeletion& deletion : m_project.DeleteSounds(selected)) {
        SetStatusText(deletion.strPath +
                      (deletion.bDeleted
                           ? LexmoraText("Text[24]", "Delete the sounds successfully!")
                           : LexmoraText("Text[25]", "Delete the sounds failed!")));
    }
}

// The buttons are disabled after the reload because a fresh list has no selection. The group
// buttons come through here too, once they have set the group to list.
void CLexmoraDlg::OnRefresh() {
    ReloadProject();
    UpdateSelectionButtons(false);
    ClosePlayWindow();
}

void CLexmoraDlg::OnGroupA() {
    m_project.m_nSoundGroup = 0;
    OnRefresh();
}

void CLexmoraDlg::OnGroupB() {
    // The folder is made when the user first turns to group B, before the reload looks into it.
    ProjectFolder::MakeGroupBFolder(m_project.m_strProjectFolder);
    m_project.m_nSoundGroup = 1;
    OnRefresh();
}

void CLexmoraDlg::OnSelectAll() {
    m_pSoundView->selectAll();
}

void CLexmoraDlg::OnInvertSelection() {
    QItemSelectionModel* pSelection = m_pSoundView->selectionModel();
    const QAbstractItemModel* pModel = m_pSoundView->model();
    // An empty list has no last row: rowCount() - 1 would be -1 and give an invalid index for the
    // range below.
    if (pModel->rowCount() == 0)
        return;
    // The range runs from the first cell to the last and is toggled in one call, so the selection
    // changes once. Going row by row would run OnSoundListItemChanged for each row.
    const QItemSelection all(pModel->index(0, 0),
                             pModel->index(pModel->rowCount() - 1, pModel->columnCount() - 1));
    pSelection->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

// Imports the sounds of a folder into the current group. First the files are queued, with a
// question for each one that exists already, then the user decides about the volume, and only then
// does the long part start.
void CLexmoraDlg::OnBatchAdd() {
    const QString strFolder = Prompts().PickFolder(
        this, LexmoraText("Text[32]", "Select the sound file folder"), QString());
    if (strFolder.isEmpty())
        return;
    // Filled by the queueing with the files that were turned down and the reason for each.
    QHash<QString, QString> refused;
    const QList<ImportItem> items = QueueBatchImport(
        strFolder, GroupFolder(),
        [this](const QString& strName) {
            return Prompts().AskYesNo(
                       this,
                       FormatText(
                           LexmoraText("Text[26]",
                                       "Project already exists audio file %s, whether overwrite?"),
                           {strName}),
                       LexmoraMessageTitle()) == IUserPrompts::Answer::Yes;
        },
        nullptr, &refused);
    // Two files of one OID: the user learns which, whatever else is imported.
    QStringList clashes;
    // Files that clash with each other can carry the same reason, so each text is kept once. It is
    // shown before the test for an empty queue, so the user also learns it when nothing is left to
    // import.
    for (const QString& strReason : refused)
        if (!clashes.contains(strReason))
            clashes.append(strReason);
    if (!clashes.isEmpty())
        SetStatusText(clashes.join(QStringLiteral("; ")));
    if (items.isEmpty())
        return;
    const bool bNormalize =
        Prompts().AskYesNo(
            this,
            LexmoraText("Text[49]",
                        "Automatically adjust the volume? The adjustment will take a long time!"),
            LexmoraMessageTitle()) == IUserPrompts::Answer::Yes;
    CBusy busy(m_bBusy);
    SoundResults results;
    {
        CProgressView view(this);
        results = RunBatchImport(items, bNormalize, view, 0, ChosenEncoding());
        ::WaitMilliseconds(results.failures.isEmpty() ? 500 : 1500);
    }
    ReloadProject();
    if (!results.failures.isEmpty())
        SetStatusText(SoundFailureText(results, static_cast<int>(items.size()), kStatusNames));
}

void CLexmoraDlg::OnConvert() {
    // The volume tick and level are used below and may have been changed since they were last
    // read.
    UpdateDataFromControls();
    // Every selected row counts, also one without a sound in this group.
    QList<ConvertItem> items;
    for (int nRow : SelectedRows()) {
        const SoundRow& row = m_project.m_lstSounds.Row(nRow);
        items.append({row.Oid(), row.Path()});
    }
    // The player lets go of its sound before the conversion works on the files.
    ClosePlayWindow();
    CBusy busy(m_bBusy);
    SoundResults results;
    {
        CProgressView view(this);
        // The units are cut off the shown texts: "128 kbps" without its last 5 characters is
        // "128", and "44.1 kHz" without its last 4 is "44.1".
        results = ConvertSounds(items, m_cbBitRate->currentText().chopped(5),
                                m_cbSampleRate->currentText().chopped(4), m_bAdjustVolume,
                                m_nVolumeLevel, view);
        ::WaitMilliseconds(results.failures.isEmpty() ? 500 : 1500);
    }
    ReloadProject();
    if (!results.failures.isEmpty())
        SetStatusText(SoundFailureText(
            results, results.nDone + static_cast<int>(results.failures.size()), kStatusNames));
}

void CLexmoraDlg::OnRecord() {
    if (!m_project.IsOpen())
        return;
    ClosePlayWindow();
    // Carried out of the block, because the recorder goes with the panel. The list is read again
    // only when something was recorded.
    bool bRecorded = false;
    {
        // Busy meanwhile: the panel is modal, and its questions are windows of their own.
        CBusy busy(m_bBusy);
        CRecordPanel panel(m_project.m_nSoundGroup, m_project.m_strProjectFolder, this);
        panel.exec();
        bRecorded = panel.Recorder().m_bRecorded;
    }
    if (bRecorded)
        ReloadProject();
}

SoundEncoding CLexmoraDlg::ChosenEncoding() const {
    return {m_cbBitRate->currentText().chopped(5), m_cbSampleRate->currentText().chopped(4)};
}

// Builds a filter in the form the file prompts take: label and patterns in turn, separated by
// bars, with two bars at the end. The patterns are separated by spaces in the label and by
// semicolons in the pattern field, and the last text brings the closing bars with it.
QString CLexmoraDlg::SoundFileFilter() {
    const QString strPatterns = AudioFilePatterns();
    return tr("Audio files (%1)").arg(strPatterns) + u'|' +
           QString(strPatterns).replace(u' ', u';') + u'|' +
           LexmoraText("Text[22]", "MP3 file (*.mp3)|*.mp3||");
}

// Makes a sound from a typed text. It is reached through the menus, which skip the check that
// onClick adds to the buttons and stay usable without a project, so both conditions are tested
// here.
void CLexmoraDlg::OnSpeak() {
    if (!m_project.IsOpen() || m_bBusy)
        return;
    ClosePlayWindow();
    CSpeakDlg dialog(ChosenEncoding(), this);
    const QList<int> rows = SelectedRows();
    // The dialog starts with the typed OID, else with that of the topmost selected row, else
    // empty. The user can still change it there, so the number is read from the dialog afterwards.
    dialog.m_strOid = !m_pOidEdit->text().isEmpty() ? m_pOidEdit->text()
                      : rows.isEmpty()              ? QString()
                                       : m_project.m_lstSounds.Row(rows.front()).Oid();
    dialog.m_strVoice = VoiceForLanguage(m_catalogue.m_nLanguage);
    if (Prompts().RunDialog(dialog) != QDialog::Accepted)
        return;
    const int nOid = ParseLeadingInt(dialog.m_strOid);
    ImportItem item;
    item.strText = dialog.m_strText;
    item.strVoice = dialog.m_strVoice;
    item.nSpeed = dialog.m_nSpeed;
    item.strTarget = ProjectFolder::SoundFile(GroupFolder(), nOid);
    // Looked up once and used twice: for the question and to tell the import that it replaces a
    // sound.
    const bool bExists = Corvex::CheckFileExist(item.strTarget);
    if (bExists && Prompts().AskYesNo(
                       this,
                       FormatText(LexmoraText("Text[26]",
                                              "Project already exists audio file %s, whether overwrite?"),
                                  {ProjectFolder::SoundName(nOid)}),
                       LexmoraMessageTitle()) != IUserPrompts::Answer::Yes)
        return;
    CBusy busy(m_bBusy);
    Result stored;
    {
        CProgressView view(this);
        stored = ImportOneSound(item, bExists, m_bAdjustVolume, view, ChosenEncoding());
        ::WaitMilliseconds(stored ? 500 : 1500);
    }
    ReloadProject();
    if (!stored)
        SetStatusText(QFileInfo(item.strTarget).fileName() + QStringLiteral(": ") + stored.strError);
}

// Imports many sounds listed in a table, for both groups at once. The dialog turns the table into
// items; this method makes group B's folder if needed, runs the import and reports failures by
// table row.
void CLexmoraDlg::OnImportTable() {
    if (!m_project.IsOpen() || m_bBusy)
        return;
    ClosePlayWindow();
    const QString strTable = Prompts().OpenFile(
        this,
        tr("Tables (*.csv *.tsv *.txt *.xlsx *.ods)|*.csv;*.tsv;*.txt;*.xlsx;*.ods|All files (*)|*||"),
        m_project.m_strProjectFolder);
    if (strTable.isEmpty())
        return;
    const QString strGroupA = m_project.GroupFolder(0);
    const QString strGroupB = m_project.GroupFolder(1);
    CImportTableDlg dialog(strTable, VoiceForLanguage(m_catalogue.m_nLanguage), strGroupA,
                           strGroupB, this);
    // These settings go in before Reload is called, so that the dialog starts from them.
    dialog.m_bNormalize = m_bAdjustVolume;
    dialog.m_legacyEncoding = CSoundTable::LegacyEncodingFor(m_catalogue.m_nLanguage);
    dialog.Reload();
    // Accepting alone is not enough: a dialog that is not ready has no items to import.
    if (Prompts().RunDialog(dialog) != QDialog::Accepted || !dialog.IsReady())
        return;
    const QList<ImportItem> items = dialog.Items();
    const QList<SoundTableRow>& rows = dialog.Table().Rows();
    // The folder is made only when at least one row is meant for group B, since the second test
    // runs only if the first is true. A failure ends the command before any sound is made.
    if (std::any_of(rows.begin(), rows.end(), [](const SoundTableRow& row) { return row.nGroup == 1; }) &&
        !ProjectFolder::MakeGroupBFolder(m_project.m_strProjectFolder))
        return SetStatusText(tr("The folder %1 cannot be made.").arg(strGroupB));
    CBusy busy(m_bBusy);
    SoundResults results;
    {
        CProgressView view(this);
        results = RunBatchImport(items, dialog.m_bNormalize, view, 0, ChosenEncoding());
        ::WaitMilliseconds(results.failures.isEmpty() ? 500 : 1500);
    }
    ReloadProject();
    if (results.failures.isEmpty())
        return;
    // A failure carries the index of its item, which is used here as an index into the table's
    // rows, so both lists must keep the same order. The text then reads like "2 of 40 rows failed:
    // row 3: ...; row 17: ...".
    QStringList failed;
    for (const SoundFailure& failure : results.failures)
        failed.append(tr("row %1: %2")
                          .arg(dialog.Table().Rows().value(failure.nItem).nRow)
                          .arg(failure.strReason));
    SetStatusText(tr("%1 of %2 rows failed: %3")
                      .arg(results.failures.size())
                      .arg(items.size())
                      .arg(failed.join(QStringLiteral("; "))));
}

// Opens a book file in the preview. A path that names no existing file moves on to the next
// choice, and an empty one counts as not existing.
void CLexmoraDlg::OnTryBook() {
    if (m_bBusy)
        return;
    CBusy busy(m_bBusy);
    // The book just built, else the project's package where one was built before, else a choice.
    QString strBook = m_strLastBuilt;
    // A built book may have been moved or deleted since, so its existence is checked again and not
    // just that the path is set.
    if ((strBook.isEmpty() || !QFileInfo::exists(strBook)) && m_project.IsOpen())
        strBook = PackagePath(MakePackageSource());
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

// Shows the problems of the project on request. Only the book kind goes into the request, without
// a pen or a title number, as nothing is about to be installed.
void CLexmoraDlg::OnCheckProject() {
    if (m_bBusy || !m_project.IsOpen())
        return;
    CBusy busy(m_bBusy);
    UpdateDataFromControls();
    ProjectCheckRequest request;
    request.kind = SelectedBookKind();
    const QList<ProjectProblem> problems = CheckProject(m_project, request);
    CCheckProjectDlg dialog(problems, false, false, this);
    // The dialog is modal and m_bBusy is set, yet this still selects the row in the list behind
    // it: the event filter stops user input, not calls from code.
    connect(&dialog, &CCheckProjectDlg::SoundChosen, this, &CLexmoraDlg::SelectProblemSound);
    Prompts().RunDialog(dialog);
}

// The check that Build and Install share. True means the work may start; otherwise the problems
// have been shown already and the caller just returns. Typed values must have been read before, as
// the title number comes from m_strTitleNo.
bool CLexmoraDlg::CheckBeforeWork(bool bInstall) {
    ProjectCheckRequest request;
    request.kind = SelectedBookKind();
    // Only an install depends on a pen and a title number; for a build these fields keep their
    // initial values.
    if (bInstall) {
        request.strPenRoot = SelectedPenRoot();
        request.nTitleNumber = ParseLeadingInt(m_strTitleNo);
    }
    const QList<ProjectProblem> problems = CheckProject(m_project, request);
    if (!StopsWork(problems, bInstall))
        return true;
    CCheckProjectDlg dialog(problems, true, bInstall, this);
    connect(&dialog, &CCheckProjectDlg::SoundChosen, this, &CLexmoraDlg::SelectProblemSound);
    Prompts().RunDialog(dialog);
    return false;
}

// Selects the row a problem is about. The file is tried first, as it is the more exact, then the
// OID; if neither is listed, the selection stays as it was.
void CLexmoraDlg::SelectProblemSound(const QString& strFile, int nOid) {
    const std::vector<SoundRow>& rows = m_project.m_lstSounds.Rows();
    const QString strPath = m_project.m_strProjectFolder + strFile;
    int nFound = -1;
    for (std::size_t i = 0; i < rows.size() && nFound < 0; ++i) {
        // A row names a file for each group, and the problem may lie in the group not shown, so
        // both are compared. strFile is relative to the project folder; an empty one is skipped.
        if (!strFile.isEmpty() && (rows[i].strFileA == strPath || rows[i].strFileB == strPath))
            nFound = static_cast<int>(i);
    }
    // Runs only when the file was not found and there is an OID: a negative nOid means none. The
    // comparison is by number, so leading zeros do not matter.
    for (std::size_t i = 0; i < rows.size() && nFound < 0 && nOid >= 0; ++i) {
        if (ParseLeadingInt(rows[i].Oid()) == nOid)
            nFound = static_cast<int>(i);
    }
    if (nFound < 0)
        return;
    // Changing the selection runs OnSoundListItemChanged, which clears the OID box and sets the
    // buttons for the found row.
    m_pSoundView->clearSelection();
    m_pSoundView->selectRow(nFound);
    m_pSoundView->scrollTo(m_project.m_lstSounds.index(nFound, 0));
}
