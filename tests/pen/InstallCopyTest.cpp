// The way a book file gets onto a pen, as both installs take it.
#include "pen/InstallCopy.h"
#include "platform/SafeFile.h"
#include "support/BookFixtures.h"
#include "support/FolderSyncFault.h"
#include "support/MountHelpers.h"
#include "support/PipeWatchdog.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Drives CInstallCopy the way an installer does and checks what is left on the pen. Begin may end
// the install or ask whether to replace a book; Copy then takes the source and reports to a steps
// object. The recorder here plays that part: it notes the calls, looks at the book folder while
// the copy runs, and can trigger one event in the middle, which is how a rival install, a lock
// check and a failing flush are timed. The pen is a plain folder, or a small tmpfs where room or
// write access matters; those tests are skipped if it cannot be mounted.
class CRecordedSteps : public IInstallCopySteps {
public:
    void CopyStarting() override { ++m_nStarts; }
    // The folder and the watched file are read before m_duringCopy runs, so they show the state
    // before the event. m_seen keeps the latest view only, m_watched one entry per call, where
    // "(none)" tells a missing file from an empty one.
    void CopyProgress(std::int64_t nTotal, std::int64_t nCopied) override {
        m_progress.append({nTotal, nCopied});
        if (!m_strWatchedFolder.isEmpty())
            m_seen = QDir(m_strWatchedFolder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        if (!m_strWatchedFile.isEmpty())
            m_watched.append(QFile::exists(m_strWatchedFile) ? ReadTestFile(m_strWatchedFile)
                                                             : QByteArray("(none)"));
        // Something else happens while the copy runs, once.
        if (m_duringCopy) {
            // The hook is cleared before it is called, and explicitly, since a moved-from
            // std::function may still hold something. Later progress calls then find none.
            const std::function<void()> during = std::move(m_duringCopy);
            m_duringCopy = nullptr;
            during();
        }
    }
    // A false answer plays an installer that cannot finish the copy. The path shows which file was
    // handed over; if m_strFinished is empty, this step was not reached.
    bool FinishCopy(const QString& strCopy) override {
        m_strFinished = strCopy;
        return m_bFinish;
    }
    int m_nStarts = 0;
    QList<QPair<std::int64_t, std::int64_t>> m_progress;
    std::function<void()> m_duringCopy;
    bool m_bFinish = true;
    QString m_strFinished;
    // What the book folder holds, and what the target holds, while the copy runs.
    QString m_strWatchedFolder, m_strWatchedFile;
    QStringList m_seen;
    QByteArrayList m_watched;
};

// Read straight from the kernel, independently of the code under test.
std::uint64_t FreeBytes(const QString& strPath) {
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(strPath).constData(), &st) != 0)
        return 0;
    // f_bavail counts blocks of f_frsize bytes. The cast comes first so that the product is formed
    // in 64 bits.
    return static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
}

