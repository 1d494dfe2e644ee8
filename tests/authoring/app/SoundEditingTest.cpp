/*
 * Drives the authoring window's sound list through its real controls and checks the files, rows,
 * captions and status texts that result. Each test starts from a new project with OID 1 in group
 * A, OID 3 in group B and OID 2 in both, so rows 0, 1 and 2 are 00001, 00002 and 00003. Questions
 * and file dialogs are answered from m_prompts, which has to be filled before the click that leads
 * to them. Two timer helpers send clicks into the middle of a long operation, to check that the
 * project's group and the ticked button stay in step.
 */
#include "authoring/app/BuildInstallPanel.h"
#include "authoring/app/LexmoraControl.h"
#include "authoring/app/LexmoraDlg.h"
#include "authoring/app/PlayerView.h"
#include "authoring/app/SoundListPanel.h"
#include "authoring/project/Mp3StreamInfo.h"
#include "platform/ProcessRunner.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LanguageSettings.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/UserPrompts.h"
#include "support/TestFiles.h"
#include "support/WindowTest.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The sound list of a project, driven through the window's buttons with queued answers.
class SoundEditingTest : public WindowTest {
protected:
    // Group A's sounds lie directly in this folder and group B's in its subfolder B. The trailing
    // slash lets callers append a file name as it is.
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }

    // The files are written before the window is built on the project, so its first list already
    // has the three rows that the tests address by number. A failed ASSERT here keeps the test
    // body from running, while TearDown still runs.
    void SetUp() override {
        WindowTest::SetUp();
        qputenv("TALI_PEN_ROOTS", QByteArray());
        m_sound = ReadTestFile(TestDataPath(QStringLiteral("mp3/cbr128-44k-joint.mp3")));
        ASSERT_FALSE(m_sound.isEmpty());
        ASSERT_TRUE(
            WriteTestFile(Folder() + QStringLiteral("Book.lmp"), "[CONFIG]\r\nBOOKNAME=Book\r\n"));
        for (const char* pName : {"00001.mp3", "00002.mp3", "B/00002.mp3", "B/00003.mp3"})
            ASSERT_TRUE(WriteTestFile(Folder() + QLatin1String(pName), m_sound));
        ASSERT_TRUE(WriteTestFile(m_dir.path() + QStringLiteral("/new.mp3"), m_sound));
        m_pWindow =
            std::make_unique<CLexmoraDlg>(*m_pCatalogue, Folder() + QStringLiteral("Book.lmp"));
    }

    // The window goes first, while the catalogue it was built on still belongs to a live base
    // fixture. The reset is also harmless when SetUp stopped before making the window.
    void TearDown() override {
        m_pWindow.reset();
        qunsetenv("TALI_PEN_ROOTS");
        WindowTest::TearDown();
    }

    // Gives one string per row: the OID, a bar, then the marks of group A and group B joined. A
    // sound in both groups reads "00002|√√". A single mark does not tell which group it stands
    // for, so tests that care also look at the files.
    QStringList Oids() const {
        QStringList oids;
        for (const SoundRow& row : m_pWindow->Project().m_lstSounds.Rows())
            oids.append(row.Oid() + u'|' + row.strColumns[SoundRow::kGroupA] +
                        row.strColumns[SoundRow::kGroupB]);
        return oids;
    }
    // The click returns only after the button's handler has finished, including any question it
    // asks or long operation it runs. Answers must therefore be queued, and timers set, before
    // this call.
    void Click(LexmoraControl id) {
        QTest::mouseClick(FindControl<QAbstractButton>(m_pWindow.get(), id), Qt::LeftButton);
    }
    bool Enabled(LexmoraControl id) const { return FindControl(m_pWindow.get(), id)->isEnabled(); }
    QString Caption(LexmoraControl id) const {
        return FindControl<QAbstractButton>(m_pWindow.get(), id)->text();
    }
    // Replaces the selection. Each index in column 0 is widened to its whole row by the Rows flag,
    // and Select adds to what is already there, so {0, 1} ends with two full rows. Rows are
    // positions in the current list and shift when a delete removes one.
    void Select(QList<int> rows) {
        QTableView* pList = m_pWindow->SoundList();
        pList->clearSelection();
        for (int nRow : rows)
            pList->selectionModel()->select(pList->model()->index(nRow, 0),
                                            QItemSelectionModel::Select |
                                                QItemSelectionModel::Rows);
    }

    // The bytes of every sound that SetUp writes, kept so that tests can tell whether a file still
    // holds its first content.
    QByteArray m_sound;
    std::unique_ptr<CLexmoraDlg> m_pWindow;
};

} // namespace

