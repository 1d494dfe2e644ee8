/*
 * Drives the authoring program's small windows (progress, OID, about, new project) through their
 * real controls and checks what they show, what they leave in their members and what they do on
 * disk. The fixture gives each test a temporary folder, a catalogue in a chosen language and empty
 * settings. A test prepares files, settings and queued answers first, then makes and shows the
 * window, works its controls by id and looks at the result. Questions go to the scripted prompts
 * in m_prompts, so no box waits for a user. Two shared helpers, the file filter and the copy
 * progress, are checked with worked values.
 */
#include "authoring/app/LexmoraDlg.h"
#include "authoring/app/NewProjectControl.h"
#include "authoring/app/NewProjectDlg.h"
#include "authoring/app/ProgressControl.h"
#include "authoring/app/ProgressDlg.h"
#include "authoring/app/PutCodeControl.h"
#include "authoring/app/PutCodeDialog.h"
#include "shared/IniFile.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LanguageSettings.h"
#include "shared/ui/AboutDlg.h"
#include "shared/ui/AppSupport.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/UserPrompts.h"
#include "support/TestFiles.h"
#include "support/WindowTest.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The settings entry in which the new project window keeps the folder chosen with Browse. Tests
// write it to play an earlier choice and read it to see whether a new one was stored.
const QString kPathKey = QStringLiteral("Projects/Path");

// The caller owns the object. The uses below wrap it in a unique_ptr that ends with the statement,
// so that a change is handed over before a window reads the settings. It needs the application
// name that SetUpTestSuite sets.
QSettings* NewSettings() {
    return new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvi"),
                         QCoreApplication::applicationName());
}

// The windows on a program folder of their own, with the texts of one language, queued answers
// and settings that start empty.
class DialogsTest : public WindowTest {
protected:
    static void SetUpTestSuite() {
        // Settings go to a folder of the test run, whatever the main function chose.
        static QTemporaryDir settings;
        // The path counts only for QSettings objects made afterwards, so it is set before the
        // first test makes one. The folder is static because all tests of the suite share it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        QCoreApplication::setOrganizationName(QStringLiteral("Quorvi"));
        QCoreApplication::setApplicationName(QStringLiteral("lexmora-test"));
    }

    // Only the path, with its final "/" so that names can be appended directly; calling it makes
    // no folder.
    QString Location() const { return m_dir.path() + QStringLiteral("/projects/"); }

    void SetUp() override {
        // A failed ASSERT here ends SetUp, and the test body is then not run, so no test works on
        // a folder that could not be made.
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(m_dir.path() + QStringLiteral("/tmp")));
        WindowTest::SetUp();
        UseLanguage(2); // the catalogue's files in a folder of their own
        // The settings file is shared by the whole suite: a location stored by one test would
        // otherwise be the starting folder of the next. TearDown clears it again for whatever runs
        // after the last test.
        std::unique_ptr<QSettings>(NewSettings())->clear();
    }

    void TearDown() override {
        WindowTest::TearDown();
        std::unique_ptr<QSettings>(NewSettings())->clear();
    }

    // 0 Simplified Chinese, 1 Traditional Chinese, 2 English.
    void UseLanguage(int nLanguage) {
        // The qualified name is needed: this one-argument function hides the base's, and the
        // base's takes the folder for the catalogue's files as well.
        WindowTest::UseLanguage(nLanguage, m_dir.path() + QStringLiteral("/tmp/"));
    }

    static void StoreLocation(const QString& strLocation) {
        std::unique_ptr<QSettings>(NewSettings())->setValue(kPathKey, strLocation);
    }
    static QVariant StoredLocation() {
        return std::unique_ptr<QSettings>(NewSettings())->value(kPathKey);
    }

    // The list as "name|size|time" rows.
    static QStringList Rows(const CNewProjectDlg& dialog) {
        // Rows come in the order the table shows them, so a comparison checks sorting and texts at
        // once. Each row must have all three cells filled, since item() gives null for a cell
        // without an item.
        QStringList rows;
        const QTableWidget* pList = dialog.m_lstProjects;
        for (int nRow = 0; nRow < pList->rowCount(); ++nRow) {
            rows.append(pList->item(nRow, 0)->text() + u'|' + pList->item(nRow, 1)->text() + u'|' +
                        pList->item(nRow, 2)->text());
        }
        return rows;
    }

    // Takes the windows' control enums as well as plain numbers, which the about window uses. A
    // failed ASSERT leaves only this helper, not the calling test. Clicking a disabled button does
    // nothing, as for a user.
    template <typename Id> static void Click(const QWidget* pDialog, Id id) {
        QPushButton* pButton = FindControl<QPushButton>(pDialog, id);
        ASSERT_NE(pButton, nullptr) << static_cast<int>(id);
        pButton->click();
    }

    static void SetModified(const QString& strPath, const QDateTime& time) {
        // Setting a file's time needs the file open; ReadWrite leaves its contents as they are,
        // whereas WriteOnly alone would empty it.
        QFile file(strPath);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
};