class InstallCopyTest : public ::testing::Test {
protected:
    QString Book() const { return m_dir.path() + QStringLiteral("/book.dcb"); }
    QString Root() const { return m_dir.path() + QStringLiteral("/pen/"); }
    QString Folder() const { return Root() + QStringLiteral("USER/CUSTOM/"); }
    QString Target(int n) const { return Folder() + TitleNumberText(n) + QStringLiteral(".dcs"); }
    QStringList BookFiles() const {
        // Hidden and system entries are listed too, so that a leftover temporary, whose name
        // starts with a dot, or a pipe or broken link shows up in the comparisons.
        return QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot);
    }

    void SetUp() override {
        ASSERT_TRUE(MakeTestBook(Book(), 3, 100));
        ASSERT_TRUE(MakeTestPen(Root()));
    }

    InstallCopyRequest Request(int nTitle) const {
        InstallCopyRequest request;
        request.strPenRoot = Root();
        request.strName = TitleNumberText(nTitle) + QStringLiteral(".dcs");
        request.nTitleNumber = nTitle;
        request.strTemporarySuffix = QStringLiteral(".tmp");
        return request;
    }

    // Begin (answering bReplace), then Copy of strSource.
    InstallCopyResult Install(const InstallCopyRequest& request, const QString& strSource,
                              bool bReplace = true) {
        CInstallCopy copy(request);
        // Questions are counted afresh for each install, while m_steps goes on recording across
        // several, so a test that installs twice has to allow for earlier entries.
        m_nQuestions = 0;
        // A result from Begin means that the install ended there; an empty optional means that
        // Copy may follow. The callback gives the user's answer, and the count shows whether it
        // was asked for at all.
        const std::optional<InstallCopyResult> stopped = copy.Begin([&] {
            ++m_nQuestions;
            return bReplace;
        });
        m_strTarget = copy.Target();
        if (stopped)
            return *stopped;
        const auto nSize = static_cast<std::uint64_t>(QFileInfo(strSource).size());
        return copy.Copy(strSource, nSize, m_steps);
    }

    QTemporaryDir m_dir;
    CRecordedSteps m_steps;
    int m_nQuestions = 0;
    QString m_strTarget;
};

} // namespace

TEST_F(InstallCopyTest, TheCopyIsPreparedForThePenUnderItsName) {
    ASSERT_TRUE(QDir(Root()).rmdir(QStringLiteral("USER/CUSTOM"))); // made on the way
    m_steps.m_strWatchedFolder = Folder();
    const InstallCopyResult result = Install(Request(7), Book());
    ASSERT_EQ(result.outcome, InstallCopyOutcome::Installed) << result.strReason.toStdString();
    EXPECT_TRUE(result.strReason.isEmpty());
    EXPECT_TRUE(result.strWarning.isEmpty());
    EXPECT_EQ(m_strTarget, Target(7));
    EXPECT_EQ(BookFiles(), QStringList{QStringLiteral("007.dcs")});
    EXPECT_EQ(m_nQuestions, 0);
    EXPECT_EQ(m_steps.m_nStarts, 1);
    ASSERT_FALSE(m_steps.m_progress.isEmpty());
    EXPECT_EQ(m_steps.m_progress.back().first, QFileInfo(Book()).size());
    EXPECT_EQ(m_steps.m_progress.back().second, QFileInfo(Book()).size());

    // While the copy ran, only a fresh hidden temporary name was there, and that is what the
    // installer finished.
    ASSERT_EQ(m_steps.m_seen.size(), 1);
    // The temporary has the form .007.dcs.*.tmp. The name 007.dcs is not there yet, so a
    // half-written file does not carry a book's name.
    EXPECT_TRUE(m_steps.m_seen.front().startsWith(QStringLiteral(".007.dcs.")));
    EXPECT_TRUE(m_steps.m_seen.front().endsWith(QStringLiteral(".tmp")));
    EXPECT_EQ(m_steps.m_strFinished, Folder() + m_steps.m_seen.front());

    const std::optional<PreparedFor> prepared = CMirvane::GetPreparedFor(Target(7));
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->strCheckNum, QStringLiteral("C0FFEE42"));
    EXPECT_EQ(prepared->nTitleNumber, 7);
    // The book is the source, prepared for this pen, and nothing else.
    const QString strExpected = m_dir.path() + QStringLiteral("/expected.dcs");
    ASSERT_TRUE(QFile::copy(Book(), strExpected));
    ASSERT_EQ(CMirvane::SetSmartBookInfo(strExpected, QStringLiteral("C0FFEE42"), 7), 1);
    EXPECT_TRUE(ReadTestFile(Target(7)) == ReadTestFile(strExpected));
}

