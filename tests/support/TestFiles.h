#pragma once

// Small helpers the tests share for making fixture files.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& strText, std::ostream* pStream) {
    *pStream << '"' << strText.toStdString() << '"';
}

inline bool WriteTestFile(const QString& strPath, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    QFile file(strPath);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray ReadTestFile(const QString& strPath) {
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A fixture file the test cannot go on without.
inline void WriteFile(const QString& strPath, const QByteArray& bytes) {
    ASSERT_TRUE(WriteTestFile(strPath, bytes)) << strPath.toStdString();
}

inline QByteArray ReadFile(const QString& strPath) {
    return ReadTestFile(strPath);
}

// Little-endian fields, as every file format of the pen stores its numbers.
inline void PutU32(QByteArray& bytes, qsizetype nAt, std::uint32_t nValue) {
    for (int i = 0; i < 4; ++i)
        bytes[nAt + i] = static_cast<char>((nValue >> (8 * i)) & 0xFF);
}

inline void PutU16(QByteArray& bytes, qsizetype nAt, std::uint16_t nValue) {
    bytes[nAt] = static_cast<char>(nValue & 0xFF);
    bytes[nAt + 1] = static_cast<char>(nValue >> 8);
}

// Bytes that differ from file to file, so that a mix-up shows.
inline QByteArray PatternBytes(qsizetype nSize, int nSeed) {
    QByteArray bytes(nSize, Qt::Uninitialized);
    unsigned nState = 2166136261u ^ static_cast<unsigned>(nSeed);
    for (qsizetype i = 0; i < nSize; ++i) {
        nState = nState * 16777619u + 12345u;
        bytes[i] = static_cast<char>(nState >> 24);
    }
    return bytes;
}

// A whole MP3 stream of nFrames frames (MPEG-1 Layer III, 64 kbit/s, 44.1 kHz, 208 bytes each)
// whose audio data differ from seed to seed, so that a mix-up shows: a sound as the program takes
// it in, for tests that copy sounds and never decode them.
inline QByteArray PatternMp3(int nFrames, int nSeed) {
    QByteArray bytes;
    const QByteArray data = PatternBytes(208 * nFrames, nSeed);
    for (int i = 0; i < nFrames; ++i)
        bytes += QByteArray("\xFF\xFB\x50\xC4", 4) + data.mid(208 * i + 4, 204);
    return bytes;
}

// An MPEG audio frame header followed by filler: byte 1 0xFB is MPEG-1 Layer III.
inline QByteArray Mp3Frames(qsizetype nSize, unsigned char nByte1 = 0xFB,
                            unsigned char nByte2 = 0x90, unsigned char nByte3 = 0x64) {
    QByteArray bytes(nSize, '\0');
    if (nSize >= 4) {
        bytes[0] = '\xFF';
        bytes[1] = static_cast<char>(nByte1);
        bytes[2] = static_cast<char>(nByte2);
        bytes[3] = static_cast<char>(nByte3);
    }
    return bytes;
}

#ifndef LEXMORA_TEST_DATA
#define LEXMORA_TEST_DATA ""
#endif
inline QString TestDataPath(const QString& strName) {
    return QStringLiteral(LEXMORA_TEST_DATA) + u'/' + strName;
}
