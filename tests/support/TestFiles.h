#pragma once

// Small helpers the tests share for making fixture files.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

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

// An MPEG audio frame header followed by filler: byte 1 0xFB is MPEG-1 Layer III.
inline QByteArray Mp3Frames(qsizetype nSize, unsigned char nByte1 = 0xFB, unsigned char nByte2 = 0x90,
                            unsigned char nByte3 = 0x64) {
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
