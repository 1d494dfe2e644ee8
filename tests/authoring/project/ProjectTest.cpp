/*
 * Tests a project from its file on disk to the rows of its sound list. The fixture lays out a Book
 * folder with a project file and a group B folder; a typical test adds sounds, calls Open, then
 * Reload, and compares the rows as short strings. Reload reports its status line and cover through
 * the view passed to it, and a silent view keeps them for the checks. Later changes, such as
 * another sound group, reach the columns only through a further Reload. The remaining tests cover
 * saving, creating and deleting, the folder listing, and the list model on its own.
 */
#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "shared/IniFile.h"
#include "support/OpenCounter.h"
#include "support/PipeWatchdog.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A project folder made by the test: sound files are MP3 frame headers with filler.
class ProjectTest : public ::testing::Test {
protected:
    // Ends with a slash, because file names are appended to it directly, here and in the tests.
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }
    QString File() const { return Folder() + QStringLiteral("Book.lmp"); }

    // The project file has no BOOKGUID, so opening it yields a fresh one. Tests that want group B
    // missing or spelled differently first remove B with rmdir, which works only while the folder
    // is still empty.
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(Folder() + QStringLiteral("B")));
        ASSERT_TRUE(WriteTestFile(File(), "[CONFIG]\r\nBOOKNAME=Book\r\n"));
    }

    // nSize is the file's size in bytes, which the size totals rely on. A failed ASSERT in here
    // marks the test as failed but returns from this helper only.
    void AddSound(const QString& strName, qsizetype nSize) {
        ASSERT_TRUE(WriteTestFile(Folder() + strName, Mp3Frames(nSize)));
    }

    // Rows as "OID|A|B|path-file-name|time" for compact comparisons.
    static QStringList Summary(const CProject& project) {
        QStringList rows;
        for (const SoundRow& row : project.m_lstSounds.Rows()) {
            // The last field is the kBitRate column, 128 for a sound of the current group. A row
            // without a path gives an empty file name: lastIndexOf returns -1, so mid starts at 0
            // of an empty string.
            rows.append(row.Oid() + u'|' + row.strColumns[SoundRow::kGroupA] + u'|' +
                        row.strColumns[SoundRow::kGroupB] + u'|' +
                        row.Path().mid(row.Path().lastIndexOf(u'/') + 1) + u'|' +
                        row.strColumns[SoundRow::kBitRate]);
        }
        return rows;
    }

    // GoogleTest makes a new fixture object for each test, so no test sees another's files, and
    // the folder is removed with the object.
    QTemporaryDir m_dir;
};

} // namespace

// Sounds of both groups that share an OID form one row with two marks. Path and bit rate come from
// the current group alone, so with group A current 00003 has a mark but no path.
TEST_F(ProjectTest, ReloadReadsBothGroupsAndTheCover) {
    AddSound(QStringLiteral("00001.mp3"), 1000);
    AddSound(QStringLiteral("00002.mp3"), 2000);
    AddSound(QStringLiteral("B/00002.mp3"), 3000);
    AddSound(QStringLiteral("B/00003.mp3"), 4000);
    AddSound(QStringLiteral("title.mp3"), 5000);

    CProject project;
    ASSERT_TRUE(project.Open(File()));
    CSilentProjectView view;
    ReloadTotals totals = project.Reload(view);
    EXPECT_EQ(Summary(project), (QStringList{QStringLiteral("00001|√||00001.mp3|128"),
                                             QStringLiteral("00002|√|√|00002.mp3|128"),
                                             QStringLiteral("00003||√||")}));
    // Three sounds means three rows, although four sound files were added.
    EXPECT_EQ(view.m_strStatus,
              QStringLiteral(
                  "Current project have 3 sounds, total size is 9.77 KB, total time is 00:00"));
    // Both groups count, 1000 + 2000 + 3000 + 4000 = 10000 bytes, but not the 5000 of the cover.
    // The status line shows 10000 / 1024 as 9.77 KB.
    EXPECT_EQ(totals.nTotalSize, 10000u);
    EXPECT_EQ(view.m_strCoverCaption, QStringLiteral("Set"));
    EXPECT_TRUE(view.m_bHasCover);
    // Each row keeps the files of both groups, whichever group is current.
    EXPECT_EQ(project.m_lstSounds.Row(1).strFileB, Folder() + QStringLiteral("B/00002.mp3"));

    // Setting the group does not touch the rows by itself; the Reload after it fills path and bit
    // rate from group B. Now 00001 is the row without a path.
    project.m_nSoundGroup = 1;
    totals = project.Reload(view);
    EXPECT_EQ(Summary(project),
              (QStringList{QStringLiteral("00001|√|||"), QStringLiteral("00002|√|√|00002.mp3|128"),
                           QStringLiteral("00003||√|00003.mp3|128")}));
    EXPECT_EQ(project.m_lstSounds.Row(2).Path(), Folder() + QStringLiteral("B/00003.mp3"));
}

