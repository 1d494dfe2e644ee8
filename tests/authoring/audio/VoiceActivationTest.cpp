/*
 * Checks at which samples an automatic take starts and ends, when a lowering of the volume is
 * asked for, and which group and OID the preset for a save holds. Blocks of samples go through a
 * CVoiceActivation, which calls back into a counting ITakeControl, so the tests compare those
 * counts with the object's own flags and extremes. The silence counted so far and the running take
 * carry over from block to block, so the order of the blocks within a test matters.
 */
#include "authoring/audio/VoiceActivation.h"
#include "authoring/audio/TakeRecorder.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Records nothing and only counts the calls. A start refused through m_bCanStart is counted too,
// so m_nStarted tells attempts, not running takes.
class CTakes : public ITakeControl {
public:
    bool StartTake() override {
        ++m_nStarted;
        return m_bCanStart;
    }
    void EndTakeAndSave() override { ++m_nEnded; }
    bool m_bCanStart = true;
    int m_nStarted = 0;
    int m_nEnded = 0;
};

constexpr int kHalf = 57; // the display's half height in pixels

// Examines one block of 2048 samples, all quiet but those given.
void Block(CVoiceActivation& voice, CTakes& takes,
           std::vector<std::pair<int, std::int16_t>> loud = {}) {
    // 100 × 57 is far below 32767, so a filler sample has level 0 and counts as silence.
    std::vector<std::int16_t> samples(2048, 100);
    for (const auto& [nIndex, nSample] : loud)
        samples[static_cast<std::size_t>(nIndex)] = nSample;
    std::array<int, CVoiceActivation::kExaminedSamples> levels{};
    int nExamined = 0;
    voice.Examine(samples.data(), static_cast<int>(samples.size()), kHalf, levels, nExamined,
                  takes);
    // Half of the 2048 samples are examined, so a block adds at most 1024 to the silence; the
    // block counts in the tests below rest on this.
    EXPECT_EQ(nExamined, 1024);
}

} // namespace

TEST(VoiceActivationTest, ATakeStartsAtTheFirstLevelAboveTheThreshold) {
    // Start limit 10: the level must reach 11, that is sample × 57 ≥ 11 × 32767.
    const struct {
        std::int16_t nSample;
        int nIndex;
        bool bStarts;
    } cases[] = {
        {6323, 0, false},    {6324, 0, true},
        {-32768, 0, false},                        // a negative half-wave alone never starts one
        {32767, 1023, true}, {32767, 1024, false}, // beyond the examined half of the block
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nSample);
        CVoiceActivation voice;
        voice.m_bAutoRecord = true;
        CTakes takes;
        Block(voice, takes, {{c.nIndex, c.nSample}});
        EXPECT_EQ(takes.m_nStarted, c.bStarts ? 1 : 0);
        EXPECT_EQ(voice.m_bAutoTake, c.bStarts);
    }
    // 6324 × 57 = 360468 just reaches 11 × 32767 = 360437, while 6323 × 57 = 360411 falls short
    // and stays at 10.
    EXPECT_EQ(CVoiceActivation::LevelOf(6324, kHalf), 11);
    EXPECT_EQ(CVoiceActivation::LevelOf(-6324, kHalf), -11);
}

TEST(VoiceActivationTest, ATakeEndsAfterMoreThanTheStopLimitOfSilence) {
    CVoiceActivation voice;
    voice.m_bAutoRecord = true;
    voice.m_nStopLimit = 2; // more than 40960 examined samples
    CTakes takes;
    Block(voice, takes,
          {{0, 20000}, {1023, 20000}}); // started; another loud sample changes nothing
    EXPECT_EQ(takes.m_nStarted, 1);
    for (int i = 0; i < 39; ++i)
        Block(voice, takes);
    // The 39 blocks before gave 39 × 1024 = 39936 quiet samples, and this one adds 1023 ahead of
    // its loud one: 40959, still within the limit. If the loud sample did not reset the count, the
    // next block would end the take.
    Block(voice, takes, {{1023, 20000}}); // a loud sample starts the silence anew
    EXPECT_EQ(takes.m_nStarted, 1) << "a running take is not started again";
    for (int i = 0; i < 40; ++i)
        Block(voice, takes); // exactly 40960 quiet samples
    EXPECT_EQ(takes.m_nEnded, 0);
    EXPECT_TRUE(voice.m_bAutoTake);
    Block(voice, takes, {{1, 20000}}); // the 40961st quiet sample ends it, before the loud one
    EXPECT_EQ(takes.m_nEnded, 1);
    EXPECT_EQ(takes.m_nStarted, 2) << "the loud sample right after starts the next take";
}

TEST(VoiceActivationTest, WithoutAutomaticRecordingOnlyTheExtremesMove) {
    CVoiceActivation voice;
    CTakes takes;
    Block(voice, takes, {{3, 32767}, {9, -32768}});
    EXPECT_EQ(takes.m_nStarted, 0);
    EXPECT_EQ(voice.m_nLevelMax, 57);
    EXPECT_EQ(voice.m_nLevelMin, -57);

    // A take that could not start is tried again at the next loud sample.
    voice.m_bAutoRecord = true;
    takes.m_bCanStart = false;
    Block(voice, takes, {{0, 30000}, {1, 30000}});
    // Both samples ask for a start. If the refused one were taken for a running take, the second
    // would not ask and the count would be 1.
    EXPECT_EQ(takes.m_nStarted, 2);
    EXPECT_FALSE(voice.m_bAutoTake);
}

TEST(VoiceActivationTest, TheVolumeIsLoweredOnlyAtFullScaleUnlockedAndByHand) {
    const struct {
        int nMin;
        int nMax;
        bool bLocked;
        bool bAuto;
        bool bLower;
    } cases[] = {
        {-99, 0, false, false, true},   {0, 99, false, false, true},
        {-98, 98, false, false, false}, {-99, 99, true, false, false},
        {-99, 99, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nMin * 1000 + c.nMax);
        CVoiceActivation voice;
        voice.m_nLevelMin = c.nMin;
        voice.m_nLevelMax = c.nMax;
        voice.m_bAutoRecord = c.bAuto;
        EXPECT_EQ(voice.TakeVolumeLowering(c.bLocked), c.bLower);
        // One extreme at 99 is enough. Answering true also clears both extremes, so the same peak
        // is not reported twice.
        if (c.bLower) {
            EXPECT_EQ(voice.m_nLevelMin, 0);
            EXPECT_EQ(voice.m_nLevelMax, 0);
        }
    }
}

TEST(TakePresetTest, SmartABAlternatesTheGroupsAndRepeatsTheOidInB) {
    const struct {
        bool bSmartAB;
        SoundGroup group;
        const char* pOid;
        SoundGroup groupOut;
    } cases[] = {
        {false, SoundGroup::A, "", SoundGroup::A},
        {false, SoundGroup::B, "", SoundGroup::B},
        {true, SoundGroup::A, "00012", SoundGroup::B},
        {true, SoundGroup::B, "", SoundGroup::A},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GroupIndex(c.group) + (c.bSmartAB ? 10 : 0));
        // The OID 00012 comes back only for group A with the alternation on; without it the group
        // stays as passed in.
        const TakePreset preset =
            CTakeRecorder::PresetForSave(c.bSmartAB, c.group, QStringLiteral("00012"));
        EXPECT_EQ(preset.strOid, QString::fromLatin1(c.pOid));
        EXPECT_EQ(preset.group, c.groupOut);
    }
}
