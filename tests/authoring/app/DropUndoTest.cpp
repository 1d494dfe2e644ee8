// Files dragged onto the main window, the one question a batch asks, the list of what it could
// not do, and Undo of each kind of change, all through the real window.

#include "authoring/app/FailureListDlg.h"
#include "authoring/app/LexmoraControl.h"
#include "authoring/app/LexmoraDlg.h"
#include "authoring/app/LexmoraMenu.h"
#include "authoring/app/SoundDrops.h"
#include "authoring/app/SoundListPanel.h"
#include "authoring/app/UndoHistory.h"
#include "authoring/project/ProjectFolder.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/UserPrompts.h"
#include "support/TestFiles.h"
#include "support/ToneMp3.h"
#include "support/WindowTest.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Drives a real main window over a temporary project with synthetic drag events, key presses and
// button clicks, then judges the outcome by the sound files on disk. SetUp writes a project of two
// sounds and one loose recording, and only then opens the window on it. Tests queue answers in
// m_prompts before the action that asks for them, act through Drag, Undo or a click, and compare
// file bytes with m_old and m_new. Drag and Undo both process pending events before they return,
// so the checks that follow see finished work.
class DropUndoTest : public WindowTest {
protected:
    // Ends in a slash, so callers append a bare file name to it.
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }
    QString Sound(const char* pName) const { return Folder() + QLatin1String(pName); }
    // An empty name gives the outside folder itself, which SetUp creates and one test drags as a
    // folder.
    QString Outside(const QString& strName) const {
        return m_dir.path() + QStringLiteral("/outside/") + strName;
    }

    void SetUp() override {
        WindowTest::SetUp();
        // Set before the window is built and removed again in TearDown, so the setting does not
        // outlast the test.
        qputenv("TALI_PEN_ROOTS", QByteArray());
        ASSERT_TRUE(QDir().mkpath(Outside(QString())));
        ASSERT_TRUE(
            WriteTestFile(Folder() + QStringLiteral("Book.lmp"), "[CONFIG]\r\nBOOKNAME=Book\r\n"));
        // Two different recordings, so comparing bytes shows which of them a sound's file holds.
        m_old = ReadTestFile(TestDataPath(QStringLiteral("mp3/cbr128-44k-joint.mp3")));
        m_new = ReadTestFile(TestDataPath(QStringLiteral("mp3/mpeg2-22k-64-mono.mp3")));
        ASSERT_FALSE(m_old.isEmpty());
        ASSERT_FALSE(m_new.isEmpty());
        // Both sounds start with the same bytes; 00003.mp3 and above are free places.
        for (const char* pName : {"00001.mp3", "00002.mp3"})
            ASSERT_TRUE(WriteTestFile(Sound(pName), m_old));
        ASSERT_TRUE(WriteTestFile(Outside(QStringLiteral("new.mp3")), m_new));
        // The window is given the project's path, so the project file and sounds have to be on
        // disk by now.
        m_pWindow =
            std::make_unique<CLexmoraDlg>(*m_pCatalogue, Folder() + QStringLiteral("Book.lmp"));
        m_pWindow->show();
        // Shortcuts reach the active window only.
        m_pWindow->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pWindow.get()));
    }
    void TearDown() override {
        // Failure lists are top-level windows and may still be open when a test ends.
        // topLevelWidgets() returns a list of its own, so deleting a widget does not upset the
        // loop.
        for (QWidget* pWidget : QApplication::topLevelWidgets())
            if (qobject_cast<CFailureListDlg*>(pWidget))
                delete pWidget;
        // The window was built on *m_pCatalogue, so it goes before the base class tears down.
        m_pWindow.reset();
        qunsetenv("TALI_PEN_ROOTS");
        WindowTest::TearDown();
    }

    // The viewport is the part of the view that receives drag events, and visualRect() in
    // RowCentre gives positions in its coordinates.
    QWidget* ListArea() const { return m_pWindow->SoundList()->viewport(); }
    QWidget* CoverButton() const { return FindControl(m_pWindow.get(), LexmoraControl::SetCover); }
    // Rows count from 0, so RowCentre(1) points at 00002.mp3.
    QPoint RowCentre(int nRow) const {
        QTableView* pList = m_pWindow->SoundList();
        return pList->visualRect(pList->model()->index(nRow, 1)).center();
    }
    // Five pixels above the viewport's lower edge, which the two rows of the project leave empty:
    // a drop here belongs to no row.
    QPoint BelowTheRows() const { return QPoint(20, ListArea()->height() - 5); }

    // A drag from a file manager over pTarget at pos, dropped when bDrop: whether the window
    // took it (each step accepted). The drop's work runs once the drop has ended.
    bool Drag(QWidget* pTarget, const QList<QUrl>& urls, QPoint pos, bool bDrop = true) {
        // The events hold only a pointer to this object, so it has to outlive all three of them.
        QMimeData data;
        data.setUrls(urls);
        // Both actions are offered, so the window has to settle on copying. An accepted move would
        // tell the source of the drag that it may remove the user's originals.
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pTarget, &enter);
        // A refusal ends the drag here, so neither the move nor the drop is sent.
        if (!enter.isAccepted() || enter.dropAction() != Qt::CopyAction)
            return false;
        QDragMoveEvent move(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pTarget, &move);
        if (!move.isAccepted())
            return false;
        // No leave event is sent, so the frame over the list stays up for the caller to read.
        if (!bDrop)
            return true;
        QDropEvent drop(QPointF(pos), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pTarget, &drop);
        // Runs the work the window put off until after the drop; without this the caller would
        // look at the files too early.
        QApplication::processEvents();
        return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
    }
    static QList<QUrl> Urls(const QStringList& paths) {
        QList<QUrl> urls;
        for (const QString& strPath : paths)
            urls.append(QUrl::fromLocalFile(strPath));
        return urls;
    }
    // A failed ASSERT in here returns from this helper only; the calling test carries on.
    void Undo() {
        // Back in the main window (a list of failures may have opened over it), Ctrl+Z.
        m_pWindow->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pWindow.get()));
        QTest::keyClick(m_pWindow->SoundList(), Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
    }
    // Can be null, so tests check the pointer before they rely on it.
    QLabel* Hint() const { return m_pWindow->SoundPanel().Drops().Hint(); }

    QByteArray m_old;
    QByteArray m_new;
    std::unique_ptr<CLexmoraDlg> m_pWindow;
};

