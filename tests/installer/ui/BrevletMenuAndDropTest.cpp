// Brevlet's window: its menu after a language switch, and books dragged onto it.
#include "installer/ui/BookDropTarget.h"
#include "installer/ui/BrevletControl.h"
#include "installer/ui/BrevletDlg.h"
#include "shared/LanguageCatalogue.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/SystemMenu.h"
#include "support/BookFixtures.h"
#include "support/TestFiles.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTableWidget>
#include <QUrl>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The window open on a book of 12 pages, with one empty pen, in English (WindowTest).
class BrevletWindowTest : public WindowTest {
protected:
    QString Book() const { return m_dir.path() + QStringLiteral("/book.dcb"); }
    QString Root() const { return m_dir.path() + QStringLiteral("/pen/"); }

    // What the window is built on comes first: the language files, the book, the pen folder and
    // the variable naming that folder are in place before the constructor runs. A failed ASSERT
    // leaves this function at once, and m_pWindow then stays null.
    void SetUp() override {
        WindowTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be looked for here before going on.
        if (HasFatalFailure())
            return;
        auto pBrevlet = std::make_unique<CLanguageCatalogue>(CatalogueProgram::Brevlet,
                                                             ProgramFolder(), m_dir.path() + u'/');
        pBrevlet->ExtractLanguageFiles();
        // The current catalogue is set through a plain pointer while pBrevlet still owns the
        // object. The move below keeps the object at the same address, so the pointer stays good;
        // after the move pBrevlet.get() would be null.
        SetCurrentCatalogue(pBrevlet.get());
        m_pCatalogue = std::move(pBrevlet);
        ASSERT_TRUE(MakeTestBook(Book(), 12));
        ASSERT_TRUE(MakeTestPen(Root()));
        // The variable belongs to the whole process, so TearDown unsets it before the next test.
        qputenv("TALI_PEN_ROOTS", QFile::encodeName(Root()));
        m_pWindow = std::make_unique<CBrevletDlg>(*m_pCatalogue, Book());
        m_pWindow->show();
    }

    void TearDown() override {
        // The window goes first: it was constructed on *m_pCatalogue, which belongs to the base
        // class, whose TearDown runs last.
        m_pWindow.reset();
        qunsetenv("TALI_PEN_ROOTS");
        WindowTest::TearDown();
    }

    QString Info() const {
        return FindControl<QLabel>(m_pWindow.get(), BrevletControl::BookInfo)->text();
    }
    int Pages() const {
        return FindControl<QTableWidget>(m_pWindow.get(), BrevletControl::PageTable)->rowCount();
    }
    // Looked up by object name, not by a control id. The result is null if no QFrame has that
    // name, so a test asserts it once before using it.
    QWidget* Indicator() const {
        return m_pWindow->findChild<QFrame*>(QStringLiteral("bookDropIndicator"));
    }

    std::unique_ptr<CBrevletDlg> m_pWindow;
};

QStringList MenuTexts(const QMenu* pMenu) {
    QStringList texts;
    // A separator has no text and shows up as an empty string, so the list also tells where the
    // menu is divided.
    for (const QAction* pAction : pMenu->actions())
        texts.append(pAction->text());
    return texts;
}

QStringList CheckedLanguages(const CSystemMenu* pMenu) {
    QStringList names;
    // The result is a list so that a menu with no mark, or with two, differs from the one name
    // expected.
    for (const QAction* pAction : pMenu->LanguageActions()) {
        if (pAction->isChecked())
            names.append(pAction->text());
    }
    return names;
}

// A drag of urls over a widget, as Qt delivers it: entering, moving, then the drop. Each event
// tells whether it was accepted, and the action taken.
struct DragOutcome {
    bool bEntered = false;
    bool bMoved = false;
    bool bDropped = false;
    // Read between the move and the drop, because the drop hides the indicator again.
    bool bIndicatorDuringDrag = false;
    // The action the drop event holds after its delivery, which may differ from the one proposed.
    Qt::DropAction action = Qt::IgnoreAction;
};