// One button serves two purposes: text in the OID box turns its caption from Update to Add, and an
// emptied box turns it back. The number typed decides the file name, padded to five digits, so 12
// becomes 00012.mp3.
TEST_F(SoundEditingTest, TypingAnOidAddsUnderThatNumber) {
    EXPECT_EQ(Caption(LexmoraControl::Update), QStringLiteral("Update"));
    m_pWindow->show();
    m_pWindow->activateWindow();
    auto* pOid = FindControl<QLineEdit>(m_pWindow.get(), LexmoraControl::Oid);
    QTest::keyClicks(pOid, QStringLiteral("12"));
    EXPECT_EQ(Caption(LexmoraControl::Update), QStringLiteral("Add"));
    EXPECT_TRUE(Enabled(LexmoraControl::Update));
    // Queued before Return is pressed, because the file dialog is asked for while that key is
    // still being handled.
    m_prompts.QueueFile(m_dir.path() + QStringLiteral("/new.mp3"));
    QTest::keyClick(pOid, Qt::Key_Return); // the default button
    EXPECT_TRUE(QFile::exists(Folder() + QStringLiteral("00012.mp3")));
    EXPECT_EQ(pOid->text(), QString());
    EXPECT_FALSE(Enabled(LexmoraControl::Update));
    EXPECT_TRUE(Oids().contains(QStringLiteral("00012|√")));

    // Out of range: nothing at all happens.
    for (const char* pText : {"0", "65233"}) {
        // 0 and 65233 lie just outside the accepted range of 1 to 65232.
        pOid->setText(QString::fromLatin1(pText));
        Click(LexmoraControl::Update);
    }
    // One filter is recorded for each file dialog asked for. The count is still 1, from adding OID
    // 12, so neither bad number got as far as choosing a file.
    EXPECT_TRUE(m_prompts.m_fileFilters.size() == 1);

    // An existing sound asks, once the new one is chosen, naming both; No empties the box and
    // keeps the sound.
    pOid->setText(QStringLiteral("1"));
    const QByteArray before = ReadTestFile(Folder() + QStringLiteral("00001.mp3"));
    m_prompts.QueueFile(m_dir.path() + QStringLiteral("/new.mp3"));
    m_prompts.QueueAnswer(IUserPrompts::Answer::No);
    Click(LexmoraControl::Update);
    // Stops the test here if no question was asked, since last() must not be called on an empty
    // list.
    ASSERT_FALSE(m_prompts.m_asked.isEmpty());
    EXPECT_EQ(m_prompts.m_asked.last(),
              QStringLiteral("Project already exists audio file 00001.mp3 (OID 1, group A), "
                             "whether overwrite?\nThe new sound: new.mp3"));
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00001.mp3")), before);
    EXPECT_EQ(pOid->text(), QString());
    EXPECT_FALSE(Enabled(LexmoraControl::Update));
}

// With the OID box empty, the button works on the selected row and takes over the chosen file's
// sound. The bit rate column of row 0 shows that the list was read again from the new file.
TEST_F(SoundEditingTest, UpdateReplacesTheSelectedRowsSound) {
    Select({0});
    EXPECT_TRUE(Enabled(LexmoraControl::Update));
    EXPECT_TRUE(Enabled(LexmoraControl::PlaySound));
    EXPECT_EQ(Caption(LexmoraControl::Update), QStringLiteral("Update"));
    // Whole frames of MPEG-2 at 64 kbit/s, 22.05 kHz (208 bytes each).
    const QByteArray other = Mp3Frames(208, 0xF3, 0x80, 0xC4).repeated(14);
    ASSERT_TRUE(WriteTestFile(m_dir.path() + QStringLiteral("/other.mp3"), other));
    m_prompts.QueueFile(m_dir.path() + QStringLiteral("/other.mp3"));
    Click(LexmoraControl::Update);
    EXPECT_EQ(m_pWindow->Project().m_lstSounds.Row(0).strColumns[SoundRow::kBitRate],
              QStringLiteral("64"));

    // Several rows: no Update, no Play; Delete and Convert.
    Select({0, 1});
    EXPECT_FALSE(Enabled(LexmoraControl::Update));
    EXPECT_FALSE(Enabled(LexmoraControl::PlaySound));
    EXPECT_TRUE(Enabled(LexmoraControl::Delete));
    EXPECT_TRUE(Enabled(LexmoraControl::Convert));
}

