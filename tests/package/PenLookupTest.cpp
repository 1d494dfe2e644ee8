// What the pen plays for an OID, read from packages the project's own builder makes.
#include "package/PenLookup.h"
#include "package/PackageBuilder.h"
#include "package/PackageReader.h"
#include "support/NoProgress.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace {

// A book of the given kind with a sound in group A and/or B for each OID listed, and a cover.
struct BookPlan {
    BookKind kind = BOOK_SMART;
    QList<int> a;   // OIDs with a group A sound
    QList<int> b;   // OIDs with a group B sound
    int nCover = 0; // 0: no cover OID
};

// Pads the OID with zeros to five digits: 5 gives 00005.mp3.
QString SoundName(int nOid) {
    return QStringLiteral("%1.mp3").arg(nOid, 5, 10, QLatin1Char('0'));
}

// The sound of a group, told apart from every other by its bytes.
QByteArray Sound(char group, int nOid) {
    // The code of the letter keeps the groups apart: A5 calls PatternMp3(4, 65005) and B5 calls
    // PatternMp3(4, 66005).
    return PatternMp3(2 + nOid % 3, group * 1000 + nOid);
}

class PenLookupTest : public ::testing::Test {
protected:
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }

    // Builds the book and opens it for reading.
    void Build(const BookPlan& plan) {
        ASSERT_TRUE(m_dir.isValid());
        // Build runs once per case and writes the same book.dab each time, so the file of the case
        // before is closed first.
        m_pFile.reset();
        PackageSource source;
        source.strProjectFolder = Folder();
        source.strProjectFile = Folder() + QStringLiteral("Book.lmp");
        ASSERT_TRUE(WriteTestFile(source.strProjectFile, "[CONFIG]\r\nBOOKNAME=Book\r\n"));
        source.strBookName = QStringLiteral("Book");
        source.strBookGuid = QStringLiteral("{01234567-89AB-CDEF-0123-456789ABCDEF}");
        source.strCoverOid = plan.nCover > 0 ? QString::number(plan.nCover) : QString();
        source.strCoverFile = Folder() + QStringLiteral("title.mp3");
        // The cover file is written and named even in a plan without a cover OID, so the OID alone
        // decides whether the book has a cover.
        ASSERT_TRUE(WriteTestFile(source.strCoverFile, m_cover));
        source.kind = plan.kind;
        QList<int> oids = plan.a + plan.b;
        // An OID listed in both groups must give one row, not two. std::unique drops only
        // neighbouring duplicates, hence the sort: {5} and {5, 12} become 5, 5, 12 and then 5, 12.
        std::sort(oids.begin(), oids.end());
        oids.erase(std::unique(oids.begin(), oids.end()), oids.end());
        for (const int nOid : oids) {
            PackageSound row;
            // Cuts off the four characters of .mp3, which leaves the padded number, such as 00005.
            row.strOid = SoundName(nOid).chopped(4);
            // Files of earlier cases stay in the folder, as m_dir lasts for the whole test. These
            // flags, not the files found there, tell which sounds the row has.
            row.bHasA = plan.a.contains(nOid);
            row.bHasB = plan.b.contains(nOid);
            if (row.bHasA)
                ASSERT_TRUE(WriteTestFile(Folder() + SoundName(nOid), Sound('A', nOid)));
            // Group B sounds have the same file names as group A, so they lie in a folder of their
            // own.
            if (row.bHasB)
                ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("B/") + SoundName(nOid),
                                          Sound('B', nOid)));
            source.rows.push_back(row);
        }
        CNoProgress progress;
        const QString strBook = m_dir.path() + QStringLiteral("/book.dab");
        const Result built = BuildPackage(source, strBook, progress);
        ASSERT_TRUE(built) << built.strError.toStdString();
        m_pFile = std::make_unique<QFile>(strBook);
        ASSERT_TRUE(m_pFile->open(QIODevice::ReadOnly));
        // A new reader replaces the old one, so no entries of the previous book are left. The file
        // stays open in m_pFile while the test reads sounds.
        m_reader = CPackageReader();
        ASSERT_TRUE(m_reader.Read(m_pFile.get())) << m_reader.ErrorString().toStdString();
    }

    // What FindPenSound found, as "cover", "A5", "B5" (the sound its record holds) or "none".
    QString Found(const PenSound& found) {
        // Each way to fail has its own text, so a mismatch in the comparison tells what went
        // wrong.
        switch (found.what) {
        case PenSound::What::None:
            return QStringLiteral("none");
        case PenSound::What::Cover:
            // The bytes are compared too: a result marked as the cover does not count if its
            // record holds something else.
            return m_reader.ReadSound(found.ref) == m_cover ? QStringLiteral("cover")
                                                            : QStringLiteral("not the cover");
        case PenSound::What::Sound:
            break;
        }
        const std::optional<QByteArray> sound = m_reader.ReadSound(found.ref);
        if (!sound)
            return QStringLiteral("unreadable");
        // The sound is identified by its bytes alone, by trying both groups of every entry. The
        // answer is thus what the record holds and not what the lookup says it found, so a group A
        // sound returned for B5 shows as A5.
        for (const PackageEntry& entry : m_reader.Entries())
            for (const char group : {'A', 'B'})
                if (*sound == Sound(group, entry.nOid))
                    return QChar::fromLatin1(group) + QString::number(entry.nOid);
        return QStringLiteral("an unknown sound");
    }

    // Members are destroyed in reverse order, so the file is closed before the folder that
    // contains it is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<QFile> m_pFile;
    CPackageReader m_reader;
    // The 99 is far below the numbers from 65000 up that Sound passes, so the cover is not
    // mistaken for a sound.
    const QByteArray m_cover = PatternMp3(3, 99);
};

} // namespace

