/*
 * Drives the studio's main window through its own controls and checks what a user would see,
 * together with the files written to disk. The fixture lays out projects and pen folders below one
 * temporary folder, opens a CLexmoraDlg on them, and finds controls by id to click, type and read
 * texts. Questions and file dialogs are answered from queues in m_prompts, so an answer has to be
 * queued before the click that needs it. A pen folder is made before the window, or is followed by
 * a refresh or rescan. The pen list, the settings and the current catalogue are process-wide
 * state, so tests that change them put them back or start from a cleared store.
 */
#include "authoring/app/LexmoraDlg.h"
#include "authoring/app/LexmoraApp.h"
#include "authoring/app/LexmoraControl.h"
#include "package/PackageReader.h"
#include "pen/Mirvane.h"
#include "pen/PenList.h"
#include "pen/PenSelection.h"
#include "pen/PenWatcher.h"
#include "shared/IniFile.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LanguageSettings.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/TitleNumberSpin.h"
#include "shared/ui/UserPrompts.h"
#include "support/MountHelpers.h"
#include "support/TestFiles.h"
#include "support/WholeText.h"
#include "support/WindowTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

// One window on a program folder of its own, with English texts, queued answers and pen
// folders named in TALI_PEN_ROOTS.
class LexmoraDlgTest : public WindowTest {
protected:
    // Ends in a slash because callers append names such as "TALIPEN.INI" or "USER/CUSTOM/"
    // directly.
    QString PenRoot() const { return m_dir.path() + QStringLiteral("/pen/"); }

    void SetUp() override {
        // The base comes first: PenRoot() below needs the temporary folder, and Window() later
        // needs the catalogue, neither of which this class makes.
        WindowTest::SetUp();
        qputenv("TALI_PEN_ROOTS", QFile::encodeName(PenRoot()));
        // The store lies in the folder main() chose for the whole process, so it outlives a single
        // test. Without clearing it, the recent projects of an earlier test would show up in the
        // next window.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvi"),
                  QCoreApplication::applicationName())
            .clear();
    }

    void TearDown() override {
        // The window was given the base's catalogue, so it goes before the base is torn down.
        m_pWindow.reset();
        qunsetenv("TALI_PEN_ROOTS");
        WindowTest::TearDown();
    }

    // Writes a project folder named after the project and returns the path of its .lmp file. For
    // "Book" that is Book/Book.lmp with Book/00001.mp3, Book/B/00002.mp3 and, with bCover,
    // Book/title.mp3. Calling it again with the same name writes the same files again.
    QString MakeProject(const QString& strName, bool bCover = true) {
        const QString strFolder = m_dir.path() + u'/' + strName + u'/';
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns a string.
        EXPECT_TRUE(WriteTestFile(strFolder + strName + QStringLiteral(".lmp"),
                                  "[CONFIG]\r\nBOOKNAME=" + strName.toUtf8() + "\r\n"));
        EXPECT_TRUE(WriteTestFile(strFolder + QStringLiteral("00001.mp3"), Mp3Frames(4000)));
        EXPECT_TRUE(
            WriteTestFile(strFolder + QStringLiteral("B/00002.mp3"), PatternBytes(3000, 2)));
        if (bCover) {
            EXPECT_TRUE(
                WriteTestFile(strFolder + QStringLiteral("title.mp3"), PatternBytes(500, 3)));
        }
        return strFolder + strName + QStringLiteral(".lmp");
    }

    // Opens a new window in place of the last one, optionally with a start-up project. A reference
    // from an earlier call dangles afterwards, and the helpers below then act on the new window.
    // The new window is built before the assignment destroys the old one, so both exist for a
    // moment.
    CLexmoraDlg& Window(const QString& strStartup = {}) {
        m_pWindow = std::make_unique<CLexmoraDlg>(*m_pCatalogue, strStartup);
        return *m_pWindow;
    }

    // isEnabled() is also false when a parent widget is disabled, so this tells whether the user
    // can reach the control, not just its own flag.
    bool Enabled(LexmoraControl id) const { return FindControl(m_pWindow.get(), id)->isEnabled(); }
    // Gives the text as it was set: a link label comes back with its markup, as in <a
    // href="#">P4</a>, and a button with its mnemonic, as in "&Build". Other kinds of control,
    // combo boxes among them, give an empty string, so the tests read those through FindControl.
    QString TextOf(LexmoraControl id) const {
        QWidget* pControl = FindControl(m_pWindow.get(), id);
        if (auto* pLabel = qobject_cast<QLabel*>(pControl))
            return pLabel->text();
        if (auto* pButton = qobject_cast<QAbstractButton*>(pControl))
            return pButton->text();
        if (auto* pEdit = qobject_cast<QLineEdit*>(pControl))
            return pEdit->text();
        return {};
    }
    // Sends real mouse events, so a disabled button does nothing, as it would for the user.
    void Click(LexmoraControl id) {
        QTest::mouseClick(FindControl<QAbstractButton>(m_pWindow.get(), id), Qt::LeftButton);
    }
    // Emits the label's signal directly, which needs no position of the link inside the text. It
    // also passes by the enabled state and the text format, so those need checks of their own.
    void ClickLink(LexmoraControl id) {
        Q_EMIT FindControl<QLabel>(m_pWindow.get(), id)->linkActivated(QStringLiteral("#"));
    }

    std::unique_ptr<CLexmoraDlg> m_pWindow;
};

} // namespace

