#pragma once

// A short real MP3 for tests that run the outside tools: one second of a 440 Hz tone, encoded by
// lame at 64 kbps, 44.1 kHz, mono. Needs the platform library (RunAndCapture).

#include "platform/ProcessRunner.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <gtest/gtest.h>

inline QByteArray TonePcm(double dAmplitude) {
    QByteArray pcm;
    for (int i = 0; i < 44100; ++i) {
        const auto nSample =
            static_cast<qint16>(dAmplitude * std::sin(2 * M_PI * 440 * i / 44100.0));
        pcm.append(static_cast<char>(nSample & 0xFF));
        pcm.append(static_cast<char>((nSample >> 8) & 0xFF));
    }
    return pcm;
}

// Writes the MP3 to strPath (its folder is made) and returns the path.
inline QString MakeToneMp3(const QString& strPath, double dAmplitude = 8000) {
    const QString strRaw = strPath + QStringLiteral(".raw");
    EXPECT_TRUE(WriteTestFile(strRaw, TonePcm(dAmplitude)));
    const CapturedOutput output = RunAndCapture(
        QStringLiteral("lame"),
        {QStringLiteral("-r"), QStringLiteral("-s"), QStringLiteral("44.1"),
         QStringLiteral("--bitwidth"), QStringLiteral("16"), QStringLiteral("-m"),
         QStringLiteral("m"), QStringLiteral("-b"), QStringLiteral("64"), strRaw, strPath});
    EXPECT_EQ(output.nExitCode, 0) << output.strText.toStdString();
    QFile::remove(strRaw);
    return strPath;
}
