/*
 * Writes coordinate books and packages into a temporary folder and checks how CMirvane reads them,
 * prepares copies for a pen and refuses bad input. Expected values come from two sides: what the
 * readers return after a write, and the raw bytes at fixed offsets, so a writer and a reader that
 * share one mistake still fail. A book has a 1024-byte header with its preparation block at offset
 * 352; a package carries the same 72-byte block at offset 100. Refused calls are followed by a
 * byte comparison, because a refusal must leave the file as it was. The last two tests feed
 * randomly damaged files through the same calls.
 */
#include "pen/Mirvane.h"
#include "authoring/project/Project.h"
#include "package/PackageBuilder.h"
#include "package/PackageReader.h"
#include "support/NoProgress.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Has the 32 characters an identifier needs and mixes digits with both letter cases, so a reader
// that changed the case would fail the comparisons.
const QString kGuid = QStringLiteral("0123456789abcdefABCDEF0123456789");

// Reads four bytes as a little-endian number, starting from the highest byte at nAt + 3: E9 03 00
// 00 gives 0x3E9, which is 1001. The cast to unsigned char keeps bytes from 0x80 up from being
// sign-extended into the higher bits. The four bytes must lie inside the array, so callers check
// the file size first.
std::uint32_t U32(const QByteArray& bytes, qsizetype nAt) {
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | static_cast<unsigned char>(bytes[nAt + i]);
    return n;
}

// Bytes of a zero-padded text field.
QByteArray Field(const QByteArray& text, qsizetype nSize) {
    // Field("B", 64) is one letter and 63 zeros. Comparing a whole field this way also proves that
    // nothing of a longer earlier value is left behind the text.
    return text + QByteArray(nSize - text.size(), '\0');
}

// Every failure result of the readers, for a file that is no coordinate book.
void ExpectNoBook(const QString& strPath) {
    // A null and an empty QString compare equal, so either counts as the failure result here.
    EXPECT_EQ(CMirvane::GetCustomBookGuid(strPath), QString());
    // 0 to 2 are the stored titles; 3 and -1 check that the fallback for other indexes does not
    // invent a title either.
    for (int nLanguage : {0, 1, 2, 3, -1})
        EXPECT_EQ(CMirvane::GetCustomBookTitle(strPath, nLanguage), QString()) << nLanguage;
    EXPECT_EQ(CMirvane::GetCustomBookDate(strPath), QString());
    EXPECT_EQ(CMirvane::GetRuvareBookPages(strPath), 0);
    EXPECT_EQ(CMirvane::GetRuvareBookDPI(strPath), 0);
    // An empty list means that the file is no book. A book without a stored table gives 150 zeros
    // instead, so the two cases stay distinct.
    EXPECT_TRUE(CMirvane::GetRuvareBookPageInfo(strPath).isEmpty());
}

// The arguments of CMirvane::WriteCoordinateBook; the defaults make a good book.
struct BookArgs {
    // WriterRefusesWhatTheFormatCannotHold looks for this very name to see whether a refused call
    // left a file.
    QString strFile = QStringLiteral("x.dcb");
    QString strGuid = kGuid;
    // Each title starts with DCB, which the writer demands, and the three differ, so a mix-up of
    // languages shows.
    QList<QString> titles = {QStringLiteral("DCBa"), QStringLiteral("DCBb"),
                             QStringLiteral("DCBc")};
    QString strDate = QStringLiteral("2024-03-01");
    // Accepted from 1 to 1000.
    int nPages = 12;
    // Accepted from 1 to 65535. GetRuvareBookDPI returns this value.
    int nSpan = 100;
    // The number of bytes after the 1024-byte header; 0 is allowed.
    qsizetype nContent = 4096;
};

// Gives each test its own temporary folder, since GoogleTest creates a new fixture object per
// test. BuildTestPackage records the sounds it wrote in m_sounds and ExpectSamePackage compares
// against them, so a package must be built before it can be compared.
class MirvaneTest : public ::testing::Test {
protected:
    QString Path(const QString& strName) const { return m_dir.path() + u'/' + strName; }

    // Hands back the writer's answer without an expectation of its own, so that tests can use it
    // for refusals as well as for good books.
    bool Write(const BookArgs& args) const {
        return CMirvane::WriteCoordinateBook(Path(args.strFile), args.strGuid, args.titles,
                                             args.strDate, args.nPages, args.nSpan, args.nContent);
    }

    // A book with ordinary values, under strName.
    QString WriteBook(const QString& strName, qsizetype nContent = 4096) {
        // The readers' tests rely on the values below: 3 pages, span 100, and a different title
        // for each language.
        const QString strPath = Path(strName);
        EXPECT_TRUE(
            CMirvane::WriteCoordinateBook(strPath, kGuid,
                                          {QStringLiteral("DCB数学"), QStringLiteral("DCB數學"),
                                           QStringLiteral("DCBMathematics")},
                                          QStringLiteral("2024-03-01"), 3, 100, nContent));
        return strPath;
    }

    // The package of a small project, built as the authoring program builds it.
    QString BuildTestPackage(BookKind kind) {
        // The trailing slash matters: file names are appended to this string directly.
        const QString strFolder = Path(QStringLiteral("Project/"));
        EXPECT_TRUE(QDir().mkpath(strFolder + QStringLiteral("B")));
        EXPECT_TRUE(WriteTestFile(strFolder + QStringLiteral("Book.lmp"),
                                  "[CONFIG]\r\nBOOKNAME=My Book\r\n"
                                  "BOOKGUID={01234567-89AB-CDEF-0123-456789ABCDEF}\r\n"
                                  "BOOKOID=00009\r\n"));
        // Number 6 has a second sound in the folder B and number 4 has none, so both shapes of a
        // package entry occur. The sizes all differ.
        for (const auto& [strName, nSize] : {std::pair{QStringLiteral("title.mp3"), 300},
                                             std::pair{QStringLiteral("00004.mp3"), 1500},
                                             std::pair{QStringLiteral("00006.mp3"), 77},
                                             std::pair{QStringLiteral("B/00006.mp3"), 901}}) {
            // The key is the path relative to the project folder, which keeps "00006.mp3" and
            // "B/00006.mp3" apart.
            m_sounds[strName] = PatternBytes(nSize, nSize);
            EXPECT_TRUE(WriteTestFile(strFolder + strName, m_sounds[strName]));
        }
        CProject project;
        EXPECT_TRUE(project.Open(strFolder + QStringLiteral("Book.lmp")));
        CSilentProjectView view;
        // The source is taken from the project only after it has been opened and reloaded.
        project.Reload(view, false);
        const PackageSource source = PackageSourceOf(project, kind);
        // Each call writes to the same path, so a test that loops over several kinds has to finish
        // with one package before it builds the next.
        const QString strPackage = Path(QStringLiteral("book.dab"));
        CNoProgress progress;
        const Result result = BuildPackage(source, strPackage, progress);
        EXPECT_TRUE(result) << result.strError.toStdString();
        return strPackage;
    }

