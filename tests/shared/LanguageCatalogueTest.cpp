/*
 * Runs CLanguageCatalogue in temporary folders for the two programs that use it. A start puts the
 * built-in language files on disk and takes the language index from Language.ini, so the settings
 * have to be written first. A lookup goes from that index through a Path entry to a file below
 * Language, and a menu command changes the index and stores it. The programs differ: Lexmora
 * replaces its files at start, while Brevlet keeps edited ones and repairs missing keys.
 */
#include "shared/LanguageCatalogue.h"
#include "shared/IniFile.h"
#include "shared/LanguageSettings.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A program folder and a private temporary folder of one test.
class LanguageCatalogueTest : public ::testing::Test {
protected:
    // Both folder names end with a slash because file names are appended to them by plain
    // concatenation.
    QString ProgramFolder() const { return m_dir.filePath(QStringLiteral("bin")) + u'/'; }
    QString TempFolder() const { return m_dir.filePath(QStringLiteral("tmp")) + u'/'; }

    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(ProgramFolder()));
        ASSERT_TRUE(QDir().mkpath(TempFolder()));
    }

    // Stands for one program start. Calling it again on the same folders acts as a restart, so
    // what the new catalogue knows of earlier choices and edits comes from disk.
    CLanguageCatalogue Started(CatalogueProgram program) {
        CLanguageCatalogue catalogue(program, ProgramFolder(), TempFolder());
        catalogue.ExtractLanguageFiles();
        return catalogue;
    }

    void WriteLanguageIni(const QString& strText) {
        WriteFile(ProgramFolder() + QStringLiteral("Language.ini"),
                  EncodeText(strText, TextEncoding::Utf16LE));
    }

    // arg applies to the literal alone, before the folder is put in front, so a percent sign in
    // the temporary path is not taken for a placeholder.
    QString Catalogue(const char* pFolder, const char* pProgram) const {
        return ProgramFolder() + QStringLiteral("Language/%1/%2.ini")
                                     .arg(QLatin1String(pFolder), QLatin1String(pProgram));
    }

    // Deleted with its content when the fixture is destroyed. GoogleTest makes a new fixture for
    // each test, so the tests share no files.
    QTemporaryDir m_dir;
};

// Default is an index into the Lang and Path entries: 2 means the caption English and the folder
// eng. LangMax sets the number of menu entries.
const QString kThreeLanguages = QStringLiteral("[Language]\r\nDefault=2\r\nLangMax=3\r\nLang[0]="
                                               "简体中文\r\nLang[1]=繁體中文\r\nLang[2]=English\r\n"
                                               "Path[0]=chs\r\nPath[1]=cht\r\nPath[2]=eng\r\n");

} // namespace

TEST_F(LanguageCatalogueTest, StartUpWritesTheThreeCataloguesAndReadsTheChoice) {
    WriteLanguageIni(kThreeLanguages);
    // nFirst is the number of the built-in catalogue for chs, and cht and eng follow it. The
    // ranges overlap: 130 is cht for Lexmora but chs for Brevlet, so a number has a meaning only
    // together with its program.
    for (auto [program, pName, nFirst] : {std::tuple{CatalogueProgram::Lexmora, "Lexmora", 129},
                                          std::tuple{CatalogueProgram::Brevlet, "Brevlet", 130}}) {
        SCOPED_TRACE(pName);
        CLanguageCatalogue catalogue = Started(program);
        EXPECT_EQ(catalogue.m_strLanguageIni, ProgramFolder() + QStringLiteral("Language.ini"));
        EXPECT_EQ(catalogue.m_nLanguage, 2);
        EXPECT_EQ(ReadFile(Catalogue("chs", pName)), BuiltInCatalogue(program, nFirst));
        EXPECT_EQ(ReadFile(Catalogue("cht", pName)), BuiltInCatalogue(program, nFirst + 1));
        EXPECT_EQ(ReadFile(Catalogue("eng", pName)), BuiltInCatalogue(program, nFirst + 2));
        EXPECT_EQ(catalogue.GetLanguageFile(1), Catalogue("cht", pName));
    }
    CLanguageCatalogue lexmora = Started(CatalogueProgram::Lexmora);
    EXPECT_EQ(lexmora.GetLanguageText(QStringLiteral("Global"), QStringLiteral("MessageTitle"), {}),
              QStringLiteral("Lexmora Studio"));
    // Setting the index directly is enough for the next lookup to use the chs file; no new start
    // is needed.
    lexmora.m_nLanguage = 0;
    EXPECT_EQ(lexmora.GetLanguageText(QStringLiteral("Lexmora"), QStringLiteral("Button[5]"), {}),
              QStringLiteral("项目"));
}

