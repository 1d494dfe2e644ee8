/*
 * Runs InstallToPen from start to end against a pen that is just a folder, and checks both the
 * result and what the user would have seen. The fixture writes a small project and a pen side by
 * side in a temporary folder; Request() then opens that project and turns it into an install
 * request, so the sounds must be on disk before it is called. The recording view passed along
 * keeps headings, texts, questions and bar positions, and can run a callback in mid-copy to play a
 * second install or a failing disk. Tests that need a full or a read-only pen mount a tmpfs over
 * the pen folder and are skipped where that is not allowed.
 */
#include "authoring/install/PenInstaller.h"
#include "authoring/project/Project.h"
#include "package/PackageReader.h"
#include "pen/Mirvane.h"
#include "pen/PenList.h"
#include "support/FolderSyncFault.h"
#include "support/MountHelpers.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Takes the place of the install dialog: it writes down what it is told and answers the replace
// question from m_bReplace, so a test decides the user's part before the install starts.
class CRecordedInstall : public IInstallView {
public:
    void SetRange(int nMax) override { m_nRange = nMax; }
    void StepIt() override {}
    void SetDetailText(const QString& strText) override { m_texts.append(strText); }
    void PumpMessages() override {}
    void SetHeading(const QString& strText) override { m_headings.append(strText); }
    // The order inside matters: the position is noted first, then the callback runs, and the
    // watched file is read last, so that its noted content already shows what the callback did.
    void SetPosition(int nPosition) override {
        m_positions.append(nPosition);
        // Something else happens once the copy has begun, once.
        if (nPosition > 0 && m_duringCopy) {
            // Moved out and cleared before the call, so that neither a later step nor a step made
            // from within the callback runs it again. The explicit nullptr is needed because a
            // moved-from std::function is not guaranteed to be empty.
            const std::function<void()> during = std::move(m_duringCopy);
            m_duringCopy = nullptr;
            during();
        }
        // A missing file is noted as "(none)", which keeps it apart from a file that exists but is
        // empty.
        if (!m_strWatched.isEmpty())
            m_watched.append(QFile::exists(m_strWatched) ? ReadTestFile(m_strWatched)
                                                         : QByteArray("(none)"));
    }
    // The question is kept whatever the answer, so a test can also prove that none was asked.
    bool ConfirmReplace(const QString& strQuestion) override {
        m_questions.append(strQuestion);
        return m_bReplace;
    }
    // To be set before InstallToPen; it is used up at the first position above 0, so the checks
    // made before the bar moves still see the pen without its effect.
    std::function<void()> m_duringCopy;
    // No is the default: a test that does not set this can never replace a book by accident.
    bool m_bReplace = false;
    int m_nRange = 0;
    QStringList m_texts, m_headings, m_questions;
    // Kept in the order of the calls, which is what lets a test show that the bar never runs
    // backwards.
    QList<int> m_positions;
    // A file whose content is noted at every step of the bar, to see what the pen holds meanwhile.
    QString m_strWatched;
    QByteArrayList m_watched;
};

