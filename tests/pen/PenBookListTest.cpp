// What a pen holds as the pen window lists it, and what its clean-up removes.
#include "pen/PenBookList.h"
#include "pen/PenCleanup.h"
#include "support/BookFixtures.h"
#include "support/PackageFixture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Given to the pen in SetUp and to Put for each book that should count as prepared for it. A copy
// prepared with a different value, such as BEEF, has to come out as prepared for another pen.
const QString kThisPen = QStringLiteral("C0FFEE42");

// Each test gets its own temporary folder, with the source books beside the pen rather than on it.
// SetUp builds both, the helpers then fill the pen, and the test lists or cleans it. The helpers
// return void because a gtest ASSERT leaves its function with a plain return.
class PenBookListTest : public ::testing::Test {
protected:
    QString Path(const QString& strName) const { return m_dir.path() + u'/' + strName; }
    // The trailing slash matters: the helpers append relative names straight to it, and Tree cuts
    // off exactly this many characters.
    QString Root() const { return Path(QStringLiteral("pen/")); }
    QString Custom(const QString& strName) const {
        return Root() + QStringLiteral("USER/CUSTOM/") + strName;
    }

    void SetUp() override {
        const Result built =
            MakeTestPackage(Path(QStringLiteral("Project/")), Path(QStringLiteral("book.dab")));
        ASSERT_TRUE(built) << built.strError.toStdString();
        ASSERT_TRUE(
            MakeTestBook(Path(QStringLiteral("book.dcb")), 3, 100, QStringLiteral("Maths")));
        // The pen's check value has to be the one that the books are later prepared for, or
        // 001.das could not be listed as Whole.
        ASSERT_TRUE(MakeTestPen(Root(), 0, {}, 0, kThisPen));
    }

    // A copy of a book on the pen, prepared for strCheck as nTitle (0: not prepared).
    void Put(const QString& strSource, const QString& strRelative, const QString& strCheck,
             int nTitle) {
        const QString strPath = Root() + strRelative;
        // QFile::copy creates no folders and overwrites nothing, so the parent is made first and
        // each strRelative may be used only once per test.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(strPath).absolutePath()));
        ASSERT_TRUE(QFile::copy(Path(strSource), strPath)) << strRelative.toStdString();
        if (nTitle > 0) {
            // Only the copy on the pen is prepared. The source stays as built, so one book.dab can
            // serve many titles and pens.
            ASSERT_NE(CMirvane::SetSmartBookInfo(strPath, strCheck, nTitle), 0);
        }
    }

    // strRelative may climb out of the pen: "../outside/keep.txt" lands beside it in the temporary
    // folder.
    void Write(const QString& strRelative, qsizetype nSize) {
        ASSERT_TRUE(WriteTestFile(Root() + strRelative, PatternBytes(nSize, 7)));
    }
    // strTarget is stored as given, so a relative target is resolved from the folder of the link,
    // not from the pen's root.
    void Link(const QString& strTarget, const QString& strRelative) {
        ASSERT_TRUE(QFile::link(strTarget, Root() + strRelative)) << strRelative.toStdString();
    }

