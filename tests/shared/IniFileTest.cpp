/*
 * Checks reading and writing of INI files by path and from memory. A test puts exact bytes into
 * its own temporary folder, calls ReadProfileString or WriteProfileString, and compares the value
 * or the bytes left on disk. CIniFile and CIniSection are queried directly where the detected
 * encoding, the reason for a refusal or a parsed section matters. ParseLeadingInt needs no file
 * and is tested by itself at the end.
 */
#include "shared/IniFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <gtest/gtest.h>

namespace {

// The result starts with a two-byte byte-order mark, which the reader needs to recognise UTF-16:
// DamagedFilesGiveTheDefault strips it with mid(2) and then expects the default.
QByteArray Utf16Le(const QString& strText) {
    return EncodeText(strText, TextEncoding::Utf16LE);
}

// Shared by read, section and write tests. ChangesOneLineAndKeepsTheRest edits this text by exact
// substrings, so a change of blanks or letter case here can make its replacements miss.
const QString kSample = QStringLiteral("; kept comment\r\n"
                                       "Orphan=before any section\r\n"
                                       "[Config]\r\n"
                                       "BookName =  My Book  \r\n"
                                       "Formula=a=b\r\n"
                                       "Empty=\r\n"
                                       "noequals\r\n"
                                       "bookname=second one\r\n"
                                       "\r\n"
                                       "[ Other ]\r\n"
                                       "Key=other\r\n"
                                       "[CONFIG]\r\n"
                                       "Late=later duplicate section\r\n");

} // namespace

TEST(IniRead, WindowsRules) {
    QTemporaryDir dir;
    const QString strFile = dir.filePath(QStringLiteral("a.ini"));
    WriteFile(strFile, kSample.toUtf8());
    const struct {
        const char* pSection;
        const char* pKey;
        // DEF is the default passed for these rows, so DEF here means not found, while an empty
        // text means the key was found without a value.
        const char* pExpected;
    } cases[] = {
        {"CONFIG", "BOOKNAME", "My Book"}, // case-insensitive, trimmed, first match
        {"config", "formula", "a=b"},      // the first "=" splits
        {"Config", "Empty", ""},           // present but empty: not the default
        {"Config", "noequals", "DEF"},     // a line without "=" is no key
        {"Other", "key", "other"},         // blanks inside the brackets do not count
        {"Config", "Late", "DEF"},         // only the first section of a name is read
        {"Config", "Key", "DEF"},          // keys of other sections are not found
        {"Missing", "Key", "DEF"},
        {"", "Orphan", "DEF"}, // lines before any section belong to none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pSection) + "/" + c.pKey);
        EXPECT_EQ(ReadProfileString(QString::fromUtf8(c.pSection), QString::fromUtf8(c.pKey),
                                    QStringLiteral("DEF"), strFile),
                  QString::fromUtf8(c.pExpected));
    }
    EXPECT_EQ(ReadProfileString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("x"),
                                dir.filePath(QStringLiteral("none.ini"))),
              QStringLiteral("x"));
    // The file exists but has no section A. The default keeps its two leading blanks, whereas a
    // value from the file loses blanks on both sides, as My Book above shows.
    EXPECT_EQ(ReadProfileString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("  pad  "),
                                strFile),
              QStringLiteral("  pad"))
        << "the default loses its trailing blanks only";
}