// --- shared helpers -------------------------------------------------------------------------

TEST_F(DialogsTest, VersionTextIsTheFourNumberVersion) {
    EXPECT_EQ(GetVersionText(), QStringLiteral(" V1.1.0.4"));
}

TEST(FileFilterTest, EachPatternIsShownOnce) {
    // The cases cover a description that names its pattern, one beyond ASCII, a filter ending in a
    // single "|", one whose description lacks its patterns, and two pairs in one filter.
    const struct {
        const char* pCatalogue;
        const char* pQt;
    } cases[] = {
        {"MP3 file (*.mp3)|*.mp3||", "MP3 file (*.mp3)"},
        {"MP3 文件 (*.mp3)|*.mp3||", "MP3 文件 (*.mp3)"},
        {"Tali installation file (*.dcb)|*.dcb|", "Tali installation file (*.dcb)"},
        {"Sounds|*.mp3;*.wav||", "Sounds (*.mp3 *.wav)"},
        {"A (*.a)|*.a|B|*.b||", "A (*.a);;B (*.b)"},
    };
    // The texts are compared as std::string so that a failure prints them readably, and the trace
    // names the case that failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pCatalogue);
        EXPECT_EQ(QtFilterFromCatalogue(QString::fromUtf8(c.pCatalogue)).toStdString(),
                  std::string(c.pQt));
    }
}

TEST_F(DialogsTest, CopyProgressShowsTruncatedPercentages) {
    QProgressBar bar;
    bar.setRange(0, 100);
    bar.setValue(7);
    // With a total of 0 no percentage can be worked out; the 7 set above shows that the bar is
    // left alone, not reset to 0.
    CopyProgressRoutine(0, 5, &bar); // nothing known yet: the bar stays
    EXPECT_EQ(bar.value(), 7);
    CopyProgressRoutine(200, 50, &bar);
    EXPECT_EQ(bar.value(), 25);
    // 2 of 3 is 66.67 percent: the fraction is dropped, not rounded up to 67.
    CopyProgressRoutine(3, 2, &bar);
    EXPECT_EQ(bar.value(), 66);
    // Sizes beyond 32 bits: 5 of 10 GiB, 4 GiB - 1 of 8 GiB.
    CopyProgressRoutine(std::int64_t{10} << 30, std::int64_t{5} << 30, &bar);
    EXPECT_EQ(bar.value(), 50);
    // One byte short of half is 49.99 percent, which must not show as 50. The total of 8 GiB would
    // be 0 if it were cut to 32 bits, so this also guards the width of the arithmetic.
    CopyProgressRoutine(std::int64_t{8} << 30, (std::int64_t{4} << 30) - 1, &bar);
    EXPECT_EQ(bar.value(), 49);
    CopyProgressRoutine(1000, 1000, &bar);
    EXPECT_EQ(bar.value(), 100);
    CopyProgressRoutine(1000, 1000, nullptr); // no bar: only the events are handled
}

// --- progress window ------------------------------------------------------------------------

TEST_F(DialogsTest, ProgressWindowHasItsControlsAndShowsTexts) {
    CProgressDlg dialog;
    dialog.setWindowTitle(QStringLiteral("Progress Prompts"));
    EXPECT_EQ(dialog.size(), QSize(321, 137));
    EXPECT_FALSE(dialog.isModal());
    // CustomizeWindowHint turns off the default title bar buttons, so only the title asked for
    // remains: the user has neither a close button nor a system menu with which to end a running
    // job's window.
    EXPECT_TRUE(dialog.windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowTitleHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowSystemMenuHint);

    auto* pHeading = FindControl<QLabel>(&dialog, ProgressControl::Heading);
    auto* pDetail = FindControl<QLabel>(&dialog, ProgressControl::Detail);
    ASSERT_NE(pHeading, nullptr);
    ASSERT_NE(pDetail, nullptr);
    // The member that the program moves forward and the control found by its id must be one and
    // the same bar.
    EXPECT_EQ(FindControl<QProgressBar>(&dialog, ProgressControl::Bar), dialog.m_progress);
    EXPECT_FALSE(pHeading->wordWrap());
    EXPECT_TRUE(pDetail->wordWrap());
    // A long file name may wrap, so the label has to have room for three lines from the start.
    EXPECT_GE(pDetail->height(), pDetail->fontMetrics().lineSpacing() * 3);

    // Without a window to centre over the call must still be harmless.
    dialog.CenterOver(nullptr);
    dialog.show();
    dialog.SetHeading(QStringLiteral("Building Smart Tali file"));
    dialog.SetDetail(QStringLiteral("00001.mp3 is converted (1/3)"));
    EXPECT_EQ(pHeading->text(), QStringLiteral("Building Smart Tali file"));
    EXPECT_EQ(pDetail->text(), QStringLiteral("00001.mp3 is converted (1/3)"));
    // The heading is a label of its own: setting it leaves the window title given by the caller
    // alone.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Progress Prompts"));
}

