// The pen window, driven as a user drives it: its buttons clicked, its questions answered.
#include "pen/ui/PenBooksDlg.h"
#include "pen/ui/BookTargetDlg.h"
#include "pen/ui/PenMenuEntries.h"
#include "shared/UiTranslation.h"
#include "support/BookFixtures.h"
#include "support/PackageFixture.h"
#include "support/TestFiles.h"
#include "support/WindowTest.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class PenBooksDlgTest : public WindowTest {
protected:
    QString Path(const QString& strName) const { return m_dir.path() + u'/' + strName; }
    QString PenA() const { return Path(QStringLiteral("penA/")); }
    QString PenB() const { return Path(QStringLiteral("penB/")); }

    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(
            MakeTestPackage(Path(QStringLiteral("Project/")), Path(QStringLiteral("book.dab"))));
        ASSERT_TRUE(MakeTestBook(Path(QStringLiteral("book.dcb")), 3));
        ASSERT_TRUE(MakeTestPen(PenA(), 0, {}, 0, QStringLiteral("AAAA")));
        ASSERT_TRUE(MakeTestPen(PenB(), 0, {}, 0, QStringLiteral("BBBB")));
        // A third folder that becomes a pen while the window is open.
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("penC"))));
        qputenv("TALI_PEN_ROOTS",
                (PenA() + u':' + PenB() + u':' + Path(QStringLiteral("penC/"))).toLocal8Bit());
        ASSERT_TRUE(QFile::copy(Path(QStringLiteral("book.dab")),
                                PenA() + QStringLiteral("USER/CUSTOM/002.das")));
        ASSERT_NE(CMirvane::SetSmartBookInfo(PenA() + QStringLiteral("USER/CUSTOM/002.das"),
                                             QStringLiteral("AAAA"), 2),
                  0);
        ASSERT_TRUE(WriteTestFile(PenA() + QStringLiteral("._002.das"), "junk"));
    }
    void TearDown() override {
        qunsetenv("TALI_PEN_ROOTS");
        WindowTest::TearDown();
    }

    static void Click(QWidget& window, const char* pButton) {
        auto* pWidget = window.findChild<QPushButton*>(QLatin1String(pButton));
        ASSERT_NE(pWidget, nullptr) << pButton;
        ASSERT_TRUE(pWidget->isEnabled()) << pButton;
        QTest::mouseClick(pWidget, Qt::LeftButton);
    }
    static QStringList States(const CPenBooksDlg& dialog) {
        QStringList states;
        for (const PenBook& book : dialog.Listing().books)
            states.append(book.strRelative + u' ' + PenBookStateText(book.state));
        return states;
    }
};

} // namespace

TEST_F(PenBooksDlgTest, ABookGoesToTheOtherPenAndTheJunkGoesOnYes) {
    CPenBooksDlg dialog(2, PenA());
    EXPECT_EQ(dialog.PenRoot(), PenA());
    EXPECT_EQ(dialog.findChild<QTreeWidget*>(QStringLiteral("Books"))->topLevelItemCount(), 1);
    EXPECT_EQ(States(dialog), QStringList{QStringLiteral("USER/CUSTOM/002.das whole")});

    // Copy to the other pen under a number the user changes from the proposed one.
    ASSERT_TRUE(dialog.SelectBook(QStringLiteral("USER/CUSTOM/002.das")));
    int nProposed = 0;
    m_prompts.QueueDialog([&](QDialog& target) {
        auto& dlg = static_cast<CBookTargetDlg&>(target);
        nProposed = dlg.TitleNumber();
        EXPECT_EQ(dlg.PenRoot(), PenB());
        dlg.SetTitleNumber(9);
        return int(QDialog::Accepted);
    });
    Click(dialog, "CopyToPen");
    EXPECT_EQ(nProposed, 1);
    EXPECT_TRUE(dialog.StatusText().contains(QStringLiteral("as 009.das")))
        << dialog.StatusText().toStdString();
    const std::optional<PreparedFor> prepared =
        CMirvane::GetPreparedFor(PenB() + QStringLiteral("USER/CUSTOM/009.das"));
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->strCheckNum, QStringLiteral("BBBB"));

    // The clean-up asks with the list, and removes on Yes only.
    m_prompts.QueueAnswer(IUserPrompts::Answer::No);
    Click(dialog, "CleanUp");
    ASSERT_FALSE(m_prompts.m_asked.isEmpty());
    EXPECT_TRUE(m_prompts.m_asked.back().contains(QStringLiteral("._002.das  (4 bytes)")));
    EXPECT_TRUE(QFile::exists(PenA() + QStringLiteral("._002.das")));
    m_prompts.QueueAnswer(IUserPrompts::Answer::Yes);
    Click(dialog, "CleanUp");
    EXPECT_FALSE(QFile::exists(PenA() + QStringLiteral("._002.das")));
    EXPECT_TRUE(QFile::exists(PenA() + QStringLiteral("USER/CUSTOM/002.das")));
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("CleanUp"))->isEnabled());

    // Remove asks, then takes that book only.
    ASSERT_TRUE(dialog.SelectBook(QStringLiteral("USER/CUSTOM/002.das")));
    m_prompts.QueueAnswer(IUserPrompts::Answer::Yes);
    Click(dialog, "Remove");
    EXPECT_FALSE(QFile::exists(PenA() + QStringLiteral("USER/CUSTOM/002.das")));
    EXPECT_TRUE(QFile::exists(PenB() + QStringLiteral("USER/CUSTOM/009.das")));
    EXPECT_TRUE(dialog.Listing().books.isEmpty());
}

