#pragma once

#include <array>
#include <cstdint>

// What voice activation asks of its owner while it examines a block: to start a take (true when
// it started) and to end the running take and offer it for saving.
class ITakeControl {
public:
    virtual ~ITakeControl() = default;
    virtual bool StartTake() = 0;
    virtual void EndTakeAndSave() = 0;
};

// The level of captured sound and voice activation, block by block. A sample's level is its
// height on a display of half height nHalfHeight (sample × half ÷ 32767, towards zero), so the
// start threshold is in pixels of the display. A take starts at the first level above the start
// threshold (only a positive excursion counts) and ends once more than StopLimit × 20480
// examined samples in a row stayed at or below it.
class CVoiceActivation {
public:
    static constexpr int kExaminedSamples = 1024; // of each 2048-frame block
    // The level scale where no display sets it (the command line): a half height of 100, so
    // that full scale reads ±100.
    static constexpr int kDefaultHalfHeight = 100;
    static constexpr int kSilenceUnit = 20480; // examined samples, about 0.93 s

    // Examines the first 1024 samples (fewer when the block is shorter), keeps the extremes and,
    // while automatic recording is on, starts and ends takes through control. levels gets each
    // examined sample's level.
    void Examine(const std::int16_t* pSamples, int nCount, int nHalfHeight,
                 std::array<int, kExaminedSamples>& levels, int& nExamined, ITakeControl& control);

    // Whether the input is too loud and should be turned down by the owner: an extreme reached
    // ±99 while the volume is not locked and automatic recording is off. The extremes then start
    // anew.
    bool TakeVolumeLowering(bool bVolumeLocked);

    static int LevelOf(std::int16_t nSample, int nHalfHeight);

    int m_nStartLimit = 10;
    int m_nStopLimit = 1;
    bool m_bAutoRecord = false;
    bool m_bAutoTake = false; // an automatic take is running
    long long m_nSilence = 0;
    int m_nLevelMin = 0;
    int m_nLevelMax = 0;
};