TEST_F(DropUndoTest, AFolderOfRecordingsIsOneQuestionAListThatStaysAndOneUndo) {
    const QString strTakes = Outside(QStringLiteral("takes"));
    ASSERT_TRUE(QDir().mkpath(strTakes));
    // The number in a file's name picks its place: 1.mp3 goes to 00001.mp3. So 1 and 2 meet
    // existing sounds, while 3 fills a free place.
    for (const char* pName : {"1.mp3", "2.mp3", "3.mp3"})
        ASSERT_TRUE(WriteTestFile(strTakes + u'/' + QLatin1String(pName), m_new));
    // A picture under a sound's name: the batch says so, and 00004 does not come.
    ASSERT_TRUE(WriteTestFile(strTakes + QStringLiteral("/4.mp3"),
                              QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") +
                                  QByteArray(600, '\x11')));

    // Before the mouse is released, the frame over the list says what will happen.
    ASSERT_TRUE(Drag(ListArea(), Urls({strTakes}), BelowTheRows(), false));
    ASSERT_TRUE(Hint() && Hint()->isVisible());
    EXPECT_TRUE(Hint()->text().contains(QDir::toNativeSeparators(strTakes)))
        << Hint()->text().toStdString();

    // The value is an index into the question's buttons, in the order checked below: 0 Replace
    // All, 1 Skip Existing, 2 Cancel. Both answers must be queued before the drop, which asks for
    // them while Drag runs.
    m_prompts.QueueChoice(0);                        // Replace All
    m_prompts.QueueAnswer(IUserPrompts::Answer::No); // no volume adjustment
    ASSERT_TRUE(Drag(ListArea(), Urls({strTakes}), BelowTheRows()));
    EXPECT_FALSE(Hint()->isVisible());
    // One question for the batch, naming each sound of the project and its source.
    ASSERT_EQ(m_prompts.m_details.size(), 1);
    // Four files were dropped but only two are named, since 00003.mp3 replaces nothing and 4.mp3
    // is no recording.
    EXPECT_EQ(m_prompts.m_details[0],
              (QStringList{QStringLiteral("00001.mp3 (OID 1, group A) by 1.mp3"),
                           QStringLiteral("00002.mp3 (OID 2, group A) by 2.mp3")}));
    EXPECT_EQ(m_prompts.m_buttons[0],
              (QStringList{QStringLiteral("Replace All"), QStringLiteral("Skip Existing"),
                           QStringLiteral("&Cancel")}));
    // With the volume adjustment declined, the bytes arrive exactly as they were in the source
    // file.
    EXPECT_EQ(ReadTestFile(Sound("00001.mp3")), m_new);
    EXPECT_EQ(ReadTestFile(Sound("00003.mp3")), m_new);
    EXPECT_FALSE(QFileInfo::exists(Sound("00004.mp3")));

    // What failed, and why, in a window of its own that stays.
    CFailureListDlg* pFailures = nullptr;
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        if (auto* pList = qobject_cast<CFailureListDlg*>(pWidget))
            pFailures = pList;
    ASSERT_TRUE(pFailures);
    // A new status text overwrites the old one; the list of failures has to survive that.
    m_pWindow->SetStatusText(QStringLiteral("a pen was plugged in"));
    EXPECT_TRUE(pFailures->isVisible());
    ASSERT_EQ(pFailures->List()->rowCount(), 1);
    // Each line starts with the full source path, then a tab, so the user can find the file that
    // failed.
    EXPECT_TRUE(pFailures->ListText().startsWith(strTakes + QStringLiteral("/4.mp3\t")))
        << pFailures->ListText().toStdString();

    // The wrong sounds came in: Ctrl+Z puts the project back as it was, sound for sound.
    Undo();
    // A single Ctrl+Z covers the whole batch: two replacements reverted and one added file
    // removed.
    EXPECT_EQ(ReadTestFile(Sound("00001.mp3")), m_old);
    EXPECT_EQ(ReadTestFile(Sound("00002.mp3")), m_old);
    EXPECT_FALSE(QFileInfo::exists(Sound("00003.mp3")));
    // The project's own list must shrink again too, not just the files on disk.
    EXPECT_EQ(m_pWindow->Project().m_lstSounds.Rows().size(), 2u);
}

