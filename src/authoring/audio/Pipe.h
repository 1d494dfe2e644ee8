#pragma once

#include "Buffer.h"
#include "SoundFile.h"
#include "SoundIn.h"
#include "SoundOut.h"

#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

// Capture, playback, an eight-block ring and an optional take file tied together. Every captured
// block goes into the ring, so that a take opened later begins with the last eight blocks
// (about 0.37 s of pre-roll, oldest first), and is appended to the take file while one is open.
// Monitoring plays the ring back through the output, a few blocks behind the capture.
class CPipe {
public:
    static constexpr int kRingSlots = 8;

    CPipe();
    virtual ~CPipe();

    CPipe(const CPipe&) = delete;
    CPipe& operator=(const CPipe&) = delete;

    // New, empty ring slots, then capture from nDeviceId (-1 the default source). False when
    // capture could not start.
    bool StartInput(int nDeviceId);
    // Opens strFile as the take file with the input's format and writes the ring's captured
    // blocks to it, oldest first.
    void OpenOutputFile(const QString& strFile);
    // Completes and closes the take file.
    void CloseOutputFile();
    bool StartMonitor();
    void StopMonitor();

    // What the output asks of a take file while monitoring is off; nothing by default.
    virtual void OnOutputWithoutMonitor() {}

    // The device handlers, also callable directly with a block.
    void OnInput(const CBuffer& block);
    int OnOutput(CBuffer& buffer);

    CSoundIn m_soundIn;
    CSoundOut m_soundOut;

protected:
    bool HasFile() const;

private:
    static void InputHandler(CBuffer& buffer, void* pUser);
    static int OutputHandler(CBuffer& buffer, void* pUser);
    void ReplaceRing();

    // Lock order: the file lock before the ring lock; the output takes only the ring lock.
    mutable std::mutex m_fileLock;
    std::unique_ptr<CSoundFile> m_pFile;
    std::mutex m_ringLock;
    std::array<std::unique_ptr<CBuffer>, kRingSlots> m_ring;
    int m_nReadIndex = 0;
    int m_nWriteIndex = 0;
    std::atomic<bool> m_bMonitor{false};
};