// Letter case is ignored for the cover, the extension and the group B folder, but not between
// OIDs. Group A names become upper case while group B names stay as written, so abcde.mp3 in both
// folders gives two rows, ABCDE and abcde. OIDs are compared as text, which keeps 7 and 00007
// apart.
TEST_F(ProjectTest, NamesMatchWithoutRegardToLetterCase) {
    AddSound(QStringLiteral("TITLE.MP3"), 100);  // the cover
    AddSound(QStringLiteral("abcde.mp3"), 100);  // group A: upper case
    AddSound(QStringLiteral("7.Mp3"), 100);      // one to five characters
    AddSound(QStringLiteral("00007.mp3"), 100);  // the same number, another row
    AddSound(QStringLiteral("123456.mp3"), 100); // six characters: not a sound
    AddSound(QStringLiteral("00008.wav"), 100);
    ASSERT_TRUE(QDir().mkpath(Folder() + QStringLiteral("00009.mp3"))); // a folder
    // With B gone, the b folder made by the next line is the only candidate for group B.
    ASSERT_TRUE(QDir(Folder()).rmdir(QStringLiteral("B")));
    AddSound(QStringLiteral("b/abcde.mp3"), 100); // group B folder in lower case
    // Five characters fit the length of an OID, so in group B this is an ordinary sound with its
    // own row.
    AddSound(QStringLiteral("b/title.mp3"), 100); // no cover test in group B

    CProject project;
    ASSERT_TRUE(project.Open(File()));
    CSilentProjectView view;
    const ReloadTotals totals = project.Reload(view);
    EXPECT_TRUE(totals.bHasCover);
    EXPECT_EQ(
        Summary(project),
        (QStringList{QStringLiteral("00007|√||00007.mp3|128"), QStringLiteral("7|√||7.Mp3|128"),
                     QStringLiteral("ABCDE|√||abcde.mp3|128"), QStringLiteral("abcde||√||"),
                     QStringLiteral("title||√||")}));
    // Cover and group folder come back in the spelling found on disk, so the paths also open on a
    // file system that tells letter case apart.
    EXPECT_EQ(project.CoverFile(), Folder() + QStringLiteral("TITLE.MP3"));
    EXPECT_EQ(project.GroupFolder(SoundGroup::B), Folder() + QStringLiteral("b/"));
}

// The plain files of a folder come as QDir lists them (QDir::Files, by name): links to files in,
// hidden names, folders, pipes and dangling links out, letter case ordered by character code.
TEST(ProjectFolderTest, FileNamesAreThoseQDirLists) {
    QTemporaryDir dir;
    const QString strFolder = dir.path() + u'/';
    for (const char* pName : {"b.mp3", "B.mp3", "a.wav", "10.mp3", "9.mp3", ".hidden.mp3",
                              "\xc3\xa9t\xc3\xa9.mp3", "Z"})
        ASSERT_TRUE(WriteTestFile(strFolder + QString::fromUtf8(pName), "x"));
    ASSERT_TRUE(QDir().mkpath(strFolder + QStringLiteral("folder.mp3")));
    // A pipe has a matching name but is no regular file, so QDir::Files leaves it out, and so must
    // the listing.
    ASSERT_TRUE(MakePipe(strFolder + QStringLiteral("pipe.mp3")));
    ASSERT_TRUE(
        QFile::link(strFolder + QStringLiteral("b.mp3"), strFolder + QStringLiteral("link.mp3")));
    ASSERT_TRUE(QFile::link(strFolder + QStringLiteral("folder.mp3"),
                            strFolder + QStringLiteral("dirlink")));
    ASSERT_TRUE(QFile::link(strFolder + QStringLiteral("nowhere"),
                            strFolder + QStringLiteral("dangling.mp3")));
    const QStringList names = ProjectFolder::ListFileNames(strFolder);
    // Comparing with QDir ties the listing to Qt's behaviour, and the literal list below pins the
    // names and their order. Digits are compared as characters, so 10.mp3 comes before 9.mp3, and
    // upper case comes before lower case.
    EXPECT_EQ(names, QDir(strFolder).entryList(QDir::Files, QDir::Name));
    EXPECT_EQ(names, (QStringList{
                         QStringLiteral("10.mp3"), QStringLiteral("9.mp3"), QStringLiteral("B.mp3"),
                         QStringLiteral("Z"), QStringLiteral("a.wav"), QStringLiteral("b.mp3"),
                         QStringLiteral("link.mp3"), QString::fromUtf8("\xc3\xa9t\xc3\xa9.mp3")}));
    // A folder that does not exist gives an empty list, just like one without files.
    EXPECT_EQ(ProjectFolder::ListFileNames(strFolder + QStringLiteral("missing/")), QStringList());
}

