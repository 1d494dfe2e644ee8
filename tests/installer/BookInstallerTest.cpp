/*
 * Installs books with InstallBook onto pens that are plain folders or small tmpfs mounts, and
 * checks the outcome, the text shown and what the book folder holds afterwards. A test builds a
 * request (book path, pen root, typed title label, page table) and passes it with a recording
 * view, through which the install reports its status and progress and asks before it replaces a
 * book. The fixture makes a fresh book and pen for each test. The view's records grow over all
 * installs of one test, so a count checked at the end covers every install before it. Tests on a
 * mounted pen are skipped when the mount fails.
 */
#include "installer/BookInstaller.h"
#include "pen/TaliInfo.h"
#include "support/BookFixtures.h"
#include "support/FolderSyncFault.h"
#include "support/MountHelpers.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Stands in for the window: it keeps each status, question and copy start for the test to read,
// and answers the replacement question with m_bReplace. The test can also hang an action on the
// running copy through m_duringCopy, which makes a race happen at a fixed point without threads.
class CRecordedView : public IBookInstallView {
public:
    void SetStatus(const QString& strText) override { m_statuses.append(strText); }
    bool ConfirmReplace(const QString& strQuestion, const QString& strCaption) override {
        // Question and caption go into one string, split by "|", so that a test compares both at
        // once and also sees how often it was asked.
        m_questions.append(strQuestion + u'|' + strCaption);
        return m_bReplace;
    }
    void CopyStarted() override { ++m_nCopies; }
    void CopyProgress(std::int64_t, std::int64_t) override {
        // Something else happens while the copy runs, once.
        if (m_duringCopy) {
            // The action is taken out of the member before it runs, so a later progress report, or
            // one made from within the action, does not run it again. The member is set to nullptr
            // because a moved-from std::function may still hold something.
            const std::function<void()> during = std::move(m_duringCopy);
            m_duringCopy = nullptr;
            during();
        }
    }
    std::function<void()> m_duringCopy;
    // The default answer is No. A test that writes over an existing book must set this to true, or
    // the install ends as Declined.
    bool m_bReplace = false;
    // Counts copies started, not finished: a refusal before the copy leaves it at 0, while a copy
    // that fails on the way leaves it at 1.
    int m_nCopies = 0;
    QStringList m_statuses, m_questions;
};

// The catalogue's texts. Some results add a space and a reason after them, so the tests compare
// either the whole text or its beginning.
const QString kCopyError = QStringLiteral("Book file copy error, please try again!");
const QString kBookError = QStringLiteral("Book files error, please re-download!");
const QString kLabelUsed =
    QStringLiteral("Title label already exist, and whether the cover of the book?");
const QString kNoSpace =
    QStringLiteral("Tali insufficient space, allow enough space to store the book!");

class BookInstallerTest : public ::testing::Test {
protected:
    QString Book() const { return m_dir.path() + QStringLiteral("/book.dcb"); }
    // Root and Folder end in a slash, and the paths below are built by plain joining that relies
    // on it.
    QString Root() const { return m_dir.path() + QStringLiteral("/pen/"); }
    QString Folder() const { return Root() + QStringLiteral("USER/CUSTOM/"); }
    // The file name carries the title number in three digits: 7 gives "007.dcs".
    QString Target(int n) const { return Folder() + TitleNumberText(n) + QStringLiteral(".dcs"); }
    // Hidden and system entries are listed too, so that a temporary left behind by an install
    // would show up beside the books. A folder that does not exist gives an empty list.
    QStringList BookFiles() const {
        return QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot);
    }

    // The book has 3 pages and a span of 100, the numbers from which the expected page tables are
    // worked out. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(MakeTestBook(Book(), 3, 100));
        ASSERT_TRUE(MakeTestPen(Root()));
    }

    BookInstallRequest Request(const QString& strTitleNo, int nPages = 3) const {
        BookInstallRequest request;
        request.strBookPath = Book();
        request.strPenRoot = Root();
        request.strTitleNo = strTitleNo;
        // The page count has to match the book's, 3 for the one made in SetUp. Load puts each page
        // on the paper of its own number.
        request.pages.Load(nPages);
        return request;
    }

    // Deleted with its contents when the fixture goes. A mount guard is a local of the test body,
    // so it is destroyed earlier, while the folder it was made for still exists.
    QTemporaryDir m_dir;
    CRecordedView m_view;
};

} // namespace

