#include "authoring/audio/Pipe.h"
#include "authoring/audio/SoundFile.h"
#include "authoring/audio/SoundOut.h"
#include "authoring/audio/TakeRecorder.h"
#include "authoring/project/SoundKeeping.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <cstring>
#include <gtest/gtest.h>

namespace {

std::uint32_t U32At(const QByteArray& bytes, int nOffset) {
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | static_cast<unsigned char>(bytes[nOffset + i]);
    return n;
}

std::uint16_t U16At(const QByteArray& bytes, int nOffset) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[nOffset]) |
                                      (static_cast<unsigned char>(bytes[nOffset + 1]) << 8));
}

// A captured block whose every byte tells which block it was.
QByteArray Block(int nNumber) {
    return QByteArray(4096, static_cast<char>(nNumber));
}

void Capture(CPipe& pipe, int nNumber) {
    QByteArray block = Block(nNumber);
    pipe.OnInput(CBuffer(block.data(), static_cast<int>(block.size())));
}

class AudioPipeTest : public ::testing::Test {
protected:
    QString Take() const { return m_dir.path() + QStringLiteral("/take.wav"); }
    QByteArray Samples() const { return ReadTestFile(Take()).mid(CSoundFile::kHeaderBytes); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(AudioPipeTest, ATakeIsAWaveFileWithAnEighteenByteFormatChunk) {
    {
        CSoundFile file(Take(), WaveFormat());
        ASSERT_EQ(file.Mode(), CSoundFile::kModeWriting);
        const QByteArray samples = Block(7) + Block(9).left(100);
        EXPECT_EQ(file.Write(samples.constData(), static_cast<int>(samples.size())), 4196);
    }
    const QByteArray wave = ReadTestFile(Take());
    ASSERT_EQ(wave.size(), 46 + 4196);
    EXPECT_EQ(wave.left(4), QByteArray("RIFF"));
    EXPECT_EQ(U32At(wave, 4), static_cast<std::uint32_t>(wave.size() - 8));
    EXPECT_EQ(wave.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(U32At(wave, 16), 18u);
    EXPECT_EQ(U16At(wave, 20), 1); // PCM
    EXPECT_EQ(U16At(wave, 22), 1); // mono
    EXPECT_EQ(U32At(wave, 24), 44100u);
    EXPECT_EQ(U32At(wave, 28), 88200u);
    EXPECT_EQ(U16At(wave, 32), 2);
    EXPECT_EQ(U16At(wave, 34), 16);
    EXPECT_EQ(U16At(wave, 36), 0); // the extra size is written too
    EXPECT_EQ(wave.mid(38, 4), QByteArray("data"));
    EXPECT_EQ(U32At(wave, 42), 4196u);
    EXPECT_EQ(wave.mid(46, 4096), Block(7));

    // A file that cannot be made is closed and takes nothing.
    CSoundFile missing(m_dir.path() + QStringLiteral("/no/such/take.wav"), WaveFormat());
    EXPECT_EQ(missing.Mode(), CSoundFile::kModeClosed);
    EXPECT_EQ(missing.Write("xx", 2), 0);
}

TEST_F(AudioPipeTest, ATakeBeginsWithTheRingsBlocksOldestFirst) {
    const struct {
        int nBefore; // blocks captured before the take opens
        QList<int> expected;
    } cases[] = {
        {3, {0, 1, 2, 100, 101}},
        {11, {3, 4, 5, 6, 7, 8, 9, 10, 100, 101}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nBefore);
        CPipe pipe;
        for (int i = 0; i < c.nBefore; ++i)
            Capture(pipe, i);
        pipe.OpenOutputFile(Take());
        Capture(pipe, 100);
        Capture(pipe, 101);
        pipe.CloseOutputFile();
        Capture(pipe, 102); // after the take: not in it
        QByteArray expected;
        for (int n : c.expected)
            expected += Block(n);
        EXPECT_EQ(Samples(), expected);
    }
}

TEST_F(AudioPipeTest, MonitoringPlaysTheRingAndOtherwiseNothingOfTheTake) {
    CPipe pipe;
    QByteArray played(4096, 'x');
    CBuffer buffer(played.data(), static_cast<int>(played.size()));
    // Not monitoring: without a take the buffer is left as it is and counts as data; with a take
    // open, nothing.
    EXPECT_EQ(pipe.OnOutput(buffer), 1);
    EXPECT_EQ(played, QByteArray(4096, 'x'));
    pipe.OpenOutputFile(Take());
    EXPECT_EQ(pipe.OnOutput(buffer), 0);
    pipe.CloseOutputFile();

    // Monitoring reads the ring from its start: an empty slot gives nothing, then blocks in order.
    pipe.StartMonitor(); // whether or not a sound server plays it
    EXPECT_EQ(pipe.OnOutput(buffer), 0);
    Capture(pipe, 5);
    Capture(pipe, 6);
    EXPECT_EQ(pipe.OnOutput(buffer), 1);
    EXPECT_EQ(played, Block(5));
    EXPECT_EQ(pipe.OnOutput(buffer), 1);
    EXPECT_EQ(played, Block(6));
    EXPECT_EQ(pipe.OnOutput(buffer), 0);
    pipe.StopMonitor();
}

TEST(SoundOutTest, PlayedSamplesAreSignInverted) {
    const struct {
        std::int16_t nIn;
        std::int16_t nOut;
    } cases[] = {{0, 0}, {1, -1}, {-1, 1}, {32767, -32767}, {-32767, 32767}, {-32768, -32768}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nIn);
        char sample[2];
        std::memcpy(sample, &c.nIn, 2);
        CSoundOut::InvertSamples(sample, 2);
        std::int16_t nOut = 0;
        std::memcpy(&nOut, sample, 2);
        EXPECT_EQ(nOut, c.nOut);
    }
}

TEST_F(AudioPipeTest, ATakeWithNothingCapturedAfterItsPreRollReplacesNoSound) {
    qputenv("TMPDIR", QFile::encodeName(m_dir.path())); // the take's temporary file, our own folder
    const QString strFolder = m_dir.path() + QStringLiteral("/Book/");
    ASSERT_TRUE(WriteTestFile(strFolder + QStringLiteral("00005.mp3"), "the earlier sound"));
    CTakeRecorder recorder;
    for (int i = 0; i < 3; ++i)
        Capture(recorder, i); // the pre-roll
    recorder.StartTake();
    EXPECT_FALSE(recorder.EndTake());
    EXPECT_EQ(recorder.StoreTake(strFolder, 5, SoundGroup::A, true), TakeStored::NoSound);
    EXPECT_EQ(ReadTestFile(strFolder + QStringLiteral("00005.mp3")),
              QByteArray("the earlier sound"));

    // One block captured after the start is a take. While the recording is undoable, the
    // earlier sound goes to the trash and comes back with Undo.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/data")));
    recorder.StartTake();
    Capture(recorder, 9);
    EXPECT_TRUE(recorder.EndTake());
    SoundChange change;
    {
        CSoundKeeping keeping;
        EXPECT_EQ(recorder.StoreTake(strFolder, 5, SoundGroup::A, true), TakeStored::Stored);
        change = keeping.Take();
    }
    EXPECT_NE(ReadTestFile(strFolder + QStringLiteral("00005.mp3")),
              QByteArray("the earlier sound"));
    EXPECT_TRUE(SoundKeeping::Undo(change));
    EXPECT_EQ(ReadTestFile(strFolder + QStringLiteral("00005.mp3")),
              QByteArray("the earlier sound"));
    qputenv("XDG_DATA_HOME", oldData);
}

TEST_F(AudioPipeTest, ATakeEndsAtItsLengthOrPositionCountedInSamples) {
    const struct {
        std::int64_t nLength; // OpenOutputFile's length, 0 none
        std::int64_t nEndAt;  // EndOutputAt after the first block of the take, -1 none
        int nCompleteAfter;   // blocks of the take after which it is complete
        qsizetype nTakeBytes; // bytes after the pre-roll
    } cases[] = {
        {6000, -1, 2, 6000},
        {8192, -1, 2, 8192},
        {0, 3 * 4096 + 10, 2, 4096 + 10}, // the pre-roll's two blocks end at 8192
        {0, 100, 1, 4096},                // a position already passed ends the take at once
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nTakeBytes);
        CPipe pipe;
        int nCompleted = 0;
        pipe.m_complete = [&] { ++nCompleted; };
        Capture(pipe, 1);
        Capture(pipe, 2);
        pipe.OpenOutputFile(Take(), c.nLength);
        EXPECT_EQ(pipe.HasOutputEnd(), c.nLength > 0);
        int nBlocks = 0;
        bool bComplete = false;
        for (; nBlocks < 4 && !bComplete; ++nBlocks) {
            Capture(pipe, 100 + nBlocks);
            bComplete = pipe.IsOutputComplete();
            if (nBlocks == 0 && c.nEndAt >= 0)
                bComplete = pipe.EndOutputAt(c.nEndAt);
        }
        EXPECT_EQ(nBlocks, c.nCompleteAfter);
        Capture(pipe, 110); // after the end: not in the take
        pipe.CloseOutputFile();
        EXPECT_EQ(pipe.OutputBytes(), c.nTakeBytes);
        const QByteArray samples = Samples();
        EXPECT_EQ(samples.size(), 2 * 4096 + c.nTakeBytes);
        EXPECT_EQ(samples.left(2 * 4096), Block(1) + Block(2));
        EXPECT_FALSE(samples.contains(Block(110).left(16)));
        EXPECT_EQ(nCompleted, c.nEndAt >= 0 && nBlocks == 1 ? 0 : 1)
            << "told once, from the capture";
    }
}
