#pragma once

// A private sound server for the audio tests: its own socket, runtime folder and home, with a
// null sink, a 440 Hz sine source ("sine") and a source fed from a FIFO ("pipe"), so that a test
// can play exact samples into the capture. Reached through PULSE_SERVER, which Start sets for the
// process.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

class CPulseServer {
public:
    ~CPulseServer() {
        m_bStop = true;
        if (m_writer.joinable())
            m_writer.join();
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
    QString m_strDefaultSource = QStringLiteral("sine");

    // False (with the reason) when the server cannot be started here.
    bool Start(QString* pError) {
        const QString strDir = m_dir.path();
        QDir().mkpath(strDir + QStringLiteral("/home"));
        QDir().mkpath(strDir + QStringLiteral("/runtime"));
        QFile::setPermissions(strDir + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
                        {QStringLiteral("-n"), QStringLiteral("-F"), strDir + QStringLiteral("/server.pa"),
                         QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                         QStringLiteral("--use-pid-file=no"), QStringLiteral("--log-target=stderr")});
        if (!m_process.waitForStarted(5000)) {
            *pError = QStringLiteral("pulseaudio cannot be started: ") + m_process.errorString();
            return false;
        }
        // Ready when its socket and the FIFO are there.
        for (int i = 0; i < 100; ++i) {
            if (QFile::exists(strDir + QStringLiteral("/native")) && QFile::exists(strDir + QStringLiteral("/fifo")))
                break;
            if (m_process.state() == QProcess::NotRunning)
                break;
            QThread::msleep(50);
        }
        if (!QFile::exists(strDir + QStringLiteral("/native"))) {
            m_process.kill();
            m_process.waitForFinished(2000);
            *pError = QStringLiteral("pulseaudio did not come up: ") + QString::fromLocal8Bit(m_process.readAll());
            return false;
        }
        qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + strDir + QStringLiteral("/native")));
        return true;
    }

    // Ends the server at once, as a crash would.
    void Kill() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }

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
            const ssize_t n = ::write(m_nFifo, samples.constData() + nDone, static_cast<std::size_t>(samples.size() - nDone));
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
    }

    // Writes the samples in the background at the pace of the sound (a tenth of a second at a
    // time): the FIFO source passes on at once whatever it is given, where a microphone delivers
    // in real time.
    void PlayInRealTime(const QByteArray& samples) {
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
    std::atomic<bool> m_bStop{false};
    std::thread m_writer;
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_nFifo = -1;
};

// Starts the server for a test; the test is skipped when it cannot start, except under CI=true,
// where that fails it.
#define START_PULSE_SERVER_OR_SKIP(server)                                                          \
    do {                                                                                         \
        QString strPulseError;                                                                   \
        if (!(server).Start(&strPulseError)) {                                                   \
            if (qgetenv("CI") == "true")                                                         \
                FAIL() << strPulseError.toStdString();                                           \
            GTEST_SKIP() << strPulseError.toStdString();                                         \
        }                                                                                        \
    } while (false)