TEST_F(LanguageCatalogueTest, EditsOnDiskLastOnlyForBrevlet) {
    WriteLanguageIni(kThreeLanguages);
    // These starts put the files in place, so that the later ones meet catalogues that already
    // exist and were edited. Lexmora then overwrites its file, while Brevlet leaves it alone.
    Started(CatalogueProgram::Lexmora);
    Started(CatalogueProgram::Brevlet);
    const QByteArray edited = EncodeText(QStringLiteral("[Global]\r\nMessageTitle=Edited\r\n"
                                                        "[Brevlet]\r\nTitle=Edited\r\n"),
                                         TextEncoding::Utf16LE);
    WriteFile(Catalogue("eng", "Lexmora"), edited);
    WriteFile(Catalogue("eng", "Brevlet"), edited);

    CLanguageCatalogue lexmora = Started(CatalogueProgram::Lexmora);
    EXPECT_EQ(lexmora.GetLanguageText(QStringLiteral("Global"), QStringLiteral("MessageTitle"), {}),
              QStringLiteral("Lexmora Studio"));
    CLanguageCatalogue brevlet = Started(CatalogueProgram::Brevlet);
    EXPECT_EQ(brevlet.GetLanguageText(QStringLiteral("Brevlet"), QStringLiteral("Title"), {}),
              QStringLiteral("Edited"));
}

TEST_F(LanguageCatalogueTest, TextsAreReadAfreshEachTime) {
    WriteLanguageIni(kThreeLanguages);
    CLanguageCatalogue catalogue = Started(CatalogueProgram::Lexmora);
    const QString strLong = QString(300, u'z');
    // Written after the start, which would otherwise replace it. Lookups have the limits of
    // ReadProfileString: the trailing blank goes, and 300 letters come back as 254.
    WriteFile(Catalogue("eng", "Lexmora"),
              EncodeText(QStringLiteral("[Lexmora]\r\nText[44]=Importing \r\nText[1]=") + strLong +
                             QStringLiteral("\r\n"),
                         TextEncoding::Utf16LE));
    EXPECT_EQ(catalogue.GetLanguageText(QStringLiteral("Lexmora"), QStringLiteral("Text[44]"), {}),
              QStringLiteral("Importing"));
    EXPECT_EQ(catalogue.GetLanguageText(QStringLiteral("Lexmora"), QStringLiteral("Text[1]"), {}),
              QString(254, u'z'));
    EXPECT_EQ(catalogue.GetLanguageText(QStringLiteral("Lexmora"), QStringLiteral("Text[2]"),
                                        QStringLiteral("fallback")),
              QStringLiteral("fallback"));
}

