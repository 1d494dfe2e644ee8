#include "authoring/app/LexmoraDlg.h"

#include "authoring/app/NewProjectDlg.h"
#include "authoring/app/PlayerView.h"
#include "authoring/app/ProgressDlg.h"
#include "authoring/app/RecordPanel.h"
#include "authoring/install/PenInstaller.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/ProjectList.h"
#include "authoring/project/SoundTools.h"
#include "authoring/project/TextHelpers.h"
#include "pen/PenEject.h"
#include "pen/PenSelection.h"
#include "pen/PenWatcher.h"
#include "platform/Corvex.h"
#include "platform/SafeFile.h"
#include "shared/IniFile.h"
#include "shared/LanguageCatalogue.h"
#include "shared/TextFormat.h"
#include "shared/UiTranslation.h"
#include "shared/ui/AboutDlg.h"
#include "shared/ui/AppSupport.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/ControlPlacer.h"
#include "shared/ui/LanguageMenu.h"
#include "shared/ui/StatusLine.h"
#include "shared/ui/UserPrompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>

namespace {

QString Text(const char* pKey, const char* pDefault) {
    return GetLanguageText(QStringLiteral("Lexmora"), QString::fromLatin1(pKey), QString::fromUtf8(pDefault));
}

QString MessageTitle() {
    return GetLanguageText(QStringLiteral("Global"), QStringLiteral("MessageTitle"), QStringLiteral("Lexmora Studio"));
}

QString LinkText(const QString& strText) {
    return QStringLiteral("<a href=\"#\">") + strText.toHtmlEscaped() + QStringLiteral("</a>");
}

// The texts of the controls, in the order the window puts them in.
struct ControlText {
    int nId;
    const char* pKey;
    const char* pText;
};
const ControlText kControlTexts[] = {
    {1024, "Button[0]", "Path:"},          {1025, "Button[1]", "Name:"},
    {1026, "Button[2]", "Cover:"},         {1027, "Button[3]", "Content:"},
    {1028, "Button[4]", "OID:"},           {1029, "Button[5]", "Project"},
    {1030, "Button[10]", "Build Tali File"}, {1031, "Button[11]", "Install to Tali"},
    {1032, "Button[12]", "Title:"},        {1033, "Button[13]", "Range(001-100)"},
    {1035, "Button[9]", "Recently opened project"}, {1036, "Button[46]", "Cover OID:"},
    {1037, "Button[47]", "Group"},         {1063, "Button[48]", "GroupA"},
    {1064, "Button[49]", "GroupB"},        {1000, "Button[14]", "Project Path"},
    {1003, "Button[15]", "Set"},           {1004, "Button[16]", "Play"},
    {1056, "Button[17]", "All"},           {1055, "Button[18]", "Invert"},
    {1005, "Button[19]", "Play"},          {1054, "Button[20]", "Refresh"},
    {1011, "Button[21]", "Delete"},        {1015, "Button[22]", "Convert"},
    {1008, "Button[23]", "Update"},        {1009, "Button[24]", "Batch Add"},
    {1010, "Button[25]", "Record"},        {1019, "Button[26]", "&Build"},
    {1067, "Button[43]", "Label Book"},    {1065, "Button[44]", "Smart Book"},
    {1066, "Button[45]", "Smart Book (diglossia)"}, {1068, "Button[50]", "Label Book Ex"},
    {1041, "Button[27]", "Automatically eject Tali"}, {1034, "Button[28]", "Eject"},
    {1021, "Button[29]", "&Install"},
};

// Where the player bar of the cover and of a listed sound appears: right of the "Content:" label
// above the list, and below the OID row, where it covers no control in any language.
constexpr int kPlayerX = 174;
constexpr int kCoverPlayerY = 103;
constexpr int kSoundPlayerY = 458;
// The sounds the status line names after a failed operation; the progress window names more.
constexpr int kStatusNames = 5;

// Controls that a project makes usable.
const int kProjectControls[] = {1061, 1062, 1063, 1064, 1060, 1001, 1000, 1002, 1003, 1006, 1007, 1009,
                                1010, 1056, 1055, 1054, 6032, 6033, 1065, 1066, 1067, 1068, 1019};
// Controls that a listed pen makes usable.
const int kPenControls[] = {1034, 1020, 1022, 1041, 1032, 1033};

// Shows the build and install progress in a progress window that opens with the first heading,
// so that a question asked before (replace the book?) comes without it.
class CProgressView : public IInstallView, public ISoundProgress {
public:
    explicit CProgressView(QWidget* pParent) : m_pParent(pParent) {}
    ~CProgressView() override { Close(); }

    void SetRange(int nMax) override {
        // A range of nothing hides the bar (a single sound has no steps to show).
        Dialog()->m_progress->setVisible(nMax > 0);
        Dialog()->m_progress->setRange(0, nMax);
        Dialog()->m_progress->setValue(0);
    }
    void StepIt() override { Dialog()->m_progress->setValue(Dialog()->m_progress->value() + 1); }
    void SetDetailText(const QString& strText) override { Dialog()->SetDetail(strText); }
    void PumpMessages() override { ::PumpMessages(); }
    void SetHeading(const QString& strText) override { Dialog()->SetHeading(strText); }
    void SetPosition(int nPosition) override {
        Dialog()->m_progress->setValue(nPosition);
        Dialog()->m_progress->repaint();
    }
    void CopyProgress(std::int64_t nTotal, std::int64_t nCopied) override {
        CopyProgressRoutine(nTotal, nCopied, Dialog()->m_progress);
    }
    bool ConfirmReplace(const QString& strQuestion) override {
        return Prompts().AskYesNo(m_pParent, strQuestion, MessageTitle()) == IUserPrompts::Answer::Yes;
    }
    bool IsOpen() const { return m_pDialog != nullptr; }
    void Close() {
        if (m_pDialog) {
            m_pDialog->close();
            m_pDialog.reset();
        }
    }

private:
    CProgressDlg* Dialog() {
        if (!m_pDialog) {
            m_pDialog = std::make_unique<CProgressDlg>(m_pParent);
            m_pDialog->setWindowTitle(Text("Text[11]", "Progress Prompts"));
            m_pDialog->CenterOver(m_pParent);
            m_pDialog->show();
            ::PumpMessages();
        }
        return m_pDialog.get();
    }
    QWidget* m_pParent;
    std::unique_ptr<CProgressDlg> m_pDialog;
};

// Marks the window busy for the length of a long operation, so that no other command starts
// while it pumps messages.
class CBusy {
public:
    explicit CBusy(bool& bBusy) : m_bBusy(bBusy), m_bWas(bBusy) { m_bBusy = true; }
    ~CBusy() { m_bBusy = m_bWas; }

private:
    bool& m_bBusy;
    bool m_bWas; // an eject at the end of an install is part of the install
};

} // namespace