    // Every name under the pen, links not followed, relative to its root.
    QStringList Tree() const {
        QStringList names;
        // Hidden is needed for the dot names, and System for links that lead nowhere, such as
        // USER/loop. Without them a name could vanish from the pen or stay on it unnoticed.
        QDirIterator it(Root(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            names.append(it.next().mid(Root().size()));
        // The iterator promises no order, and the trees from before and after the clean-up are
        // compared as lists.
        names.sort();
        return names;
    }

    QTemporaryDir m_dir;
};

} // namespace

// Works in three steps on one crowded pen: list it and compare each book, compare the clean-up
// entries and their sizes, then run the clean-up and compare the whole tree with what was
// predicted from those entries.
TEST_F(PenBookListTest, EveryBookWithItsStateAndWhatACleanUpTakes) {
    // Books of both kinds, whole and in each way the pen passes over them.
    Put(QStringLiteral("book.dab"), QStringLiteral("USER/CUSTOM/001.das"), kThisPen, 1);
    Put(QStringLiteral("book.dab"), QStringLiteral("USER/CUSTOM/002.das"), QStringLiteral("BEEF"),
        2);
    Put(QStringLiteral("book.dab"), QStringLiteral("USER/CUSTOM/003.das"), {}, 0);
    Put(QStringLiteral("book.dab"), QStringLiteral("USER/CUSTOM/004.das"), kThisPen, 7);
    Write(QStringLiteral("USER/CUSTOM/005.das"), 3000);
    // The target is the sound 001.das, so it is being a link that makes this entry Damaged, not
    // its content.
    Link(Custom(QStringLiteral("001.das")), QStringLiteral("USER/CUSTOM/006.das"));
    ASSERT_TRUE(QDir().mkpath(Custom(QStringLiteral("007.das"))));
    // Prepared for this pen as title 1, so the name's missing zeros are the one thing that keeps
    // it Unseen.
    Put(QStringLiteral("book.dab"), QStringLiteral("USER/CUSTOM/1.das"), kThisPen, 1);
    Put(QStringLiteral("book.dab"), QStringLiteral("USER/CUSTOM/008.DAS"), kThisPen, 8);
    // Prepared as title 1, since Put takes 0 to mean not prepared.
    Put(QStringLiteral("book.dab"), QStringLiteral("USER/CUSTOM/000.das"), kThisPen, 1);
    Put(QStringLiteral("book.dcb"), QStringLiteral("USER/CUSTOM/010.dcs"), kThisPen, 10);
    // Title 5 does not match the name 000, yet this book is expected to be Whole, while 004.das
    // prepared as title 7 is Unseen.
    Put(QStringLiteral("book.dcb"), QStringLiteral("USER/CUSTOM/000.dcs"), kThisPen, 5);
    Put(QStringLiteral("book.dab"), QStringLiteral("USER/CUSTOM/new.dab"), {}, 0);
    Put(QStringLiteral("book.dab"), QStringLiteral("USER/011.das"), kThisPen, 11);
    Put(QStringLiteral("book.dcb"), QStringLiteral("012.dcs"), kThisPen, 12);
    Write(QStringLiteral("USER/CUSTOM/.013.das.Ab12Cd"), 1234);
    // Neither a book nor a leftover: it must appear in neither list and survive the clean-up.
    Write(QStringLiteral("USER/CUSTOM/notes.txt"), 10);
    // What desktops leave, and links that lead out of the pen or round.
    ASSERT_TRUE(QDir().mkpath(Root() + QStringLiteral(".Trash-1000/files")));
    // Has a book's extension but lies in the trash, so it must count towards the trash folder's
    // size and not be listed as a book.
    Write(QStringLiteral(".Trash-1000/files/old.das"), 1000);
    Write(QStringLiteral(".Trash-1000/info"), 24);
    Write(QStringLiteral(".DS_Store"), 50);
    Write(QStringLiteral("USER/CUSTOM/._001.das"), 100);
    Write(QStringLiteral("USER/thumbs.db"), 30);
    ASSERT_TRUE(QDir().mkpath(Root() + QStringLiteral(".fseventsd")));
    // Named like a desktop's trash folder and reachable through the link "escape", so a scan that
    // followed links would offer it for removal.
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("outside/.Trash-0"))));
    Write(QStringLiteral("../outside/.Trash-0/keep.das"), 10);
    Write(QStringLiteral("../outside/keep.txt"), 10);
    Link(Path(QStringLiteral("outside")), QStringLiteral("escape"));
    Link(Path(QStringLiteral("outside/keep.txt")), QStringLiteral("USER/.DS_Store"));
    // The target resolves beside the link, to USER/loop itself, so following it would never arrive
    // anywhere.
    Link(QStringLiteral("loop"), QStringLiteral("USER/loop"));

    const ResultOf<PenBookListing> listed = ListPenBooks(Root(), 2);
    ASSERT_TRUE(listed) << listed.strError.toStdString();
    const PenBookListing& listing = listed.value;
    EXPECT_EQ(listing.strBookFolder, QStringLiteral("USER/CUSTOM/"));

    // The order is checked too. In the book folder the .das names without a usable number come
    // first, then the numbered ones, then the .dcs books; books in a wrong folder follow, and the
    // install leftover is last.
    const struct {
        const char* pPath;
        PenBookState state;
        const char* pReason; // a part of the reason; "" for none
        const char* pName;
    } expected[] = {
        {"USER/CUSTOM/000.das", PenBookState::Unseen, "sound books take 1 to 100", "My Book"},
        {"USER/CUSTOM/1.das", PenBookState::Unseen, "names of three digits", "My Book"},
        {"USER/CUSTOM/new.dab", PenBookState::Unseen, "Not installed", "My Book"},
        {"USER/CUSTOM/001.das", PenBookState::Whole, "", "My Book"},
        {"USER/CUSTOM/002.das", PenBookState::Unseen, "Prepared for another pen", "My Book"},
        {"USER/CUSTOM/003.das", PenBookState::Unseen, "Not prepared", "My Book"},
        {"USER/CUSTOM/004.das", PenBookState::Unseen, "Prepared as title 007 but named 004.das",
         "My Book"},
        {"USER/CUSTOM/005.das", PenBookState::Damaged, "not a package", ""},
        {"USER/CUSTOM/006.das", PenBookState::Damaged, "not a plain file (a link)", ""},
        {"USER/CUSTOM/007.das", PenBookState::Damaged, "not a plain file (a folder)", ""},
        {"USER/CUSTOM/008.DAS", PenBookState::Unseen, "looks for 008.das", "My Book"},
        {"USER/CUSTOM/000.dcs", PenBookState::Whole, "", "Maths"},
        {"USER/CUSTOM/010.dcs", PenBookState::Whole, "", "Maths"},
        {"012.dcs", PenBookState::Unseen, "In the wrong folder", "Maths"},
        {"USER/011.das", PenBookState::Unseen, "In the wrong folder", "My Book"},
        {"USER/CUSTOM/.013.das.Ab12Cd", PenBookState::Leftover, "", ""},
    };
    // Has to stop the test on a mismatch, because the loop reads expected by the same index and
    // later checks use books[3].
    ASSERT_EQ(listing.books.size(), static_cast<qsizetype>(std::size(expected)));
    for (qsizetype i = 0; i < listing.books.size(); ++i) {
        const PenBook& book = listing.books[i];
        const auto& want = expected[i];
        SCOPED_TRACE(want.pPath);
        EXPECT_EQ(book.strRelative, QLatin1String(want.pPath));
        EXPECT_EQ(book.state, want.state) << book.strReason.toStdString();
        // Every string contains the empty one, so a row without a reason needs an exact comparison
        // to prove anything.
        if (*want.pReason == '\0') {
            EXPECT_EQ(book.strReason, QString());
        } else {
            EXPECT_TRUE(book.strReason.contains(QLatin1String(want.pReason)))
                << book.strReason.toStdString();
        }
        EXPECT_EQ(book.strName, QLatin1String(want.pName));
    }
    // Index 3 is 001.das, after 000.das, 1.das and new.dab. Its size equals the source's, so
    // preparing a book must not change its length.
    EXPECT_EQ(listing.books[3].preparation, PenBookPreparation::ThisPen);
    EXPECT_EQ(listing.books[3].nTitle, 1);
    EXPECT_EQ(listing.books[3].nSize, QFileInfo(Path(QStringLiteral("book.dab"))).size());

    // The clean-up takes the desktops' files and the leftover, a link as a link, and nothing
    // of what lies behind a link.
    QStringList cleanUp;
    for (const CleanUpItem& item : listing.cleanUp)
        cleanUp.append(QStringLiteral("%1 %2%3")
                           .arg(item.strRelative)
                           .arg(item.nBytes)
                           .arg(item.kind == CleanUpKind::InstallLeftover ? " leftover" : ""));
    // A folder is one entry with the sum of its files: .Trash-1000 has 1000 + 24 = 1024 bytes.
    // USER/.DS_Store counts 0, not the 10 bytes of the file it links to. Names sort by character
    // code, so .Trash-1000 comes before .fseventsd.
    EXPECT_EQ(cleanUp, (QStringList{
                           QStringLiteral(".DS_Store 50"),
                           QStringLiteral(".Trash-1000 1024"),
                           QStringLiteral(".fseventsd 0"),
                           QStringLiteral("USER/.DS_Store 0"),
                           QStringLiteral("USER/CUSTOM/.013.das.Ab12Cd 1234 leftover"),
                           QStringLiteral("USER/CUSTOM/._001.das 100"),
                           QStringLiteral("USER/thumbs.db 30"),
                       }));
    // Comes to 2438 bytes; the empty folder and the link add nothing.
    EXPECT_EQ(listing.room.nCleanUp, 50u + 1024u + 1234u + 100u + 30u);
    EXPECT_GT(listing.room.nTotal, 0u);
    // Not an equality, since the pen also holds files that are neither books nor free space.
    EXPECT_GE(listing.room.nTotal, listing.room.nFree + listing.room.nBooks);

    const QStringList before = Tree();
    const CleanUpReport report = CleanUpPen(Root(), listing.cleanUp);
    EXPECT_EQ(report.failed, QStringList());
    EXPECT_EQ(report.kept, QStringList());
    EXPECT_EQ(report.removed.size(), listing.cleanUp.size());
    EXPECT_EQ(report.nFreed, listing.room.nCleanUp);
    QStringList expectedAfter;
    for (const QString& strName : before) {
        const bool bTaken = std::any_of(
            listing.cleanUp.cbegin(), listing.cleanUp.cend(), [&](const CleanUpItem& item) {
                // A listed folder takes everything below it: .Trash-1000 also accounts for
                // .Trash-1000/files/old.das. The added slash keeps a name that merely begins the
                // same from counting as taken.
                return strName == item.strRelative || strName.startsWith(item.strRelative + u'/');
            });
        if (!bTaken)
            expectedAfter.append(strName);
    }
    // Comparing whole trees catches both a file left behind and one removed without being listed.
    EXPECT_EQ(Tree(), expectedAfter);
    // Tree does not follow links, so files behind them need checks of their own.
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("outside/keep.txt"))));
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("outside/.Trash-0/keep.das"))));
}