TEST_F(DialogsTest, ProgressWindowIgnoresEscapeButClosesForTheCaller) {
    QWidget parent;
    parent.setGeometry(100, 100, 600, 400);
    parent.show();
    CProgressDlg dialog(&parent);
    dialog.CenterOver(&parent);
    dialog.show();
    // A plain QDialog rejects itself on Escape; this one has to stay, as the work behind it goes
    // on. The close() call below is the caller's own way to end it and must still work.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
}

// --- OID window -----------------------------------------------------------------------------

TEST_F(DialogsTest, PutCodeShowsMembersAndTexts) {
    CPutCodeDialog dialog;
    EXPECT_EQ(dialog.size(), QSize(179, 130));
    // The members are the window's input: they are set before show(), which carries them into the
    // controls. Each differs from its starting value, so a window that ignored them would fail the
    // checks below.
    dialog.m_strOid = QStringLiteral("00042");
    dialog.m_bOverwrite = false;
    dialog.m_nGroup = 1;
    dialog.show();

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Enter OID"));
    EXPECT_EQ(FindControl<QLabel>(&dialog, PutCodeControl::OidLabel)->text(),
              QStringLiteral("OID:"));
    EXPECT_EQ(FindControl<QLineEdit>(&dialog, PutCodeControl::Oid)->text(),
              QStringLiteral("00042"));
    auto* pOverwrite = FindControl<QCheckBox>(&dialog, PutCodeControl::Overwrite);
    ASSERT_NE(pOverwrite, nullptr);
    EXPECT_EQ(pOverwrite->text(), QStringLiteral("OID already exists, overwrite it!"));
    EXPECT_FALSE(pOverwrite->isChecked());
    EXPECT_EQ(FindControl<QRadioButton>(&dialog, PutCodeControl::GroupA)->text(),
              QStringLiteral("GroupA"));
    EXPECT_EQ(FindControl<QRadioButton>(&dialog, PutCodeControl::GroupB)->text(),
              QStringLiteral("GroupB"));
    // The group is an index: 0 is GroupA, 1 is GroupB, and exactly one of the two buttons is
    // checked.
    EXPECT_FALSE(FindControl<QRadioButton>(&dialog, PutCodeControl::GroupA)->isChecked());
    EXPECT_TRUE(FindControl<QRadioButton>(&dialog, PutCodeControl::GroupB)->isChecked());
    EXPECT_EQ(FindControl<QPushButton>(&dialog, PutCodeControl::OK)->text(), QStringLiteral("&OK"));
    EXPECT_EQ(FindControl<QPushButton>(&dialog, PutCodeControl::Cancel)->text(),
              QStringLiteral("&Cancel"));
}

TEST_F(DialogsTest, PutCodeOkReadsTheControlsBack) {
    CPutCodeDialog dialog;
    dialog.show();
    // Without any member set the window offers group A with overwriting on, which is what most of
    // the checks further down depart from.
    EXPECT_TRUE(FindControl<QRadioButton>(&dialog, PutCodeControl::GroupA)->isChecked()); // group 0
    EXPECT_TRUE(
        FindControl<QCheckBox>(&dialog, PutCodeControl::Overwrite)->isChecked()); // overwrite 1

    auto* pOid = FindControl<QLineEdit>(&dialog, PutCodeControl::Oid);
    pOid->clear();
    // Typed key by key: "a" and "-" are dropped, 1, 2, 3, 4 and 5 go in, and 6 and 7 find the edit
    // full, which leaves "12345".
    QTest::keyClicks(pOid, QStringLiteral("1a2-34567")); // digits only, five at most
    EXPECT_EQ(pOid->text(), QStringLiteral("12345"));
    FindControl<QCheckBox>(&dialog, PutCodeControl::Overwrite)->click();
    FindControl<QRadioButton>(&dialog, PutCodeControl::GroupB)->click();
    EXPECT_FALSE(FindControl<QRadioButton>(&dialog, PutCodeControl::GroupA)->isChecked());
    // OK is the step that copies the controls into the members; until then the members keep what
    // the caller put there.
    Click(&dialog, PutCodeControl::OK);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.m_strOid, QStringLiteral("12345"));
    EXPECT_FALSE(dialog.m_bOverwrite);
    EXPECT_EQ(dialog.m_nGroup, 1);
}

