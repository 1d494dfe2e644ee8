/*
 * Builds packages from a small book project in a temporary folder and checks them two ways:
 * reading them back through CPackageReader, and comparing raw bytes at fixed offsets. The fixture
 * writes each sound to disk and keeps the same bytes in memory, so the expected content never
 * comes from the builder. A test adds its sounds first, then takes a PackageSource from the
 * project, then builds; files removed between the last two steps produce the failure cases.
 * ScanOidRange is tested directly on hand-made rows.
 */
#include "package/PackageBuilder.h"
#include "authoring/project/Project.h"
#include "package/PackageReader.h"
#include "platform/Corvex.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <sys/mount.h>

namespace {

// Records what a build shows.
class CRecordedProgress : public IBuildProgress {
public:
    // Counts and texts are never reset, so they add up over all builds of one test.
    void SetRange(int nMax) override { m_nMax = nMax; }
    void StepIt() override { ++m_nSteps; }
    void SetDetailText(const QString& strText) override { m_texts.append(strText); }
    void PumpMessages() override { ++m_nPumps; }
    // Stays -1 until a build calls SetRange, which a range of 0 rows could not show.
    int m_nMax = -1;
    int m_nSteps = 0;
    int m_nPumps = 0;
    QStringList m_texts;
};

// Reads four bytes as a little-endian number: 18 04 00 00 (hex) gives 0x418 = 1048. The loop
// starts at the highest byte, and the cast keeps bytes of 0x80 and above from being sign-extended
// into the result. The caller must leave at least four bytes from nAt on.
std::uint32_t U32(const QByteArray& bytes, qsizetype nAt) {
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | static_cast<unsigned char>(bytes[nAt + i]);
    return n;
}

// Each test gets its own temporary directory, with the project in Book/ and the package beside it.
// Group A sounds lie directly in Book/, group B sounds in Book/B/ under the same file names.
class PackageBuilderTest : public ::testing::Test {
protected:
    // Ends in a slash, so callers append a file name or "B/..." directly.
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }
    QString Output() const { return m_dir.path() + QStringLiteral("/out.dab"); }

    void SetUp() override {
        // Creates Book/ and Book/B/ in one call; the project file and sounds below need them.
        ASSERT_TRUE(QDir().mkpath(Folder() + QStringLiteral("B")));
        ASSERT_TRUE(WriteTestFile(
            Folder() + QStringLiteral("Book.lmp"),
            "[CONFIG]\r\nBOOKNAME=My "
            "Book\r\nBOOKGUID={01234567-89AB-CDEF-0123-456789ABCDEF}\r\nBOOKOID=00009\r\n"));
        // The cover. Its 777 bytes reappear as the cover length in the layout test.
        AddSound(QStringLiteral("title.mp3"), 777, 99);
    }

    // Writes the file and records its bytes under the same relative name, for example
    // "B/00007.mp3". Reusing a name replaces both, as the failure test does with title.mp3.
    // Different seeds let a mixed-up sound be noticed.
    void AddSound(const QString& strName, qsizetype nSize, int nSeed) {
        const QByteArray bytes = PatternBytes(nSize, nSeed);
        ASSERT_TRUE(WriteTestFile(Folder() + strName, bytes));
        m_sounds[strName] = bytes;
    }

    // Opens the project anew on each call, so the rows match the files present at that moment. The
    // result is a snapshot of the list, not of the sounds: a file deleted afterwards is still a
    // row and fails only when the build opens it. EXPECT is used because ASSERT cannot return from
    // a function with a value.
    PackageSource Source(BookKind kind) {
        CProject project;
        EXPECT_TRUE(project.Open(Folder() + QStringLiteral("Book.lmp")));
        CSilentProjectView view;
        project.Reload(view);
        return PackageSourceOf(project, kind);
    }

    Result Build(const PackageSource& source) { return BuildPackage(source, Output(), m_progress); }

