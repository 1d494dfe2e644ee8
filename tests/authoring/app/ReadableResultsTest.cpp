// What a batch, a Build and an Install did stays readable: the failure list window, and the result
// that stands in the main window's status line until the next command.
#include "authoring/app/BuildInstallPanel.h"
#include "authoring/app/FailureListDlg.h"
#include "authoring/app/LexmoraControl.h"
#include "authoring/app/LexmoraDlg.h"
#include "authoring/app/TryBookDlg.h"
#include "pen/PenList.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/StatusLine.h"
#include "support/TestFiles.h"
#include "support/WindowTest.h"

#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs Build, Install and the failure list from a real main window and checks the texts, buttons
// and windows they leave behind. SetUp points the pen search at a folder in m_dir and swaps the
// folder opener for one that only notes the path in m_opened, so neither a real pen nor a file
// manager is needed. Each test calls OpenBook, which writes a project and puts its window into
// m_pWindow; Status, ResultButton and Click work on that window and must not be called earlier.
class ReadableResultsTest : public WindowTest {
protected:
    QString PenRoot() const { return m_dir.path() + QStringLiteral("/pen/"); }

    void SetUp() override {
        WindowTest::SetUp();
        // The variable holds for the whole process, so it is set before a window is built and
        // removed again in TearDown.
        qputenv("TALI_PEN_ROOTS", QFile::encodeName(PenRoot()));
        // The opener is static and outlives this fixture, while the lambda holds a pointer to it;
        // TearDown must therefore replace it. Returning true reports the folder as opened.
        CBuildInstallPanel::SetFolderOpener([this](const QString& strFolder) {
            m_opened.append(strFolder);
            return true;
        });
    }

    void TearDown() override {
        // The window goes first: it was built on the base class's catalogue and may still use the
        // opener. Left to the member's destructor, it would go only after the base TearDown.
        m_pWindow.reset();
        CBuildInstallPanel::SetFolderOpener({});
        qunsetenv("TALI_PEN_ROOTS");
        WindowTest::TearDown();
    }

    // The reference stays good until TearDown or a second call, which replaces the window.
    CLexmoraDlg& OpenBook() {
        const QString strFolder = m_dir.path() + QStringLiteral("/Book/");
        EXPECT_TRUE(
            WriteTestFile(strFolder + QStringLiteral("Book.lmp"), "[CONFIG]\r\nBOOKNAME=Book\r\n"));
        EXPECT_TRUE(WriteTestFile(strFolder + QStringLiteral("00001.mp3"), Mp3Frames(4000)));
        EXPECT_TRUE(WriteTestFile(strFolder + QStringLiteral("title.mp3"), PatternBytes(500, 3)));
        m_pWindow =
            std::make_unique<CLexmoraDlg>(*m_pCatalogue, strFolder + QStringLiteral("Book.lmp"));
        m_pWindow->show();
        return *m_pWindow;
    }
    CStatusLine& Status() const {
        return *FindControl<CStatusLine>(m_pWindow.get(), LexmoraControl::Status);
    }
    // Searches only the buttons of the current result, so one of the same name elsewhere in the
    // window is not found. Null when the result offers no such button.
    QPushButton* ResultButton(const char* pName) const {
        for (QPushButton* pButton : Status().ResultButtons()) {
            if (pButton->objectName() == QLatin1String(pName))
                return pButton;
        }
        return nullptr;
    }
    void Click(LexmoraControl id) {
        QTest::mouseClick(FindControl<QAbstractButton>(m_pWindow.get(), id), Qt::LeftButton);
    }

    std::unique_ptr<CLexmoraDlg> m_pWindow;
    QStringList m_opened;
};

} // namespace