TEST_F(DialogsTest, PutCodeOkAcceptsAnEmptyOidAndGroupA) {
    CPutCodeDialog dialog;
    // Both members start away from the expected end values, so an empty OID and group 0 afterwards
    // can only come from the controls.
    dialog.m_strOid = QStringLiteral("7");
    dialog.m_nGroup = 1;
    // A modal run, as the callers use it.
    QTimer::singleShot(0, &dialog, [&] {
        // Runs inside exec(), whose event loop fires the zero timer once the window is up. Code
        // placed after exec() would come too late, since exec() returns only when the window has
        // closed.
        FindControl<QLineEdit>(&dialog, PutCodeControl::Oid)->clear();
        FindControl<QRadioButton>(&dialog, PutCodeControl::GroupA)->click();
        Click(&dialog, PutCodeControl::OK);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strOid, QString());
    EXPECT_EQ(dialog.m_nGroup, 0);
    EXPECT_TRUE(dialog.m_bOverwrite);
}

TEST_F(DialogsTest, PutCodeCancelLeavesTheMembers) {
    CPutCodeDialog dialog;
    dialog.m_strOid = QStringLiteral("123");
    dialog.m_bOverwrite = true;
    dialog.m_nGroup = 0;
    dialog.show();
    // Every control gets a value other than its member's, so a Cancel that copied even one of them
    // would be noticed.
    FindControl<QLineEdit>(&dialog, PutCodeControl::Oid)->setText(QStringLiteral("999"));
    FindControl<QCheckBox>(&dialog, PutCodeControl::Overwrite)->setChecked(false);
    FindControl<QRadioButton>(&dialog, PutCodeControl::GroupB)->setChecked(true);
    Click(&dialog, PutCodeControl::Cancel);

    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.m_strOid, QStringLiteral("123"));
    EXPECT_TRUE(dialog.m_bOverwrite);
    EXPECT_EQ(dialog.m_nGroup, 0);

    // Shown again, the window starts from the members, not from what was typed before.
    dialog.show();
    EXPECT_EQ(FindControl<QLineEdit>(&dialog, PutCodeControl::Oid)->text(), QStringLiteral("123"));
    EXPECT_TRUE(FindControl<QRadioButton>(&dialog, PutCodeControl::GroupA)->isChecked());
}

TEST_F(DialogsTest, PutCodeTextsFollowTheLanguage) {
    // The language is chosen before the window is made, so that the window picks up its texts from
    // the new catalogue.
    UseLanguage(0);
    CPutCodeDialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("输入 OID"));
    EXPECT_EQ(FindControl<QPushButton>(&dialog, PutCodeControl::Cancel)->text(),
              QStringLiteral("取消(&C)"));
}

TEST_F(DialogsTest, PutCodeAskedAgainShowsWhyAboveTheButtons) {
    CPutCodeDialog dialog;
    dialog.show();
    // Without a reason the label is hidden and takes no room, so the window keeps the size it has
    // in PutCodeShowsMembersAndTexts.
    EXPECT_FALSE(FindControl<QLabel>(&dialog, PutCodeControl::Reason)->isVisible());
    EXPECT_EQ(dialog.size(), QSize(179, 130));
    dialog.hide();

    const QString strReason = QStringLiteral("The OID must be a number from 1 to 65232.");
    // 0 lies outside the 1 to 65232 of the message. The window is the same object shown a second
    // time: it must read the refused number and the reason afresh at show().
    dialog.m_strOid = QStringLiteral("0");
    dialog.m_strReason = strReason;
    dialog.show();
    auto* pReason = FindControl<QLabel>(&dialog, PutCodeControl::Reason);
    ASSERT_TRUE(pReason->isVisible());
    EXPECT_EQ(pReason->text(), strReason);
    EXPECT_EQ(FindControl<QLineEdit>(&dialog, PutCodeControl::Oid)->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.width(), 179);
    // The window grows by what the wrapped reason needs, and nothing overlaps.
    EXPECT_GE(pReason->height(), pReason->heightForWidth(pReason->width()));
    // From top to bottom the order is group buttons, reason, OK; the strict comparisons here and
    // below rule out even a shared row of pixels.
    EXPECT_LT(pReason->geometry().bottom(),
              FindControl<QPushButton>(&dialog, PutCodeControl::OK)->geometry().top());
    EXPECT_GT(pReason->geometry().top(),
              FindControl<QRadioButton>(&dialog, PutCodeControl::GroupA)->geometry().bottom());
}

// --- about window ---------------------------------------------------------------------------