TEST_F(LanguageCatalogueTest, ABatchReadsEachFileOnceAndFollowsChangesMadeInIt) {
    WriteLanguageIni(kThreeLanguages);
    CLanguageCatalogue lexmora = Started(CatalogueProgram::Lexmora);
    const QString strEnglish = Catalogue("eng", "Lexmora");
    auto text = [&](const char* pKey) {
        return lexmora.GetLanguageText(QStringLiteral("Lexmora"), QString::fromLatin1(pKey),
                                       QStringLiteral("-"));
    };
    WriteFile(strEnglish,
              EncodeText(QStringLiteral("[Lexmora]\r\nText[1]=one\r\n"), TextEncoding::Utf16LE));
    {
        // The batch lasts as long as this object. The first lookup reads the file and the next one
        // reuses that content, so the rewrite to "two" stays unseen until the block ends.
        const CCatalogueBatch batch;
        EXPECT_EQ(text("Text[1]"), QStringLiteral("one"));
        WriteFile(strEnglish, EncodeText(QStringLiteral("[Lexmora]\r\nText[1]=two\r\n"),
                                         TextEncoding::Utf16LE));
        EXPECT_EQ(text("Text[1]"), QStringLiteral("one")) << "one read of the file per batch";
        // A language chosen during the batch is read in it at once.
        ASSERT_TRUE(lexmora.OnLanguageCommand(CLanguageCatalogue::kFirstLanguageId));
        // The chs file has not been read in this batch yet, so the lookup must follow the new
        // index instead of staying with the English content already held.
        EXPECT_EQ(text("Button[5]"), QStringLiteral("项目"));
    }
    ASSERT_TRUE(lexmora.OnLanguageCommand(CLanguageCatalogue::kFirstLanguageId + 2));
    EXPECT_EQ(text("Text[1]"), QStringLiteral("two")) << "outside a batch, every read is fresh";

    // Brevlet's repair of a missing key, written back during a batch, is what the batch reads next.
    Started(CatalogueProgram::Brevlet);
    CLanguageCatalogue brevlet = Started(CatalogueProgram::Brevlet);
    WriteFile(Catalogue("eng", "Brevlet"),
              EncodeText(QStringLiteral("[Brevlet]\r\nButton[0]=Mine\r\n"), TextEncoding::Utf16LE));
    // This batch lives to the end of the test, so the three lookups share it. The first finds no
    // Text[99], returns the caller's text and stores it, and that has to renew the content held
    // for the batch.
    const CCatalogueBatch batch;
    EXPECT_EQ(brevlet.GetLanguageText(QStringLiteral("Brevlet"), QStringLiteral("Text[99]"),
                                      QStringLiteral("Other")),
              QStringLiteral("Other"));
    EXPECT_EQ(brevlet.GetLanguageText(QStringLiteral("Brevlet"), QStringLiteral("Button[0]"), {}),
              QStringLiteral("Mine"));
    // No fallback text is passed here, so "Other" has to come from the stored key.
    EXPECT_EQ(brevlet.GetLanguageText(QStringLiteral("Brevlet"), QStringLiteral("Text[99]"), {}),
              QStringLiteral("Other"));
}