CLexmoraDlg::CLexmoraDlg(CLanguageCatalogue& catalogue, const QString& strStartupProject, QWidget* pParent)
    : QDialog(pParent), m_catalogue(catalogue), m_strStartupProject(strStartupProject) {
    CreateControls();

    // The system menu's entries: About, then the languages, labelled once at start-up.
    m_pSystemMenu = new QMenu(this);
    m_pSystemMenu->addAction(GetLanguageText(QStringLiteral("Global"), QStringLiteral("Text[0]"), QStringLiteral("About Lexmora")),
                             this, &CLexmoraDlg::OnAbout);
    m_pSystemMenu->addSeparator();
    AppendLanguageMenu(m_pSystemMenu, m_catalogue);
    connect(m_pSystemMenu, &QMenu::triggered, this, [this](QAction* pAction) {
        if (const unsigned nId = LanguageCommandId(pAction))
            OnLanguageCommand(nId);
    });

    UpdateControlsFromData();
    ApplyTexts();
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
        if (pWidget == m_pTitleEdit && pEvent->type() == QEvent::KeyPress) {
            const int nKey = static_cast<QKeyEvent*>(pEvent)->key();
            if (nKey == Qt::Key_Up || nKey == Qt::Key_Down) {
                OnTitleSpin(nKey == Qt::Key_Up ? 1 : -1);
                return true;
            }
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
    auto place = [&](QWidget* pWidget, int nId, int x, int y, int w, int h) {
        return placer.Place(pWidget, nId, x, y, w, h);
    };
    auto label = [&](int nId, int x, int y, int w, int h = 22) { return placer.Label(nId, x, y, w, h); };
    auto button = [&](int nId, int x, int y, int w, int h = 26) { return placer.Button(nId, x, y, w, h); };
    auto link = [&](int nId, int x, int y, int w) {
        QLabel* pLink = label(nId, x, y, w, 18);
        pLink->setTextFormat(Qt::RichText);
        pLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        return pLink;
    };
    auto digits = [&](int nMax) { return placer.DigitsValidator(nMax); };

    // Left: the project.
    label(1024, 10, 8, 50);
    m_pFolderEdit = static_cast<QLineEdit*>(place(new QLineEdit, 1001, 62, 8, 272, 24));
    m_pFolderEdit->setReadOnly(true);
    button(1000, 340, 7, 104);
    label(1025, 10, 38, 50);
    m_pBookNameEdit = static_cast<QLineEdit*>(place(new QLineEdit, 1002, 62, 38, 150, 24));
    label(1036, 214, 38, 86)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pCoverOidEdit = static_cast<QLineEdit*>(place(new QLineEdit, 1060, 304, 38, 60, 24));
    m_pCoverOidEdit->setValidator(digits(5));
    m_pCoverOidEdit->setMaxLength(5);
    label(1026, 10, 70, 50);
    button(1003, 62, 68, 75);
    button(1004, 142, 68, 75);
    auto* pGroup = static_cast<QGroupBox*>(place(new QGroupBox, 1037, 226, 60, 218, 42));
    auto* pGroupA = new QRadioButton(pGroup);
    SetControlId(pGroupA, 1063);
    pGroupA->setGeometry(10, 18, 92, 20);
    auto* pGroupB = new QRadioButton(pGroup);
    SetControlId(pGroupB, 1064);
    pGroupB->setGeometry(106, 18, 92, 20);
    label(1027, 10, 108, 160, 20);

    m_lstSounds = static_cast<QTableView*>(place(new QTableView, 1006, 10, 132, 434, 226));
    m_lstSounds->setModel(&m_project.m_lstSounds);
    m_lstSounds->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lstSounds->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lstSounds->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lstSounds->verticalHeader()->hide();
    m_lstSounds->verticalHeader()->setDefaultSectionSize(18);
    m_lstSounds->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lstSounds->horizontalHeader()->setHighlightSections(false);
    m_lstSounds->horizontalHeader()->setMinimumSectionSize(16); // the narrow "A" and "B" columns
    m_lstSounds->setWordWrap(false);
    m_lstSounds->setColumnHidden(SoundRow::kPath, true);
    // FitSoundColumns makes every column fit, so a sideways bar would only ever show nothing.
    m_lstSounds->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    button(1056, 10, 364, 105);
    button(1055, 119, 364, 105);
    button(1005, 229, 364, 105);
    button(1054, 339, 364, 105);

    m_pAdjustVolume = static_cast<QCheckBox*>(place(new QCheckBox, 1061, 10, 397, 20, 24));
    m_cbVolume = static_cast<QComboBox*>(place(new QComboBox, 1062, 32, 397, 96, 24));
    m_cbBitRate = static_cast<QComboBox*>(place(new QComboBox, 6032, 132, 397, 96, 24));
    m_cbBitRate->addItems({QStringLiteral("48 kbps"), QStringLiteral("64 kbps"), QStringLiteral("96 kbps"),
                           QStringLiteral("128 kbps"), QStringLiteral("192 kbps")});
    m_cbSampleRate = static_cast<QComboBox*>(place(new QComboBox, 6033, 232, 397, 96, 24));
    m_cbSampleRate->addItems({QStringLiteral("32.0 kHz"), QStringLiteral("44.1 kHz"), QStringLiteral("48.0 kHz")});
    button(1015, 332, 396, 112);

    label(1028, 10, 430, 40, 24);
    m_pOidEdit = static_cast<QLineEdit*>(place(new QLineEdit, 1007, 52, 430, 60, 24));
    m_pOidEdit->setValidator(digits(5));
    m_pOidEdit->setMaxLength(5);
    QPushButton* pUpdate = button(1008, 116, 429, 80);
    pUpdate->setDefault(true);
    button(1009, 200, 429, 80);
    button(1011, 284, 429, 78);
    button(1010, 366, 429, 78);

    // Right: links, recent projects, build and install.
    QFont heading = font();
    heading.setBold(true);
    label(1029, 452, 6, 164, 20)->setFont(heading);
    auto* pMenuButton = static_cast<QToolButton*>(place(new QToolButton, 0, 620, 4, 26, 22));
    pMenuButton->setObjectName(QStringLiteral("systemMenuButton"));
    pMenuButton->setText(QStringLiteral("\u2630"));
    pMenuButton->setAutoRaise(true);
    connect(pMenuButton, &QToolButton::clicked, this,
            [this, pMenuButton] { m_pSystemMenu->popup(pMenuButton->mapToGlobal(QPoint(0, pMenuButton->height()))); });
    connect(link(1012, 462, 28, 182), &QLabel::linkActivated, this, &CLexmoraDlg::OnNewProject);
    connect(link(1013, 462, 46, 182), &QLabel::linkActivated, this, &CLexmoraDlg::OnOpenProject);
    connect(link(1014, 462, 64, 182), &QLabel::linkActivated, this, &CLexmoraDlg::OnSaveLink);
    label(1035, 452, 88, 192, 20)->setFont(heading);
    for (int i = 0; i < 4; ++i) {
        QLabel* pRecent = link(1050 + i, 462, 108 + 18 * i, 182);
        connect(pRecent, &QLabel::linkActivated, this, [this, i] { OnOpenRecent(i); });
    }
    label(1030, 452, 184, 192, 20)->setFont(heading);
    auto* pKinds = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i)
        pKinds->addButton(static_cast<QRadioButton*>(place(new QRadioButton, 1065 + i, 462, 204 + 19 * i, 182, 19)));
    button(1019, 462, 283, 110);
    label(1031, 452, 316, 192, 20)->setFont(heading);
    m_cbPen = static_cast<QComboBox*>(place(new QComboBox, 1017, 452, 338, 192, 24));
    label(1032, 452, 368, 76, 34)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pTitleEdit = static_cast<QLineEdit*>(place(new QLineEdit, 1020, 532, 368, 62, 34));
    m_pTitleEdit->setValidator(digits(3));
    m_pTitleEdit->setMaxLength(3);
    m_pTitleEdit->setAlignment(Qt::AlignCenter);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(25);
    titleFont.setBold(true);
    m_pTitleEdit->setFont(titleFont);
    auto* pSpin = place(new QWidget, 1022, 596, 368, 18, 34);
    auto* pUp = new QToolButton(pSpin);
    pUp->setArrowType(Qt::UpArrow);
    pUp->setGeometry(0, 0, 18, 17);
    pUp->setAutoRepeat(true);
    auto* pDown = new QToolButton(pSpin);
    pDown->setArrowType(Qt::DownArrow);
    pDown->setGeometry(0, 17, 18, 17);
    pDown->setAutoRepeat(true);
    connect(pUp, &QToolButton::clicked, this, [this] { OnTitleSpin(1); });
    connect(pDown, &QToolButton::clicked, this, [this] { OnTitleSpin(-1); });
    label(1033, 452, 403, 192, 18)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pAutoEject = static_cast<QCheckBox*>(place(new QCheckBox, 1041, 452, 422, 192, 22));
    button(1034, 452, 448, 94);
    button(1021, 550, 448, 94);

    // Two lines of room, for the paths and pen names that messages carry.
    m_pStatus = static_cast<CStatusLine*>(place(new CStatusLine, 1023, 10, 484, 534, 40));
    QPushButton* pClose = button(1, 550, 491, 94);

    // Before any project or pen, only the links, Close and the pen list are usable.
    for (int nId : kProjectControls)
        FindControl(this, nId)->setEnabled(false);
    for (int nId : {1004, 1005, 1011, 1008, 1015, 1021})
        FindControl(this, nId)->setEnabled(false);
    for (int nId : kPenControls)
        FindControl(this, nId)->setEnabled(false);
    m_pAdjustVolume->setEnabled(true);
    FindControl<QRadioButton>(this, 1063)->setChecked(true);
    FindControl<QRadioButton>(this, 1065)->setChecked(true);
    m_cbBitRate->setCurrentIndex(1);
    m_cbSampleRate->setCurrentIndex(1);

    connect(FindControl<QPushButton>(this, 1000), &QPushButton::clicked, this, &CLexmoraDlg::OnProjectPath);
    connect(FindControl<QPushButton>(this, 1019), &QPushButton::clicked, this, &CLexmoraDlg::OnBuild);
    connect(FindControl<QPushButton>(this, 1021), &QPushButton::clicked, this, &CLexmoraDlg::OnInstall);
    connect(FindControl<QPushButton>(this, 1034), &QPushButton::clicked, this, [this] {
        if (!m_bBusy)
            OnEject();
    });
    connect(FindControl<QPushButton>(this, 1054), &QPushButton::clicked, this, [this] {
        if (!m_bBusy)
            OnRefresh();
    });
    connect(pClose, &QPushButton::clicked, this, &CLexmoraDlg::OnClose);
    connect(m_pBookNameEdit, &QLineEdit::textEdited, this, &CLexmoraDlg::OnBookNameChanged);
    auto onClick = [this](int nId, void (CLexmoraDlg::*pHandler)()) {
        connect(FindControl<QAbstractButton>(this, nId), &QAbstractButton::clicked, this, [this, pHandler] {
            if (!m_bBusy)
                (this->*pHandler)();
        });
    };
    onClick(1003, &CLexmoraDlg::OnSetCover);
    onClick(1004, &CLexmoraDlg::OnPlayCover);
    onClick(1005, &CLexmoraDlg::OnPlaySound);
    onClick(1008, &CLexmoraDlg::OnAddOrUpdateSound);
    onClick(1009, &CLexmoraDlg::OnBatchAdd);
    onClick(1011, &CLexmoraDlg::OnDeleteSounds);
    onClick(1010, &CLexmoraDlg::OnRecord);
    onClick(1015, &CLexmoraDlg::OnConvert);
    onClick(1055, &CLexmoraDlg::OnInvertSelection);
    onClick(1056, &CLexmoraDlg::OnSelectAll);
    onClick(1063, &CLexmoraDlg::OnGroupA);
    onClick(1064, &CLexmoraDlg::OnGroupB);
    connect(m_lstSounds, &QTableView::doubleClicked, this, [this] {
        if (!m_bBusy)
            OnPlaySound();
    });
    connect(m_lstSounds->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CLexmoraDlg::OnSoundListItemChanged);
    connect(m_pOidEdit, &QLineEdit::textChanged, this, &CLexmoraDlg::OnOidChanged);
    // Selected rows stay visibly highlighted when the list does not have the focus.
    QPalette palette = m_lstSounds->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    m_lstSounds->setPalette(palette);
    connect(m_cbPen, &QComboBox::activated, this, &CLexmoraDlg::OnPenSelChange);
}