TEST_F(DialogsTest, AboutShowsNameAndVersion) {
    CAboutDlg dialog(CLexmoraDlg::AboutBoxTexts());
    EXPECT_EQ(dialog.size(), QSize(323, 151));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Lexmora"));
    // This window's controls are found by plain numbers: 1024 is the line with name and version, 1
    // the OK button.
    EXPECT_EQ(FindControl<QLabel>(&dialog, 1024)->text(), QStringLiteral("Lexmora V1.1.0.4"));
    EXPECT_EQ(FindControl<QPushButton>(&dialog, 1)->text(), QStringLiteral("&OK"));
    dialog.show();
    Click(&dialog, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

// --- new project window ---------------------------------------------------------------------

TEST_F(DialogsTest, NewProjectStartsInSmartDataOfTheProgramFolder) {
    CNewProjectDlg dialog;
    EXPECT_EQ(dialog.size(), QSize(453, 372));
    dialog.show();
    // With nothing stored and no installed location the window falls back to SmartData beside the
    // program, and makes that folder itself, as the check for a directory below shows.
    const QString strDefault = ProgramFolder() + QStringLiteral("SmartData/");
    EXPECT_EQ(dialog.m_strLocation, strDefault);
    EXPECT_TRUE(QFileInfo(strDefault).isDir());
    EXPECT_EQ(FindControl<QLineEdit>(&dialog, NewProjectControl::Location)->text(), strDefault);
    EXPECT_EQ(FindControl<QLineEdit>(&dialog, NewProjectControl::Name)->text(), QString());
    EXPECT_EQ(dialog.m_lstProjects->rowCount(), 0);
    EXPECT_FALSE(StoredLocation().isValid()); // only Browse stores a location

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create Project"));
    EXPECT_EQ(FindControl<QLabel>(&dialog, NewProjectControl::NameLabel)->text(),
              QStringLiteral("Name:"));
    EXPECT_EQ(FindControl<QLabel>(&dialog, NewProjectControl::LocationLabel)->text(),
              QStringLiteral("Path:"));
    EXPECT_EQ(FindControl<QPushButton>(&dialog, NewProjectControl::Browse)->text(),
              QStringLiteral("&Browse..."));
    EXPECT_EQ(FindControl<QLabel>(&dialog, NewProjectControl::ListLabel)->text(),
              QStringLiteral("This location is already a list of projcts:"));
    EXPECT_EQ(FindControl<QLabel>(&dialog, NewProjectControl::Message)->text(), QString());
    EXPECT_EQ(FindControl<QPushButton>(&dialog, NewProjectControl::Cancel)->text(),
              QStringLiteral("&Cancel"));
    auto* pOK = FindControl<QPushButton>(&dialog, NewProjectControl::OK);
    EXPECT_EQ(pOK->text(), QStringLiteral("&OK"));
    // Being the default button, OK also answers the Enter key pressed in one of the edits.
    EXPECT_TRUE(pOK->isDefault());

    QTableWidget* pList = FindControl<QTableWidget>(&dialog, NewProjectControl::Projects);
    ASSERT_EQ(pList, dialog.m_lstProjects);
    EXPECT_FALSE(pList->isSortingEnabled());
    EXPECT_TRUE(pList->showGrid());
    EXPECT_EQ(pList->selectionBehavior(), QAbstractItemView::SelectRows);
    ASSERT_EQ(pList->columnCount(), 3);
    EXPECT_EQ(pList->horizontalHeaderItem(0)->text(), QStringLiteral("Project Name"));
    EXPECT_EQ(pList->horizontalHeaderItem(1)->text(), QStringLiteral("Project Size"));
    EXPECT_EQ(pList->horizontalHeaderItem(2)->text(), QStringLiteral("Update Time"));
    // Empty or full, the list never scrolls sideways.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pList->columnWidth(0) > 0; }));
    // The wait above is for the columns to be given their widths once the window is up; only then
    // does their sum say anything about fitting the visible part of the list.
    EXPECT_LE(pList->columnWidth(0) + pList->columnWidth(1) + pList->columnWidth(2),
              pList->viewport()->width());
    EXPECT_FALSE(pList->horizontalScrollBar()->isVisible());
}

TEST_F(DialogsTest, NewProjectTakesTheInstalledLocationFromLanguageIni) {
    const QString strInstalled = m_dir.path() + QStringLiteral("/installed/");
    // Language.ini names the installed folder under the program's own name. The settings were
    // cleared in SetUp, so no stored location stands in the way. The folder does not exist yet;
    // the window has to make it.
    ASSERT_TRUE(WriteProfileString(QStringLiteral("Install"), QStringLiteral("Lexmora"),
                                   strInstalled, m_pCatalogue->m_strLanguageIni));
    CNewProjectDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.m_strLocation, strInstalled);
    EXPECT_TRUE(QFileInfo(strInstalled).isDir());
}

TEST_F(DialogsTest, NewProjectListsTheFoldersNewestFirst) {
    // Alpha holds a project; Beta is empty; gamma holds other files only. A plain file is no row.
    ASSERT_TRUE(WriteTestFile(Location() + QStringLiteral("Alpha/Alpha.LMP"), QByteArray(48, 'x')));
    ASSERT_TRUE(
        WriteTestFile(Location() + QStringLiteral("Alpha/00001.mp3"), PatternBytes(2000, 1)));
    ASSERT_TRUE(
        WriteTestFile(Location() + QStringLiteral("Alpha/B/00001.mp3"), PatternBytes(1000, 2)));
    ASSERT_TRUE(QDir().mkpath(Location() + QStringLiteral("Beta")));
    ASSERT_TRUE(WriteTestFile(Location() + QStringLiteral("gamma/notes.txt"), "text"));
    ASSERT_TRUE(WriteTestFile(Location() + QStringLiteral("loose.lmp"), "text"));
    const QDateTime changed(QDate(2021, 3, 4), QTime(5, 6, 7));
    // A fixed time gives the third column an exact expected text. It is set on the project file
    // itself, since that is the time the row shows.
    SetModified(Location() + QStringLiteral("Alpha/Alpha.LMP"), changed);
    StoreLocation(Location());

    CNewProjectDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.m_strLocation, Location());
    // Alpha's size counts all its files, those in B too: 48 + 2000 + 1000 = 3048 bytes, divided by
    // 1024 gives 2.98 KB. Its project file is found although the extension is in capitals. Folders
    // without a project show dashes and a text in place of size and time, even gamma, which does
    // hold a file.
    EXPECT_EQ(Rows(dialog), (QStringList{QStringLiteral("gamma|----|No project directory"),
                                         QStringLiteral("Beta|----|No project directory"),
                                         QStringLiteral("Alpha|2.98 KB|2021-03-04 05:06:07")}));
}