TEST_F(LanguageCatalogueTest, ACatalogueOverTheSizeLimitIsNotRead) {
    WriteLanguageIni(kThreeLanguages);
    CLanguageCatalogue lexmora = Started(CatalogueProgram::Lexmora);
    CLanguageCatalogue brevlet = Started(CatalogueProgram::Brevlet);
    // A UTF-16 catalogue of exactly nSize bytes: the text, then a filler line.
    auto sized = [](const char* pSection, qint64 nSize) {
        QByteArray bytes =
            EncodeText(QStringLiteral("[%1]\r\nTitle=Edited\r\nX=").arg(QLatin1String(pSection)),
                       TextEncoding::Utf16LE);
        // The filler is encoded separately, so mid(2) drops its second byte-order mark. For
        // Lexmora the first part has 56 bytes. At 1,048,576 bytes that leaves 524,260 characters,
        // of which two are the line end and 524,258 are x. nSize must be even, as a UTF-16 unit
        // takes two bytes.
        bytes += EncodeText(QString((nSize - bytes.size()) / 2 - 2, u'x') + QStringLiteral("\r\n"),
                            TextEncoding::Utf16LE)
                     .mid(2);
        return bytes;
    };
    const struct {
        const char* pName;
        CLanguageCatalogue* pCatalogue;
        const char* pProgram;
        qint64 nSize;
        QString strExpected;
    } cases[] = {
        {"Lexmora at the limit", &lexmora, "Lexmora", CIniFile::kMaxFileBytes,
         QStringLiteral("Edited")},
        {"Lexmora over", &lexmora, "Lexmora", CIniFile::kMaxFileBytes + 2,
         QStringLiteral("default")},
        {"Brevlet at the limit", &brevlet, "Brevlet", CIniFile::kMaxFileBytes,
         QStringLiteral("Edited")},
        // The key counts as missing and comes from the built-in copy; the file is not replaced.
        {"Brevlet over", &brevlet, "Brevlet", CIniFile::kMaxFileBytes + 2,
         QStringLiteral("Ruvare's Book Installation")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        const QByteArray bytes = sized(c.pProgram, c.nSize);
        ASSERT_EQ(bytes.size(), c.nSize);
        // Both catalogues were started before the loop. A start between this write and the lookup
        // would let Lexmora replace the test file.
        WriteFile(Catalogue("eng", c.pProgram), bytes);
        EXPECT_EQ(c.pCatalogue->GetLanguageText(QString::fromLatin1(c.pProgram),
                                                QStringLiteral("Title"), QStringLiteral("default")),
                  c.strExpected);
        // For Brevlet this also shows that a missing key is not written back when the file was
        // refused; such a write would lose the content that was not read.
        EXPECT_TRUE(ReadFile(Catalogue("eng", c.pProgram)) == bytes);
    }
}

TEST_F(LanguageCatalogueTest, MissingOrOddSettingsFallBack) {
    const struct {
        const char* pName;
        QString strIni; // empty: no Language.ini at all
        // Default is read as a leading number: abc gives 0 and 1x gives 1. An index without a Path
        // entry, such as 7, is kept but uses the Simplified Chinese texts. A Path whose folder has
        // no catalogue gets no such substitute, so the caller's text comes back.
        int nLanguage;
        const char* pTitle; // [Project] Title of that language, or the caller's default
    } cases[] = {
        {"no Language.ini", QString(), 0, "新建项目"},
        {"Default=abc", QStringLiteral("[Language]\r\nDefault=abc\r\nPath[0]=eng\r\n"), 0,
         "Create Project"},
        {"Default with trailing text",
         QStringLiteral("[language]\r\ndefault=1x\r\nPATH[1]=cht\r\n"), 1, "建立專案"},
        {"path to a folder without catalogue",
         QStringLiteral("[Language]\r\nDefault=0\r\nPath[0]=deu\r\n"), 0, "DEFAULT"},
        {"index without a path", QStringLiteral("[Language]\r\nDefault=7\r\n"), 7, "新建项目"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        // Clears what an earlier row left, so a row with an empty strIni has no settings wherever
        // it stands in the table.
        QFile::remove(ProgramFolder() + QStringLiteral("Language.ini"));
        if (!c.strIni.isEmpty())
            WriteLanguageIni(c.strIni);
        CLanguageCatalogue catalogue = Started(CatalogueProgram::Lexmora);
        EXPECT_EQ(catalogue.m_nLanguage, c.nLanguage);
        EXPECT_EQ(catalogue.GetLanguageText(QStringLiteral("Project"), QStringLiteral("Title"),
                                            QStringLiteral("DEFAULT")),
                  QString::fromUtf8(c.pTitle));
        // None of the rows sets LangMax, so the menu stays empty even where a Path is given.
        EXPECT_TRUE(catalogue.LanguageMenuEntries().isEmpty());
    }
}

TEST_F(LanguageCatalogueTest, AnUnwritableProgramFolderIsIgnored) {
    // Under a plain file nothing can be created, whoever runs the test.
    CLanguageCatalogue catalogue(CatalogueProgram::Lexmora, QStringLiteral("/dev/null/bin/"),
                                 TempFolder());
    // The files cannot be written here, and the start has to go on regardless, with index 0 and
    // lookups that return the caller's text.
    catalogue.ExtractLanguageFiles();
    EXPECT_EQ(catalogue.m_nLanguage, 0);
    EXPECT_EQ(catalogue.GetLanguageText(QStringLiteral("Global"), QStringLiteral("MessageTitle"),
                                        QStringLiteral("Lexmora Studio")),
              QStringLiteral("Lexmora Studio"));
    // Language commands start at 0x8002, so 0x8001 lies below the range and is refused, while
    // 0x8003 selects index 1.
    EXPECT_FALSE(catalogue.OnLanguageCommand(0x8001));
    EXPECT_TRUE(catalogue.OnLanguageCommand(0x8003));
    EXPECT_EQ(catalogue.m_nLanguage, 1)
        << "the choice holds for this run even when it cannot be stored";
    EXPECT_EQ(
        catalogue.WriteResourceFile(QStringLiteral("/dev/null/x.ini"), 129, QStringLiteral("LAN")),
        0);
}

TEST_F(LanguageCatalogueTest, LanguageMenuAndItsCommands) {
    WriteLanguageIni(kThreeLanguages);
    CLanguageCatalogue catalogue = Started(CatalogueProgram::Lexmora);
    const QList<LanguageMenuEntry> entries = catalogue.LanguageMenuEntries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].strCaption, QStringLiteral("简体中文"));
    EXPECT_EQ(entries[1].strCaption, QStringLiteral("繁體中文"));
    EXPECT_EQ(entries[2].strCaption, QStringLiteral("English"));
    // An id is 0x8002 plus the index of the language, and OnLanguageCommand subtracts it again.
    EXPECT_EQ(entries[0].nId, 0x8002u);
    EXPECT_EQ(entries[2].nId, 0x8004u);

    // The command has two effects: the index in memory changes, which the lookup below shows, and
    // Default is stored, which the byte comparison and the new start show.
    ASSERT_TRUE(catalogue.OnLanguageCommand(0x8002));
    EXPECT_EQ(catalogue.m_nLanguage, 0);
    EXPECT_EQ(catalogue.GetLanguageText(QStringLiteral("Global"), QStringLiteral("Button[2]"), {}),
              QStringLiteral("关闭(&C)"));
    // Only Default changed; the file is still UTF-16 with every other line as it was.
    QString strExpected = kThreeLanguages;
    strExpected.replace(QStringLiteral("Default=2"), QStringLiteral("Default=0"));
    EXPECT_EQ(ReadFile(catalogue.m_strLanguageIni), EncodeText(strExpected, TextEncoding::Utf16LE));

    EXPECT_EQ(Started(CatalogueProgram::Lexmora).m_nLanguage, 0) << "the choice persists";
}