TEST_F(InstallCopyTest, ABookIsReplacedOnlyWhenTheUserSaysSo) {
    ASSERT_TRUE(WriteTestFile(Target(5), "the old book"));
    InstallCopyResult result = Install(Request(5), Book(), false);
    EXPECT_EQ(result.outcome, InstallCopyOutcome::Declined);
    EXPECT_EQ(m_nQuestions, 1);
    EXPECT_EQ(m_steps.m_nStarts, 0) << "nothing is copied when the user declines";
    EXPECT_EQ(ReadTestFile(Target(5)), QByteArray("the old book"));
    EXPECT_EQ(BookFiles(), QStringList{QStringLiteral("005.dcs")});

    result = Install(Request(5), Book(), true);
    EXPECT_EQ(result.outcome, InstallCopyOutcome::Installed);
    // Still 1, because Install sets the count back to 0 first: the second install asked once as
    // well.
    EXPECT_EQ(m_nQuestions, 1);
    EXPECT_EQ(CMirvane::GetPreparedFor(Target(5))->nTitleNumber, 5);
    EXPECT_EQ(BookFiles(), QStringList{QStringLiteral("005.dcs")});
}

// A check value that no copy can hold is refused, with its reason, before anything is copied.
TEST_F(InstallCopyTest, ACheckValueNoCopyCanHoldIsRefusedBeforeCopying) {
    ASSERT_TRUE(WriteTestFile(Target(4), "the old book"));
    // Writes the pen's identity again with a check value of 65 characters, one more than fits. The
    // old book was put there first, to show that the refusal leaves it alone.
    ASSERT_TRUE(MakeTestPen(Root(), 0, QString(), 0, QString(65, u'C')));
    const InstallCopyResult result = Install(Request(4), Book());
    EXPECT_EQ(result.outcome, InstallCopyOutcome::BadCheckValue);
    EXPECT_EQ(result.strReason,
              QStringLiteral("The pen's check value (CheckNum in TALIPEN.INI) is 65 bytes long, "
                             "more than the 64 bytes a book can hold: the pen's identity file is "
                             "damaged."));
    EXPECT_EQ(m_steps.m_nStarts, 0);
    EXPECT_EQ(ReadTestFile(Target(4)), QByteArray("the old book"));
    EXPECT_EQ(BookFiles(), QStringList{QStringLiteral("004.dcs")});
}

