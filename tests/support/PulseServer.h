#pragma once

// A private sound server for the audio tests: its own socket, runtime folder and home, with a
// null sink, a 440 Hz sine source ("sine") and a source fed from a FIFO ("pipe"), so that a test
// can play exact samples into the capture. Reached through PULSE_SERVER, which Start sets for the
// process. The FIFO source is the default: fed by StartFeeding every 10 ms at the pace of the
// sound, it delivers as a microphone does (the sine source hands out sound in 2-second blocks,
// which no microphone does). The server can be killed, stopped and continued, and the feed frozen,
// to play the faults of a real device.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

class CPulseServer {
public:
    ~CPulseServer() {
        m_bStop = true;
        if (m_writer.joinable())
            m_writer.join();
        if (m_feeder.joinable())
            m_feeder.join();
        Continue();
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        if (m_nFifo >= 0)
            ::close(m_nFifo);
    }

    // Further capture sources, each delivering silence, with these descriptions (what the user
    // sees), named "extra1", "extra2", ... in this order after the sine and the pipe.
    QStringList m_extraSources;
    // The server's default source (by name).
    QString m_strDefaultSource = QStringLiteral("pipe");

    // False (with the reason) when the server cannot be started here.
    bool Start(QString* pError) {
        const QString strDir = m_dir.path();
        QDir().mkpath(strDir + QStringLiteral("/home"));
        QDir().mkpath(strDir + QStringLiteral("/runtime"));
        QFile::setPermissions(strDir + QStringLiteral("/runtime"), QFileDevice::ReadOwner |
                                                                       QFileDevice::WriteOwner |
                                                                       QFileDevice::ExeOwner);
        QFile config(strDir + QStringLiteral("/server.pa"));
        if (!config.open(QIODevice::WriteOnly)) {
            *pError = QStringLiteral("cannot write the server's configuration");
            return false;
        }
        // The pipe source makes its FIFO itself: the path must not exist before.
        QString strConfig =
            QStringLiteral(
                "load-module module-native-protocol-unix socket=%1/native auth-anonymous=1\n"
                "load-module module-null-sink sink_name=out\n"
                "load-module module-sine-source source_name=sine frequency=440\n"
                "load-module module-pipe-source source_name=pipe file=%1/fifo format=s16le "
                "rate=44100 channels=1\n")
                .arg(strDir);
        for (qsizetype i = 0; i < m_extraSources.size(); ++i)
            strConfig +=
                QStringLiteral(
                    "load-module module-null-source source_name=extra%1 description=\"%2\"\n")
                    .arg(i + 1)
                    .arg(m_extraSources[i]);
        strConfig +=
            QStringLiteral("set-default-source %1\nset-default-sink out\n").arg(m_strDefaultSource);
        config.write(strConfig.toUtf8());
        config.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), strDir + QStringLiteral("/home"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), strDir + QStringLiteral("/runtime"));
        environment.remove(QStringLiteral("PULSE_SERVER"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("pulseaudio"),
                        {QStringLiteral("-n"), QStringLiteral("-F"),
                         strDir + QStringLiteral("/server.pa"), QStringLiteral("--daemonize=no"),
                         QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                         QStringLiteral("--log-target=stderr")});
        if (!m_process.waitForStarted(5000)) {
            *pError = QStringLiteral("pulseaudio cannot be started: ") + m_process.errorString();
            return false;
        }
        // Ready when its socket and the FIFO are there.
        for (int i = 0; i < 100; ++i) {
            if (QFile::exists(strDir + QStringLiteral("/native")) &&
                QFile::exists(strDir + QStringLiteral("/fifo")))
                break;
            if (m_process.state() == QProcess::NotRunning)
                break;
            QThread::msleep(50);
        }
        if (!QFile::exists(strDir + QStringLiteral("/native"))) {
            m_process.kill();
            m_process.waitForFinished(2000);
            *pError = QStringLiteral("pulseaudio did not come up: ") +
                      QString::fromLocal8Bit(m_process.readAll());
            return false;
        }
        qputenv("PULSE_SERVER",
                QFile::encodeName(QStringLiteral("unix:") + strDir + QStringLiteral("/native")));
        return true;
    }

    // Ends the server at once, as a crash would.
    void Kill() {
        Continue();
        m_process.kill();
        m_process.waitForFinished(5000);
    }

    // Makes strSource (a server name: "pipe", "sine", "out.monitor") the source that streams open
    // unless they name one.
    bool SetDefaultSource(const QString& strSource) {
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("set-default-source"), strSource});
        return pactl.waitForFinished(10000) && pactl.exitStatus() == QProcess::NormalExit &&
               pactl.exitCode() == 0;
    }

    // Freezes the server (it keeps its connections and answers nothing) and lets it go on.
    void Suspend() {
        if (m_process.state() != QProcess::NotRunning &&
            ::kill(static_cast<pid_t>(m_process.processId()), SIGSTOP) == 0)
            m_bSuspended = true;
    }
    void Continue() {
        if (m_bSuspended && m_process.state() != QProcess::NotRunning)
            ::kill(static_cast<pid_t>(m_process.processId()), SIGCONT);
        m_bSuspended = false;
    }

    // What the feed writes when nothing is queued.
    enum class Feed {
        Silence,
        Numbered, // frame n of the feed is n % 30000 + 1: every sample tells where it was
        Tone,     // 440 Hz at half scale
    };

    // Writes 441 frames into the FIFO source every 10 ms, at the pace of the sound (a late wake-up
    // is caught up): queued samples first, else what kind makes. Counts the frames it wrote.
    void StartFeeding(Feed kind = Feed::Silence) {
        m_feed = kind;
        if (m_feeder.joinable())
            return;
        Play(QByteArray()); // opens the FIFO
        m_feeder = std::thread([this] {
            constexpr int kFrames = 441;
            auto next = std::chrono::steady_clock::now();
            QByteArray chunk(2 * kFrames, '\0');
            while (!m_bStop) {
                std::this_thread::sleep_until(next);
                next += std::chrono::milliseconds(10);
                if (m_bFrozen)
                    continue;
                {
                    std::lock_guard<std::mutex> guard(m_queueLock);
                    const qsizetype nQueued = std::min<qsizetype>(m_queue.size(), chunk.size());
                    std::memcpy(chunk.data(), m_queue.constData(),
                                static_cast<std::size_t>(nQueued));
                    m_queue.remove(0, nQueued);
                    for (qsizetype i = nQueued; i < chunk.size(); i += 2) {
                        const std::int64_t nFrame = m_nFed + i / 2;
                        std::int16_t nSample = 0;
                        if (m_feed == Feed::Numbered)
                            nSample = static_cast<std::int16_t>(nFrame % 30000 + 1);
                        else if (m_feed == Feed::Tone)
                            nSample = static_cast<std::int16_t>(
                                16000 *
                                std::sin(2 * M_PI * 440 * static_cast<double>(nFrame) / 44100));
                        chunk[i] = static_cast<char>(nSample & 0xFF);
                        chunk[i + 1] = static_cast<char>((nSample >> 8) & 0xFF);
                    }
                }
                // A stopped server takes nothing: the chunk is dropped, as a device's would be.
                if (WriteChunk(chunk))
                    m_nFed += kFrames;
                timespec cpu{};
                clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
                m_nFeederCpuNs = static_cast<std::int64_t>(cpu.tv_sec) * 1000000000 + cpu.tv_nsec;
            }
        });
    }

    // Samples (s16le mono) for the feed to write next, at its pace.
    void Queue(const QByteArray& samples) {
        std::lock_guard<std::mutex> guard(m_queueLock);
        m_queue.append(samples);
    }
    bool QueueEmpty() {
        std::lock_guard<std::mutex> guard(m_queueLock);
        return m_queue.isEmpty();
    }
    // A device that stops delivering: the FIFO stays open, nothing is written.
    void Freeze(bool bFrozen = true) { m_bFrozen = bFrozen; }
    // Frames the feed has written so far.
    std::int64_t FramesFed() const { return m_nFed; }
    // CPU time the feed has used, for a benchmark that must not count it as its own.
    double FeederCpuSeconds() const { return static_cast<double>(m_nFeederCpuNs) / 1e9; }

    // Writes 16-bit samples into the FIFO source. Never waits for good: a source that stops
    // reading (no stream records from it) or a server that ends makes it give up.
    bool Play(const QByteArray& samples) {
        if (m_nFifo < 0) {
            // A FIFO without its reader would kill the process at the first write.
            std::signal(SIGPIPE, SIG_IGN);
            m_nFifo = ::open(QFile::encodeName(m_dir.path() + QStringLiteral("/fifo")).constData(),
                             O_WRONLY | O_CLOEXEC | O_NONBLOCK);
        }
        qsizetype nDone = 0;
        while (m_nFifo >= 0 && nDone < samples.size() && !m_bStop) {
            pollfd fd{m_nFifo, POLLOUT, 0};
            if (::poll(&fd, 1, 2000) <= 0)
                return false;
            const ssize_t n = ::write(m_nFifo, samples.constData() + nDone,
                                      static_cast<std::size_t>(samples.size() - nDone));
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            nDone += n > 0 ? n : 0;
        }
        return nDone == samples.size();
    }

    // Waits until what PlayInRealTime was given is written.
    void WaitPlayed() {
        if (m_writer.joinable())
            m_writer.join();
        while (m_feeder.joinable() && !QueueEmpty() && !m_bStop)
            QThread::msleep(10);
    }

    // Writes the samples in the background at the pace of the sound (a tenth of a second at a
    // time): the FIFO source passes on at once whatever it is given, where a microphone delivers
    // in real time.
    void PlayInRealTime(const QByteArray& samples) {
        if (m_feeder.joinable()) {
            Queue(samples);
            return;
        }
        if (m_writer.joinable())
            m_writer.join();
        m_writer = std::thread([this, samples] {
            constexpr int kChunk = 8820; // 0.1 s of mono 16-bit 44.1 kHz
            for (int i = 0; i < samples.size() && !m_bStop; i += kChunk) {
                if (!Play(samples.mid(i, kChunk)))
                    return;
                QThread::msleep(100);
            }
        });
    }