TEST(IniRead, TheCallersBufferCutsLongValues) {
    QTemporaryDir dir;
    const QString strFile = dir.filePath(QStringLiteral("long.ini"));
    const QString strLong = QString(300, u'x');
    WriteFile(strFile, Utf16Le(QStringLiteral("[S]\r\nK=") + strLong + QStringLiteral("\r\n")));
    // Without a size the result stops at 254 characters, and with 100 it stops at 99. The size
    // counts one place for a terminator, as a C buffer would.
    EXPECT_EQ(ReadProfileString(QStringLiteral("S"), QStringLiteral("K"), {}, strFile),
              QString(254, u'x'));
    EXPECT_EQ(ReadProfileString(QStringLiteral("S"), QStringLiteral("K"), {}, strFile, 100),
              QString(99, u'x'));
    EXPECT_EQ(ReadProfileString(QStringLiteral("S"), QStringLiteral("None"), strLong, strFile, 100),
              QString(99, u'x'))
        << "the default is cut as well";

    // A cut never leaves half of a character outside the basic plane.
    const QString strEmoji = QString(98, u'a') + QStringLiteral("\U0001F600");
    // 98 letters plus the two UTF-16 units of the emoji make 100 units. A plain cut at 99 would
    // keep one surrogate without its partner, so the result steps back to 98.
    WriteFile(strFile, Utf16Le(QStringLiteral("[S]\r\nK=") + strEmoji + QStringLiteral("\r\n")));
    EXPECT_EQ(ReadProfileString(QStringLiteral("S"), QStringLiteral("K"), {}, strFile, 100),
              QString(98, u'a'));
}

TEST(IniRead, EveryEncodingIsRecognised) {
    QTemporaryDir dir;
    const QString strText = QStringLiteral("[CONFIG]\r\nBOOKNAME=我的书\r\n");
    // The last two have no byte-order mark, so the content has to tell them apart. The Chinese
    // title makes that possible: pure ASCII text has the same bytes in both.
    const TextEncoding encodings[] = {TextEncoding::Utf16LE, TextEncoding::Utf16BE,
                                      TextEncoding::Utf8Bom, TextEncoding::Utf8,
                                      TextEncoding::Legacy};
    for (TextEncoding encoding : encodings) {
        SCOPED_TRACE(static_cast<int>(encoding));
        const QString strFile = dir.filePath(QStringLiteral("e.ini"));
        WriteFile(strFile, EncodeText(strText, encoding));
        EXPECT_EQ(
            ReadProfileString(QStringLiteral("CONFIG"), QStringLiteral("BOOKNAME"), {}, strFile),
            QStringLiteral("我的书"));
        EXPECT_EQ(CIniFile::Load(strFile).encoding, encoding);
    }
}

TEST(IniRead, DamagedFilesGiveTheDefault) {
    QTemporaryDir dir;
    const QString strFile = dir.filePath(QStringLiteral("bad.ini"));
    QByteArray garbage;
    // The product wraps at 32 bits and its top byte is kept, so the bytes look random but are the
    // same in each run: i = 1 gives 0x9E, i = 2 gives 0x3C.
    for (int i = 0; i < 65536; ++i)
        garbage.append(static_cast<char>((i * 2654435761u) >> 24));
    // The chop below takes the last letter and half of the one before it. The line with K lies
    // complete before the damage, so its value must still come out.
    QByteArray truncated = Utf16Le(QStringLiteral("[S]\r\nK=value\r\nL=cut here"));
    truncated.chop(3); // odd length, in the middle of a character
    QByteArray noBom = Utf16Le(QStringLiteral("[S]\r\nK=value\r\n")).mid(2);
    const struct {
        const char* pName;
        QByteArray bytes;
        // The row with the long line has 1,000,015 bytes, which is under the 1024 KiB limit, so K
        // is still found behind that line. In the unclosed row, "[S" opens section S without its
        // bracket.
        const char* pKExpected;
    } cases[] = {
        {"empty", QByteArray(), "DEF"},
        {"only a byte-order mark", QByteArray("\xFF\xFE"), "DEF"},
        {"one byte", QByteArray("\xFF"), "DEF"},
        {"truncated UTF-16", truncated, "value"},
        {"UTF-16 without byte-order mark", noBom, "DEF"},
        {"binary garbage", garbage, "DEF"},
        {"garbage after a good entry", QByteArray("[S]\nK=value\n") + garbage, "value"},
        {"very long line", QByteArray("[S]\nX=") + QByteArray(1000000, 'y') + "\nK=value\n",
         "value"},
        {"unclosed section", QByteArray("[S\nK=value\n"), "value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        WriteFile(strFile, c.bytes);
        EXPECT_EQ(ReadProfileString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("DEF"),
                                    strFile),
                  QString::fromLatin1(c.pKExpected));
    }
}

