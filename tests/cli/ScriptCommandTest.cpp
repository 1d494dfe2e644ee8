// lexmora-cli script, and the draft marks that say, import-table and add leave in it, run as
// processes on a project folder.
#include "support/CliRun.h"
#include "support/TestFiles.h"
#include "support/ToneMp3.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// gtest builds a new fixture for each test, so a project, its sounds and its script written in one
// test are not there in the next.
class ScriptCommandTest : public ::testing::Test {
protected:
    // Ends with a slash, so callers append a file name directly. Path() gives names beside this
    // folder instead, which keeps the tables and source sounds out of the project.
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }
    QString Project() const { return Folder() + QStringLiteral("Book.lmp"); }
    QString Path(const QString& strName) const { return m_dir.path() + u'/' + strName; }

    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(Folder()));
        ASSERT_TRUE(WriteTestFile(Project(), "[CONFIG]\r\nBOOKNAME=Book\r\n"));
    }

    // The rows as "OID GROUP STATE TEXT".
    QStringList Rows() const {
        // The states are read back by a process of its own, so they come from what earlier
        // commands left on disk. EXPECT is used because ASSERT cannot return from a function that
        // has a result; output that is no JSON gives an empty list.
        const CliRun run = RunCli({QStringLiteral("script"), Project(), QStringLiteral("--json")});
        EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();
        QStringList rows;
        for (const QJsonValue& value :
             QJsonDocument::fromJson(run.strOut.toUtf8())[QStringLiteral("rows")].toArray()) {
            const QJsonObject row = value.toObject();
            // The OID fills %1 first, then the three strings go in together in one pass, so a
            // percent sign inside a script text is not taken for a place marker.
            rows.append(QStringLiteral("%1 %2 %3 %4")
                            .arg(row[QStringLiteral("oid")].toInt())
                            .arg(row[QStringLiteral("group")].toString(),
                                 row[QStringLiteral("state")].toString(),
                                 row[QStringLiteral("text")].toString()));
        }
        return rows;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ScriptCommandTest, AScriptFromATableDraftsAndTheAuthorsVoice) {
    // The quotes around the second text keep its comma from starting a fourth column.
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("script.csv")),
                              "oid,group,text\n1,A,First sentence\n2,A,\"Second, longer\"\n"
                              "3,B,Third\n"));
    const CliRun set = RunCli({QStringLiteral("script"), Project(), QStringLiteral("--from"),
                               Path(QStringLiteral("script.csv"))});
    ASSERT_EQ(set.nExit, 0) << set.strErr.toStdString();
    EXPECT_TRUE(
        set.strOut.endsWith(QStringLiteral("0 of 3 recorded, 0 skipped, 0 drafts, 3 to record\n")));

    // A spoken draft for row 1 and for an OID the script does not have.
    ASSERT_EQ(RunCli({QStringLiteral("say"), Project(), QStringLiteral("1"),
                      QStringLiteral("First sentence")})
                  .nExit,
              0);
    // OID 9 is in no row of the table. Its sound still has to show up below as a draft, in group A
    // because no group was given.
    ASSERT_EQ(
        RunCli({QStringLiteral("say"), Project(), QStringLiteral("9"), QStringLiteral("Extra")})
            .nExit,
        0);
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("1 A draft First sentence"),
                                   QStringLiteral("2 A to record Second, longer"),
                                   QStringLiteral("3 B to record Third"),
                                   QStringLiteral("9 A draft Extra")}));
    const CliRun check =
        RunCli({QStringLiteral("check"), Project(), QStringLiteral("--no-loudness")});
    EXPECT_TRUE(check.strOut.contains(
        QStringLiteral("00001.mp3 (OID 1): a draft spoken by the synthesiser, not recorded yet")))
        << check.strOut.toStdString();
    // Group B's sounds lie in the subfolder B, so the expected path is B/00003.mp3, with the OID
    // padded to five digits.
    EXPECT_TRUE(check.strOut.contains(
        QStringLiteral("B/00003.mp3 (OID 3): in the script, not recorded yet: \"Third\"")));

    // The author's own sound over the draft clears its mark; setting the script again from the
    // table keeps the states of the rows it still has.
    MakeToneMp3(Path(QStringLiteral("voice.mp3")));
    // The draft made by say is already the sound of OID 1, hence --yes to replace it.
    ASSERT_EQ(RunCli({QStringLiteral("add"), Project(), QStringLiteral("1"),
                      Path(QStringLiteral("voice.mp3")), QStringLiteral("--yes")})
                  .nExit,
              0);
    ASSERT_EQ(RunCli({QStringLiteral("script"), Project(), QStringLiteral("--from"),
                      Path(QStringLiteral("script.csv"))})
                  .nExit,
              0);
    // Row 1 stays recorded although the table was set again, and the row for OID 9 is gone because
    // the table has no such row.
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("1 A recorded First sentence"),
                                   QStringLiteral("2 A to record Second, longer"),
                                   QStringLiteral("3 B to record Third")}));
}

TEST_F(ScriptCommandTest, WhatIsNoScriptIsRefused) {
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("Book.script.tsv"), "not a script\n"));
    const CliRun run = RunCli({QStringLiteral("script"), Project()});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("Book.script.tsv, line 1")))
        << run.strErr.toStdString();
    // The broken script has to go first: the last file check can then show that the refused table
    // wrote no script at all.
    ASSERT_TRUE(QFile::remove(Folder() + QStringLiteral("Book.script.tsv")));
    ASSERT_TRUE(
        WriteTestFile(Path(QStringLiteral("twice.csv")), "oid,group,text\n4,A,one\n4,A,two\n"));
    const CliRun twice = RunCli({QStringLiteral("script"), Project(), QStringLiteral("--from"),
                                 Path(QStringLiteral("twice.csv"))});
    EXPECT_EQ(twice.nExit, 1);
    // The header counts as row 1, so "4,A,one" is row 2 and the repeated OID is found in row 3.
    EXPECT_TRUE(twice.strErr.contains(QStringLiteral("row 3: OID 4 of group A twice")))
        << twice.strErr.toStdString();
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("Book.script.tsv")));
    // A missing project is a wrong call and exits with 2; input that was read and refused exits
    // with 1, as above.
    EXPECT_EQ(RunCli({QStringLiteral("script")}).nExit, 2);
}
