#include "shared/ui/LanguageMenu.h"
#include "shared/IniFile.h"
#include "shared/LanguageCatalogue.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(LanguageMenu, OneEntryPerLanguageWithItsCommand) {
    QTemporaryDir dir;
    const QString strFolder = dir.path() + u'/';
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
    for (QAction* pAction : added)
        EXPECT_FALSE(pAction->isCheckable()) << "no sign of the current language";
    EXPECT_EQ(LanguageCommandId(added[2]), 0x8004u);
    EXPECT_EQ(LanguageCommandId(pAbout), 0u);
    EXPECT_EQ(LanguageCommandId(nullptr), 0u);
}

int main(int argc, char** argv) {
    // Windows of the tests never need a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