void CLexmoraDlg::UpdateDataFromControls() {
    m_strTitleNo = m_pTitleEdit->text();
    m_project.m_strBookName = m_pBookNameEdit->text();
    m_project.m_strCoverOid = m_pCoverOidEdit->text();
    m_nVolumeLevel = m_cbVolume->currentIndex();
    m_bAdjustVolume = m_pAdjustVolume->isChecked() ? 1 : 0;
}

void CLexmoraDlg::UpdateControlsFromData() {
    m_pTitleEdit->setText(m_strTitleNo);
    m_pFolderEdit->setText(m_project.m_strProjectFolder);
    m_pBookNameEdit->setText(m_project.m_strBookName);
    m_strFittingBookName = m_project.m_strBookName;
    m_pCoverOidEdit->setText(m_project.m_strCoverOid);
    m_pAdjustVolume->setChecked(m_bAdjustVolume != 0);
}

void CLexmoraDlg::SetLink(int nId, const QString& strText, bool bLink) {
    auto* pLabel = FindControl<QLabel>(this, nId);
    pLabel->setTextFormat(bLink ? Qt::RichText : Qt::PlainText);
    pLabel->setText(bLink ? LinkText(strText) : strText);
}

void CLexmoraDlg::ApplyTexts() {
    setWindowTitle(QStringLiteral("Untitled - ") + MessageTitle());
    for (const ControlText& text : kControlTexts) {
        const QString strText = Text(text.pKey, text.pText);
        QWidget* pControl = FindControl(this, text.nId);
        if (auto* pLabel = qobject_cast<QLabel*>(pControl))
            pLabel->setText(strText);
        else if (auto* pButton = qobject_cast<QAbstractButton*>(pControl))
            pButton->setText(strText);
        else if (auto* pBox = qobject_cast<QGroupBox*>(pControl))
            pBox->setTitle(strText);
    }
    SetLink(1012, Text("Button[6]", "New Project..."), true);
    SetLink(1013, Text("Button[7]", "Open Project..."), true);

    UpdateDataFromControls();
    FindControl<QPushButton>(this, 1)->setText(
        GetLanguageText(QStringLiteral("Global"), QStringLiteral("Button[2]"), QStringLiteral("&Close")));
    m_cbVolume->clear();
    m_cbVolume->addItems({Text("Text[51]", "Min-2"), Text("Text[52]", "Min-1"), Text("Text[53]", "Normal"),
                          Text("Text[54]", "Max+1"), Text("Text[55]", "Max+2")});
    m_cbVolume->setCurrentIndex(m_nVolumeLevel >= 0 ? m_nVolumeLevel : 2);

    // The list headers come from the model, which reads the catalogue each time.
    Q_EMIT m_project.m_lstSounds.headerDataChanged(Qt::Horizontal, 0, SoundRow::kColumnCount - 1);
    FitSoundColumns();
    UpdateSelectionButtons();

    if (!m_project.m_strBookName.isEmpty()) {
        SetLink(1014, Text("Button[8]", "Save Project"), true);
        ReloadProject();
    } else {
        SetLink(1014, Text("Button[8]", "Save Project"), false);
    }
    RefreshPenList();
}

