// What lexmora-cli's sound commands do with the sounds they would replace or delete: --trash keeps
// them in the user's trash, --yes and --skip-existing say whether sounds there already are
// replaced or left.
#include "support/CliProjectTest.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class KeptSoundsTest : public CliProjectTest {
protected:
    void SetUp() override {
        CliProjectTest::SetUp();
        ASSERT_TRUE(m_user.isValid());
    }

    // The runs' own home and data folder: the trash is the one under strData.
    CliRun RunAsUser(const QStringList& args, const QString& strData = {}) {
        return Run(
            args, {{QStringLiteral("HOME"), m_user.path()},
                   {QStringLiteral("XDG_DATA_HOME"), strData.isEmpty() ? m_user.path() : strData}});
    }
    QString Trash() const { return m_user.path() + QStringLiteral("/Trash"); }
    QStringList TrashedFiles() const {
        return QDir(Trash() + QStringLiteral("/files")).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir m_user;
};

// The string as a QStringList takes it, for the tables below.
QString S(const char* pText) {
    return QString::fromUtf8(pText);
}

} // namespace

TEST_F(KeptSoundsTest, TrashKeepsTheSoundsACommandReplacesOrDeletes) {
    const QString strSound = Folder() + S("00001.mp3");
    const QByteArray before = PatternMp3(3, 'o');
    const QByteArray after = PatternMp3(4, 'n');
    ASSERT_TRUE(WriteTestFile(Path(S("in/1.mp3")), after));
    const struct {
        QStringList args;
        bool bReplaces; // otherwise it deletes
        QString strOut; // the start of what it prints, when it is known
    } cases[] = {
        {{S("delete"), Project(), S("1"), S("--trash")},
         false,
         strSound + S(" Delete the sounds successfully!\n")},
        {{S("delete"), Project(), S("1")},
         false,
         strSound + S(" Delete the sounds successfully!\n")},
        {{S("import"), Project(), Path(S("in")), S("--yes"), S("--trash")}, true, {}},
        {{S("import"), Project(), Path(S("in")), S("--yes")}, true, {}},
        {{S("add"), Project(), S("1"), Path(S("in/1.mp3")), S("--yes"), S("--no-normalize"),
          S("--trash")},
         true,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        ASSERT_TRUE(QDir(Trash()).removeRecursively());
        ASSERT_TRUE(WriteTestFile(strSound, before));
        const CliRun run = RunAsUser(c.args);
        ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
        if (c.bReplaces) {
            EXPECT_EQ(ReadTestFile(strSound), after);
        } else {
            EXPECT_FALSE(QFileInfo::exists(strSound));
        }
        const QString strKept = Trash() + S("/files/00001.mp3");
        const QString strKeptLine = S("kept: ") + strSound + S(" -> ") + strKept + u'\n';
        if (!c.args.contains(S("--trash"))) {
            EXPECT_EQ(TrashedFiles(), QStringList());
            EXPECT_FALSE(run.strOut.contains(S("kept:"))) << run.strOut.toStdString();
            if (!c.strOut.isEmpty()) {
                EXPECT_EQ(run.strOut, c.strOut);
            }
            continue;
        }
        EXPECT_EQ(TrashedFiles(), QStringList{S("00001.mp3")});
        EXPECT_EQ(ReadTestFile(strKept), before);
        const QByteArray note = ReadTestFile(Trash() + S("/info/00001.mp3.trashinfo"));
        EXPECT_TRUE(note.startsWith("[Trash Info]\n")) << note.toStdString();
        const QByteArray path = "\nPath=" + QUrl::toPercentEncoding(strSound, "/") + '\n';
        EXPECT_TRUE(note.contains(path)) << note.toStdString();
        // Named once, after the command's own lines.
        EXPECT_TRUE(run.strOut.endsWith(strKeptLine)) << run.strOut.toStdString();
        EXPECT_EQ(run.strOut.count(S("kept: ")), 1) << run.strOut.toStdString();
        if (!c.strOut.isEmpty()) {
            EXPECT_EQ(run.strOut, c.strOut + strKeptLine);
        }
    }
}

// Where neither the trash nor the history folder can take the sound there, it stays as it was and
// the command fails naming it.
TEST_F(KeptSoundsTest, ASoundThatCannotBeKeptIsNeitherReplacedNorDeleted) {
    const QString strNoFolder = Path(S("not-a-folder"));
    ASSERT_TRUE(WriteTestFile(strNoFolder, "a file where the data folder would be\n"));
    const QString strSound = Folder() + S("00001.mp3");
    const QByteArray before = PatternMp3(3, 'o');
    ASSERT_TRUE(WriteTestFile(Path(S("in/1.mp3")), PatternMp3(4, 'n')));
    const struct {
        QStringList args;
        QString strOut;
    } cases[] = {
        {{S("delete"), Project(), S("1"), S("--trash")},
         strSound + S(" Delete the sounds failed!\n")},
        {{S("import"), Project(), Path(S("in")), S("--yes"), S("--trash")}, {}},
        {{S("add"), Project(), S("1"), Path(S("in/1.mp3")), S("--yes"), S("--no-normalize"),
          S("--trash")},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        ASSERT_TRUE(WriteTestFile(strSound, before));
        const CliRun run = RunAsUser(c.args, strNoFolder);
        EXPECT_EQ(run.nExit, 1);
        EXPECT_EQ(ReadTestFile(strSound), before);
        EXPECT_TRUE(run.strErr.contains(S("00001.mp3"))) << run.strErr.toStdString();
        EXPECT_FALSE(run.strOut.contains(S("kept:"))) << run.strOut.toStdString();
        if (!c.strOut.isEmpty()) {
            EXPECT_EQ(run.strOut, c.strOut);
        }
    }
}

TEST_F(KeptSoundsTest, YesAndSkipExistingExcludeEachOther) {
    ASSERT_TRUE(WriteTestFile(Path(S("in/1.mp3")), PatternMp3(2, 1)));
    ASSERT_TRUE(WriteTestFile(Path(S("t.csv")), "1,,in/1.mp3\n"));
    const QStringList both{S("--yes"), S("--skip-existing")};
    const QStringList commands[] = {
        {S("add"), Project(), S("1"), Path(S("in/1.mp3"))},
        {S("say"), Project(), S("1"), S("Hello")},
        {S("import"), Project(), Path(S("in"))},
        {S("import-table"), Project(), Path(S("t.csv"))},
        {S("record"), Project(), S("1")},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.front().toStdString());
        const CliRun run = RunAsUser(command + both);
        EXPECT_EQ(run.nExit, 2);
        EXPECT_TRUE(run.strErr.contains(S("--yes and --skip-existing exclude each other")))
            << run.strErr.toStdString();
        EXPECT_TRUE(run.strErr.contains(S("usage: lexmora-cli ") + command.front()));
    }
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{S("Book.lmp")});
}