TEST_F(PenLookupTest, TheSoundAnOidPlays) {
    const struct {
        const char* pCase;
        BookPlan plan;
        int nOid;
        // Whether the second sound is asked for; a book that has just one for the OID answers with
        // that one.
        bool bSecond;
        const char* pFound;
        // Tells whether the OID has a second sound of its own, whichever was asked for. It is true
        // for the first sound of OID 5 with both groups, and false where one sound serves for
        // both.
        bool bOwnSecond;
    } cases[] = {
        // One-sound kinds: the one sound, whatever the second asks.
        {"smart", {BOOK_SMART, {1, 5, 9}, {}, 0}, 5, false, "A5", false},
        {"smart, second asked", {BOOK_SMART, {1, 5, 9}, {}, 0}, 5, true, "A5", false},
        {"smart, group B sounds unused", {BOOK_SMART, {5}, {5}, 0}, 5, true, "A5", false},
        {"label, the first and last OIDs", {BOOK_LABEL, {2, 7}, {}, 0}, 2, false, "A2", false},
        {"label, the last OID", {BOOK_LABEL, {2, 7}, {}, 0}, 7, false, "A7", false},
        // Two-sound kinds: each group's own record, or the one there is for both.
        {"diglossia, first", {BOOK_SMART_DIGLOSSIA, {5}, {5}, 0}, 5, false, "A5", true},
        {"diglossia, second", {BOOK_SMART_DIGLOSSIA, {5}, {5}, 0}, 5, true, "B5", true},
        {"diglossia, group A only", {BOOK_SMART_DIGLOSSIA, {5}, {}, 0}, 5, true, "A5", false},
        {"diglossia, group B only", {BOOK_SMART_DIGLOSSIA, {5}, {6}, 0}, 6, false, "B6", false},
        {"diglossia, group B only, second",
         {BOOK_SMART_DIGLOSSIA, {5}, {6}, 0},
         6,
         true,
         "B6",
         false},
        {"label-ex, second", {BOOK_LABEL_EX, {3, 4}, {3, 4}, 0}, 4, true, "B4", true},
        {"label-ex, first", {BOOK_LABEL_EX, {3, 4}, {3, 4}, 0}, 3, false, "A3", true},
        // The cover OID plays the cover, even where a sound has the same OID.
        {"the cover OID", {BOOK_SMART, {1, 5}, {}, 9}, 9, false, "cover", false},
        {"the cover OID, second", {BOOK_SMART_DIGLOSSIA, {1}, {1}, 9}, 9, true, "cover", false},
        {"the cover OID of a sound", {BOOK_SMART, {1, 5}, {}, 5}, 5, false, "cover", false},
        // Nothing for OIDs without a sound.
        {"a gap", {BOOK_SMART, {1, 5}, {}, 9}, 3, false, "none", false},
        {"below the lowest", {BOOK_SMART, {4, 5}, {}, 0}, 3, false, "none", false},
        {"above the highest", {BOOK_SMART, {4, 5}, {}, 9}, 6, false, "none", false},
        {"OID 0 without a cover OID", {BOOK_SMART, {1}, {}, 0}, 0, false, "none", false},
        {"a gap of a two-sound kind", {BOOK_LABEL_EX, {1, 3}, {1, 3}, 0}, 2, true, "none", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pCase);
        Build(c.plan);
        // The result refers to a record of the book now open, so Found has to read it before the
        // next Build replaces the file and the reader.
        const PenSound found = FindPenSound(m_reader, c.nOid, c.bSecond);
        EXPECT_EQ(Found(found), QLatin1String(c.pFound));
        EXPECT_EQ(found.bOwnSecond, c.bOwnSecond);
    }
}

