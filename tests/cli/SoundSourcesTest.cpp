// Sounds from other audio formats, from texts and from tables, as a user makes them with
// lexmora-cli: the real ffmpeg, lame, mp3gain and espeak-ng.
#include "authoring/project/Mp3StreamInfo.h"
#include "platform/ProcessRunner.h"
#include "support/CliProjectTest.h"
#include "support/CliRun.h"
#include "support/TestFiles.h"
#include "support/ToneMp3.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A sound as ffmpeg decodes it at nRate, one channel: how many samples and how loud.
struct DecodedSound {
    // Divided by the rate given to Decode this is the length in seconds: 44100 samples at 44100 Hz
    // are one second.
    qint64 nSamples = 0;
    // The root mean square of the 16-bit samples: 0 for silence, at most 32768.
    double dRms = 0;
};

// Lets ffmpeg write bare samples without a header, then counts and measures them. The raw file
// lies beside the sound for that time and is removed here, or it would show up in the folder
// listings the tests compare.
DecodedSound Decode(const QString& strFile, int nRate) {
    const QString strRaw = strFile + QStringLiteral(".raw");
    const CapturedOutput output = RunAndCapture(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
         QStringLiteral("-i"), strFile, QStringLiteral("-f"), QStringLiteral("s16le"),
         QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"), QString::number(nRate),
         QStringLiteral("-y"), strRaw});
    // A check that ends the function cannot be used in one that returns a value. After a failure
    // the function goes on, and with nothing decoded it returns 0 samples and a loudness of 0.
    EXPECT_EQ(output.nExitCode, 0) << output.strText.toStdString();
    const QByteArray pcm = ReadTestFile(strRaw);
    QFile::remove(strRaw);
    DecodedSound sound;
    sound.nSamples = pcm.size() / 2;
    double dSum = 0;
    for (qint64 i = 0; i < sound.nSamples; ++i) {
        // The low byte comes first: 0x34 0x12 gives 0x1234, which is 4660. Each byte is made
        // unsigned before it is joined, as a negative char would set all the upper bits; 0xFF 0xFF
        // then gives 65535 and, as a signed 16-bit number, -1.
        const auto nSample = static_cast<qint16>(static_cast<quint8>(pcm[2 * i]) |
                                                 (static_cast<quint8>(pcm[2 * i + 1]) << 8));
        dSum += static_cast<double>(nSample) * nSample;
    }
    // Without samples there is nothing to divide by, so the loudness stays 0.
    sound.dRms = sound.nSamples > 0 ? std::sqrt(dSum / static_cast<double>(sound.nSamples)) : 0;
    return sound;
}

// One second of a 440 Hz tone at 48 kHz, in the format the extension names, made by ffmpeg.
void MakeTone(const QString& strPath, const QStringList& codec = {}) {
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    QStringList args{QStringLiteral("-nostdin"),
                     QStringLiteral("-loglevel"),
                     QStringLiteral("error"),
                     QStringLiteral("-f"),
                     QStringLiteral("lavfi"),
                     QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=440:duration=1:sample_rate=48000")};
    // The codec options stand after the input and before the path, so they apply to the output.
    // With none given ffmpeg picks the codec that goes with the extension.
    args << codec << QStringLiteral("-y") << strPath;
    const CapturedOutput output = RunAndCapture(QStringLiteral("ffmpeg"), args);
    ASSERT_EQ(output.nExitCode, 0) << output.strText.toStdString();
}

// Adds to the project fixture a listing of both groups, for runs that must change nothing, and a
// check that a result has the right rate, length and loudness.
class SoundSourcesTest : public CliProjectTest {
protected:
    // The names in the book's folder and group B's, to show that nothing was written.
    QStringList BookFiles() const {
        // A folder B that does not exist adds no names. Its files get the prefix "B/", so that
        // 00001.mp3 of one group is not taken for that of the other.
        QStringList names = QDir(Folder()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& strName :
             QDir(Folder() + QStringLiteral("B")).entryList(QDir::Files | QDir::Hidden))
            names.append(QStringLiteral("B/") + strName);
        return names;
    }

    // The sound is an MP3 of nRate Hz that lasts dSeconds, give or take a frame.
    static void ExpectSound(const QString& strFile, int nRate, double dSeconds) {
        SCOPED_TRACE(strFile.toStdString());
        const std::optional<Mp3StreamInfo> info = ReadMp3Header(strFile);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->nSampleRate, nRate);
        const DecodedSound sound = Decode(strFile, nRate);
        // 1152 samples are one MP3 frame, the smallest step in which an encoder can add length.
        // For one second at 32000 Hz, 30848 to 33152 samples are accepted.
        EXPECT_NEAR(static_cast<double>(sound.nSamples), dSeconds * nRate, 1152);
        // A file of the right length could still be silent; the loudness shows that the tone came
        // through.
        EXPECT_GT(sound.dRms, 500);
    }
};

