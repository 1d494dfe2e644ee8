/*
 * Captured blocks enter through OnInput, which copies each into the ring and, while an unfinished
 * take is open, appends it to the take file. OnOutput feeds the output from the same ring while
 * monitoring is on. Take ends are positions on the running byte count m_nPosition, which
 * StartInput sets back to 0. The file lock guards the take and this count, the ring lock guards
 * slots and indexes, and code needing both takes the file lock first.
 */
#include "authoring/audio/Pipe.h"

#include <algorithm>
#include <cstring>

CPipe::CPipe() {
    m_soundIn.m_pDataCallback = &CPipe::InputHandler;
    m_soundIn.m_pUser = this;
    m_soundOut.m_pDataCallback = &CPipe::OutputHandler;
    m_soundOut.m_pUser = this;
    // The ring exists from the start, so that monitoring or a take finds it even before any
    // capture: eight empty slots.
    ReplaceRing();
}

// Both devices stop before any member goes, because their handlers reach this object through
// m_pUser.
CPipe::~CPipe() {
    m_soundIn.Stop();
    m_soundOut.Stop();
    std::lock_guard<std::mutex> guard(m_fileLock);
    m_pFile.reset();
}

void CPipe::ReplaceRing() {
    // Under the ring lock: the output may be copying a slot at this moment.
    std::lock_guard<std::mutex> guard(m_ringLock);
    m_nWriteIndex = 0;
    for (auto& pSlot : m_ring)
        pSlot = std::make_unique<CBuffer>(m_soundOut.BlockBytes(), true);
}

bool CPipe::StartInput(int nDeviceId) {
    ReplaceRing();
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        m_nPosition = 0;
    }
    m_soundIn.m_nDeviceId = nDeviceId;
    return m_soundIn.Start();
}

void CPipe::OpenOutputFile(const QString& strFile, std::int64_t nTakeBytes) {
    std::lock_guard<std::mutex> fileGuard(m_fileLock);
    m_pFile.reset();
    // The end counts from the present position, so the pre-roll written below does not use up any
    // of nTakeBytes. At position 8192 with nTakeBytes 10000 the end is 18192.
    m_nTakeEnd = nTakeBytes > 0 ? m_nPosition + nTakeBytes : -1;
    m_nTakeBytes = 0;
    m_bComplete = false;
    m_pFile = std::make_unique<CSoundFile>(strFile, m_soundIn.m_format);
    // The unusable file object stays in m_pFile on purpose: the next OnInput sees its mode and
    // ends the capture with TakeUnwritable.
    if (m_pFile->Mode() != CSoundFile::kModeWriting)
        return;
    std::lock_guard<std::mutex> ringGuard(m_ringLock);
    // The write index names the slot to be overwritten next, hence the oldest. After ten blocks it
    // is 2, so slots 2 to 7 give blocks 3 to 8, then slots 0 and 1 give blocks 9 and 10. Slots not
    // yet filled are skipped.
    for (int i = 0; i < kRingSlots; ++i) {
        const CBuffer& slot = *m_ring[static_cast<std::size_t>((m_nWriteIndex + i) % kRingSlots)];
        if (slot.m_bValid)
            m_pFile->Write(slot.m_pData, slot.m_nLength);
    }
}

bool CPipe::EndOutputAt(std::int64_t nPosition) {
    std::lock_guard<std::mutex> guard(m_fileLock);
    // A negative end would read as open-ended, so it is raised to 0.
    m_nTakeEnd = std::max(nPosition, std::int64_t{0});
    // Completion found here is told by the return value only; m_complete is called from OnInput
    // alone.
    if (m_pFile && m_nPosition >= m_nTakeEnd)
        m_bComplete = true;
    return m_bComplete;
}

// PositionNow is evaluated before EndOutputAt takes the file lock, so OnInput is not held up while
// the server is asked. An answer of -1 becomes 0, which any position has already reached.
bool CPipe::EndOutputNow() {
    // When the server does not say in time, the take keeps what has arrived.
    return EndOutputAt(std::max<std::int64_t>(m_soundIn.PositionNow(), 0));
}

// Later blocks go to the ring only. The byte count and the complete flag keep their values until
// the next OpenOutputFile.
void CPipe::CloseOutputFile() {
    std::lock_guard<std::mutex> guard(m_fileLock);
    m_pFile.reset();
}