TEST_F(LexmoraDlgTest, StartsWithoutAProjectAndWithOne) {
    CLexmoraDlg& empty = Window();
    EXPECT_EQ(empty.windowTitle(), QStringLiteral("Untitled - Lexmora Studio"));
    EXPECT_EQ(TextOf(LexmoraControl::Status), QString());
    EXPECT_EQ(FindControl<QComboBox>(&empty, LexmoraControl::PenList)->currentText(),
              QStringLiteral("Please connect Tali!"));

    const QString strProject = MakeProject(QStringLiteral("First Book"));
    // This replaces the first window, so "empty" must not be used from here on.
    CLexmoraDlg& opened = Window(strProject);
    EXPECT_EQ(opened.windowTitle(), QStringLiteral("First Book - Lexmora Studio"));
    EXPECT_EQ(TextOf(LexmoraControl::ProjectFolder), m_dir.path() + QStringLiteral("/First Book/"));
    EXPECT_EQ(TextOf(LexmoraControl::BookName), QStringLiteral("First Book"));
    // 00001.mp3 and B/00002.mp3 count as sounds; the cover title.mp3, in the same folder, does
    // not.
    EXPECT_EQ(opened.Project().m_lstSounds.Count(), 2);
    EXPECT_EQ(TextOf(LexmoraControl::SetCover), QStringLiteral("Set"));
    EXPECT_TRUE(
        TextOf(LexmoraControl::Status).startsWith(QStringLiteral("Current project have 2 sounds")));
    // A project given at start-up enters the recent list just as one opened later does.
    EXPECT_EQ(opened.RecentFiles()[0], strProject);
}

TEST_F(LexmoraDlgTest, StartUpOfTheApplication) {
    // The application object: catalogues, the project argument, the file type of the user.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/config")));
    const QString strProject = MakeProject(QStringLiteral("Quoted Name"));
    CLexmoraApp app;
    // The first argument is the program itself, the second is taken as the project, and a further
    // one is left alone.
    app.InitInstance(
        {QStringLiteral("lexmora"), strProject, QStringLiteral("/second/ignored.lmp")});
    EXPECT_EQ(app.m_strStartupProject, strProject);
    app.ExitInstance(); // the file type is registered beside the start: done by the end
    EXPECT_TRUE(
        QFile::exists(m_dir.path() + QStringLiteral("/data/applications/quorvi-lmpfile.desktop")));
    CLexmoraApp missing;
    missing.InitInstance({QStringLiteral("lexmora"), m_dir.path() + QStringLiteral("/gone.lmp")});
    // A path with no file behind it is dropped at start-up, so the window would open without a
    // project.
    EXPECT_EQ(missing.m_strStartupProject, QString());
    missing.ExitInstance();
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    // Makes the fixture's catalogue the current one again before the two application objects go
    // out of scope.
    SetCurrentCatalogue(m_pCatalogue.get());
}

TEST_F(LexmoraDlgTest, TheFileTypeIsRegisteredWhileTheWindowIsOpen) {
    // The registration waits for the window's first paint, not for the window to close.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/config")));
    const QString strDesktopFile =
        m_dir.path() + QStringLiteral("/data/applications/quorvi-lmpfile.desktop");
    // Set by the timer while the window is open. Looking for the file after Run() would not do,
    // since a registration made at closing time would leave the same file.
    bool bRegisteredWhileOpen = false;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    // Captures by reference, which works because the flag, the clock and the path are locals that
    // live until after Run() has returned.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        bRegisteredWhileOpen = QFile::exists(strDesktopFile);
        // Waits for the file for at most 10 seconds, then goes on to close the window anyway. A
        // registration that never comes therefore ends in a failed expectation and not in a test
        // that hangs.
        if (!bRegisteredWhileOpen && waited.elapsed() < 10000)
            return;
        // Run() makes the window itself and hands out no pointer, so it is looked up among the
        // top-level widgets. If it is not visible yet, the next tick tries again.
        for (QWidget* pWindow : QApplication::topLevelWidgets()) {
            if (auto* pDialog = qobject_cast<CLexmoraDlg*>(pWindow);
                pDialog && pDialog->isVisible())
                pDialog->accept();
        }
    });
    // Started before Run(), which blocks until the window closes; the ticks arrive once its event
    // loop is running.
    poll.start(20);
    CLexmoraApp app;
    // The exit code is 0 although the dialog is closed with accept(), whose result is 1: the
    // dialog's result is not passed on.
    EXPECT_EQ(app.Run({QStringLiteral("lexmora"), MakeProject(QStringLiteral("Open Book"))}), 0);
    EXPECT_TRUE(bRegisteredWhileOpen);
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    SetCurrentCatalogue(m_pCatalogue.get());
}

