/*
 * Tests which language a new installation starts with and where its Language.ini is kept. The
 * first two tests take the parts alone: the step from a locale name to a language index, and the
 * exact bytes of the settings file. The last one follows the whole path, from the program folder
 * to the data folder, the settings file and a catalogue that reads both. It changes the
 * environment of the process and mounts a file system, so scope guards have to undo both.
 */
#include "shared/LanguageSettings.h"
#include "platform/Corvex.h"
#include "shared/IniFile.h"
#include "shared/LanguageCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/mount.h>

// The territory decides: CN and SG give 0, TW, HK and MO give 1, the rest 2. Encoding and
// modifier, as in "zh_HK.Big5-HKSCS", play no part, and hyphens separate as well as underscores.
// "zh" without a territory and the three-letter "zho_CN" both fall to 2.
TEST(LanguageSettings, DefaultFollowsTheInstallingUsersLocale) {
    const struct {
        const char* pLocale;
        int nLanguage;
    } cases[] = {
        {"zh_CN.UTF-8", 0}, {"zh_SG", 0},      {"zh_TW.UTF-8", 1}, {"zh_HK.Big5-HKSCS", 1},
        {"zh_MO", 1},       {"zh-Hant-TW", 1}, {"en_US.UTF-8", 2}, {"de_DE@euro", 2},
        {"C", 2},           {"", 2},           {"zh", 2},          {"zho_CN", 2},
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
    // Compared as raw bytes rather than read back by key, so a change of encoding, line ends or
    // key order fails too.
    EXPECT_EQ(
        file.readAll(),
        EncodeText(QStringLiteral("[Language]\r\nDefault=1\r\nLangMax=3\r\n"
                                  "Lang[0]=简体中文\r\nLang[1]=繁體中文\r\nLang[2]=English\r\n"
                                  "Path[0]=chs\r\nPath[1]=cht\r\nPath[2]=eng\r\n"),
                   TextEncoding::Utf16LE));
    // /dev/null is not a folder, so this write fails even for root, whom permissions would not
    // stop.
    EXPECT_FALSE(WriteLanguageSettings(QStringLiteral("/dev/null/Language.ini"), 0));
}

static bool WriteTestFileForSettings(const QString& strPath) {
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// An installed program's folder is read-only: the catalogues go to the user's data folder and the
// language choice to the user's settings folder, chosen for the user's locale.
TEST(LanguageSettings, AReadOnlyProgramFolderKeepsTheFilesWithTheUser) {
    QTemporaryDir dir;
    const QString strProgram = dir.filePath(QStringLiteral("program/"));
    ASSERT_TRUE(QDir().mkpath(strProgram));
    const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME"),
                     oldLang = qgetenv("LANG"), oldAll = qgetenv("LC_ALL"),
                     oldMessages = qgetenv("LC_MESSAGES");
    // The guard also runs when an ASSERT or the skip below leaves the test early, so later tests
    // get the former values.
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_DATA_HOME", oldData);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        qputenv("LANG", oldLang);
        qputenv("LC_ALL", oldAll);
        qputenv("LC_MESSAGES", oldMessages);
    });
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))));
    // Writable: everything stays beside the program, the language chosen for the locale.
    qputenv("LC_ALL", "zh_CN.UTF-8");
    EXPECT_EQ(Corvex::DataPathFor(strProgram), strProgram);
    // Asking for the path also creates the file if there is none: the next check finds Default=0
    // in it, from zh_CN.
    EXPECT_EQ(LanguageSettingsFile(strProgram, strProgram),
              strProgram + QStringLiteral("Language.ini"));
    EXPECT_EQ(ReadProfileString(QStringLiteral("Language"), QStringLiteral("Default"), QString(),
                                strProgram + QStringLiteral("Language.ini")),
              QStringLiteral("0"));

    // An installed folder, writable or not, is left alone.
    ASSERT_TRUE(
        WriteTestFileForSettings(strProgram + QString::fromLatin1(Corvex::kInstalledMarker)));
    // The marker file alone sends the data to the user's folder. It is removed again so that the
    // next part depends on the read-only mount only.
    EXPECT_EQ(Corvex::DataPathFor(strProgram), dir.filePath(QStringLiteral("data/Quorvi/")));
    ASSERT_TRUE(QFile::remove(strProgram + QString::fromLatin1(Corvex::kInstalledMarker)));

    // Read-only even for root: a read-only mount.
    if (::mount("tmpfs", QFile::encodeName(strProgram).constData(), "tmpfs", MS_RDONLY,
                "size=64k") != 0) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            FAIL() << "cannot mount a read-only tmpfs";
        GTEST_SKIP() << "mounting is not allowed here";
    }
    // Declared after the temporary folder, this guard runs first, so the mount is gone before the
    // folder is deleted.
    const auto unmount =
        qScopeGuard([&] { ::umount2(QFile::encodeName(strProgram).constData(), MNT_DETACH); });
    // LC_ALL outranks LC_MESSAGES, and both outrank LANG, so the two must be unset for zh_TW to
    // count. It gives language 1 below.
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", "zh_TW.UTF-8");

    const QString strData = Corvex::DataPathFor(strProgram);
    EXPECT_EQ(strData, dir.filePath(QStringLiteral("data/Quorvi/")));
    EXPECT_TRUE(QFileInfo(strData).isDir());
    const QString strIni = LanguageSettingsFile(strProgram, strData);
    EXPECT_EQ(strIni, dir.filePath(QStringLiteral("config/Quorvi/Language.ini")));
    EXPECT_EQ(
        ReadProfileString(QStringLiteral("Language"), QStringLiteral("Default"), QString(), strIni),
        QStringLiteral("1"));
    // A choice the user made stays.
    ASSERT_TRUE(WriteProfileString(QStringLiteral("Language"), QStringLiteral("Default"),
                                   QStringLiteral("2"), strIni));
    // LANG still says zh_TW, but a file that exists is not written again, so the 2 survives.
    EXPECT_EQ(LanguageSettingsFile(strProgram, strData), strIni);
    EXPECT_EQ(
        ReadProfileString(QStringLiteral("Language"), QStringLiteral("Default"), QString(), strIni),
        QStringLiteral("2"));

    // The catalogue gets the settings file apart from the data folder here, because the two now
    // lie in different places.
    CLanguageCatalogue catalogue(CatalogueProgram::Brevlet, strData,
                                 dir.filePath(QStringLiteral("tmp/")), strIni);
    catalogue.ExtractLanguageFiles();
    EXPECT_EQ(catalogue.m_nLanguage, 2);
    EXPECT_TRUE(QFileInfo::exists(strData + QStringLiteral("Language/eng/Brevlet.ini")));
    EXPECT_EQ(catalogue.GetLanguageText(QStringLiteral("Brevlet"), QStringLiteral("Button[12]"),
                                        QString()),
              QStringLiteral("&Install"));
    EXPECT_EQ(catalogue.LanguageMenuEntries().size(), 3);
    // The mount hides the Language.ini made earlier in this folder, so the folder looks empty
    // unless something was written after mounting.
    EXPECT_TRUE(QDir(strProgram).isEmpty());
}