// The neighbours are strictly below and above, so the OID asked about is left out even if it has a
// sound: 9 among 5, 9 and 20 gives 5 and 20. The cover OID counts like a sound: with sounds on 5
// and 9 and the cover on 7, asking for 8 gives 7 and 9.
TEST_F(PenLookupTest, TheNearestOidsWithASound) {
    const struct {
        const char* pCase;
        BookPlan plan;
        int nOid;
        // A value of -1 means that no OID lies on that side: for 40, with 20 the last sound and no
        // cover, the pair is 20 and -1.
        int nBelow;
        int nAbove;
    } cases[] = {
        {"below the first", {BOOK_SMART, {5, 9, 20}, {}, 30}, 1, -1, 5},
        {"on the first", {BOOK_SMART, {5, 9, 20}, {}, 30}, 5, -1, 9},
        {"in a gap", {BOOK_SMART, {5, 9, 20}, {}, 30}, 7, 5, 9},
        {"on a sound inside", {BOOK_SMART, {5, 9, 20}, {}, 30}, 9, 5, 20},
        {"between the last sound and the cover", {BOOK_SMART, {5, 9, 20}, {}, 30}, 25, 20, 30},
        {"on the cover above all", {BOOK_SMART, {5, 9, 20}, {}, 30}, 30, 20, -1},
        {"above the cover", {BOOK_SMART, {5, 9, 20}, {}, 30}, 40, 30, -1},
        {"above the last, no cover", {BOOK_SMART, {5, 9, 20}, {}, 0}, 40, 20, -1},
        {"the cover in a gap, below it", {BOOK_SMART, {5, 9}, {}, 7}, 6, 5, 7},
        {"the cover in a gap, above it", {BOOK_SMART, {5, 9}, {}, 7}, 8, 7, 9},
        {"the cover below every sound", {BOOK_SMART, {5, 9}, {}, 2}, 1, -1, 2},
        {"group B sounds count too", {BOOK_LABEL_EX, {5}, {5, 12}, 0}, 8, 5, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pCase);
        Build(c.plan);
        // The pair holds the lower neighbour first. Both are compared at once, so swapped values
        // fail as well.
        EXPECT_EQ(NearestOids(m_reader, c.nOid), std::make_pair(c.nBelow, c.nAbove));
    }
}
