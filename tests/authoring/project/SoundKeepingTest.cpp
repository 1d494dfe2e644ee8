/*
 * Checks that sounds which are replaced or deleted can be brought back. While a CSoundKeeping is
 * alive, imports and deletions put the old sound aside; Take hands over the list of changes, and
 * SoundKeeping::Undo later works from that list alone. Old sounds go to the desktop's trash or, if
 * none can be made, to a history folder for the project. The fixture points the home and data
 * folders at a temporary folder, so the real trash is not touched.
 */
#include "SoundToolsTestFixture.h"

#include "authoring/project/BatchImport.h"
#include "authoring/project/SoundImport.h"
#include "authoring/project/SoundKeeping.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file looks like an empty one.
// Tests that need a sound to be gone ask QFileInfo::exists instead.
QByteArray Bytes(const QString& strPath) {
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A home of its own for each test, so that the trash and the data folder are the test's.
class SoundKeepingTest : public SoundToolsTest {
protected:
    // The old values are read before they are overwritten, since TearDown puts them back. Both
    // variables are set because the trash and the history folder are found through them.
    void SetUp() override {
        SoundToolsTest::SetUp();
        ASSERT_TRUE(m_home.isValid());
        m_oldHome = qgetenv("HOME");
        m_oldData = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path() + QStringLiteral("/data")));
        ASSERT_TRUE(QDir().mkpath(m_home.path() + QStringLiteral("/data")));
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("book/B"))));
        ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("book/book.lmp")), "[Project]\n"));
    }
    // The environment belongs to the whole process, so later tests would inherit the temporary
    // folder if it were not put back.
    void TearDown() override {
        qputenv("HOME", m_oldHome);
        qputenv("XDG_DATA_HOME", m_oldData);
        SoundToolsTest::TearDown();
    }
    // The trash lies in the folder named by XDG_DATA_HOME, with the sounds themselves under files.
    QString Trash() const { return m_home.path() + QStringLiteral("/data/Trash"); }
    // Only builds the path and creates nothing. A name such as "B/00007.mp3" leads into group B.
    QString Sound(const QString& strName) const { return Path(QStringLiteral("book/") + strName); }

    QTemporaryDir m_home;
    QByteArray m_oldHome;
    QByteArray m_oldData;
};

TEST_F(SoundKeepingTest, ReplacedSoundGoesToTheTrashAndUndoBringsItBack) {
    const QString strPlace = Sound(QStringLiteral("00001.mp3"));
    MakeToneMp3(strPlace, 4000);
    const QByteArray before = Bytes(strPlace);
    const QString strNew = MakeMp3(QStringLiteral("new.mp3"), 12000);
    CRecordedProgress progress;
    SoundChange change;
    {
        // The inner block ends the keeping before Undo is called, so the change has to work
        // without it.
        CSoundKeeping keeping;
        ASSERT_TRUE(ImportOneSound(strNew, strPlace, true, false, progress));
        change = keeping.Take();
    }
    EXPECT_EQ(Bytes(strPlace), Bytes(strNew));
    ASSERT_EQ(change.sounds.size(), 1);
    const KeptSound& kept = change.sounds.front();
    EXPECT_EQ(kept.strPlace, QFileInfo(strPlace).absoluteFilePath());
    // In the desktop's trash, with the note that lets a file manager put it back where it was.
    EXPECT_TRUE(kept.strKept.startsWith(Trash() + QStringLiteral("/files/")))
        << kept.strKept.toStdString();
    EXPECT_EQ(Bytes(kept.strKept), before);
    const QSettings info(kept.strInfo, QSettings::IniFormat);
    // The trash note stores the path percent-encoded, so it is decoded before it is compared.
    EXPECT_EQ(
        QUrl::fromPercentEncoding(info.value(QStringLiteral("Trash Info/Path")).toByteArray()),
        kept.strPlace);

    const ResultOf<QStringList> undone = SoundKeeping::Undo(change);
    ASSERT_TRUE(undone) << undone.strError.toStdString();
    EXPECT_EQ(undone.value, QStringList{kept.strPlace});
    EXPECT_EQ(Bytes(strPlace), before);
    EXPECT_FALSE(QFileInfo::exists(kept.strInfo));
    // The sound Undo took away is in the trash in its turn.
    const QStringList trashed = QDir(Trash() + QStringLiteral("/files")).entryList(QDir::Files);
    // Just one file: the old sound has left the trash and the new one has come in, although no
    // keeping was alive during Undo.
    ASSERT_EQ(trashed.size(), 1);
    EXPECT_EQ(Bytes(Trash() + QStringLiteral("/files/") + trashed.front()), Bytes(strNew));
}