TEST_F(BookInstallerTest, TheCopyIsPreparedForThePenWithItsPageTable) {
    BookInstallRequest request = Request(QStringLiteral("7"));
    // Rows count from 0: this moves page 2 to paper 5.
    ASSERT_TRUE(request.pages.ApplyLocal(1, QStringLiteral("5")));
    const BookInstallResult result = InstallBook(request, m_view);
    ASSERT_EQ(result.outcome, BookInstallOutcome::Installed) << result.strText.toStdString();
    EXPECT_EQ(result.strText, QStringLiteral("Book file add successful!"));
    EXPECT_EQ(m_view.m_statuses.last(), result.strText);
    EXPECT_TRUE(m_view.m_statuses.contains(QStringLiteral("Installing Ruvare's book ...")));
    EXPECT_EQ(result.nTitleNo, 7);
    EXPECT_EQ(result.strTarget, Target(7));
    EXPECT_EQ(BookFiles(), QStringList{QStringLiteral("007.dcs")});

    // The copy itself (its temporary, the check value) is InstallCopyTest's; here: the title label
    // typed as "7" is the title number the book is prepared for, and the table is the user's.
    const std::optional<PreparedFor> prepared = CMirvane::GetPreparedFor(Target(7));
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->nTitleNumber, 7);
    // The table has 150 entries, indexed by paper number less one, and the value belongs to the
    // page: 650 + (page - 1) * (100 + 3). Page 2 on paper 5 therefore puts 753 at index 4, and
    // index 1 stays 0 because no page is on paper 2.
    QList<std::int32_t> expected(150, 0);
    expected[0] = 650;
    expected[4] = 753;
    expected[2] = 856;
    EXPECT_EQ(CMirvane::GetRuvareBookPageInfo(Target(7)), expected);
    // Apart from the preparation and the table the copy is the book.
    EXPECT_EQ(ReadTestFile(Target(7)).mid(1024), ReadTestFile(Book()).mid(1024));
    // Together the two comparisons leave out bytes 352 to 1023, the only range where the copy may
    // differ from the book.
    EXPECT_EQ(ReadTestFile(Target(7)).left(352), ReadTestFile(Book()).left(352));
}