// Delete works on the group the window shows, here A. A row stays as long as the other group still
// has a sound for its OID, and goes with its last mark.
TEST_F(SoundEditingTest, DeleteRemovesOnlyTheCurrentGroupsMark) {
    Select({1}); // 00002, in both groups
    m_prompts.QueueAnswer(IUserPrompts::Answer::Yes);
    Click(LexmoraControl::Delete);
    // Row 00002 had two marks and keeps one. The two file checks below show that the remaining
    // mark is group B's.
    EXPECT_EQ(Oids(), (QStringList{QStringLiteral("00001|√"), QStringLiteral("00002|√"),
                                   QStringLiteral("00003|√")}));
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("00002.mp3")));
    EXPECT_TRUE(QFile::exists(Folder() + QStringLiteral("B/00002.mp3")));
    EXPECT_TRUE(FindControl<QLabel>(m_pWindow.get(), LexmoraControl::Status)
                    ->text()
                    .endsWith(QStringLiteral("00002.mp3Delete the sounds successfully!")));

    // 00001 has a sound in group A only, so this delete takes its last mark and the rows after it
    // move up by one.
    Select({0});
    m_prompts.QueueAnswer(IUserPrompts::Answer::Yes);
    Click(LexmoraControl::Delete);
    EXPECT_EQ(Oids(), (QStringList{QStringLiteral("00002|√"), QStringLiteral("00003|√")}))
        << "a row without marks goes";

    // Answering No deletes nothing.
    Select({0});
    m_prompts.QueueAnswer(IUserPrompts::Answer::No);
    Click(LexmoraControl::Delete);
    EXPECT_TRUE(QFile::exists(Folder() + QStringLiteral("B/00002.mp3")));
}

TEST_F(SoundEditingTest, GroupBWorksOnItsFolder) {
    // Without the folder, 00003 is no longer in the project and 00002 has only its group A sound.
    // That leaves two rows, so the sound added as OID 7 becomes row 2.
    ASSERT_TRUE(QDir(Folder() + QStringLiteral("B")).removeRecursively());
    Click(LexmoraControl::GroupB);
    EXPECT_TRUE(QFileInfo(Folder() + QStringLiteral("B")).isDir()) << "made when switching";
    EXPECT_EQ(m_pWindow->Project().m_nSoundGroup, 1);
    auto* pOid = FindControl<QLineEdit>(m_pWindow.get(), LexmoraControl::Oid);
    pOid->setText(QStringLiteral("7"));
    m_prompts.QueueFile(m_dir.path() + QStringLiteral("/new.mp3"));
    Click(LexmoraControl::Update);
    EXPECT_TRUE(QFile::exists(Folder() + QStringLiteral("B/00007.mp3")));
    // Path() follows the shown group: with B ticked it names the file in the subfolder.
    EXPECT_TRUE(
        m_pWindow->Project().m_lstSounds.Row(2).Path().endsWith(QStringLiteral("/B/00007.mp3")));

    Select({2});
    m_prompts.QueueAnswer(IUserPrompts::Answer::Yes);
    Click(LexmoraControl::Delete);
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("B/00007.mp3")));
    // Switching back reloads the list and leaves nothing selected, so Delete is disabled again.
    Click(LexmoraControl::GroupA);
    EXPECT_EQ(m_pWindow->Project().m_nSoundGroup, 0);
    EXPECT_FALSE(Enabled(LexmoraControl::Delete));
}

