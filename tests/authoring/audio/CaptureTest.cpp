#include "authoring/audio/Pipe.h"
#include "authoring/audio/Sondrel.h"
#include "authoring/audio/SoundFile.h"
#include "support/PulseServer.h"
#include "support/TestFiles.h"

#include <QElapsedTimer>
#include <QProcess>

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <mutex>

namespace {

// Everything the capture delivered, as the window's notification sees it.
class CRecorder {
public:
    void Listen(CSoundIn& input) {
        input.m_notify = [this](const char* pData, int nBytes) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_captured.append(pData, nBytes);
        };
    }
    QByteArray Captured() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_captured;
    }
    // Waits (at most 10 s) until the capture holds pattern.
    bool WaitFor(const QByteArray& pattern) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            if (Captured().contains(pattern))
                return true;
            QThread::msleep(20);
        }
        return false;
    }

private:
    std::mutex m_lock;
    QByteArray m_captured;
};

// Samples that cannot occur by chance: a ramp of 3000 distinct values.
QByteArray Ramp() {
    QByteArray samples;
    for (int i = 0; i < 3000; ++i) {
        const auto nSample = static_cast<std::int16_t>(i * 7 - 10000);
        samples.append(static_cast<char>(nSample & 0xFF));
        samples.append(static_cast<char>((nSample >> 8) & 0xFF));
    }
    return samples;
}

// The samples, each sign-inverted as the output plays them.
QByteArray Inverted(const QByteArray& samples) {
    QByteArray inverted = samples;
    for (qsizetype i = 0; i + 1 < inverted.size(); i += 2) {
        const auto nSample =
            static_cast<std::int16_t>(static_cast<unsigned char>(inverted[i]) |
                                      (static_cast<unsigned char>(inverted[i + 1]) << 8));
        const auto nOut = static_cast<std::uint16_t>(-nSample);
        inverted[i] = static_cast<char>(nOut & 0xFF);
        inverted[i + 1] = static_cast<char>(nOut >> 8);
    }
    return inverted;
}

// Waits (at most nMilliseconds) until bDone holds.
template <typename Done> bool WaitUntil(Done bDone, int nMilliseconds = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!bDone()) {
        if (timer.elapsed() > nMilliseconds)
            return false;
        QThread::msleep(20);
    }
    return true;
}

int DeviceIndex(const QString& strSourceName) {
    for (int i = 0; i < Sondrel::kMaxDevices; ++i) {
        if (Sondrel::SourceName(i) == strSourceName)
            return i;
    }
    return -1;
}

} // namespace

TEST(CaptureTest, DevicesLinesAndVolumeComeFromTheServer) {
    CPulseServer server;
    START_PULSE_SERVER_OR_SKIP(server);
    ASSERT_TRUE(Sondrel::InitAll());
    // The sine and the pipe source; the null sink's monitor is no capture device.
    const QStringList devices = Sondrel::GetDevices();
    EXPECT_EQ(devices.size(), 2) << devices.join(u'|').toStdString();
    ASSERT_GE(DeviceIndex(QStringLiteral("pipe")), 0);
    const QString strPipe = devices[DeviceIndex(QStringLiteral("pipe"))];
    // A source without ports has one line named after it.
    EXPECT_EQ(Sondrel::GetLineIn(strPipe), QStringList{strPipe});
    EXPECT_TRUE(Sondrel::GetLineIn(QStringLiteral("no such device")).isEmpty());
    EXPECT_TRUE(Sondrel::SetInput(strPipe, strPipe));
    EXPECT_TRUE(Sondrel::SetInVol(40));
    EXPECT_EQ(Sondrel::GetInVol(strPipe), 40);
    Sondrel::UninitAll();
}

TEST(CaptureTest, CaptureDeliversExactlyTheSamplesPlayedIntoTheSource) {
    CPulseServer server;
    START_PULSE_SERVER_OR_SKIP(server);
    ASSERT_TRUE(Sondrel::InitAll());
    const int nPipe = DeviceIndex(QStringLiteral("pipe"));
    ASSERT_GE(nPipe, 0);
    CPipe pipe;
    CRecorder recorder;
    recorder.Listen(pipe.m_soundIn);
    ASSERT_TRUE(pipe.StartInput(nPipe));
    EXPECT_FALSE(pipe.m_soundIn.Start()) << "a running capture does not start twice";
    // The source delivers only what is written: silence after the ramp completes its last block.
    ASSERT_TRUE(server.Play(Ramp() + QByteArray(4 * 4096, '\0')));
    EXPECT_TRUE(recorder.WaitFor(Ramp()));
    // Blocks of 4096 bytes only.
    EXPECT_EQ(recorder.Captured().size() % 4096, 0);
    pipe.m_soundIn.Stop();
    EXPECT_FALSE(pipe.m_soundIn.IsRecording());
    pipe.m_soundIn.Stop(); // stopping a stopped capture does nothing
    Sondrel::UninitAll();
}