// An earlier book stays beside the copy until the copy has its name, unless the new one fits only
// in its place.
TEST_F(InstallCopyTest, ReplacingABookOnANearlyFullPen) {
    const QString strBook = m_dir.path() + QStringLiteral("/big.dcb");
    ASSERT_TRUE(CMirvane::WriteCoordinateBook(strBook, kTestBookGuid, {QStringLiteral("DCBBig")},
                                              QString(), 3, 100, 3 * 4096));
    const std::int64_t nBook = QFileInfo(strBook).size();
    const std::int64_t nPage = ::sysconf(_SC_PAGESIZE); // a tmpfs counts whole pages
    // Rounds up, since part of a page takes a whole one: 13312 bytes on 4096-byte pages give
    // (13312 + 4095) / 4096 = 4 pages.
    const std::int64_t nPages = (nBook + nPage - 1) / nPage;
    ASSERT_GT(nPages, 2);

    // Take a book of 4 pages. The first row has 3 pages free and gains 4 when the old book goes,
    // so that one must be removed before the copy. The last row has 2 free and an old book of 1
    // page: 3 in all, one short, so the old book must not be removed in vain.
    const struct {
        const char* pCase;
        std::int64_t nOldBook;
        std::int64_t nFree; // left on the pen beside the old book; -1: the rest of 1 MiB
        InstallCopyOutcome outcome;
        bool bOldDuringCopy; // the book's name still holds the old book while the copy runs
    } cases[] = {
        {"fits only in the old book's place", nBook, (nPages - 1) * nPage,
         InstallCopyOutcome::Installed, false},
        {"fits beside the old book", nPage, -1, InstallCopyOutcome::Installed, true},
        {"does not fit even in its place", nPage, (nPages - 2) * nPage, InstallCopyOutcome::NoSpace,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pCase);
        if (!MountTmpfs(Root()))
            GTEST_SKIP();
        // The guard lives for one row, so each row gets an empty file system over the pen folder,
        // and it is unmounted even when an ASSERT leaves early.
        const CMountGuard unmount(Root());
        ASSERT_TRUE(MakeTestPen(Root()));
        const QByteArray oldBook = PatternBytes(c.nOldBook, 99);
        ASSERT_TRUE(WriteTestFile(Target(7), oldBook));
        if (c.nFree >= 0) {
            // Fills the pen until exactly nFree bytes are left. The free amounts are whole pages,
            // so the filler is too, and the check after it confirms that tmpfs counted the same
            // way; one page more or less would change a row's outcome.
            const std::int64_t nFiller = static_cast<std::int64_t>(FreeBytes(Root())) - c.nFree;
            ASSERT_GE(nFiller, 0);
            ASSERT_TRUE(WriteTestFile(Root() + QStringLiteral("filler"), QByteArray(nFiller, 'f')));
            ASSERT_EQ(FreeBytes(Root()), static_cast<std::uint64_t>(c.nFree));
        }

        m_steps.m_strWatchedFile = Target(7);
        m_steps.m_watched.clear();
        const InstallCopyResult result = Install(Request(7), strBook);
        ASSERT_EQ(result.outcome, c.outcome) << result.strReason.toStdString();
        EXPECT_EQ(BookFiles(), QStringList{QStringLiteral("007.dcs")});
        if (c.outcome != InstallCopyOutcome::Installed) {
            EXPECT_TRUE(result.strReason.isEmpty()) << result.strReason.toStdString();
            EXPECT_EQ(ReadTestFile(Target(7)), oldBook);
            continue;
        }
        const QString strExpected = m_dir.path() + QStringLiteral("/expected.dcs");
        QFile::remove(strExpected);
        ASSERT_TRUE(QFile::copy(strBook, strExpected));
        ASSERT_EQ(CMirvane::SetSmartBookInfo(strExpected, QStringLiteral("C0FFEE42"), 7), 1);
        EXPECT_TRUE(ReadTestFile(Target(7)) == ReadTestFile(strExpected));
        ASSERT_FALSE(m_steps.m_watched.isEmpty());
        // The last progress call shows what the book's name held as the copy ended: the old book
        // where both fit, nothing where it had to go first.
        EXPECT_TRUE(m_steps.m_watched.back() ==
                    (c.bOldDuringCopy ? oldBook : QByteArray("(none)")));
    }
}

// The free space is counted in the request's unit, rounded down, as a pen may report it.
TEST_F(InstallCopyTest, FreeSpaceInWholeUnits) {
    const QString strBig = m_dir.path() + QStringLiteral("/big.dcb");
    ASSERT_TRUE(CMirvane::WriteCoordinateBook(strBig, kTestBookGuid, {QStringLiteral("DCBBig")},
                                              QString(), 3, 100, 2 * 1024 * 1024));
    const QString strPen = m_dir.path() + QStringLiteral("/small/");
    ASSERT_TRUE(QDir().mkpath(strPen));
    // On a 3 MiB pen the filler of 1 MiB + 4096 bytes leaves less than 2 MiB, which counts as 1
    // MiB and is too little. In the second row the old book leaves less than 1 MiB, which counts
    // as 0; the new book still fits, because the space of the old one is counted in addition.
    const struct {
        const char* pCase;
        qsizetype nOldBook; // 0: none
        InstallCopyOutcome outcome;
    } kCases[] = {
        {"does not fit", 0, InstallCopyOutcome::NoSpace},
        {"fits only in the old book's place", 2 * 1024 * 1024 + 4096,
         InstallCopyOutcome::Installed},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.pCase);
        if (!MountTmpfs(strPen, "3m"))
            GTEST_SKIP();
        const CMountGuard unmount(strPen);
        ASSERT_TRUE(MakeTestPen(strPen));
        const QString strTarget = strPen + QStringLiteral("USER/CUSTOM/001.dcs");
        if (testCase.nOldBook == 0)
            ASSERT_TRUE(WriteTestFile(strPen + QStringLiteral("filler"),
                                      QByteArray(1024 * 1024 + 4096, 'f')));
        else
            ASSERT_TRUE(WriteTestFile(strTarget, QByteArray(testCase.nOldBook, 'o')));
        InstallCopyRequest request = Request(1);
        request.strPenRoot = strPen;
        request.nFreeSpaceUnit = 1024 * 1024;
        const InstallCopyResult result = Install(request, strBig);
        EXPECT_EQ(result.outcome, testCase.outcome) << result.strReason.toStdString();
        if (testCase.outcome == InstallCopyOutcome::NoSpace)
            EXPECT_FALSE(QFile::exists(strTarget));
        else
            EXPECT_EQ(CMirvane::GetRuvareBookPages(strTarget), 3);
        EXPECT_EQ(QDir(strPen + QStringLiteral("USER/CUSTOM"))
                      .entryList(QDir::Files | QDir::Hidden)
                      .size(),
                  testCase.nOldBook == 0 ? 0 : 1);
    }
}