TEST_F(ReadableResultsTest, TheFailureListShowsEveryFailureWholeUntilClosed) {
    CLexmoraDlg& window = OpenBook();
    // The path piece has 61 characters; four of them and the two ends make 310, far too long for
    // one line of the table.
    const QString strLong =
        QStringLiteral("lame could not encode the sound: ") +
        QStringLiteral("/home/someone/Documents/Lexmora Studio/SmartData/A long book/")
            .repeated(4) +
        QStringLiteral("00003.mp3 is no MPEG audio stream");
    ASSERT_GT(strLong.size(), 200);
    SoundResults results;
    results.failures = {{QStringLiteral("/imports/one.wav"), QStringLiteral("unreadable"), 0},
                        {QStringLiteral("00003.mp3"), strLong, 2}};
    const QList<FailureLine> lines = FailureLines(results);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1].strFile, QStringLiteral("00003.mp3"));
    EXPECT_EQ(lines[1].strReason, strLong);

    // The call returns with the window still open. The QPointer becomes null when the window is
    // deleted, which the end of the test relies on. The 7 is the number of sounds tried, as in "2
    // of 7".
    QPointer<CFailureListDlg> pList = ShowFailureList(&window, QStringLiteral("Convert"), lines, 7);
    ASSERT_TRUE(pList);
    EXPECT_EQ(window.findChild<CFailureListDlg*>(QStringLiteral("FailureList")), pList.data());
    EXPECT_TRUE(pList->isVisible());
    EXPECT_FALSE(pList->isModal());
    EXPECT_EQ(pList->windowTitle(), QStringLiteral("Convert"));
    EXPECT_EQ(pList->findChild<QLabel*>(QStringLiteral("heading"))->text(),
              QStringLiteral("2 of 7 sounds failed."));
    QTableWidget* pTable = pList->List();
    ASSERT_EQ(pTable->rowCount(), 2);
    for (int nRow = 0; nRow < 2; ++nRow) {
        EXPECT_EQ(pTable->item(nRow, 0)->text(), lines[nRow].strFile);
        EXPECT_EQ(pTable->item(nRow, 1)->text(), lines[nRow].strReason);
        EXPECT_EQ(pTable->item(nRow, 1)->toolTip(), lines[nRow].strReason);
    }
    // The long reason wraps in its row, which is as high as the wrapped text needs.
    QCoreApplication::processEvents();
    EXPECT_EQ(pTable->horizontalHeader()->sectionResizeMode(1), QHeaderView::Stretch);
    // A wide enough column is demanded first, so that the height below is measured under realistic
    // conditions.
    const int nReasonWidth = pTable->columnWidth(1);
    ASSERT_GT(nReasonWidth, 200);
    // Measures the height the text needs in the table's font. The 8 pixels allow for the cell's
    // margins, and 10000 is merely tall enough not to limit the result. Breaking anywhere matters
    // because a long path offers few spaces.
    const QRect needed = pTable->fontMetrics().boundingRect(
        QRect(0, 0, nReasonWidth - 8, 10000), Qt::TextWordWrap | Qt::TextWrapAnywhere, strLong);
    EXPECT_GE(pTable->rowHeight(1), needed.height());
    // The first row's reason is a single word, so equal heights would mean that the rows do not
    // follow their text.
    EXPECT_GT(pTable->rowHeight(1), pTable->rowHeight(0));

    // Emptied first, so that text left from earlier cannot pass for the copy. Each failure becomes
    // one line: file, tab, reason, newline.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(pList->findChild<QPushButton*>(QStringLiteral("Copy")), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("/imports/one.wav\tunreadable\n00003.mp3\t") + strLong + u'\n');

    // Messages in the main window leave it; another batch opens a window of its own.
    window.SetStatusText(QStringLiteral("The pen /media/TALI is no longer connected."));
    QCoreApplication::processEvents();
    EXPECT_TRUE(pList && pList->isVisible());
    QPointer<CFailureListDlg> pSecond =
        ShowFailureList(&window, QStringLiteral("Batch Add"), lines.mid(0, 1), 1);
    ASSERT_TRUE(pSecond);
    EXPECT_TRUE(pList && pList->isVisible());
    EXPECT_EQ(pList->List()->rowCount(), 2);

    QTest::mouseClick(pList->findChild<QPushButton*>(QStringLiteral("Close")), Qt::LeftButton);
    // Closing only schedules the deletion. Ordinary event processing may leave such events
    // pending, so they are delivered here by name before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(pList);
    QTest::keyClick(pSecond.data(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(pSecond);
    // Without failures no window opens, whatever the number of sounds tried.
    EXPECT_EQ(ShowFailureList(&window, QStringLiteral("Convert"), {}, 3), nullptr);
}

TEST_F(ReadableResultsTest, ABuildsResultStaysWithItsPathUntilTheNextCommand) {
    CLexmoraDlg& window = OpenBook();
    // A folder apart from the project's own: Open Folder must lead to the package, and the two
    // could not be told apart otherwise.
    ASSERT_TRUE(QDir().mkpath(m_dir.path() + QStringLiteral("/out")));
    const QString strPackage = m_dir.path() + QStringLiteral("/out/my book.dab");
    // Answers the save dialog, so it has to be queued before the click. Build is finished when
    // Click returns, and the file can be looked for at once.
    m_prompts.QueueFile(strPackage);
    Click(LexmoraControl::Build);
    ASSERT_TRUE(QFile::exists(strPackage));
    const QString strResult =
        QStringLiteral("Generate Smart Tali file successfully! ") + strPackage;
    EXPECT_EQ(Status().ResultText(), strResult);

    // A pen's message shows beside it; the result stays whole, and the message is readable too.
    const QString strPen = QStringLiteral("The pen /media/TALI is no longer connected.");
    window.SetStatusText(strPen);
    QCoreApplication::processEvents();
    EXPECT_EQ(Status().ResultText(), strResult);
    EXPECT_EQ(Status().text(), strPen);
    auto* pResult = Status().findChild<QWidget*>(QStringLiteral("StatusResult"));
    ASSERT_TRUE(pResult && pResult->isVisible());
    EXPECT_FALSE(pResult->geometry().intersects(Status().TextRect()));
    // A message too long for the space left beside the result is still readable in full in the
    // tool tip.
    EXPECT_TRUE(Status().TextFits() || Status().toolTip() == strPen);
    // A made-up hover, delivered at once, gives the widget the chance to set its tool tip on
    // demand. It may stay empty, but if there is one it must hold the whole result.
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), pResult->mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(pResult, &tip);
    EXPECT_TRUE(pResult->toolTip().isEmpty() || pResult->toolTip() == strResult);

    QPushButton* pOpen = ResultButton("OpenFolder");
    QPushButton* pTry = ResultButton("TryBook");
    ASSERT_TRUE(pOpen && pTry);
    EXPECT_EQ(pOpen->text(), QStringLiteral("Open Folder"));
    EXPECT_EQ(pTry->text(), QStringLiteral("Try the Book"));
    for (QPushButton* pButton : {pOpen, pTry}) {
        EXPECT_TRUE(pButton->isVisible());
        EXPECT_TRUE(Status().rect().contains(pButton->geometry()));
        EXPECT_FALSE(pButton->geometry().intersects(pResult->geometry()));
    }
    QTest::mouseClick(pOpen, Qt::LeftButton);
    EXPECT_EQ(m_opened, QStringList{m_dir.path() + QStringLiteral("/out")});
    QString strTried;
    m_prompts.QueueDialog([&](QDialog& dialog) {
        // The cast is unchecked: it relies on this button opening a CTryBookDlg and nothing else.
        strTried = static_cast<CTryBookDlg&>(dialog).Book();
        return static_cast<int>(QDialog::Rejected);
    });
    QTest::mouseClick(pTry, Qt::LeftButton);
    EXPECT_EQ(strTried, strPackage);
    // Looking at the result through its buttons is no new command, so it stays.
    EXPECT_EQ(Status().ResultText(), strResult);

    // The next Build, even one the user cancels, starts anew.
    m_prompts.QueueFile(QString());
    Click(LexmoraControl::Build);
    EXPECT_FALSE(Status().HasResult());
    // The pen's message goes as well, not just the result beside it.
    EXPECT_EQ(Status().text(), QString());
}