struct Format {
    const char* pName;
    // Options for ffmpeg that name the encoder; empty where the extension is enough.
    QStringList codec;
};

// The number in each name becomes its OID. The MP3 has to stay number 7, because the test expects
// 1 to 6 to be encoded and 7 to be copied.
const Format kFormats[] = {
    {"1.wav", {}},
    {"2.flac", {}},
    {"3.ogg", {QStringLiteral("-c:a"), QStringLiteral("libvorbis")}},
    {"4.opus", {QStringLiteral("-c:a"), QStringLiteral("libopus")}},
    {"5.m4a", {QStringLiteral("-c:a"), QStringLiteral("aac")}},
    {"6.aiff", {}},
    {"7.mp3", {QStringLiteral("-c:a"), QStringLiteral("libmp3lame")}},
};

} // namespace

TEST_F(SoundSourcesTest, EveryFormatBecomesAnMp3OfTheChosenRate) {
    for (const Format& format : kFormats)
        MakeTone(Path(QStringLiteral("in/")) + QLatin1String(format.pName), format.codec);
    // The tones are made at 48 kHz, so a result at 32 kHz shows that the rate was changed and not
    // just kept. The option takes kHz, while the header gives Hz.
    const CliRun run = Run({QStringLiteral("import"), Project(), Path(QStringLiteral("in")),
                            QStringLiteral("--rate"), QStringLiteral("32.0"),
                            QStringLiteral("--bitrate"), QStringLiteral("96")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    for (int nOid = 1; nOid <= 6; ++nOid)
        ExpectSound(Folder() + QStringLiteral("0000%1.mp3").arg(nOid), 32000, 1.0);
    // An MP3 is taken as it is.
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00007.mp3")),
              ReadTestFile(Path(QStringLiteral("in/7.mp3"))));

    // One file by add, at the default rate, normalised, into group B.
    const CliRun added =
        Run({QStringLiteral("add"), Project(), QStringLiteral("9"),
             Path(QStringLiteral("in/5.m4a")), QStringLiteral("--group"), QStringLiteral("B")});
    ASSERT_EQ(added.nExit, 0) << added.strErr.toStdString();
    ExpectSound(Folder() + QStringLiteral("B/00009.mp3"), 44100, 1.0);
}

// Gives add two sources that cannot become a sound, with --yes over an existing one, and then
// takes ffmpeg away to see which sources still work.
TEST_F(SoundSourcesTest, AFileTheDecoderRefusesChangesNothing) {
    MakeToneMp3(Folder() + QStringLiteral("00001.mp3"));
    const QByteArray old = ReadTestFile(Folder() + QStringLiteral("00001.mp3"));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("broken.ogg")), PatternBytes(5000, 3)));
    MakeTone(Path(QStringLiteral("tone.wav")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path(QStringLiteral("fifo.wav"))).constData(), 0600), 0);
    // Taken after the old sound was made and before the first attempt, so each later listing has
    // to match it exactly, hidden files included.
    const QStringList before = BookFiles();
    for (const QString& strSource :
         {Path(QStringLiteral("broken.ogg")), Path(QStringLiteral("fifo.wav"))}) {
        SCOPED_TRACE(strSource.toStdString());
        const CliRun run = Run({QStringLiteral("add"), Project(), QStringLiteral("1"), strSource,
                                QStringLiteral("--yes")});
        EXPECT_EQ(run.nExit, 1);
        EXPECT_FALSE(run.strErr.isEmpty());
        EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00001.mp3")), old);
        EXPECT_EQ(BookFiles(), before);
    }
    // Run again outside the loop because only the broken file gets as far as ffmpeg's message; for
    // the pipe the loop asks just for some message.
    CliRun run = Run({QStringLiteral("add"), Project(), QStringLiteral("1"),
                      Path(QStringLiteral("broken.ogg")), QStringLiteral("--yes")});
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("ffmpeg could not decode the sound: ")))
        << run.strErr.toStdString();

    // Without ffmpeg an MP3 still goes in, and a wave file says what is missing.
    const QString strBin = Path(QStringLiteral("bin/"));
    ASSERT_TRUE(QDir().mkpath(strBin));
    // PATH will hold this folder alone, with links to the two tools an MP3 may need. ffmpeg is
    // missing there even though the system has it.
    for (const char* pTool : {"lame", "mp3gain"})
        ASSERT_TRUE(QFile::link(QStandardPaths::findExecutable(QLatin1String(pTool)),
                                strBin + QLatin1String(pTool)));
    const QList<QPair<QString, QString>> noFfmpeg{{QStringLiteral("PATH"), strBin}};
    run = Run(
        {QStringLiteral("add"), Project(), QStringLiteral("2"), Path(QStringLiteral("tone.wav"))},
        noFfmpeg);
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("ffmpeg was not found")))
        << run.strErr.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("00002.mp3")));
    // The source is an MP3 and needs no decoder, so the same PATH that stopped the wave file lets
    // it in.
    run = Run({QStringLiteral("add"), Project(), QStringLiteral("2"),
               Folder() + QStringLiteral("00001.mp3")},
              noFfmpeg);
    EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();
}

