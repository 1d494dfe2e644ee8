/*
 * Turns captured samples into display levels that widen the running extremes and, with automatic
 * recording on, start and end takes, the silence count carrying over from block to block.
 */
#include "authoring/audio/VoiceActivation.h"

#include <algorithm>

int CVoiceActivation::LevelOf(std::int16_t nSample, int nHalfHeight) {
    // Truncated towards zero and kept to 16 bits, as the display's arithmetic does.
    return static_cast<std::int16_t>(static_cast<int>(nSample) * nHalfHeight / 32767);
}

void CVoiceActivation::Examine(const std::int16_t* pSamples, int nCount, int nHalfHeight,
                               std::array<int, kExaminedSamples>& levels, int& nExamined,
                               ITakeControl& control) {
    nExamined = std::clamp(nCount, 0, kExaminedSamples);
    for (int i = 0; i < nExamined; ++i) {
        const int nLevel = LevelOf(pSamples[i], nHalfHeight);
        levels[static_cast<std::size_t>(i)] = nLevel;
        m_nLevelMin = std::min(m_nLevelMin, nLevel);
        m_nLevelMax = std::max(m_nLevelMax, nLevel);
        if (!m_bAutoRecord)
            continue;
        if (nLevel > m_nStartLimit) {
            m_nSilence = 0;
            // A refused start leaves the flag clear, so the next loud sample asks again, even
            // within the same block.
            if (!m_bAutoTake && control.StartTake())
                m_bAutoTake = true;
        } else {
            ++m_nSilence;
            // With a stop limit of 1, the take ends on the 20481st quiet sample in a row; the
            // 64-bit product keeps a large limit from overflowing.
            if (m_nSilence > static_cast<long long>(m_nStopLimit) * kSilenceUnit && m_bAutoTake) {
                m_bAutoTake = false;
                control.EndTakeAndSave();
            }
        }
    }
}

bool CVoiceActivation::TakeVolumeLowering(bool bVolumeLocked) {
    if ((m_nLevelMin != -99 && m_nLevelMax != 99) || bVolumeLocked || m_bAutoRecord)
        return false;
    m_nLevelMin = 0;
    m_nLevelMax = 0;
    return true;
}