    // Reads a package and checks that it is the same package as the reference, sound for sound.
    void ExpectSamePackage(const QString& strPath, const QString& strReference) {
        // An ASSERT that fails in this helper leaves only the helper; the calling test is marked
        // as failed but goes on. The files are declared before the readers that get their
        // addresses, so they are destroyed after them.
        QFile file(strPath);
        QFile reference(strReference);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
        CPackageReader reader;
        CPackageReader expected;
        ASSERT_TRUE(reader.Read(&file)) << reader.ErrorString().toStdString();
        ASSERT_TRUE(expected.Read(&reference));
        EXPECT_EQ(reader.Header().kind, expected.Header().kind);
        EXPECT_EQ(reader.Header().strBookName, expected.Header().strBookName);
        EXPECT_EQ(reader.Header().strBookGuid, expected.Header().strBookGuid);
        EXPECT_EQ(reader.Header().nSpan, expected.Header().nSpan);
        // This has to stop the helper on a mismatch, because the loop uses one index for both
        // lists.
        ASSERT_EQ(reader.Entries().size(), expected.Entries().size());
        for (qsizetype i = 0; i < reader.Entries().size(); ++i) {
            const PackageEntry& entry = reader.Entries()[i];
            SCOPED_TRACE(entry.nOid);
            EXPECT_EQ(entry.nOid, expected.Entries()[i].nOid);
            // Turns the number back into the file name used by BuildTestPackage: 6 becomes
            // "00006.mp3". A number without a recorded file looks up an empty array, so its sound
            // must read as empty.
            const QString strName =
                QStringLiteral("%1.mp3").arg(entry.nOid, 5, 10, QLatin1Char('0'));
            EXPECT_EQ(reader.ReadSound(entry.first), m_sounds.value(strName));
            // The second sound is optional and may also refer to the same place as the first. Only
            // a second sound of its own is compared with the file from B.
            if (entry.second && *entry.second != entry.first) {
                EXPECT_EQ(reader.ReadSound(*entry.second),
                          m_sounds.value(QStringLiteral("B/") + strName));
            }
        }
        EXPECT_EQ(reader.ReadCover(), m_sounds.value(QStringLiteral("title.mp3")));
    }

    // Deletes the folder with its contents when the fixture is destroyed.
    QTemporaryDir m_dir;
    QHash<QString, QByteArray> m_sounds;
};

} // namespace