TEST_F(DialogsTest, NewProjectShowsAnEmptyProjectWithoutSize) {
    // The project file exists but has 0 bytes. The folder still counts as a project, so it gets a
    // time in the last column, while the size shows the same dashes as a folder without a project.
    ASSERT_TRUE(WriteTestFile(Location() + QStringLiteral("Empty/Empty.lmp"), QByteArray()));
    StoreLocation(Location());
    CNewProjectDlg dialog;
    dialog.show();
    ASSERT_EQ(dialog.m_lstProjects->rowCount(), 1);
    EXPECT_EQ(dialog.m_lstProjects->item(0, 0)->text(), QStringLiteral("Empty"));
    EXPECT_EQ(dialog.m_lstProjects->item(0, 1)->text(), QStringLiteral("----"));
    EXPECT_NE(dialog.m_lstProjects->item(0, 2)->text(), QStringLiteral("No project directory"));
}

TEST_F(DialogsTest, NewProjectOkIsEnabledOnlyWithAName) {
    StoreLocation(Location());
    CNewProjectDlg dialog;
    dialog.show();
    auto* pOK = FindControl<QPushButton>(&dialog, NewProjectControl::OK);
    auto* pName = FindControl<QLineEdit>(&dialog, NewProjectControl::Name);
    EXPECT_FALSE(pOK->isEnabled());
    QTest::keyClicks(pName, QStringLiteral("B"));
    EXPECT_TRUE(pOK->isEnabled());
    // The member follows the edit at each key, and the button with it, not only when OK is
    // pressed.
    EXPECT_EQ(dialog.m_strName, QStringLiteral("B"));
    QTest::keyClick(pName, Qt::Key_Backspace);
    EXPECT_FALSE(pOK->isEnabled());
    EXPECT_EQ(dialog.m_strName, QString());
    // Enter on the empty name does not get past the disabled button.
    QTest::keyClick(pName, Qt::Key_Return);
    // With OK disabled, Enter must have no other way to accept the window, or a project without a
    // name would be made.
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(DialogsTest, NewProjectMakesTheFolderWithGroupB) {
    // The stored folder is not made by this test, so the window has to make it before "My Book"
    // and its group B folder can go in.
    StoreLocation(Location());
    CNewProjectDlg dialog;
    dialog.show();
    FindControl<QLineEdit>(&dialog, NewProjectControl::Name)->setText(QStringLiteral("My Book"));
    Click(&dialog, NewProjectControl::OK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strName, QStringLiteral("My Book"));
    EXPECT_EQ(dialog.m_strLocation, Location());
    EXPECT_TRUE(QFileInfo(Location() + QStringLiteral("My Book/B")).isDir());
    // A new name needs no consent: the question about overwriting is kept for folders that exist
    // already.
    EXPECT_TRUE(m_prompts.m_asked.isEmpty());
}

TEST_F(DialogsTest, NewProjectUsesATypedLocationWithoutStoringIt) {
    StoreLocation(Location());
    // Given without the final "/", which the window must add: otherwise "typed" and "Book" would
    // run together into "typedBook".
    const QString strTyped = m_dir.path() + QStringLiteral("/typed");
    ASSERT_TRUE(QDir().mkpath(strTyped));
    CNewProjectDlg dialog;
    dialog.show();
    FindControl<QLineEdit>(&dialog, NewProjectControl::Location)
        ->setText(strTyped); // without the final "/"
    FindControl<QLineEdit>(&dialog, NewProjectControl::Name)->setText(QStringLiteral("Book"));
    EXPECT_EQ(dialog.m_lstProjects->rowCount(), 0);
    Click(&dialog, NewProjectControl::OK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_strLocation, strTyped + u'/');
    EXPECT_TRUE(QFileInfo(strTyped + QStringLiteral("/Book/B")).isDir());
    // A typed location holds for this one project. The stored one is still the folder from before,
    // so the next window starts there again.
    EXPECT_EQ(StoredLocation().toString(), Location());
}

TEST_F(DialogsTest, NewProjectReusesAnExistingFolderAfterYes) {
    ASSERT_TRUE(WriteTestFile(Location() + QStringLiteral("Old/keep.mp3"), PatternBytes(300, 5)));
    StoreLocation(Location());
    // The answer is queued before the click, because the question is put and answered within
    // Click.
    m_prompts.QueueAnswer(IUserPrompts::Answer::Yes);
    CNewProjectDlg dialog;
    dialog.show();
    FindControl<QLineEdit>(&dialog, NewProjectControl::Name)->setText(QStringLiteral("Old"));
    Click(&dialog, NewProjectControl::OK);

    EXPECT_EQ(
        m_prompts.m_asked,
        QStringList{QStringLiteral("Current directory already exists, overwrite this directory?")});
    EXPECT_EQ(m_prompts.m_captions, QStringList{QStringLiteral("Lexmora Studio")});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    // Despite the word "overwrite" in the question, Yes deletes nothing: the file already there
    // keeps its bytes, and only the missing B folder is added.
    EXPECT_EQ(ReadTestFile(Location() + QStringLiteral("Old/keep.mp3")), PatternBytes(300, 5));
    EXPECT_TRUE(QFileInfo(Location() + QStringLiteral("Old/B")).isDir());
}

TEST_F(DialogsTest, NewProjectStaysOpenAfterNo) {
    ASSERT_TRUE(QDir().mkpath(Location() + QStringLiteral("Old")));
    StoreLocation(Location());
    m_prompts.QueueAnswer(IUserPrompts::Answer::No);
    CNewProjectDlg dialog;
    dialog.show();
    auto* pName = FindControl<QLineEdit>(&dialog, NewProjectControl::Name);
    pName->setText(QStringLiteral("Old"));
    Click(&dialog, NewProjectControl::OK);

    EXPECT_EQ(m_prompts.m_asked.size(), 1);
    // After No the user gets another try: the window stays, says why, and puts the focus back on
    // the name that has to change.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(FindControl<QLabel>(&dialog, NewProjectControl::Message)->text(),
              QStringLiteral("Current directory already exists, please try again!"));
    EXPECT_EQ(dialog.focusWidget(), pName);
    // The group folder is made only after consent, so No leaves the existing folder untouched.
    EXPECT_FALSE(QFileInfo::exists(Location() + QStringLiteral("Old/B")));
}