TEST_F(SoundKeepingTest, UndoOfABatchRestoresReplacedSoundsAndRemovesAddedOnes) {
    const QString strSources = Path(QStringLiteral("takes"));
    ASSERT_TRUE(QDir().mkpath(strSources));
    MakeToneMp3(Sound(QStringLiteral("00001.mp3")), 3000);
    MakeToneMp3(Sound(QStringLiteral("00002.mp3")), 5000);
    const QByteArray one = Bytes(Sound(QStringLiteral("00001.mp3")));
    const QByteArray two = Bytes(Sound(QStringLiteral("00002.mp3")));
    for (const char* pName : {"1.mp3", "2.mp3", "3.mp3"})
        MakeToneMp3(strSources + u'/' + QLatin1String(pName), 11000);
    // The sources 1.mp3 to 3.mp3 are queued for 00001.mp3 to 00003.mp3. The first two places are
    // taken, and ReplaceAll lets the batch overwrite them; the third is new.
    const QList<ImportItem> items = QueueBatchImport(strSources, Path(QStringLiteral("book/")),
                                                     AnswerAlways(ExistingAnswer::ReplaceAll));
    ASSERT_EQ(items.size(), 3);
    CRecordedProgress progress;
    SoundChange change;
    {
        CSoundKeeping keeping;
        EXPECT_EQ(RunBatchImport(items, false, progress).nDone, 3);
        // Deleting a sound the batch replaced keeps the sound from before the batch.
        ASSERT_TRUE(SoundKeeping::DeleteSound(Sound(QStringLiteral("00002.mp3"))));
        change = keeping.Take();
    }
    EXPECT_FALSE(QFileInfo::exists(Sound(QStringLiteral("00002.mp3"))));
    // Three entries for four operations: 00002.mp3 was replaced and then deleted, but it has one
    // entry, holding its first version. An entry for each operation could bring back the batch's
    // sound instead.
    ASSERT_EQ(change.sounds.size(), 3);
    ASSERT_TRUE(SoundKeeping::Undo(change));
    EXPECT_EQ(Bytes(Sound(QStringLiteral("00001.mp3"))), one);
    EXPECT_EQ(Bytes(Sound(QStringLiteral("00002.mp3"))), two);
    // This place was empty before the batch, so undoing means removing the sound.
    EXPECT_FALSE(QFileInfo::exists(Sound(QStringLiteral("00003.mp3"))));
}

TEST_F(SoundKeepingTest, WithoutATrashTheHistoryFolderKeepsTheSound) {
    // A file where the trash would be: no trash can be made.
    ASSERT_TRUE(WriteTestFile(Trash(), "not a folder"));
    const QString strPlace = Sound(QStringLiteral("B/00007.mp3"));
    MakeToneMp3(strPlace, 4000);
    const QByteArray before = Bytes(strPlace);
    SoundChange change;
    {
        CSoundKeeping keeping;
        ASSERT_TRUE(SoundKeeping::DeleteSound(strPlace));
        change = keeping.Take();
    }
    ASSERT_EQ(change.sounds.size(), 1);
    // The folder is asked for after the deletion, and the kept file must lie in it.
    const QString strHistory = SoundKeeping::HistoryFolder(Path(QStringLiteral("book/B")));
    // Group B's sounds share their project's history folder.
    EXPECT_EQ(strHistory, SoundKeeping::HistoryFolder(Path(QStringLiteral("book"))));
    EXPECT_TRUE(strHistory.startsWith(m_home.path() + QStringLiteral("/data/Quorvi/history/")));
    EXPECT_TRUE(change.sounds.front().strKept.startsWith(strHistory + u'/'))
        << change.sounds.front().strKept.toStdString();
    EXPECT_EQ(Bytes(change.sounds.front().strKept), before);
    // Undo works the same from the history folder, and it also restores a sound whose place is
    // empty.
    ASSERT_TRUE(SoundKeeping::Undo(change));
    EXPECT_EQ(Bytes(strPlace), before);
}

TEST_F(SoundKeepingTest, NothingIsKeptWithoutAKeepingAndAnEmptiedTrashIsSaid) {
    const QString strPlace = Sound(QStringLiteral("00004.mp3"));
    MakeToneMp3(strPlace, 4000);
    // No CSoundKeeping is alive here, so the sound is deleted for good and the trash folder is not
    // even created.
    ASSERT_TRUE(SoundKeeping::DeleteSound(strPlace));
    EXPECT_FALSE(QFileInfo::exists(Trash()));

    MakeToneMp3(strPlace, 4000);
    SoundChange change;
    {
        CSoundKeeping keeping;
        ASSERT_TRUE(SoundKeeping::DeleteSound(strPlace));
        change = keeping.Take();
    }
    // Stands for the user emptying the trash between the deletion and Undo.
    ASSERT_TRUE(QFile::remove(change.sounds.front().strKept));
    const ResultOf<QStringList> undone = SoundKeeping::Undo(change);
    // Undo must fail and name the sound that it could not bring back.
    EXPECT_FALSE(undone);
    EXPECT_TRUE(undone.strError.contains(QStringLiteral("00004.mp3")))
        << undone.strError.toStdString();
}

TEST_F(SoundKeepingTest, HistoryKeepsTheNewestWithinItsSize) {
    const QString strFolder = Path(QStringLiteral("history"));
    ASSERT_TRUE(QDir().mkpath(strFolder));
    // The names sort from oldest to newest and the files are written in the same order, so the
    // first is the oldest either way.
    const QStringList names = {QStringLiteral("20270101-100000-000-1-00001.mp3"),
                               QStringLiteral("20270101-100001-000-1-00002.mp3"),
                               QStringLiteral("20270101-100002-000-1-00003.mp3")};
    for (const QString& strName : names)
        ASSERT_TRUE(WriteTestFile(strFolder + u'/' + strName, QByteArray(1000, 'x')));
    // Three files of 1000 bytes make 3000, which is over 2500. Dropping the oldest leaves 2000, so
    // the other two stay.
    SoundKeeping::TrimHistory(strFolder, 2500);
    EXPECT_EQ(QDir(strFolder).entryList(QDir::Files), names.mid(1));
    // Even one file is larger than 10 bytes, yet the newest is kept: the limit never empties the
    // folder here.
    SoundKeeping::TrimHistory(strFolder, 10);
    EXPECT_EQ(QDir(strFolder).entryList(QDir::Files), names.mid(2));
}

} // namespace
