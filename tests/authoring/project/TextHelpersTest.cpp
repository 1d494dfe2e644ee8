/*
 * Checks the text helpers for durations, GUIDs and sizes, mostly at the values where the layout
 * changes.
 */
#include "authoring/project/TextHelpers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(TextHelpers, TimeText) {
    const struct {
        std::uint64_t nSeconds;
        const char* pText;
    } cases[] = {{0, "00:00"},       {5, "00:05"},         {59, "00:59"},      {60, "01:00"},
                 {95, "01:35"},      {3599, "59:59"},      {3600, "01:00:00"}, {3605, "01:00:05"},
                 {3725, "01:02:05"}, {360000, "100:00:00"}};
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Hours appear from 3600 on and may outgrow
    // two digits, as 360000 shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nSeconds);
        EXPECT_EQ(FormatTimeText(c.nSeconds), QString::fromLatin1(c.pText));
    }
}

TEST(TextHelpers, GuidTextIsUpperCaseWithBracesAndFresh) {
    static const QRegularExpression layout(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    const QString strFirst = MakeGuidText();
    EXPECT_TRUE(layout.match(strFirst).hasMatch()) << strFirst.toStdString();
    EXPECT_NE(MakeGuidText(), strFirst);
}

// One byte short of 1024 * 1024: 1023.999 KB rounds up to 1024.00, yet the unit stays KB because
// rounding does not move it to the next one.
TEST(TextHelpers, SizeText) {
    EXPECT_EQ(FormatSizeText(1048575), QStringLiteral("1024.00 KB"));
}