// Writes each set of values and reads it back, with the smallest and largest values the format
// takes among them.
TEST_F(MirvaneTest, EveryFieldRoundTrips) {
    const struct {
        const char* pName;
        // A plain function pointer is enough because the lambdas capture nothing. Each one alters
        // a fresh BookArgs, so a case names just what differs from a good book.
        void (*change)(BookArgs&);
    } cases[] = {
        {"ordinary", [](BookArgs&) {}},
        {"smallest values, no content",
         [](BookArgs& a) {
             // '!' is the lowest character allowed in an identifier; the space just below it is
             // refused.
             a.strGuid = QString(32, u'!');
             // One title that is not empty is enough, and it need not be the first.
             a.titles = {QString(), QString(), QStringLiteral("DCB")};
             a.strDate.clear();
             a.nPages = 1;
             a.nSpan = 1;
             a.nContent = 0;
         }},
        {"largest values",
         [](BookArgs& a) {
             // '~' is the highest printable ASCII character, the other end of the allowed range.
             a.strGuid = QString(32, u'~');
             a.titles[0] = QStringLiteral("DCB") + QString(31, QChar(0x4E66)); // 3 + 93 bytes
             // 3 + 93 = 96 bytes, the whole field, so no terminating zero fits behind the title.
             a.titles[1] = QStringLiteral("DCB") + QString(93, u'x');
             // 16 characters fill the date field completely; the reader must stop at the end of
             // the field and not run on into the first title at offset 64.
             a.strDate = QStringLiteral("0123456789abcdef");
             a.nPages = 1000;
             a.nSpan = 65535;
             a.nContent = 200000;
         }},
        {"one title only", [](BookArgs& a) { a.titles = {QStringLiteral("DCB一")}; }},
        {"Chinese titles",
         [](BookArgs& a) {
             a.titles = {QStringLiteral("DCB数学"), QStringLiteral("DCB數學"),
                         QStringLiteral("DCBMaths")};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        BookArgs args;
        c.change(args);
        // The cases reuse one file name. The case with 200000 bytes of content is followed by one
        // with 4096, so the size check below also shows that a rewrite leaves no tail of the
        // longer file.
        const QString strPath = Path(args.strFile);
        ASSERT_TRUE(Write(args));
        EXPECT_EQ(QFileInfo(strPath).size(), 1024 + args.nContent);
        EXPECT_EQ(CMirvane::GetCustomBookGuid(strPath), args.strGuid);
        for (int i = 0; i < args.titles.size(); ++i) {
            // For an empty title the reader answers with a fallback, which
            // TitlesPerLanguageAndFallback covers.
            if (!args.titles[i].isEmpty()) {
                EXPECT_EQ(CMirvane::GetCustomBookTitle(strPath, i), args.titles[i]) << i;
            }
        }
        EXPECT_EQ(CMirvane::GetCustomBookDate(strPath), args.strDate);
        EXPECT_EQ(CMirvane::GetRuvareBookPages(strPath), args.nPages);
        EXPECT_EQ(CMirvane::GetRuvareBookDPI(strPath), args.nSpan);
        // A new book is not prepared for a pen yet, but it already has a page table, made up of
        // 150 zeros.
        EXPECT_EQ(CMirvane::GetPreparedFor(strPath), std::nullopt);
        EXPECT_EQ(CMirvane::GetRuvareBookPageInfo(strPath), QList<std::int32_t>(150, 0));
    }
}

// The bytes agree with docs/book-format.md, so that other tools can rely on the document.
TEST_F(MirvaneTest, HeaderLayout) {
    const QString strPath = WriteBook(QStringLiteral("book.dcb"), 10);
    const QByteArray bytes = ReadTestFile(strPath);
    // A shorter file must stop the test here, because the checks below index fixed offsets. 1024
    // header bytes and 10 of content make 1034.
    ASSERT_EQ(bytes.size(), 1034);
    EXPECT_EQ(bytes.left(4), QByteArray("LXCB"));
    EXPECT_EQ(U32(bytes, 4), 1u);
    // The fields follow one another without gaps: 4 bytes of magic, 4 of version, 32 of
    // identifier, 4 of pages, 4 of span, 16 of date and three titles of 96 bytes end at 352.
    EXPECT_EQ(bytes.mid(8, 32), kGuid.toLatin1());
    EXPECT_EQ(U32(bytes, 40), 3u);
    EXPECT_EQ(U32(bytes, 44), 100u);
    EXPECT_EQ(bytes.mid(48, 16), Field("2024-03-01", 16));
    // Field sizes count UTF-8 bytes and not characters: this title has 5 characters but takes 3 +
    // 2 * 3 = 9 bytes, followed by 87 zeros.
    EXPECT_EQ(bytes.mid(64, 96), Field(QStringLiteral("DCB数学").toUtf8(), 96));
    EXPECT_EQ(bytes.mid(160, 96), Field(QStringLiteral("DCB數學").toUtf8(), 96));
    EXPECT_EQ(bytes.mid(256, 96), Field("DCBMathematics", 96));
    // The remaining 672 bytes are the room for preparation, 72 bytes for the pen and 150 * 4 = 600
    // for the page table. They stay zero until they are set.
    EXPECT_EQ(bytes.mid(352, 1024 - 352), QByteArray(1024 - 352, '\0'));

    ASSERT_NE(CMirvane::SetSmartBookInfo(strPath, QStringLiteral("7F3A09C2"), 12), 0);
    QList<std::int32_t> table(150, 0);
    // Only the first and the last entry are set, which pins both ends of the table: the last one
    // lies at 424 + 149 * 4 = 1020, in the final four bytes of the header.
    table[0] = 650;
    table[149] = -2;
    ASSERT_NE(CMirvane::SetRuvareBookPageInfo(strPath, table), 0);
    const QByteArray prepared = ReadTestFile(strPath);
    EXPECT_EQ(prepared.mid(352, 4), QByteArray("PREP"));
    EXPECT_EQ(U32(prepared, 356), 12u);
    EXPECT_EQ(prepared.mid(360, 64), Field("7F3A09C2", 64));
    EXPECT_EQ(U32(prepared, 424), 650u);
    // -2 is stored in two's complement.
    EXPECT_EQ(U32(prepared, 424 + 149 * 4), 0xFFFFFFFEu);
    // Everything before the preparation block and after the header must come through both calls
    // unchanged.
    EXPECT_EQ(prepared.left(352), bytes.left(352));
    EXPECT_EQ(prepared.mid(1024), bytes.mid(1024));
}

// The reader tries the title of the language asked for, then the English one at index 2, then the
// first title that is not empty. An index outside 0 to 2 goes straight to English.
TEST_F(MirvaneTest, TitlesPerLanguageAndFallback) {
    const QString chs = QStringLiteral("DCB数学");
    const QString cht = QStringLiteral("DCB數學");
    const QString eng = QStringLiteral("DCBMaths");
    const struct {
        const char* pName;
        QList<QString> titles;
        int nLanguage;
        QString strExpected;
    } cases[] = {
        {"Simplified Chinese", {chs, cht, eng}, 0, chs},
        {"Traditional Chinese", {chs, cht, eng}, 1, cht},
        {"English", {chs, cht, eng}, 2, eng},
        {"another index takes English", {chs, cht, eng}, 3, eng},
        {"a negative index takes English", {chs, cht, eng}, -1, eng},
        {"a large index takes English", {chs, cht, eng}, INT_MAX, eng},
        {"missing Chinese takes English", {QString(), cht, eng}, 0, eng},
        {"missing Traditional takes English", {chs, QString(), eng}, 1, eng},
        {"no English: first title", {QString(), cht, QString()}, 2, cht},
        {"no English, another index: first title", {chs, cht, QString()}, 7, chs},
        {"only Simplified Chinese", {chs}, 1, chs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        const QString strPath = Path(QStringLiteral("book.dcb"));
        // A shorter list is allowed and leaves the other titles empty. Apart from the identifier,
        // the remaining arguments are the smallest the writer accepts.
        ASSERT_TRUE(CMirvane::WriteCoordinateBook(strPath, kGuid, c.titles, {}, 1, 1, 0));
        EXPECT_EQ(CMirvane::GetCustomBookTitle(strPath, c.nLanguage), c.strExpected);
    }
}

// The readers check each field on its own: a page count or span out of range reads as 0, while the
// identifier, the date and the other fields still give their values.
TEST_F(MirvaneTest, ADamagedFieldDoesNotHideTheOthers) {
    const QByteArray book = ReadTestFile(WriteBook(QStringLiteral("good.dcb")));
    const struct {
        const char* pName;
        // Offset 40 holds the page count, 44 the span and 256 the English title.
        qsizetype nAt;
        // Byte strings that contain zeros are given with their length, as a plain literal would
        // end at the first zero.
        QByteArray bytes;
        int nPages;
        int nSpan;
        QString strEnglish;
    } cases[] = {
        {"no pages", 40, QByteArray(4, '\0'), 0, 100, QStringLiteral("DCBMathematics")},
        {"1001 pages", 40, QByteArray("\xE9\x03\x00\x00", 4), 0, 100,
         QStringLiteral("DCBMathematics")},
        {"negative pages", 40, QByteArray(4, '\xFF'), 0, 100, QStringLiteral("DCBMathematics")},
        {"span 0", 44, QByteArray(4, '\0'), 3, 0, QStringLiteral("DCBMathematics")},
        {"span 65536", 44, QByteArray("\x00\x00\x01\x00", 4), 3, 0,
         QStringLiteral("DCBMathematics")},
        {"English title without its prefix: the first title", 256, QByteArray("XYZ"), 3, 100,
         QStringLiteral("DCB数学")},
        {"a full title field without a terminating zero", 256, "DCB" + QByteArray(93, 'q'), 3, 100,
         QStringLiteral("DCB") + QString(93, u'q')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        QByteArray damaged = book;
        // The replacement is as long as what it replaces, so the later fields keep their offsets.
        // XYZ overwrites just the prefix and makes the title "XYZMathematics", which the reader
        // then passes over for the first title.
        damaged.replace(c.nAt, c.bytes.size(), c.bytes);
        const QString strPath = Path(QStringLiteral("damaged.dcb"));
        ASSERT_TRUE(WriteTestFile(strPath, damaged));
        EXPECT_EQ(CMirvane::GetCustomBookGuid(strPath), kGuid);
        EXPECT_EQ(CMirvane::GetRuvareBookPages(strPath), c.nPages);
        EXPECT_EQ(CMirvane::GetRuvareBookDPI(strPath), c.nSpan);
        EXPECT_EQ(CMirvane::GetCustomBookTitle(strPath, 2), c.strEnglish);
        EXPECT_EQ(CMirvane::GetCustomBookDate(strPath), QStringLiteral("2024-03-01"));
    }
}

TEST_F(MirvaneTest, WriterRefusesWhatTheFormatCannotHold) {
    // For the last case, where the target path is an existing folder.
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("folder"))));
    // Several cases overstep a limit by exactly one: 31 and 33 characters for 32, a title of 4 +
    // 93 = 97 bytes for 96, a date of 17 for 16, 1001 pages for 1000 and a span of 65536 for
    // 65535.
    const struct {
        const char* pName;
        void (*change)(BookArgs&);
    } cases[] = {
        {"31 characters", [](BookArgs& a) { a.strGuid.chop(1); }},
        {"33 characters", [](BookArgs& a) { a.strGuid += u'0'; }},
        {"a space in the identifier", [](BookArgs& a) { a.strGuid[31] = u' '; }},
        {"a zero in the identifier", [](BookArgs& a) { a.strGuid[31] = QChar(0); }},
        {"non-ASCII identifier", [](BookArgs& a) { a.strGuid[0] = QChar(0xE9); }},
        {"four titles", [](BookArgs& a) { a.titles.append(QStringLiteral("DCBd")); }},
        {"only empty titles",
         [](BookArgs& a) {
             a.titles = {{}, {}, {}};
         }},
        {"no titles at all", [](BookArgs& a) { a.titles.clear(); }},
        {"title without prefix", [](BookArgs& a) { a.titles[1] = QStringLiteral("Maths"); }},
        {"title of 97 bytes", [](BookArgs& a) { a.titles[2] += QString(93, u'x'); }},
        {"title with a zero", [](BookArgs& a) { a.titles[0] += QChar(0); }},
        {"date of 17 bytes", [](BookArgs& a) { a.strDate = QString(17, u'1'); }},
        {"no pages", [](BookArgs& a) { a.nPages = 0; }},
        {"negative pages", [](BookArgs& a) { a.nPages = -3; }},
        {"1001 pages", [](BookArgs& a) { a.nPages = 1001; }},
        {"span 0", [](BookArgs& a) { a.nSpan = 0; }},
        {"span 65536", [](BookArgs& a) { a.nSpan = 65536; }},
        {"negative content", [](BookArgs& a) { a.nContent = -1; }},
        {"missing folder", [](BookArgs& a) { a.strFile = QStringLiteral("no/such/x.dcb"); }},
        {"a folder", [](BookArgs& a) { a.strFile = QStringLiteral("folder"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        BookArgs args;
        c.change(args);
        EXPECT_FALSE(Write(args));
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("x.dcb"))));
    }
    // Hidden files are listed as well, so a temporary file left behind by a refused write would
    // show up here.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // The unchanged arguments do make a book: each case failed for its one change.
    EXPECT_TRUE(Write(BookArgs()));
}

TEST_F(MirvaneTest, BrokenInputsGiveTheFailureResults) {
    const QByteArray book = ReadTestFile(WriteBook(QStringLiteral("good.dcb")));
    ASSERT_EQ(book.size(), 1024 + 4096);
    QByteArray wrongMagic = book;
    wrongMagic[0] = 'M';
    QByteArray wrongVersion = book;
    // Byte 4 is the low byte of the version, so this book claims version 2.
    wrongVersion[4] = 2;
    QByteArray zeroInGuid = book;
    // The identifier starts at offset 8. The three damaged ones have their bad byte in the middle,
    // at the last place and at the first, so a check that skips an end of the field would be
    // noticed.
    zeroInGuid[8 + 17] = '\0';
    QByteArray spaceInGuid = book;
    spaceInGuid[8 + 31] = ' ';
    QByteArray highByteInGuid = book;
    highByteInGuid[8] = '\x80';
    // The name ends like a prepared book's, so the refusal has to come from its being a folder.
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("folder.dcs"))));

    const struct {
        const char* pName;
        QString strFile;
        std::optional<QByteArray> bytes; // nullopt: not written by the case
    } cases[] = {
        {"missing file", QStringLiteral("missing.dcs"), std::nullopt},
        {"empty path", QString(), std::nullopt},
        {"a folder", QStringLiteral("folder.dcs"), std::nullopt},
        {"empty file", QStringLiteral("empty.dcs"), QByteArray()},
        {"1023 bytes", QStringLiteral("short.dcs"), book.left(1023)},
        {"wrong magic", QStringLiteral("magic.dcs"), wrongMagic},
        {"unknown version", QStringLiteral("version.dcs"), wrongVersion},
        {"identifier with a zero byte", QStringLiteral("zero.dcs"), zeroInGuid},
        {"identifier with a space", QStringLiteral("space.dcs"), spaceInGuid},
        {"identifier with a byte above ASCII", QStringLiteral("high.dcs"), highByteInGuid},
        {"random garbage", QStringLiteral("garbage.dcs"), PatternBytes(5000, 3)},
        {"all zero", QStringLiteral("allzero.dcs"), QByteArray(2048, '\0')},
        {"all 0xFF", QStringLiteral("ff.dcs"), QByteArray(2048, '\xFF')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        // Path would turn an empty name into the path of the temporary folder, which is a
        // different case from an empty path.
        const QString strPath = c.strFile.isEmpty() ? QString() : Path(c.strFile);
        if (c.bytes) {
            ASSERT_TRUE(WriteTestFile(strPath, *c.bytes));
        }
        ExpectNoBook(strPath);
        EXPECT_EQ(CMirvane::GetPreparedFor(strPath), std::nullopt);
        // The arguments are good ones, so the 0 can only be due to the file.
        EXPECT_EQ(CMirvane::SetSmartBookInfo(strPath, QStringLiteral("7F3A09C2"), 1), 0);
        EXPECT_EQ(CMirvane::SetRuvareBookPageInfo(strPath, QList<std::int32_t>(150, 1)), 0);
        if (c.bytes) {
            // Compared after both setters have run, so it covers a partial write by either of
            // them.
            EXPECT_EQ(ReadTestFile(strPath), *c.bytes);
        } else if (!c.strFile.isEmpty()) {
            // The setters must not create a missing file. The check holds for the folder case too,
            // since a folder is not a file.
            EXPECT_FALSE(QFileInfo(strPath).isFile());
        }
    }
}