    // Reads the output back and checks every sound against its source file.
    void ExpectRoundTrip(BookKind kind) {
        QFile file(Output());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        CPackageReader reader;
        ASSERT_TRUE(reader.Read(&file)) << reader.ErrorString().toStdString();
        EXPECT_EQ(reader.Header().kind, kind);
        for (const PackageEntry& entry : reader.Entries()) {
            // Rebuilds the file name from the number, padded to five digits: OID 5 becomes
            // "00005.mp3".
            const QString strName =
                QStringLiteral("%1.mp3").arg(entry.nOid, 5, 10, QLatin1Char('0'));
            // A name that was never added yields a null array. That is how a missing group is told
            // from a present one.
            const QByteArray a = m_sounds.value(strName);
            const QByteArray b = m_sounds.value(QStringLiteral("B/") + strName);
            SCOPED_TRACE(strName.toStdString());
            const auto first = reader.ReadSound(entry.first);
            ASSERT_TRUE(first.has_value());
            // With one group missing, the other stands in, even for kinds with a single sound:
            // 00010 exists only in group B and is still expected here.
            EXPECT_EQ(*first, a.isNull() ? b : a);
            if (IsTwoSoundKind(kind)) {
                ASSERT_TRUE(entry.second.has_value());
                const auto second = reader.ReadSound(*entry.second);
                ASSERT_TRUE(second.has_value());
                EXPECT_EQ(*second, b.isNull() ? a : b);
                EXPECT_EQ(entry.first == *entry.second, a.isNull() || b.isNull());
            }
        }
        EXPECT_EQ(reader.ReadCover(), m_sounds.value(QStringLiteral("title.mp3")));
    }

    QTemporaryDir m_dir;
    QHash<QString, QByteArray> m_sounds;
    CRecordedProgress m_progress;
};

} // namespace

TEST_F(PackageBuilderTest, EveryKindRoundTripsByteForByte) {
    AddSound(QStringLiteral("00005.mp3"), 1500, 1);
    AddSound(QStringLiteral("00007.mp3"), 2048, 2);
    AddSound(QStringLiteral("B/00007.mp3"), 3001, 3);
    AddSound(QStringLiteral("B/00010.mp3"), 0, 4); // only in group B, and empty
    AddSound(QStringLiteral("00012.mp3"), 1, 5);
    // The same sounds are built as each kind in turn, every build replacing the package of the one
    // before.
    for (BookKind kind : {BOOK_SMART, BOOK_SMART_DIGLOSSIA, BOOK_LABEL, BOOK_LABEL_EX}) {
        SCOPED_TRACE(BookKindName(kind).toStdString());
        ASSERT_TRUE(Build(Source(kind)));
        ExpectRoundTrip(kind);
    }
}