// The project (Book/) and the pen (pen/) are neighbours in one temporary folder, which goes away
// with the fixture. Each test gets a new fixture, so neither books nor recorded texts carry over.
class PenInstallerTest : public ::testing::Test {
protected:
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }
    QString PenRoot() const { return m_dir.path() + QStringLiteral("/pen/"); }
    // The file name is the title number padded to three digits: title 4 is USER/CUSTOM/004.das.
    QString Target(int n) const {
        return PenRoot() + QStringLiteral("USER/CUSTOM/") + TitleNumberText(n) +
               QStringLiteral(".das");
    }

    void SetUp() override {
        ASSERT_TRUE(WriteTestFile(
            Folder() + QStringLiteral("Book.lmp"),
            "[CONFIG]\r\nBOOKNAME=My Book\r\nBOOKGUID={01234567-89AB-CDEF-0123-456789ABCDEF}\r\n"));
        // Two sounds share the number 2, one of them in the folder B, and title.mp3 is the cover.
        // The tests rely on this set: two numbered entries plus a cover.
        for (const char* pName : {"00001.mp3", "00002.mp3", "B/00002.mp3", "title.mp3"}) {
            const QString strName = QString::fromLatin1(pName);
            // Both arguments make the contents differ. The nine-letter names all give 5000 + 900 =
            // 5900 bytes, so these three sounds are told apart by the second argument, the size of
            // the map before the sound is inserted (0, 1 and 3); the right side of an assignment
            // is evaluated first.
            m_sounds[strName] =
                PatternBytes(5000 + strName.size() * 100, static_cast<int>(m_sounds.size()));
            ASSERT_TRUE(WriteTestFile(Folder() + strName, m_sounds[strName]));
        }
        PenSettings pen;
        // A short, valid check value; the tests that make the pen again under a mount repeat it.
        pen.strCheckNum = QStringLiteral("C0FFEE42");
        ASSERT_TRUE(MakePen(PenRoot(), pen));
    }

    // Opens and reloads the project on every call, so the request reflects the files as they are
    // at that moment.
    InstallRequest Request(int nTitle) {
        CProject project;
        // EXPECT and not ASSERT, because ASSERT returns without a value and only compiles in a
        // void function.
        EXPECT_TRUE(project.Open(Folder() + QStringLiteral("Book.lmp")));
        CSilentProjectView view;
        project.Reload(view, false);
        InstallRequest request;
        request.source = PackageSourceOf(project, BOOK_SMART_DIGLOSSIA);
        request.strPenRoot = PenRoot();
        request.nTitleNumber = nTitle;
        return request;
    }

    // Hidden files are listed too, so comparing the whole list also shows that no dot-named
    // temporary was left beside the books.
    QStringList BookFiles() const {
        return QDir(PenRoot() + QStringLiteral("USER/CUSTOM"))
            .entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir m_dir;
    QHash<QString, QByteArray> m_sounds;
    CRecordedInstall m_view;
};

} // namespace

// The copy itself (the folder made on the way, its temporary, the check value) is
// InstallCopyTest's; here: the package is built, copied for the title number and readable.
TEST_F(PenInstallerTest, TheBookLandsPreparedAndReadable) {
    // Title 4 is free on the new pen, so the view's default No plays no part here.
    const InstallResult result = InstallToPen(Request(4), m_view);
    ASSERT_EQ(result.outcome, InstallOutcome::Installed) << result.strText.toStdString();
    EXPECT_EQ(result.strText, QStringLiteral("Install Smart Tali file successfully."));
    EXPECT_EQ(BookFiles(), QStringList{QStringLiteral("004.das")});

    // Read back from the copied file itself, not from the result: the book on the pen must carry
    // the title number it was installed under.
    const auto prepared = CMirvane::GetPreparedFor(Target(4));
    ASSERT_TRUE(prepared.has_value());
    EXPECT_EQ(prepared->nTitleNumber, 4);

    QFile file(Target(4));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CPackageReader reader;
    ASSERT_TRUE(reader.Read(&file)) << reader.ErrorString().toStdString();
    // Three numbered sounds make two entries, because 00002.mp3 and B/00002.mp3 share the number
    // 2. The sound from B is the second one of that entry, and title.mp3 is read as the cover.
    ASSERT_EQ(reader.Entries().size(), 2);
    EXPECT_EQ(reader.ReadSound(*reader.Entries()[1].second),
              m_sounds.value(QStringLiteral("B/00002.mp3")));
    EXPECT_EQ(reader.ReadCover(), m_sounds.value(QStringLiteral("title.mp3")));

    // One heading for each stage, in this order; both stages share a single bar from 0 to 100.
    EXPECT_EQ(m_view.m_headings, (QStringList{QStringLiteral("Generate Smart Tali file"),
                                              QStringLiteral("Install Smart Tali file")}));
    EXPECT_EQ(m_view.m_nRange, 100);
    EXPECT_EQ(m_view.m_positions.front(), 0);
    EXPECT_EQ(m_view.m_positions.back(), 100);
    // Equal neighbours pass as well: the bar may stand still, but it may not go back.
    EXPECT_TRUE(std::is_sorted(m_view.m_positions.begin(), m_view.m_positions.end()));
    EXPECT_TRUE(m_view.m_texts.contains(QStringLiteral("Generate Smart Tali file successfully!")));
    // Number 4 was asked for but is taken by now, so the proposal falls back to a free number,
    // here 1.
    EXPECT_EQ(ProposeTitleNumber(PenRoot(), 4), 1);
}