TEST_F(SoundEditingTest, SelectionButtonsAndCover) {
    Click(LexmoraControl::SelectAll);
    EXPECT_EQ(m_pWindow->SoundList()->selectionModel()->selectedRows().size(), 3);
    Select({0});
    // Inverting a selection of one row out of three leaves the other two.
    Click(LexmoraControl::InvertSelection);
    EXPECT_EQ(m_pWindow->SoundList()->selectionModel()->selectedRows().size(), 2);

    // With a row selected, the cover is that row's sound after a question.
    Select({0});
    m_prompts.QueueAnswer(IUserPrompts::Answer::Yes);
    Click(LexmoraControl::SetCover);
    EXPECT_EQ(m_prompts.m_asked.last(),
              QStringLiteral("Make sure that the number [00001] audio is set to cover the sound?"));
    // The cover is stored as title.mp3 beside group A's sounds. For a row that is an MP3 already,
    // its bytes arrive unchanged.
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("title.mp3")), m_sound);
    EXPECT_EQ(Caption(LexmoraControl::SetCover), QStringLiteral("Set"));
    // Without a selection, a file dialog.
    m_pWindow->SoundList()->clearSelection();
    // No file is chosen here. Only the filter handed to the dialog is of interest, and it has to
    // offer WAV as well as MP3.
    m_prompts.QueueFile(QString());
    Click(LexmoraControl::SetCover);
    EXPECT_TRUE(
        m_prompts.m_fileFilters.last().startsWith(QStringLiteral("Audio files (*.mp3 *.wav")))
        << m_prompts.m_fileFilters.last().toStdString();

    // A recording is encoded into the cover; a text named as a sound leaves it as it was.
    const QString strWave = m_dir.path() + QStringLiteral("/voice.wav");
    // sox makes the recording from nothing (-n): one second of a 440 Hz sine, mono, at 44100 Hz.
    // The test stops with sox's own output if the program fails.
    const CapturedOutput made =
        RunAndCapture(QStringLiteral("sox"),
                      {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                       QStringLiteral("-c"), QStringLiteral("1"), strWave, QStringLiteral("synth"),
                       QStringLiteral("1"), QStringLiteral("sine"), QStringLiteral("440")});
    ASSERT_EQ(made.nExitCode, 0) << made.strText.toStdString();
    m_prompts.QueueFile(strWave);
    Click(LexmoraControl::SetCover);
    const QString strCover = Folder() + QStringLiteral("title.mp3");
    EXPECT_TRUE(IsPlayableMp3(strCover));
    // The cover was m_sound until now, so different bytes that still play prove that the recording
    // was encoded and stored. They are read once more below as the reference for the refused file.
    EXPECT_NE(ReadTestFile(strCover), m_sound);
    const QByteArray cover = ReadTestFile(strCover);
    // The name ends in .mp3 but the content is plain text, so a check of the extension alone would
    // let it replace the cover.
    WriteFile(m_dir.path() + QStringLiteral("/notes.mp3"), "Page 3: the lion roars.\n");
    m_prompts.QueueFile(m_dir.path() + QStringLiteral("/notes.mp3"));
    Click(LexmoraControl::SetCover);
    EXPECT_EQ(ReadTestFile(strCover), cover);
    EXPECT_EQ(FindControl<QLabel>(m_pWindow.get(), LexmoraControl::Status)->text(),
              QStringLiteral("The cover was not changed: notes.mp3: not a sound"));
}

TEST_F(SoundEditingTest, WithoutASoundServerPlayingSaysWhy) {
    const QByteArray oldServer = qgetenv("PULSE_SERVER");
    // Points the sound library at a socket that does not exist, inside the test's own folder, so
    // the outcome is the same on a desktop with a running sound server. It has to be set before
    // the click on Play.
    qputenv("PULSE_SERVER", "unix:" + QFile::encodeName(m_dir.path() + QStringLiteral("/none")));
    Select({0});
    Click(LexmoraControl::PlaySound);
    EXPECT_FALSE(CPlayerView::HasSoundOutput());
    // No player bar may be left behind when there is nothing to play on; the reason goes to the
    // status line instead.
    EXPECT_EQ(m_pWindow->PlayWindow(), nullptr);
    EXPECT_TRUE(FindControl<QLabel>(m_pWindow.get(), LexmoraControl::Status)
                    ->text()
                    .contains(QStringLiteral("no sound output")));
    qputenv("PULSE_SERVER", oldServer);
}

