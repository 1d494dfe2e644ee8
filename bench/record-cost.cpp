// What recording costs: the recording window open for some seconds on the FIFO source of a private
// sound server, fed with a tone every 10 ms at the pace of the sound as a microphone delivers it
// (the level display drawing every block), as a share of one core; and a take of a minute from
// the same source fed with numbered samples, all of which must be in the take, in order (no block
// dropped). The feed runs in this process: its own CPU time is not counted.
//
//   build/bin/record-cost [SECONDS-OPEN] [SECONDS-TAKE]     (defaults 10 and 60)

#include "authoring/app/RecordPanel.h"
#include "authoring/audio/Sondrel.h"
#include "authoring/audio/SoundFile.h"
#include "authoring/audio/TakeRecorder.h"
#include "support/PulseServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop (asleep between events) for the time given.
void Wait(int nMilliseconds) {
    QEventLoop loop;
    QTimer::singleShot(nMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int nOpen = argc > 1 ? std::atoi(argv[1]) : 10;
    const int nTake = argc > 2 ? std::atoi(argv[2]) : 60;
    QTemporaryDir settings;
    qputenv("TMPDIR", QFile::encodeName(settings.path())); // fixed temporary names, our own folder
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    CPulseServer server;
    QString strError;
    if (!server.Start(&strError) || !Sondrel::InitAll()) {
        std::fprintf(stderr, "record-cost: no sound server: %s\n", qPrintable(strError));
        return 1;
    }
    server.StartFeeding(CPulseServer::Feed::Tone);
    const qsizetype nFifo = Sondrel::GetDevices().indexOf(
        Sondrel::GetDevices().filter(QStringLiteral("FIFO")).value(0));
    if (nFifo < 0) {
        std::fprintf(stderr, "record-cost: the server has no FIFO source\n");
        return 1;
    }
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvi"),
              QCoreApplication::applicationName())
        .setValue(QStringLiteral("Projects/Devices"), static_cast<int>(nFifo));
    QTemporaryDir project;
    {
        CRecordPanel panel(SoundGroup::A, project.path() + u'/');
        if (!qEnvironmentVariableIsSet("RECORD_COST_HIDDEN"))
            panel.show();
        Wait(1000); // capture under way
        const double dCpu = CpuSeconds() - server.FeederCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        Wait(nOpen * 1000);
        const double dShare = (CpuSeconds() - server.FeederCpuSeconds() - dCpu) /
                              (static_cast<double>(timer.elapsed()) / 1000.0);
        std::printf("window open %d s: %.1f %% of one core (extremes %d-%d)%s\n", nOpen,
                    100.0 * dShare, panel.Voice().m_nLevelMin, panel.Voice().m_nLevelMax,
                    panel.Recorder().m_soundIn.IsRecording() ? "" : ", BUT THE CAPTURE ENDED");
    }

    // A minute's take from the FIFO source, fed at the pace of the sound with numbered samples:
    // every one must be in the take, in order.
    // The window set the source's volume: at 100 % the samples arrive as they were fed.
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("set-source-volume"),
                                          QStringLiteral("pipe"), QStringLiteral("100%")});
    pactl.waitForFinished(10000);
    CTakeRecorder recorder;
    if (!recorder.StartInput(static_cast<int>(nFifo))) {
        std::fprintf(stderr, "record-cost: the FIFO source cannot be opened\n");
        return 1;
    }
    const qint64 nExpected = static_cast<qint64>(nTake) * 44100;
    QByteArray samples;
    samples.reserve(static_cast<qsizetype>(2 * (nExpected + 8192)));
    for (qint64 i = 0; i < nExpected; ++i) {
        const auto nSample = static_cast<std::int16_t>(i % 30000 + 1);
        samples.append(static_cast<char>(nSample & 0xFF));
        samples.append(static_cast<char>((nSample >> 8) & 0xFF));
    }
    samples.append(QByteArray(2 * 8192, '\0')); // completes the last block
    recorder.StartTake();
    server.PlayInRealTime(samples);
    server.WaitPlayed();
    Wait(1000);
    recorder.CloseOutputFile();
    QFile take(recorder.m_strTempFile);
    take.open(QIODevice::ReadOnly);
    const QByteArray wave = take.readAll().mid(CSoundFile::kHeaderBytes);
    const auto* pTake = reinterpret_cast<const std::int16_t*>(wave.constData());
    const qint64 nTaken = wave.size() / 2;
    // The numbers start where 1, 2, 3, ... 100 follow each other (the tone before them cannot).
    qint64 nFirst = 0;
    auto startsHere = [&](qint64 n) {
        for (qint64 i = 0; i < 100; ++i) {
            if (n + i >= nTaken || pTake[n + i] != i + 1)
                return false;
        }
        return true;
    };
    while (nFirst < nTaken && !startsHere(nFirst))
        ++nFirst;
    qint64 nInOrder = 0;
    while (nFirst + nInOrder < nTaken && nInOrder < nExpected &&
           pTake[nFirst + nInOrder] == nInOrder % 30000 + 1)
        ++nInOrder;
    std::printf("take of %d s: %lld of %lld numbered samples in order, %s\n", nTake,
                static_cast<long long>(nInOrder), static_cast<long long>(nExpected),
                nInOrder == nExpected ? "no block dropped" : "BLOCKS DROPPED");
    const bool bCapturing = recorder.m_soundIn.IsRecording();
    if (!bCapturing)
        std::printf("the capture ended during the take\n");
    recorder.AbandonTake();
    return nInOrder == nExpected && bCapturing ? 0 : 1;
}
