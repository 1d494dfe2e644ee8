// The outside tools (lame, mp3gain) run on short generated sounds, and the reasons read from a
// decoder's output.
#include "authoring/project/SoundToolPrograms.h"

#include "SoundToolsTestFixture.h"
#include "authoring/project/Mp3StreamInfo.h"
#include "platform/Corvex.h"
#include "platform/ProcessRunner.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The sound starts at 64 kbps and 44.1 kHz, so the 128 and 48000 read back from the header can
// only come from the conversion.
TEST_F(SoundToolsTest, LameConvertsToTheBitRateAndSampleRate) {
    const QString strFile = MakeMp3(QStringLiteral("00001.mp3"));
    bool bReplaced = false;
    RunLame(strFile, QStringLiteral("128"), QStringLiteral("48.0"), &bReplaced);
    EXPECT_TRUE(bReplaced);
    const auto info = ReadMp3Header(strFile);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->nBitRate, 128);
    EXPECT_EQ(info->nSampleRate, 48000);
    // covert.tmp lives in the temporary root, apart from the sound's folder, so two checks are
    // needed: the temporary is gone, and the sound's folder holds the converted file under its old
    // name with nothing beside it.
    EXPECT_FALSE(QFileInfo::exists(CovertTmp()));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("00001.mp3")});
}

TEST_F(SoundToolsTest, Mp3GainGetsTheOffset) {
    const QString strA = MakeMp3(QStringLiteral("a.mp3"));
    // Both files start with the same bytes. One gets an offset of 12 and the other 0, so a
    // difference afterwards shows that the number reached mp3gain and not merely that the tool
    // ran.
    ASSERT_TRUE(QFile::copy(strA, Path(QStringLiteral("b.mp3"))));
    const QString strOutput = RunMp3Gain(strA, 12);
    RunMp3Gain(Path(QStringLiteral("b.mp3")), 0);
    EXPECT_TRUE(strOutput.contains(QStringLiteral("gain change"))) << strOutput.toStdString();
    EXPECT_NE(ReadTestFile(strA), ReadTestFile(Path(QStringLiteral("b.mp3"))));
}

TEST_F(SoundToolsTest, AStrangeFileNameReachesTheToolsUnchanged) {
    // The leading dash could be taken for an option, the space could split the argument and a
    // shell would expand $HOME. The name has to pass through as one literal argument.
    const QString strName = QStringLiteral("-x y $HOME.mp3");
    const QString strFile = MakeMp3(strName);
    const QByteArray before = ReadTestFile(strFile);
    // Listed before the tools run and compared at the end, so a file that a tool drops in the
    // program folder by resolving the relative name there is noticed.
    const QStringList programFolder =
        QDir(Corvex::GetAppFilePath()).entryList(QDir::AllEntries | QDir::Hidden);
    // A relative name too: it is meant from the current folder, not the program folder.
    const QString strOldCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    bool bReplaced = false;
    RunLame(strName, QStringLiteral("128"), QStringLiteral("48.0"), &bReplaced);
    const QString strOutput = RunMp3Gain(strName, 12);
    // The current folder belongs to the whole process, so it is put back before the checks; later
    // tests must not start inside a temporary folder that is about to be removed.
    QDir::setCurrent(strOldCurrent);
    EXPECT_TRUE(bReplaced);
    EXPECT_TRUE(strOutput.contains(QStringLiteral("gain change"))) << strOutput.toStdString();
    EXPECT_NE(ReadTestFile(strFile), before);
    EXPECT_EQ(ReadMp3Header(strFile)->nSampleRate, 48000);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{strName});
    EXPECT_EQ(QDir(Corvex::GetAppFilePath()).entryList(QDir::AllEntries | QDir::Hidden),
              programFolder);
}