bool CPipe::IsOutputComplete() const {
    std::lock_guard<std::mutex> guard(m_fileLock);
    return m_bComplete;
}

bool CPipe::HasOutputEnd() const {
    std::lock_guard<std::mutex> guard(m_fileLock);
    return m_nTakeEnd >= 0;
}

std::int64_t CPipe::OutputBytes() const {
    std::lock_guard<std::mutex> guard(m_fileLock);
    return m_nTakeBytes;
}

bool CPipe::HasFile() const {
    std::lock_guard<std::mutex> guard(m_fileLock);
    return m_pFile != nullptr;
}

bool CPipe::StartMonitor() {
    {
        std::lock_guard<std::mutex> guard(m_ringLock);
        m_nReadIndex = 0;
    }
    const bool bStarted = m_soundOut.Start(&m_soundOut.m_format);
    m_bMonitor = true;
    return bStarted;
}

void CPipe::StopMonitor() {
    m_bMonitor = false;
    m_soundOut.Stop();
}

void CPipe::InputHandler(CBuffer& buffer, void* pUser) {
    static_cast<CPipe*>(pUser)->OnInput(buffer);
}

int CPipe::OutputHandler(CBuffer& buffer, void* pUser) {
    return static_cast<CPipe*>(pUser)->OnOutput(buffer);
}

void CPipe::OnInput(const CBuffer& block) {
    bool bStop = false;
    bool bCompleted = false;
    {
        // The file lock is held across the ring copy and the append, so that a take opened in
        // between gets this block either in its pre-roll or appended, never both.
        std::lock_guard<std::mutex> fileGuard(m_fileLock);
        {
            std::lock_guard<std::mutex> ringGuard(m_ringLock);
            CBuffer& slot = *m_ring[static_cast<std::size_t>(m_nWriteIndex)];
            const int nBytes = std::clamp(block.m_nLength, 0, std::max(slot.m_nLength, 0));
            if (slot.m_pData && block.m_pData)
                std::memcpy(slot.m_pData, block.m_pData, static_cast<std::size_t>(nBytes));
            slot.m_nLength = nBytes;
            slot.m_bValid = true;
            m_nWriteIndex = (m_nWriteIndex + 1) % kRingSlots;
        }
        // With the end at 18192, a 4096-byte block starting at 16384 contributes 18192 - 16384 =
        // 1808 bytes; the position then becomes 20480 and the take is complete.
        const std::int64_t nStart = m_nPosition;
        m_nPosition += std::max(block.m_nLength, 0);
        if (m_pFile && !m_bComplete) {
            // Only what was captured before the take's end goes in.
            const int nBytes = m_nTakeEnd < 0 ? block.m_nLength
                                              : static_cast<int>(std::clamp<std::int64_t>(
                                                    m_nTakeEnd - nStart, 0, block.m_nLength));
            if (m_pFile->Mode() != CSoundFile::kModeWriting) {
                bStop = true;
            } else if (nBytes > 0) {
                const int nWritten = m_pFile->Write(block.m_pData, nBytes);
                m_nTakeBytes += nWritten;
                bStop = nWritten < nBytes;
            }
            if (!bStop && m_nTakeEnd >= 0 && m_nPosition >= m_nTakeEnd)
                m_bComplete = bCompleted = true;
        }
    }
    // A take that cannot be written ends the capture, and the owner is told.
    if (bStop)
        m_soundIn.EndCapture(CSoundIn::End::TakeUnwritable);
    // Called with both locks released, since the callback may use methods such as CloseOutputFile
    // that take the file lock, and the mutex is not recursive.
    if (bCompleted && m_complete)
        m_complete();
}

int CPipe::OnOutput(CBuffer& buffer) {
    if (m_bMonitor) {
        std::lock_guard<std::mutex> guard(m_ringLock);
        const CBuffer& slot = *m_ring[static_cast<std::size_t>(m_nReadIndex)];
        // The read index stays where it is, so the same slot is tried again at the next request.
        if (!slot.m_bValid)
            return 0;
        const int nBytes = std::min(slot.m_nLength, buffer.m_nLength);
        std::memcpy(buffer.m_pData, slot.m_pData, static_cast<std::size_t>(std::max(nBytes, 0)));
        buffer.m_nLength = nBytes;
        m_nReadIndex = (m_nReadIndex + 1) % kRingSlots;
        return 1;
    }
    if (HasFile()) {
        OnOutputWithoutMonitor();
        return 0;
    }
    return 1;
}
