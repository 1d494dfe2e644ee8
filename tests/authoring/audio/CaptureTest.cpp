#include "Pipe.h"
#include "PulseServer.h"
#include "Sondrel.h"

#include <QElapsedTimer>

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