// With 00007.wav and 00007.mp3 in one folder the program must not choose between them: both are
// skipped, each with the reason, and the import still ends with 0 and takes 00008.mp3.
TEST_F(SoundSourcesTest, ImportRefusesTwoFilesOfOneOid) {
    MakeTone(Path(QStringLiteral("in/00007.wav")));
    MakeToneMp3(Path(QStringLiteral("in/00007.mp3")));
    MakeToneMp3(Path(QStringLiteral("in/00008.mp3")));
    const CliRun run = Run({QStringLiteral("import"), Project(), Path(QStringLiteral("in"))});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    for (const char* pName : {"00007.mp3", "00007.wav"})
        EXPECT_TRUE(run.strOut.contains(
            QStringLiteral("skipped: %1 (OID 7 has more than one file: 00007.mp3, 00007.wav)")
                .arg(QLatin1String(pName))))
            << run.strOut.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("00007.mp3")));
    EXPECT_TRUE(QFileInfo::exists(Folder() + QStringLiteral("00008.mp3")));
}

TEST_F(SoundSourcesTest, SayInEachVoice) {
    // The English text begins with a hyphen on purpose. Only the "--" before it in the call keeps
    // it from being read as an option.
    const struct {
        const char* pVoice;
        const char* pText;
    } kCases[] = {
        {"cmn", "今天我们学习十个新的汉字。"},
        {"yue", "今日我哋學十個新嘅中文字。"},
        {"en", "-Today we learn ten new words."},
    };
    int nOid = 1;
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pVoice);
        const CliRun run =
            Run({QStringLiteral("say"), Project(), QString::number(nOid), QStringLiteral("--voice"),
                 QLatin1String(test.pVoice), QStringLiteral("--"), QString::fromUtf8(test.pText)});
        ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
        const QString strSound = Folder() + QStringLiteral("0000%1.mp3").arg(nOid);
        const DecodedSound sound = Decode(strSound, 44100);
        // A sentence of six to eleven syllables takes a second or more, and less than ten.
        EXPECT_GT(sound.nSamples, 44100);
        // The bounds are one second and ten seconds at 44100 samples each: a cut or empty result
        // falls below, a text read out sign by sign may run above.
        EXPECT_LT(sound.nSamples, 10 * 44100);
        EXPECT_GT(sound.dRms, 300);
        ++nOid;
    }
    // A long text from standard input, spoken slowly, takes longer than the same fast.
    const QString strPage = QStringLiteral("This is one sentence of a long page. ").repeated(8);
    // The speed serves as the OID too, so the two results are 00090.mp3 and 00400.mp3 and can be
    // compared afterwards.
    for (const char* pSpeed : {"90", "400"}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), m_tempRoot.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(LEXMORA_CLI),
                      {QStringLiteral("say"), Project(), QLatin1String(pSpeed), QStringLiteral("-"),
                       QStringLiteral("--voice"), QStringLiteral("en"), QStringLiteral("--speed"),
                       QLatin1String(pSpeed)});
        process.write(strPage.toUtf8());
        // The text "-" makes the program read standard input to its end. Without closing the
        // channel that end would not come and the run would wait for more.
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }
    // The speeds differ by a factor of about 4.4, but only twice the length is asked for, as
    // pauses need not shrink in step with the words.
    EXPECT_GT(Decode(Folder() + QStringLiteral("00090.mp3"), 44100).nSamples,
              2 * Decode(Folder() + QStringLiteral("00400.mp3"), 44100).nSamples);

    // Wrong voices and empty texts are refused before anything is written.
    const QStringList before = BookFiles();
    // An unknown voice is a wrong command line and ends with 2; a text of nothing but spaces is a
    // refused sound and ends with 1.
    EXPECT_EQ(Run({QStringLiteral("say"), Project(), QStringLiteral("20"), QStringLiteral("hi"),
                   QStringLiteral("--voice"), QStringLiteral("xx")})
                  .nExit,
              2);
    EXPECT_EQ(
        Run({QStringLiteral("say"), Project(), QStringLiteral("20"), QStringLiteral("  ")}).nExit,
        1);
    EXPECT_EQ(BookFiles(), before);
}