TEST_F(LexmoraDlgTest, EnabledStatesFollowProjectAndPen) {
    using enum LexmoraControl;
    // These follow the project alone: all are off in the empty window and on after OpenProject().
    const LexmoraControl projectControls[] = {ProjectFolder,
                                              ProjectPath,
                                              BookName,
                                              CoverOid,
                                              SetCover,
                                              GroupA,
                                              GroupB,
                                              SoundList,
                                              Oid,
                                              BatchAdd,
                                              Record,
                                              SelectAll,
                                              InvertSelection,
                                              Refresh,
                                              BitRate,
                                              SampleRate,
                                              VolumeLevel,
                                              SmartBook,
                                              SmartBookDiglossia,
                                              LabelBook,
                                              LabelBookEx,
                                              Build};
    // These follow the pen alone: they come on with no project open and go off again while one
    // still is.
    const LexmoraControl penControls[] = {PenList,    TitleNumber, TitleSpin, TitleLabel,
                                          TitleRange, AutoEject,   Eject};
    CLexmoraDlg& window = Window();
    for (LexmoraControl id : projectControls)
        EXPECT_FALSE(Enabled(id)) << ControlIdNumber(id);
    for (LexmoraControl id : penControls)
        EXPECT_FALSE(Enabled(id)) << ControlIdNumber(id);
    // These need more than a project or a pen alone, such as a cover for PlayCover or both a
    // project and a pen for Install. With neither present they are all off.
    for (LexmoraControl id : {PlayCover, PlaySound, Delete, Update, Convert, Install})
        EXPECT_FALSE(Enabled(id)) << ControlIdNumber(id);
    // What must work in an empty window: the ways to get a project, closing, and the volume.
    for (LexmoraControl id : {NewProjectLink, OpenProjectLink, RecentLink(0), Close, AdjustVolume})
        EXPECT_TRUE(Enabled(id)) << ControlIdNumber(id);
    // The save link is switched by its text format: as plain text it offers nothing to click, and
    // as rich text it becomes a link once a project is open.
    EXPECT_EQ(FindControl<QLabel>(&window, LexmoraControl::SaveProjectLink)->textFormat(),
              Qt::PlainText);

    // A pen arrives: the pen controls, but no Install without a project.
    ASSERT_TRUE(MakePen(PenRoot(), {}));
    // The pen folder was made after the window, so the list has to be read again.
    window.RefreshPenList();
    for (LexmoraControl id : penControls)
        EXPECT_TRUE(Enabled(id)) << ControlIdNumber(id);
    EXPECT_FALSE(Enabled(LexmoraControl::Install));
    // A pen without books gets the first number, padded to three digits.
    EXPECT_EQ(TextOf(LexmoraControl::TitleNumber), QStringLiteral("001"));

    ASSERT_TRUE(window.OpenProject(MakeProject(QStringLiteral("Book"))));
    for (LexmoraControl id : projectControls)
        EXPECT_TRUE(Enabled(id)) << ControlIdNumber(id);
    EXPECT_TRUE(Enabled(LexmoraControl::Install));
    EXPECT_TRUE(Enabled(LexmoraControl::PlayCover)) << "the project has a cover";
    EXPECT_EQ(FindControl<QLabel>(&window, LexmoraControl::SaveProjectLink)->textFormat(),
              Qt::RichText);

    // The pen leaves.
    ASSERT_TRUE(QFile::remove(PenRoot() + QStringLiteral("TALIPEN.INI")));
    // Removing TALIPEN.INI is enough for the folder to stop counting as a pen; the folder itself
    // stays where it is.
    window.RefreshPenList();
    for (LexmoraControl id : penControls)
        EXPECT_FALSE(Enabled(id)) << ControlIdNumber(id);
    EXPECT_FALSE(Enabled(LexmoraControl::Install));
    EXPECT_EQ(FindControl<QComboBox>(&window, LexmoraControl::PenList)->currentText(),
              QStringLiteral("Please connect Tali!"));
}

TEST_F(LexmoraDlgTest, RecentProjects) {
    QStringList projects;
    // Five projects, one more than the four places in the recent list.
    for (int i = 0; i < 5; ++i)
        projects.append(MakeProject(QStringLiteral("P%1").arg(i)));
    CLexmoraDlg& window = Window();
    // A second object on the window's own store. QSettings objects for the same store share their
    // values within a process, so what the window writes can be read here at once.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvi"),
                       QCoreApplication::applicationName());
    ASSERT_TRUE(window.OpenProject(projects[0]));
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File0")).toString(), projects[0]);
    // The three unused places are stored as empty strings and not left out, hence contains() as
    // well as the empty value.
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(settings.contains(QStringLiteral("Recent File List/File%1").arg(i)));
        EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File%1").arg(i)).toString(),
                  QString());
    }
    // Opening P1 to P4 after P0 leaves P4, P3, P2, P1 and pushes P0 out.
    for (int i = 1; i < 5; ++i)
        ASSERT_TRUE(window.OpenProject(projects[i]));
    EXPECT_EQ(TextOf(RecentLink(0)), QStringLiteral("<a href=\"#\">P4</a>"));
    EXPECT_EQ(TextOf(RecentLink(3)), QStringLiteral("<a href=\"#\">P1</a>"))
        << "the oldest left the list";

    // The third entry moves to the top without duplicates.
    ClickLink(RecentLink(2));
    // The click was on P2, third in P4, P3, P2, P1. It moves to the front and the others keep
    // their order: P2, P4, P3, P1.
    EXPECT_EQ(window.RecentFiles()[0], projects[2]);
    EXPECT_EQ(window.RecentFiles()[1], projects[4]);
    EXPECT_EQ(window.RecentFiles()[2], projects[3]);
    EXPECT_EQ(window.RecentFiles()[3], projects[1]);

    // A project that vanished is dropped when clicked.
    ASSERT_TRUE(QDir(m_dir.path() + QStringLiteral("/P3")).removeRecursively());
    // The third entry is now P3, whose folder has just been removed. Dropping it moves P1 up and
    // leaves the last place empty: P2, P4, P1.
    ClickLink(RecentLink(2));
    EXPECT_EQ(window.RecentFiles()[2], projects[1]);
    EXPECT_EQ(window.RecentFiles()[3], QString());
    EXPECT_EQ(TextOf(RecentLink(3)), QString());
    EXPECT_EQ(window.Project().m_strProjectFile, projects[2]) << "the open project stays";

    // One too large to be a project file is refused with the reason in the status line.
    ASSERT_TRUE(WriteTestFile(projects[1], QByteArray(CIniFile::kMaxFileBytes + 1, ';')));
    // The third entry is now P1, overwritten with one byte more than the largest file CIniFile
    // accepts.
    ClickLink(RecentLink(2));
    EXPECT_TRUE(TextOf(LexmoraControl::Status).contains(projects[1]))
        << TextOf(LexmoraControl::Status).toStdString();
    EXPECT_TRUE(TextOf(LexmoraControl::Status).contains(QLatin1String("larger than 1024 KiB")))
        << TextOf(LexmoraControl::Status).toStdString();
    EXPECT_EQ(window.Project().m_strProjectFile, projects[2]) << "the open project stays";

    // A new window reads the stored list; a letter case difference is another entry.
    CLexmoraDlg& again = Window();
    EXPECT_EQ(again.RecentFiles()[0], projects[2]);
    // The upper-case path becomes a new first entry and the original moves to second place;
    // compared without regard to case, the two would have been merged.
    again.AddRecentFile(projects[2].toUpper());
    EXPECT_EQ(again.RecentFiles()[1], projects[2]);
}