void CLexmoraDlg::EnableProjectControls() {
    ClosePlayWindow();
    m_pOidEdit->clear();
    m_project.m_lstSounds.Clear();
    for (int nId : {1004, 1005, 1011, 1008})
        FindControl(this, nId)->setEnabled(false);
    FindControl<QPushButton>(this, 1008)->setText(Text("Button[23]", "Update"));
    FindControl(this, 1015)->setEnabled(false);
    for (int nId : kProjectControls)
        FindControl(this, nId)->setEnabled(true);
    SetLink(1014, Text("Button[8]", "Save Project"), true);
    FindControl(this, 1021)->setEnabled(m_bPenPresent == 1);
}

bool CLexmoraDlg::OpenProject(const QString& strPath) {
    const QString strAbsolute = strPath.isEmpty() ? strPath : QFileInfo(strPath).absoluteFilePath();
    UpdateDataFromControls();
    if (const Result opened = m_project.Open(strAbsolute); !opened) {
        RemoveRecentFile(strPath);
        SetStatusText(opened.strError);
        return false;
    }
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
        SetStatusText(Text("Text[42]", "Book name length can not be over 96!"));
    }
    return true;
}

bool CLexmoraDlg::SaveProject() {
    ClosePlayWindow();
    SetSavedState(1);
    UpdateDataFromControls();
    m_project.Save();
    return true;
}

bool CLexmoraDlg::ConfirmDiscardChanges() {
    if (m_project.m_bSaved == 1)
        return true;
    return Prompts().AskYesNo(this, Text("Text[3]", "Current project has not been saved, whether to continue operating?"),
                              MessageTitle()) != IUserPrompts::Answer::No;
}

void CLexmoraDlg::SetSavedState(int bSaved) {
    if (bSaved == m_project.m_bSaved)
        return;
    m_project.m_bSaved = bSaved;
    setWindowTitle(m_project.m_strProjectName + QStringLiteral(" - ") + MessageTitle() +
                   (bSaved ? QString() : QStringLiteral(" *")));
}

void CLexmoraDlg::OnBookNameChanged() {
    // A name the package cannot hold is refused as it is typed, with the reason kept in the
    // status line, rather than at the next build.
    // A name that was too long already (from the project file) may still be shortened.
    const QString strName = m_pBookNameEdit->text();
    if (BookNameFits(strName) || strName.size() < m_strFittingBookName.size()) {
        m_strFittingBookName = strName;
    } else {
        const int nCursor = m_pBookNameEdit->cursorPosition();
        const int nGrowth =
            static_cast<int>(m_pBookNameEdit->text().size() - m_strFittingBookName.size());
        m_pBookNameEdit->setText(m_strFittingBookName);
        m_pBookNameEdit->setCursorPosition(std::max(0, nCursor - nGrowth));
        SetStatusText(Text("Text[42]", "Book name length can not be over 96!"));
    }
    SetSavedState(0);
}