// Group B's folder is removed as well, so Reload has to cope without it. The status line writes a
// zero size as 0 Byte, unlike FormatProjectSize, which gives dashes.
TEST_F(ProjectTest, EmptyFolder) {
    ASSERT_TRUE(QDir(Folder()).rmdir(QStringLiteral("B")));
    CProject project;
    ASSERT_TRUE(project.Open(File()));
    CSilentProjectView view;
    project.Reload(view);
    EXPECT_EQ(project.m_lstSounds.Count(), 0);
    EXPECT_EQ(
        view.m_strStatus,
        QStringLiteral("Current project have 0 sounds, total size is 0 Byte, total time is 00:00"));
    EXPECT_EQ(view.m_strCoverCaption, QStringLiteral("Unset"));
    EXPECT_FALSE(view.m_bHasCover);
}

// Section and key names match in any letter case, and blanks around a value are dropped. Without a
// BOOKNAME the book takes the project name, here Book from Book.lmp, and without a BOOKGUID a new
// one is made. Unreadable or empty content is no error: it counts as a file without keys.
TEST_F(ProjectTest, OpenReadsTheProjectFile) {
    const struct {
        const char* pName;
        QByteArray bytes;
        const char* pBookName;
        const char* pCoverOid;
        bool bFreshGuid;
    } cases[] = {
        {"all keys",
         "[config]\r\nbookname=  My Book "
         "\r\nBookGuid={11111111-2222-3333-4444-555555555555}\r\nBOOKOID=00007\r\n",
         "My Book", "00007", false},
        {"legacy encoding",
         LegacyEncoding::Encode(QStringLiteral("[CONFIG]\r\nBOOKNAME=我的书\r\n")), "我的书", "",
         true},
        {"UTF-16",
         EncodeText(QStringLiteral("[CONFIG]\r\nBOOKNAME=我的书\r\n"), TextEncoding::Utf16LE),
         "我的书", "", true},
        {"no keys", "[OTHER]\r\nX=1\r\n", "Book", "", true},
        {"binary garbage", PatternBytes(3000, 7), "Book", "", true},
        {"empty", QByteArray(), "Book", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        ASSERT_TRUE(WriteTestFile(File(), c.bytes));
        // Created after the file is written, so that the count holds the opens made by Open alone.
        COpenCounter counter(File());
        CProject project;
        ASSERT_TRUE(project.Open(File()));
        EXPECT_EQ(counter.Opens(), 1) << "all values come from one read";
        EXPECT_EQ(project.m_strProjectName, QStringLiteral("Book"));
        EXPECT_EQ(project.m_strProjectFolder, Folder());
        EXPECT_EQ(project.m_strBookName, QString::fromUtf8(c.pBookName));
        EXPECT_EQ(project.m_strCoverOid, QString::fromUtf8(c.pCoverOid));
        // 32 hexadecimal digits, four dashes and two braces make 38 characters. For a fresh GUID
        // the length is all that can be compared.
        EXPECT_EQ(project.m_strBookGuid.size(), 38);
        if (!c.bFreshGuid) {
            EXPECT_EQ(project.m_strBookGuid,
                      QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
        }
    }
}

TEST_F(ProjectTest, AProjectFileOverTheSizeLimitIsRefusedWithTheReason) {
    // A project file of exactly nSize bytes: its values, then a filler line.
    auto sized = [](qint64 nSize) {
        // The text up to X= takes 26 bytes and the line end 2, and the filler makes up the rest.
        // For an nSize of 100 that is 72 filler bytes.
        QByteArray bytes("[CONFIG]\r\nBOOKNAME=Big\r\nX=");
        bytes += QByteArray(nSize - bytes.size() - 2, 'x') + "\r\n";
        return bytes;
    };
    CProject project;
    // A good project is opened first, so that the checks after the refusal can show that its
    // values are still in place.
    ASSERT_TRUE(project.Open(File()));
    const QString strOver = Folder() + QStringLiteral("Over.lmp");
    ASSERT_TRUE(WriteTestFile(strOver, sized(CIniFile::kMaxFileBytes + 1)));
    const Result refused = project.Open(strOver);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.strError.contains(strOver)) << refused.strError.toStdString();
    EXPECT_TRUE(refused.strError.contains(QLatin1String("larger than 1024 KiB")))
        << refused.strError.toStdString();
    EXPECT_EQ(project.m_strProjectFile, File()) << "a refused file changes nothing";
    EXPECT_EQ(project.m_strBookName, QStringLiteral("Book"));

    // The limit is inclusive: a file of exactly kMaxFileBytes opens, one byte more is refused.
    const QString strAt = Folder() + QStringLiteral("At.lmp");
    ASSERT_TRUE(WriteTestFile(strAt, sized(CIniFile::kMaxFileBytes)));
    ASSERT_TRUE(project.Open(strAt));
    EXPECT_EQ(project.m_strBookName, QStringLiteral("Big"));
}

// Each Open of a file without a GUID makes up another one and leaves the file as it is. Saving
// second fixes its GUID, which third then reads back; first still holds a value that is stored
// nowhere.
TEST_F(ProjectTest, AMissingGuidIsFreshUntilSaved) {
    CProject first, second, third;
    ASSERT_TRUE(first.Open(File()));
    ASSERT_TRUE(second.Open(File()));
    EXPECT_NE(first.m_strBookGuid, second.m_strBookGuid);
    ASSERT_TRUE(second.Save());
    ASSERT_TRUE(third.Open(File()));
    EXPECT_EQ(third.m_strBookGuid, second.m_strBookGuid);
    // Save keeps the existing lines and adds the missing keys after them. The cover OID is written
    // even when it is empty.
    EXPECT_EQ(ReadTestFile(File()), QByteArray("[CONFIG]\r\nBOOKNAME=Book\r\nBOOKGUID=") +
                                        second.m_strBookGuid.toLatin1() + "\r\nBOOKOID=\r\n");
}

// 150 characters go in and 99 come back. The name is checked only after reopening, so the test
// holds whether saving or reading does the cutting.
TEST_F(ProjectTest, LongBookNamesComeBackCut) {
    CProject project;
    ASSERT_TRUE(project.Open(File()));
    project.m_strBookName = QString(150, u'n');
    ASSERT_TRUE(project.Save());
    CProject reopened;
    ASSERT_TRUE(reopened.Open(File()));
    EXPECT_EQ(reopened.m_strBookName, QString(99, u'n'));
}

// The project name ends at the last dot, so my.book.lmp gives my.book. The book name falls back to
// it when the file has none, which leaves both empty for README.
TEST_F(ProjectTest, OpenSplitsTheNameAndRefusesMissingFiles) {
    CProject project;
    EXPECT_FALSE(project.Open(Folder() + QStringLiteral("missing.lmp")));
    EXPECT_FALSE(project.IsOpen());

    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("my.book.lmp"), "[CONFIG]\r\n"));
    ASSERT_TRUE(project.Open(Folder() + QStringLiteral("my.book.lmp")));
    EXPECT_EQ(project.m_strProjectName, QStringLiteral("my.book"));
    EXPECT_EQ(project.m_strBookName, QStringLiteral("my.book"));

    // Any existing file opens; a name without a dot gives an empty project name.
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("README"), "hello"));
    ASSERT_TRUE(project.Open(Folder() + QStringLiteral("README")));
    EXPECT_EQ(project.m_strProjectName, QString());
    EXPECT_EQ(project.m_strBookName, QString());
    EXPECT_EQ(project.m_strProjectFolder, Folder());
}