TEST_F(ReadableResultsTest, AnInstallsResultNamesTheBookOnThePen) {
    // The pen is there before the window is built, and nothing refreshes the pen list before
    // Install is clicked.
    ASSERT_TRUE(MakePen(PenRoot(), {}));
    CLexmoraDlg& window = OpenBook();
    Click(LexmoraControl::Install);
    const QString strBook = PenRoot() + QStringLiteral("USER/CUSTOM/001.das");
    ASSERT_TRUE(QFile::exists(strBook));
    EXPECT_EQ(Status().ResultText(),
              QStringLiteral("Install Smart Tali file successfully. ") + strBook);
    // Neither a refreshed pen list nor a new message is a command, so the result and its buttons
    // must survive both.
    window.RefreshPenList();
    window.SetStatusText(QStringLiteral("A pen came."));
    ASSERT_TRUE(ResultButton("OpenFolder"));
    QTest::mouseClick(ResultButton("OpenFolder"), Qt::LeftButton);
    // The folder is the book's path without its file name and without a closing slash.
    EXPECT_EQ(m_opened, QStringList{PenRoot() + QStringLiteral("USER/CUSTOM")});
    EXPECT_TRUE(ResultButton("TryBook"));

    // A job started from a window over the main one ends it, as does opening a project.
    QDialog over(&window);
    // The dialog is never shown. Its parent link alone leads from it to the main window's status
    // line.
    CStatusLine::ClearResultIn(&over);
    EXPECT_FALSE(Status().HasResult());
    // Installs again to bring back a result; without one, the check after OpenProject would prove
    // nothing. Opening the same project once more is enough to end it.
    Click(LexmoraControl::Install);
    ASSERT_TRUE(Status().HasResult());
    ASSERT_TRUE(window.OpenProject(window.Project().m_strProjectFile));
    EXPECT_FALSE(Status().HasResult());
}