// A book installed again from the pen onto its own name is read before anything is removed:
// beside itself when there is room, else it is refused and stays.
TEST_F(InstallCopyTest, ABookFromThePenOntoItsOwnNameIsNeverRemoved) {
    const QString strBig = m_dir.path() + QStringLiteral("/big.dcb");
    ASSERT_TRUE(CMirvane::WriteCoordinateBook(strBig, kTestBookGuid, {QStringLiteral("DCBBig")},
                                              QString(), 3, 100, 2 * 1024 * 1024));
    const QString strPen = m_dir.path() + QStringLiteral("/small/");
    ASSERT_TRUE(QDir().mkpath(strPen));
    // Room for one copy of the book, not for two.
    if (!MountTmpfs(strPen, "4m"))
        GTEST_SKIP();
    const CMountGuard unmount(strPen);
    ASSERT_TRUE(MakeTestPen(strPen));
    const QString strOnPen = strPen + QStringLiteral("USER/CUSTOM/001.dcs");
    InstallCopyRequest request = Request(1);
    request.strPenRoot = strPen;
    // This install reads the book from outside the pen, so it succeeds and leaves less room than a
    // second copy needs.
    ASSERT_EQ(Install(request, strBig).outcome, InstallCopyOutcome::Installed);
    const QByteArray installed = ReadTestFile(strOnPen);

    const InstallCopyResult result = Install(request, strOnPen);
    EXPECT_EQ(result.outcome, InstallCopyOutcome::NoSpace);
    // Making room by removing the old book would destroy the source. Install answers Yes by
    // default, so even the user's consent must not lead to that. Unlike the NoSpace rows of the
    // other tests, this one comes with a reason.
    EXPECT_TRUE(result.strReason.startsWith(
        QStringLiteral("The book to install is the very book it would replace")))
        << result.strReason.toStdString();
    EXPECT_EQ(ReadTestFile(strOnPen), installed);
    EXPECT_EQ(QDir(strPen + QStringLiteral("USER/CUSTOM")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("001.dcs")});

    // With room beside it, the copy is read first and then takes its place.
    ASSERT_EQ(Install(Request(1), Book()).outcome, InstallCopyOutcome::Installed);
    EXPECT_EQ(Install(Request(1), Target(1)).outcome, InstallCopyOutcome::Installed);
    // The first 1024 bytes are the header, which holds the preparation and so differs from the
    // source; the content after it must be equal.
    EXPECT_EQ(ReadTestFile(Target(1)).mid(1024), ReadTestFile(Book()).mid(1024));
}

