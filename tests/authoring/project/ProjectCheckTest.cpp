// The project check's rules, one broken project folder each: what Build and Install would meet,
// told before they run.
#include "authoring/project/ProjectCheck.h"
#include "authoring/project/Project.h"
#include "package/PackageLayout.h"
#include "pen/PenList.h"
#include "support/MountHelpers.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A clean project: OIDs 1 to 3 in both groups and a cover, every sound whole MP3 frames.
class ProjectCheckTest : public ::testing::Test {
protected:
    // The paths end in a slash because the helpers append names to them directly.
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }
    QString File() const { return Folder() + QStringLiteral("Book.lmp"); }
    // Only a path beside the project folder; a test that wants a pen has to create it.
    QString Pen() const { return m_dir.path() + QStringLiteral("/pen/"); }

    // Also called by hand in the table test to rebuild the project, so it must give the same
    // result each time. A frame of PatternMp3 takes 208 bytes: the group A sounds have 6, 7 and 8
    // frames (1248, 1456 and 1664 bytes), those in group B 4 and the cover 3 (624 bytes).
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        WriteProject(QStringLiteral("My Book"));
        for (int nOid = 1; nOid <= 3; ++nOid) {
            Add(QStringLiteral("%1.mp3").arg(nOid, 5, 10, QLatin1Char('0')),
                PatternMp3(5 + nOid, nOid));
            Add(QStringLiteral("B/%1.mp3").arg(nOid, 5, 10, QLatin1Char('0')),
                PatternMp3(4, 10 + nOid));
        }
        Add(QStringLiteral("title.mp3"), PatternMp3(3, 99));
    }

    // Replaces the whole project file, so a case that changes one value gets the defaults for the
    // others. The text is UTF-8, but the limit on the name counts a Chinese character as two
    // bytes: 48 of them make 96 there, though they take 144 in this file.
    void WriteProject(
        const QString& strName, const QString& strCoverOid = QString(),
        const QString& strGuid = QStringLiteral("{01234567-89AB-CDEF-0123-456789ABCDEF}")) {
        QByteArray text = "[CONFIG]\r\nBOOKNAME=" + strName.toUtf8() +
                          "\r\nBOOKGUID=" + strGuid.toUtf8() + "\r\n";
        // Without a cover OID the key is left out altogether, not written empty.
        if (!strCoverOid.isEmpty())
            text += "BOOKOID=" + strCoverOid.toUtf8() + "\r\n";
        ASSERT_TRUE(WriteTestFile(File(), text));
    }
    // A failed ASSERT leaves only this helper, not the test that called it; the test is marked
    // failed but runs on. The same holds for the other helpers and for the lambdas in the tables.
    void Add(const QString& strName, const QByteArray& bytes) {
        ASSERT_TRUE(WriteTestFile(Folder() + strName, bytes)) << strName.toStdString();
    }
    void Remove(const QString& strName) {
        ASSERT_TRUE(QFile::remove(Folder() + strName)) << strName.toStdString();
    }
    // The target is stored as given, so a relative one is resolved from the link's own folder:
    // "gone.mp3" under B/ means B/gone.mp3, and a link given its own name is a loop.
    void Link(const QString& strName, const QString& strTo) {
        ASSERT_EQ(::symlink(QFile::encodeName(strTo).constData(),
                            QFile::encodeName(Folder() + strName).constData()),
                  0)
            << strName.toStdString();
    }
    // The name must be free, as mkfifo fails on one that exists.
    void Pipe(const QString& strName) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(Folder() + strName).constData(), 0600), 0);
    }

    // The project opened and listed as the check command does (names only, nothing tidied), and
    // each problem as "weight|file|OID|reason".
    QStringList Check(const ProjectCheckRequest& request) {
        CProject project;
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(project.Open(File(), false));
        CSilentProjectView view;
        project.Reload(view, false, false);
        QStringList lines;
        // The problems keep the order in which the check gives them, so the expected lists test
        // that order too. A problem about no single OID shows -1.
        for (const ProjectProblem& problem : CheckProject(project, request))
            lines.append(QStringLiteral("%1|%2|%3|%4")
                             .arg(ProblemWeightName(problem.weight), problem.strFile)
                             .arg(problem.nOid)
                             .arg(problem.strReason));
        return lines;
    }

    // Each test gets its own folder, deleted with everything in it when the fixture goes.
    QTemporaryDir m_dir;
};