// A sound there already stays: --skip-existing names it and goes on with the rest; without it
// import names it the same way, while the commands of one sound fail.
TEST_F(KeptSoundsTest, SkipExistingLeavesTheSoundsThereAndGoesOn) {
    const QString strSound = Folder() + S("00001.mp3");
    const QString strOther = Folder() + S("00002.mp3");
    const QByteArray before = PatternMp3(3, 'o');
    const QString strSource = Path(S("in/1.mp3"));
    ASSERT_TRUE(WriteTestFile(strSource, PatternMp3(4, 'n')));
    ASSERT_TRUE(WriteTestFile(Path(S("in/2.mp3")), PatternMp3(4, 't')));
    ASSERT_TRUE(WriteTestFile(Path(S("t.csv")), "oid,group,text,file\n"
                                                "2,,,in/2.mp3\n"
                                                "1,A,,in/1.mp3\n"));
    const QString strThere = S("00001.mp3 (OID 1, group A) exists already; source ");
    const QString strUse = S("; use --yes to replace it or --skip-existing to leave it\n");
    const struct {
        QStringList args;
        int nExit;
        QString strOut; // a line it prints
        QString strErr;
        bool bOther; // 00002.mp3 is made too
    } cases[] = {
        {{S("import"), Project(), Path(S("in")), S("--skip-existing")},
         0,
         S("skipped: ") + strThere + S("1.mp3\n"),
         {},
         true},
        {{S("import"), Project(), Path(S("in"))},
         0,
         S("skipped: ") + strThere + S("1.mp3; --yes replaces it\n"),
         {},
         true},
        {{S("import-table"), Project(), Path(S("t.csv")), S("--skip-existing")},
         0,
         S("skipped: ") + strThere + S("in/1.mp3 (row 3)\n"),
         {},
         true},
        {{S("add"), Project(), S("1"), strSource, S("--skip-existing")},
         0,
         S("skipped: ") + strThere + strSource + u'\n',
         {},
         false},
        {{S("add"), Project(), S("1"), strSource},
         1,
         {},
         S("lexmora-cli add: ") + strThere + strSource + strUse,
         false},
        {{S("say"), Project(), S("1"), S("Hello"), S("--skip-existing")},
         0,
         S("skipped: ") + strThere + S("the text \"Hello\"\n"),
         {},
         false},
        {{S("record"), Project(), S("1"), S("--skip-existing")},
         0,
         S("skipped: ") + strThere + S("a take from the default capture device\n"),
         {},
         false},
        {{S("record"), Project(), S("1")},
         1,
         {},
         S("lexmora-cli record: ") + strThere + S("a take from the default capture device") +
             strUse,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        ASSERT_TRUE(WriteTestFile(strSound, before));
        QFile::remove(strOther);
        const CliRun run = RunAsUser(c.args);
        EXPECT_EQ(run.nExit, c.nExit) << run.strErr.toStdString();
        EXPECT_EQ(ReadTestFile(strSound), before);
        EXPECT_EQ(QFileInfo::exists(strOther), c.bOther);
        if (c.strOut.isEmpty()) {
            EXPECT_FALSE(run.strOut.contains(S("skipped:"))) << run.strOut.toStdString();
        } else {
            EXPECT_EQ(run.strOut.count(c.strOut), 1) << run.strOut.toStdString();
        }
        EXPECT_EQ(run.strErr, c.strErr);
    }
}

// The rows left out do not move the others: a row that fails is named by its own number.
TEST_F(KeptSoundsTest, ImportTableNamesAFailedRowByItsNumberAfterSkippedOnes) {
    ASSERT_TRUE(WriteTestFile(Folder() + S("00001.mp3"), PatternMp3(3, 'o')));
    ASSERT_TRUE(WriteTestFile(Path(S("in/1.mp3")), PatternMp3(4, 'n')));
    ASSERT_TRUE(
        WriteTestFile(Path(S("in/bad.mp3")), QByteArray("plain text, not a sound\n").repeated(20)));
    ASSERT_TRUE(WriteTestFile(Path(S("t.csv")), "1,,in/1.mp3\n"
                                                "2,,in/bad.mp3\n"
                                                "3,B,in/1.mp3\n"));
    const CliRun run =
        RunAsUser({S("import-table"), Project(), Path(S("t.csv")), S("--skip-existing")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strOut.startsWith(
        S("skipped: 00001.mp3 (OID 1, group A) exists already; source in/1.mp3 (row 1)\n")))
        << run.strOut.toStdString();
    EXPECT_TRUE(run.strErr.contains(S("lexmora-cli import-table: row 2 (OID 2): ")))
        << run.strErr.toStdString();
    EXPECT_TRUE(run.strErr.endsWith(S("lexmora-cli import-table: 1 of 2 rows failed\n")))
        << run.strErr.toStdString();
    EXPECT_EQ(ReadTestFile(Folder() + S("B/00003.mp3")), PatternMp3(4, 'n'));
    EXPECT_FALSE(QFileInfo::exists(Folder() + S("00002.mp3")));
}