TEST(CaptureTest, WithoutAServerNothingIsListedAndNothingWaits) {
    qputenv("PULSE_SERVER", "unix:/nonexistent/native");
    EXPECT_FALSE(Sondrel::InitAll());
    EXPECT_TRUE(Sondrel::GetDevices().isEmpty());
    EXPECT_FALSE(Sondrel::SetInVol(50));
    CPipe pipe;
    EXPECT_FALSE(pipe.StartInput(-1));
    EXPECT_FALSE(pipe.StartMonitor());
    pipe.StopMonitor();
}

TEST(CaptureTest, AConnectionTheServerEndedIsNotTakenForOneAndTheNextServerIsFound) {
    {
        CPulseServer server;
        START_PULSE_SERVER_OR_SKIP(server);
        ASSERT_TRUE(Sondrel::InitAll());
        ASSERT_FALSE(Sondrel::GetDevices().isEmpty());
        server.Kill();
        // The mixer learns of the end on its own thread.
        QElapsedTimer timer;
        timer.start();
        while (!Sondrel::GetDevices().isEmpty() && timer.elapsed() < 10000)
            QThread::msleep(20);
        ASSERT_TRUE(Sondrel::GetDevices().isEmpty());
        EXPECT_FALSE(Sondrel::InitAll()) << "no server runs";
    }
    CPulseServer restarted;
    START_PULSE_SERVER_OR_SKIP(restarted);
    EXPECT_TRUE(Sondrel::InitAll());
    EXPECT_EQ(Sondrel::GetDevices().size(), 2);
    Sondrel::UninitAll();
}

// The volume slider's positions: 40 the source's normal volume, 100 the loudest a program
// should set (PulseAudio's UI maximum, +11 dB, about 153 %), straight lines in percent between.
TEST(CaptureTest, TheSliderPositionSetsTheSourceVolumeFromNothingOverNormalToTheUiMaximum) {
    CPulseServer server;
    START_PULSE_SERVER_OR_SKIP(server);
    ASSERT_TRUE(Sondrel::InitAll());
    const QString strPipe = Sondrel::GetDevices().value(DeviceIndex(QStringLiteral("pipe")));
    ASSERT_TRUE(Sondrel::SetInput(strPipe, strPipe));
    const struct {
        int nSlider;
        int nPercent;
    } cases[] = {{0, 0}, {8, 20}, {20, 50}, {40, 100}, {70, 126}, {100, 153}, {130, 153}, {-5, 0}};
    for (const auto& c : cases) {
        EXPECT_TRUE(Sondrel::SetInVolFromSlider(c.nSlider)) << c.nSlider;
        EXPECT_EQ(Sondrel::GetInVol(strPipe), c.nPercent) << c.nSlider;
    }
    Sondrel::UninitAll();
}

TEST(CaptureTest, MonitoringPlaysTheCaptureBackSignInverted) {
    CPulseServer server;
    START_PULSE_SERVER_OR_SKIP(server);
    server.StartFeeding();
    ASSERT_TRUE(Sondrel::InitAll());
    // What the output plays, heard through the monitor of the server's only sink.
    CSinkMonitor monitor;
    ASSERT_TRUE(monitor.Start());
    CPipe pipe;
    ASSERT_TRUE(pipe.StartInput(DeviceIndex(QStringLiteral("pipe"))));
    // libpulse asks for the first sound while the stream is still being opened.
    ASSERT_TRUE(pipe.StartMonitor());
    QByteArray heard;
    const QByteArray expected = Inverted(Ramp());
    for (int i = 0; i < 5 && !heard.contains(expected); ++i) {
        server.Queue(Ramp());
        WaitUntil(
            [&] {
                heard = monitor.Read(100);
                return heard.contains(expected);
            },
            2000);
    }
    EXPECT_TRUE(heard.contains(expected)) << heard.size() << " bytes heard";
    pipe.StopMonitor();
    pipe.m_soundIn.Stop();
    Sondrel::UninitAll();
}

// How a capture device fails: the server crashes, freezes, or the device stops sending or never
// sends at all.
enum class Fault { ServerKilled, ServerStopped, FeedFrozen, NeverFed };

