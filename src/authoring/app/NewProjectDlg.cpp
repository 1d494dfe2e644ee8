/*
 * Asks for a project's name and location and makes its folder. Each showing runs InitDialog, which
 * sets the texts, loads the stored location and lists what is there; OnBrowse changes and stores
 * the location and lists again. m_strName and m_strLocation hold the choice: PushToControls writes
 * them to the fields, OnNameChanged and OnOK read the fields back. OnOK checks the name, makes the
 * folders and accepts, or shows a problem and leaves the window open.
 */
#include "authoring/app/NewProjectDlg.h"

#include "authoring/app/NewProjectControl.h"
#include "authoring/project/ProjectList.h"
#include "package/SoundFolders.h"
#include "platform/Corvex.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"
#include "shared/ui/AppSupport.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/UserPrompts.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QShowEvent>
#include <QTableWidget>

#include <cerrno>
#include <cstring>

namespace {

// 302 x 229 dialog units.
constexpr int kWidth = 453;
// A unit counts as 1.5 pixels across and 1.625 down: 302 * 1.5 = 453, and 229 * 1.625 = 372.1, cut
// to 372.
constexpr int kHeight = 372;

const QString kSection = QStringLiteral("Project");
const QString kPathKey = QStringLiteral("Projects/Path");

QString ProjectText(const char* pKey, const char* pEnglish) {
    return GetLanguageText(kSection, QLatin1String(pKey), QString::fromUtf8(pEnglish));
}

// The folder and the language file come from the current catalogue when there is one, otherwise
// from the program's own path. The joining below adds no separator, so it relies on GetAppFilePath
// ending in one.
QString DefaultLocation() {
    if (const CLanguageCatalogue* pCatalogue = CurrentCatalogue())
        return DefaultProjectLocation(pCatalogue->ProgramFolder(), pCatalogue->m_strLanguageIni);
    const QString strProgramFolder = Corvex::GetAppFilePath();
    return DefaultProjectLocation(strProgramFolder,
                                  strProgramFolder + QStringLiteral("Language.ini"));
}

QString StoredLocation(const QString& strDefault) {
    // The default counts only while nothing is stored under the key; OnBrowse is what stores a
    // location.
    return ProgramSettings().value(kPathKey, strDefault).toString();
}

void StoreLocation(const QString& strLocation) {
    ProgramSettings().setValue(kPathKey, strLocation);
}

// A name that makes exactly one new folder inside the location: no path separator (which would
// make nested folders or leave the location), no NUL, and not one of the two special names.
bool IsSingleFolderName(const QString& strName) {
    // Only the exact names "." and ".." are refused, so ".drafts" passes, while "a/b" and "../a"
    // fail on the separator.
    return !strName.isEmpty() && !strName.contains(u'/') && !strName.contains(QChar(u'\0')) &&
           strName != QLatin1String(".") && strName != QLatin1String("..");
}

} // namespace