TEST_F(BookInstallerTest, InputAndBookChecksRefuseBeforeAnythingIsWritten) {
    const QString strSmall = m_dir.path() + QStringLiteral("/small.dcb");
    // One byte short of 1024, to meet the size check at its edge.
    ASSERT_TRUE(WriteTestFile(strSmall, ReadTestFile(Book()).left(1023)));
    const QString strNoSpan = m_dir.path() + QStringLiteral("/nospan.dcb");
    QByteArray noSpan = ReadTestFile(Book());
    // The span is the four bytes at offset 44. Zero there makes the book unusable although its
    // size is right.
    noSpan.replace(44, 4, QByteArray(4, '\0'));
    ASSERT_TRUE(WriteTestFile(strNoSpan, noSpan));
    const QString strFifo = m_dir.path() + QStringLiteral("/fifo.dcb");
    // A FIFO exists but is no regular file. Opening one for reading waits for a writer, so a check
    // that opened it first would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(strFifo).constData(), 0600), 0);

    // "000" and "1000" lie just outside the range 001-999 on either side. Each row has a single
    // thing wrong, so its message can come from no other check.
    const struct {
        QString strBook;
        const char* pTitle;
        const char* pMessage;
    } kCases[] = {
        {QString(), "001", "Not yet selected a book files!"},
        {Book(), "", "Please enter a title label."},
        {Book(), "000", "Title label must be between 001-999, please re-enter!"},
        {Book(), "1000", "Title label must be between 001-999, please re-enter!"},
        {m_dir.path() + QStringLiteral("/missing.dcb"), "001", "Book files does not exist, check!"},
        {strFifo, "001", "Book files does not exist, check!"},
        {strSmall, "001", "Book files error, please re-download!"},
        {strNoSpan, "001", "Book files error, please re-download!"},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.pMessage);
        BookInstallRequest request = Request(QString::fromLatin1(testCase.pTitle));
        request.strBookPath = testCase.strBook;
        const BookInstallResult result = InstallBook(request, m_view);
        EXPECT_EQ(result.outcome, BookInstallOutcome::Refused);
        EXPECT_EQ(result.strText, QString::fromLatin1(testCase.pMessage));
        EXPECT_TRUE(BookFiles().isEmpty());
    }
    // Checked after the loop because the view is shared: zero here holds for all the cases
    // together.
    EXPECT_EQ(m_view.m_nCopies, 0);
    EXPECT_TRUE(m_view.m_questions.isEmpty());
}

// Brevlet's question before a book is replaced, and what a No and a check value no copy can hold
// come to. That the old book stays, and that a Yes replaces it, InstallCopyTest shows.
TEST_F(BookInstallerTest, TheQuestionAndTheRefusalsBeforeTheCopyInBrevletsWords) {
    // The file only has to exist under the label's name for the question to be asked; its content
    // is no book.
    ASSERT_TRUE(WriteTestFile(Target(4), "the old book"));
    BookInstallResult result = InstallBook(Request(QStringLiteral("004")), m_view);
    EXPECT_EQ(result.outcome, BookInstallOutcome::Declined);
    EXPECT_EQ(result.strText, QString());
    EXPECT_EQ(
        m_view.m_questions,
        QStringList{QStringLiteral("Title label already exist, and whether the cover of the book?|"
                                   "Please specify the title label")});

    // The check value's reason alone, as a refusal.
    ASSERT_TRUE(MakeTestPen(Root(), 0, QString(), 0, QString(65, u'C')));
    // With Yes as the answer, the refusal below cannot be the effect of a No. The check value is
    // 65 characters long, one more than fits.
    m_view.m_bReplace = true;
    result = InstallBook(Request(QStringLiteral("004")), m_view);
    EXPECT_EQ(result.outcome, BookInstallOutcome::Refused);
    EXPECT_EQ(result.strText,
              QStringLiteral(
                  "The pen's check value (CheckNum in TALIPEN.INI) is 65 bytes long, more than "
                  "the 64 bytes a book can hold: the pen's identity file is damaged."));
    EXPECT_EQ(m_view.m_statuses.last(), result.strText);
    EXPECT_EQ(m_view.m_nCopies, 0);
}

TEST_F(BookInstallerTest, NoTitleLabelInstallsAsZeroAndAMissingFolderIsMade) {
    // Takes away USER and CUSTOM within it, so the install has to make both levels.
    ASSERT_TRUE(QDir(Root() + QStringLiteral("USER")).removeRecursively());
    BookInstallRequest request = Request(QStringLiteral("12"));
    request.bNoTitleLabel = true;
    const BookInstallResult result = InstallBook(request, m_view);
    ASSERT_EQ(result.outcome, BookInstallOutcome::Installed);
    // The flag decides the file name only: the book is stored as 000, a number that is refused
    // when typed, while the copy is still prepared for the typed 12.
    EXPECT_EQ(BookFiles(), QStringList{QStringLiteral("000.dcs")});
    EXPECT_EQ(CMirvane::GetPreparedFor(Target(0))->nTitleNumber, 12);
}