TEST_F(PenBooksDlgTest, ABookFileIsInstalledAndABackupMade) {
    CPenBooksDlg dialog(2, PenB());
    ASSERT_EQ(dialog.PenRoot(), PenB());
    m_prompts.QueueFile(Path(QStringLiteral("book.dcb")));
    m_prompts.QueueDialog([](QDialog& target) {
        EXPECT_EQ(static_cast<CBookTargetDlg&>(target).TitleNumber(), 1);
        return int(QDialog::Accepted);
    });
    Click(dialog, "InstallFile");
    EXPECT_EQ(States(dialog), QStringList{QStringLiteral("USER/CUSTOM/001.dcs whole")});

    m_prompts.QueueFile(Path(QStringLiteral("backup.dcs")));
    Click(dialog, "Backup");
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("backup.dcs"))),
              ReadTestFile(PenB() + QStringLiteral("USER/CUSTOM/001.dcs")));
    Click(dialog, "VerifyAll");
    EXPECT_EQ(dialog.StatusText(), QStringLiteral("All 1 books read back whole."));

    // A folder without an identity file is no pen: the window says what is missing.
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("stick"))));
    m_prompts.QueueFolder(Path(QStringLiteral("stick/")));
    Click(dialog, "UseFolder");
    ASSERT_FALSE(m_prompts.m_asked.isEmpty());
    EXPECT_TRUE(m_prompts.m_asked.back().contains(QStringLiteral("TALIPEN.INI")));
    EXPECT_EQ(dialog.PenRoot(), PenB());
}

TEST_F(PenBooksDlgTest, TheWindowFollowsPensThatComeAndGo) {
    CPenBooksDlg dialog(2, PenB());
    auto* pPens = dialog.findChild<QComboBox*>(QStringLiteral("Pen"));
    ASSERT_EQ(pPens->count(), 2);
    ASSERT_TRUE(MakeTestPen(Path(QStringLiteral("penC/"))));
    QTRY_COMPARE_WITH_TIMEOUT(pPens->count(), 3, 10000);
    EXPECT_EQ(dialog.PenRoot(), PenB());
    // The chosen pen goes: the window says so and shows the pen that is left first.
    ASSERT_TRUE(QFile::remove(PenB() + QStringLiteral("TALIPEN.INI")));
    QTRY_COMPARE_WITH_TIMEOUT(pPens->count(), 2, 10000);
    EXPECT_EQ(dialog.PenRoot(), PenA());
    EXPECT_TRUE(dialog.StatusText().contains(QStringLiteral("is gone")))
        << dialog.StatusText().toStdString();
}

TEST_F(PenBooksDlgTest, TheMenuEntriesAndTheWindowSpeakTheLanguage) {
    QMenu menu;
    QWidget window;
    CPenMenuEntries entries(&menu, &window, {[] { return 0; }, [] { return QString(); }, {}, {}});
    for (const auto& [nLanguage, pBooks, pButton] :
         {std::tuple{0, "笔上的书...", "清理(L)..."}, std::tuple{1, "筆上的書...", "清理(L)..."},
          std::tuple{2, "Books on the Pen...", "Clean Up..."}}) {
        SCOPED_TRACE(nLanguage);
        UseLanguage(nLanguage);
        InstallUiTranslation(*m_pCatalogue);
        entries.ApplyTexts();
        EXPECT_EQ(menu.findChild<QAction*>(QStringLiteral("BooksOnThePen"))->text(),
                  QString::fromUtf8(pBooks));
        CPenBooksDlg dialog(nLanguage, PenA());
        EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("CleanUp"))->text().remove(u'&'),
                  QString::fromUtf8(pButton));
    }
}