// Drops the same folder twice: 1.mp3 collides with 00001.mp3, while 5.mp3 goes to a free place.
// This shows how each button treats the file that has no conflict.
TEST_F(DropUndoTest, SkipExistingAndCancelAreHeld) {
    const QString strTakes = Outside(QStringLiteral("takes"));
    ASSERT_TRUE(QDir().mkpath(strTakes));
    for (const char* pName : {"1.mp3", "5.mp3"})
        ASSERT_TRUE(WriteTestFile(strTakes + u'/' + QLatin1String(pName), m_new));
    m_prompts.QueueChoice(2); // Cancel: nothing at all
    ASSERT_TRUE(Drag(ListArea(), Urls({strTakes}), BelowTheRows()));
    // Cancel holds back 5.mp3 as well, though it would have replaced nothing. No volume answer was
    // queued for this drop.
    EXPECT_FALSE(QFileInfo::exists(Sound("00005.mp3")));
    m_prompts.QueueChoice(1); // Skip Existing
    m_prompts.QueueAnswer(IUserPrompts::Answer::No);
    ASSERT_TRUE(Drag(ListArea(), Urls({strTakes}), BelowTheRows()));
    // Only the colliding file is skipped: 00001.mp3 keeps its old bytes and 00005.mp3 comes in.
    EXPECT_EQ(ReadTestFile(Sound("00001.mp3")), m_old);
    EXPECT_EQ(ReadTestFile(Sound("00005.mp3")), m_new);
    // The questions add up over the test, one for each of the two drops.
    EXPECT_EQ(m_prompts.m_details.size(), 2);
}