// Runs a series of preparations on one copy. Each step starts from what the previous ones left, so
// an accepted step also proves that it replaces the older value completely.
TEST_F(MirvaneTest, PreparingACoordinateBook) {
    const QString strBook = WriteBook(QStringLiteral("book.dcb"));
    const QString strCopy = Path(QStringLiteral("007.dcs"));
    ASSERT_TRUE(QFile::copy(strBook, strCopy));
    const QByteArray original = ReadTestFile(strCopy);

    // The check value may take up to 64 bytes of UTF-8, may be empty and must not contain a zero.
    // The title number of a book runs from 1 to 999.
    const struct {
        const char* pName;
        QString strCheckNum;
        int nTitleNumber;
        bool bOk;
    } steps[] = {
        {"first preparation", QString(64, u'A'), 7, true},
        {"another pen and number replaces it all", QStringLiteral("7F3A09C2"), 999, true},
        {"the lowest number", QStringLiteral("校验"), 1, true},
        {"a pen without a check value", QString(), 5, true},
        {"number 0", QStringLiteral("X"), 0, false},
        {"number 1000", QStringLiteral("X"), 1000, false},
        {"a negative number", QStringLiteral("X"), -7, false},
        {"check value of 65 bytes", QString(65, u'A'), 3, false},
        {"check value with a zero", QStringLiteral("AB") + QChar(0) + u'C', 3, false},
    };
    PreparedFor last;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.pName);
        // Taken anew for each step, because a refused step must keep the latest preparation and
        // not the state at the start.
        const QByteArray before = ReadTestFile(strCopy);
        const int nResult =
            CMirvane::SetSmartBookInfo(strCopy, step.strCheckNum, step.nTitleNumber);
        if (!step.bOk) {
            EXPECT_EQ(nResult, 0);
            EXPECT_EQ(ReadTestFile(strCopy), before);
            continue;
        }
        EXPECT_NE(nResult, 0);
        const std::optional<PreparedFor> prepared = CMirvane::GetPreparedFor(strCopy);
        ASSERT_TRUE(prepared.has_value());
        EXPECT_EQ(prepared->strCheckNum, step.strCheckNum);
        EXPECT_EQ(prepared->nTitleNumber, step.nTitleNumber);
        last = *prepared;
        // Only the preparation block changed; the book reads as before.
        const QByteArray after = ReadTestFile(strCopy);
        ASSERT_EQ(after.size(), original.size());
        // The block takes bytes 352 to 423. The page table behind it at 424 belongs to the part
        // that must not change.
        EXPECT_EQ(after.left(352), original.left(352));
        EXPECT_EQ(after.mid(424), original.mid(424));
        EXPECT_EQ(CMirvane::GetCustomBookGuid(strCopy), kGuid);
        EXPECT_EQ(CMirvane::GetCustomBookTitle(strCopy, 2), QStringLiteral("DCBMathematics"));
        EXPECT_EQ(CMirvane::GetRuvareBookPages(strCopy), 3);
    }
    // The accepted steps end with the one that has an empty check value and number 5. An empty
    // check value still counts as prepared, unlike the nullopt of a book that was never prepared.
    EXPECT_EQ(last.strCheckNum, QString());
    EXPECT_EQ(last.nTitleNumber, 5);
    // The book it was copied from is untouched.
    EXPECT_EQ(CMirvane::GetPreparedFor(strBook), std::nullopt);
}