// Lexmora's question before a book is replaced, asked before anything is built. That a No keeps
// the old book and a Yes replaces it, InstallCopyTest shows.
TEST_F(PenInstallerTest, AnExistingBookIsReplacedOnlyWhenTheUserSaysSo) {
    // The view is left at its default No, so the install has to end at the question.
    ASSERT_TRUE(WriteTestFile(Target(5), "the old book"));
    const InstallResult result = InstallToPen(Request(5), m_view);
    EXPECT_EQ(result.outcome, InstallOutcome::Declined);
    EXPECT_EQ(m_view.m_questions,
              QStringList{QStringLiteral("Title OID already exist, whether overwrite the book?")});
    EXPECT_TRUE(m_view.m_headings.isEmpty()) << "nothing is built when the user declines";
}

TEST_F(PenInstallerTest, AFailedBuildNeverReachesThePen) {
    ASSERT_TRUE(WriteTestFile(Target(6), "the old book"));
    // The user agrees to the replacement, so whatever keeps the old book below is the failed build
    // and not a No.
    m_view.m_bReplace = true;
    InstallRequest request = Request(6);
    // 60 characters are fewer than 96, so this name is only too long when its bytes are counted:
    // the character takes 2 bytes in UTF-16 and 3 in UTF-8, which makes 120 or 180.
    request.source.strBookName = QString(60, QChar(0x4E66)); // too long for the header
    const InstallResult result = InstallToPen(request, m_view);
    EXPECT_EQ(result.outcome, InstallOutcome::BuildFailed);
    EXPECT_EQ(result.strText, QStringLiteral("Book name length can not be over 96!"));
    EXPECT_EQ(ReadTestFile(Target(6)), QByteArray("the old book"));
    // The old book is the only file in the folder, so the failed install left no partial copy
    // either.
    EXPECT_EQ(BookFiles(), QStringList{QStringLiteral("006.das")});
}

