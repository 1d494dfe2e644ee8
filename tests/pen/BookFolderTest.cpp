#include "pen/BookFolder.h"

#include <gtest/gtest.h>

TEST(BookFolder, NamesInstalledBooksByKindAndTitleNumber) {
    const struct {
        BookCopyKind kind;
        int nTitle;
        const char* pName;
    } cases[] = {
        {BookCopyKind::Package, 1, "001.das"},
        {BookCopyKind::Package, 42, "042.das"},
        {BookCopyKind::Package, 100, "100.das"},
        {BookCopyKind::CoordinateBook, 0, "000.dcs"},
        {BookCopyKind::CoordinateBook, 7, "007.dcs"},
        {BookCopyKind::CoordinateBook, 999, "999.dcs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(InstalledBookName(c.kind, c.nTitle), QLatin1String(c.pName));
        const std::optional<InstalledBookId> id = ParseInstalledBookName(QLatin1String(c.pName));
        ASSERT_TRUE(id);
        EXPECT_EQ(id->kind, c.kind);
        EXPECT_EQ(id->nTitle, c.nTitle);
    }
    EXPECT_EQ(BookFolderPath(), QStringLiteral("USER/CUSTOM"));
}

TEST(BookFolder, ReadsInstalledBookNamesInAnyLetterCaseAndWhole) {
    const std::optional<InstalledBookId> id = ParseInstalledBookName(QStringLiteral("012.DCS"));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->kind, BookCopyKind::CoordinateBook);
    EXPECT_EQ(id->nTitle, 12);
    for (const char* pName : {"12.das", "0012.das", "012.dab", "012.das.tmp", ".012.das",
                              "012.das\n", "abc.das", "012.dcb"}) {
        SCOPED_TRACE(pName);
        EXPECT_FALSE(ParseInstalledBookName(QLatin1String(pName)));
    }
}

TEST(BookFolder, TellsWhatInterruptedInstallsLeave) {
    const struct {
        const char* pName;
        bool bLeftover;
    } cases[] = {
        {".004.das.Xy12Ab", true},
        {".004.DAS.partial", true},
        {".120.dcs.Xy12Ab.tmp", true},
        {"anything.tmp", true},
        {"OLD.TMP", true},
        {".tmp.tmp", true},
        {".004.das.a\nb", true},
        {"004.das", false},
        {"004.dcs", false},
        {".004.dcs.Xy12Ab", false},
        {".4.das.x", false},
        {".004.das.", false},
        {".tmp", false},
        {"notes.txt", false},
        {"a.tmp\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(IsInstallLeftover(QString::fromLatin1(c.pName)), c.bLeftover);
    }
}
