#include "installer/PageTable.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The message of a refused adjustment, or nullopt when it was taken (or did nothing).
std::optional<QString> Message(const Result& result) {
    if (result)
        return std::nullopt;
    return result.strError;
}

QList<int> Papers(const CPageTable& table) {
    QList<int> papers;
    for (const PageRow& row : table.Rows())
        papers.append(row.nPaper);
    return papers;
}

// A table of pages already on the given papers.
CPageTable TableOn(const QList<int>& papers) {
    CPageTable table;
    table.Load(static_cast<int>(papers.size()));
    // Shift the whole book to the first paper, then place the others one by one from the top,
    // where nothing is in the way.
    for (qsizetype r = papers.size() - 1; r >= 0; --r)
        EXPECT_EQ(Message(table.ApplyLocal(static_cast<int>(r), QString::number(90 + r))),
                  std::nullopt);
    for (qsizetype r = 0; r < papers.size(); ++r)
        EXPECT_EQ(Message(table.ApplyLocal(static_cast<int>(r), QString::number(papers[r]))),
                  std::nullopt);
    EXPECT_EQ(Papers(table), papers);
    return table;
}

const QString kUsed =
    QStringLiteral("Coordinate paper has been used, please write the number of idle!");
const QString kBeyond = QStringLiteral("Beyond the limit of the number of coordinate paper!");

} // namespace

TEST(PageTableTest, EveryPageStartsOnItsOwnPaperInPageOrder) {
    CPageTable table;
    table.Load(12);
    ASSERT_EQ(table.Rows().size(), 12);
    for (int r = 0; r < 12; ++r) {
        EXPECT_EQ(table.Rows()[r].nPage, r + 1);
        EXPECT_EQ(table.Rows()[r].nPaper, r + 1);
    }
    EXPECT_EQ(CPageTable::PageLabel(10), QStringLiteral("Page - 10"));
    EXPECT_EQ(CPageTable::PaperLabel(7), QStringLiteral("Paper - 7"));
    table.Load(0);
    EXPECT_TRUE(table.Rows().isEmpty());
}

TEST(PageTableTest, LocalAdjustmentMovesOnePageToAFreePaper) {
    const struct {
        const char* pTyped;
        std::optional<QString> message;
        QList<int> papers;
    } kCases[] = {
        {"7", std::nullopt, {1, 7, 3, 4}},
        {"007", std::nullopt, {1, 7, 3, 4}}, // read as 7
        {"2", kUsed, {1, 2, 3, 4}},          // its own paper counts as used
        {"4", kUsed, {1, 2, 3, 4}},
        {"0", std::nullopt, {1, 2, 3, 4}}, // nothing happens, without a message
        {"", std::nullopt, {1, 2, 3, 4}},
        {"101", std::nullopt, {1, 2, 3, 4}},
        {"100", std::nullopt, {1, 100, 3, 4}},
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.pTyped);
        CPageTable table;
        table.Load(4);
        EXPECT_EQ(Message(table.ApplyLocal(1, QString::fromLatin1(testCase.pTyped))),
                  testCase.message);
        EXPECT_EQ(Papers(table), testCase.papers);
    }
    CPageTable table;
    table.Load(4);
    EXPECT_EQ(Message(table.ApplyLocal(4, QStringLiteral("9"))), std::nullopt); // no such row
    EXPECT_EQ(Message(table.ApplyLocal(-1, QStringLiteral("9"))), std::nullopt);
    EXPECT_EQ(Papers(table), QList<int>({1, 2, 3, 4}));
}

TEST(PageTableTest, OverallAdjustmentShiftsEveryPageWithinOneToHundred) {
    const struct {
        QList<int> papers;
        bool bBackward;
        const char* pInterval;
        std::optional<QString> message;
        QList<int> result;
    } kCases[] = {
        {{1, 2, 3, 4, 5}, true, "95", std::nullopt, {96, 97, 98, 99, 100}},
        {{1, 2, 3, 4, 5}, true, "96", kBeyond, {1, 2, 3, 4, 5}},
        {{3, 4, 5, 6, 7}, false, "2", std::nullopt, {1, 2, 3, 4, 5}},
        {{3, 4, 5, 6, 7}, false, "3", kBeyond, {3, 4, 5, 6, 7}},
        {{3, 4, 5, 6, 7}, true, "", std::nullopt, {3, 4, 5, 6, 7}}, // an empty box shifts by 0
        {{3, 4, 5, 6, 7}, false, "", std::nullopt, {3, 4, 5, 6, 7}},
        {{9, 2, 5}, false, "1", std::nullopt, {8, 1, 4}}, // the smallest paper decides
    };
    for (const auto& testCase : kCases) {
        SCOPED_TRACE(testCase.pInterval);
        CPageTable table = TableOn(testCase.papers);
        EXPECT_EQ(Message(table.ApplyOverall(testCase.bBackward,
                                             QString::fromLatin1(testCase.pInterval))),
                  testCase.message);
        EXPECT_EQ(Papers(table), testCase.result);
    }
    // A book of more pages than papers starts above 100: no shift is allowed, backward or forward.
    CPageTable big;
    big.Load(120);
    EXPECT_EQ(Message(big.ApplyOverall(true, QStringLiteral("1"))), kBeyond);
    EXPECT_EQ(Message(big.ApplyOverall(false, QStringLiteral("1"))), kBeyond);
    EXPECT_EQ(Message(big.ApplyOverall(false, QStringLiteral("0"))), std::nullopt);
}

TEST(PageTableTest, InstallTableSpacesThePagesBySpanPlusThree) {
    CPageTable table;
    table.Load(3);
    QList<std::int32_t> expected(150, 0);
    expected[0] = 650;
    expected[1] = 753;
    expected[2] = 856;
    EXPECT_EQ(table.InstallTable(100), expected);

    // Page 2 moved to paper 5: its entry moves, its value stays the page's.
    ASSERT_TRUE(table.ApplyLocal(1, QStringLiteral("5")));
    expected.fill(0);
    expected[0] = 650;
    expected[4] = 753;
    expected[2] = 856;
    EXPECT_EQ(table.InstallTable(100), expected);

    // Papers past the table's 150 entries store nothing; the largest span does not overflow.
    CPageTable big;
    big.Load(160);
    const QList<std::int32_t> stored = big.InstallTable(65535);
    ASSERT_EQ(stored.size(), 150);
    EXPECT_EQ(stored[149], 650 + 149 * (65535 + 3));
}