// Builds and connects the controls without their texts, which InitDialog sets at each showing.
CNewProjectDlg::CNewProjectDlg(QWidget* pParent) : QDialog(pParent) {
    setFixedSize(kWidth, kHeight);

    m_pNameLabel = new QLabel(this);
    SetControlId(m_pNameLabel, NewProjectControl::NameLabel);
    m_pName = new QLineEdit(this);
    SetControlId(m_pName, NewProjectControl::Name);
    m_pNameLabel->setBuddy(m_pName);

    m_pLocationLabel = new QLabel(this);
    SetControlId(m_pLocationLabel, NewProjectControl::LocationLabel);
    m_pLocation = new QLineEdit(this);
    SetControlId(m_pLocation, NewProjectControl::Location);
    m_pLocationLabel->setBuddy(m_pLocation);
    m_pBrowse = new QPushButton(this);
    SetControlId(m_pBrowse, NewProjectControl::Browse);
    // Push buttons in a QDialog are auto-default, so Enter would press this one while it has the
    // focus. With that off here and for Cancel, Enter goes to OK.
    m_pBrowse->setAutoDefault(false);

    m_pListLabel = new QLabel(this);
    SetControlId(m_pListLabel, NewProjectControl::ListLabel);

    m_lstProjects = new QTableWidget(0, 3, this);
    SetControlId(m_lstProjects, NewProjectControl::Projects);
    m_lstProjects->setSortingEnabled(false);
    m_lstProjects->setShowGrid(true);
    m_lstProjects->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lstProjects->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstProjects->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lstProjects->setWordWrap(false);
    m_lstProjects->verticalHeader()->hide();
    m_lstProjects->verticalHeader()->setDefaultSectionSize(m_lstProjects->fontMetrics().height() +
                                                           6);
    m_lstProjects->horizontalHeader()->setSectionsClickable(false);
    m_lstProjects->horizontalHeader()->setHighlightSections(false);
    m_lstProjects->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The name takes what the size and the time leave, so that the list never scrolls sideways.
    m_lstProjects->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_lstProjects->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_lstProjects->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_lstProjects->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lstProjects->setTextElideMode(Qt::ElideMiddle);

    m_pMessage = new QLabel(this);
    SetControlId(m_pMessage, NewProjectControl::Message);
    // The message can carry the system's own words; as plain text nothing in them is taken for
    // markup.
    m_pMessage->setTextFormat(Qt::PlainText);
    m_pMessage->setWordWrap(true);

    m_pOK = new QPushButton(this);
    SetControlId(m_pOK, NewProjectControl::OK);
    m_pOK->setDefault(true);
    // Stays off until there is a name; OnNameChanged and InitDialog switch it.
    m_pOK->setEnabled(false);
    m_pCancel = new QPushButton(this);
    SetControlId(m_pCancel, NewProjectControl::Cancel);
    m_pCancel->setAutoDefault(false);

    connect(m_pName, &QLineEdit::textChanged, this, &CNewProjectDlg::OnNameChanged);
    connect(m_pBrowse, &QPushButton::clicked, this, &CNewProjectDlg::OnBrowse);
    connect(m_pOK, &QPushButton::clicked, this, &CNewProjectDlg::OnOK);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* pLayout = new QGridLayout(this);
    pLayout->setContentsMargins(11, 11, 11, 11);
    pLayout->setHorizontalSpacing(6);
    pLayout->setVerticalSpacing(6);
    pLayout->addWidget(m_pNameLabel, 0, 0);
    pLayout->addWidget(m_pName, 0, 1, 1, 2);
    pLayout->addWidget(m_pLocationLabel, 1, 0);
    pLayout->addWidget(m_pLocation, 1, 1);
    pLayout->addWidget(m_pBrowse, 1, 2);
    pLayout->addItem(new QSpacerItem(0, 4), 2, 0);
    pLayout->addWidget(m_pListLabel, 3, 0, 1, 3);
    pLayout->addWidget(m_lstProjects, 4, 0, 1, 3);
    pLayout->addWidget(m_pMessage, 5, 0, 1, 3);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch(1);
    pButtons->addWidget(m_pOK);
    pButtons->addWidget(m_pCancel);
    pLayout->addLayout(pButtons, 6, 0, 1, 3);
    pLayout->setColumnStretch(1, 1);
    pLayout->setRowStretch(4, 1);
}

void CNewProjectDlg::showEvent(QShowEvent* pEvent) {
    // A restore by the window manager is not a new start.
    if (!pEvent->spontaneous())
        InitDialog();
    QDialog::showEvent(pEvent);
}

// Prepares the window for a new showing. The location has to be loaded before the fields and the
// list are filled from it. m_strName is not cleared, so a name from an earlier showing comes back.
void CNewProjectDlg::InitDialog() {
    setWindowTitle(ProjectText("Title", "Create Project"));
    m_pNameLabel->setText(ProjectText("Button[0]", "Name:"));
    m_pLocationLabel->setText(ProjectText("Button[1]", "Path:"));
    m_pBrowse->setText(ProjectText("Button[2]", "&Browse..."));
    m_pListLabel->setText(ProjectText("Button[3]", "This location is already a list of projcts:"));
    m_lstProjects->setHorizontalHeaderLabels({ProjectText("Button[4]", "Project Name"),
                                              ProjectText("Button[5]", "Project Size"),
                                              ProjectText("Button[6]", "Update Time")});
    m_pOK->setText(GetLanguageText(QStringLiteral("Global"), QStringLiteral("Button[0]"),
                                   QStringLiteral("&OK")));
    m_pCancel->setText(GetLanguageText(QStringLiteral("Global"), QStringLiteral("Button[1]"),
                                       QStringLiteral("&Cancel")));
    m_pMessage->clear();

    m_strLocation = StoredLocation(DefaultLocation());
    // The usual place may not exist yet on a fresh installation; a failure shows as an empty list.
    Corvex::CreateDirectoryW(m_strLocation);
    PushToControls();
    // Set by hand because textChanged is sent only when the text differs: pushing an empty name
    // into an empty field calls nothing.
    m_pOK->setEnabled(!m_strName.isEmpty());
    ListProjects(m_strLocation);
    m_pName->setFocus();
}

void CNewProjectDlg::PushToControls() {
    // This calls OnNameChanged when the text differs, which writes the same name back to
    // m_strName.
    m_pName->setText(m_strName);
    m_pLocation->setText(m_strLocation);
}