TEST_F(SoundToolsTest, AFailedEncodingNeverReplacesTheSound) {
    const QString strFile = Path(QStringLiteral("00003.mp3"));
    ASSERT_TRUE(WriteTestFile(strFile, PatternBytes(5000, 7)));
    // A stale temporary from an earlier run, which holds a valid MP3.
    const QString strGood = MakeMp3(QStringLiteral("good.mp3"));
    // If RunLame took the mere presence of covert.tmp for success, this good MP3 would land over
    // the sound. The bytes compared at the end rule that out.
    ASSERT_TRUE(QFile::copy(strGood, CovertTmp()));
    // Starts as true, so the check below also fails when RunLame leaves the flag untouched.
    bool bReplaced = true;
    RunLame(strFile, QStringLiteral("128"), QStringLiteral("48.0"), &bReplaced);
    EXPECT_FALSE(bReplaced);
    EXPECT_EQ(ReadTestFile(strFile), PatternBytes(5000, 7));
}

TEST_F(SoundToolsTest, AMissingEncoderNeverReplacesTheSound) {
    const QString strFile = MakeMp3(QStringLiteral("00004.mp3"));
    const QByteArray before = ReadTestFile(strFile);
    ASSERT_TRUE(WriteTestFile(CovertTmp(), PatternBytes(4000, 9)));
    const QByteArray oldPath = qgetenv("PATH");
    // The sound is made first because MakeMp3 needs lame too. From here the path holds just the
    // test's own folder, which has no lame in it; the old path returns before any check runs.
    qputenv("PATH", QFile::encodeName(m_dir.path()));
    bool bReplaced = true;
    const QString strOutput =
        RunLame(strFile, QStringLiteral("128"), QStringLiteral("48.0"), &bReplaced);
    qputenv("PATH", oldPath);
    EXPECT_EQ(strOutput, QStringLiteral("Error on CreateProcess()"));
    EXPECT_FALSE(bReplaced);
    EXPECT_EQ(ReadTestFile(strFile), before);
}

TEST(DecoderReason, SaysWhatFailedWithoutTheDecodersInsides) {
    // What ffmpeg really prints for a picture handed over as an MP3.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString strPicture = dir.path() + QStringLiteral("/cover.mp3");
    // The muxer and codec are forced, so the .mp3 name does not decide the format and the file
    // really holds a PNG.
    CapturedOutput made = RunAndCapture(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("color=red:size=32x32"), QStringLiteral("-frames:v"), QStringLiteral("1"),
         QStringLiteral("-f"), QStringLiteral("image2"), QStringLiteral("-c:v"),
         QStringLiteral("png"), QStringLiteral("-y"), strPicture});
    ASSERT_EQ(made.nExitCode, 0) << made.strText.toStdString();
    // Forcing the mp3 demuxer keeps ffmpeg from recognising the picture by its content, which
    // could make the decoding succeed.
    const CapturedOutput decoded = RunAndCapture(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
         QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("mp3"), QStringLiteral("-i"),
         QStringLiteral("file:") + strPicture, QStringLiteral("-f"), QStringLiteral("s16le"),
         QStringLiteral("-y"), QStringLiteral("/dev/null")});
    ASSERT_NE(decoded.nExitCode, 0);
    const QString strReason = DecoderReason(decoded.strText, strPicture);
    EXPECT_FALSE(strReason.isEmpty());
    // None of these may reach the user: the demuxer's memory address, the protocol prefix put
    // before the path, and the folder the file lies in.
    for (const QString& strInside : {QStringLiteral(" @ 0x"), QStringLiteral("file:"), dir.path()})
        EXPECT_FALSE(strReason.contains(strInside)) << strReason.toStdString();
    // Two lines go in and one reason comes out: the bracketed first line is dropped, and the last
    // loses its "pipe:0: " prefix.
    EXPECT_EQ(DecoderReason(QStringLiteral("[mp3 @ 0x55d606568880] Failed to read frame size: "
                                           "Could not seek to 416.\npipe:0: Invalid argument\n")),
              QStringLiteral("Invalid argument"));
}