TEST_F(BookInstallerTest, ABookFolderLeadingOffThePenIsRefused) {
    const QString strOutside = m_dir.path() + QStringLiteral("/outside");
    // CUSTOM exists behind the link, so USER/CUSTOM can be reached and looks ordinary. The refusal
    // must come from where the folder really lies, not from its absence.
    ASSERT_TRUE(QDir().mkpath(strOutside + QStringLiteral("/CUSTOM")));
    ASSERT_TRUE(QDir(Root() + QStringLiteral("USER")).removeRecursively());
    ASSERT_TRUE(QFile::link(strOutside, Root() + QStringLiteral("USER")));
    BookInstallResult result = InstallBook(Request(QStringLiteral("001")), m_view);
    EXPECT_EQ(result.outcome, BookInstallOutcome::Refused);
    EXPECT_TRUE(result.strText.startsWith(kCopyError + u' ')) << result.strText.toStdString();
    EXPECT_TRUE(result.strText.contains(QStringLiteral("leads outside")))
        << result.strText.toStdString();
}

// Pens of a few MiB: the free space is counted in whole MiB, as the pen reports it.
TEST_F(BookInstallerTest, FreeSpaceOnASmallPen) {
    const QString strBig = m_dir.path() + QStringLiteral("/big.dcb");
    ASSERT_TRUE(CMirvane::WriteCoordinateBook(strBig, kTestBookGuid, {QStringLiteral("DCBBig")},
                                              QString(), 3, 100, 2 * 1024 * 1024));
    const QString strPen = m_dir.path() + QStringLiteral("/small/");
    ASSERT_TRUE(QDir().mkpath(strPen));
    if (!MountTmpfs(strPen, "3m"))
        GTEST_SKIP();
    // Made right after the mount succeeds, so that the guard also covers a later ASSERT that
    // leaves the test early.
    const CMountGuard unmount(strPen);
    // The pen is made after the mount, since a mount hides whatever the folder held before.
    ASSERT_TRUE(MakeTestPen(strPen));
    const QString strTarget = strPen + QStringLiteral("USER/CUSTOM/001.dcs");
    // Of the 3 MiB the filler takes 1 MiB and 4096 bytes. Less than 2 MiB is left, which counts as
    // 1 whole MiB and is too little for the book.
    ASSERT_TRUE(
        WriteTestFile(strPen + QStringLiteral("filler"), QByteArray(1024 * 1024 + 4096, 'f')));
    BookInstallRequest request = Request(QStringLiteral("001"));
    request.strBookPath = strBig;
    request.strPenRoot = strPen;
    m_view.m_bReplace = true;
    const BookInstallResult result = InstallBook(request, m_view);
    EXPECT_EQ(result.outcome, BookInstallOutcome::Refused) << result.strText.toStdString();
    EXPECT_EQ(result.strText, kNoSpace);
    EXPECT_FALSE(QFile::exists(strTarget));
}

TEST_F(BookInstallerTest, AReadOnlyPenFailsTheCopyAndKeepsTheOldBook) {
    const QString strPen = m_dir.path() + QStringLiteral("/ro/");
    ASSERT_TRUE(QDir().mkpath(strPen));
    if (!MountTmpfs(strPen, "4m"))
        GTEST_SKIP();
    const CMountGuard unmount(strPen);
    ASSERT_TRUE(MakeTestPen(strPen));
    const QString strTarget = strPen + QStringLiteral("USER/CUSTOM/002.dcs");
    ASSERT_TRUE(WriteTestFile(strTarget, "the old book"));
    // The pen and the old book must be written before this remount. A remount ignores the source
    // and the file system type, hence the null pointers.
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(strPen).constData(), nullptr,
                      MS_REMOUNT | MS_RDONLY, nullptr),
              0);

    BookInstallRequest request = Request(QStringLiteral("002"));
    request.strPenRoot = strPen;
    // Label 002 is taken, so without a Yes the install would end as Declined and never reach the
    // copy.
    m_view.m_bReplace = true;
    const BookInstallResult result = InstallBook(request, m_view);
    EXPECT_EQ(result.outcome, BookInstallOutcome::CopyFailed);
    // The catalogue's text, and why trying again cannot help.
    EXPECT_EQ(result.strText,
              kCopyError + QStringLiteral(" The pen is read-only: nothing can be written on it "
                                          "until it is mounted for writing (or its write "
                                          "protection is off)."));
    // The copy had started when the read-only pen stopped it, which is why the outcome is
    // CopyFailed and not Refused.
    EXPECT_EQ(m_view.m_nCopies, 1);
}