bool CLexmoraDlg::ReloadProject() {
    // A reload pumps messages while it reads the sounds: no command may start meanwhile.
    CBusy busy(m_bBusy);
    UpdateDataFromControls();
    setWindowTitle(m_project.m_strProjectName + QStringLiteral(" - ") + MessageTitle());
    FindControl<QRadioButton>(this, m_project.m_nSoundGroup == 1 ? 1064 : 1063)->setChecked(true);
    m_project.Reload(*this);
    // A new list has no selection, and the model's reset does not report one as changed.
    UpdateSelectionButtons();
    return true;
}

void CLexmoraDlg::FitSoundColumns() {
    // Each column as wide as its header and its widest value in the current language; what the
    // list has left goes to the Time column, so that a full list never scrolls sideways.
    m_lstSounds->ensurePolished(); // the frame's width comes with the style
    const QFontMetrics header(m_lstSounds->horizontalHeader()->font());
    const QFontMetrics cells(m_lstSounds->font());
    QString strChannel;
    for (const QString& strCaption : CProject::ChannelCaptions()) {
        if (cells.horizontalAdvance(strCaption) > cells.horizontalAdvance(strChannel))
            strChannel = strCaption;
    }
    const QString samples[SoundRow::kPath] = {QStringLiteral("00000"), kGroupMark, kGroupMark,
                                              FormatSizeText(999ull * 1024 * 1024), QStringLiteral("320"),
                                              QStringLiteral("44.1"), strChannel, QStringLiteral("00:00")};
    int nWidths[SoundRow::kPath] = {};
    int nTotal = 0;
    for (int nColumn = 0; nColumn < SoundRow::kPath; ++nColumn) {
        const QString strHeader = m_project.m_lstSounds.headerData(nColumn, Qt::Horizontal).toString();
        nWidths[nColumn] = std::max(header.horizontalAdvance(strHeader) + 12, cells.horizontalAdvance(samples[nColumn]) + 8);
        nTotal += nWidths[nColumn];
    }
    const int nAvailable = m_lstSounds->width() - 2 * m_lstSounds->frameWidth() -
                           m_lstSounds->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_lstSounds);
    for (int nColumn = 0; nColumn < SoundRow::kPath; ++nColumn) {
        int nWidth = nWidths[nColumn];
        if (nTotal > nAvailable)
            nWidth = nWidth * nAvailable / nTotal; // long texts in an edited catalogue: all narrower
        else if (nColumn == SoundRow::kTime)
            nWidth += nAvailable - nTotal;
        m_lstSounds->setColumnWidth(nColumn, nWidth);
    }
}

void CLexmoraDlg::UpdateSelectionButtons() {
    const qsizetype nSelected = SelectedRows().size();
    auto* pUpdate = FindControl<QPushButton>(this, 1008);
    const bool bAdd = !m_pOidEdit->text().isEmpty();
    pUpdate->setText(bAdd ? Text("Button[38]", "Add") : Text("Button[23]", "Update"));
    pUpdate->setEnabled(m_project.IsOpen() && (bAdd || nSelected == 1));
    FindControl(this, 1005)->setEnabled(nSelected == 1 && SelectedRowsHaveSound(true));
    FindControl(this, 1011)->setEnabled(nSelected > 0 && SelectedRowsHaveSound(false));
    FindControl(this, 1015)->setEnabled(nSelected > 0);
}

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

void CLexmoraDlg::PumpMessages() {
    ::PumpMessages();
}

void CLexmoraDlg::SetListEnabled(bool bEnabled) {
    m_lstSounds->setEnabled(bEnabled);
}

void CLexmoraDlg::SetCoverState(const QString& strCaption, bool bHasCover) {
    FindControl<QPushButton>(this, 1003)->setText(strCaption);
    FindControl(this, 1004)->setEnabled(bHasCover);
}

void CLexmoraDlg::LoadRecentFiles() {
    QSettings settings = ProgramSettings();
    for (int i = 0; i < 4; ++i)
        m_strRecent[i] = settings.value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
    RefreshRecentLinks();
}

void CLexmoraDlg::AddRecentFile(const QString& strPath) {
    int nFound = 3;
    for (int i = 0; i < 4; ++i) {
        if (m_strRecent[i] == strPath)
            nFound = i; // the last equal slot
    }
    for (int k = nFound; k >= 1; --k)
        m_strRecent[k] = m_strRecent[k - 1];
    m_strRecent[0] = strPath;
    RefreshRecentLinks();
}

void CLexmoraDlg::RemoveRecentFile(const QString& strPath) {
    int nFound = -1;
    for (int i = 0; i < 4; ++i) {
        if (m_strRecent[i] == strPath)
            nFound = i;
    }
    if (nFound >= 0) {
        for (int k = nFound; k < 3; ++k)
            m_strRecent[k] = m_strRecent[k + 1];
        m_strRecent[3].clear();
    }
    RefreshRecentLinks();
}

void CLexmoraDlg::RefreshRecentLinks() {
    QSettings settings = ProgramSettings();
    for (int i = 0; i < 4; ++i) {
        auto* pLink = FindControl<QLabel>(this, 1050 + i);
        if (m_strRecent[i].isEmpty()) {
            pLink->clear();
        } else {
            QString strName = m_strRecent[i].mid(m_strRecent[i].lastIndexOf(u'/') + 1);
            const qsizetype nDot = strName.lastIndexOf(u'.');
            strName = nDot < 0 ? QString() : strName.left(nDot);
            pLink->setTextFormat(Qt::RichText);
            pLink->setText(LinkText(strName));
            pLink->setToolTip(m_strRecent[i]);
        }
        settings.setValue(QStringLiteral("Recent File List/File%1").arg(i), m_strRecent[i]);
    }
}

void CLexmoraDlg::OnOpenRecent(int nSlot) {
    if (m_bBusy || !ConfirmDiscardChanges())
        return;
    OpenProject(m_strRecent[nSlot]);
}

void CLexmoraDlg::OnNewProject() {
    if (m_bBusy || !ConfirmDiscardChanges())
        return;
    CNewProject dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    UpdateDataFromControls();
    m_project.CreateNew(dialog.m_strLocation, dialog.m_strName);
    UpdateControlsFromData();
    EnableProjectControls();
    ReloadProject();
    AddRecentFile(m_project.m_strProjectFile);
}

void CLexmoraDlg::OnOpenProject() {
    if (m_bBusy || !ConfirmDiscardChanges())
        return;
    const QString strDefault = DefaultProjectLocation(m_catalogue.ProgramFolder(), m_catalogue.m_strLanguageIni);
    const QString strFolder = ProgramSettings().value(QStringLiteral("Projects/Path"), strDefault).toString();
    const QString strPath = Prompts().OpenFile(
        this, Text("Text[20]", "Lexmora project file (*.lmp)|*.lmp||"), strFolder);
    if (!strPath.isEmpty())
        OpenProject(strPath);
}