// The other fields keep their defaults, with no pen root set, so only the project itself is
// judged.
ProjectCheckRequest Kind(BookKind kind) {
    ProjectCheckRequest request;
    request.kind = kind;
    return request;
}

} // namespace

TEST_F(ProjectCheckTest, ACleanProjectHasNoProblemsInAnyKind) {
    for (const BookKind kind : {BOOK_SMART, BOOK_SMART_DIGLOSSIA, BOOK_LABEL, BOOK_LABEL_EX}) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_EQ(Check(Kind(kind)), QStringList());
    }
}

// Each case breaks the clean project in one way and must be told exactly that, with its weight,
// the file or OID it is about and the reason.
TEST_F(ProjectCheckTest, EachBrokenProjectIsToldItsProblems) {
    // The system's text for ELOOP, which the reason for an unreadable folder quotes.
    const QString strLoop = QStringLiteral("Too many levels of symbolic links");
    // Each expected list is complete: a further problem fails the case just as a missing one does.
    // An empty list states that the change must not be reported. The lambdas run only in the loop
    // below, after the project has been rebuilt, while the expected texts are built here; both see
    // the same Folder(), since m_dir stays the same throughout the test.
    const struct {
        const char* pName;
        std::function<void()> breakIt;
        ProjectCheckRequest request;
        QStringList expected;
    } cases[] = {
        // The sounds themselves.
        {"a sound without an MP3 frame",
         [&] { Add(QStringLiteral("00002.mp3"), QByteArray(3000, 'x')); },
         {},
         {QStringLiteral("misbehaves|00002.mp3|2|no MP3 frame found: the pen cannot play it")}},
        {"a truncated group B sound in a two-sound kind",
         [&] { Add(QStringLiteral("B/00003.mp3"), PatternMp3(4, 13).chopped(100)); },
         Kind(BOOK_SMART_DIGLOSSIA),
         {QStringLiteral(
             "misbehaves|B/00003.mp3|3|the last MP3 frame is cut off: the file is truncated")}},
        {"a truncated group B sound in a one-sound kind, which never reads it",
         [&] { Add(QStringLiteral("B/00003.mp3"), PatternMp3(4, 13).chopped(100)); },
         Kind(BOOK_SMART),
         {}},
        {"a pipe under a sound's name",
         [&] {
             // The sound has to go first, or its name would not be free for the pipe.
             Remove(QStringLiteral("00001.mp3"));
             Pipe(QStringLiteral("00001.mp3"));
         },
         {},
         {QStringLiteral("stops-build|00001.mp3|1|cannot be read (Cannot open %1: it is not a "
                         "regular file.): Build stops at it")
              .arg(Folder() + QStringLiteral("00001.mp3"))}},
        // Names and OIDs.
        {"OIDs the pen does not play or Build refuses",
         [&] {
             Add(QStringLiteral("65232.mp3"), PatternMp3(2, 4)); // the last sound OID: fine
             // These three sit on the limits: 65233 is the first OID the pen does not play, 65535
             // the last one Build accepts and 65536 the first it refuses. The last gets the
             // heavier problem alone, not both.
             Add(QStringLiteral("65233.mp3"), PatternMp3(2, 5));
             Add(QStringLiteral("65535.mp3"), PatternMp3(2, 6));
             Add(QStringLiteral("65536.mp3"), PatternMp3(2, 7));
         },
         {},
         {QStringLiteral("misbehaves|65233.mp3|65233|OID 65233 lies outside the sounds' OIDs 1 "
                         "to 65232: the pen will not play it"),
          QStringLiteral("misbehaves|65535.mp3|65535|OID 65535 lies outside the sounds' OIDs 1 "
                         "to 65232: the pen will not play it"),
          QStringLiteral("stops-build|65536.mp3|65536|OID 65536 lies above 65535: Build refuses "
                         "it")}},
        {"a name that is not an OID of digits",
         [&] { Add(QStringLiteral("7a.mp3"), PatternMp3(2, 8)); },
         {},
         {QStringLiteral("misbehaves|7a.mp3|7|the name is not an OID of digits: the book files "
                         "it under OID 7")}},
        {"two names of one OID",
         [&] { Add(QStringLiteral("2.mp3"), PatternMp3(2, 8)); },
         {},
         {QStringLiteral("misbehaves|2.mp3|2|00002.mp3 gives OID 2 too: the book keeps only "
                         "2.mp3")}},
        {"names the sound list passes over",
         [&] {
             // Six digits, so neither name is listed as a sound. The first still reads as 4, a
             // valid OID, and the reason can offer 00004.mp3; the second reads as 99999, above
             // 65232, so only the range is given.
             Add(QStringLiteral("000004.mp3"), PatternMp3(2, 4));
             Add(QStringLiteral("B/099999.mp3"), PatternMp3(2, 5));
         },
         {},
         {QStringLiteral("misbehaves|000004.mp3|-1|the sound list passes over this name: a "
                         "sound's name has five digits (00004.mp3)"),
          QStringLiteral("misbehaves|B/099999.mp3|-1|the sound list passes over this name: a "
                         "sound's name has five digits, OID 1 to 65232")}},
        {"names that differ only in letter case",
         [&] { Add(QStringLiteral("00001.MP3"), PatternMp3(2, 7)); },
         {},
         {QStringLiteral("misbehaves|00001.MP3|-1|00001.MP3, 00001.mp3 differ only in letter "
                         "case: the book takes only one of them")}},
        // What the folder listing skips.
        {"links that lead nowhere or round, and a folder under a sound's name",
         [&] {
             // Three ways for a sound's name to lead to no file: a missing target, a loop and a
             // folder. Build leaves these out and goes on, so they weigh less than the pipe above,
             // at which it stops.
             Link(QStringLiteral("00004.mp3"), QStringLiteral("gone.mp3"));
             Link(QStringLiteral("00005.mp3"), QStringLiteral("00005.mp3"));
             Link(QStringLiteral("B/00012.mp3"), QStringLiteral("gone.mp3"));
             ASSERT_TRUE(QDir().mkpath(Folder() + QStringLiteral("00010.mp3")));
         },
         {},
         {QStringLiteral("misbehaves|00004.mp3|4|a link to a missing file: Build leaves it out"),
          QStringLiteral("misbehaves|00005.mp3|5|a link loop: Build leaves it out"),
          QStringLiteral("misbehaves|00010.mp3|10|a folder, not a sound: Build leaves it out"),
          QStringLiteral(
              "misbehaves|B/00012.mp3|12|a link to a missing file: Build leaves it out")}},
        {"a group B folder that cannot be read",
         [&] {
             // The real folder must be gone before a link can take its name. The link then points
             // to itself, so B exists but cannot be listed; this is a problem, while a project
             // with no B at all is fine, as the next case shows.
             ASSERT_TRUE(QDir(Folder() + QStringLiteral("B")).removeRecursively());
             Link(QStringLiteral("B"), QStringLiteral("B"));
         },
         {},
         {QStringLiteral("misbehaves|B/|-1|cannot be read: %1: Build leaves out the sounds in it")
              .arg(strLoop)}},
        {"no group B folder at all",
         [&] { ASSERT_TRUE(QDir(Folder() + QStringLiteral("B")).removeRecursively()); },
         {},
         {}},
        {"leftovers of interrupted runs",
         [&] {
             // The names have the form of a dot, the sound's name and a random part. The second
             // ends in .mp3 as well, yet must be told as a leftover and not as a badly named
             // sound.
             Add(QStringLiteral(".00001.mp3.Ab12Cd"), "x");
             Add(QStringLiteral("B/.00002.mp3.Xy34Zw.mp3"), "x");
         },
         {},
         {QStringLiteral("note|.00001.mp3.Ab12Cd|-1|left by an interrupted run: the next run on "
                         "the project removes it"),
          QStringLiteral("note|B/.00002.mp3.Xy34Zw.mp3|-1|left by an interrupted run: the next "
                         "run on the project removes it")}},
        // The project's own values.
        {"a book name of the longest size", [&] { WriteProject(QString(95, u'x')); }, {}, {}},
        {"a book name one byte too long",
         [&] { WriteProject(QString(96, u'x')); },
         {},
         {QStringLiteral(
             "stops-build|Book.lmp|-1|the book name takes 96 bytes; it may take at most 95")}},
        {"a Chinese book name, two bytes a character",
         [&] { WriteProject(QString(48, QChar(0x4E66))); },
         {},
         {QStringLiteral(
             "stops-build|Book.lmp|-1|the book name takes 96 bytes; it may take at most 95")}},
        {"a book name longer than the project keeps",
         [&] { WriteProject(QString(3000, u'a')); },
         {},
         {QStringLiteral(
             "stops-build|Book.lmp|-1|the book name takes 3000 bytes; it may take at most 95")}},
        {"a GUID of the longest size",
         [&] { WriteProject(QStringLiteral("My Book"), QString(), QString(49, u'g')); },
         {},
         {}},
        {"a GUID one byte too long",
         [&] { WriteProject(QStringLiteral("My Book"), QString(), QString(50, u'g')); },
         {},
         {QStringLiteral(
             "stops-build|Book.lmp|-1|the book GUID takes 50 bytes; it may take at most 49")}},
        {"no sounds",
         [&] {
             // Both groups are emptied but the cover stays, so that its absence does not add a
             // second problem.
             for (const char* pName : {"00001.mp3", "00002.mp3", "00003.mp3", "B/00001.mp3",
                                       "B/00002.mp3", "B/00003.mp3"})
                 Remove(QLatin1String(pName));
         },
         {},
         {QStringLiteral("stops-build||-1|the project has no sounds: Build has nothing to put in "
                         "the book")}},
        // The cover.
        {"no cover sound",
         [&] { Remove(QStringLiteral("title.mp3")); },
         {},
         {QStringLiteral("stops-build|title.mp3|-1|no cover sound: Build and Install need one")}},
        {"a cover OID without a cover sound",
         [&] {
             // 600 is a valid OID that no sound uses, so the missing cover is the only problem.
             // The reason differs from the one in the case above by naming the OID.
             WriteProject(QStringLiteral("My Book"), QStringLiteral("600"));
             Remove(QStringLiteral("title.mp3"));
         },
         {},
         {QStringLiteral("stops-build|title.mp3|-1|the cover OID 600 is set, but there is no "
                         "cover sound: Build and Install need one")}},
        {"a cover without an MP3 frame",
         [&] { Add(QStringLiteral("title.mp3"), QByteArray(500, 'x')); },
         {},
         {QStringLiteral("misbehaves|title.mp3|-1|no MP3 frame found: the pen cannot play it")}},
        {"a cover OID that is no sound OID",
         [&] { WriteProject(QStringLiteral("My Book"), QStringLiteral("65233")); },
         {},
         {QStringLiteral("misbehaves|Book.lmp|-1|the cover OID \"65233\" is not a number from 1 "
                         "to 65232: the pen cannot play the cover from it")}},
        {"a cover OID that is not a number",
         [&] { WriteProject(QStringLiteral("My Book"), QStringLiteral("12a")); },
         {},
         {QStringLiteral("misbehaves|Book.lmp|-1|the cover OID \"12a\" is not a number from 1 to "
                         "65232: the pen cannot play the cover from it")}},
        {"a cover OID of a sound",
         [&] { WriteProject(QStringLiteral("My Book"), QStringLiteral("2")); },
         {},
         {QStringLiteral("misbehaves|00002.mp3|2|the cover OID is this sound's OID too: the pen "
                         "plays the cover for it")}},
        {"a cover OID of its own",
         [&] { WriteProject(QStringLiteral("My Book"), QStringLiteral("9")); },
         {},
         {}},
        // Sounds in one group only.
        {"sounds in one group only, in a two-sound kind",
         [&] {
             // One OID is left without its group B sound and another gets only that one, so both
             // directions are covered: 2 is in A alone, 8 in B alone.
             Remove(QStringLiteral("B/00002.mp3"));
             Add(QStringLiteral("B/00008.mp3"), PatternMp3(2, 8));
         },
         Kind(BOOK_LABEL_EX),
         {QStringLiteral(
              "misbehaves|00002.mp3|2|a sound in group A only: the pen plays it for both sounds"),
          QStringLiteral("misbehaves|B/00008.mp3|8|a sound in group B only: the pen plays it for "
                         "both sounds")}},
        {"sounds in one group only, in a one-sound kind",
         [&] {
             // The same change as in the case before, but a one-sound kind needs no pairs, so
             // nothing is told.
             Remove(QStringLiteral("B/00002.mp3"));
             Add(QStringLiteral("B/00008.mp3"), PatternMp3(2, 8));
         },
         Kind(BOOK_LABEL),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        // Clears what the case before left behind, links and pipes included, so that the cases do
        // not add up. The first round also rebuilds the project that the fixture has just made.
        ASSERT_TRUE(QDir(Folder()).removeRecursively());
        SetUp();
        c.breakIt();
        EXPECT_EQ(Check(c.request), c.expected);
    }
}

// A package the format cannot hold: its size counts the header, the index and every record.
TEST_F(ProjectCheckTest, APackageOverFourGibibytesStopsBuild) {
    QFile file(Folder() + QStringLiteral("00009.mp3"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One whole frame, so the file does hold an MP3 frame; the zeros that follow are what makes
    // its end look cut off.
    ASSERT_TRUE(file.write(PatternMp3(1, 9)) == 208);
    // The 64-bit operand is needed: 5 << 30 is 5,368,709,120, more than a 32-bit int can hold.
    ASSERT_TRUE(file.resize(std::int64_t{5} << 30)); // sparse: nothing is written
    file.close();
    const QStringList problems = Check({});
    // Nothing may be indexed below unless both problems are there; the joined text shows what came
    // instead.
    ASSERT_EQ(problems.size(), 2) << problems.join(u'\n').toStdString();
    EXPECT_EQ(problems[0],
              QStringLiteral("misbehaves|00009.mp3|9|the last MP3 frame is cut off: the file is "
                             "truncated"));
    // The header, 9 index entries of 8 bytes, a key byte and the sound for each record, the tail.
    std::int64_t nRecords = 1 + 624 + 1 + (std::int64_t{5} << 30); // the cover, 00009.mp3
    // OIDs 1 to 3 add 1249, 1457 and 1665 bytes, 4371 together.
    for (int nOid = 1; nOid <= 3; ++nOid)
        nRecords += 1 + 208 * (5 + nOid);
    const std::int64_t nTotal =
        PackageLayout::kHeaderSize + 9 * 8 + nRecords + PackageLayout::kTailSize;
    EXPECT_EQ(problems[1],
              QStringLiteral("stops-build||-1|the package would be %1 bytes; it can hold at most "
                             "4 GiB")
                  .arg(nTotal));
}

// With a pen: the title number asked for, or the first free one, and whether it is taken.
TEST_F(ProjectCheckTest, ATakenTitleNumberIsANote) {
    PenSettings pen;
    pen.strCheckNum = QStringLiteral("C0FFEE42");
    ASSERT_TRUE(MakePen(Pen(), pen));
    // 001 and 003 are taken and 002 is free, so the search for a free number has to step over a
    // used one before it finds a gap.
    ASSERT_TRUE(WriteTestFile(Pen() + QStringLiteral("USER/CUSTOM/003.das"), "old"));
    ASSERT_TRUE(WriteTestFile(Pen() + QStringLiteral("USER/CUSTOM/001.das"), "old"));
    const struct {
        int nTitle;
        QStringList expected;
    } cases[] = {
        {3,
         {QStringLiteral("note||-1|title number 003 is taken on the pen (003.das): Install asks "
                         "before it replaces that book")}},
        {2, {}},
        {0, {}}, // the first free one, 002
    };
    // The check changes neither the project nor the pen, so the cases can share both.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nTitle);
        ProjectCheckRequest request;
        request.strPenRoot = Pen();
        request.nTitleNumber = c.nTitle;
        EXPECT_EQ(Check(request), c.expected);
    }
}

TEST_F(ProjectCheckTest, APackageTheFullPenCannotHoldStopsInstall) {
    // The mount needs an existing folder to cover.
    ASSERT_TRUE(QDir().mkpath(Pen()));
    // Mounting needs rights that not every test machine grants, so the test is skipped there and
    // does not fail.
    if (!MountTmpfs(Pen(), "64k"))
        GTEST_SKIP() << "no tmpfs";
    // A local of the test body, so it unmounts before the fixture deletes the temporary folder
    // that holds the mount point.
    const CMountGuard unmount(Pen());
    // No identity file: the check needs none, and no other program's list of pens shows this one.
    ProjectCheckRequest request;
    request.strPenRoot = Pen();
    // The number also names the book that would be replaced, 001.das, which matters once that file
    // exists further down.
    request.nTitleNumber = 1;
    EXPECT_EQ(Check(request), QStringList()) << "a small book fits";

    // 400 * 208 = 83,200 bytes, more than the 65,536 of the whole pen. The project folder lies
    // outside the mount, so the sound itself can be written.
    Add(QStringLiteral("00007.mp3"), PatternMp3(400, 7)); // about 83 KB
    const QStringList problems = Check(request);
    ASSERT_EQ(problems.size(), 1);
    // Only the start and one phrase are compared, so the wording between them is left open.
    EXPECT_TRUE(problems[0].startsWith(QStringLiteral("stops-install||-1|the package (")))
        << problems[0].toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("does not fit in the pen's free space")))
        << problems[0].toStdString();

    // The book it replaces counts as free space.
    ASSERT_TRUE(
        WriteTestFile(Pen() + QStringLiteral("USER/CUSTOM/001.das"), QByteArray(40 * 1024, 'o')));
    // The old book's 40 KB leave at most 24 KB free, too little for a sound of 150 * 208 = 31,200
    // bytes. Only with the old book's space added, 64 KB in all, does the package fit; the taken
    // number is then the one thing left to tell.
    ASSERT_TRUE(QFile::remove(Folder() + QStringLiteral("00007.mp3")));
    Add(QStringLiteral("00007.mp3"), PatternMp3(150, 7)); // about 31 KB
    EXPECT_EQ(Check(request),
              QStringList{QStringLiteral("note||-1|title number 001 is taken on the pen (001.das): "
                                         "Install asks before it replaces that book")});
}