TEST(IniRead, FilesOverTheSizeLimitAreRefusedWithTheReason) {
    QTemporaryDir dir;
    // "[S]", "K=value", then a filler line that brings the file to exactly nSize bytes.
    auto sized = [](qint64 nSize) {
        // The text begins with 16 bytes and ends with a two-byte line end, so the filler has nSize
        // - 18 letters: 1,048,558 for a file of 1,048,576 bytes. nSize must be at least 18. K
        // stands before the filler, so a miss comes from the size and not from the content.
        QByteArray bytes("[S]\r\nK=value\r\nX=");
        bytes += QByteArray(nSize - bytes.size() - 2, 'x') + "\r\n";
        return bytes;
    };
    const QString strFolder = dir.filePath(QStringLiteral("folder.ini"));
    // The folder has to exist, because a missing path leaves strError empty and the row would then
    // check another case.
    ASSERT_TRUE(QDir().mkpath(strFolder));
    const struct {
        const char* pName;
        QByteArray bytes; // written to the file unless it is the folder
        QString strFile;
        const char* pExpected;
        const char* pReason; // in the error text; nullptr: read
    } cases[] = {
        {"at the limit", sized(CIniFile::kMaxFileBytes), dir.filePath(QStringLiteral("at.ini")),
         "value", nullptr},
        {"one byte over", sized(CIniFile::kMaxFileBytes + 1),
         dir.filePath(QStringLiteral("over.ini")), "DEF", "larger than 1024 KiB"},
        {"far over", sized(5 * CIniFile::kMaxFileBytes), dir.filePath(QStringLiteral("far.ini")),
         "DEF", "larger than 1024 KiB"},
        {"a folder", QByteArray(), strFolder, "DEF", "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        if (c.strFile != strFolder)
            WriteFile(c.strFile, c.bytes);
        EXPECT_EQ(ReadProfileString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("DEF"),
                                    c.strFile),
                  QString::fromLatin1(c.pExpected));
        const CIniFile file = CIniFile::Load(c.strFile);
        // bExists tells whether the file was read, not whether it is on disk: it is false for a
        // refused file and for a folder that is there.
        EXPECT_EQ(file.bExists, c.pReason == nullptr);
        if (c.pReason) {
            EXPECT_TRUE(file.strError.contains(c.strFile)) << file.strError.toStdString();
            EXPECT_TRUE(file.strError.contains(QLatin1String(c.pReason)))
                << file.strError.toStdString();
            // A file that is not read is never replaced by a write.
            EXPECT_FALSE(WriteProfileString(QStringLiteral("S"), QStringLiteral("K"),
                                            QStringLiteral("new"), c.strFile));
            if (c.strFile != strFolder) {
                EXPECT_TRUE(ReadFile(c.strFile) == c.bytes) << "the refused file is unchanged";
            }
        } else {
            EXPECT_EQ(file.strError, QString());
        }
    }
    // A missing file and a refused one both have bExists false, and strError tells them apart. The
    // difference matters to a write, which creates the first but fails on the second.
    const CIniFile missing = CIniFile::Load(dir.filePath(QStringLiteral("missing.ini")));
    EXPECT_FALSE(missing.bExists);
    EXPECT_EQ(missing.strError, QString()) << "a missing file is no error";
}

TEST(IniRead, AParsedSectionAnswersLikeTheFile) {
    const CIniFile file = CIniFile::FromBytes(kSample.toUtf8());
    // With the four sections below this makes 48 pairs, among them an absent section, an absent
    // key, a key with blanks around it and an empty key.
    const char* const keys[] = {"BookName", "BOOKNAME", "bookname",   "formula",
                                "Empty",    "noequals", "Key",        "Late",
                                "Orphan",   "missing",  " BookName ", ""};
    for (const char* pSection : {"Config", "CONFIG", "other", "Missing"}) {
        const CIniSection section = file.Section(QString::fromLatin1(pSection));
        for (const char* pKey : keys) {
            SCOPED_TRACE(std::string(pSection) + " / " + pKey);
            EXPECT_EQ(section.Value(QString::fromLatin1(pKey)),
                      file.Value(QString::fromLatin1(pSection), QString::fromLatin1(pKey)));
        }
    }
    // The loops prove agreement, which would also hold if both lookups found nothing. These two
    // checks pin real results: the first match, and the default for a key of the later duplicate
    // section.
    EXPECT_EQ(file.Section(QStringLiteral("config")).Value(QStringLiteral("BOOKNAME")),
              QStringLiteral("My Book"));
    EXPECT_EQ(file.Section(QStringLiteral("config"))
                  .Value(QStringLiteral("Late"), QStringLiteral("none")),
              QStringLiteral("none"));
}