// Where the desktop has a sound server. (Not on a private one: the sound library leaves an
// operation of a stream closed at the process's end unfreed, which the leak checker reports.)
TEST_F(SoundEditingTest, PlayingOpensAPlayerOrSaysWhyNot) {
    Select({0});
    Click(LexmoraControl::PlaySound);
    // Asked after the click, and ends the test as skipped on machines without sound output,
    // because everything below needs a player that really runs.
    if (!CPlayerView::HasSoundOutput())
        GTEST_SKIP() << "no sound server";
    ASSERT_NE(m_pWindow->PlayWindow(), nullptr);
    EXPECT_EQ(m_pWindow->PlayWindow()->size(), QSize(270, 25));
    // It goes when its sound has ended (a second of sound).
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_pWindow->PlayWindow() == nullptr; }, 5000));

    // A file that cannot be played: the reason in the status line, no bar.
    m_pWindow->SoundPanel().OnPlayCover();
    // SetUp writes no title.mp3, so there is no cover to play. The wait ends at once if no bar is
    // open, and otherwise gives a failure that is reported through the event loop time to close it
    // before the status is read.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_pWindow->PlayWindow() == nullptr; }, 5000));
    EXPECT_TRUE(FindControl<QLabel>(m_pWindow.get(), LexmoraControl::Status)
                    ->text()
                    .startsWith(QStringLiteral("The sound cannot be played")));
    Select({0});
    Click(LexmoraControl::PlaySound);
    Click(LexmoraControl::Refresh); // refresh closes it
    EXPECT_EQ(m_pWindow->PlayWindow(), nullptr);
}

