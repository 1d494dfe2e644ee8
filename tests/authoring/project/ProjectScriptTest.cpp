// A project's script beside its project file: the rows' states, the file's form, and how sounds
// that go in mark their rows.
#include "authoring/project/ProjectScript.h"
#include "authoring/project/SoundMaking.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ProjectScriptTest : public ::testing::Test {
protected:
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }
    QString Project() const { return Folder() + QStringLiteral("Book.lmp"); }
    QString ScriptFile() const { return Folder() + QStringLiteral("Book.script.tsv"); }

    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(Folder() + QStringLiteral("B")));
        ASSERT_TRUE(WriteTestFile(Project(), "[CONFIG]\r\nBOOKNAME=Book\r\n"));
    }

    static ImportItem Arrived(const QString& strTarget, const QString& strText = {}) {
        ImportItem item;
        item.strTarget = strTarget;
        item.strText = strText;
        return item;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ProjectScriptTest, RowsKeepTheirTextsAndStatesThroughTheFile) {
    CProjectScript script;
    ASSERT_TRUE(script.Load(Project()));
    EXPECT_TRUE(script.Rows().isEmpty());
    const QList<ScriptRow> rows{
        {1, SoundGroup::A, QStringLiteral("第一课：你好"), ScriptState::ToRecord},
        {1, SoundGroup::B, QStringLiteral("tab\there, line\nbreak, back\\slash"),
         ScriptState::Draft},
        {7, SoundGroup::A, QString(), ScriptState::Skipped},
        {9, SoundGroup::A, QStringLiteral("done"), ScriptState::Recorded},
    };
    script.SetRows(rows);
    ASSERT_TRUE(script.Save());
    // One line a row, four fields: what a text holds cannot break the table.
    EXPECT_EQ(ReadTestFile(ScriptFile()).count('\n'), 5);
    CProjectScript again;
    ASSERT_TRUE(again.Load(Project()));
    EXPECT_EQ(again.Rows(), rows);
    const ScriptCounts counts = again.Counts();
    EXPECT_EQ(counts.nRows, 4);
    EXPECT_EQ(counts.nRecorded, 1);
    EXPECT_EQ(counts.nSkipped, 1);
    EXPECT_EQ(counts.nDrafts, 1);
    EXPECT_EQ(counts.nToRecord, 1);
    EXPECT_EQ(ScriptProgressText(counts), QStringLiteral("1 of 4 recorded, 1 skipped"));
    // Still to record: the first row, then the draft; from the last row it starts at the top.
    EXPECT_EQ(again.NextToRecord(0), 0);
    EXPECT_EQ(again.NextToRecord(1), 1);
    EXPECT_EQ(again.NextToRecord(2), 0);

    // An empty script leaves no file behind.
    again.SetRows({});
    ASSERT_TRUE(again.Save());
    EXPECT_FALSE(QFile::exists(ScriptFile()));
}

TEST_F(ProjectScriptTest, AFileThatIsNoScriptIsRefusedWithItsLine) {
    const struct {
        const char* pContent;
        const char* pProblem; // empty: it loads
    } cases[] = {
        {"oid\tgroup\tstate\ttext\n1\tA\tdraft\thello\n", ""},
        {"\xEF\xBB\xBFoid\tgroup\tstate\ttext\r\n1\ta\trecorded\thi\r\n", ""},
        {"oid,group,state,text\n", "line 1"},
        {"oid\tgroup\tstate\ttext\n1\tA\tdone\thello\n", "line 2"},
        {"oid\tgroup\tstate\ttext\n1\tC\tdraft\thello\n", "line 2"},
        {"oid\tgroup\tstate\ttext\n0\tA\tdraft\thello\n", "line 2"},
        {"oid\tgroup\tstate\ttext\n1\tA\tdraft\tbad \\q escape\n", "line 2"},
        {"oid\tgroup\tstate\ttext\n1\tA\tdraft\ta\n\n1\tA\tskipped\tb\n", "line 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pContent);
        ASSERT_TRUE(WriteTestFile(ScriptFile(), c.pContent));
        CProjectScript script;
        const Result loaded = script.Load(Project());
        if (*c.pProblem == '\0') {
            EXPECT_TRUE(loaded) << loaded.strError.toStdString();
            EXPECT_EQ(script.Rows().size(), 1);
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_TRUE(loaded.strError.contains(QLatin1String(c.pProblem)))
                << loaded.strError.toStdString();
            EXPECT_TRUE(script.Rows().isEmpty());
        }
    }
}

TEST_F(ProjectScriptTest, SpokenSoundsAreDraftsAndTheAuthorsClearTheMark) {
    CProjectScript script;
    ASSERT_TRUE(script.Load(Project()));
    script.SetRows({{2, SoundGroup::A, QStringLiteral("from the table"), ScriptState::ToRecord}});
    ASSERT_TRUE(script.Save());

    // Spoken: OID 2 (a script row) and 3 of group B (none yet); a file over nothing in the script.
    ASSERT_TRUE(NoteImportedSounds(
        {Arrived(Folder() + QStringLiteral("00002.mp3"), QStringLiteral("spoken two")),
         Arrived(Folder() + QStringLiteral("B/00003.mp3"), QStringLiteral("spoken three")),
         Arrived(Folder() + QStringLiteral("00005.mp3")),
         Arrived(Folder() + QStringLiteral("title.mp3"), QStringLiteral("the cover"))}));
    ASSERT_TRUE(script.Load(Project()));
    EXPECT_EQ(
        script.Rows(),
        (QList<ScriptRow>{{2, SoundGroup::A, QStringLiteral("from the table"), ScriptState::Draft},
                          {3, SoundGroup::B, QStringLiteral("spoken three"), ScriptState::Draft}}));

    // A take or a file over a draft clears its mark; the other draft stays.
    ASSERT_TRUE(NoteImportedSounds({Arrived(Folder() + QStringLiteral("B/00003.mp3"))}));
    ASSERT_TRUE(script.Load(Project()));
    EXPECT_EQ(script.Rows()[0].state, ScriptState::Draft);
    EXPECT_EQ(script.Rows()[1].state, ScriptState::Recorded);

    // A folder that is no project's has no script to mark.
    ASSERT_TRUE(QDir().mkpath(m_dir.path() + QStringLiteral("/loose")));
    EXPECT_TRUE(NoteImportedSounds(
        {Arrived(m_dir.path() + QStringLiteral("/loose/00001.mp3"), QStringLiteral("x"))}));
    EXPECT_FALSE(QFile::exists(m_dir.path() + QStringLiteral("/loose/loose.script.tsv")));
    EXPECT_EQ(ProjectFileOfSound(Folder() + QStringLiteral("B/00003.mp3")), Project());
}