TEST_F(LanguageCatalogueTest, TwelveLanguagesButOnlyElevenCommands) {
    QString strIni = QStringLiteral("[Language]\r\nDefault=1\r\nLangMax=12\r\n");
    // Lang[11] is left out although LangMax is 12, so the last entry gets the caption "Default".
    for (int i = 0; i < 11; ++i)
        strIni += QStringLiteral("Lang[%1]=L%1\r\n").arg(i);
    WriteLanguageIni(strIni);
    CLanguageCatalogue catalogue = Started(CatalogueProgram::Lexmora);
    const QList<LanguageMenuEntry> entries = catalogue.LanguageMenuEntries();
    ASSERT_EQ(entries.size(), 12);
    EXPECT_EQ(entries[11].strCaption, QStringLiteral("Default"));
    EXPECT_EQ(entries[11].nId, 0x800Du);

    // The twelfth entry has the id 0x8002 + 11 = 0x800D, but the last accepted command is 0x800C,
    // index 10. The refused command leaves the choice at 1.
    EXPECT_FALSE(catalogue.OnLanguageCommand(entries[11].nId));
    EXPECT_EQ(catalogue.m_nLanguage, 1);
    EXPECT_TRUE(catalogue.OnLanguageCommand(entries[10].nId));
    EXPECT_EQ(catalogue.m_nLanguage, 10);
    EXPECT_EQ(ReadProfileString(QStringLiteral("Language"), QStringLiteral("Default"), {},
                                catalogue.m_strLanguageIni),
              QStringLiteral("10"));
}