// Nothing here may reach the project: each case must be turned down without a frame, a question or
// a changed sound.
TEST_F(DropUndoTest, WhatCannotBeTakenIsRefusedWhileDragging) {
    const QString strText = Outside(QStringLiteral("notes.txt"));
    ASSERT_TRUE(WriteTestFile(strText, "words"));
    const QString strSound = Outside(QStringLiteral("new.mp3"));
    struct Case {
        const char* pWhat;
        QWidget* pTarget;
        QList<QUrl> urls;
    };
    // "two covers" repeats a file that the cover button accepts when it comes alone, so the count
    // is what gets it refused.
    const Case cases[] = {
        {"a text file", ListArea(), Urls({strText})},
        {"a folder and a file", ListArea(), Urls({Outside(QString()), strSound})},
        {"a file elsewhere", ListArea(), {QUrl(QStringLiteral("https://example.org/7.mp3"))}},
        {"a missing file", ListArea(), Urls({Outside(QStringLiteral("gone.mp3"))})},
        {"two covers", CoverButton(), Urls({strSound, strSound})},
        {"a folder as the cover", CoverButton(), Urls({Outside(QString())})},
    };
    for (const Case& test : cases) {
        EXPECT_FALSE(Drag(test.pTarget, test.urls, QPoint(5, 5))) << test.pWhat;
        // A frame that was never created counts as hidden.
        EXPECT_TRUE(!Hint() || !Hint()->isVisible()) << test.pWhat;
    }
    EXPECT_EQ(ReadTestFile(Sound("00001.mp3")), m_old);
    EXPECT_TRUE(m_prompts.m_asked.isEmpty());
}

// Makes two changes of different kinds, then undoes them newest first, checking that each step
// reverts its own change and no other.
TEST_F(DropUndoTest, AFileOnARowOrOnTheCoverTakesThatPlaceAndUndoGivesItBack) {
    const QString strNew = Outside(QStringLiteral("new.mp3"));
    // On the second row: that OID's sound, after the question naming both.
    ASSERT_TRUE(Drag(ListArea(), Urls({strNew}), RowCentre(1), false));
    EXPECT_TRUE(Hint()->text().contains(QStringLiteral("00002.mp3 (OID 2, group A)")))
        << Hint()->text().toStdString();
    m_prompts.QueueAnswer(IUserPrompts::Answer::Yes);
    ASSERT_TRUE(Drag(ListArea(), Urls({strNew}), RowCentre(1)));
    // A drop on one row asks a plain yes or no question, recorded in m_asked, not the batch
    // question with its own buttons.
    ASSERT_EQ(m_prompts.m_asked.size(), 1);
    EXPECT_EQ(m_prompts.m_asked[0],
              QStringLiteral("Project already exists audio file 00002.mp3 (OID 2, group A), "
                             "whether overwrite?\nThe new sound: new.mp3"));
    // Put in as Update puts a sound in (normalised).
    const QByteArray dropped = ReadTestFile(Sound("00002.mp3"));
    EXPECT_NE(dropped, m_old);
    EXPECT_EQ(ReadTestFile(Sound("00001.mp3")), m_old);

    // The cover button takes one sound as the cover.
    const QString strCover = ProjectFolder::CoverFile(Folder());
    // No cover exists yet, so undoing the drop has to remove the file, not restore an earlier one.
    ASSERT_FALSE(QFileInfo::exists(strCover));
    ASSERT_TRUE(Drag(CoverButton(), Urls({strNew}), QPoint(5, 5)));
    EXPECT_EQ(ReadTestFile(strCover), m_new);

    Undo(); // the cover goes again
    EXPECT_FALSE(QFileInfo::exists(strCover));
    // Undoing the cover must leave the row's new sound alone.
    EXPECT_EQ(ReadTestFile(Sound("00002.mp3")), dropped);
    Undo(); // then the row's old sound comes back
    EXPECT_EQ(ReadTestFile(Sound("00002.mp3")), m_old);
    EXPECT_FALSE(m_pWindow->Menu().UndoAction()->isEnabled() && m_pWindow->UndoHistory().CanUndo());
}