TEST_F(InstallCopyTest, WhatThePenHoldsCannotLeadTheBookElsewhere) {
    // Names on the pen are the device's word: a link or a pipe there must neither receive the
    // book's bytes nor place the book outside the pen, nor stall the install.
    const QString strOutside = m_dir.path() + QStringLiteral("/outside/");
    const QString strPrecious = strOutside + QStringLiteral("precious");
    const QString strUser = Root() + QStringLiteral("USER");
    auto link = [](const QString& strTarget, const QString& strLink) {
        return QFile::link(strTarget, strLink);
    };
    // The first two rows occupy 001.dcs.tmp. The install uses a fresh temporary name instead, so
    // it succeeds and the foreign entry stays, which is why it is in the expected list. A link on
    // the way to the book folder is accepted when it ends on the pen. For the refused rows the
    // list is empty and is not compared.
    const struct {
        const char* pName;
        std::function<bool()> setUp;
        bool bInstalled;
        QStringList books; // what the book folder holds afterwards, when installed
    } cases[] = {
        {"a link at the temporary name",
         [&] { return link(strPrecious, Target(1) + QStringLiteral(".tmp")); },
         true,
         {QStringLiteral("001.dcs"), QStringLiteral("001.dcs.tmp")}},
        {"a pipe at the temporary name",
         [&] { return MakePipe(Target(1) + QStringLiteral(".tmp")); },
         true,
         {QStringLiteral("001.dcs"), QStringLiteral("001.dcs.tmp")}},
        {"USER links outside",
         [&] { return QDir(strUser).removeRecursively() && link(strOutside, strUser); }, false},
        {"CUSTOM links outside",
         [&] {
             return QDir(strUser + QStringLiteral("/CUSTOM")).removeRecursively() &&
                    link(strOutside, strUser + QStringLiteral("/CUSTOM"));
         },
         false},
        {"USER links to a folder on the pen",
         [&] {
             return QDir(strUser).removeRecursively() &&
                    QDir().mkpath(Root() + QStringLiteral("inner")) &&
                    link(Root() + QStringLiteral("inner"), strUser);
         },
         true,
         {QStringLiteral("001.dcs")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        // Each row starts from a new pen. removeRecursively deletes a link itself and does not
        // follow it, and it returns true for a folder that does not exist, as the outside folder
        // in the first row.
        ASSERT_TRUE(QDir(Root()).removeRecursively() && QDir(strOutside).removeRecursively());
        ASSERT_TRUE(MakeTestPen(Root()));
        ASSERT_TRUE(WriteTestFile(strPrecious, "precious"));
        ASSERT_TRUE(c.setUp());

        m_steps = CRecordedSteps();
        InstallCopyResult result;
        // Opening a pipe for writing waits for a reader, so an install that opened the occupied
        // name in the ordinary way would stall here.
        EXPECT_FALSE(BlockedOnPipe(Target(1) + QStringLiteral(".tmp"),
                                   [&] { result = Install(Request(1), Book()); }));
        EXPECT_EQ(ReadTestFile(strPrecious), QByteArray("precious"));
        EXPECT_EQ(
            QDir(strOutside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("precious")});
        if (c.bInstalled) {
            ASSERT_EQ(result.outcome, InstallCopyOutcome::Installed)
                << result.strReason.toStdString();
            EXPECT_FALSE(QFileInfo(Target(1)).isSymLink());
            EXPECT_TRUE(CMirvane::GetPreparedFor(Target(1)).has_value());
            EXPECT_EQ(BookFiles(), c.books) << "no temporary of this install is left";
        } else {
            EXPECT_EQ(result.outcome, InstallCopyOutcome::NoFolder);
            EXPECT_TRUE(result.strReason.contains(QStringLiteral("leads outside")))
                << result.strReason.toStdString();
            EXPECT_EQ(m_steps.m_nStarts, 0);
        }
    }
}

// A book folder that leads round in a loop says so, and nothing is made in it.
TEST_F(InstallCopyTest, ALinkLoopOnThePenIsNamed) {
    ASSERT_TRUE(QDir(Folder()).removeRecursively());
    // CUSTOM becomes a link to itself. chopped(1) cuts off the trailing slash, because a link
    // cannot be made under a path that ends in one.
    ASSERT_TRUE(QFile::link(Folder().chopped(1), Folder().chopped(1)));
    const InstallCopyResult result = Install(Request(1), Book());
    EXPECT_EQ(result.outcome, InstallCopyOutcome::NoFolder);
    EXPECT_EQ(result.strReason, QStringLiteral("A link on the pen leads round in a loop, so the "
                                               "book folder USER/CUSTOM cannot be reached."));
    // The System filter is needed to list a link that leads to nothing.
    EXPECT_EQ(QDir(Root() + QStringLiteral("USER"))
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("CUSTOM")});
}

// Another install that puts a book under the same free name while this one copies wins: this one
// replaces nothing without the user's Yes, says why, and leaves no copy behind.
TEST_F(InstallCopyTest, ABookInstalledMeanwhileUnderTheNameIsNeverReplaced) {
    // The progress call comes after Begin has found the name free, so no question was asked. The
    // step that gives the copy its name has to refuse one taken since then; a plain rename would
    // silently replace the other book.
    m_steps.m_duringCopy = [&] { ASSERT_TRUE(WriteTestFile(Target(3), "installed meanwhile")); };
    const InstallCopyResult result = Install(Request(3), Book());
    EXPECT_EQ(result.outcome, InstallCopyOutcome::TitleTaken);
    EXPECT_EQ(result.strReason,
              QStringLiteral("Another install put a book under this number while this one was "
                             "being copied: that book was kept, and this one was not installed."));
    EXPECT_EQ(m_nQuestions, 0);
    EXPECT_EQ(ReadTestFile(Target(3)), QByteArray("installed meanwhile"));
    EXPECT_EQ(BookFiles(), QStringList{QStringLiteral("003.dcs")});
}

// The copy of a running install is locked, so that a clean-up of leftovers (remove-book --stale,
// the stale list of books) leaves it alone: they ask IsInUse.
TEST_F(InstallCopyTest, TheCopyIsLockedWhileItRuns) {
    bool bLocked = false;
    bool bInUse = false;
    m_steps.m_duringCopy = [&] {
        const QStringList hidden = QDir(Folder()).entryList({QStringLiteral(".007.dcs.*.tmp")},
                                                            QDir::Files | QDir::Hidden);
        ASSERT_EQ(hidden.size(), 1);
        bInUse = IsInUse(Folder() + hidden.front());
        const int nFd =
            ::open(QFile::encodeName(Folder() + hidden.front()).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(nFd, 0);
        bLocked = ::flock(nFd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(nFd);
    };
    const InstallCopyResult result = Install(Request(7), Book());
    EXPECT_TRUE(bLocked);
    EXPECT_TRUE(bInUse);
    EXPECT_EQ(result.outcome, InstallCopyOutcome::Installed) << result.strReason.toStdString();
    EXPECT_EQ(BookFiles(), QStringList{QStringLiteral("007.dcs")});
}

// The book is in place once it has its name: a folder that cannot be flushed afterwards is a
// warning about the write, not a failed copy.
TEST_F(InstallCopyTest, AFailedFlushAfterTheRenameIsAWarning) {
    ASSERT_TRUE(WriteTestFile(Target(2), "the old book"));
    std::optional<CFolderSyncFault> fault;
    // The fault is set while the copy runs, before the rename, and stays until the reset, so the
    // flush of the folder after the rename meets it.
    m_steps.m_duringCopy = [&] { fault.emplace(); };
    const InstallCopyResult result = Install(Request(2), Book());
    // A count above 0 proves that the install did try to flush the folder and met the fault.
    EXPECT_GT(CFolderSyncFault::Failures(), 0);
    fault.reset();
    EXPECT_EQ(result.outcome, InstallCopyOutcome::Installed);
    EXPECT_EQ(result.strWarning,
              QStringLiteral("Warning: the pen could not confirm that the book was written "
                             "(Input/output error). Eject the pen, connect it again and check the "
                             "book with \"lexmora-cli verify-book\"."));
    EXPECT_EQ(CMirvane::GetPreparedFor(Target(2))->nTitleNumber, 2);
    EXPECT_EQ(BookFiles(), QStringList{QStringLiteral("002.dcs")});
}

// A read-only pen fails the copy with its reason and keeps the old book.
TEST_F(InstallCopyTest, AReadOnlyPenFailsTheCopyAndKeepsTheOldBook) {
    if (!MountTmpfs(Root()))
        GTEST_SKIP();
    const CMountGuard unmount(Root());
    ASSERT_TRUE(MakeTestPen(Root()));
    ASSERT_TRUE(WriteTestFile(Target(2), "the old book"));
    // The pen and its old book have to be written before this, as no write succeeds afterwards. A
    // remount changes the flags of the mounted file system and keeps its files.
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(Root()).constData(), nullptr,
                      MS_REMOUNT | MS_RDONLY, nullptr),
              0);
    const InstallCopyResult result = Install(Request(2), Book());
    EXPECT_EQ(result.outcome, InstallCopyOutcome::CopyFailed);
    EXPECT_EQ(result.strReason, QStringLiteral("The pen is read-only: nothing can be written on it "
                                               "until it is mounted for writing (or its write "
                                               "protection is off)."));
    // The read-only state does not stop the install at Begin: the copy is started once and fails
    // when it tries to write.
    EXPECT_EQ(m_steps.m_nStarts, 1);
    EXPECT_EQ(ReadTestFile(Target(2)), QByteArray("the old book"));
    EXPECT_EQ(BookFiles(), QStringList{QStringLiteral("002.dcs")});
}

// A copy that cannot be prepared, or that the installer cannot finish, goes again and the old
// book stays.
TEST_F(InstallCopyTest, ACopyThatCannotBeFinishedLeavesNothing) {
    ASSERT_TRUE(WriteTestFile(Target(1), "the old book"));
    // The name stays 001.dcs and only the number becomes 0, so the copying itself goes well and
    // preparing is the step that fails.
    InstallCopyRequest unpreparable = Request(1);
    unpreparable.nTitleNumber = 0; // no book takes it
    InstallCopyResult result = Install(unpreparable, Book());
    EXPECT_EQ(result.outcome, InstallCopyOutcome::PrepareFailed);
    EXPECT_TRUE(m_steps.m_strFinished.isEmpty()) << "an unprepared copy is not finished";
    EXPECT_EQ(ReadTestFile(Target(1)), QByteArray("the old book"));
    EXPECT_EQ(BookFiles(), QStringList{QStringLiteral("001.dcs")});

    m_steps.m_bFinish = false;
    result = Install(Request(1), Book());
    EXPECT_EQ(result.outcome, InstallCopyOutcome::CopyFailed);
    // FinishCopy answers only true or false, so the result has no reason to pass on.
    EXPECT_TRUE(result.strReason.isEmpty());
    EXPECT_EQ(ReadTestFile(Target(1)), QByteArray("the old book"));
    EXPECT_EQ(BookFiles(), QStringList{QStringLiteral("001.dcs")});
}

// An empty reason adds nothing, not even a space, so a caller can pass on a result's reason
// without checking it first.
TEST(InstallCopy, WithReason) {
    EXPECT_EQ(WithReason(QStringLiteral("Failed!"), QString()), QStringLiteral("Failed!"));
    EXPECT_EQ(WithReason(QStringLiteral("Failed!"), QStringLiteral("Why.")),
              QStringLiteral("Failed! Why."));
}
