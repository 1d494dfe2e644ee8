#pragma once

#include "authoring/audio/SoundBase.h"

#include <QString>

// A WAVE file being written: "RIFF", "WAVE", an 18-byte "fmt " chunk and a "data" chunk whose
// samples are appended block by block. The two chunk sizes are completed when it is destroyed.
class CSoundFile : public CSoundBase {
public:
    static constexpr int kModeClosed = 0;
    static constexpr int kModeWriting = 2;

    // Creates strFile (replacing a file of that name; a link there is not followed) and writes
    // the header. When it cannot be created the mode is kModeClosed and nothing is written.
    CSoundFile(const QString& strFile, const WaveFormat& format);
    ~CSoundFile() override;

    CSoundFile(const CSoundFile&) = delete;
    CSoundFile& operator=(const CSoundFile&) = delete;

    int Mode() const { return m_nMode; }
    // Appends nBytes of samples; returns how many were written (fewer on a write error).
    int Write(const char* pData, int nBytes);

    static constexpr int kHeaderBytes = 46;

private:
    void Close();

    int m_nFile = -1;
    int m_nMode = kModeClosed;
    QString m_strFile;
    std::int64_t m_nDataBytes = 0;
};