TEST_F(MirvaneTest, PreparingAPackageKeepsItReadable) {
    for (BookKind kind : {BOOK_SMART, BOOK_SMART_DIGLOSSIA, BOOK_LABEL, BOOK_LABEL_EX}) {
        SCOPED_TRACE(BookKindName(kind).toStdString());
        const QString strPackage = BuildTestPackage(kind);
        const QString strCopy = Path(QStringLiteral("001.das"));
        // QFile::copy does not overwrite, so the copy made for the previous kind has to go first.
        QFile::remove(strCopy);
        ASSERT_TRUE(QFile::copy(strPackage, strCopy));
        const QByteArray original = ReadTestFile(strCopy);
        // The 100 bytes from offset 100 are filled with 0xFF in a new package; the preparation
        // goes there.
        EXPECT_EQ(original.mid(100, 100), QByteArray(100, '\xFF'));
        EXPECT_EQ(CMirvane::GetPreparedFor(strCopy), std::nullopt);
        // A package is no coordinate book.
        ExpectNoBook(strCopy);

        // 100 is the highest title number for a package, where a book takes up to 999. Number 101
        // is refused further down.
        ASSERT_NE(CMirvane::SetSmartBookInfo(strCopy, QStringLiteral("7F3A09C2"), 100), 0);
        std::optional<PreparedFor> prepared = CMirvane::GetPreparedFor(strCopy);
        ASSERT_TRUE(prepared.has_value());
        EXPECT_EQ(prepared->strCheckNum, QStringLiteral("7F3A09C2"));
        EXPECT_EQ(prepared->nTitleNumber, 100);
        const QByteArray after = ReadTestFile(strCopy);
        ASSERT_EQ(after.size(), original.size());
        EXPECT_EQ(after.left(100), original.left(100));
        EXPECT_EQ(after.mid(100, 4), QByteArray("PREP"));
        EXPECT_EQ(U32(after, 104), 100u);
        EXPECT_EQ(after.mid(108, 64), Field("7F3A09C2", 64));
        // The block ends at 100 + 72 = 172, so the last 28 filler bytes of the area stay 0xFF too.
        EXPECT_EQ(after.mid(172), original.mid(172));
        ExpectSamePackage(strCopy, strPackage);

        // Again, for another pen and number: nothing of the first remains.
        ASSERT_NE(CMirvane::SetSmartBookInfo(strCopy, QStringLiteral("B"), 1), 0);
        prepared = CMirvane::GetPreparedFor(strCopy);
        ASSERT_TRUE(prepared.has_value());
        EXPECT_EQ(prepared->strCheckNum, QStringLiteral("B"));
        EXPECT_EQ(prepared->nTitleNumber, 1);
        // Shows that the rest of the longer "7F3A09C2" was overwritten with zeros.
        EXPECT_EQ(ReadTestFile(strCopy).mid(108, 64), Field("B", 64));
        ExpectSamePackage(strCopy, strPackage);

        // Refusals leave the package as it was.
        const QByteArray prepared1 = ReadTestFile(strCopy);
        EXPECT_EQ(CMirvane::SetSmartBookInfo(strCopy, QStringLiteral("C"), 101), 0);
        EXPECT_EQ(CMirvane::SetSmartBookInfo(strCopy, QStringLiteral("C"), 0), 0);
        // Only books have a page table, so even a list of the right length is refused for a
        // package.
        EXPECT_EQ(CMirvane::SetRuvareBookPageInfo(strCopy, QList<std::int32_t>(150, 9)), 0);
        EXPECT_EQ(ReadTestFile(strCopy), prepared1);

        // A truncated copy is no package any more.
        const QString strTruncated = Path(QStringLiteral("002.das"));
        // One missing byte at the end is enough for the file to be refused, so a copy that was cut
        // off is not prepared.
        ASSERT_TRUE(WriteTestFile(strTruncated, original.left(original.size() - 1)));
        EXPECT_EQ(CMirvane::SetSmartBookInfo(strTruncated, QStringLiteral("C"), 2), 0);
        EXPECT_EQ(ReadTestFile(strTruncated), original.left(original.size() - 1));
        EXPECT_EQ(CMirvane::GetPreparedFor(strTruncated), std::nullopt);
    }
}