// Three tables: one with faults in its rows, where nothing may be written, one that uses the
// harder parts of the format, and one whose sounds partly exist.
TEST_F(SoundSourcesTest, ImportTableChecksEveryRowBeforeWriting) {
    MakeTone(Path(QStringLiteral("table/sounds/intro.flac")));
    // A bad OID, a missing file, an unknown voice and one sound twice: each named, nothing done.
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("table/bad.csv")), "oid,group,file,text,voice\n"
                                                                     "1,,sounds/intro.flac,,\n"
                                                                     "70000,,,\"Hello\",en\n"
                                                                     "3,B,sounds/missing.wav,,\n"
                                                                     "4,,,\"Hello\",xx\n"
                                                                     "1,A,,\"Again\",\n"));
    CliRun run =
        Run({QStringLiteral("import-table"), Project(), Path(QStringLiteral("table/bad.csv"))});
    EXPECT_EQ(run.nExit, 1);
    // The heading counts as row 1, so OID 70000 is row 3. The last row is at fault because an
    // empty group means A, which makes it a second sound for OID 1. Row 2 claimed that OID first
    // and is not named.
    for (const char* pRow : {"row 3: ", "row 4: ", "row 5: ", "row 6: "})
        EXPECT_TRUE(run.strErr.contains(QLatin1String(pRow))) << pRow << run.strErr.toStdString();
    EXPECT_FALSE(run.strErr.contains(QStringLiteral("row 2: ")));
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("nothing was imported")));
    EXPECT_EQ(BookFiles(), QStringList{QStringLiteral("Book.lmp")});

    // Tabs, quotes that hold the separator, a quote and a line break, both groups.
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("table/good.tsv")),
                              "\xEF\xBB\xBFOID\tText\tGroup\tFile\tVoice\r\n"
                              "1\t\t\tsounds/intro.flac\t\r\n"
                              "2\t\"Say \"\"hello\"\"\tand\nwave.\"\tb\t\ten\r\n"
                              "3\t第三课\t\t\tcmn\r\n"));
    // The table begins with a byte order mark, has its columns in another order and case, and
    // writes the group as a small b. Row 2's text holds a tab, doubled quotes and a line break
    // inside its quotes, and still has to count as one row.
    run = Run({QStringLiteral("import-table"), Project(), Path(QStringLiteral("table/good.tsv")),
               QStringLiteral("--jobs"), QStringLiteral("2")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    // The lines must come in the order of the rows even with two jobs. A row with a file is shown
    // by its source, a spoken one by the sound it will become.
    EXPECT_TRUE(run.strOut.startsWith(Path(QStringLiteral("table/sounds/intro.flac")) +
                                      QStringLiteral(" is being processed(1/3)\n") + Folder() +
                                      QStringLiteral("B/00002.mp3 is being processed(2/3)\n") +
                                      Folder() +
                                      QStringLiteral("00003.mp3 is being processed(3/3)\n")))
        << run.strOut.toStdString();
    ExpectSound(Folder() + QStringLiteral("00001.mp3"), 44100, 1.0);
    for (const char* pSound : {"B/00002.mp3", "00003.mp3"})
        EXPECT_GT(Decode(Folder() + QLatin1String(pSound), 44100).dRms, 300) << pSound;

    // Again: the sounds exist, so nothing is done without --yes. A file the decoder refuses
    // passes the checks and fails alone, by its row.
    ASSERT_TRUE(
        WriteTestFile(Path(QStringLiteral("table/sounds/broken.wav")), PatternBytes(900, 1)));
    // This table has no heading, so its first line is row 1. The third column holds a text or a
    // file: sounds/broken.wav is taken as a file, "Eight" is spoken.
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("table/again.csv")),
                              "3,,Three again\n7,,sounds/broken.wav\n8,A,Eight\n"));
    run = Run({QStringLiteral("import-table"), Project(), Path(QStringLiteral("table/again.csv"))});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("row 1: group A has a sound for OID 3 already")))
        << run.strErr.toStdString();
    // OID 8 was free and its row in order, but one refused row holds back the whole table.
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("00008.mp3")));
    run = Run({QStringLiteral("import-table"), Project(), Path(QStringLiteral("table/again.csv")),
               QStringLiteral("--yes")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("row 2 (OID 7): ffmpeg could not decode")))
        << run.strErr.toStdString();
    // Once the checks are passed the rows stand alone: OID 7 fails in the decoder, the rows before
    // and after it are still made, and the run ends with 1 all the same.
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("1 of 3 rows failed")));
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("00007.mp3")));
    EXPECT_TRUE(QFileInfo::exists(Folder() + QStringLiteral("00008.mp3")));
}