TEST_F(LexmoraDlgTest, UnsavedChangesAreAskedOnBothWaysOfClosing) {
    CLexmoraDlg& window = Window(MakeProject(QStringLiteral("Book")));
    // Shown because the test tells a refused close from a real one by isVisible().
    window.show();
    QTest::keyClicks(FindControl<QLineEdit>(&window, LexmoraControl::BookName),
                     QStringLiteral(" Two"));
    // The title takes its name from the project file, so it still says "Book" while the book's
    // name is "Book Two"; the star marks the unsaved change.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Book - Lexmora Studio *"));

    // Close button: only the unsaved question; No keeps the window.
    m_prompts.QueueAnswer(IUserPrompts::Answer::No);
    Click(LexmoraControl::Close);
    EXPECT_TRUE(window.isVisible());
    // takeLast() also removes the question from the record.
    EXPECT_EQ(m_prompts.m_asked.takeLast(),
              QStringLiteral("Current project has not been saved, whether to continue operating?"));
    EXPECT_EQ(m_prompts.m_captions.last(), QStringLiteral("Lexmora Studio"));

    // Escape: the exit question first, then the unsaved one.
    m_prompts.QueueAnswer(IUserPrompts::Answer::Yes);
    // Answers are used in the order they were queued: Yes to leaving the program, then No to
    // giving up the changes, which keeps the window open.
    m_prompts.QueueAnswer(IUserPrompts::Answer::No);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(
        m_prompts.m_asked.mid(m_prompts.m_asked.size() - 2),
        (QStringList{
            QStringLiteral("Whether to exit the Lexmora?"),
            QStringLiteral("Current project has not been saved, whether to continue operating?")}));

    // Saving clears the mark; Close then asks nothing.
    ClickLink(LexmoraControl::SaveProjectLink);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Book - Lexmora Studio"));
    EXPECT_EQ(ReadProfileString(QStringLiteral("CONFIG"), QStringLiteral("BOOKNAME"), {},
                                window.Project().m_strProjectFile),
              QStringLiteral("Book Two"));
    // Remembered so that the unchanged count shows that closing a saved project puts no question.
    const qsizetype nAsked = m_prompts.m_asked.size();
    Click(LexmoraControl::Close);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(m_prompts.m_asked.size(), nAsked);
    // The Close button ends the dialog as accepted; Escape and the window's own close button end
    // it as rejected.
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(LexmoraDlgTest, AFailedSaveKeepsTheMarkAndSaysWhy) {
    // The project's folder moved away and a file put in its place: not even root can write there.
    CLexmoraDlg& window = Window(MakeProject(QStringLiteral("Book")));
    window.show();
    const QString strFolder = m_dir.path() + QStringLiteral("/Book");
    ASSERT_TRUE(QDir().rename(strFolder, strFolder + QStringLiteral(".moved")));
    // With a plain file where the folder was, opening Book/Book.lmp fails with "Not a directory"
    // whatever rights the user has. Taking away write permission would not stop root.
    ASSERT_TRUE(WriteTestFile(strFolder, "x"));
    QTest::keyClicks(FindControl<QLineEdit>(&window, LexmoraControl::BookName),
                     QStringLiteral(" Two"));
    ClickLink(LexmoraControl::SaveProjectLink);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Book - Lexmora Studio *"));
    EXPECT_EQ(TextOf(LexmoraControl::Status),
              QStringLiteral("Cannot write %1/Book.lmp: Not a directory").arg(strFolder));

    // A full disk.
    const QString strFull = m_dir.path() + QStringLiteral("/Full");
    // The folder must have the project's name: MakeProject("Full") writes into Full/, which puts
    // the whole project on the small file system mounted here.
    ASSERT_TRUE(QDir().mkpath(strFull));
    // Mounting may not be possible where the tests run. The skip leaves out the full disk only, as
    // the checks above have already run.
    if (!MountTmpfs(strFull, "64k"))
        GTEST_SKIP() << "no tmpfs";
    CMountGuard guard(strFull);
    // The project is made after the mount and before the filling: earlier the mount would hide it,
    // later there would be no room for it.
    CLexmoraDlg& full = Window(MakeProject(QStringLiteral("Full")));
    full.show();
    const int nFill = ::open(QFile::encodeName(strFull + QStringLiteral("/fill")).constData(),
                             O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(nFill, 0);
    const QByteArray block(4096, 'f');
    // Writes until write() returns 0 or an error. A short write still counts as progress, so the
    // loop goes on until no byte fits.
    while (::write(nFill, block.constData(), block.size()) > 0) {
    }
    ::close(nFill);
    QTest::keyClicks(FindControl<QLineEdit>(&full, LexmoraControl::BookName),
                     QStringLiteral(" Two"));
    ClickLink(LexmoraControl::SaveProjectLink);
    EXPECT_EQ(full.windowTitle(), QStringLiteral("Full - Lexmora Studio *"));
    EXPECT_EQ(TextOf(LexmoraControl::Status),
              QStringLiteral("Cannot write %1/Full.lmp: No space left on device").arg(strFull));
    // The failed save must not have cut or emptied the old file: it still holds the name from
    // before the typing.
    EXPECT_EQ(ReadProfileString(QStringLiteral("CONFIG"), QStringLiteral("BOOKNAME"), {},
                                strFull + QStringLiteral("/Full.lmp")),
              QStringLiteral("Full"));
    // The mount guard goes out of scope at the end of this body, before TearDown() runs, so the
    // window on that project is closed here first.
    m_pWindow.reset();
}

TEST_F(LexmoraDlgTest, EscapeAsksBeforeExitingEvenWhenSaved) {
    CLexmoraDlg& window = Window();
    window.show();
    m_prompts.QueueAnswer(IUserPrompts::Answer::No);
    // close() on a visible dialog goes through reject(), the same way as Escape, so the exit
    // question comes even with nothing to save.
    window.close();
    EXPECT_TRUE(window.isVisible());
    m_prompts.QueueAnswer(IUserPrompts::Answer::Yes);
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

TEST_F(LexmoraDlgTest, LanguageSwitchRelabelsAndKeepsTheVolumeStep) {
    CLexmoraDlg& window = Window(MakeProject(QStringLiteral("Book")));
    auto* pVolume = FindControl<QComboBox>(&window, LexmoraControl::VolumeLevel);
    EXPECT_EQ(pVolume->currentText(), QStringLiteral("Normal"));
    // A step other than the one chosen at the start, so that a list refilled without restoring the
    // choice would be noticed.
    pVolume->setCurrentIndex(4);
    EXPECT_EQ(TextOf(LexmoraControl::Build), QStringLiteral("&Build"));

    window.OnLanguageCommand(0x8002); // Simplified Chinese
    EXPECT_EQ(TextOf(LexmoraControl::Build), QStringLiteral("生成(&B)"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Book - Lexmora Studio"));
    // The step is kept by its index, as its text changes with the language.
    EXPECT_EQ(pVolume->currentIndex(), 4);
    EXPECT_EQ(pVolume->currentText(), QStringLiteral("增大+2"));
    // The first column is "OID" in Chinese too, so the eighth is the one that shows the headers
    // were translated.
    EXPECT_EQ(window.Project().m_lstSounds.headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("OID"));
    EXPECT_EQ(window.Project().m_lstSounds.headerData(7, Qt::Horizontal).toString(),
              QStringLiteral("时长"));
    EXPECT_EQ(FindControl<QComboBox>(&window, LexmoraControl::PenList)->currentText(),
              QStringLiteral("请连接 Tali 点读笔！"));
    // Qt's own buttons (the message boxes' Yes and No) follow the catalogue language too.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("是(&Y)"));
    // The choice is stored as the language's index counted from 0, not as the command id 0x8002.
    EXPECT_EQ(ReadProfileString(QStringLiteral("Language"), QStringLiteral("Default"), {},
                                m_pCatalogue->m_strLanguageIni),
              QStringLiteral("0"));

    // The menu holds the main commands, About, the three languages (the current one marked), the
    // entries that make sounds, the preview entries, the loudness entries and the pen's, all in
    // the new language.
    QStringList entries;
    QStringList marked;
    // Separators have no text, so they appear as the empty strings in the expected list and the
    // grouping is checked along with the order.
    for (QAction* pAction : window.SystemMenu()->actions()) {
        entries.append(pAction->text());
        if (pAction->isChecked())
            marked.append(pAction->text());
    }
    // Comparing the whole list shows that exactly one entry is marked.
    EXPECT_EQ(marked, QStringList{QStringLiteral("简体中文")});
    EXPECT_EQ(entries, (QStringList{QStringLiteral("新建项目..."),
                                    QStringLiteral("打开项目..."),
                                    QStringLiteral("保存项目"),
                                    QString(),
                                    QStringLiteral("编辑(&E)"),
                                    QStringLiteral("播放"),
                                    QStringLiteral("刷新"),
                                    QString(),
                                    QStringLiteral("生成(&B)"),
                                    QStringLiteral("安装(&I)"),
                                    QString(),
                                    QStringLiteral("关于 Lexmora"),
                                    QString(),
                                    QStringLiteral("简体中文"),
                                    QStringLiteral("繁體中文"),
                                    QStringLiteral("English"),
                                    QString(),
                                    QStringLiteral("朗读文字..."),
                                    QStringLiteral("导入表格..."),
                                    QStringLiteral("按脚本录音..."),
                                    QString(),
                                    QStringLiteral("试听图书..."),
                                    QStringLiteral("检查项目"),
                                    QString(),
                                    QStringLiteral("响度..."),
                                    QStringLiteral("统一响度..."),
                                    QStringLiteral("去除静音"),
                                    QString(),
                                    QStringLiteral("笔上的书..."),
                                    QStringLiteral("将文件夹用作点读笔...")}));
    // The ids run in menu order, so 0x8004 is two after Simplified Chinese: English. Switching
    // back shows that the Qt translation is taken out again as well.
    window.OnLanguageCommand(0x8004);
    EXPECT_EQ(TextOf(LexmoraControl::Build), QStringLiteral("&Build"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

TEST_F(LexmoraDlgTest, BuildWritesThePackageTheUserNames) {
    CLexmoraDlg& window = Window(MakeProject(QStringLiteral("Book")));
    // A choice made in the window just before the build; it is looked for below in the header of
    // the package.
    FindControl<QRadioButton>(&window, LexmoraControl::SmartBookDiglossia)->setChecked(true);
    const QString strOutput = m_dir.path() + QStringLiteral("/out/my book");
    ASSERT_TRUE(QDir().mkpath(m_dir.path() + QStringLiteral("/out")));
    // The name is given without an extension; the file is opened below as "my book.dab", so the
    // window has to add it.
    m_prompts.QueueFile(strOutput);
    Click(LexmoraControl::Build);
    EXPECT_EQ(m_prompts.m_fileFilters.last(), QStringLiteral("Smart Tali File (*.dab)|*.dab||"));
    // The save dialog is offered the project's own folder and name, without the .lmp extension.
    EXPECT_TRUE(m_prompts.m_strLastSaveName.endsWith(QStringLiteral("/Book/Book")));

    QFile file(strOutput + QStringLiteral(".dab"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CPackageReader reader;
    ASSERT_TRUE(reader.Read(&file)) << reader.ErrorString().toStdString();
    EXPECT_EQ(reader.Header().kind, BOOK_SMART_DIGLOSSIA);
    // Both sounds are in the package; the cover is not counted among the entries.
    EXPECT_EQ(reader.Entries().size(), 2);

    // Without a cover the status line says so and no dialog opens.
    ASSERT_TRUE(QFile::remove(window.Project().CoverFile()));
    // No file name is queued this time, since the build has to stop at the missing cover before it
    // asks for one.
    Click(LexmoraControl::Build);
    EXPECT_EQ(TextOf(LexmoraControl::Status), QStringLiteral("Please set the cover of the sound!"));
}

TEST_F(LexmoraDlgTest, BuildNeverWritesOverTheProjectOrItsSounds) {
    CLexmoraDlg& window = Window(MakeProject(QStringLiteral("Book")));
    window.show();
    ClickLink(LexmoraControl::SaveProjectLink); // a build saves the project first
    const QString strFolder = window.Project().m_strProjectFolder;
    for (const QString& strTarget :
         QStringList{window.Project().m_strProjectFile, strFolder + QStringLiteral("00001.mp3"),
                     strFolder + QStringLiteral("B/00002.mp3")}) {
        SCOPED_TRACE(strTarget.toStdString());
        // Taken after the save above; otherwise the save within the build could change the project
        // file and make the comparison below fail for the wrong reason.
        const QByteArray before = ReadTestFile(strTarget);
        m_prompts.QueueFile(strTarget);
        Click(LexmoraControl::Build);
        // arg() fills both places of %1, as the output and the file that would be lost are the
        // same path.
        EXPECT_EQ(TextOf(LexmoraControl::Status),
                  QStringLiteral("Cannot write %1: it is the same file as %1, which would be lost.")
                      .arg(strTarget));
        EXPECT_EQ(ReadTestFile(strTarget), before);
    }
}

TEST_F(LexmoraDlgTest, InstallPutsTheBookOnThePenAndMovesTheNumberOn) {
    PenSettings pen;
    pen.strCheckNum = QStringLiteral("BEEF");
    ASSERT_TRUE(MakePen(PenRoot(), pen));
    // Books 001 to 003 take the first numbers, so the window proposes 004.
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(WriteTestFile(PenRoot() + QStringLiteral("USER/CUSTOM/") + TitleNumberText(n) +
                                      QStringLiteral(".das"),
                                  "x"));
    CLexmoraDlg& window = Window(MakeProject(QStringLiteral("Book")));
    EXPECT_EQ(TextOf(LexmoraControl::TitleNumber), QStringLiteral("004"));

    Click(LexmoraControl::Install);
    const QString strBook = PenRoot() + QStringLiteral("USER/CUSTOM/004.das");
    // Reads back from the installed file which pen and which title number it was made for: the
    // pen's check number BEEF and title 4.
    const auto prepared = CMirvane::GetPreparedFor(strBook);
    ASSERT_TRUE(prepared.has_value());
    EXPECT_EQ(prepared->strCheckNum, QStringLiteral("BEEF"));
    EXPECT_EQ(prepared->nTitleNumber, 4);
    // After an install the number moves on to the next free one, so a second click would not meet
    // the same book.
    EXPECT_EQ(TextOf(LexmoraControl::TitleNumber), QStringLiteral("005"));

    // Replacing asks first; No leaves the pen alone.
    FindControl<QLineEdit>(&window, LexmoraControl::TitleNumber)->setText(QStringLiteral("004"));
    // The bytes are compared because the file exists either way; only its content tells whether No
    // was respected.
    const QByteArray before = ReadTestFile(strBook);
    m_prompts.QueueAnswer(IUserPrompts::Answer::No);
    Click(LexmoraControl::Install);
    EXPECT_EQ(m_prompts.m_asked.last(),
              QStringLiteral("Title OID already exist, whether overwrite the book?"));
    EXPECT_EQ(ReadTestFile(strBook), before);

    // Out of range.
    FindControl<QLineEdit>(&window, LexmoraControl::TitleNumber)->setText(QStringLiteral("101"));
    // 101 is the first number past the upper limit of 100.
    Click(LexmoraControl::Install);
    EXPECT_EQ(TextOf(LexmoraControl::Status),
              QStringLiteral("Title OID numbers to be between 1-100!"));
}

TEST_F(LexmoraDlgTest, TitleNumberSteps) {
    ASSERT_TRUE(MakePen(PenRoot(), {}));
    CLexmoraDlg& window = Window();
    auto* pTitle = FindControl<QLineEdit>(&window, LexmoraControl::TitleNumber);
    auto* pSpin = FindControl<CTitleNumberSpin>(&window, LexmoraControl::TitleSpin);
    pTitle->setText(QStringLiteral("100"));
    // Stepping wraps at both ends: up from 100 gives 001, and down from 001 gives 100.
    pSpin->Step(1);
    EXPECT_EQ(pTitle->text(), QStringLiteral("001"));
    pSpin->Step(-1);
    EXPECT_EQ(pTitle->text(), QStringLiteral("100"));
    // A number typed without zeros is read as a number and written back padded: 7 and one step up
    // give 008.
    pTitle->setText(QStringLiteral("7"));
    pSpin->Step(1);
    EXPECT_EQ(pTitle->text(), QStringLiteral("008"));

    // The arrow keys in the box step it as the arrows do.
    QTest::keyClick(pTitle, Qt::Key_Up);
    EXPECT_EQ(pTitle->text(), QStringLiteral("009"));
    QTest::keyClick(pTitle, Qt::Key_Down);
    // Two steps down from 009 pass 008 and end at 007.
    QTest::keyClick(pTitle, Qt::Key_Down);
    EXPECT_EQ(pTitle->text(), QStringLiteral("007"));

    // With all 90 numbers taken, a proposal leaves the box exactly as it is.
    for (int n = 1; n <= 90; ++n)
        ASSERT_TRUE(WriteTestFile(PenRoot() + QStringLiteral("USER/CUSTOM/") + TitleNumberText(n) +
                                      QStringLiteral(".das"),
                                  "x"));
    // Typed without padding on purpose: even writing back the same number would turn "7" into
    // "007" and be noticed.
    pTitle->setText(QStringLiteral("7"));
    window.ProposeTitleNumber();
    EXPECT_EQ(pTitle->text(), QStringLiteral("7"));
}

TEST_F(LexmoraDlgTest, AFailedAutomaticEjectStillMovesTheNumberOn) {
    ASSERT_TRUE(MakePen(PenRoot(), {})); // a folder: it cannot be ejected
    CLexmoraDlg& window = Window(MakeProject(QStringLiteral("Book")));
    EXPECT_EQ(TextOf(LexmoraControl::TitleNumber), QStringLiteral("001"));
    FindControl<QCheckBox>(&window, LexmoraControl::AutoEject)->setChecked(true);
    Click(LexmoraControl::Install);
    // The book is on the pen before the eject is tried, so the failure costs nothing but the
    // eject.
    EXPECT_TRUE(QFile::exists(PenRoot() + QStringLiteral("USER/CUSTOM/001.das")));
    EXPECT_EQ(TextOf(LexmoraControl::Status),
              QStringLiteral("Eject hardware failure, please try again later!"));
    // 001 is taken now, so the number has to move on even though the status line reports a
    // failure.
    EXPECT_EQ(TextOf(LexmoraControl::TitleNumber), QStringLiteral("002"));
}

TEST_F(LexmoraDlgTest, EjectingAPenFolderFailsHonestly) {
    ASSERT_TRUE(MakePen(PenRoot(), {}));
    Window();
    Click(LexmoraControl::Eject);
    EXPECT_EQ(TextOf(LexmoraControl::Status),
              QStringLiteral("Eject hardware failure, please try again later!"));
    // A failed eject must also end the busy state, or the window would stay blocked.
    EXPECT_FALSE(m_pWindow->IsBusy());
}

TEST_F(LexmoraDlgTest, PensComingAndGoingKeepTheChosenPenAndNumber) {
    const QString strSecond = m_dir.path() + QStringLiteral("/pen2/");
    const QString strThird = m_dir.path() + QStringLiteral("/pen3/");
    // A pen that arrives later is listed before the chosen one.
    qputenv("TALI_PEN_ROOTS",
            QFile::encodeName(QStringList({strThird, PenRoot(), strSecond}).join(u':')));
    // pen3 is named first in the list of roots but has no folder yet, so the window starts with
    // two pens: /pen/ at index 0 and /pen2/ at index 1.
    ASSERT_TRUE(MakePen(PenRoot(), {}));
    PenSettings second;
    // A check number of its own, by which the installed book later shows which pen it was made
    // for.
    second.strCheckNum = QStringLiteral("5EC0D0");
    ASSERT_TRUE(MakePen(strSecond, second));
    // One book on the second pen makes its next number 002, which tells it from the first pen's
    // 001.
    ASSERT_TRUE(WriteTestFile(strSecond + QStringLiteral("USER/CUSTOM/001.das"), "x"));
    CLexmoraDlg& window = Window(MakeProject(QStringLiteral("Book")));
    auto* pPens = FindControl<QComboBox>(&window, LexmoraControl::PenList);
    ASSERT_EQ(pPens->count(), 2);
    EXPECT_EQ(TextOf(LexmoraControl::TitleNumber), QStringLiteral("001"));

    // The user chooses the second pen (its number moves to 002), types 007 and meets a refusal.
    pPens->setCurrentIndex(1);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
    // signal is sent by hand.
    Q_EMIT pPens->activated(1);
    // The pen is remembered by its text, since its index shifts as other pens come and go.
    const QString strChosen = pPens->currentText();
    EXPECT_EQ(TextOf(LexmoraControl::TitleNumber), QStringLiteral("002"));
    FindControl<QLineEdit>(&window, LexmoraControl::TitleNumber)->setText(QStringLiteral("101"));
    // The refusal leaves a message in the status line, which the rescans below must not wipe.
    Click(LexmoraControl::Install);
    const QString strStatus = TextOf(LexmoraControl::Status);
    ASSERT_EQ(strStatus, QStringLiteral("Title OID numbers to be between 1-100!"));
    FindControl<QLineEdit>(&window, LexmoraControl::TitleNumber)->setText(QStringLiteral("007"));

    // What the mount watcher does on every notification.
    auto rescan = [&] { window.findChild<CPenWatcher*>()->Rescan(); };
    // What a rescan must leave alone while the chosen pen is still there: the choice, the typed
    // number, the status text and the Install button.
    auto expectKept = [&] {
        EXPECT_EQ(pPens->currentText(), strChosen);
        EXPECT_EQ(TextOf(LexmoraControl::TitleNumber), QStringLiteral("007"));
        EXPECT_EQ(TextOf(LexmoraControl::Status), strStatus);
        EXPECT_TRUE(Enabled(LexmoraControl::Install));
    };
    ASSERT_TRUE(MakePen(strThird, {}));
    rescan();
    // pen3 takes the first place, so the chosen pen moves from index 1 to 2. Keeping the index
    // instead of the pen would now select the first pen.
    ASSERT_EQ(pPens->count(), 3);
    expectKept();
    ASSERT_TRUE(QFile::remove(PenRoot() + QStringLiteral("TALIPEN.INI")));
    rescan();
    // With the first pen gone, the chosen one moves back from index 2 to 1.
    ASSERT_EQ(pPens->count(), 2);
    expectKept();

    Click(LexmoraControl::Install);
    // Looks for the book on the second pen, under the number typed before the rescans.
    const auto prepared =
        CMirvane::GetPreparedFor(strSecond + QStringLiteral("USER/CUSTOM/007.das"));
    ASSERT_TRUE(prepared.has_value());
    EXPECT_EQ(prepared->strCheckNum, QStringLiteral("5EC0D0"));
    EXPECT_EQ(prepared->nTitleNumber, 7);
    // Nothing went to the first pen: its book folder is either absent or empty.
    EXPECT_FALSE(QDir(PenRoot() + QStringLiteral("USER/CUSTOM")).exists() &&
                 !QDir(PenRoot() + QStringLiteral("USER/CUSTOM")).isEmpty());

    // The chosen pen goes: the window says so, and the number is the new pen's.
    ASSERT_TRUE(QFile::remove(strSecond + QStringLiteral("TALIPEN.INI")));
    rescan();
    ASSERT_EQ(pPens->count(), 1);
    EXPECT_EQ(TextOf(LexmoraControl::Status), ChosenPenGoneText(strChosen, pPens->currentText()));
    // The typed 007 belonged to the pen that left; pen3 has no books, so its number starts at 001.
    EXPECT_EQ(TextOf(LexmoraControl::TitleNumber), QStringLiteral("001"));
    const QString strLast = pPens->currentText();
    ASSERT_TRUE(QFile::remove(strThird + QStringLiteral("TALIPEN.INI")));
    rescan();
    EXPECT_EQ(pPens->currentText(), QStringLiteral("Please connect Tali!"));
    // With no pen left to change to, the message is built with an empty name for the new one.
    EXPECT_EQ(TextOf(LexmoraControl::Status), ChosenPenGoneText(strLast, QString()));
    EXPECT_FALSE(Enabled(LexmoraControl::Install));
}

TEST_F(LexmoraDlgTest, EveryStatusTextCanBeReadWholeInEveryLanguage) {
    CLexmoraDlg& window = Window();
    auto* pStatus = FindControl<QLabel>(&window, LexmoraControl::Status);
    // A long folder in front of a message makes it far wider than the usual status text.
    const QString strLongPath =
        QStringLiteral("/home/someone/Documents/Lexmora Studio/SmartData/A book with a long name/");
    for (unsigned nLanguage = 0; nLanguage < 3; ++nLanguage) {
        SCOPED_TRACE(nLanguage);
        window.OnLanguageCommand(CLanguageCatalogue::kFirstLanguageId + nLanguage);
        // Filled anew for each language, because the lookups give the text of the language current
        // at that moment.
        QStringList texts = {
            QCoreApplication::translate("CLexmoraDlg",
                                        "The sound cannot be played: there is no sound output (is "
                                        "the sound server running?)."),
            strLongPath + GetLanguageText(QStringLiteral("Lexmora"), QStringLiteral("Text[24]"),
                                          QStringLiteral("Delete the sounds successfully!")),
            ChosenPenGoneText(strLongPath + QStringLiteral(" Tali (1.0)"),
                              QStringLiteral("/media/someone/TALI/ Tali (1.0)")),
        };
        // Tries the keys Text[0] to Text[99]; one without an entry gives the empty default and is
        // left out.
        for (int n = 0; n < 100; ++n) {
            const QString strText = GetLanguageText(QStringLiteral("Lexmora"),
                                                    QStringLiteral("Text[%1]").arg(n), QString());
            if (!strText.isEmpty() && !strText.contains(u'|')) // not a file dialog's filter
                texts.append(strText);
        }
        for (const QString& strText : std::as_const(texts)) {
            window.SetStatusText(strText);
            // The label has to hold the full text; cutting it short to make it fit would fail
            // here.
            EXPECT_EQ(TextOf(LexmoraControl::Status), strText);
            EXPECT_TRUE(ShowsWholeText(pStatus)) << strText.toStdString();
        }
    }
}
