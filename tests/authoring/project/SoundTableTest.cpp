#include "authoring/project/SoundTable.h"

#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What a row came out as: "oid group file-or-text voice | problems".
QString Describe(const SoundTableRow& row, const QString& strFolder) {
    QString strSource = row.strText.isEmpty()
                            ? QStringLiteral("file:") + row.strFile.mid(strFolder.size())
                            : QStringLiteral("text:") + row.strText;
    return QStringLiteral("%1 %2 %3 %4 %5|%6")
        .arg(row.nRow)
        .arg(row.nOid)
        .arg(row.group == SoundGroup::B ? QStringLiteral("B") : QStringLiteral("A"))
        .arg(strSource, row.strVoice)
        .arg(row.problems.size());
}

} // namespace

TEST(SoundTableTest, ReadsWhatSpreadsheetsWrite) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString strFolder = dir.path() + u'/';
    ASSERT_TRUE(WriteTestFile(strFolder + QStringLiteral("a b.wav"), "x"));
    const struct {
        const char* pTable;
        QStringList rows; // Describe of each row
    } kCases[] = {
        // No header: OID, group, then a file by its extension or a text, then a voice.
        {"1,,a b.wav\n2,B,Hello there,en\n",
         {"1 1 A file:/a b.wav cmn|0", "2 2 B text:Hello there en|0"}},
        // A header in any order and letter case; CR LF; a byte-order mark; blank lines skipped.
        {"\xEF\xBB\xBFVoice,TEXT,oid\r\n\r\nyue,\"one, two\",00005\r\n",
         {"3 5 A text:one, two yue|0"}},
        // Tabs; quotes keep separators, doubled quotes and line breaks.
        {"oid\ttext\n7\t\"a\t\"\"b\"\"\nc\"\n", {"2 7 A text:a\t\"b\"\nc cmn|0"}},
        // Problems stay with their rows: a bad OID, a bad group, a missing file, a file that is
        // no sound, both a file and a text, an unknown voice, one sound twice.
        {"oid,group,file,text,voice\n0,,,x,\n1,C,,x,\n2,,gone.wav,,\n3,,a b.txt,,\n"
         "4,,a b.wav,x,\n5,,,x,fr\n5,a,,y,\n",
         {"2 0 A text:x cmn|1", "3 1 A text:x cmn|1", "4 2 A file:/gone.wav cmn|1",
          "5 3 A file:/a b.txt cmn|1", "6 4 A file: cmn|1", "7 5 A text:x fr|1",
          "8 5 A text:y cmn|1"}},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pTable);
        CSoundTable table;
        ASSERT_TRUE(table.Parse(QByteArray(test.pTable), dir.path(), QStringLiteral("cmn")));
        QStringList rows;
        for (const SoundTableRow& row : table.Rows())
            rows.append(Describe(row, dir.path()));
        // "cmn" is read as the voice espeak-ng speaks Mandarin with.
        QStringList expected = test.rows;
        expected.replaceInStrings(QStringLiteral(" cmn|"),
                                  u' ' + SpeechVoiceNamed(QStringLiteral("cmn")) + u'|');
        EXPECT_EQ(rows, expected);
        int nProblems = 0;
        for (const QString& strRow : test.rows)
            nProblems += strRow.endsWith(QStringLiteral("|1")) ? 1 : 0;
        EXPECT_EQ(table.Problems().size(), nProblems);
    }
}

TEST(SoundTableTest, RefusesWhatIsNoTable) {
    const char* const kTables[] = {
        "",                      // no rows
        "\n\n",                  // blank rows only
        "oid,sound\n1,a.wav\n",  // an unknown column
        "oid,group\n1,A\n",      // neither file nor text
        "oid,text,oid\n1,a,2\n", // a column twice
        "1,,caf\xE9 au lait\n",  // neither UTF-8 nor GB18030
    };
    for (const char* pTable : kTables) {
        SCOPED_TRACE(pTable);
        CSoundTable table;
        const Result result =
            table.Parse(QByteArray(pTable), QStringLiteral("/tmp"), QStringLiteral("en"));
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.strError.isEmpty());
    }
}

TEST(SoundTableTest, QuotesCloseOrTheTableIsRefusedByTheirRow) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(WriteTestFile(dir.path() + QStringLiteral("/a b.wav"), "x"));
    // Row 4 of 100 opens a quote that never closes: nothing of the table is taken.
    QByteArray unclosed = "oid,text\n";
    for (int nOid = 1; nOid < 100; ++nOid)
        unclosed += nOid == 3 ? QByteArray("3,\"Hello\n") : QByteArray::number(nOid) + ",Hi\n";
    const struct {
        QByteArray table;
        QStringList rows;   // Describe of each row, when the table is read
        const char* pError; // or the reason it is refused
    } kCases[] = {
        {"oid,text\n1,\"Say \"\"hi\"\" now\"\n", {"2 1 A text:Say \"hi\" now en|0"}, nullptr},
        // Text after a closing quote is kept, as spreadsheets keep it.
        {"oid,text\n1,\"Say \"\"hi\" now \n2, \"a\"b,\n",
         {"2 1 A text:Say \"hi now en|0", "3 2 A text:ab en|0"},
         nullptr},
        // A quote inside a field that does not begin with one is a character like any other.
        {"oid,text\n1,5\" floppy\n", {"2 1 A text:5\" floppy en|0"}, nullptr},
        // The voice is a text's: a file's row ignores it.
        {"oid,file,voice\n1,a b.wav,fr\n", {"2 1 A file:/a b.wav fr|0"}, nullptr},
        {unclosed, {}, "row 4: a quote opens a field that is never closed"},
        {"1,,\"", {}, "row 1: a quote opens a field that is never closed"},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.table.left(60).toStdString());
        CSoundTable table;
        const Result result = table.Parse(test.table, dir.path(), QStringLiteral("en"));
        QStringList rows;
        for (const SoundTableRow& row : table.Rows())
            rows.append(Describe(row, dir.path()));
        EXPECT_EQ(rows, test.rows);
        if (test.pError) {
            EXPECT_FALSE(result);
            EXPECT_EQ(result.strError, QString::fromUtf8(test.pError));
        } else {
            EXPECT_TRUE(result) << result.strError.toStdString();
            EXPECT_EQ(table.Problems(), QStringList());
        }
    }
}

TEST(SoundTableTest, ListsTheFirstHundredProblemsAndCountsTheRest) {
    // 300 rows of OID 1 alone: each has neither file nor text, and all but the first repeat OID 1.
    CSoundTable table;
    ASSERT_TRUE(
        table.Parse(QByteArray("1\n").repeated(300), QStringLiteral("/tmp"), QStringLiteral("en")));
    const QStringList problems = table.Problems();
    ASSERT_EQ(problems.size(), 101);
    EXPECT_EQ(problems[0], QStringLiteral("row 1: the row has neither a file nor a text"));
    EXPECT_EQ(problems[1], QStringLiteral("row 2: the row has neither a file nor a text"));
    EXPECT_EQ(problems[2], QStringLiteral("row 2: OID 1 of group A is also in row 1"));
    EXPECT_EQ(problems[100], QStringLiteral("and 499 more problems"));
}