void CNewProjectDlg::ListProjects(const QString& strLocation) {
    m_lstProjects->clearContents();
    // Dropping the rows also deletes their items, which the table owns.
    m_lstProjects->setRowCount(0);
    const QList<ProjectListRow> rows =
        ListProjectFolders(strLocation, ProjectText("Text[3]", "No project directory"));
    // The rows must exist before setItem, which does not take an item for a row outside the table.
    m_lstProjects->setRowCount(static_cast<int>(rows.size()));
    for (int nRow = 0; nRow < rows.size(); ++nRow) {
        const ProjectListRow& row = rows[nRow];
        m_lstProjects->setItem(nRow, 0, new QTableWidgetItem(row.strName));
        m_lstProjects->setItem(nRow, 1, new QTableWidgetItem(row.strSize));
        m_lstProjects->setItem(nRow, 2, new QTableWidgetItem(row.strTime));
    }
}

void CNewProjectDlg::OnNameChanged(const QString& strText) {
    m_strName = strText;
    m_pOK->setEnabled(!m_strName.isEmpty());
}

void CNewProjectDlg::OnBrowse() {
    // The picker starts from m_strLocation; a path typed into the field gets there only in OnOK.
    QString strFolder = Prompts().PickFolder(
        this, ProjectText("Button[7]", "Select the project path:"), m_strLocation);
    if (strFolder.isEmpty()) // cancelled: the old location stays
        return;
    // OnOK and the list work with a location that ends in a separator: "/home/books" becomes
    // "/home/books/".
    if (!strFolder.endsWith(u'/'))
        strFolder += u'/';
    m_strLocation = strFolder;
    // Stored at once, so the new location is remembered even when the window is then cancelled.
    StoreLocation(m_strLocation);
    ListProjects(m_strLocation);
    // The name field is written too, but m_strName follows each edit, so what the user typed is
    // kept.
    PushToControls();
}

void CNewProjectDlg::OnOK() {
    // Both fields are read again here, as no signal reports edits of the location.
    m_strName = m_pName->text();
    m_strLocation = m_pLocation->text();
    if (m_strName.isEmpty()) // OK is disabled then; Enter must not get through either
        return;
    if (!m_strLocation.endsWith(u'/'))
        m_strLocation += u'/';
    // "/home/books/" and "Tale" give "/home/books/Tale"; without the separator added above the two
    // names would run together.
    const QString strFolder = m_strLocation + m_strName;
    // Tested ahead of the folder itself: ".." would name the parent, which exists, and the user
    // would be asked about reusing it.
    const bool bUsableName = IsSingleFolderName(m_strName);

    if (bUsableName && Corvex::CheckDirectoryExist(strFolder)) {
        // The folder is reused as it is; nothing in it is deleted.
        const IUserPrompts::Answer answer = Prompts().AskYesNo(
            this,
            ProjectText("Text[0]", "Current directory already exists, overwrite this directory?"),
            LexmoraMessageTitle());
        if (answer == IUserPrompts::Answer::No) {
            // After a No the window stays open with the name still in its field, ready to be
            // changed.
            ShowProblem(
                ProjectText("Text[1]", "Current directory already exists, please try again!"));
            return;
        }
    } else if (!bUsableName) {
        // Shares its first line with the failure of making the folder below; the second line tells
        // the two apart.
        ShowProblem(ProjectText("Text[2]", "Create project directory failed, please try again!") +
                    u'\n' +
                    QCoreApplication::translate("CNewProjectDlg",
                                                "The name must be one folder's name: without "
                                                "\"/\", and neither \".\" nor \"..\"."));
        return;
    } else if (!Corvex::CreateDirectoryW(strFolder)) {
        // The system's reason on a line of its own: the folder the user named may be missing, a
        // file, or one the user may not write in.
        const int nErrno = errno;
        ShowProblem(ProjectText("Text[2]", "Create project directory failed, please try again!") +
                    u'\n' + QString::fromLocal8Bit(std::strerror(nErrno)));
        return;
    }
    // Group B keeps its sounds in a folder of its own; it may be there already.
    Corvex::CreateDirectoryW(strFolder + u'/' + SoundFolders::GroupBFolderName());
    // Reached with a new folder as well as a reused one. The two members keep the choice after the
    // window closes, the location ending in "/".
    accept();
}

// Shows the problem inside the window and puts the cursor back into the name. The text stays until
// the next problem or the next showing, where InitDialog clears it.
void CNewProjectDlg::ShowProblem(const QString& strText) {
    m_pMessage->setText(strText);
    m_pName->setFocus();
}