TEST(IniWrite, ChangesOneLineAndKeepsTheRest) {
    QTemporaryDir dir;
    const QString strFile = dir.filePath(QStringLiteral("w.ini"));
    WriteFile(strFile, Utf16Le(kSample));

    // The first matching line is replaced as a whole: the key takes the caller's spelling and the
    // blanks around the old value go. The later bookname line stays.
    ASSERT_TRUE(WriteProfileString(QStringLiteral("config"), QStringLiteral("BOOKNAME"),
                                   QStringLiteral("新名字"), strFile));
    // A new key goes into the first section of that name, after its last filled line and before
    // the blank line that parts it from the next section.
    ASSERT_TRUE(WriteProfileString(QStringLiteral("Config"), QStringLiteral("BookOid"),
                                   QStringLiteral("12"), strFile));
    // std::nullopt removes the line of the key. The section header stays, although it has no keys
    // left.
    ASSERT_TRUE(
        WriteProfileString(QStringLiteral("Other"), QStringLiteral("Key"), std::nullopt, strFile));
    ASSERT_TRUE(WriteProfileString(QStringLiteral("New"), QStringLiteral("A"), QStringLiteral("1"),
                                   strFile));

    // The edits below mirror the four writes in order. The comparison covers the whole file with
    // its byte-order mark, so a change to an untouched line fails too.
    QString strExpected = kSample;
    strExpected.replace(QStringLiteral("BookName =  My Book  "), QStringLiteral("BOOKNAME=新名字"));
    strExpected.replace(QStringLiteral("bookname=second one\r\n"),
                        QStringLiteral("bookname=second one\r\nBookOid=12\r\n"));
    strExpected.replace(QStringLiteral("Key=other\r\n"), QString());
    strExpected += QStringLiteral("[New]\r\nA=1\r\n");
    EXPECT_EQ(ReadFile(strFile), Utf16Le(strExpected));
}

TEST(IniWrite, AWrittenKeyReadsBackWhateverStrayReturnsTheLinesEndWith) {
    // LF line ends, and a section line that ends with two returns and lacks its bracket: a
    // write must not change what the lines it leaves alone mean.
    QTemporaryDir dir;
    const QString strFile = dir.filePath(QStringLiteral("stray.ini"));
    // No line feed follows the section line, so the write has to end it before adding the key. If
    // the returns then counted as part of the name, Pen would not be found.
    WriteFile(strFile, QByteArray("\n\t[Pen\r\r"));
    ASSERT_TRUE(WriteProfileString(QStringLiteral("Pen"), QStringLiteral("Special"),
                                   QStringLiteral("42"), strFile));
    EXPECT_EQ(ReadProfileString(QStringLiteral("Pen"), QStringLiteral("Special"),
                                QStringLiteral("none"), strFile),
              QStringLiteral("42"));
}