TEST_F(DialogsTest, NewProjectRefusesNamesThatAreNotOneFolder) {
    // With "a" in place, making "a/b" would succeed on disk, so only a check of the name itself
    // can refuse it. "../escape" would likewise land beside the projects folder. The last name has
    // a null character inside, at which a system call would cut it to "nul".
    ASSERT_TRUE(QDir().mkpath(Location() + QStringLiteral("a")));
    StoreLocation(Location());
    CNewProjectDlg dialog;
    dialog.show();
    auto* pName = FindControl<QLineEdit>(&dialog, NewProjectControl::Name);
    for (const QString& strName :
         {QStringLiteral("a/b"), QStringLiteral("../escape"), QStringLiteral(".."),
          QStringLiteral("."), QString(QStringLiteral("nul") + QChar(u'\0') + u'x')}) {
        SCOPED_TRACE(strName.toStdString());
        // Emptied before each name, so that the message found afterwards comes from this attempt
        // and not from the one before.
        FindControl<QLabel>(&dialog, NewProjectControl::Message)->clear();
        pName->setText(strName);
        Click(&dialog, NewProjectControl::OK);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(FindControl<QLabel>(&dialog, NewProjectControl::Message)->text(),
                  QStringLiteral("Create project directory failed, please try again!\nThe name "
                                 "must be one folder's name: without \"/\", and neither \".\" "
                                 "nor \"..\"."));
        EXPECT_EQ(dialog.focusWidget(), pName);
    }
    // "." and ".." name folders that exist, yet no question about overwriting came up: the name is
    // refused before the disk is looked at.
    EXPECT_TRUE(m_prompts.m_asked.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Location() + QStringLiteral("a/b")));
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + QStringLiteral("/escape")));
}