private:
    // Writes a whole chunk unless the FIFO stays full (the server stopped reading) for 100 ms.
    bool WriteChunk(const QByteArray& chunk) {
        qsizetype nDone = 0;
        while (nDone < chunk.size() && !m_bStop) {
            pollfd fd{m_nFifo, POLLOUT, 0};
            if (::poll(&fd, 1, 100) <= 0)
                return false;
            const ssize_t n = ::write(m_nFifo, chunk.constData() + nDone,
                                      static_cast<std::size_t>(chunk.size() - nDone));
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            nDone += n > 0 ? n : 0;
        }
        return nDone == chunk.size();
    }

    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bFrozen{false};
    std::atomic<Feed> m_feed{Feed::Silence};
    std::atomic<std::int64_t> m_nFed{0};
    std::atomic<std::int64_t> m_nFeederCpuNs{0};
    std::mutex m_queueLock;
    QByteArray m_queue;
    std::thread m_feeder;
    bool m_bSuspended = false;
    std::thread m_writer;
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_nFifo = -1;
};

// Starts the server for a test; the test is skipped when it cannot start, except under CI=true,
// where that fails it.
#define START_PULSE_SERVER_OR_SKIP(server)                                                         \
    do {                                                                                           \
        QString strPulseError;                                                                     \
        if (!(server).Start(&strPulseError)) {                                                     \
            if (qgetenv("CI") == "true")                                                           \
                FAIL() << strPulseError.toStdString();                                             \
            GTEST_SKIP() << strPulseError.toStdString();                                           \
        }                                                                                          \
    } while (false)