// A book re-installed from the pen onto its own title label (to change its page table) is read
// before anything is removed: beside itself when there is room, else it is refused and stays.
TEST_F(BookInstallerTest, ReinstallingABookFromThePenNeverRemovesIt) {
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
    BookInstallRequest request = Request(QStringLiteral("001"));
    request.strBookPath = strBig;
    request.strPenRoot = strPen;
    ASSERT_EQ(InstallBook(request, m_view).outcome, BookInstallOutcome::Installed);
    // Kept to compare byte for byte after the refused install, which also asks for a changed page
    // table: neither the book nor its table may change.
    const QByteArray installed = ReadTestFile(strOnPen);

    // No room for a second copy: refused, with the reason, and the book stays as it was.
    request.strBookPath = strOnPen;
    ASSERT_TRUE(request.pages.ApplyLocal(1, QStringLiteral("9")));
    m_view.m_bReplace = true;
    const BookInstallResult result = InstallBook(request, m_view);
    EXPECT_EQ(result.outcome, BookInstallOutcome::Refused);
    EXPECT_TRUE(result.strText.startsWith(kNoSpace +
                                          QStringLiteral(" The book to install is the very book it "
                                                         "would replace")))
        << result.strText.toStdString();
    EXPECT_EQ(ReadTestFile(strOnPen), installed);

    // With room beside it, the copy is read first and then takes its place with the new table.
    request = Request(QStringLiteral("001"));
    ASSERT_EQ(InstallBook(request, m_view).outcome, BookInstallOutcome::Installed);
    // From here the source and the target are the same file, on the fixture's own pen, which is
    // not limited to 4 MiB. m_bReplace is still true from above.
    request.strBookPath = Target(1);
    ASSERT_TRUE(request.pages.ApplyLocal(1, QStringLiteral("9")));
    EXPECT_EQ(InstallBook(request, m_view).outcome, BookInstallOutcome::Installed);
    // Page 2 now lies on paper 9, so its value 650 + 103 = 753 stands at index 8.
    EXPECT_EQ(CMirvane::GetRuvareBookPageInfo(Target(1))[8], 753);
    EXPECT_EQ(ReadTestFile(Target(1)).mid(1024), ReadTestFile(Book()).mid(1024));
}

// Two installs to one free title label: the one that finishes second finds the label taken and
// says so in Brevlet's words, without asking. That the other book stays and this copy goes,
// InstallCopyTest shows.
TEST_F(BookInstallerTest, TwoInstallsRacingForOneLabelNeverReplaceEachOther) {
    const QString strOther = m_dir.path() + QStringLiteral("/other.dcb");
    ASSERT_TRUE(MakeTestBook(strOther, 5, 100, QStringLiteral("Other")));
    // Runs at the first progress report, after the label was found free and before the copy takes
    // its name. QFile::copy does not overwrite, so the ASSERT also shows that the label was still
    // free then.
    m_view.m_duringCopy = [&] { ASSERT_TRUE(QFile::copy(strOther, Target(5))); };
    const BookInstallResult result = InstallBook(Request(QStringLiteral("005")), m_view);
    EXPECT_EQ(result.outcome, BookInstallOutcome::TitleTaken);
    EXPECT_EQ(result.strText,
              kLabelUsed + QStringLiteral(" Another install put a book under this number while "
                                          "this one was being copied: that book was kept, and "
                                          "this one was not installed."));
    EXPECT_TRUE(m_view.m_questions.isEmpty());
}