TEST_F(LanguageCatalogueTest, ChoosingALanguageWithoutSettingsFileCreatesIt) {
    CLanguageCatalogue catalogue = Started(CatalogueProgram::Lexmora);
    // m_strLanguageIni names the file even while it does not exist, and storing the choice creates
    // it. The index is 0x8004 - 0x8002 = 2.
    ASSERT_TRUE(catalogue.OnLanguageCommand(0x8004));
    EXPECT_EQ(ReadProfileString(QStringLiteral("Language"), QStringLiteral("Default"), {},
                                catalogue.m_strLanguageIni),
              QStringLiteral("2"));
}

TEST_F(LanguageCatalogueTest, BrevletRestoresAMissingKeyFromItsBuiltInCopy) {
    WriteLanguageIni(kThreeLanguages);
    Started(CatalogueProgram::Brevlet);
    // The user deleted a key and put a junk one in; both other lines stay.
    const QString strFile = Catalogue("eng", "Brevlet");
    WriteFile(strFile,
              EncodeText(QStringLiteral("[Brevlet]\r\nButton[0]=Mine\r\n"), TextEncoding::Utf16LE));
    // This start keeps the shortened file, so Title is still missing when the lookup below asks
    // for it.
    CLanguageCatalogue brevlet = Started(CatalogueProgram::Brevlet);

    // The built-in copy is asked before the caller's "x" is used. It is unpacked into the
    // temporary folder as Brevlet.lns, which the next check compares with number 132: 130 for chs
    // plus index 2.
    EXPECT_EQ(brevlet.GetLanguageText(QStringLiteral("Brevlet"), QStringLiteral("Title"),
                                      QStringLiteral("x")),
              QStringLiteral("Ruvare's Book Installation"));
    EXPECT_EQ(ReadFile(TempFolder() + QStringLiteral("Brevlet.lns")),
              BuiltInCatalogue(CatalogueProgram::Brevlet, 132));
    EXPECT_EQ(ReadFile(strFile),
              EncodeText(QStringLiteral(
                             "[Brevlet]\r\nButton[0]=Mine\r\nTitle=Ruvare's Book Installation\r\n"),
                         TextEncoding::Utf16LE))
        << "the text is written back, so the next start finds it";
    EXPECT_EQ(brevlet.GetLanguageText(QStringLiteral("Brevlet"), QStringLiteral("Button[0]"), {}),
              QStringLiteral("Mine"));

    // A key the built-in copy lacks too: the caller's text, which is then stored as well.
    EXPECT_EQ(brevlet.GetLanguageText(QStringLiteral("Brevlet"), QStringLiteral("Text[99]"),
                                      QStringLiteral("Other")),
              QStringLiteral("Other"));
    EXPECT_EQ(ReadProfileString(QStringLiteral("Brevlet"), QStringLiteral("Text[99]"), {}, strFile),
              QStringLiteral("Other"));

    // Lexmora has no such repair.
    CLanguageCatalogue lexmora = Started(CatalogueProgram::Lexmora);
    // ReadIniString takes the file as an argument, so Lexmora can be pointed at Brevlet's
    // catalogue. The missing key gives the caller's text.
    EXPECT_EQ(lexmora.ReadIniString(QStringLiteral("Brevlet"), QStringLiteral("Text[0]"),
                                    QStringLiteral("x"), strFile),
              QStringLiteral("x"));
}

TEST_F(LanguageCatalogueTest, TheCurrentCatalogueServesGlobalLookups) {
    // Without a current catalogue the free function returns the caller's text. The check relies on
    // other tests in the same process leaving none set.
    EXPECT_EQ(GetLanguageText(QStringLiteral("Global"), QStringLiteral("MessageTitle"),
                              QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    WriteLanguageIni(kThreeLanguages);
    CLanguageCatalogue catalogue = Started(CatalogueProgram::Lexmora);
    SetCurrentCatalogue(&catalogue);
    EXPECT_EQ(GetLanguageText(QStringLiteral("Lexmora"), QStringLiteral("Button[26]"), {}),
              QStringLiteral("&Build"));
    // The catalogue is a local object handed over by pointer. Resetting it while the object still
    // exists keeps later global lookups from reaching a destroyed one.
    SetCurrentCatalogue(nullptr);
}