// What the server's sink plays, heard through its monitor: 16-bit little-endian mono samples at
// 44.1 kHz, from the moment Start returns.
class CSinkMonitor {
public:
    ~CSinkMonitor() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    bool Start() {
        m_process.start(QStringLiteral("parec"),
                        {QStringLiteral("-d"), QStringLiteral("out.monitor"),
                         QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                         QStringLiteral("--rate=44100"), QStringLiteral("--channels=1"),
                         QStringLiteral("--latency-msec=20")});
        return m_process.waitForStarted();
    }
    // Takes what arrived, waiting up to nWaitMs for more; all that was heard so far.
    const QByteArray& Read(int nWaitMs) {
        m_process.waitForReadyRead(nWaitMs);
        m_heard += m_process.readAllStandardOutput();
        return m_heard;
    }
    // Listens nMs longer (what the server still holds reaches the monitor at the pace of the
    // sound), stops, and gives all that was heard.
    const QByteArray& ListenFor(int nMs) {
        const QDeadlineTimer listening(nMs);
        while (!listening.hasExpired())
            Read(100);
        m_process.kill();
        m_process.waitForFinished();
        m_heard += m_process.readAllStandardOutput();
        return m_heard;
    }

private:
    QProcess m_process;
    QByteArray m_heard;
};

// The samples of a monitor's bytes that are clearly not silence (above nThreshold either way):
// how many, and the first and last of them (-1 when none).
struct LoudSamples {
    qsizetype nLoud = 0;
    qsizetype nFirst = -1;
    qsizetype nLast = -1;
};
inline LoudSamples CountLoudSamples(const QByteArray& heard, int nThreshold = 2000) {
    LoudSamples loud;
    for (qsizetype i = 0; i + 1 < heard.size(); i += 2) {
        const auto nSample = static_cast<qint16>(static_cast<unsigned char>(heard[i]) |
                                                 (static_cast<unsigned char>(heard[i + 1]) << 8));
        if (std::abs(nSample) > nThreshold) {
            ++loud.nLoud;
            loud.nLast = i / 2;
            if (loud.nFirst < 0)
                loud.nFirst = i / 2;
        }
    }
    return loud;
}