// A label package's name starts at offset 0, so its first bytes can look like a book header: it
// must still be prepared as a package, or the book's block would be written over its header.
TEST_F(MirvaneTest, ALabelPackageWhoseNameLooksLikeABookIsAPackage) {
    for (BookKind kind : {BOOK_LABEL, BOOK_LABEL_EX}) {
        SCOPED_TRACE(BookKindName(kind).toStdString());
        const QString strPackage = BuildTestPackage(kind);
        // Magic, version 1 and an identifier over the name bytes: the package reader does not
        // look inside a name, so the file is still the same package.
        QByteArray lookalike = "LXCB" + QByteArray("\x01\x00\x00\x00", 4) + kGuid.toLatin1();
        // The lookalike is 4 + 4 + 32 = 40 bytes long, so it stays clear of the preparation area
        // at 100.
        QByteArray original = ReadTestFile(strPackage);
        original.replace(0, lookalike.size(), lookalike);
        ASSERT_TRUE(WriteTestFile(strPackage, original));
        {
            // The inner scope closes the file again before CMirvane has to write to it.
            QFile file(strPackage);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            CPackageReader reader;
            ASSERT_TRUE(reader.Read(&file)) << reader.ErrorString().toStdString();
        }
        ExpectNoBook(strPackage);
        ASSERT_NE(CMirvane::SetSmartBookInfo(strPackage, QStringLiteral("P"), 50), 0);
        const QByteArray after = ReadTestFile(strPackage);
        EXPECT_EQ(after.left(100), original.left(100));
        // Taken for a book, the file would have received the block at 352 instead.
        EXPECT_EQ(after.mid(100, 4), QByteArray("PREP"));
        EXPECT_EQ(after.mid(172), original.mid(172));
        const std::optional<PreparedFor> prepared = CMirvane::GetPreparedFor(strPackage);
        ASSERT_TRUE(prepared.has_value());
        EXPECT_EQ(prepared->nTitleNumber, 50);
        EXPECT_EQ(CMirvane::SetRuvareBookPageInfo(strPackage, QList<std::int32_t>(150, 1)), 0);
        EXPECT_EQ(ReadTestFile(strPackage), after);
    }
}