TEST_F(PackageBuilderTest, SmartBookLayout) {
    AddSound(QStringLiteral("00005.mp3"), 1500, 1);
    AddSound(QStringLiteral("00007.mp3"), 100, 2);
    AddSound(QStringLiteral("B/00007.mp3"), 200, 3);
    ASSERT_TRUE(Build(Source(BOOK_SMART)));
    const QByteArray bytes = ReadTestFile(Output());

    EXPECT_EQ(bytes.left(4), QByteArray("deb3"));
    EXPECT_EQ(bytes.mid(4, 7), QByteArray("My Book"));
    // The name field runs up to offset 200; the 7 bytes of "My Book" end at 11, so 189 bytes of
    // 0xFF fill the rest.
    EXPECT_EQ(bytes.mid(11, 200 - 11), QByteArray(189, '\xFF'));
    EXPECT_EQ(bytes.mid(200, 38), QByteArray("{01234567-89AB-CDEF-0123-456789ABCDEF}"));
    // The 38-byte GUID ends at 238, and its field is filled with 0xFF up to 300.
    EXPECT_EQ(bytes.mid(238, 300 - 238), QByteArray(62, '\xFF'));
    EXPECT_EQ(bytes.mid(330, 2), QByteArray("\x01\x00", 2));
    EXPECT_EQ(U32(bytes, 332), 9u);
    EXPECT_EQ(bytes.mid(336, 4), QByteArray("\xFE\xFF\x00\x00", 4));
    EXPECT_EQ(bytes[340], 2);
    // These filler bytes vary with the random seed, so only their range is checked: neither 0x00
    // nor 0xFF.
    for (int i = 341; i < 377; ++i)
        EXPECT_TRUE(bytes[i] != '\0' && bytes[i] != '\xFF') << i;
    EXPECT_EQ(bytes.mid(377, 2), QByteArray("\x00\x00", 2));
    // The lowest OID, which the first index entry stands for.
    EXPECT_EQ(U32(bytes, 379), 5u);
    EXPECT_TRUE(bytes.mid(391, 40).startsWith("Create by Lexmora 20"));
    EXPECT_EQ(U32(bytes, 431), 2u);
    for (int i = 435; i < 1024; ++i)
        EXPECT_TRUE(bytes[i] != '\0' && bytes[i] != '\xFF') << i;

    // Index: three entries of 8 bytes, the middle one unused; the first record follows it.
    EXPECT_EQ(U32(bytes, 1024), 1048u);
    EXPECT_EQ(U32(bytes, 1028), 1500u);
    EXPECT_EQ(bytes.mid(1032, 8), QByteArray(8, '\xFF'));
    // A record is one key byte plus the sound, so 1500 bytes take 1501 and the next record starts
    // at 2549.
    EXPECT_EQ(U32(bytes, 1040), 1048u + 1501u);
    EXPECT_EQ(U32(bytes, 1044), 100u);
    // Records, then the cover (group B of 00007 is not used), then the bitmap.
    const std::uint32_t nCover = 1048 + 1501 + 101;
    // 1048 + 1501 + 101 = 2650. The header holds the cover's offset and its length without the key
    // byte.
    EXPECT_EQ(U32(bytes, 383), nCover);
    EXPECT_EQ(U32(bytes, 387), 777u);
    EXPECT_EQ(bytes.mid(nCover + 1 + 777, 4), QByteArray("BOID"));
    // 782 skips the key byte, 777 cover bytes and the 4 of "BOID". Bits count from the highest
    // down, so OID 5 is 0x04 and OID 7 is 0x01.
    EXPECT_EQ(static_cast<unsigned char>(bytes[nCover + 782]), 0x05u); // OIDs 5 and 7 in byte 0
    EXPECT_EQ(bytes.right(4), QByteArray("EOID"));
    // The bitmap block is 8200 bytes: 8192 for 65536 OIDs and two 4-byte markers.
    EXPECT_EQ(bytes.size(), qsizetype(nCover) + 1 + 777 + 8200);

    // The scramble of the first record: key, then data xor key, odd positions xor 0x6B too.
    const unsigned char nKey = static_cast<unsigned char>(bytes[1048]);
    // The key differs between builds, so the data below is checked against the key actually
    // stored.
    EXPECT_GE(nKey, 1);
    EXPECT_LE(nKey, 254);
    const QByteArray sound = m_sounds.value(QStringLiteral("00005.mp3"));
    EXPECT_EQ(static_cast<unsigned char>(bytes[1049]), static_cast<unsigned char>(sound[0]) ^ nKey);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1050]),
              static_cast<unsigned char>(sound[1]) ^ nKey ^ 0x6B);

    // Progress: one step per row, each row named on the detail line.
    EXPECT_EQ(m_progress.m_nMax, 2);
    EXPECT_EQ(m_progress.m_nSteps, 2);
    EXPECT_TRUE(m_progress.m_texts.contains(QStringLiteral("Importing00005.mp3")));
    EXPECT_EQ(m_progress.m_texts.back(), QStringLiteral("Import index information to package"));
}

