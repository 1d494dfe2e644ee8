/*
 * Pins the conversion between text and a legacy byte encoding, and the way DecodeAnyText finds out
 * which layout some bytes have. The encoding name is shared state: SetName changes it for later
 * calls, and an empty name brings GBK back. Tests that change it therefore reset it before they
 * end, because the others count on GBK without setting it.
 */
#include "platform/LegacyEncoding.h"

#include <gtest/gtest.h>

namespace {

// Puts the byte order mark first, then each 16-bit unit in the chosen order: U+6211 becomes 11 62
// in little endian and 62 11 in big endian.
QByteArray Utf16(const QString& strText, bool bLittle) {
    QByteArray bytes = bLittle ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (QChar c : strText) {
        const char lo = static_cast<char>(c.unicode() & 0xFF);
        const char hi = static_cast<char>(c.unicode() >> 8);
        bytes.append(bLittle ? lo : hi);
        bytes.append(bLittle ? hi : lo);
    }
    return bytes;
}

} // namespace

TEST(LegacyEncoding, RoundTripsChineseInGbk) {
    const QString strText = QStringLiteral("我的书 Book 1");
    bool bLossless = false;
    const QByteArray bytes = LegacyEncoding::Encode(strText, &bLossless);
    EXPECT_TRUE(bLossless);
    // Three Chinese characters take two bytes each and the ASCII part one byte each. The blank
    // after \xE9 also ends the hex escape.
    EXPECT_EQ(bytes, QByteArray("\xCE\xD2\xB5\xC4\xCA\xE9 Book 1"));
    EXPECT_EQ(LegacyEncoding::Decode(bytes), strText);
}

TEST(LegacyEncoding, ReportsWhatItCannotHold) {
    // Starts as the opposite of the expected answer, so the check proves that Encode wrote it.
    bool bLossless = true;
    LegacyEncoding::Encode(QStringLiteral("smile \U0001F600"), &bLossless);
    EXPECT_FALSE(bLossless);
    EXPECT_FALSE(LegacyEncoding::CanEncode(QStringLiteral("\U0001F600")));
    EXPECT_TRUE(LegacyEncoding::CanEncode(QStringLiteral("繁體")));
}

TEST(LegacyEncoding, AnotherEncodingCanBeChosen) {
    LegacyEncoding::SetName("Big5");
    const QString strText = QStringLiteral("繁體");
    // The second byte of a Big5 character can lie in the ASCII range: 0x63 here is also the letter
    // c.
    EXPECT_EQ(LegacyEncoding::Encode(strText), QByteArray("\xC1\x63\xC5\xE9"));
    LegacyEncoding::SetName({});
    EXPECT_EQ(LegacyEncoding::Name(), QByteArray("GBK"));
}

TEST(LegacyEncoding, PlainAsciiIsTheSameBytesOnlyWhereTheEncodingKeepsIt) {
    // UTF-16LE is the case where copying ASCII bytes straight through would be wrong: "Ab" becomes
    // four bytes. The explicit length 4 keeps the zero bytes, at which a plain C string would end.
    const struct {
        const char* pEncoding;
        QString strText;
        QByteArray expected;
    } cases[] = {
        {"GBK", QStringLiteral("Book 1"), "Book 1"},
        {"big5", QStringLiteral("Tali ~}"), "Tali ~}"},
        {"GBK", QStringLiteral("Book \u00E9"), "Book \xA8\xA6"},
        {"UTF-16LE", QStringLiteral("Ab"), QByteArray("A\0b\0", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pEncoding);
        LegacyEncoding::SetName(c.pEncoding);
        bool bLossless = false;
        EXPECT_EQ(LegacyEncoding::Encode(c.strText, &bLossless), c.expected);
        EXPECT_TRUE(bLossless);
    }
    LegacyEncoding::SetName({});
}

TEST(DecodeAnyText, RecognisesEveryLayout) {
    // Without a mark, UTF-8 and the legacy bytes differ only in the Chinese part, so the text
    // needs both kinds of characters. The marks themselves must not appear in the result.
    const QString strText = QStringLiteral("[CONFIG]\r\nBOOKNAME=我的书");
    const struct {
        const char* pName;
        QByteArray bytes;
    } cases[] = {
        {"UTF-16 LE", Utf16(strText, true)},
        {"UTF-16 BE", Utf16(strText, false)},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + strText.toUtf8()},
        {"UTF-8", strText.toUtf8()},
        {"legacy", LegacyEncoding::Encode(strText)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(DecodeAnyText(c.bytes), strText);
    }
}

TEST(DecodeAnyText, DamagedInputNeverFails) {
    // A UTF-16 file cut in the middle of a character keeps what is whole.
    QByteArray odd = Utf16(QStringLiteral("AB"), true);
    // Two bytes of mark, four of text and this one make seven; the half unit at the end is
    // dropped.
    odd.append('\x43');
    EXPECT_EQ(DecodeAnyText(odd), QStringLiteral("AB"));
    EXPECT_EQ(DecodeAnyText(QByteArray("\xFF\xFE")), QString());
    EXPECT_EQ(DecodeAnyText(QByteArray("\xFF")).size(), 1);
    QByteArray garbage;
    // 7919 is odd, so the 4096 bytes hold each of the 256 values 16 times; they begin 00 EF DE,
    // which is no byte order mark.
    for (int i = 0; i < 4096; ++i)
        garbage.append(static_cast<char>((i * 7919) & 0xFF));
    EXPECT_FALSE(DecodeAnyText(garbage).isEmpty());
}