// Each case changes one sound and undoes it, so the next case starts from the same project.
TEST_F(DropUndoTest, UndoPutsBackWhatEachCommandReplacedOrDeleted) {
    QTableView* pList = m_pWindow->SoundList();
    // Focus goes to the list as well, because the Delete key acts there.
    auto select = [&](int nRow) {
        pList->setFocus();
        pList->clearSelection();
        pList->selectRow(nRow);
    };
    auto click = [&](LexmoraControl id) {
        QTest::mouseClick(FindControl<QAbstractButton>(m_pWindow.get(), id), Qt::LeftButton);
    };
    struct Case {
        const char* pWhat;
        const char* pSound;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"Delete key", "00001.mp3",
         [&] {
             select(0);
             m_prompts.QueueAnswer(IUserPrompts::Answer::Yes);
             QTest::keyClick(pList, Qt::Key_Delete);
         }},
        {"Add over a sound", "00002.mp3",
         [&] {
             // The typed OID names the target here, not a selected row. The button is the same as
             // in the Update case below, but this way a Yes to overwriting is queued.
             FindControl<QLineEdit>(m_pWindow.get(), LexmoraControl::Oid)->setText("2");
             m_prompts.QueueFile(Outside(QStringLiteral("new.mp3")));
             m_prompts.QueueAnswer(IUserPrompts::Answer::Yes);
             click(LexmoraControl::Update);
         }},
        {"Update", "00001.mp3",
         [&] {
             // With the row selected, the sound is replaced without a question, so only the file
             // is queued.
             select(0);
             m_prompts.QueueFile(Outside(QStringLiteral("new.mp3")));
             click(LexmoraControl::Update);
         }},
        {"Convert", "00002.mp3",
         [&] {
             select(1);
             click(LexmoraControl::Convert);
         }},
    };
    auto* pOid = FindControl<QLineEdit>(m_pWindow.get(), LexmoraControl::Oid);
    for (const Case& test : cases) {
        const QByteArray before = ReadTestFile(Sound(test.pSound));
        test.change();
        QApplication::processEvents();
        // Proves the command did something; otherwise the comparison after the undo would pass
        // with nothing undone.
        ASSERT_NE(ReadTestFile(Sound(test.pSound)), before) << test.pWhat;
        // Ctrl+Z in the OID box, which has nothing of its own to undo, is the window's Undo (back
        // in the main window, after the progress window).
        m_pWindow->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pWindow.get()));
        pOid->setFocus();
        QTest::keyClick(pOid, Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(ReadTestFile(Sound(test.pSound)), before) << test.pWhat;
        // One Ctrl+Z must empty the history, so each command may leave only a single entry.
        EXPECT_FALSE(m_pWindow->UndoHistory().CanUndo()) << test.pWhat;
    }
}

TEST_F(DropUndoTest, TheMenuShowsTheShortcutsAndFollowsTheLanguage) {
    QMenu* pMenu = m_pWindow->SystemMenu();
    QStringList shortcuts;
    // Entries without a shortcut are left out here. The Edit menu's entries below are all taken,
    // so one without a shortcut would appear as "name=" and fail the comparison.
    for (QAction* pAction : pMenu->actions())
        if (!pAction->shortcut().isEmpty())
            shortcuts.append(pAction->text() + u'=' + pAction->shortcut().toString());
    for (QAction* pAction : m_pWindow->Menu().EditMenu()->actions())
        shortcuts.append(pAction->text() + u'=' + pAction->shortcut().toString());
    EXPECT_EQ(shortcuts,
              (QStringList{QStringLiteral("New Project...=Ctrl+N"),
                           QStringLiteral("Open Project...=Ctrl+O"),
                           QStringLiteral("Save Project=Ctrl+S"), QStringLiteral("Play=Space"),
                           QStringLiteral("Refresh=F5"), QStringLiteral("&Build=Ctrl+B"),
                           QStringLiteral("&Install=Ctrl+I"), QStringLiteral("&Undo=Ctrl+Z"),
                           QStringLiteral("Delete=Del")}));
    // Ctrl+S saves, as the link does.
    FindControl<QLineEdit>(m_pWindow.get(), LexmoraControl::BookName)->setText("Other");
    // Marks the project as unsaved, so that a title without the star afterwards is the work of
    // Ctrl+S.
    m_pWindow->SetSavedState(false);
    QTest::keyClick(m_pWindow->SoundList(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(m_pWindow->windowTitle().endsWith(u'*'));
    // The file began with BOOKNAME=Book, so "Other" can only have come from the name box through
    // the save.
    EXPECT_TRUE(ReadTestFile(Folder() + QStringLiteral("Book.lmp")).contains("Other"));

    m_pWindow->OnLanguageCommand(0x8002); // Simplified Chinese
    // The menus of the open window must change their texts in place. These checks are EXPECTs, so
    // the switch back to English below runs even when one fails.
    EXPECT_EQ(m_pWindow->Menu().UndoAction()->text(), QStringLiteral("撤销(&U)"));
    EXPECT_EQ(m_pWindow->Menu().EditMenu()->title(), QStringLiteral("编辑(&E)"));
    m_pWindow->OnLanguageCommand(0x8004); // back to English for the tests after
}

} // namespace
