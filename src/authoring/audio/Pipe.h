#pragma once

#include "authoring/audio/Buffer.h"
#include "authoring/audio/SoundFile.h"
#include "authoring/audio/SoundIn.h"
#include "authoring/audio/SoundOut.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

// Capture, playback, an eight-block ring and an optional take file tied together. Every captured
// block goes into the ring, so that a take opened later begins with the last eight blocks
// (about 0.37 s of pre-roll, oldest first), and is appended to the take file while one is open.
// Monitoring plays the ring back through the output, a few blocks behind the capture. A take can
// end at a capture position, so that its length is counted in samples.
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
    // blocks to it, oldest first. With nTakeBytes above 0 the take is complete once that many bytes
    // captured from now on are in it (counted in samples, not by the clock): nothing more goes in,
    // and m_complete is called.
    void OpenOutputFile(const QString& strFile, std::int64_t nTakeBytes = 0);
    // The take is complete once the capture reached position nPosition (bytes since the capture
    // started, CSoundIn::PositionNow): what is captured up to there still goes in, nothing after.
    // True when it is complete already.
    bool EndOutputAt(std::int64_t nPosition);
    // The take ends with the sound of this moment, part of which the server may still hold (only
    // from the thread that started the input). True when it is complete already; else m_complete
    // follows once that sound has arrived, unless the capture ends first.
    bool EndOutputNow();
    // Completes and closes the take file.
    void CloseOutputFile();
    // The take holds all it was to hold (see OpenOutputFile and EndOutputAt).
    bool IsOutputComplete() const;
    // Whether the take has an end (OpenOutputFile with a length, or EndOutputAt).
    bool HasOutputEnd() const;
    // Bytes of captured sound in the take after its pre-roll.
    std::int64_t OutputBytes() const;
    bool StartMonitor();
    void StopMonitor();

    // What the output asks of a take file while monitoring is off; nothing by default.
    virtual void OnOutputWithoutMonitor() {}

    // The device handlers, also callable directly with a block.
    void OnInput(const CBuffer& block);
    int OnOutput(CBuffer& buffer);

    CSoundIn m_soundIn;
    CSoundOut m_soundOut;
    // Called on the capture thread when the take became complete.
    std::function<void()> m_complete;

protected:
    bool HasFile() const;

private:
    static void InputHandler(CBuffer& buffer, void* pUser);
    static int OutputHandler(CBuffer& buffer, void* pUser);
    void ReplaceRing();

    // Lock order: the file lock before the ring lock; the output takes only the ring lock.
    mutable std::mutex m_fileLock;
    std::unique_ptr<CSoundFile> m_pFile;
    std::int64_t m_nPosition = 0;  // bytes captured since StartInput
    std::int64_t m_nTakeEnd = -1;  // the position where the take is complete; -1 open-ended
    std::int64_t m_nTakeBytes = 0; // captured bytes in the take after its pre-roll
    bool m_bComplete = false;
    std::mutex m_ringLock;
    std::array<std::unique_ptr<CBuffer>, kRingSlots> m_ring;
    int m_nReadIndex = 0;
    int m_nWriteIndex = 0;
    std::atomic<bool> m_bMonitor{false};
};