// The first argument is the parent folder with its slash; the project's own folder is made by the
// test beforehand. A cover OID set earlier survives in memory, but the new file holds only name
// and GUID, without a BOOKOID line.
TEST_F(ProjectTest, CreateNewWritesNameAndGuidInTheLegacyEncoding) {
    CProject project;
    project.m_strCoverOid = QStringLiteral("00003");
    ASSERT_TRUE(QDir().mkpath(m_dir.path() + QStringLiteral("/新书/B")));
    ASSERT_TRUE(project.CreateNew(m_dir.path() + u'/', QStringLiteral("新书")));
    EXPECT_EQ(project.m_strProjectFolder, m_dir.path() + QStringLiteral("/新书/"));
    EXPECT_EQ(project.m_strProjectFile, m_dir.path() + QStringLiteral("/新书/新书.lmp"));
    EXPECT_EQ(project.m_strCoverOid, QStringLiteral("00003"));
    EXPECT_EQ(ReadTestFile(project.m_strProjectFile),
              LegacyEncoding::Encode(QStringLiteral("[CONFIG]\r\nBOOKNAME=新书\r\nBOOKGUID=") +
                                     project.m_strBookGuid + QStringLiteral("\r\n")));
}

TEST_F(ProjectTest, CreateNewAndSaveSayWhyTheProjectFileIsNotWritten) {
    // A folder under the project file's name is never replaced, not even by root.
    const QString strFile = m_dir.path() + QStringLiteral("/Old/Old.lmp");
    // mkpath turns the whole path into folders, so Old.lmp itself is a folder here.
    ASSERT_TRUE(QDir().mkpath(strFile));
    const QString strWhy = QStringLiteral("Cannot read %1: it is not a regular file").arg(strFile);
    CProject project;
    const Result created = project.CreateNew(m_dir.path() + u'/', QStringLiteral("Old"));
    EXPECT_FALSE(created);
    EXPECT_EQ(created.strError, strWhy);
    // The project was never opened, yet Save names the same path. CreateNew therefore leaves the
    // project file's path set even when it fails.
    const Result saved = project.Save();
    EXPECT_FALSE(saved);
    EXPECT_EQ(saved.strError, strWhy);
    EXPECT_TRUE(QFileInfo(strFile).isDir());
}