void CLexmoraDlg::OnProjectPath() {
    if (!m_project.m_strProjectFolder.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_project.m_strProjectFolder));
}

void CLexmoraDlg::OnSaveLink() {
    if (!m_bBusy && m_project.IsOpen())
        SaveProject();
}

BookKind CLexmoraDlg::SelectedBookKind() const {
    if (FindControl<QRadioButton>(this, 1065)->isChecked())
        return BOOK_SMART;
    if (FindControl<QRadioButton>(this, 1066)->isChecked())
        return BOOK_SMART_DIGLOSSIA;
    if (FindControl<QRadioButton>(this, 1067)->isChecked())
        return BOOK_LABEL;
    return BOOK_LABEL_EX;
}

PackageSource CLexmoraDlg::MakePackageSource() const {
    return PackageSourceOf(m_project, SelectedBookKind());
}

void CLexmoraDlg::OnBuild() {
    if (m_bBusy || !m_project.IsOpen())
        return;
    CBusy busy(m_bBusy);
    SaveProject();
    if (!Corvex::CheckFileExist(m_project.CoverFile())) {
        SetStatusText(Text("Text[6]", "Please set the cover of the sound!"));
        return;
    }
    if (!BookNameFits(m_project.m_strBookName)) {
        SetStatusText(Text("Text[42]", "Book name length can not be over 96!"));
        return;
    }
    const QString strOutput = Prompts().SaveFile(this, Text("Text[48]", "Smart Tali File (*.dab)|*.dab||"),
                                                 m_project.m_strProjectFolder + m_project.m_strBookName,
                                                 QStringLiteral("dab"));
    if (strOutput.isEmpty())
        return;
    CProgressView view(this);
    view.SetHeading(Text("Text[12]", "Generate Smart Tali file"));
    ::PumpMessages();
    const Result result = BuildPackage(MakePackageSource(), strOutput, view);
    if (result)
        view.SetDetailText(Text("Text[14]", "Generate Smart Tali file successfully!"));
    ::PumpMessages();
    ::WaitMilliseconds(result ? 500 : 1500);
}

QString CLexmoraDlg::SelectedPenRoot() const {
    const int nIndex = m_cbPen->currentIndex();
    return nIndex >= 0 && nIndex < m_pens.size() ? m_pens[nIndex].strRoot : QString();
}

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
    if (const auto problem = CheckInstallInput(request.source, request.nTitleNumber)) {
        SetStatusText(*problem);
        return;
    }
    if (request.strPenRoot.isEmpty())
        return;
    InstallResult result;
    {
        CProgressView view(this);
        result = InstallToPen(request, view);
        if (result.outcome == InstallOutcome::Declined)
            return;
        ::PumpMessages();
        ::WaitMilliseconds(result.bBuilt ? 500 : 1500);
    }
    // The progress window has gone: the warning must not go with it.
    if (!result.strWarning.isEmpty())
        Prompts().ShowMessage(this, result.strWarning, MessageTitle());
    // A pen that could not be ejected stays: the number moves on as if no eject was asked for,
    // so that the next install does not land on the book just installed.
    if (m_pAutoEject->isChecked()) {
        const bool bEjected = OnEject();
        ::WaitMilliseconds(1000);
        if (bEjected)
            return;
    }
    ProposeTitleNumber();
}