TEST_F(PackageBuilderTest, TwoSoundKindsShareOneRecordForASingleSound) {
    AddSound(QStringLiteral("00005.mp3"), 10, 1);
    AddSound(QStringLiteral("00007.mp3"), 20, 2);
    AddSound(QStringLiteral("B/00007.mp3"), 30, 3);
    ASSERT_TRUE(Build(Source(BOOK_SMART_DIGLOSSIA)));
    const QByteArray bytes = ReadTestFile(Output());
    EXPECT_EQ(bytes[340], 3);
    // Entries are 16 bytes here, an offset and length for each of two sounds, so OIDs 5 to 7 take
    // 48 and records start at 1024 + 48.
    EXPECT_EQ(U32(bytes, 1024), 1072u); // 48 bytes of index
    // 00005 has one sound, so both halves of its entry point to the same record.
    EXPECT_EQ(bytes.mid(1024, 8), bytes.mid(1032, 8));
    EXPECT_EQ(bytes.mid(1040, 16), QByteArray(16, '\xFF'));
    // The shared record takes 10 + 1 bytes once; the first sound of 00007 follows, then its second
    // after another 20 + 1.
    EXPECT_EQ(U32(bytes, 1056), 1072u + 11u);
    EXPECT_EQ(U32(bytes, 1064), 1072u + 11u + 21u);
    EXPECT_EQ(U32(bytes, 1068), 30u);

    ASSERT_TRUE(Build(Source(BOOK_LABEL)));
    const QByteArray label = ReadTestFile(Output());
    // A label book has no "deb3" in front; the name starts at offset 0.
    EXPECT_EQ(label.left(7), QByteArray("My Book"));
    EXPECT_EQ(label[340], 2);
}

TEST_F(PackageBuilderTest, BookNameLimitsAndEmptyName) {
    AddSound(QStringLiteral("00001.mp3"), 10, 1);
    PackageSource source = Source(BOOK_LABEL);
    source.strBookName = QString(95, u'x');
    ASSERT_TRUE(Build(source));
    // 95 bytes is the longest name accepted, which leaves at least one 0xFF after it.
    EXPECT_EQ(ReadTestFile(Output()).left(96), QByteArray(95, 'x') + '\xFF');

    // 48 Chinese characters are 96 bytes in the legacy encoding: refused, the old package stays.
    const QByteArray before = ReadTestFile(Output());
    source.strBookName = QString(48, QChar(0x4E66));
    const Result result = Build(source);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.strError, QStringLiteral("Book name length can not be over 96!"));
    // The error also reaches the progress display, as its last detail line.
    EXPECT_EQ(m_progress.m_texts.back(), result.strError);
    EXPECT_EQ(ReadTestFile(Output()), before);

    source.strBookName.clear();
    ASSERT_TRUE(Build(source));
    // With no name, the whole field of 200 bytes is filler.
    EXPECT_EQ(ReadTestFile(Output()).left(200), QByteArray(200, '\xFF'));

    source.strBookGuid = QString(50, u'g');
    EXPECT_EQ(Build(source).strError, QStringLiteral("GUID exception!"));
}