// The column numbers are written out, so moving the OID, B, bit rate or time column breaks this
// test. Anything that relies on the visible order has to change along with it.
TEST_F(ProjectTest, ModelShowsTheColumns) {
    AddSound(QStringLiteral("00001.mp3"), 1000);
    CProject project;
    ASSERT_TRUE(project.Open(File()));
    CSilentProjectView view;
    project.Reload(view);
    const CSoundListModel& model = project.m_lstSounds;
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 9);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("00001"));
    EXPECT_EQ(model.data(model.index(0, 4)).toString(), QStringLiteral("128"));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("OID"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("B"));
    EXPECT_EQ(model.headerData(7, Qt::Horizontal).toString(), QStringLiteral("Time"));
}

// DeleteSounds takes row numbers as they stand at the call and works on the current group, A at
// first. It returns one result for each file it tried to delete, so a row without a sound in that
// group gives none.
TEST_F(ProjectTest, DeletingTakesOnlyTheCurrentGroupsSoundAndMark) {
    AddSound(QStringLiteral("00001.mp3"), 1000);
    AddSound(QStringLiteral("00002.mp3"), 2000);
    AddSound(QStringLiteral("B/00002.mp3"), 3000);
    AddSound(QStringLiteral("B/00003.mp3"), 4000);
    CProject project;
    ASSERT_TRUE(project.Open(File()));
    CSilentProjectView view;
    project.Reload(view);

    // 00002 is in both groups: its row keeps the B mark and its columns; 00003 has no sound in
    // group A and is left alone.
    QList<SoundDeletion> results = project.DeleteSounds({1, 2});
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].strPath, Folder() + QStringLiteral("00002.mp3"));
    EXPECT_TRUE(results[0].bDeleted);
    EXPECT_EQ(Summary(project), (QStringList{QStringLiteral("00001|√||00001.mp3|128"),
                                             QStringLiteral("00002||√|00002.mp3|128"),
                                             QStringLiteral("00003||√||")}));
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("00002.mp3")));
    EXPECT_TRUE(QFile::exists(Folder() + QStringLiteral("B/00002.mp3")));
    // The path of the deleted file is cleared here even though the visible columns still show
    // 00002.mp3.
    EXPECT_TRUE(project.m_lstSounds.Row(1).strFileA.isEmpty());
    EXPECT_FALSE(project.m_lstSounds.Row(1).strFileB.isEmpty());

    // A row without marks goes.
    results = project.DeleteSounds({0});
    ASSERT_EQ(results.size(), 1);
    EXPECT_TRUE(results[0].bDeleted);
    EXPECT_EQ(Summary(project), (QStringList{QStringLiteral("00002||√|00002.mp3|128"),
                                             QStringLiteral("00003||√||")}));

    // A sound that cannot be deleted (gone meanwhile) keeps its row and mark.
    project.m_nSoundGroup = 1;
    project.Reload(view);
    // The file goes after the Reload, so the list still holds the sound and the deletion has
    // something to fail on.
    ASSERT_TRUE(QFile::remove(Folder() + QStringLiteral("B/00003.mp3")));
    results = project.DeleteSounds({1});
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].strPath, Folder() + QStringLiteral("B/00003.mp3"));
    EXPECT_FALSE(results[0].bDeleted);
    EXPECT_EQ(project.m_lstSounds.Count(), 2);
    EXPECT_TRUE(project.m_lstSounds.Row(1).HasB());
}

