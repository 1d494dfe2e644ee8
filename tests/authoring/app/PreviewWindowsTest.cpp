// "Try the Book" heard through a private sound server, and "Check Project" in the main window.
#include "authoring/app/CheckProjectDlg.h"
#include "authoring/app/LexmoraControl.h"
#include "authoring/app/LexmoraDlg.h"
#include "authoring/app/TryBookDlg.h"
#include "authoring/project/Project.h"
#include "package/PackageBuilder.h"
#include "shared/ui/ControlId.h"
#include "support/NoProgress.h"
#include "support/PulseServer.h"
#include "support/TestFiles.h"
#include "support/ToneMp3.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Drives the book preview and the project check through their real windows, on a small project
// that each test writes to disk first. MakeProject must run before BuildBook, which opens that
// project again and packs it into book.dab in m_dir. The preview tests then find widgets by object
// name, feed them values or keys and read back the status, the list selection or the sound that
// arrives at the server. The check test instead queues handlers in m_prompts before it triggers a
// command, because each handler runs while the command's dialog is up.
class PreviewWindowsTest : public WindowTest {
protected:
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }
    QString Project() const { return Folder() + QStringLiteral("Book.lmp"); }

    void MakeProject() {
        // BOOKOID makes 300 the number of the cover; the status texts expected below depend on it.
        ASSERT_TRUE(WriteTestFile(Project(), "[CONFIG]\r\nBOOKNAME=Book\r\nBOOKOID=300\r\n"));
        MakeToneMp3(Folder() + QStringLiteral("00007.mp3"), 12000);
        // Pattern bytes instead of MP3 data: the preview only reports their size, while Check
        // Project must list both files. The sizes 900 and 500 return in the expected status texts.
        ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("B/00008.mp3"), PatternBytes(900, 8)));
        ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("title.mp3"), PatternBytes(500, 3)));
    }

    // Builds the project's package as a label-ex book.
    QString BuildBook() {
        CProject project;
        // EXPECT and not ASSERT: a fatal assertion needs a function that returns void, and this
        // one returns the path.
        EXPECT_TRUE(project.Open(Project()));
        CSilentProjectView view;
        project.Reload(view, false);
        const QString strBook = m_dir.path() + QStringLiteral("/book.dab");
        CNoProgress progress;
        EXPECT_TRUE(BuildPackage(PackageSourceOf(project, BOOK_LABEL_EX), strBook, progress));
        return strBook;
    }
};

// Null when the window has no action of that name, so callers check before they trigger it.
QAction* MenuAction(QWidget& window, const char* pName) {
    return window.findChild<QAction*>(QString::fromLatin1(pName));
}

} // namespace

TEST_F(PreviewWindowsTest, TryTheBookSaysWhatThePenDoesAndPlaysItOnTheSoundServer) {
    // Started before the dialog exists, and destroyed after it, so the server outlives whatever
    // plays on it.
    CPulseServer server;
    START_PULSE_SERVER_OR_SKIP(server);
    MakeProject();
    CTryBookDlg dialog;
    ASSERT_TRUE(dialog.OpenBook(BuildBook()));
    auto* pOid = dialog.findChild<QSpinBox*>(QStringLiteral("oid"));
    auto* pList = dialog.findChild<QListWidget*>(QStringLiteral("oids"));
    ASSERT_TRUE(pOid && pList);
    // The rows are 7 and 8. The cover's 300 belongs to the book but gets no row.
    EXPECT_EQ(pList->count(), 2);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("second"))->isEnabled());

    // With sounds at 7, 8 and the cover at 300, the number 9 lies between 8 and 300: the text
    // names the closest one below and the closest one above, and not 7.
    const struct {
        int nOid;
        QString strStatus;
    } cases[] = {
        {300, QStringLiteral("OID 300: the pen plays the cover (500 Byte).")},
        {8, QStringLiteral("OID 8: the pen plays its sound (900 Byte).")},
        {9, QStringLiteral("OID 9: no sound, the pen stays silent (nearest: 8, 300).")},
    };
    for (const auto& c : cases) {
        // Setting the value is enough to renew the status; Enter is needed only to play.
        pOid->setValue(c.nOid);
        EXPECT_EQ(dialog.StatusText(), c.strStatus);
    }

    // Listening starts before Enter, so that the beginning of the sound is not missed.
    CSinkMonitor monitor;
    ASSERT_TRUE(monitor.Start());
    pOid->setValue(7);
    QTest::keyClick(pOid, Qt::Key_Return); // Enter plays
    EXPECT_TRUE(dialog.IsPlaying()) << dialog.StatusText().toStdString();
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("stop"))->isEnabled());
    // Playback ends through the event loop, which qWait keeps running. The deadline turns a sound
    // that never ends into a failure below instead of a hang.
    const QDeadlineTimer deadline(10000);
    while (dialog.IsPlaying() && !deadline.hasExpired())
        QTest::qWait(20);
    EXPECT_FALSE(dialog.IsPlaying());
    const LoudSamples loud = CountLoudSamples(monitor.ListenFor(1500));
    // One second of the tone: about 85 % of its samples are loud, and nothing is heard twice.
    EXPECT_GT(loud.nLoud, 44100 * 70 / 100);
    // 85 % of 44100 is about 37,500 loud samples. A sound heard twice would give about 75,000 and
    // break this limit; one cut off early would fall below the 30,870 demanded above.
    EXPECT_LT(loud.nLoud, 44100);
}