TEST(IniWrite, KeepsTheFilesEncodingAndLineEnds) {
    QTemporaryDir dir;
    const QString strFile = dir.filePath(QStringLiteral("u.ini"));
    // Plain ASCII without a mark is treated as UTF-8, so é is stored as two bytes.
    WriteFile(strFile, QByteArray("[S]\nK=1\n"));
    ASSERT_TRUE(
        WriteProfileString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("é"), strFile));
    EXPECT_EQ(ReadFile(strFile), QByteArray("[S]\nK=\xC3\xA9\n"));

    // The last line has no line end, so the write must put one before the new line, or L would
    // become part of the value of K.
    WriteFile(strFile, EncodeText(QStringLiteral("[S]\r\nK=书"), TextEncoding::Legacy));
    ASSERT_TRUE(WriteProfileString(QStringLiteral("S"), QStringLiteral("L"), QStringLiteral("二"),
                                   strFile));
    EXPECT_EQ(ReadFile(strFile),
              EncodeText(QStringLiteral("[S]\r\nK=书\r\nL=二"), TextEncoding::Legacy))
        << "a file without a final line end keeps that";

    // What the legacy encoding cannot hold turns the file into UTF-8 rather than losing it.
    ASSERT_TRUE(WriteProfileString(QStringLiteral("S"), QStringLiteral("L"),
                                   QStringLiteral("\U0001F600"), strFile));
    EXPECT_EQ(ReadProfileString(QStringLiteral("S"), QStringLiteral("L"), {}, strFile),
              QStringLiteral("\U0001F600"));
    // K was stored in the legacy encoding until now. It reads back because the whole file is
    // converted, not just the changed line.
    EXPECT_EQ(ReadProfileString(QStringLiteral("S"), QStringLiteral("K"), {}, strFile),
              QStringLiteral("书"));
}

TEST(IniWrite, CreatesTheFileInTheGivenEncoding) {
    QTemporaryDir dir;
    const QString strLegacy = dir.filePath(QStringLiteral("new.lmp"));
    ASSERT_TRUE(WriteProfileString(QStringLiteral("CONFIG"), QStringLiteral("BOOKNAME"),
                                   QStringLiteral("书"), strLegacy));
    // Without an encoding argument a new file gets the legacy encoding, no byte-order mark and
    // CRLF line ends.
    EXPECT_EQ(ReadFile(strLegacy), QByteArray("[CONFIG]\r\nBOOKNAME=\xCA\xE9\r\n"));

    const QString strWide = dir.filePath(QStringLiteral("new.ini"));
    ASSERT_TRUE(WriteProfileString(QStringLiteral("Language"), QStringLiteral("Default"),
                                   QStringLiteral("2"), strWide, TextEncoding::Utf16LE));
    EXPECT_EQ(ReadFile(strWide), Utf16Le(QStringLiteral("[Language]\r\nDefault=2\r\n")));

    // A write creates the file but not its folders. The second path lies below a device, where no
    // file can be created even with full rights.
    EXPECT_FALSE(WriteProfileString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"),
                                    dir.filePath(QStringLiteral("no/such/folder/x.ini"))));
    EXPECT_FALSE(WriteProfileString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"),
                                    QStringLiteral("/dev/null/x.ini")));
}

TEST(IniWrite, RemovingAMissingKeyChangesNothing) {
    QTemporaryDir dir;
    const QString strFile = dir.filePath(QStringLiteral("r.ini"));
    WriteFile(strFile, QByteArray("[S]\r\nK=1\r\n"));
    ASSERT_TRUE(
        WriteProfileString(QStringLiteral("S"), QStringLiteral("Z"), std::nullopt, strFile));
    // Removing a key from an absent section succeeds too, and must not add an empty [T] header.
    ASSERT_TRUE(
        WriteProfileString(QStringLiteral("T"), QStringLiteral("Z"), std::nullopt, strFile));
    EXPECT_EQ(ReadFile(strFile), QByteArray("[S]\r\nK=1\r\n"));
}

TEST(ParseLeadingInt, ReadsLikeTheCLibrary) {
    const struct {
        // Reading stops at the first character that is no digit: 12abc gives 12, and 0x10 gives 0.
        // A blank after the sign leaves no digits to read. Values outside the range of int are
        // clamped: 99999999999 is above 2147483647 and gives INT_MAX.
        const char* pText;
        int nExpected;
    } cases[] = {
        {"2", 2},
        {"abc", 0},
        {"", 0},
        {"12abc", 12},
        {"  -3", -3},
        {"+7", 7},
        {"0x10", 0},
        {"- 4", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pText);
        EXPECT_EQ(ParseLeadingInt(QString::fromLatin1(c.pText)), c.nExpected);
    }
}
