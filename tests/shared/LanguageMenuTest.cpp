/*
 * Tests the language entries of a menu, first appended to a plain QMenu and then as part of
 * CSystemMenu. Each test writes a Language.ini into a temporary folder and then builds the
 * catalogue on that folder, which the menu takes its entries from. In the second test a lambda
 * stands in for the window: it hands the chosen command to the catalogue, and the menu's check
 * mark has to end up on the catalogue's language.
 */
#include "shared/ui/LanguageMenu.h"
#include "shared/IniFile.h"
#include "shared/LanguageCatalogue.h"
#include "shared/ui/SystemMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(LanguageMenu, OneEntryPerLanguageWithItsCommand) {
    QTemporaryDir dir;
    const QString strFolder = dir.path() + u'/';
    // LangMax alone decides how many entries there are: three, although only Lang[0] gets a name
    // below. The two unnamed ones show "Default".
    ASSERT_TRUE(WriteProfileString(QStringLiteral("Language"), QStringLiteral("LangMax"),
                                   QStringLiteral("3"), strFolder + QStringLiteral("Language.ini"),
                                   TextEncoding::Utf16LE));
    ASSERT_TRUE(WriteProfileString(QStringLiteral("Language"), QStringLiteral("Lang[0]"),
                                   QStringLiteral("简体中文"),
                                   strFolder + QStringLiteral("Language.ini")));
    CLanguageCatalogue catalogue(CatalogueProgram::Lexmora, strFolder, strFolder);

    QMenu menu;
    QAction* pAbout = menu.addAction(QStringLiteral("About Lexmora"));
    menu.addSeparator();
    const QList<QAction*> added = AppendLanguageMenu(&menu, catalogue);
    ASSERT_EQ(added.size(), 3);
    EXPECT_EQ(menu.actions().size(), 5);
    EXPECT_EQ(added[0]->text(), QStringLiteral("简体中文"));
    EXPECT_EQ(added[1]->text(), QStringLiteral("Default"));
    // The entries are one exclusive group; the catalogue's language (none read: the first) is
    // the checked one.
    for (QAction* pAction : added) {
        EXPECT_TRUE(pAction->isCheckable());
        ASSERT_NE(pAction->actionGroup(), nullptr);
        EXPECT_EQ(pAction->actionGroup(), added[0]->actionGroup());
    }
    EXPECT_EQ(added[0]->actionGroup()->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive);
    EXPECT_EQ(added[0]->actionGroup()->checkedAction(), added[0]);
    EXPECT_FALSE(pAbout->isCheckable());
    // A command is the first language's id plus the index, so index 2 with 0x8004 puts the first
    // entry at 0x8002.
    EXPECT_EQ(LanguageCommandId(added[2]), 0x8004u);
    // Zero means "not a language entry", and a null action gives it too, so a caller can pass
    // whatever action a menu returns.
    EXPECT_EQ(LanguageCommandId(pAbout), 0u);
    EXPECT_EQ(LanguageCommandId(nullptr), 0u);
}

TEST(SystemMenu, ChecksTheCurrentLanguageAndFollowsASwitch) {
    QTemporaryDir dir;
    const QString strFolder = dir.path() + u'/';
    ASSERT_TRUE(WriteProfileString(QStringLiteral("Language"), QStringLiteral("LangMax"),
                                   QStringLiteral("3"), strFolder + QStringLiteral("Language.ini"),
                                   TextEncoding::Utf16LE));
    CLanguageCatalogue catalogue(CatalogueProgram::Lexmora, strFolder, strFolder);
    // Set before the menu is built, since the menu has to open with this entry checked.
    catalogue.m_nLanguage = 2;

    CSystemMenu menu(QStringLiteral("About Lexmora"), catalogue);
    const QList<QAction*> languages = menu.LanguageActions();
    ASSERT_EQ(languages.size(), 3);
    EXPECT_EQ(menu.actions().mid(2), languages);
    // Collects all checked indexes rather than the first, so two marks at once, or none, would
    // show.
    auto checked = [&] {
        QList<int> indexes;
        for (int i = 0; i < languages.size(); ++i) {
            if (languages[i]->isChecked())
                indexes.append(i);
        }
        return indexes;
    };
    EXPECT_EQ(checked(), QList<int>{2});
    EXPECT_FALSE(menu.AboutAction()->isCheckable());

    // The window switches the language unless it refuses (as while it is busy): the checked
    // entry is the catalogue's language either way.
    bool bRefuse = false;
    // Runs inside trigger(), so the catalogue has switched or refused by the time trigger()
    // returns and the checks below can read the result.
    QObject::connect(&menu, &CSystemMenu::LanguageChosen, [&](unsigned nId) {
        if (!bRefuse) {
            ASSERT_TRUE(catalogue.OnLanguageCommand(nId));
        }
    });
    QSignalSpy chosen(&menu, &CSystemMenu::LanguageChosen);
    // Case by case from language 2: choose 0; choose 1 but be refused, so the mark must return to
    // 0 although the click moved it; choose 1; choose 1 again, which still signals and stays
    // checked; choose 2.
    const struct {
        int nChosen;
        bool bRefused;
        int nChecked;
    } kCases[] = {{0, false, 0}, {1, true, 0}, {1, false, 1}, {1, false, 1}, {2, false, 2}};
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.nChosen);
        bRefuse = testCase.bRefused;
        languages[testCase.nChosen]->trigger();
        // Taking the signal out leaves the spy empty for the next case.
        EXPECT_EQ(chosen.takeFirst()[0].toUInt(),
                  CLanguageCatalogue::kFirstLanguageId + testCase.nChosen);
        EXPECT_EQ(catalogue.m_nLanguage, testCase.nChecked);
        EXPECT_EQ(checked(), QList<int>{testCase.nChecked});
    }

    // Marked by the window after a switch of its own, and relabelled.
    menu.MarkLanguage(1);
    EXPECT_EQ(checked(), QList<int>{1});
    // An index out of range clears the mark instead of leaving it on the former entry, and a later
    // valid index sets it again.
    menu.MarkLanguage(7); // a language with no entry
    EXPECT_EQ(checked(), QList<int>{});
    menu.MarkLanguage(0);
    EXPECT_EQ(checked(), QList<int>{0});
    menu.SetAboutText(QStringLiteral("关于 Lexmora"));
    EXPECT_EQ(menu.AboutAction()->text(), QStringLiteral("关于 Lexmora"));
    EXPECT_EQ(menu.actions()[0], menu.AboutAction());
    EXPECT_EQ(languages[0]->text(), QStringLiteral("Default")); // the names stay
}

int main(int argc, char** argv) {
    // Windows of the tests never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is picked while QApplication is constructed, so the variable has to be
    // set before this line. A value given from outside is kept.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