// The list receives two numbers for each signal, so exactly two entries also prove that one signal
// covers all columns.
TEST(SoundListModelTest, AnnouncesEveryHeaderAfterALanguageChange) {
    CSoundListModel model;
    QList<int> announced;
    QObject::connect(&model, &QAbstractItemModel::headerDataChanged,
                     [&](Qt::Orientation orientation, int nFirst, int nLast) {
                         EXPECT_EQ(orientation, Qt::Horizontal);
                         announced << nFirst << nLast;
                     });
    model.AnnounceHeaderTexts();
    EXPECT_EQ(announced, (QList<int>{0, SoundRow::kColumnCount - 1}));
}

TEST(SoundListModelTest, SortsAsACaseInsensitiveComparisonOfTheTexts) {
    // Characters such as [, _ and ` lie between the upper and lower case letters, so the direction
    // of case folding decides their place. In lower case a_b sorts before abc, because _ is 95 and
    // b is 98; in upper case B is 66 and the order would turn. The last two texts differ in case
    // and in the second half of a surrogate pair.
    const QStringList texts = {QString(),
                               QStringLiteral("00001"),
                               QStringLiteral("00002"),
                               QStringLiteral("0001"),
                               QStringLiteral("000010"),
                               QStringLiteral("abc"),
                               QStringLiteral("ABC"),
                               QStringLiteral("abd"),
                               QStringLiteral("ABCD"),
                               QStringLiteral("a_b"),
                               QStringLiteral("A[B"),
                               QStringLiteral("Z"),
                               QStringLiteral("z1"),
                               QStringLiteral("@"),
                               QStringLiteral("`"),
                               QStringLiteral("~"),
                               QStringLiteral("\u00e9t\u00e9"),
                               QStringLiteral("\u00c9T\u00c9"),
                               QStringLiteral("ete"),
                               QStringLiteral("a\u00df"),
                               QStringLiteral("A\u00dfa"),
                               QStringLiteral("\u4e2d\u6587"),
                               QStringLiteral("x\U0001F600"),
                               QStringLiteral("X\U0001F601")};
    // Each text meets all others in both orders and also itself. Equal texts must give false both
    // ways, as sorting needs a strict order.
    for (const QString& strA : texts) {
        for (const QString& strB : texts) {
            SCOPED_TRACE(QString(strA + QStringLiteral(" / ") + strB).toStdString());
            // Only the OID column is filled, so it alone decides the comparison here.
            SoundRow a;
            SoundRow b;
            a.strColumns[SoundRow::kOid] = strA;
            b.strColumns[SoundRow::kOid] = strB;
            EXPECT_EQ(CSoundListModel::LessThan(a, b), strA.compare(strB, Qt::CaseInsensitive) < 0);
        }
    }
}

TEST_F(ProjectTest, TheTotalTimeIsTheSumOfTheLengthsRoundedOnce) {
    // Five sounds of 30 to 40 frames of 26 ms: 0.78 to 1.04 s each, 4.576 s in all.
    const int kFrames[] = {30, 35, 40, 33, 38};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("0000%1.mp3").arg(i + 1),
                                  PatternMp3(kFrames[i], i)));
    CProject project;
    ASSERT_TRUE(project.Open(File()));
    CSilentProjectView view;
    const ReloadTotals totals = project.Reload(view);
    EXPECT_TRUE(view.m_strStatus.endsWith(QStringLiteral("total time is 00:05")))
        << view.m_strStatus.toStdString();
    // The sum of 4.576 s rounds to 5. Cutting the sum to whole seconds would give 4, and cutting
    // each length first would give 1, since only the sound of 40 frames reaches a full second.
    EXPECT_EQ(totals.nTotalSeconds, 5u);
}