// Translated captions differ in length, so a layout that fits in one language can overlap in
// another. Each language is switched to in the same window, and the geometry is measured afresh
// after every switch.
TEST_F(SoundEditingTest, ThePlayerBarsAndTheListFitInEveryLanguage) {
    for (int nLanguage = 0; nLanguage < 3; ++nLanguage) {
        SCOPED_TRACE(nLanguage);
        m_pWindow->OnLanguageCommand(CLanguageCatalogue::kFirstLanguageId + nLanguage);
        // The bars' places cover no other control.
        for (const QRect& bar : {m_pWindow->PlayerRect(true), m_pWindow->PlayerRect(false)}) {
            EXPECT_EQ(bar.size(), QSize(270, 25));
            // The controls are the window's and its panels'; the panels themselves are none.
            QList<QWidget*> controls =
                m_pWindow->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            // Only direct children are collected, so the contents of the two panels would be
            // missed. Each panel is taken out of the list and its own children are put in, since a
            // panel's rectangle may span a bar's place without any of its controls doing so.
            for (QWidget* pPanel : {static_cast<QWidget*>(&m_pWindow->SoundPanel()),
                                    static_cast<QWidget*>(&m_pWindow->BuildPanel())}) {
                controls.removeOne(pPanel);
                controls += pPanel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
            }
            for (QWidget* pControl : std::as_const(controls)) {
                // Child windows such as menus have their own place on the screen, and a player bar
                // belongs in the rectangle under test. Neither counts as an overlap.
                if (pControl->isWindow() || qobject_cast<CPlayerView*>(pControl))
                    continue;
                // A control in a panel has coordinates relative to that panel. Mapping its origin
                // to the window gives both rectangles the same origin, without which intersects()
                // would compare unrelated places.
                const QRect place(pControl->mapTo(m_pWindow.get(), QPoint()), pControl->size());
                EXPECT_FALSE(place.intersects(bar)) << pControl->objectName().toStdString();
            }
        }
        // Every column of a full list shows without a sideways scroll bar.
        QTableView* pList = m_pWindow->SoundList();
        // Adds up the columns before kPath. The sum must fit even when the list is long enough for
        // a vertical scroll bar: a visible bar has already narrowed the viewport, so its width is
        // taken off only when it is hidden.
        int nWidth = 0;
        for (int nColumn = 0; nColumn < SoundRow::kPath; ++nColumn)
            nWidth += pList->columnWidth(nColumn);
        EXPECT_LE(nWidth, pList->viewport()->width() -
                              (pList->verticalScrollBar()->isVisible()
                                   ? 0
                                   : pList->style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
        // Fitting the columns must not be achieved by squeezing the time column until a time of
        // five characters is cut off.
        EXPECT_GE(pList->columnWidth(SoundRow::kTime),
                  pList->fontMetrics().horizontalAdvance(QStringLiteral("00:00")));
    }
}

namespace {

// Runs action once the next long operation of the window pumps its messages: a user's click
// that arrives in the middle of the operation.
void DuringNextPump(std::function<void()> action) {
    // A zero timer fires when events are next processed. Set just before a click, it fires inside
    // that click's operation as soon as the operation pumps. What the action captures by reference
    // must still exist then.
    QTimer::singleShot(0, std::move(action));
}

// Runs action at the first pump at which ready() holds (looked at on up to 100 pumps).
void DuringPumpWhen(std::function<bool()> ready, std::function<void()> action, int nTries = 100) {
    // The functions are copied into the timer's lambda, so they outlive this call. Each look that
    // finds ready() false sets a new timer with one try less, and the look with nTries at 1 sets
    // none. After that the action never runs and nothing reports it, so callers have to check that
    // it did.
    QTimer::singleShot(0, [=] {
        if (ready())
            action();
        else if (nTries > 1)
            DuringPumpWhen(ready, action, nTries - 1);
    });
}

} // namespace

// A long operation processes events so that the window stays alive, which also lets clicks
// through. Any of them changing the group or starting a second command would leave the controls
// and the project disagreeing.
TEST_F(SoundEditingTest, NoCommandRunsOrChangesAControlDuringALongOperation) {
    const QString strImport = m_dir.path() + QStringLiteral("/import/");
    for (const char* pName : {"10.mp3", "11.mp3"})
        ASSERT_TRUE(WriteTestFile(strImport + QLatin1String(pName), m_sound));
    m_pWindow->show();
    auto* pGroupA = FindControl<QRadioButton>(m_pWindow.get(), LexmoraControl::GroupA);
    auto* pGroupB = FindControl<QRadioButton>(m_pWindow.get(), LexmoraControl::GroupB);
    auto* pMenuButton = m_pWindow->findChild<QToolButton*>(QStringLiteral("systemMenuButton"));
    ASSERT_NE(pMenuButton, nullptr);

    // A batch import, and clicks on the group, the menu, Refresh and Build while it runs.
    m_prompts.QueueFolder(strImport);
    m_prompts.QueueAnswer(IUserPrompts::Answer::No); // no volume adjustment
    DuringNextPump([&] {
        QTest::mouseClick(pGroupB, Qt::LeftButton);
        QTest::mouseClick(pMenuButton, Qt::LeftButton);
        Click(LexmoraControl::Refresh);
        Click(LexmoraControl::Build); // Build would ask for a file name
    });
    Click(LexmoraControl::BatchAdd);
    // The last file of the import folder, 11.mp3, has arrived as OID 11, so the clicks in between
    // did not cut the import short.
    EXPECT_TRUE(QFile::exists(Folder() + QStringLiteral("00011.mp3")));
    EXPECT_TRUE(pGroupA->isChecked());
    EXPECT_FALSE(pGroupB->isChecked());
    EXPECT_EQ(m_pWindow->Project().m_nSoundGroup, 0);
    EXPECT_FALSE(m_pWindow->SystemMenu()->isVisible());
    m_pWindow->SystemMenu()->hide();

    // A group switch clicked while a reload reads the sounds (the list is disabled meanwhile):
    // the reload ends in the group that is ticked, and Delete removes that group's file.
    bool bClicked = false;
    // Waits for the disabled list as the sign that the reload is under way; a click before that
    // would test an ordinary group switch.
    DuringPumpWhen([&] { return !m_pWindow->SoundList()->isEnabled(); },
                   [&] {
                       bClicked = true;
                       QTest::mouseClick(pGroupB, Qt::LeftButton);
                   });
    Click(LexmoraControl::Refresh);
    // Without this check the test could pass with no click ever made, since the helper gives up
    // silently.
    EXPECT_TRUE(bClicked);
    // Either group is a valid outcome. What matters is that the ticked button, the project's group
    // and the paths in the rows all name the same one.
    const int nGroup = m_pWindow->Project().m_nSoundGroup;
    EXPECT_EQ(pGroupB->isChecked(), nGroup == 1);
    EXPECT_EQ(pGroupA->isChecked(), nGroup == 0);
    const QString strGroupFolder = Folder() + (nGroup == 1 ? QStringLiteral("B/") : QString());
    for (const SoundRow& row : m_pWindow->Project().m_lstSounds.Rows()) {
        // A row without a sound in the current group has an empty path and says nothing about the
        // folder.
        if (!row.Path().isEmpty()) {
            EXPECT_EQ(QString(QFileInfo(row.Path()).path() + u'/').toStdString(),
                      strGroupFolder.toStdString());
        }
    }
    Select({1}); // 00002, in both groups
    m_prompts.QueueAnswer(IUserPrompts::Answer::Yes);
    Click(LexmoraControl::Delete);
    // Delete removes the ticked group's file and keeps the other. With A ticked, 00002.mp3 is gone
    // (false, as B is not ticked) and B/00002.mp3 stays (true, as A is); with B ticked both values
    // turn round.
    EXPECT_EQ(QFile::exists(Folder() + QStringLiteral("00002.mp3")), pGroupB->isChecked());
    EXPECT_EQ(QFile::exists(Folder() + QStringLiteral("B/00002.mp3")), pGroupA->isChecked());
}

// The selected row has no file in the shown group, so there is nothing to copy even after a Yes.
// The existing cover must survive that, byte for byte.
TEST_F(SoundEditingTest, AFailedCoverCopyKeepsTheOldCover) {
    const QByteArray cover = Mp3Frames(2000, 0xF3, 0x80, 0xC4);
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("title.mp3"), cover));
    Click(LexmoraControl::Refresh);
    Select({2}); // 00003 has no sound in group A
    m_prompts.QueueAnswer(IUserPrompts::Answer::Yes);
    Click(LexmoraControl::SetCover);
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("title.mp3")), cover);
    EXPECT_EQ(Caption(LexmoraControl::SetCover), QStringLiteral("Set"));
}