TEST_F(PackageBuilderTest, FailuresLeaveAnEarlierPackageAlone) {
    AddSound(QStringLiteral("00001.mp3"), 10, 1);
    // Stands in for an existing package. The check at the end compares it after all the failed
    // builds.
    ASSERT_TRUE(WriteTestFile(Output(), "an earlier package"));

    // No rows: nothing is written at all.
    PackageSource empty = Source(BOOK_SMART);
    empty.rows.clear();
    EXPECT_EQ(Build(empty).strError,
              QStringLiteral("No content, unable to generate Smart Tali file!"));

    // The cover vanished after the caller's check: the build fails after the sounds.
    PackageSource source = Source(BOOK_SMART);
    ASSERT_TRUE(QFile::remove(Folder() + QStringLiteral("title.mp3")));
    EXPECT_EQ(Build(source).strError, QStringLiteral("Unable to open the cover sound."));
    // The one row was stepped before the cover failed; the build without rows added no step.
    EXPECT_EQ(m_progress.m_nSteps, 1);

    // A sound that cannot be read.
    AddSound(QStringLiteral("title.mp3"), 10, 2);
    // The source must be taken while 00001.mp3 is still a file. A directory of the same name then
    // takes its place, so the row remains but cannot be opened as a sound.
    source = Source(BOOK_SMART);
    ASSERT_TRUE(QFile::remove(Folder() + QStringLiteral("00001.mp3")));
    ASSERT_TRUE(QDir().mkpath(Folder() + QStringLiteral("00001.mp3")));
    const Result unreadable = Build(source);
    EXPECT_FALSE(unreadable);
    EXPECT_TRUE(unreadable.strError.startsWith(QStringLiteral("Open the sound fail00001.mp3")))
        << unreadable.strError.toStdString();

    // An OID the bitmap cannot hold refuses the build and names the file.
    AddSound(QStringLiteral("70000.mp3"), 10, 3);
    // With the directory gone, 70000 is the only row left to cause the error.
    ASSERT_TRUE(QDir(Folder()).rmdir(QStringLiteral("00001.mp3")));
    const Result range = Build(Source(BOOK_SMART));
    EXPECT_TRUE(range.strError.contains(QStringLiteral("70000.mp3")))
        << range.strError.toStdString();

    // The output folder does not exist.
    QFile::remove(Folder() + QStringLiteral("70000.mp3"));
    AddSound(QStringLiteral("00001.mp3"), 10, 1);
    const Result folder =
        BuildPackage(Source(BOOK_SMART), m_dir.path() + QStringLiteral("/no/out.dab"), m_progress);
    EXPECT_TRUE(folder.strError.startsWith(QStringLiteral("Create Smart Tali file failed!")));

    EXPECT_EQ(ReadTestFile(Output()), QByteArray("an earlier package"));
    // Hidden files are listed too, so a leftover whose name starts with a dot would show.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("out.dab")})
        << "no temporary file is left behind";
}

TEST_F(PackageBuilderTest, AFullOrReadOnlyDiskFailsCleanly) {
    const QString strMount = m_dir.path() + QStringLiteral("/small");
    ASSERT_TRUE(QDir().mkpath(strMount));
    // Mounting needs privileges; without them the test is skipped. The 64 KB limit is well below
    // the 200000-byte sound, which itself lies outside the mount.
    if (::mount("tmpfs", QFile::encodeName(strMount).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    const QByteArray mountPoint = QFile::encodeName(strMount);
    // Unmounts on every way out of the test, including a failed ASSERT, and before the fixture
    // removes its directory. mountPoint is declared first because the deleter uses its buffer.
    const std::unique_ptr<const char, void (*)(const char*)> unmount(
        mountPoint.constData(), [](const char* p) { ::umount(p); });
    AddSound(QStringLiteral("00001.mp3"), 200000, 1);
    const QString strOutput = strMount + QStringLiteral("/book.dab");
    ASSERT_TRUE(WriteTestFile(strOutput, "earlier"));
    const Result result = BuildPackage(Source(BOOK_SMART), strOutput, m_progress);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.strError.startsWith(QStringLiteral("Create Smart Tali file failed!")))
        << result.strError.toStdString();
    EXPECT_EQ(ReadTestFile(strOutput), QByteArray("earlier"));
    EXPECT_EQ(QDir(strMount).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("book.dab")});

    // The same folder read-only (root can write anywhere else): refused before anything is written.
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(strMount).constData(), "tmpfs",
                      MS_REMOUNT | MS_RDONLY, nullptr),
              0);
    // Only the target is read-only; the sources can still be read, so the error comes from the
    // output.
    const Result readOnly = BuildPackage(Source(BOOK_SMART), strOutput, m_progress);
    EXPECT_TRUE(readOnly.strError.startsWith(QStringLiteral("Create Smart Tali file failed!")))
        << readOnly.strError.toStdString();
    EXPECT_EQ(ReadTestFile(strOutput), QByteArray("earlier"));
}

