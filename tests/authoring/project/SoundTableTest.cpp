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
        .arg(row.nGroup ? QStringLiteral("B") : QStringLiteral("A"))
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
        EXPECT_EQ(rows, test.rows);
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