// All three events are sent even if an earlier one was refused, so the outcome reports each step
// separately. The point is the middle of the target, in its own coordinates.
DragOutcome Drag(QWidget* pTarget, QWidget* pIndicator, const QList<QUrl>& urls,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The events keep only a pointer to this data. As a local of this function it outlives them,
    // and also the processEvents call in which the book is opened.
    QMimeData data;
    data.setUrls(urls);
    const QPoint point = pTarget->rect().center();
    // Both actions are offered so that the modifiers decide which one is proposed, and the
    // receiver has a real choice to make.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    DragOutcome outcome;
    QDragEnterEvent enter(point, actions, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(pTarget, &enter);
    outcome.bEntered = enter.isAccepted();
    QDragMoveEvent move(point, actions, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(pTarget, &move);
    outcome.bMoved = move.isAccepted();
    outcome.bIndicatorDuringDrag = pIndicator->isVisible();
    QDropEvent drop(point, actions, &data, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(pTarget, &drop);
    outcome.bDropped = drop.isAccepted();
    outcome.action = drop.dropAction();
    // The book opens once the drop's event is over.
    QCoreApplication::processEvents();
    return outcome;
}

} // namespace

// The cases build on each other: the window starts in English, goes to the first language, then
// the second, and ends in English again, which the check with a busy window relies on.
TEST_F(BrevletWindowTest, TheMenuMarksTheLanguageAndSpeaksItAfterASwitch) {
    CSystemMenu* pMenu = m_pWindow->SystemMenu();
    EXPECT_EQ(CheckedLanguages(pMenu), QStringList{QStringLiteral("English")});
    // These names stay the same in every language of the menu, and their order is that of
    // LanguageActions().
    const QStringList names = {QStringLiteral("简体中文"), QStringLiteral("繁體中文"),
                               QStringLiteral("English")};
    const struct {
        // One number serves three times: as the index into LanguageActions(), as the offset from
        // kFirstLanguageId and as the index into names.
        int nLanguage;
        bool bFromTheMenu;  // else as the window's own command
        QStringList others; // About, then the pen's entries
    } kCases[] = {
        {0,
         true,
         {QStringLiteral("关于 Brevlet"), QStringLiteral("笔上的书..."),
          QStringLiteral("将文件夹用作点读笔...")}},
        {1,
         false,
         {QStringLiteral("關於 Brevlet"), QStringLiteral("筆上的書..."),
          QStringLiteral("將資料夾當作點讀筆...")}},
        {2,
         true,
         {QStringLiteral("About Brevlet"), QStringLiteral("Books on the Pen..."),
          QStringLiteral("Use a Folder as Pen...")}},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.nLanguage);
        if (testCase.bFromTheMenu)
            pMenu->LanguageActions()[testCase.nLanguage]->trigger();
        else
            m_pWindow->OnLanguageCommand(CLanguageCatalogue::kFirstLanguageId + testCase.nLanguage);
        EXPECT_EQ(CheckedLanguages(pMenu), QStringList{names[testCase.nLanguage]});
        const QStringList& others = testCase.others;
        // The whole menu is compared, so an extra or missing entry fails too. For language 2 that
        // is eight texts: About Brevlet, an empty one, the three names, an empty one, Books on the
        // Pen... and Use a Folder as Pen...
        EXPECT_EQ(MenuTexts(pMenu), (QStringList{others[0], QString()} + names +
                                     QStringList{QString(), others[1], others[2]}));
    }

    // While an installation runs a switch is refused: the language and its mark stay.
    m_pWindow->SetBusy(true);
    // Triggering an enabled checkable action changes its mark even if the command behind it does
    // nothing, so the mark is checked as well as the text.
    pMenu->LanguageActions()[0]->trigger();
    EXPECT_EQ(CheckedLanguages(pMenu), QStringList{QStringLiteral("English")});
    EXPECT_EQ(pMenu->AboutAction()->text(), QStringLiteral("About Brevlet"));
    m_pWindow->SetBusy(false);
}

TEST_F(BrevletWindowTest, ABookDroppedOnTheWindowOpensAsAPickedOne) {
    // The first book has 12 pages and the one dropped later has 5, with another title, so each
    // check below can tell which of them is shown.
    ASSERT_TRUE(Info().startsWith(QStringLiteral("Farm Animals [")));
    ASSERT_EQ(Pages(), 12);
    ASSERT_NE(Indicator(), nullptr);
    EXPECT_FALSE(Indicator()->isVisible());
    // The ending is in capitals on purpose: a book has to be recognised whatever the case of its
    // extension.
    const QString strOther = m_dir.path() + QStringLiteral("/Zoo.DCB");
    ASSERT_TRUE(MakeTestBook(strOther, 5, 100, QStringLiteral("Zoo Sounds")));

    // Over a control that takes drops of its own the window takes the book too; leaving hides
    // the indicator.
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(strOther)});
        QWidget* pEdit = FindControl<QLineEdit>(m_pWindow.get(), BrevletControl::TitleNumber);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pEdit, &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_TRUE(Indicator()->isVisible());
        // The window's rect starts at (0, 0), so the indicator has to cover the whole window and
        // not just the edit under the pointer.
        EXPECT_EQ(Indicator()->geometry(), m_pWindow->rect());
        QDragLeaveEvent leave;
        // No drop follows this enter. The leave alone has to hide the indicator, and the full drag
        // below starts afresh.
        QCoreApplication::sendEvent(pEdit, &leave);
        EXPECT_FALSE(Indicator()->isVisible());
    }

    // Shift proposes a move; the book is only read, so it is copied and stays where it is.
    const DragOutcome outcome =
        Drag(m_pWindow.get(), Indicator(), {QUrl::fromLocalFile(strOther)}, Qt::ShiftModifier);
    EXPECT_TRUE(outcome.bEntered);
    EXPECT_TRUE(outcome.bMoved);
    EXPECT_TRUE(outcome.bIndicatorDuringDrag);
    EXPECT_TRUE(outcome.bDropped);
    EXPECT_EQ(outcome.action, Qt::CopyAction);
    EXPECT_FALSE(Indicator()->isVisible());
    EXPECT_EQ(m_pWindow->m_strBookPath, strOther);
    EXPECT_TRUE(Info().startsWith(QStringLiteral("Zoo Sounds [2026-12-01]")))
        << Info().toStdString();
    EXPECT_EQ(Pages(), 5);
    EXPECT_TRUE(FindControl(m_pWindow.get(), BrevletControl::Install)->isEnabled());
    // No question was asked so far, which also lets the check after the damaged book expect
    // exactly one message.
    EXPECT_TRUE(m_prompts.m_asked.isEmpty());

    // A damaged book is refused with the message of a damaged book picked: the book shown stays.
    const QString strDamaged = m_dir.path() + QStringLiteral("/damaged.dcb");
    ASSERT_TRUE(WriteTestFile(strDamaged, "no coordinate book"));
    // The drop itself is accepted, because the drag is not judged by the file's contents. The
    // damage comes out only when the book is opened, after the drop.
    EXPECT_TRUE(Drag(m_pWindow.get(), Indicator(), {QUrl::fromLocalFile(strDamaged)}).bDropped);
    EXPECT_EQ(m_prompts.m_asked,
              QStringList{QStringLiteral("DCB file is corrupted, please re-download file!")});
    EXPECT_EQ(m_pWindow->m_strBookPath, strOther);
    EXPECT_EQ(Pages(), 5);
}