bool CLexmoraDlg::OnEject() {
    const QString strRoot = SelectedPenRoot();
    if (strRoot.isEmpty())
        return false;
    // Unmounting writes out what the pen still caches and can take a while: the window keeps
    // painting meanwhile and takes no other command.
    CBusy busy(m_bBusy);
    std::future<int> ejected = std::async(std::launch::async, [strRoot] { return RemoveDriverByLetter(strRoot); });
    while (ejected.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        ::PumpMessages();
    if (ejected.get() == 1) {
        SetStatusText(Text("Text[4]", "Eject hardware failure, please try again later!"));
        return false;
    }
    SetStatusText(Text("Text[5]", "Now can safely eject hardware") + strRoot);
    return true;
}

void CLexmoraDlg::RefreshPenList() {
    const QString strChosenRoot = SelectedPenRoot();
    const QString strChosenText = strChosenRoot.isEmpty() ? QString() : m_cbPen->currentText();
    const QList<PenEntry> pens = BuildPenEntries(m_catalogue.m_nLanguage);
    const PenReselection selection = ReselectPen(pens, strChosenRoot);
    if (selection.bKept) {
        // The chosen pen is still there (the list is rebuilt on every mount anywhere): it stays
        // chosen, and the number the user set with it stays too. Only the entries are written
        // again, their names in the current language.
        m_pens = pens;
        const QSignalBlocker blockPens(m_cbPen);
        m_cbPen->clear();
        for (const PenEntry& entry : std::as_const(m_pens))
            m_cbPen->addItem(entry.strText);
        m_cbPen->setCurrentIndex(selection.nIndex);
        return;
    }

    m_cbPen->setEnabled(false);
    m_cbPen->clear();
    m_pens.clear();
    FindControl(this, 1021)->setEnabled(false);
    for (int nId : kPenControls)
        FindControl(this, nId)->setEnabled(false);
    m_bPenPresent = 0;

    m_pens = pens;
    if (m_pens.isEmpty()) {
        m_cbPen->addItem(Text("Text[1]", "Please connect Tali!"));
        m_cbPen->setCurrentIndex(0);
        if (selection.bChosenGone)
            SetStatusText(ChosenPenGoneText(strChosenText, QString()));
        return;
    }
    m_bPenPresent = 1;
    for (const PenEntry& entry : m_pens)
        m_cbPen->addItem(entry.strText);
    m_cbPen->setCurrentIndex(selection.nIndex);
    ProposeTitleNumber();
    m_cbPen->setEnabled(true);
    FindControl(this, 1021)->setEnabled(m_project.IsOpen());
    for (int nId : kPenControls)
        FindControl(this, nId)->setEnabled(true);
    if (selection.bChosenGone)
        SetStatusText(ChosenPenGoneText(strChosenText, m_pens[selection.nIndex].strText));
}

void CLexmoraDlg::ProposeTitleNumber() {
    const QString strRoot = SelectedPenRoot();
    if (strRoot.isEmpty())
        return;
    // 0 when all 90 numbers are taken: the box then stays exactly as it is.
    const int nProposed = ::ProposeTitleNumber(strRoot, 0);
    if (nProposed > 0)
        m_pTitleEdit->setText(TitleNumberText(nProposed));
    UpdateDataFromControls();
}

void CLexmoraDlg::OnPenSelChange() {
    ProposeTitleNumber();
}

void CLexmoraDlg::OnTitleSpin(int nProposedChange) {
    if (!m_pTitleEdit->isEnabled())
        return;
    const int n = ParseLeadingInt(m_pTitleEdit->text());
    m_pTitleEdit->setText(TitleNumberText(StepTitleNumber(n, LexmoraSpinStep(nProposedChange), 100)));
    m_strTitleNo = m_pTitleEdit->text();
}

void CLexmoraDlg::OnLanguageCommand(unsigned nId) {
    if (m_catalogue.OnLanguageCommand(nId)) {
        InstallUiTranslation(m_catalogue);
        ApplyTexts();
    }
}

AboutTexts CLexmoraDlg::AboutBoxTexts() {
    return {GetLanguageText(QStringLiteral("Global"), QStringLiteral("Text[0]"), QStringLiteral("About Lexmora")),
            QStringLiteral("Lexmora") + GetVersionText(),
            GetLanguageText(QStringLiteral("Global"), QStringLiteral("Button[0]"), QStringLiteral("&OK"))};
}

void CLexmoraDlg::OnAbout() {
    CAboutDlg about(AboutBoxTexts(), this);
    about.exec();
}

void CLexmoraDlg::OnClose() {
    if (m_bBusy || !ConfirmDiscardChanges())
        return;
    UpdateDataFromControls();
    accept();
}

void CLexmoraDlg::reject() {
    if (m_bBusy)
        return;
    if (Prompts().AskYesNo(this, Text("Text[0]", "Whether to exit the Lexmora?"), MessageTitle()) == IUserPrompts::Answer::No)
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

void CLexmoraDlg::PlaySound(const QString& strFile, int nY) {
    ClosePlayWindow();
    if (!CPlayerView::HasSoundOutput()) {
        SetStatusText(QCoreApplication::translate("CLexmoraDlg", "The sound cannot be played: there is no sound output (is the sound server running?)."));
        return;
    }
    auto* pPlayer = new CPlayerView(this);
    m_hPlayWnd = pPlayer;
    // The bar goes when its sound has ended or cannot be played; a newer bar stays.
    connect(pPlayer, &CPlayerView::Ended, this, [this, pPlayer] {
        if (m_hPlayWnd == pPlayer)
            ClosePlayWindow();
    });
    connect(pPlayer, &CPlayerView::Failed, this, [this, pPlayer](const QString& strReason) {
        if (m_hPlayWnd != pPlayer)
            return;
        ClosePlayWindow();
        SetStatusText(QCoreApplication::translate("CLexmoraDlg", "The sound cannot be played: %1").arg(strReason));
    });
    pPlayer->move(kPlayerX, nY);
    pPlayer->show();
    pPlayer->raise();
    pPlayer->Play(strFile);
}

QList<int> CLexmoraDlg::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : m_lstSounds->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString CLexmoraDlg::GroupFolder() const {
    return m_project.GroupFolder(m_project.m_nSoundGroup);
}

void CLexmoraDlg::OnSetCover() {
    ClosePlayWindow();
    const QString strCover = ProjectFolder::CoverFile(m_project.m_strProjectFolder);
    const QList<int> rows = SelectedRows();
    QString strSource;
    QString strOid;
    if (rows.isEmpty()) {
        strSource = Prompts().OpenFile(this, Text("Text[22]", "MP3 file (*.mp3)|*.mp3||"), m_project.m_strProjectFolder);
        if (strSource.isEmpty())
            return;
    } else {
        const SoundRow& row = m_project.m_lstSounds.Row(rows.front());
        if (Prompts().AskYesNo(this, FormatText(Text("Text[21]", "Make sure that the number [%s] audio is set to cover the sound?"), {row.Oid()}),
                               MessageTitle()) != IUserPrompts::Answer::Yes)
            return;
        strSource = row.Path();
        strOid = row.Oid();
    }
    // Written beside the cover and renamed into place: a failed copy keeps the old cover.
    const bool bCopied = static_cast<bool>(ReplaceFile(strSource, strCover));
    ReloadProject();
    if (!bCopied) {
        SetStatusText(QCoreApplication::translate("CLexmoraDlg", "The cover was not changed: %1 could not be copied.")
                          .arg(strSource.isEmpty() ? strOid + QStringLiteral(".mp3") : strSource));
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
    const QList<int> rows = SelectedRows();
    auto* pUpdate = FindControl<QPushButton>(this, 1008);
    if (!rows.isEmpty()) {
        m_pOidEdit->clear();
        pUpdate->setText(Text("Button[23]", "Update"));
        pUpdate->setEnabled(rows.size() == 1);
        FindControl(this, 1005)->setEnabled(rows.size() == 1 && SelectedRowsHaveSound(true));
        FindControl(this, 1011)->setEnabled(SelectedRowsHaveSound(false));
        FindControl(this, 1015)->setEnabled(true);
    } else {
        for (int nId : {1008, 1011, 1005, 1015})
            FindControl(this, nId)->setEnabled(false);
    }
    ClosePlayWindow();
}

void CLexmoraDlg::OnOidChanged() {
    auto* pUpdate = FindControl<QPushButton>(this, 1008);
    if (!m_pOidEdit->text().isEmpty()) {
        pUpdate->setText(Text("Button[38]", "Add"));
        pUpdate->setEnabled(true);
    } else {
        pUpdate->setText(Text("Button[23]", "Update"));
    }
}

void CLexmoraDlg::OnAddOrUpdateSound() {
    if (!m_project.IsOpen())
        return;
    auto* pUpdate = FindControl<QPushButton>(this, 1008);
    const QString strOid = m_pOidEdit->text();
    auto finish = [&] {
        m_pOidEdit->clear();
        pUpdate->setEnabled(false);
    };
    QString strTarget;
    const bool bUpdate = strOid.isEmpty();
    if (!bUpdate) {
        const int nOid = ParseLeadingInt(strOid);
        if (nOid <= 0 || nOid >= 65233)
            return;
        const QString strName = QString::asprintf("%05d.mp3", nOid);
        m_pOidEdit->setText(strName.left(5));
        strTarget = ProjectFolder::FindFile(GroupFolder(), strName);
        if (Corvex::CheckFileExist(strTarget) &&
            Prompts().AskYesNo(this, FormatText(Text("Text[26]", "Project already exists audio file %s, whether overwrite?"), {strName}),
                               MessageTitle()) != IUserPrompts::Answer::Yes) {
            finish();
            return;
        }
    } else {
        const QList<int> rows = SelectedRows();
        if (rows.isEmpty()) {
            finish();
            return;
        }
        const SoundRow& row = m_project.m_lstSounds.Row(rows.front());
        strTarget = row.Path().isEmpty() ? ProjectFolder::FindFile(GroupFolder(), row.Oid() + QStringLiteral(".mp3")) : row.Path();
    }
    const QString strSource =
        Prompts().OpenFile(this, Text("Text[22]", "MP3 file (*.mp3)|*.mp3||"), m_project.m_strProjectFolder);
    if (strSource.isEmpty()) {
        if (bUpdate)
            finish();
        return;
    }
    CBusy busy(m_bBusy);
    Result added;
    {
        CProgressView view(this);
        added = ImportOneSound(strSource, strTarget, bUpdate, true, view);
        ::WaitMilliseconds(added ? 500 : 1500);
    }
    ReloadProject();
    if (!added)
        SetStatusText(QFileInfo(strTarget).fileName() + QStringLiteral(": ") + added.strError);
    finish();
    if (!bUpdate)
        m_pOidEdit->setFocus();
}

void CLexmoraDlg::OnDeleteSounds() {
    ClosePlayWindow();
    if (Prompts().AskYesNo(this, Text("Text[23]", "Make sure to delete the selected sounds?"), MessageTitle()) !=
        IUserPrompts::Answer::Yes)
        return;
    const int nMark = m_project.m_nSoundGroup == 0 ? SoundRow::kGroupA : SoundRow::kGroupB;
    std::vector<SoundRow> rows = m_project.m_lstSounds.Rows();
    const QList<int> selected = SelectedRows();
    m_lstSounds->clearSelection();
    QList<int> removed;
    for (int nRow : selected) {
        SoundRow& row = rows[static_cast<std::size_t>(nRow)];
        const QString strPath = row.Path();
        if (strPath.isEmpty())
            continue;
        if (Corvex::DeleteFileW(strPath)) {
            row.strColumns[static_cast<std::size_t>(nMark)].clear();
            (nMark == SoundRow::kGroupA ? row.strFileA : row.strFileB).clear();
            if (!row.HasA() && !row.HasB())
                removed.append(nRow);
            SetStatusText(strPath + Text("Text[24]", "Delete the sounds successfully!"));
        } else {
            SetStatusText(strPath + Text("Text[25]", "Delete the sounds failed!"));
        }
    }
    // The list is not reloaded: a row that keeps its other group's mark keeps its columns.
    for (qsizetype i = removed.size(); i-- > 0;)
        rows.erase(rows.begin() + removed[i]);
    m_project.m_lstSounds.SetRows(std::move(rows));
}

void CLexmoraDlg::OnRefresh() {
    ReloadProject();
    for (int nId : {1008, 1011, 1005, 1015})
        FindControl(this, nId)->setEnabled(false);
    ClosePlayWindow();
}

void CLexmoraDlg::OnGroupA() {
    m_project.m_nSoundGroup = 0;
    OnRefresh();
}

void CLexmoraDlg::OnGroupB() {
    if (!QFileInfo(ProjectFolder::GroupBFolder(m_project.m_strProjectFolder)).isDir())
        QDir().mkdir(m_project.m_strProjectFolder + QStringLiteral("B"));
    m_project.m_nSoundGroup = 1;
    OnRefresh();
}

void CLexmoraDlg::OnSelectAll() {
    m_lstSounds->selectAll();
}

void CLexmoraDlg::OnInvertSelection() {
    QItemSelectionModel* pSelection = m_lstSounds->selectionModel();
    const QAbstractItemModel* pModel = m_lstSounds->model();
    if (pModel->rowCount() == 0)
        return;
    const QItemSelection all(pModel->index(0, 0), pModel->index(pModel->rowCount() - 1, pModel->columnCount() - 1));
    pSelection->select(all, QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
}

void CLexmoraDlg::OnBatchAdd() {
    const QString strFolder = Prompts().PickFolder(this, Text("Text[32]", "Select the sound file folder"), QString());
    if (strFolder.isEmpty())
        return;
    const QList<ImportItem> items = QueueBatchImport(strFolder, GroupFolder(), [this](const QString& strName) {
        return Prompts().AskYesNo(this, FormatText(Text("Text[26]", "Project already exists audio file %s, whether overwrite?"), {strName}),
                                  MessageTitle()) == IUserPrompts::Answer::Yes;
    });
    if (items.isEmpty())
        return;
    const bool bNormalize = Prompts().AskYesNo(this, Text("Text[49]", "Automatically adjust the volume? The adjustment will take a long time!"),
                                               MessageTitle()) == IUserPrompts::Answer::Yes;
    CBusy busy(m_bBusy);
    SoundResults results;
    {
        CProgressView view(this);
        results = RunBatchImport(items, bNormalize, view);
        ::WaitMilliseconds(results.failures.isEmpty() ? 500 : 1500);
    }
    ReloadProject();
    if (!results.failures.isEmpty())
        SetStatusText(SoundFailureText(results, static_cast<int>(items.size()), kStatusNames));
}

void CLexmoraDlg::OnConvert() {
    UpdateDataFromControls();
    // Every selected row counts, also one without a sound in this group.
    QList<ConvertItem> items;
    for (int nRow : SelectedRows()) {
        const SoundRow& row = m_project.m_lstSounds.Row(nRow);
        items.append({row.Oid(), row.Path()});
    }
    ClosePlayWindow();
    CBusy busy(m_bBusy);
    SoundResults results;
    {
        CProgressView view(this);
        results = ConvertSounds(items, m_cbBitRate->currentText().chopped(5),
                                m_cbSampleRate->currentText().chopped(4), m_bAdjustVolume != 0,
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
    bool bRecorded = false;
    {
        // Busy meanwhile: the panel is modal, and its questions are windows of their own.
        CBusy busy(m_bBusy);
        CRecordPanel panel(m_project.m_nSoundGroup, m_project.m_strProjectFolder, this);
        panel.exec();
        bRecorded = panel.m_bRecorded;
    }
    if (bRecorded)
        ReloadProject();
}