TEST_F(PackageBuilderTest, ASeedMakesTheBytesRepeatable) {
    AddSound(QStringLiteral("00001.mp3"), 3000, 1);
    AddSound(QStringLiteral("00002.mp3"), 3000, 2);
    // The header contains the creation time, so the clock must be fixed as well as the seed for
    // two builds to match.
    Corvex::SetFixedDateTimeString(QStringLiteral("2000-01-01 00:00:00"));
    Corvex::SeedRandom(7);
    ASSERT_TRUE(Build(Source(BOOK_SMART)));
    const QByteArray first = ReadTestFile(Output());
    // The first build used up random numbers, so the generator has to be seeded again to repeat
    // the same sequence.
    Corvex::SeedRandom(7);
    ASSERT_TRUE(Build(Source(BOOK_SMART)));
    EXPECT_EQ(ReadTestFile(Output()), first);
    Corvex::SeedRandom(8);
    ASSERT_TRUE(Build(Source(BOOK_SMART)));
    EXPECT_NE(ReadTestFile(Output()), first);
    // The seed and the time are not part of the fixture, so the test itself lets go of them.
    Corvex::SeedRandom(std::nullopt);
    Corvex::SetFixedDateTimeString({});
}

TEST_F(PackageBuilderTest, TwoNamesForOneOidIndexTheLaterRow) {
    AddSound(QStringLiteral("00005.mp3"), 10, 1);
    AddSound(QStringLiteral("5.mp3"), 20, 2); // sorts after "00005"
    ASSERT_TRUE(Build(Source(BOOK_SMART)));
    QFile file(Output());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CPackageReader reader;
    ASSERT_TRUE(reader.Read(&file)) << reader.ErrorString().toStdString();
    // Both rows count, but they share OID 5 and thus one index entry.
    EXPECT_EQ(reader.Header().nRowCount, 2);
    ASSERT_EQ(reader.Entries().size(), 1);
    // A failed read gives an empty optional, which never equals the expected bytes.
    EXPECT_EQ(reader.ReadSound(reader.Entries()[0].first), m_sounds.value(QStringLiteral("5.mp3")));
}

TEST(ScanOidRange, HighLowAndBits) {
    std::vector<PackageSound> rows(4);
    rows[0].strOid = QStringLiteral("00009");
    rows[1].strOid = QStringLiteral("ABCDE"); // no digits: OID 0
    rows[2].strOid = QStringLiteral("65535");
    rows[3].strOid = QStringLiteral("70000"); // no bit
    PackageLayout::OidBitmap bitmap;
    // Starts with stray bits, so the zero count below proves that the scan clears the bitmap
    // first.
    bitmap.fill(0xAA);
    const auto [nHigh, nLow] = ScanOidRange(rows, bitmap);
    // 70000 lies beyond the last bit, 65535, but still raises the high end; this lets a caller
    // notice it.
    EXPECT_EQ(nHigh, 70000);
    EXPECT_EQ(nLow, 0);
    // OID n sets bit 0x80 >> (n % 8) in byte n / 8: 0 gives 0x80 in byte 0, 9 gives 0x40 in byte
    // 1, 65535 gives 0x01 in byte 8191.
    EXPECT_EQ(bitmap[0], 0x80);
    EXPECT_EQ(bitmap[1], 0x40);
    EXPECT_EQ(bitmap[8191], 0x01);
    // 8192 bytes less the three that hold a bit.
    EXPECT_EQ(std::count(bitmap.begin(), bitmap.end(), 0), 8189);
    const auto [nEmptyHigh, nEmptyLow] = ScanOidRange({}, bitmap);
    // Without rows, high stays below low, a result no real row can give.
    EXPECT_EQ(nEmptyHigh, 0);
    EXPECT_EQ(nEmptyLow, 99999);
}