// A book whose page count is damaged is refused before the pen is touched, as one whose span is.
TEST_F(BookInstallerTest, ADamagedPageCountIsRefusedBeforeThePenIsTouched) {
    ASSERT_TRUE(WriteTestFile(Target(1), "the old book"));
    m_view.m_bReplace = true;
    // No pages at all, a count of 1001, and a value that turns negative when read as a signed
    // 32-bit number.
    for (const std::uint32_t nPages : {0u, 1001u, 0x80000000u}) {
        SCOPED_TRACE(nPages);
        QByteArray bytes = ReadTestFile(Book());
        // Writes the count at offset 40, lowest byte first: 1001 is 0x3E9 and becomes E9 03 00 00.
        for (int i = 0; i < 4; ++i)
            bytes[40 + i] = static_cast<char>((nPages >> (8 * i)) & 0xFF);
        const QString strDamaged = m_dir.path() + QStringLiteral("/damaged.dcb");
        ASSERT_TRUE(WriteTestFile(strDamaged, bytes));
        BookInstallRequest request = Request(QStringLiteral("001"));
        request.strBookPath = strDamaged;
        const BookInstallResult result = InstallBook(request, m_view);
        EXPECT_EQ(result.outcome, BookInstallOutcome::Refused);
        EXPECT_EQ(result.strText, kBookError);
        EXPECT_EQ(ReadTestFile(Target(1)), QByteArray("the old book"));
    }
    // The label is taken and the answer would be Yes, yet nothing was asked: the book is checked
    // before the question.
    EXPECT_TRUE(m_view.m_questions.isEmpty());
    EXPECT_EQ(m_view.m_nCopies, 0);
}

// The book is in place once it has its name: a folder that cannot be flushed afterwards is a
// warning about the write, not a failed copy.
TEST_F(BookInstallerTest, AFailedFlushAfterTheRenameReportsTheBookInstalledWithAWarning) {
    ASSERT_TRUE(WriteTestFile(Target(2), "the old book"));
    m_view.m_bReplace = true;
    BookInstallResult result;
    {
        // The fault lasts only for this block; the result is declared outside so that it can be
        // checked afterwards.
        const CFolderSyncFault fault;
        result = InstallBook(Request(QStringLiteral("002")), m_view);
        // Proves that the install really tried a flush and met the fault.
        EXPECT_GT(CFolderSyncFault::Failures(), 0);
    }
    EXPECT_EQ(result.outcome, BookInstallOutcome::Installed);
    EXPECT_EQ(
        result.strText,
        QStringLiteral("Book file add successful! Warning: the pen could not confirm that the "
                       "book was written (Input/output error). Eject the pen, connect it again "
                       "and check the book with \"lexmora-cli verify-book\"."));
    EXPECT_EQ(m_view.m_statuses.last(), result.strText);
}

// A book folder that leads round in a loop says so, after the catalogue's text.
TEST_F(BookInstallerTest, ALinkLoopOnThePenIsNamed) {
    ASSERT_TRUE(QDir(Folder()).removeRecursively());
    // Makes CUSTOM a link to itself. The trailing slash is cut off because the link must be named
    // as an entry of USER, not as a path inside CUSTOM.
    ASSERT_TRUE(QFile::link(Folder().chopped(1), Folder().chopped(1)));
    m_view.m_bReplace = true;
    const BookInstallResult result = InstallBook(Request(QStringLiteral("001")), m_view);
    // Either kind of failure will do here; the text is what has to be exact.
    EXPECT_NE(result.outcome, BookInstallOutcome::Installed);
    EXPECT_EQ(result.strText,
              kCopyError + QStringLiteral(" A link on the pen leads round in a loop, so the book "
                                          "folder USER/CUSTOM cannot be reached."));
}