TEST(CaptureTest, ACaptureThatDiesOrFreezesEndsAndSaysWhy) {
    for (const Fault fault :
         {Fault::ServerKilled, Fault::ServerStopped, Fault::FeedFrozen, Fault::NeverFed}) {
        SCOPED_TRACE(static_cast<int>(fault));
        CPulseServer server;
        START_PULSE_SERVER_OR_SKIP(server);
        server.StartFeeding(CPulseServer::Feed::Tone);
        if (fault == Fault::NeverFed)
            server.Freeze();
        ASSERT_TRUE(Sondrel::InitAll());
        CPipe pipe;
        CRecorder recorder;
        recorder.Listen(pipe.m_soundIn);
        std::atomic<int> nEnds{0};
        std::atomic<CSoundIn::End> end{CSoundIn::End::TakeUnwritable};
        pipe.m_soundIn.m_ended = [&](CSoundIn::End why) {
            end = why;
            ++nEnds;
        };
        ASSERT_TRUE(pipe.StartInput(DeviceIndex(QStringLiteral("pipe"))));
        if (fault != Fault::NeverFed) {
            ASSERT_TRUE(WaitUntil([&] { return recorder.Captured().size() >= 4 * 4096; }));
        }
        switch (fault) {
        case Fault::ServerKilled:
            server.Kill();
            break;
        case Fault::ServerStopped:
            server.Suspend();
            break;
        case Fault::FeedFrozen:
            server.Freeze();
            break;
        case Fault::NeverFed:
            break;
        }
        EXPECT_TRUE(WaitUntil([&] { return !pipe.m_soundIn.IsRecording(); }))
            << "the capture still counts as running";
        // It says so once, and why: a server that froze is as silent as a device that did.
        EXPECT_TRUE(WaitUntil([&] { return nEnds > 0; }));
        EXPECT_TRUE(pipe.m_soundIn.HasEnded());
        EXPECT_EQ(end.load(), fault == Fault::ServerKilled ? CSoundIn::End::ServerGone
                                                           : CSoundIn::End::NoSound);
        EXPECT_EQ(pipe.m_soundIn.EndReason(), end.load());
        pipe.m_soundIn.Stop();
        EXPECT_EQ(nEnds, 1);
        Sondrel::UninitAll();
    }
}

TEST(CaptureTest, AServerThatAnswersNothingIsGivenUpWithinSeconds) {
    CPulseServer server;
    START_PULSE_SERVER_OR_SKIP(server);
    server.Suspend(); // it still accepts connections, and never answers
    auto wait = std::async(std::launch::async, [] {
        const bool bMixer = Sondrel::InitAll();
        CPipe pipe;
        const bool bCapture = pipe.StartInput(-1);
        return !bMixer && !bCapture;
    });
    // libpulse alone would wait half a minute for each.
    ASSERT_EQ(wait.wait_for(std::chrono::seconds(20)), std::future_status::ready)
        << "the waits have no bound";
    EXPECT_TRUE(wait.get());
    // And what gave up says so.
    EXPECT_TRUE(Sondrel::TimedOut());
    CPipe pipe;
    EXPECT_FALSE(pipe.StartInput(-1));
    EXPECT_EQ(pipe.m_soundIn.LastFailure(), CSoundIn::Failure::NoAnswer);
    server.Continue();
    Sondrel::UninitAll();
}

TEST(CaptureTest, ATakeEndedNowHoldsEverySampleTheSourceHasDelivered) {
    CPulseServer server;
    START_PULSE_SERVER_OR_SKIP(server);
    server.StartFeeding(CPulseServer::Feed::Numbered);
    ASSERT_TRUE(Sondrel::InitAll());
    QTemporaryDir dir;
    const QString strTake = dir.path() + QStringLiteral("/take.wav");
    CPipe pipe;
    ASSERT_TRUE(pipe.StartInput(DeviceIndex(QStringLiteral("pipe"))));
    QThread::msleep(500);
    pipe.OpenOutputFile(strTake);
    QThread::msleep(1000);
    // The source pauses (less than the second that ends a capture): what it sent before has
    // reached the server, part of it still there or in the capture's unfinished block.
    server.Freeze();
    QThread::msleep(300);
    const std::int64_t nLast = server.FramesFed() - 1; // the last frame sent
    // Stop: the take ends with the sound of this moment, once the source goes on and completes
    // the capture's block.
    const bool bComplete = pipe.EndOutputNow();
    server.Freeze(false);
    EXPECT_TRUE(bComplete || WaitUntil([&] { return pipe.IsOutputComplete(); }));
    pipe.CloseOutputFile();
    pipe.m_soundIn.Stop();
    const QByteArray samples = ReadTestFile(strTake).mid(CSoundFile::kHeaderBytes);
    ASSERT_GE(samples.size(), 2);
    const auto* pSamples = reinterpret_cast<const std::int16_t*>(samples.constData());
    const qsizetype nCount = samples.size() / 2;
    // The numbers repeat every 30000 frames: the last frame sent is the last of its number in the
    // take, at most what the server's figures add after it (0.2 s) from the take's end.
    const auto nExpected = static_cast<std::int16_t>(nLast % 30000 + 1);
    qsizetype nAt = nCount - 1;
    while (nAt >= 0 && pSamples[nAt] != nExpected)
        --nAt;
    ASSERT_GE(nAt, 0);
    EXPECT_LE(nCount - 1 - nAt, 8820) << "the take ends with frame number " << pSamples[nCount - 1]
                                      << ", the source sent " << nExpected << " last";
    Sondrel::UninitAll();
}
