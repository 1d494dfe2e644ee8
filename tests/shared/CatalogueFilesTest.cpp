// The built-in catalogues: their bytes, and that the Chinese ones mirror the English one.
#include "shared/IniFile.h"
#include "shared/LanguageCatalogue.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// One program's three catalogues, numbered without gaps from nFirst; the loops below reach a
// language by its offset, English at nFirst + 2.
struct CatalogueSet {
    CatalogueProgram program;
    const char* pName;
    int nFirst; // chs, cht, eng follow
};

// The number ranges overlap: 129 to 131 for the first program, 130 to 132 for the second. A number
// names a catalogue only together with its program.
const CatalogueSet kSets[] = {
    {CatalogueProgram::Lexmora, "Lexmora", 129},
    {CatalogueProgram::Brevlet, "Brevlet", 130},
};

// Splitting "a\r\nb\r\n" gives "a", "b" and an empty part, and removeLast takes that part away.
// Text without a final line end would lose its last real line, which is why the first test checks
// the ending.
QStringList Lines(const QByteArray& bytes) {
    QStringList lines = DecodeText(bytes, TextEncoding::Utf16LE).split(QStringLiteral("\r\n"));
    lines.removeLast(); // after the final line end
    return lines;
}

// A section heading counts as its own key, so comparing keys also compares headings: "[Record]"
// stays whole and "Text[2]=a=b" gives "Text[2]".
QString KeyOf(const QString& strLine) {
    return strLine.startsWith(u'[') ? strLine : strLine.section(u'=', 0, 0);
}

// Cuts at the first equals sign only, so "Text[2]=a=b" gives "a=b"; a line without one gives an
// empty value.
QString ValueOf(const QString& strLine) {
    return strLine.section(u'=', 1);
}

// Keeps order and repeats, because arguments fill the placeholders by position: "%d sounds, %s,
// %s" gives %d, %s, %s, and a translation with %s first would not compare equal.
QStringList Placeholders(const QString& strValue) {
    static const QRegularExpression pattern(QStringLiteral("%(02d|d|s)"));
    QStringList found;
    for (auto it = pattern.globalMatch(strValue); it.hasNext();)
        found.append(it.next().captured());
    return found;
}

} // namespace

TEST(CatalogueFiles, AreUtf16WithCrLfAndNoBlankLines) {
    for (const CatalogueSet& set : kSets) {
        for (int n = set.nFirst; n < set.nFirst + 3; ++n) {
            SCOPED_TRACE(std::string(set.pName) + " " + std::to_string(n));
            const QByteArray bytes = BuiltInCatalogue(set.program, n);
            ASSERT_GT(bytes.size(), 100);
            // Byte order mark of little-endian UTF-16, whose units take two bytes each; hence the
            // even size next.
            EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
            ASSERT_EQ(bytes.size() % 2, 0);
            const QString strText = DecodeText(bytes, TextEncoding::Utf16LE);
            EXPECT_TRUE(strText.endsWith(QStringLiteral("\r\n")));
            // Equal counts mean that each line feed and each carriage return belongs to a pair:
            // "a\nb\r\n" has two line feeds but one pair.
            EXPECT_EQ(strText.count(u'\n'), strText.count(QStringLiteral("\r\n")));
            EXPECT_EQ(strText.count(u'\r'), strText.count(QStringLiteral("\r\n")));
            for (const QString& strLine : Lines(bytes)) {
                EXPECT_FALSE(strLine.trimmed().isEmpty()) << "blank line";
                EXPECT_TRUE(strLine.startsWith(u'[') || strLine.contains(u'='))
                    << strLine.toStdString();
                // A comment line such as ";x=1" holds an equals sign and would pass the check
                // above.
                EXPECT_FALSE(strLine.startsWith(u';'));
                if (!strLine.startsWith(u'[')) {
                    const QString strKey = KeyOf(strLine);
                    // Numbers carry no leading zero: Text[20] matches, Text[02] and Label[1] do
                    // not.
                    static const QRegularExpression keyPattern(QStringLiteral(
                        "^(MessageTitle|Title|(Button|Text)\\[(0|[1-9][0-9]*)\\])$"));
                    EXPECT_TRUE(keyPattern.match(strKey).hasMatch()) << strKey.toStdString();
                }
            }
        }
        // The first number after the range, 132 or 133, is empty even where the other program has
        // a catalogue of that number.
        EXPECT_TRUE(BuiltInCatalogue(set.program, set.nFirst + 3).isEmpty());
    }
}