// The list is made first and the pen changed afterwards, so CleanUpPen has to look at each entry
// again instead of relying on the scan.
TEST_F(PenBookListTest, ACleanUpKeepsWhatChangedOrIsBeingWritten) {
    Write(QStringLiteral("._a"), 10);
    Write(QStringLiteral("USER/CUSTOM/.001.das.Xy12Zw"), 10);
    const PenScan scan = ScanPen(Root(), QStringLiteral("USER/CUSTOM/"));
    ASSERT_EQ(scan.cleanUp.size(), 2);
    // Another file takes the listed one's name, and an install begins to write the other.
    ASSERT_TRUE(QFile::remove(Root() + QStringLiteral("._a")));
    // The name stays the same but is now a folder where the scan saw a file.
    ASSERT_TRUE(QDir().mkpath(Root() + QStringLiteral("._a")));
    const int nFd =
        ::open(QFile::encodeName(Custom(QStringLiteral(".001.das.Xy12Zw"))).constData(), O_RDWR);
    ASSERT_GE(nFd, 0);
    // An flock belongs to the open file description, so it also holds against another open within
    // this process. The descriptor must stay open until CleanUpPen returns, as closing it drops
    // the lock.
    ASSERT_EQ(::flock(nFd, LOCK_EX), 0);
    const CleanUpReport report = CleanUpPen(Root(), scan.cleanUp);
    ::close(nFd);
    EXPECT_EQ(report.removed, QStringList());
    // Both entries must be reported before they are read by index, in the order of the scan, each
    // as its name, a colon and the reason.
    ASSERT_EQ(report.kept.size(), 2);
    EXPECT_TRUE(report.kept[0].startsWith(QStringLiteral("._a: ")));
    EXPECT_TRUE(report.kept[1].contains(QStringLiteral("an install is writing it")));
    EXPECT_TRUE(QFileInfo(Root() + QStringLiteral("._a")).isDir());
    EXPECT_TRUE(QFile::exists(Custom(QStringLiteral(".001.das.Xy12Zw"))));
}

