// The recording commands of lexmora-cli against a private sound server.
#include "authoring/project/Mp3StreamInfo.h"
#include "support/CliRun.h"
#include "support/PulseServer.h"
#include "support/TestFiles.h"

#include <QFileInfo>

#include <cmath>
#include <gtest/gtest.h>

TEST(RecordCommandsTest, DevicesListsTheSourcesWithTheirLinesAndVolume) {
    CPulseServer server;
    START_PULSE_SERVER_OR_SKIP(server);
    const CliRun run = RunCli({QStringLiteral("devices")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    const QStringList lines = run.strOut.split(u'\n', Qt::SkipEmptyParts);
    // Two devices (the sine and the FIFO source, not the output's monitor), each with one line.
    ASSERT_EQ(lines.size(), 4) << run.strOut.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("0: "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("(volume 100%)"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("    ")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("1: ")));

    // An argument the command does not take is an error of usage, 2, unlike the missing server in
    // the next test, which gives 1.
    EXPECT_EQ(RunCli({QStringLiteral("devices"), QStringLiteral("extra")}).nExit, 2);
}

TEST(RecordCommandsTest, DevicesWithoutAServerSaysSo) {
    // A socket path that does not exist makes the connection fail even where the user has a sound
    // server running. The variable is set for the whole test process, not just for this run.
    qputenv("PULSE_SERVER", "unix:/nonexistent/native");
    const CliRun run = RunCli({QStringLiteral("devices")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("no sound server"))) << run.strErr.toStdString();
}

namespace {

// Also gives the runs of lexmora-cli a temporary folder of their own: the take being recorded
// has a fixed name there, which a test running beside this one must not share.
QString MakeProject(const QTemporaryDir& dir) {
    // Stays set after the test has ended; the next call points it to that test's folder. The
    // folder therefore has to outlive every run started with it.
    qputenv("TMPDIR", QFile::encodeName(dir.path()));
    const QString strProject = dir.path() + QStringLiteral("/Book/Book.lmp");
    EXPECT_TRUE(WriteTestFile(strProject, "[CONFIG]\r\nBOOKNAME=Book\r\n"));
    return strProject;
}

// One second of a loud tone, then silence.
QByteArray BurstThenSilence(int nSilentFrames) {
    // Builds raw 16-bit mono samples at 44.1 kHz, low byte first: 20000 is 0x4E20 and is stored as
    // 20 4E. A frame is two bytes, so the silence appended is twice as many zero bytes as
    // nSilentFrames.
    QByteArray samples;
    for (int i = 0; i < 44100; ++i) {
        const auto nSample =
            static_cast<std::int16_t>(20000 * std::sin(2 * M_PI * 440 * i / 44100.0));
        samples.append(static_cast<char>(nSample & 0xFF));
        samples.append(static_cast<char>((nSample >> 8) & 0xFF));
    }
    return samples + QByteArray(2 * nSilentFrames, '\0');
}

// The sample frames of an MP3 file, decoded by lame (which drops its own delay and padding).
qint64 DecodedFrames(const QTemporaryDir& dir, const QString& strMp3) {
    // The name is fixed, so a second call with the same folder overwrites the first result. For
    // two seconds the file has 176444 bytes, and (176444 - 44) / 2 gives 88200 frames.
    const QString strWave = dir.path() + QStringLiteral("/decoded.wav");
    QProcess lame;
    lame.start(QStringLiteral("lame"),
               {QStringLiteral("--quiet"), QStringLiteral("--decode"), strMp3, strWave});
    // A missing, hanging or failing lame gives -1, which no lower bound on a length accepts.
    if (!lame.waitForFinished(30000) || lame.exitCode() != 0)
        return -1;
    // 16-bit mono: the data chunk is what follows the header lame writes (44 bytes).
    return (QFileInfo(strWave).size() - 44) / 2;
}

} // namespace

TEST(RecordCommandsTest, ATakeOfSomeSecondsIsStoredAsAnMp3OfTheBitRate) {
    CPulseServer server;
    START_PULSE_SERVER_OR_SKIP(server);
    server.StartFeeding();
    QTemporaryDir dir;
    const QString strProject = MakeProject(dir);
    const CliRun run =
        RunCli({QStringLiteral("record"), strProject, QStringLiteral("7"),
                QStringLiteral("--group"), QStringLiteral("B"), QStringLiteral("--seconds"),
                QStringLiteral("1"), QStringLiteral("--bitrate"), QStringLiteral("128")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    // The group and the OID given as 7 decide the path: folder B and five digits.
    const QString strSound = dir.path() + QStringLiteral("/Book/B/00007.mp3");
    EXPECT_TRUE(run.strOut.startsWith(QStringLiteral("level: "))) << run.strOut.toStdString();
    // The level comes first and the stored path last, so a script can take the path from the final
    // line.
    EXPECT_TRUE(run.strOut.endsWith(strSound + u'\n')) << run.strOut.toStdString();
    const auto header = ReadMp3Header(strSound);
    ASSERT_TRUE(header.has_value());
    // The bit rate is read from the file itself, so the option must have reached the encoder.
    EXPECT_EQ(header->nBitRate, 128);

    // The OID is taken: only --yes replaces it. A take that cannot be encoded stores nothing.
    const QByteArray before = ReadTestFile(strSound);
    const QStringList again{QStringLiteral("record"), strProject,
                            QStringLiteral("7"),      QStringLiteral("--group"),
                            QStringLiteral("B"),      QStringLiteral("--seconds"),
                            QStringLiteral("1")};
    EXPECT_EQ(RunCli(again).nExit, 1);
    // With --yes the taken OID no longer stops the run, so it gets as far as encoding. The search
    // path then holds only the test's folder, where there is no encoder.
    const CliRun noEncoder = RunCli(again + QStringList{QStringLiteral("--yes")},
                                    {{QStringLiteral("PATH"), dir.path()}});
    EXPECT_EQ(noEncoder.nExit, 1);
    EXPECT_TRUE(noEncoder.strErr.contains(QStringLiteral("could not be encoded")))
        << noEncoder.strErr.toStdString();
    // One comparison covers both failed runs: neither the refusal nor the take that was recorded
    // but not encoded may touch the earlier sound.
    EXPECT_EQ(ReadTestFile(strSound), before);
}

TEST(RecordCommandsTest, UntilSilenceRecordsFromTheFirstLoudSoundToTheSilenceAfterIt) {
    CPulseServer server;
    START_PULSE_SERVER_OR_SKIP(server);
    server.StartFeeding();
    QTemporaryDir dir;
    const QString strProject = MakeProject(dir);
    // Takes the device's name from the list as a user would. A line such as "1: Some FIFO (volume
    // 100%)" loses its number at the first ": " and its end at " (volume", leaving "Some FIFO". If
    // no line matches, value(0) is empty and the check below stops the test.
    const QString strPipe = RunCli({QStringLiteral("devices")})
                                .strOut.split(u'\n')
                                .filter(QStringLiteral("FIFO"))
                                .value(0)
                                .section(QStringLiteral(": "), 1)
                                .section(QStringLiteral(" (volume"), 0, 0);
    ASSERT_FALSE(strPipe.isEmpty());
    // Started without waiting, because the sound has to be queued while the command is already
    // listening.
    QProcess process;
    process.start(QStringLiteral(LEXMORA_CLI),
                  {QStringLiteral("record"), strProject, QStringLiteral("12"),
                   QStringLiteral("--until-silence"), QStringLiteral("--device"), strPipe,
                   QStringLiteral("--stop-limit"), QStringLiteral("1")});
    ASSERT_TRUE(process.waitForStarted());
    // Silence first (nothing starts), then the burst, then more than a second of silence.
    QThread::msleep(500);
    // Half a second of silence (22050 frames), one second of tone and two seconds of silence. The
    // end has to be longer than the stop limit of 1, or the take would not stop by itself.
    server.Queue(QByteArray(2 * 22050, '\0') + BurstThenSilence(2 * 44100));
    ASSERT_TRUE(process.waitForFinished(30000)) << "the take never ended";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(ReadMp3Header(dir.path() + QStringLiteral("/Book/00012.mp3")).has_value());
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardOutput())
                    .startsWith(QStringLiteral("level: -")));
}

TEST(RecordCommandsTest, AServerThatGoesAwayEndsTheTakeWithoutStoringIt) {
    CPulseServer server;
    START_PULSE_SERVER_OR_SKIP(server);
    server.StartFeeding();
    QTemporaryDir dir;
    const QString strProject = MakeProject(dir);
    QProcess process;
    process.start(QStringLiteral(LEXMORA_CLI),
                  {QStringLiteral("record"), strProject, QStringLiteral("4"),
                   QStringLiteral("--until-silence")});
    ASSERT_TRUE(process.waitForStarted());
    // Time for the command to connect and start waiting. No loud sound is queued, so the server
    // vanishes while the take has yet to begin.
    QThread::msleep(1000);
    server.Kill();
    ASSERT_TRUE(process.waitForFinished(10000)) << "the wait never ended";
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("the capture ended"));
    // OID 4 was free, so any file here would come from the broken take.
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/Book/00004.mp3")));
}

// No sound server is started here: the exit code 2 has to come from the arguments alone, before
// any device is needed.
TEST(RecordCommandsTest, WrongArgumentsAreRefusedBeforeRecording) {
    QTemporaryDir dir;
    const QString strProject = MakeProject(dir);
    // In turn: two OIDs out of range, two ways of ending the take at once, a bit rate and a group
    // that are not offered, and a line without a device.
    const struct {
        QStringList args;
        int nExit;
    } cases[] = {
        {{QStringLiteral("0")}, 2},
        {{QStringLiteral("65233")}, 2},
        {{QStringLiteral("7"), QStringLiteral("--seconds"), QStringLiteral("1"),
          QStringLiteral("--until-silence")},
         2},
        {{QStringLiteral("7"), QStringLiteral("--bitrate"), QStringLiteral("100")}, 2},
        {{QStringLiteral("7"), QStringLiteral("--group"), QStringLiteral("C")}, 2},
        {{QStringLiteral("7"), QStringLiteral("--line"), QStringLiteral("Mic")}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(RunCli(QStringList{QStringLiteral("record"), strProject} + c.args).nExit,
                  c.nExit);
    }
    // The arguments are well formed here, so a project that does not exist is a failed run, 1, and
    // not an error of usage.
    EXPECT_EQ(RunCli({QStringLiteral("record"), dir.path() + QStringLiteral("/none.lmp"),
                      QStringLiteral("7")})
                  .nExit,
              1);
}

TEST(RecordCommandsTest, ATakeOfTwoSecondsHoldsTwoSecondsOfSoundOnTheFirstTakeOfAServer) {
    // The FIFO source fed at a microphone's pace, and the output's monitor, whose server holds back
    // more than a second of sound at first.
    for (const char* pSource : {"pipe", "out.monitor"}) {
        SCOPED_TRACE(pSource);
        // Made anew for each source, since the delay to be tested occurs on the first take of a
        // server.
        CPulseServer server;
        START_PULSE_SERVER_OR_SKIP(server);
        server.StartFeeding(CPulseServer::Feed::Tone);
        // record is called without --device, so the default source decides what it hears.
        ASSERT_TRUE(server.SetDefaultSource(QString::fromLatin1(pSource)));
        QTemporaryDir dir;
        const QString strProject = MakeProject(dir);
        const CliRun run = RunCli({QStringLiteral("record"), strProject, QStringLiteral("3"),
                                   QStringLiteral("--seconds"), QStringLiteral("2")});
        ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
        // Two seconds counted in samples; the pre-roll (at most eight blocks) comes on top.
        const qint64 nFrames = DecodedFrames(dir, dir.path() + QStringLiteral("/Book/00003.mp3"));
        // The range is 88200 to 104584 frames. A take ended by the clock would lack what the
        // server held back at first and fall below it.
        EXPECT_GE(nFrames, 2 * 44100);
        EXPECT_LE(nFrames, 2 * 44100 + 8 * 2048);
    }
}

// Here the server stays but stops answering, in contrast to the test that kills it, so the command
// has to notice by itself that no more sound arrives.
TEST(RecordCommandsTest, AServerThatFreezesMidTakeStoresNothingAndFails) {
    CPulseServer server;
    START_PULSE_SERVER_OR_SKIP(server);
    server.StartFeeding(CPulseServer::Feed::Tone);
    QTemporaryDir dir;
    const QString strProject = MakeProject(dir);
    const QString strSound = dir.path() + QStringLiteral("/Book/00004.mp3");
    // Together with --yes this allows replacing the sound, so only the failed take can be the
    // reason that it is kept.
    ASSERT_TRUE(WriteTestFile(strSound, "the earlier sound"));
    QProcess process;
    process.start(QStringLiteral(LEXMORA_CLI),
                  {QStringLiteral("record"), strProject, QStringLiteral("4"),
                   QStringLiteral("--seconds"), QStringLiteral("4"), QStringLiteral("--yes")});
    ASSERT_TRUE(process.waitForStarted());
    QThread::msleep(1500);
    // After 1.5 seconds of a take of 4, so part of the sound has been recorded and would be there
    // to store by mistake.
    server.Suspend();
    ASSERT_TRUE(process.waitForFinished(30000)) << "the take never ended";
    // Woken before the checks, so the server is running again when its object is destroyed.
    server.Continue();
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("the capture ended"));
    EXPECT_EQ(ReadTestFile(strSound), QByteArray("the earlier sound"));
}