TEST_F(DialogsTest, NewProjectSaysWhyItsFolderCannotBeMade) {
    ASSERT_TRUE(WriteTestFile(m_dir.path() + QStringLiteral("/file"), "x"));
    const struct {
        QString strLocation;
        QString strReason;
    } cases[] = {
        {m_dir.path() + QStringLiteral("/file/"), QStringLiteral("Not a directory")},
        {m_dir.path() + QStringLiteral("/missing/"), QStringLiteral("No such file or directory")},
    };
    // The first location is a plain file used as a folder, the second does not exist. Each gives
    // its own system message on the second line, and a fresh window per case keeps the messages
    // apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strLocation.toStdString());
        CNewProjectDlg dialog;
        dialog.show();
        FindControl<QLineEdit>(&dialog, NewProjectControl::Location)->setText(c.strLocation);
        FindControl<QLineEdit>(&dialog, NewProjectControl::Name)->setText(QStringLiteral("Book"));
        Click(&dialog, NewProjectControl::OK);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(FindControl<QLabel>(&dialog, NewProjectControl::Message)->text(),
                  QStringLiteral("Create project directory failed, please try again!\n") +
                      c.strReason);
    }
    // A typed location is not made on the user's behalf, unlike the default and the installed one,
    // so a slip in typing leaves no stray folders.
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + QStringLiteral("/missing")));
}

TEST_F(DialogsTest, NewProjectBrowseStoresTheLocationForNextTime) {
    const QString strChosen = m_dir.path() + QStringLiteral("/chosen/");
    // The folder inside gives the list one row, by which the tests below see that Browse filled it
    // anew.
    ASSERT_TRUE(QDir().mkpath(strChosen + QStringLiteral("Book")));
    m_prompts.QueueFolder(strChosen);
    {
        CNewProjectDlg dialog;
        dialog.show();
        FindControl<QLineEdit>(&dialog, NewProjectControl::Name)->setText(QStringLiteral("kept"));
        Click(&dialog, NewProjectControl::Browse);
        // Browse changes the member, the edit, the list and the settings at once, while a name
        // already typed stays.
        EXPECT_EQ(dialog.m_strLocation, strChosen);
        EXPECT_EQ(FindControl<QLineEdit>(&dialog, NewProjectControl::Location)->text(), strChosen);
        EXPECT_EQ(FindControl<QLineEdit>(&dialog, NewProjectControl::Name)->text(),
                  QStringLiteral("kept"));
        EXPECT_EQ(Rows(dialog), QStringList{QStringLiteral("Book|----|No project directory")});
        EXPECT_EQ(StoredLocation().toString(), strChosen);
        // Cancel gives up the project, not the location: it was stored when Browse returned, so
        // the next window starts in it.
        Click(&dialog, NewProjectControl::Cancel);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    CNewProjectDlg next;
    next.show();
    EXPECT_EQ(next.m_strLocation, strChosen);
    EXPECT_EQ(next.m_lstProjects->rowCount(), 1);
}

TEST_F(DialogsTest, NewProjectKeepsTheLocationWhenBrowseIsCancelled) {
    StoreLocation(Location());
    ASSERT_TRUE(QDir().mkpath(Location() + QStringLiteral("Book")));
    // An empty path is how the folder dialog reports that it was cancelled.
    m_prompts.QueueFolder(QString());
    CNewProjectDlg dialog;
    dialog.show();
    Click(&dialog, NewProjectControl::Browse);
    EXPECT_EQ(dialog.m_strLocation, Location());
    EXPECT_EQ(FindControl<QLineEdit>(&dialog, NewProjectControl::Location)->text(), Location());
    EXPECT_EQ(dialog.m_lstProjects->rowCount(), 1);
    // Nothing may follow from a cancelled Browse: an empty result taken as a location would clear
    // the edit and the list and replace the stored folder.
    EXPECT_EQ(StoredLocation().toString(), Location());
}

TEST_F(DialogsTest, NewProjectTextsFollowTheLanguage) {
    UseLanguage(0);
    // One folder without a project brings the translated status text into the list, beside the
    // title and the column heading.
    ASSERT_TRUE(QDir().mkpath(Location() + QStringLiteral("Book")));
    StoreLocation(Location());
    CNewProjectDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新建项目"));
    EXPECT_EQ(dialog.m_lstProjects->horizontalHeaderItem(0)->text(), QStringLiteral("项目名称"));
    EXPECT_EQ(Rows(dialog), QStringList{QStringLiteral("Book|----|项目目录不存在")});
}

} // namespace