// The second argument says whether Install is to run as well. A StopsInstall problem counts only
// then, a StopsBuild problem in both cases, and the two lighter weights in neither.
TEST(ProjectCheck, StopsWorkByWeight) {
    const auto problem = [](ProblemWeight weight) {
        ProjectProblem p;
        p.weight = weight;
        return QList<ProjectProblem>{p};
    };
    EXPECT_FALSE(StopsWork({}, true));
    EXPECT_FALSE(StopsWork(problem(ProblemWeight::Note), true));
    EXPECT_FALSE(StopsWork(problem(ProblemWeight::Misbehaves), true));
    EXPECT_FALSE(StopsWork(problem(ProblemWeight::StopsInstall), false));
    EXPECT_TRUE(StopsWork(problem(ProblemWeight::StopsInstall), true));
    EXPECT_TRUE(StopsWork(problem(ProblemWeight::StopsBuild), false));
    EXPECT_TRUE(StopsWork(problem(ProblemWeight::StopsBuild), true));
}

// An empty file name and an OID of -1 each mean that there is none, and the text drops that part
// along with its punctuation; with neither, the reason stands alone.
TEST(ProjectCheck, ProblemTextNamesTheFileAndTheOid) {
    const struct {
        QString strFile;
        int nOid;
        const char* pText;
    } cases[] = {
        {QStringLiteral("00002.mp3"), 2, "00002.mp3 (OID 2): why"},
        {QStringLiteral("Book.lmp"), -1, "Book.lmp: why"},
        {QString(), 7, "OID 7: why"},
        {QString(), -1, "why"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pText);
        // The values are given by position: weight, file, OID, reason. The weight does not show in
        // the text.
        EXPECT_EQ(ProblemText({ProblemWeight::Note, c.strFile, c.nOid, QStringLiteral("why")}),
                  QLatin1String(c.pText));
    }
    // These names open each line that Check builds, so the expected lists above depend on their
    // exact spelling.
    EXPECT_EQ(ProblemWeightName(ProblemWeight::StopsBuild), QStringLiteral("stops-build"));
    EXPECT_EQ(ProblemWeightName(ProblemWeight::StopsInstall), QStringLiteral("stops-install"));
    EXPECT_EQ(ProblemWeightName(ProblemWeight::Misbehaves), QStringLiteral("misbehaves"));
    EXPECT_EQ(ProblemWeightName(ProblemWeight::Note), QStringLiteral("note"));
}
