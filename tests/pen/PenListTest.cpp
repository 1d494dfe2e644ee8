#include "pen/PenList.h"
#include "pen/TaliInfo.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PenList, ProposesTheFirstFreeTitleNumber) {
    QTemporaryDir dir;
    const QString strRoot = dir.path() + u'/';
    ASSERT_TRUE(MakePen(strRoot, {}));
    EXPECT_EQ(ProposeTitleNumber(strRoot, 42), 1);
    for (const char* pName : {"001.das", "002.DAS", "003.das", "005.das", "004.dcs"})
        ASSERT_TRUE(
            WriteTestFile(strRoot + QStringLiteral("USER/CUSTOM/") + QLatin1String(pName), "x"));
    EXPECT_EQ(ProposeTitleNumber(strRoot, 42), 4);
    EXPECT_EQ(ProposeTitleLabel(strRoot, 42), 1);
    for (int n = 1; n <= 90; ++n)
        ASSERT_TRUE(WriteTestFile(strRoot + QStringLiteral("USER/CUSTOM/") + TitleNumberText(n) +
                                      QStringLiteral(".das"),
                                  "x"));
    EXPECT_EQ(ProposeTitleNumber(strRoot, 42), 42) << "91 to 100 are never proposed";
}

TEST(PenList, StepsWrapAround) {
    // A start outside 1 to nUpper lands on an end: 150 stepped down gives 1, and -3 stepped down
    // gives 100.
    const struct {
        int n, nDelta, nUpper, nExpected;
    } cases[] = {
        {100, 1, 100, 1}, {1, -1, 100, 100},  {1, -1, 999, 999}, {999, 1, 999, 1},
        {7, 1, 100, 8},   {0, 1, 100, 1},     {150, -1, 100, 1}, {5, 0, 100, 5},
        {5, 2, 100, 5},   {-3, -1, 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " " << c.nDelta << " " << c.nUpper);
        EXPECT_EQ(StepTitleNumber(c.n, c.nDelta, c.nUpper), c.nExpected);
    }
    EXPECT_EQ(StepTitleNumber(5, 1, 100), 6);
    EXPECT_EQ(StepTitleNumber(5, 1, 999), 6); // Brevlet's up arrow
    EXPECT_EQ(TitleNumberText(7), QStringLiteral("007"));
}

TEST(PenList, MakePenRefusesBadSettings) {
    QTemporaryDir dir;
    const struct {
        const char* pModules;
        int nCurrent;
    } cases[] = {{"A:x", 0}, {"A", 0}, {":1", 0}, {"A:1|B:1", 2}, {"A:1", -1}, {"A=B:1", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pModules);
        PenSettings settings;
        settings.strModules = QString::fromLatin1(c.pModules);
        settings.nCurrent = c.nCurrent;
        const Result made = MakePen(dir.path(), settings);
        EXPECT_FALSE(made);
        EXPECT_FALSE(made.strError.isEmpty());
    }
    EXPECT_FALSE(MakePen(QStringLiteral("/dev/null/pen"), {}));
}
