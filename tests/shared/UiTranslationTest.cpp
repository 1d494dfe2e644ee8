/*
 * Tests that the program's own texts and Qt's follow the language of the catalogue, and that the
 * translation files cover the sources. The fixture sets up a program folder with extracted
 * catalogues; a test then switches with OnLanguageCommand, applies it with InstallUiTranslation
 * and looks at a real error message and at button texts of Qt. The last test works without the
 * fixture: it lets lupdate collect the texts from the sources and compares them with each .ts
 * file, using "context: source text" as the common key.
 */
#include "shared/UiTranslation.h"
#include "platform/FileCopy.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LanguageSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// A program folder with the three built-in catalogues and a Language.ini as installed, inside a
// running application (translators need one).
class UiTranslationTest : public ::testing::Test {
protected:
    // The steps build on each other: the application first, as translators are installed on it,
    // then the folders, then Language.ini with English (2) as its default, and the catalogue last.
    // An application that already exists is used as it is, since a process can have only one.
    void SetUp() override {
        if (!QCoreApplication::instance())
            m_pApp = std::make_unique<QCoreApplication>(m_nArgc, m_argv);
        ASSERT_TRUE(QDir().mkpath(ProgramFolder()));
        ASSERT_TRUE(QDir().mkpath(TempFolder()));
        ASSERT_TRUE(WriteLanguageSettings(ProgramFolder() + QStringLiteral("Language.ini"), 2));
        m_pCatalogue = std::make_unique<CLanguageCatalogue>(CatalogueProgram::Lexmora,
                                                            ProgramFolder(), TempFolder());
        m_pCatalogue->ExtractLanguageFiles();
    }

    void TearDown() override {
        // Later tests in this process expect the English of a program without translations.
        m_pCatalogue->m_nLanguage = 2;
        // Setting the index installs nothing by itself; this call applies it. TearDown also runs
        // after a failed assertion, so a test that stops in Chinese does not pass that on.
        InstallUiTranslation(*m_pCatalogue);
    }

    // Ends in a slash because file names are appended to it directly.
    QString ProgramFolder() const { return m_dir.filePath(QStringLiteral("bin")) + u'/'; }
    QString TempFolder() const { return m_dir.filePath(QStringLiteral("tmp")) + u'/'; }

    // The error the real copy gives for a source that is not there.
    QString MissingSourceError() const {
        // Each call provokes a new error, so the text comes in the language installed at that
        // moment.
        return CopyFileWithProgress(m_dir.filePath(QStringLiteral("missing.mp3")),
                                    m_dir.filePath(QStringLiteral("copy.mp3")))
            .strError;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CLanguageCatalogue> m_pCatalogue;

private:
    // QCoreApplication takes argc by reference and keeps using argv, so both must outlive it. As
    // members are destroyed in reverse order, they have to stay declared before m_pApp.
    int m_nArgc = 1;
    char m_strName[16] = "shared_tests";
    char* m_argv[2] = {m_strName, nullptr};
    std::unique_ptr<QCoreApplication> m_pApp;
};

// The messages of a translation file by "context: source text", each with its translation; a
// message whose translation is unfinished or obsolete maps to nothing.
struct TranslationFile {
    QString strLanguage;
    // A message without a finished translation keeps its key, so it counts as present when keys
    // are compared and fails only the later check of its text.
    QMap<QString, std::optional<QString>> messages;
};

// Goes through the file once and relies on its order: a context's name comes before its messages,
// and a source before its translation. The last name and source seen therefore form the key when a
// translation turns up.
TranslationFile ReadTranslationFile(const QString& strPath) {
    TranslationFile ts;
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot open " << strPath.toStdString();
        // The failure is already recorded; the empty result lets the caller go on without a
        // special case.
        return ts;
    }
    QXmlStreamReader xml(&file);
    QString strContext;
    QString strSource;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("TS")) {
            ts.strLanguage = xml.attributes().value(QLatin1String("language")).toString();
        } else if (xml.name() == QLatin1String("name")) {
            strContext = xml.readElementText();
        } else if (xml.name() == QLatin1String("source")) {
            strSource = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // A finished translation carries no type attribute. It has to be read before
            // readElementText(), which moves the reader on to the end of the element.
            const bool bDone = xml.attributes().value(QLatin1String("type")).isEmpty();
            const QString strText = xml.readElementText();
            ts.messages[strContext + QStringLiteral(": ") + strSource] =
                bDone && !strText.isEmpty() ? std::optional<QString>(strText) : std::nullopt;
        }
    }
    // Besides broken XML this reports an element nested inside one of the texts, which
    // readElementText() treats as an error.
    EXPECT_FALSE(xml.hasError()) << strPath.toStdString() << ": "
                                 << xml.errorString().toStdString();
    return ts;
}

// The placeholders a text uses, such as "%1 %2", each once and in order.
std::string Placeholders(const QString& strText) {
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+)"));
    QStringList found;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(strText))
        found.append(match.captured(0));
    // A translation may use the placeholders in another order: "%2 / %1" and "%1 / %2" both become
    // "%1 %2". The sort is by text, so "%10" comes before "%2", but equally on both sides.
    found.sort();
    found.removeDuplicates();
    return found.join(u' ').toStdString();
}

} // namespace

