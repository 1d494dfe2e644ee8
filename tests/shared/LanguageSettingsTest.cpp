#include "IniFile.h"
#include "LanguageSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(LanguageSettings, DefaultFollowsTheInstallingUsersLocale) {
    const struct {
        const char* pLocale;
        int nLanguage;
    } cases[] = {
        {"zh_CN.UTF-8", 0}, {"zh_SG", 0},         {"zh_TW.UTF-8", 1}, {"zh_HK.Big5-HKSCS", 1},
        {"zh_MO", 1},       {"zh-Hant-TW", 1},    {"en_US.UTF-8", 2}, {"de_DE@euro", 2},
        {"C", 2},           {"", 2},              {"zh", 2},          {"zho_CN", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pLocale);
        EXPECT_EQ(DefaultLanguageForLocale(QString::fromLatin1(c.pLocale)), c.nLanguage);
    }
}

TEST(LanguageSettings, TheFileListsTheThreeLanguages) {
    QTemporaryDir dir;
    const QString strFile = dir.filePath(QStringLiteral("Language.ini"));
    ASSERT_TRUE(WriteLanguageSettings(strFile, 1));
    QFile file(strFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              EncodeText(QStringLiteral("[Language]\r\nDefault=1\r\nLangMax=3\r\n"
                                        "Lang[0]=简体中文\r\nLang[1]=繁體中文\r\nLang[2]=English\r\n"
                                        "Path[0]=chs\r\nPath[1]=cht\r\nPath[2]=eng\r\n"),
                         TextEncoding::Utf16LE));
    EXPECT_FALSE(WriteLanguageSettings(QStringLiteral("/dev/null/Language.ini"), 0));
}