TEST(CatalogueFiles, ChineseMirrorTheEnglishKeysAndPlaceholders) {
    for (const CatalogueSet& set : kSets) {
        const QStringList english = Lines(BuiltInCatalogue(set.program, set.nFirst + 2));
        for (int n = set.nFirst; n < set.nFirst + 2; ++n) {
            SCOPED_TRACE(std::string(set.pName) + " " + std::to_string(n));
            const QStringList chinese = Lines(BuiltInCatalogue(set.program, n));
            // Equal sizes are needed before lines are paired by index; one extra line would shift
            // every later pair.
            ASSERT_EQ(chinese.size(), english.size());
            for (qsizetype i = 0; i < english.size(); ++i) {
                SCOPED_TRACE(english[i].toStdString());
                ASSERT_EQ(KeyOf(chinese[i]), KeyOf(english[i]));
                if (english[i].startsWith(u'['))
                    continue;
                const QString strEn = ValueOf(english[i]);
                const QString strZh = ValueOf(chinese[i]);
                EXPECT_EQ(Placeholders(strZh), Placeholders(strEn));
                EXPECT_EQ(strZh.count(u'&'), strEn.count(u'&'));
                EXPECT_EQ(strZh.count(u'|'), strEn.count(u'|'));
                if (strEn.contains(u'|')) {
                    // From "Label (*.lmp)|*.lmp||" the part compared is "*.lmp||", so only the
                    // text before the first bar may be translated.
                    EXPECT_EQ(strZh.section(u'|', 1), strEn.section(u'|', 1)) << "filter pattern";
                }
                // Every text is translated: only names, codes and units may stay as they are.
                static const QRegularExpression untranslatable(
                    QStringLiteral("^(OID:?|L|Lexmora Studio)$"));
                if (!untranslatable.match(strEn).hasMatch()) {
                    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
                    EXPECT_TRUE(han.match(strZh).hasMatch()) << strZh.toStdString();
                }
            }
        }
    }
}

TEST(CatalogueFiles, EnglishHoldsTheProgramsTexts) {
    // A few texts that code formats or parses, with their exact spelling.
    const struct {
        CatalogueProgram program;
        // Always the English number, nFirst + 2: 131 or 132.
        int nNumber;
        const char* pSection;
        const char* pKey;
        const char* pText;
    } cases[] = {
        {CatalogueProgram::Lexmora, 131, "Global", "MessageTitle", "Lexmora Studio"},
        {CatalogueProgram::Lexmora, 131, "Record", "Text[2]", "Recording(Time %02d:%02d)"},
        {CatalogueProgram::Lexmora, 131, "Lexmora", "Text[2]",
         "Current project have %d sounds, total size is %s, total time is %s"},
        {CatalogueProgram::Lexmora, 131, "Lexmora", "Text[20]",
         "Lexmora project file (*.lmp)|*.lmp||"},
        {CatalogueProgram::Lexmora, 131, "Lexmora", "Text[48]", "Smart Tali File (*.dab)|*.dab||"},
        {CatalogueProgram::Lexmora, 131, "Lexmora", "Text[8]", "<none>"},
        {CatalogueProgram::Lexmora, 131, "Project", "Button[3]",
         "This location is already a list of projcts:"},
        {CatalogueProgram::Brevlet, 132, "Global", "Text[1]",
         "Tali installation file (*.dcb)|*.dcb|"},
        {CatalogueProgram::Brevlet, 132, "Brevlet", "Button[22]", "Speical"},
        {CatalogueProgram::Brevlet, 132, "Brevlet", "Text[2]", "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pSection) + "/" + c.pKey);
        const CIniFile file = CIniFile::FromBytes(BuiltInCatalogue(c.program, c.nNumber));
        EXPECT_EQ(file.Value(QString::fromLatin1(c.pSection), QString::fromLatin1(c.pKey))
                      .value_or(QStringLiteral("<none>")),
                  QString::fromLatin1(c.pText));
    }
    // A value that ends with a blank keeps it in the file; readers drop it.
    const QByteArray lexmora = BuiltInCatalogue(CatalogueProgram::Lexmora, 131);
    // Line ends on both sides pin the whole line, blank included.
    EXPECT_TRUE(DecodeText(lexmora, TextEncoding::Utf16LE)
                    .contains(QStringLiteral("\r\nText[44]=Importing \r\n")));
}