// Only the folder that directly holds the file counts: in the last case "chs" stands higher up and
// is ignored. An empty locale means that no translation applies, as for eng and for a folder like
// deu.
TEST(UiTranslationLocale, FollowsTheCatalogueFolderInAnyCase) {
    const struct {
        const char* pFile;
        const char* pLocale;
    } cases[] = {
        {"/opt/lexmora/Language/chs/Lexmora.ini", "zh_CN"},
        {"/opt/lexmora/Language/CHT/Brevlet.ini", "zh_TW"},
        {"/opt/lexmora/Language/Chs/Lexmora.ini", "zh_CN"},
        {"/opt/lexmora/Language/eng/Lexmora.ini", ""},
        {"/opt/lexmora/Language/deu/Lexmora.ini", ""},
        {"/opt/chs/Language/zh/Lexmora.ini", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pFile);
        EXPECT_EQ(UiTranslationLocale(QString::fromUtf8(c.pFile)), QString::fromUtf8(c.pLocale));
    }
}

TEST_F(UiTranslationTest, OurTextsAndQtsFollowTheChosenLanguage) {
    const QString strMissing = m_dir.filePath(QStringLiteral("missing.mp3"));
    const struct {
        int nLanguage;
        const char* pLocale;
        QString strCopyError; // the start of the copy's error; the system's reason follows
        const char* pSave;    // a button of Qt's own dialogs
        const char* pYes;
    } cases[] = {
        {0, "zh_CN", QStringLiteral("无法打开 %1：").arg(strMissing), "保存", "是(&Y)"},
        {1, "zh_TW", QStringLiteral("無法開啟 %1：").arg(strMissing), "儲存", "是(&Y)"},
        {2, "", QStringLiteral("Cannot open %1: ").arg(strMissing), "Save", "&Yes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pLocale);
        // The command id is the index plus kFirstLanguageId. It changes the catalogue's language;
        // InstallUiTranslation then brings in the texts and returns the locale used.
        ASSERT_TRUE(m_pCatalogue->OnLanguageCommand(CLanguageCatalogue::kFirstLanguageId +
                                                    static_cast<unsigned>(c.nLanguage)));
        EXPECT_EQ(InstallUiTranslation(*m_pCatalogue), QString::fromUtf8(c.pLocale));
        EXPECT_TRUE(MissingSourceError().startsWith(c.strCopyError))
            << MissingSourceError().toStdString();
        // Qt keeps the texts of its standard buttons in this context, so they can be checked
        // without opening a dialog. The source text must match exactly, including the "&" of
        // "&Yes".
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"),
                  QString::fromUtf8(c.pSave));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QString::fromUtf8(c.pYes));

        // Back to English, as the language menu does it: nothing of the last language stays.
        ASSERT_TRUE(m_pCatalogue->OnLanguageCommand(CLanguageCatalogue::kFirstLanguageId + 2));
        EXPECT_EQ(InstallUiTranslation(*m_pCatalogue), QString());
        EXPECT_TRUE(
            MissingSourceError().startsWith(QStringLiteral("Cannot open %1: ").arg(strMissing)));
        // translate() returns the source text when no translator knows it, so "Save" shows that
        // Qt's own translation has gone as well.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("Save"));
    }
}

TEST(UiTranslationFiles, EveryTextOfTheSourcesIsTranslatedWithItsPlaceholders) {
    // The texts the sources ask to translate, found by Qt's own tool as a translator would.
    QTemporaryDir dir;
    const QString strFound = dir.filePath(QStringLiteral("found_zh_CN.ts"));
    QProcess lupdate;
    // LEXMORA_LUPDATE and LEXMORA_SOURCE_DIR must be string literals defined by the build, as they
    // are joined with other literals at compile time.
    lupdate.start(QStringLiteral(LEXMORA_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-extensions"), QStringLiteral("cpp,h"),
                   QStringLiteral(LEXMORA_SOURCE_DIR "/src"), QStringLiteral("-ts"), strFound});
    // Also false when the tool could not be started at all, not just after the 60 seconds.
    ASSERT_TRUE(lupdate.waitForFinished(60000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    const TranslationFile found = ReadTranslationFile(strFound);
    ASSERT_FALSE(found.messages.isEmpty());

    for (const char* pLanguage : {"zh_CN", "zh_TW"}) {
        SCOPED_TRACE(pLanguage);
        const TranslationFile ts = ReadTranslationFile(
            QStringLiteral(LEXMORA_SOURCE_DIR "/resources/translations/lexmora_%1.ts")
                .arg(QLatin1String(pLanguage)));
        EXPECT_EQ(ts.strLanguage, QLatin1String(pLanguage));
        const QSet<QString> have(ts.messages.keyBegin(), ts.messages.keyEnd());
        const QSet<QString> want(found.messages.keyBegin(), found.messages.keyEnd());
        // Compared in both directions: a new text in the sources and a leftover one in the file
        // each fail, and the message lists them apart.
        EXPECT_TRUE(have == want)
            << "missing: " << QStringList((want - have).values()).join(u'|').toStdString()
            << "\nno longer in the sources: "
            << QStringList((have - want).values()).join(u'|').toStdString()
            << "\n(cmake --build build --target update-translations brings the files up to date)";
        for (auto it = ts.messages.cbegin(); it != ts.messages.cend(); ++it) {
            SCOPED_TRACE(it.key().toStdString());
            // Has to be an ASSERT, because the next check dereferences the value. It ends the test
            // at the first unfinished text, named by the trace.
            ASSERT_TRUE(it.value().has_value()) << "no finished translation";
            EXPECT_EQ(Placeholders(*it.value()), Placeholders(it.key()))
                << it.value()->toStdString();
        }
    }
}