TEST_F(SoundEditingTest, ButtonsFollowTheSelectionAfterEveryReload) {
    // A reload empties the selection, and the buttons that depend on it must follow. The trace
    // text names the step before the check, since this runs after more than one of them.
    auto expectNoSelectionButtons = [&](const char* pAfter) {
        SCOPED_TRACE(pAfter);
        EXPECT_TRUE(m_pWindow->SoundList()->selectionModel()->selectedRows().isEmpty());
        for (LexmoraControl id : {LexmoraControl::Update, LexmoraControl::PlaySound,
                                  LexmoraControl::Delete, LexmoraControl::Convert})
            EXPECT_FALSE(Enabled(id)) << ControlIdNumber(id);
    };
    Select({0});
    m_prompts.QueueAnswer(IUserPrompts::Answer::Yes);
    Click(LexmoraControl::SetCover); // the cover from row 0, then a reload
    expectNoSelectionButtons("setting the cover");

    Select({0});
    m_pWindow->OnLanguageCommand(CLanguageCatalogue::kFirstLanguageId);
    // Two switches in a row, so at least one really changes the language whichever was active
    // before. The test goes on in the second one, whose captions are the English texts compared
    // here.
    m_pWindow->OnLanguageCommand(CLanguageCatalogue::kFirstLanguageId + 2);
    expectNoSelectionButtons("a language switch");
    EXPECT_EQ(Caption(LexmoraControl::Update), QStringLiteral("Update"));

    // Typed text keeps Add usable across a language switch.
    FindControl<QLineEdit>(m_pWindow.get(), LexmoraControl::Oid)->setText(QStringLiteral("9"));
    m_pWindow->OnLanguageCommand(CLanguageCatalogue::kFirstLanguageId + 2);
    EXPECT_EQ(Caption(LexmoraControl::Update), QStringLiteral("Add"));
    EXPECT_TRUE(Enabled(LexmoraControl::Update));
}

// Convert can be pressed for a row that has no sound in the shown group. There is nothing to
// convert, yet the list is reloaded and the status gives the project's count, while the file in
// group B is left alone.
TEST_F(SoundEditingTest, ConvertOfRowsWithoutAFileStillReportsAndReloads) {
    Select({2}); // 00003: group B only
    // A marker text, so that the check below can only pass if Convert wrote the status itself.
    FindControl<QLabel>(m_pWindow.get(), LexmoraControl::Status)->setText(QStringLiteral("before"));
    Click(LexmoraControl::Convert);
    EXPECT_TRUE(FindControl<QLabel>(m_pWindow.get(), LexmoraControl::Status)
                    ->text()
                    .startsWith(QStringLiteral("Current project have 3 sounds")));
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("B/00003.mp3")), m_sound);
}