TEST_F(PenBookListTest, WhatIsNoPenOrHasNoBookFolder) {
    // The folder exists and has content, but not a pen's, so listing must fail rather than return
    // an empty list.
    EXPECT_FALSE(ListPenBooks(Path(QStringLiteral("Project/")), 2));
    // A pen without its book folder is still a pen: the listing succeeds with no books. The
    // removal also frees the name USER for the link made below.
    ASSERT_TRUE(QDir(Root() + QStringLiteral("USER")).removeRecursively());
    const ResultOf<PenBookListing> empty = ListPenBooks(Root(), 2);
    ASSERT_TRUE(empty) << empty.strError.toStdString();
    EXPECT_TRUE(empty.value.books.isEmpty());
    // A book folder that leads off the pen is refused, not listed.
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("elsewhere/CUSTOM"))));
    // The target has a CUSTOM folder, so USER/CUSTOM can be reached, and the link alone is the
    // ground for refusing.
    Link(Path(QStringLiteral("elsewhere")), QStringLiteral("USER"));
    EXPECT_FALSE(ListPenBooks(Root(), 2));
}

// Needs no pen on disk, as the answer depends only on the name and on whether it is a folder.
TEST(PenCleanup, DesktopNames) {
    // The pairs mark the limits: .Trash-1000 counts as a folder but not as a file, "._" needs
    // something after it, .Trash needs more than the bare word, and .DS_Store matches in either
    // case.
    const struct {
        const char* pName;
        bool bFolder;
        bool bJunk;
    } cases[] = {
        {".Trash-1000", true, true}, {".Trash-1000", false, false},
        {".Trashes", true, true},    {".Spotlight-V100", true, true},
        {".fseventsd", true, true},  {"._001.das", false, true},
        {"._", false, false},        {".DS_Store", false, true},
        {".ds_store", false, true},  {"Thumbs.db", false, true},
        {"001.das", false, false},   {"TALIPEN.INI", false, false},
        {"USER", true, false},       {".Trash", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(IsDesktopLeftoverName(QLatin1String(c.pName), c.bFolder), c.bJunk);
    }
}