TEST_F(MirvaneTest, StoringThePageTable) {
    const QString strCopy = WriteBook(QStringLiteral("001.dcs"));
    // The copy is prepared first so that the test can show the table and the preparation do not
    // disturb each other.
    ASSERT_NE(CMirvane::SetSmartBookInfo(strCopy, QStringLiteral("7F3A09C2"), 3), 0);
    const QByteArray prepared = ReadTestFile(strCopy);

    // A book of 3 pages and span 100 on papers 1, 2 and 3: values the caller worked out.
    QList<std::int32_t> table(150, 0);
    table[0] = 650;
    table[1] = 753;
    table[2] = 856;
    ASSERT_NE(CMirvane::SetRuvareBookPageInfo(strCopy, table), 0);
    EXPECT_EQ(CMirvane::GetRuvareBookPageInfo(strCopy), table);
    const QByteArray stored = ReadTestFile(strCopy);
    // The first 424 bytes include the preparation block, so setting the table must keep the pen
    // and the number.
    EXPECT_EQ(stored.left(424), prepared.left(424));
    EXPECT_EQ(stored.mid(1024), prepared.mid(1024));

    // Every entry is stored as given, negative ones and the extremes too.
    QList<std::int32_t> full;
    // Runs from -70000000 to 149 * 1000003 - 70000000 = 79000447, which fits into 32 bits. The
    // first 70 entries are negative, and no two of these values are equal, so swapped entries
    // would show.
    for (int i = 0; i < 150; ++i)
        full.append(i * 1000003 - 70000000);
    full[10] = INT32_MIN;
    full[11] = INT32_MAX;
    full[12] = -1;
    ASSERT_NE(CMirvane::SetRuvareBookPageInfo(strCopy, full), 0);
    EXPECT_EQ(CMirvane::GetRuvareBookPageInfo(strCopy), full);
    const std::optional<PreparedFor> still = CMirvane::GetPreparedFor(strCopy);
    ASSERT_TRUE(still.has_value());
    EXPECT_EQ(still->nTitleNumber, 3);

    const QByteArray before = ReadTestFile(strCopy);
    // A list must have exactly 150 entries; shorter ones are not padded and longer ones are not
    // cut.
    for (qsizetype nSize : {0, 1, 149, 151, 300}) {
        SCOPED_TRACE(nSize);
        EXPECT_EQ(CMirvane::SetRuvareBookPageInfo(strCopy, QList<std::int32_t>(nSize, 5)), 0);
        EXPECT_EQ(ReadTestFile(strCopy), before);
    }
}

// Root writes to files whatever their mode, so for root the copy lies on a read-only mount.
TEST_F(MirvaneTest, AReadOnlyCopyIsRefusedAndUnchanged) {
    const QString strBook = WriteBook(QStringLiteral("book.dcb"));
    const QString strPackage = BuildTestPackage(BOOK_SMART);
    QString strFolder = Path(QStringLiteral("pen"));
    // The copies are put into the folder while it can still be written to; it or they become
    // read-only only afterwards.
    ASSERT_TRUE(QDir().mkpath(strFolder));
    ASSERT_TRUE(QFile::copy(strBook, strFolder + QStringLiteral("/001.dcs")));
    ASSERT_TRUE(QFile::copy(strPackage, strFolder + QStringLiteral("/002.das")));

    // The guard below keeps a pointer into this array, so the array is declared first and
    // destroyed last.
    const QByteArray mountPoint = QFile::encodeName(strFolder);
    // Unmounts when the test ends, on early returns too, and before the fixture deletes the
    // temporary folder. While the pointer is null the deleter is not called.
    std::unique_ptr<const char, void (*)(const char*)> unmount(nullptr, [](const char*) {});
    if (::geteuid() == 0) {
        const QString strSource = Path(QStringLiteral("source"));
        // The files move to another folder and are mounted back under the old name, so the checks
        // below use the same paths in both branches.
        ASSERT_TRUE(QDir().rename(strFolder, strSource));
        ASSERT_TRUE(QDir().mkpath(strFolder));
        // Mounting can be denied even to root, for instance in a container. The test is then
        // skipped, since nothing else would hold root back from writing.
        if (::mount(QFile::encodeName(strSource).constData(), mountPoint.constData(), nullptr,
                    MS_BIND, nullptr) != 0)
            GTEST_SKIP() << "running as root and cannot mount a read-only folder here";
        // The guard is set before the next step, so a failed remount still leads to an unmount.
        unmount = {mountPoint.constData(), [](const char* p) { ::umount(p); }};
        // Linux ignores the read-only flag when a bind mount is first made, so it takes this
        // second call to apply it.
        ASSERT_EQ(::mount(nullptr, mountPoint.constData(), nullptr,
                          MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr),
                  0);
    } else {
        for (const char* pName : {"/001.dcs", "/002.das"})
            ASSERT_TRUE(QFile::setPermissions(strFolder + QLatin1String(pName),
                                              QFile::ReadOwner | QFile::ReadGroup));
    }
    for (const char* pName : {"/001.dcs", "/002.das"}) {
        SCOPED_TRACE(pName);
        const QString strCopy = strFolder + QLatin1String(pName);
        const QByteArray before = ReadTestFile(strCopy);
        // If the copy could not be read, both byte arrays would be empty and the comparison below
        // would pass without proving anything.
        ASSERT_FALSE(before.isEmpty());
        EXPECT_EQ(CMirvane::SetSmartBookInfo(strCopy, QStringLiteral("7F3A09C2"), 4), 0);
        EXPECT_EQ(CMirvane::SetRuvareBookPageInfo(strCopy, QList<std::int32_t>(150, 4)), 0);
        EXPECT_EQ(ReadTestFile(strCopy), before);
        EXPECT_EQ(CMirvane::GetPreparedFor(strCopy), std::nullopt);
    }
    // Reading needs no write access.
    EXPECT_EQ(CMirvane::GetCustomBookGuid(strFolder + QStringLiteral("/001.dcs")), kGuid);
}