TEST_F(PenInstallerTest, AFullPenIsRefusedBeforeCopying) {
    // Mounting needs rights that a normal user may not have; the test is skipped then rather than
    // failed. The four sounds alone come to 5900 + 5900 + 6100 + 5900 = 23800 bytes, more than the
    // 16384 this disk holds.
    if (!MountTmpfs(PenRoot(), "16k"))
        GTEST_SKIP();
    // Declared right after the mount, so it is destroyed when the test body ends, before the
    // fixture removes the temporary folder underneath.
    const CMountGuard unmount(PenRoot());
    PenSettings pen;
    pen.strCheckNum = QStringLiteral("C0FFEE42");
    // The mount hides the pen that SetUp made, so a new one has to be made on the small disk.
    ASSERT_TRUE(MakePen(PenRoot(), pen));
    // Taken before the install, to show afterwards that the refusal added nothing to the root of
    // the pen.
    const QStringList before = QDir(PenRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const InstallResult result = InstallToPen(Request(1), m_view);
    EXPECT_EQ(result.outcome, InstallOutcome::NoSpace);
    EXPECT_EQ(result.strText,
              QStringLiteral("Tali is insufficient space, allow enough space to store the book!"));
    EXPECT_TRUE(BookFiles().isEmpty());
    EXPECT_EQ(QDir(PenRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// A book folder that leads off the pen fails the copy, with the reason after the catalogue's text.
TEST_F(PenInstallerTest, ABookFolderLeadingOffThePenFailsTheCopy) {
    const QString strOutside = m_dir.path() + QStringLiteral("/outside/");
    const QString strUser = PenRoot() + QStringLiteral("USER");
    ASSERT_TRUE(QDir().mkpath(strOutside));
    // The real folder has to go first, since a link cannot be made under a name that is in use; &&
    // keeps that order. From here on USER/CUSTOM on the pen resolves to a place beside the pen.
    ASSERT_TRUE(QDir(strUser).removeRecursively() && QFile::link(strOutside, strUser));
    const InstallResult result = InstallToPen(Request(1), m_view);
    EXPECT_EQ(result.outcome, InstallOutcome::CopyFailed);
    // Only the fixed beginning and the key words of the reason are compared, so the paths named in
    // between may vary with the temporary folder.
    EXPECT_TRUE(
        result.strText.startsWith(QStringLiteral("Smart Tali file copy error, please try again! ")))
        << result.strText.toStdString();
    EXPECT_TRUE(result.strText.contains(QStringLiteral("leads outside")))
        << result.strText.toStdString();
}

TEST_F(PenInstallerTest, InputChecks) {
    // Taken once, while the cover still exists, and used for every check below.
    const PackageSource source = Request(1).source;
    // Both edges of the range are tried from both sides: 0 and 101 fail, 1 and 100 pass. A null
    // problem means that the input is accepted.
    const struct {
        int nTitle;
        const char* pProblem;
    } cases[] = {{0, "Title OID numbers to be between 1-100!"},
                 {101, "Title OID numbers to be between 1-100!"},
                 {-5, "Title OID numbers to be between 1-100!"},
                 {1, nullptr},
                 {100, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nTitle);
        const Result checked = CheckInstallInput(source, c.nTitle);
        EXPECT_EQ(checked ? QStringLiteral("none") : checked.strError,
                  c.pProblem ? QString::fromLatin1(c.pProblem) : QStringLiteral("none"));
    }
    // The source was read before the cover went away, so this only fails if the check looks at the
    // disk at the time it is called.
    ASSERT_TRUE(QFile::remove(Folder() + QStringLiteral("title.mp3")));
    EXPECT_EQ(CheckInstallInput(source, 1).strError,
              QStringLiteral("Please set the cover of the sound!"));
}

// Works on text alone, so it needs neither the fixture nor a folder /p/ on the disk.
TEST(PackagePath, TheBookNameStaysInTheProjectFolder) {
    PackageSource source;
    source.strProjectFolder = QStringLiteral("/p/");
    // Separators and control characters become underscores, so "../../etc/x" keeps its dots but
    // names one file. A name with nothing usable in it, empty or "..", falls back to "book".
    const struct {
        const char* pName;
        const char* pPath;
    } cases[] = {{"My Book", "/p/My Book.dab"},
                 {"../../etc/x", "/p/.._.._etc_x.dab"},
                 {"", "/p/book.dab"},
                 {"..", "/p/book.dab"},
                 {"a\nb", "/p/a_b.dab"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        source.strBookName = QString::fromLatin1(c.pName);
        EXPECT_EQ(PackagePath(source), QString::fromLatin1(c.pPath));
    }
}

// Another install that puts a book under the same free number while this one copies wins: this
// one replaces nothing without the user's Yes and says why.
TEST_F(PenInstallerTest, ABookInstalledMeanwhileUnderTheNumberIsNeverReplaced) {
    // Number 3 is free when the install checks it and taken once the bar has moved, which is the
    // gap this test is about.
    m_view.m_duringCopy = [&] { ASSERT_TRUE(WriteTestFile(Target(3), "installed meanwhile")); };
    const InstallResult result = InstallToPen(Request(3), m_view);
    EXPECT_NE(result.outcome, InstallOutcome::Installed);
    EXPECT_EQ(result.strText,
              QStringLiteral("Title OID already exist, whether overwrite the book? Another install "
                             "put a book under this number while this one was being copied: that "
                             "book was kept, and this one was not installed."));
    // No question was asked, since the number was free at the start; the result only reuses the
    // question's wording.
    EXPECT_TRUE(m_view.m_questions.isEmpty());
}

TEST_F(PenInstallerTest, AFailedFlushAfterTheRenameReportsTheBookInstalledWithAWarning) {
    // Once the package is built (which flushes its own folder), the pen fails to flush.
    std::optional<CFolderSyncFault> fault;
    // Created in the callback, not at the start of the test, so that the flushes of the build
    // still succeed. The optional lets the fault begin here and end at reset().
    m_view.m_duringCopy = [&] { fault.emplace(); };
    const InstallResult result = InstallToPen(Request(2), m_view);
    // Shows that the fault was really met; without it the test could not tell a handled failure
    // from a flush that never took place.
    EXPECT_GT(CFolderSyncFault::Failures(), 0);
    fault.reset();
    // The book already stands under its final name when the flush fails, so this is an install
    // with a warning and not a failure.
    EXPECT_EQ(result.outcome, InstallOutcome::Installed);
    EXPECT_EQ(
        result.strText,
        QStringLiteral("Install Smart Tali file successfully. Warning: the pen could not confirm "
                       "that the book was written (Input/output error). Eject the pen, connect "
                       "it again and check the book with \"lexmora-cli verify-book\"."));
    // The warning must also be the last text in the dialog, where the user sees it.
    EXPECT_EQ(m_view.m_texts.last(), result.strText);
}

// Failures that trying again cannot mend name their cause after the catalogue's text.
TEST_F(PenInstallerTest, FailuresNameTheirCause) {
    // A check value that no copy can hold: refused before anything is built.
    PenSettings damaged;
    // One byte more than the 64 that fit, the smallest value to be refused.
    damaged.strCheckNum = QString(65, u'C');
    ASSERT_TRUE(MakePen(PenRoot(), damaged));
    InstallResult result = InstallToPen(Request(1), m_view);
    EXPECT_NE(result.outcome, InstallOutcome::Installed);
    EXPECT_EQ(result.strText,
              QStringLiteral(
                  "The pen's check value (CheckNum in TALIPEN.INI) is 65 bytes long, more than "
                  "the 64 bytes a book can hold: the pen's identity file is damaged."));
    EXPECT_TRUE(m_view.m_headings.isEmpty()) << "nothing is built";
    EXPECT_TRUE(BookFiles().isEmpty());

    // A read-only pen.
    if (!MountTmpfs(PenRoot()))
        GTEST_SKIP();
    // The rest runs on a mounted pen; the first half has already been checked by the time the test
    // may be skipped.
    const CMountGuard unmount(PenRoot());
    PenSettings pen;
    pen.strCheckNum = QStringLiteral("C0FFEE42");
    ASSERT_TRUE(MakePen(PenRoot(), pen));
    // Has to be written before the remount below, after which nothing on the pen can be changed.
    ASSERT_TRUE(WriteTestFile(Target(1), "the old book"));
    // A remount only changes the flags and keeps the files, so the pen stays readable with its old
    // book; source and type are not used and may be null.
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(PenRoot()).constData(), nullptr,
                      MS_REMOUNT | MS_RDONLY, nullptr),
              0);
    // Number 1 is taken now, so without a Yes the install would end as declined and never get to
    // the write.
    m_view.m_bReplace = true;
    result = InstallToPen(Request(1), m_view);
    EXPECT_EQ(result.outcome, InstallOutcome::CopyFailed);
    EXPECT_EQ(result.strText,
              QStringLiteral("Smart Tali file copy error, please try again! The pen is read-only: "
                             "nothing can be written on it until it is mounted for writing (or its "
                             "write protection is off)."));
}