// Play needs exactly one row with a sound in the shown group. Delete needs at least one such row
// among those selected, and Convert is not tied to the group's sounds.
TEST_F(SoundEditingTest, PlayAndDeleteNeedASoundInTheCurrentGroup) {
    Select({2}); // 00003: group B only, and the window shows group A
    EXPECT_FALSE(Enabled(LexmoraControl::PlaySound));
    EXPECT_FALSE(Enabled(LexmoraControl::Delete));
    EXPECT_TRUE(Enabled(LexmoraControl::Convert));
    Select({1, 2}); // one of them has a sound here: Delete works on it
    EXPECT_TRUE(Enabled(LexmoraControl::Delete));
    EXPECT_FALSE(Enabled(LexmoraControl::PlaySound));
    Select({0});
    EXPECT_TRUE(Enabled(LexmoraControl::PlaySound));
    EXPECT_TRUE(Enabled(LexmoraControl::Delete));
    // The same row gives the opposite result after the switch, because 00001 exists in group A
    // only.
    Click(LexmoraControl::GroupB); // in group B, row 0 (00001) has no sound
    Select({0});
    EXPECT_FALSE(Enabled(LexmoraControl::PlaySound));
    EXPECT_FALSE(Enabled(LexmoraControl::Delete));
}

TEST_F(SoundEditingTest, ConvertNamesTheSoundsItDidNotConvert) {
    // Ten bytes that form an empty ID3 tag header with no audio after it. The length is given
    // explicitly because the array contains zero bytes, at the first of which a plain C string
    // would end.
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("00001.mp3"),
                              QByteArray("ID3\x03\0\0\0\0\0\0", 10)));
    // The file changed behind the window's back, so the list has to read it again before it is
    // converted.
    Click(LexmoraControl::Refresh);
    Select({0, 1});
    Click(LexmoraControl::Convert);
    const QString strStatus = FindControl<QLabel>(m_pWindow.get(), LexmoraControl::Status)->text();
    EXPECT_TRUE(
        strStatus.startsWith(QStringLiteral("1 of 2 sounds failed: 00001.mp3: not an MP3 sound")))
        << strStatus.toStdString();
    // The sound that failed keeps its bytes. The other selected sound, 00002, was not held up by
    // it, as the count of 1 in 2 shows.
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00001.mp3")),
              QByteArray("ID3\x03\0\0\0\0\0\0", 10));
}

TEST_F(SoundEditingTest, ABookNameTooLongIsRefusedWhereItIsTyped) {
    auto* pName = FindControl<QLineEdit>(m_pWindow.get(), LexmoraControl::BookName);
    auto* pStatus = FindControl<QLabel>(m_pWindow.get(), LexmoraControl::Status);
    // Text inserted as the input method or a paste inserts it.
    const auto type = [pName](const QString& strText) { pName->insert(strText); };
    // 47 Chinese characters are 94 bytes in the project file's encoding: one more byte fits, the
    // next character does not.
    const QString strChinese = QString(47, QChar(0x4E66));
    pName->setFocus();
    pName->selectAll();
    type(strChinese);
    EXPECT_EQ(pName->text(), strChinese);
    QTest::keyClicks(pName, QStringLiteral("a"));
    EXPECT_EQ(pName->text(), strChinese + u'a');
    // At 95 bytes the name still fits, so the message must not be there yet.
    EXPECT_NE(pStatus->text(), QStringLiteral("Book name length can not be over 96!"));
    type(QString(QChar(0x4E66)));
    // The insert that does not fit is refused as a whole and leaves the earlier text as it was.
    EXPECT_EQ(pName->text(), strChinese + u'a');
    EXPECT_EQ(pStatus->text(), QStringLiteral("Book name length can not be over 96!"));
    // The reason stays: later edits that fit do not clear it.
    QTest::keyClick(pName, Qt::Key_Backspace);
    EXPECT_EQ(pName->text(), strChinese);
    EXPECT_EQ(pStatus->text(), QStringLiteral("Book name length can not be over 96!"));
}