// Each case spoils an otherwise good drag in one way. None of them may open a book, so all start
// from the same 12 pages and can run in one window.
TEST_F(BrevletWindowTest, DragsOfAnythingButOneLocalBookAreRefused) {
    const QString strText = m_dir.path() + QStringLiteral("/notes.txt");
    ASSERT_TRUE(WriteTestFile(strText, "notes"));
    // This book is sound, so where it is refused the reason is the second file beside it or the
    // running installation.
    const QString strOther = m_dir.path() + QStringLiteral("/other.dcb");
    ASSERT_TRUE(MakeTestBook(strOther, 5));
    // The folder carries a book's extension, so looking at the name alone would let it through.
    const QString strFolder = m_dir.path() + QStringLiteral("/folder.dcb");
    ASSERT_TRUE(QDir().mkpath(strFolder));
    const QString strInfo = Info();

    const struct {
        const char* pWhat;
        QList<QUrl> urls;
        bool bBusy;
    } kCases[] = {
        {"a text file", {QUrl::fromLocalFile(strText)}, false},
        {"two books", {QUrl::fromLocalFile(strOther), QUrl::fromLocalFile(Book())}, false},
        {"a folder", {QUrl::fromLocalFile(strFolder)}, false},
        {"a book elsewhere", {QUrl(QStringLiteral("https://example.com/other.dcb"))}, false},
        {"no url", {}, false},
        {"a book while installing", {QUrl::fromLocalFile(strOther)}, true},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.pWhat);
        // Busy is set before the drag enters and cleared right after it, so the next case starts
        // idle. Drag has already run the pending events, so a book opened late would show in the
        // checks below.
        m_pWindow->SetBusy(testCase.bBusy);
        const DragOutcome outcome = Drag(m_pWindow.get(), Indicator(), testCase.urls);
        m_pWindow->SetBusy(false);
        EXPECT_FALSE(outcome.bEntered);
        EXPECT_FALSE(outcome.bMoved);
        EXPECT_FALSE(outcome.bIndicatorDuringDrag);
        EXPECT_FALSE(outcome.bDropped);
        EXPECT_EQ(m_pWindow->m_strBookPath, Book());
        EXPECT_EQ(Info(), strInfo);
        EXPECT_EQ(Pages(), 12);
    }
    // These refusals are silent, unlike that of a damaged book, which brings up a message.
    EXPECT_TRUE(m_prompts.m_asked.isEmpty());
}