TEST_F(PreviewWindowsTest, TryTheBookSelectsTheRowOfAnOidWithASoundAndNoneOtherwise) {
    MakeProject();
    CTryBookDlg dialog;
    ASSERT_TRUE(dialog.OpenBook(BuildBook()));
    dialog.show();
    auto* pOid = dialog.findChild<QSpinBox*>(QStringLiteral("oid"));
    auto* pList = dialog.findChild<QListWidget*>(QStringLiteral("oids"));
    ASSERT_TRUE(pOid && pList);
    ASSERT_EQ(pList->count(), 2);
    // The OIDs as the user types them, and the row selected after each (-1: none).
    const struct {
        const char* pTyped;
        int nRow;
    } cases[] = {
        {"8", 1}, {"9", -1},   // no sound
        {"7", 0}, {"300", -1}, // the cover, which has no row
        {"8", 1}, {"12", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pTyped);
        // With the old text selected, the first key replaces it. The number then grows key by key:
        // 300 passes through 3 and 30, and the row selected before must be gone at the end.
        pOid->selectAll();
        QTest::keyClicks(pOid, QLatin1String(c.pTyped));
        ASSERT_EQ(pOid->value(), QString::fromLatin1(c.pTyped).toInt());
        EXPECT_EQ(pList->currentRow(), c.nRow);
        // In a list widget the current row and the selection are separate states, so each is
        // checked: a row left highlighted would not show in currentRow().
        EXPECT_EQ(pList->selectedItems().size(), c.nRow < 0 ? 0 : 1);
        if (c.nRow >= 0)
            EXPECT_TRUE(pList->item(c.nRow)->isSelected());
    }
    // Enter at an OID without a sound plays nothing and says so; the list stays without a row.
    QTest::keyClick(pOid, Qt::Key_Return);
    EXPECT_FALSE(dialog.IsPlaying());
    EXPECT_EQ(dialog.StatusText(),
              QStringLiteral("OID 12: no sound, the pen stays silent (nearest: 8, 300)."));
    EXPECT_TRUE(pList->selectedItems().isEmpty());
    EXPECT_EQ(pOid->value(), 12);
}

TEST_F(PreviewWindowsTest, CheckProjectListsTheProblemsAndBuildShowsThemFirst) {
    MakeProject();
    // MP3 frames under a name of six digits instead of five: here the name is the problem, not the
    // content.
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("000009.mp3"), Mp3Frames(600)));
    {
        // The block closes this window before the unreadable sound is made, so the second half
        // starts with a fresh one.
        CLexmoraDlg window(*m_pCatalogue, Project());
        QAction* pCheck = MenuAction(window, "CheckProjectAction");
        ASSERT_NE(pCheck, nullptr);
        ASSERT_NE(MenuAction(window, "TryBookAction"), nullptr);
        QStringList rows;
        // Queued before the trigger, which returns only after the handler has run; rows is
        // therefore filled when it is compared. The handler's return value is the dialog's result.
        m_prompts.QueueDialog([&](QDialog& dialog) {
            auto* pList = dialog.findChild<QTreeWidget*>(QStringLiteral("problems"));
            for (int i = 0; i < pList->topLevelItemCount(); ++i)
                rows.append(pList->topLevelItem(i)->text(1) + u' ' +
                            pList->topLevelItem(i)->text(2));
            // The row of group B's sound selects that sound in the main window.
            for (int i = 0; i < pList->topLevelItemCount(); ++i) {
                // Emitting the signal stands in for a real double click, which would need the
                // row's position on screen.
                if (pList->topLevelItem(i)->text(1) == QLatin1String("B/00008.mp3"))
                    Q_EMIT pList->itemDoubleClicked(pList->topLevelItem(i), 0);
            }
            return int(QDialog::Rejected);
        });
        pCheck->trigger();
        // B/00008.mp3 and title.mp3 are no MP3s; 000009.mp3 is passed over by the list.
        EXPECT_EQ(rows, (QStringList{QStringLiteral("title.mp3 "), QStringLiteral("B/00008.mp3 8"),
                                     QStringLiteral("000009.mp3 ")}));
        // The selection must outlast the dialog, although that was rejected. A row number of the
        // view is used directly as an index into m_lstSounds.
        const QModelIndexList selected = window.SoundList()->selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(
            window.Project().m_lstSounds.Rows()[static_cast<std::size_t>(selected[0].row())].Oid(),
            QStringLiteral("00008"));
    }

    // A sound that cannot be read stops Build: the list comes instead of the save dialog.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Folder() + QStringLiteral("00010.mp3")).constData(), 0600),
              0);
    // The FIFO just made has a sound's name but no writer, so a plain blocking open for reading
    // would wait forever. Build has to notice it without such a read.
    CLexmoraDlg window(*m_pCatalogue, Project());
    QString strSummary;
    m_prompts.QueueDialog([&](QDialog& dialog) {
        strSummary = dialog.findChild<QLabel*>(QStringLiteral("summary"))->text();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(FindControl<QAbstractButton>(&window, LexmoraControl::Build), Qt::LeftButton);
    EXPECT_TRUE(strSummary.startsWith(QStringLiteral("Build cannot succeed")))
        << strSummary.toStdString();
    // No file dialog was asked for, so Build stopped before the user had to choose a target.
    EXPECT_TRUE(m_prompts.m_fileFilters.isEmpty());
}