// Damaged files of every shape: nothing may crash, and an identifier is whole or absent.
TEST_F(MirvaneTest, RandomMutationsNeverCrash) {
    // With 64 bytes of content the file has 1088 bytes, so most random positions fall into the
    // header.
    const QByteArray book = ReadTestFile(WriteBook(QStringLiteral("good.dcb"), 64));
    const QString strPath = Path(QStringLiteral("mutant.dcs"));
    // The fixed seed makes each run produce the same files, so the round number in a failure
    // message is enough to find the case again.
    std::mt19937 random(20240301);
    // Gives a number from 0 to n - 1. For n = 0 it gives 0 instead of dividing by zero, which
    // happens once a file has been cut to nothing, so code that indexes with the result must check
    // for an empty array itself.
    auto Below = [&](qsizetype n) {
        return static_cast<qsizetype>(random() %
                                      static_cast<std::uint32_t>(std::max<qsizetype>(n, 1)));
    };
    int nStillBooks = 0;
    for (int nRound = 0; nRound < 3000; ++nRound) {
        QByteArray bytes = book;
        const int nChanges = 1 + static_cast<int>(Below(6));
        for (int i = 0; i < nChanges; ++i) {
            switch (Below(5)) {
            case 0: // one byte, mostly in the header
                // In three of four cases the position is limited to the first 1024 bytes, where a
                // change can affect a field.
                if (!bytes.isEmpty())
                    bytes[Below(Below(4) ? std::min<qsizetype>(1024, bytes.size())
                                         : bytes.size())] = static_cast<char>(random());
                break;
            case 1: // one bit
                if (!bytes.isEmpty())
                    bytes[Below(bytes.size())] ^= static_cast<char>(1 << Below(8));
                break;
            case 2: { // a run of zero or 0xFF bytes, inside the file
                const qsizetype nAt = Below(bytes.size());
                // Keeps the run inside the file: from position 1080 of 1088 at most 8 bytes are
                // changed. For an empty file the size becomes 0 and the loop does nothing.
                const qsizetype nSize = std::min(Below(64), bytes.size() - nAt);
                const char c = Below(2) ? '\0' : '\xFF';
                for (qsizetype j = 0; j < nSize; ++j)
                    bytes[nAt + j] = c;
                break;
            }
            case 3: // cut short
                // The + 1 lets the full size come up as well, in which case nothing is cut.
                bytes.truncate(Below(bytes.size() + 1));
                break;
            default: // an extreme number in one of the header's numbers
                // An earlier change in the same round may have cut the file. The highest slot
                // starts at 4 * 255 = 1020 and ends exactly at 1024.
                if (bytes.size() >= 1024) {
                    // Zero, the signed and unsigned extremes, and values next to the limits: 1000
                    // pages is allowed and 1001 is not, and 65536 is the first span too large.
                    const std::uint32_t values[] = {0,          1,    0x7FFFFFFF, 0x80000000,
                                                    0xFFFFFFFF, 1000, 1001,       65536};
                    PutU32(bytes, 4 * Below(256), values[Below(8)]);
                }
                break;
            }
        }
        ASSERT_TRUE(WriteTestFile(strPath, bytes));
        const QString strGuid = CMirvane::GetCustomBookGuid(strPath);
        ASSERT_TRUE(strGuid.isEmpty() || strGuid.size() == 32)
            << nRound << ": " << strGuid.toStdString();
        nStillBooks += strGuid.isEmpty() ? 0 : 1;
        const int nPages = CMirvane::GetRuvareBookPages(strPath);
        EXPECT_TRUE(nPages >= 0 && nPages <= 1000) << nRound;
        // Asks for languages -1 to 3, so the fallback runs on damaged titles too. The results of
        // this and the next calls are not checked; they only have to return.
        CMirvane::GetCustomBookTitle(strPath, static_cast<int>(Below(5)) - 1);
        CMirvane::GetCustomBookDate(strPath);
        CMirvane::GetRuvareBookDPI(strPath);
        CMirvane::GetRuvareBookPageInfo(strPath);
        CMirvane::GetPreparedFor(strPath);
        // The setters come last because they may change the file. The next round writes it anew
        // from the good book.
        CMirvane::SetSmartBookInfo(strPath, QStringLiteral("7F3A09C2"),
                                   1 + static_cast<int>(Below(999)));
        CMirvane::SetRuvareBookPageInfo(strPath, QList<std::int32_t>(150, 1));
    }
    // The mutations are not all fatal, so the readers of a book's fields were exercised too.
    EXPECT_GT(nStillBooks, 100);
    // Some mutations must also have damaged the recognition of a book, or the rounds would have
    // tested little.
    EXPECT_LT(nStillBooks, 3000);
}

// The same for prepared packages, whose recognition runs the whole package reader.
TEST_F(MirvaneTest, RandomMutationsOfAPackageNeverCrash) {
    const QString strPackage = BuildTestPackage(BOOK_SMART_DIGLOSSIA);
    // Prepared before it is damaged, so the mutations can also hit the preparation block.
    ASSERT_NE(CMirvane::SetSmartBookInfo(strPackage, QStringLiteral("7F3A09C2"), 9), 0);
    const QByteArray package = ReadTestFile(strPackage);
    const QString strPath = Path(QStringLiteral("mutant.das"));
    std::mt19937 random(7);
    for (int nRound = 0; nRound < 1000; ++nRound) {
        QByteArray bytes = package;
        const int nChanges = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < nChanges; ++i) {
            // About half of the changes go into the first 1200 bytes, which include the
            // preparation block, and the rest anywhere. The package must therefore be at least
            // 1200 bytes long; cutting comes only after this loop.
            const qsizetype nAt = random() % 2 ? random() % 1200 : random() % bytes.size();
            bytes[nAt] = static_cast<char>(random());
        }
        // About one round in eight also cuts the file, by at least one byte, since the remainder
        // is always below the size.
        if (random() % 8 == 0)
            bytes.truncate(random() % bytes.size());
        ASSERT_TRUE(WriteTestFile(strPath, bytes));
        const std::optional<PreparedFor> prepared = CMirvane::GetPreparedFor(strPath);
        if (prepared) {
            // A damaged number must make the preparation absent and not be passed on: 1 to 100 is
            // the range for packages.
            EXPECT_TRUE(prepared->nTitleNumber >= 1 && prepared->nTitleNumber <= 100) << nRound;
        }
        const QString strGuid = CMirvane::GetCustomBookGuid(strPath);
        EXPECT_TRUE(strGuid.isEmpty() || strGuid.size() == 32) << nRound;
        // Lets the writing path run on the damaged package too; whether it accepts or refuses
        // depends on the damage.
        CMirvane::SetSmartBookInfo(strPath, QStringLiteral("X"), 2);
    }
}
