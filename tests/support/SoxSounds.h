#pragma once

// Sounds made at test time by sox and encoded by lame: tones at exact levels, one after another,
// for measurements that are compared with a standard's yardsticks.

#include "platform/ProcessRunner.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// One part of a sound: nSeconds of a sine of dHz at dDbfs (its peak, in dBFS), or of silence when
// dHz is 0.
struct SoxPart {
    double dSeconds = 1;
    double dDbfs = -23;
    double dHz = 1000;
};

// The parts one after another, nChannels at nRate Hz, as an MP3 encoded by lame at nKbps (CBR)
// into strPath. False (with a test failure) when a tool fails.
inline bool MakeSoxMp3(const QString& strPath, const QList<SoxPart>& parts, int nChannels = 2,
                       int nRate = 48000, int nKbps = 320) {
    QStringList waves;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const SoxPart& part = parts[i];
        const QString strWave = strPath + QStringLiteral(".%1.wav").arg(i);
        QStringList args{QStringLiteral("-n"),       QStringLiteral("-r"),
                         QString::number(nRate),     QStringLiteral("-c"),
                         QString::number(nChannels), QStringLiteral("-b"),
                         QStringLiteral("16"),       strWave,
                         QStringLiteral("synth"),    QString::number(part.dSeconds, 'f', 3)};
        if (part.dHz > 0)
            args += {QStringLiteral("sine"), QString::number(part.dHz), QStringLiteral("gain"),
                     QString::number(part.dDbfs, 'f', 2)};
        else
            args += {QStringLiteral("sine"), QStringLiteral("1000"), QStringLiteral("vol"),
                     QStringLiteral("0")};
        const CapturedOutput made = RunAndCapture(QStringLiteral("sox"), args);
        if (made.nExitCode != 0) {
            ADD_FAILURE() << "sox: " << made.strText.toStdString();
            return false;
        }
        waves.append(strWave);
    }
    const QString strWhole = strPath + QStringLiteral(".wav");
    if (waves.size() == 1) {
        QFile::rename(waves.front(), strWhole);
    } else {
        const CapturedOutput joined =
            RunAndCapture(QStringLiteral("sox"), QStringList(waves) << strWhole);
        for (const QString& strWave : waves)
            QFile::remove(strWave);
        if (joined.nExitCode != 0) {
            ADD_FAILURE() << "sox: " << joined.strText.toStdString();
            return false;
        }
    }
    const CapturedOutput encoded =
        RunAndCapture(QStringLiteral("lame"),
                      {QStringLiteral("--quiet"), QStringLiteral("-b"), QString::number(nKbps),
                       QStringLiteral("--cbr"), strWhole, strPath});
    QFile::remove(strWhole);
    if (encoded.nExitCode != 0) {
        ADD_FAILURE() << "lame: " << encoded.strText.toStdString();
        return false;
    }
    return true;
}
