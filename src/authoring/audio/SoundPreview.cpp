/*
 * Turns MP3 sound into mono 16-bit 44.1 kHz samples with ffmpeg and plays them through CSoundOut,
 * whose playback thread calls a static Fill for each block. CSoundPreview has the whole sound
 * decoded through temporary files and plays it from one byte array. CStreamedPreview adds a feeder
 * thread, which passes the reader's bytes to ffmpeg and ffmpeg's samples into a ring that Fill
 * empties; m_lock guards the ring, counters and flags they share, and m_changed announces changes
 * to them. In both classes an empty buffer from Fill ends playback, and output must be stopped
 * before the state Fill reads is replaced.
 */
#include "authoring/audio/SoundPreview.h"

#include "authoring/project/SoundTools.h"
#include "platform/ProcessRunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace {

// The playback stream holds three blocks; this much silence after the sound pushes its end
// through the server before the stream is closed.
constexpr int kTrailingBlocks = 20;

} // namespace

// CSoundOut::Start refuses to play without both of these, so they are set once here. The device
// keeps the address of this object.
CSoundPreview::CSoundPreview() {
    m_out.m_pDataCallback = &CSoundPreview::Fill;
    m_out.m_pUser = this;
}

// Members are destroyed in reverse order, so m_samples would go before m_out while Fill could
// still be reading it; playback is ended first.
CSoundPreview::~CSoundPreview() {
    m_out.Stop();
}

// Each failure returns before pSamples is assigned, so the caller's array changes only on success.
Result CSoundPreview::Decode(const QByteArray& mp3, QByteArray* pSamples) {
    CMadeSound input;
    CMadeSound output;
    if (Result created = input.Create(QStringLiteral("preview.mp3"), QStringLiteral(".mp3"));
        !created)
        return created;
    if (Result created = output.Create(QStringLiteral("preview.raw"), QStringLiteral(".raw"));
        !created)
        return created;
    {
        // ffmpeg opens the file by its path, so the bytes must have left QFile's buffer before it
        // runs. A short write or a failed flush, as on a full disk, is reported here instead of as
        // a decoding error. DontCloseHandle leaves the descriptor to input.
        QFile file;
        if (!file.open(input.Fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle) ||
            file.write(mp3) != mp3.size() || !file.flush())
            return Result::Fail(
                QCoreApplication::translate("SoundPreview", "Cannot write a temporary file: %1")
                    .arg(file.errorString()));
    }
    // The output file exists already, hence -y; -nostdin keeps ffmpeg from waiting on the
    // program's own input. The whitelist limits ffmpeg to local files, and the "file:" prefix
    // makes it take the rest as a path even if it holds a colon.
    const CapturedOutput run = RunAndCapture(FindTool(QStringLiteral("ffmpeg")),
                                             {QStringLiteral("-nostdin"),
                                              QStringLiteral("-hide_banner"),
                                              QStringLiteral("-loglevel"),
                                              QStringLiteral("error"),
                                              QStringLiteral("-protocol_whitelist"),
                                              QStringLiteral("file"),
                                              QStringLiteral("-f"),
                                              QStringLiteral("mp3"),
                                              QStringLiteral("-i"),
                                              QStringLiteral("file:") + input.Path(),
                                              QStringLiteral("-vn"),
                                              QStringLiteral("-f"),
                                              QStringLiteral("s16le"),
                                              QStringLiteral("-acodec"),
                                              QStringLiteral("pcm_s16le"),
                                              QStringLiteral("-ac"),
                                              QStringLiteral("1"),
                                              QStringLiteral("-ar"),
                                              QStringLiteral("44100"),
                                              QStringLiteral("-y"),
                                              QStringLiteral("file:") + output.Path()});
    if (!run.bStarted)
        return Result::Fail(
            QCoreApplication::translate("SoundPreview", "ffmpeg could not be started: %1")
                .arg(run.strText));
    // The temporary file's name would mean nothing to the user, so the message says "the sound" in
    // its place.
    if (run.nExitCode != 0)
        return Result::Fail(
            QCoreApplication::translate("SoundPreview", "ffmpeg could not decode the sound: %1")
                .arg(DecoderReason(run.strText, input.Path())
                         .replace(QFileInfo(input.Path()).fileName(),
                                  QCoreApplication::translate("SoundPreview", "the sound"))));
    QFile file;
    if (!file.open(output.Fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle) || !file.seek(0))
        return Result::Fail(
            QCoreApplication::translate("SoundPreview", "Cannot read a temporary file: %1")
                .arg(file.errorString()));
    *pSamples = file.readAll();
    // Clearing the lowest bit drops half a sample at the end: 4411 bytes become 4410.
    pSamples->truncate(pSamples->size() & ~qsizetype{1});
    return Result::Ok();
}

// Playback is stopped before anything else because Fill reads m_samples and m_nPlayed on the
// playback thread.
Result CSoundPreview::Play(const QByteArray& samples) {
    m_out.Stop();
    // The array shares its bytes with the caller's until data() below detaches it, so the
    // inversion leaves the caller's samples as they were.
    m_samples = samples;
    // The device inverts every sample on its way out: inverted here, the server gets the sound.
    CSoundOut::InvertSamples(m_samples.data(), static_cast<int>(m_samples.size()));
    // The silence becomes part of m_samples, so PlayedToEnd turns true only after it has been
    // handed over too.
    m_samples.append(QByteArray(kTrailingBlocks * m_out.BlockBytes(), '\0'));
    // Must come before Start, which can already call Fill before it returns.
    m_nPlayed = 0;
    if (!m_out.Start())
        return Result::Fail(QCoreApplication::translate(
            "SoundPreview", "The sound server cannot play the sound (no server or no output)."));
    return Result::Ok();
}

void CSoundPreview::Stop() {
    m_out.Stop();
}

bool CSoundPreview::IsPlaying() const {
    return m_out.IsPlaying();
}

// Two bytes make a sample, and the result is rounded down: 88200 bytes are 44100 samples, which
// give 1000 ms.
std::int64_t CSoundPreview::Milliseconds(const QByteArray& samples) {
    return samples.size() / 2 * 1000 / 44100;
}

// Copies the next part of m_samples and lowers the length at the end: with blocks of 4096 bytes,
// 10000 bytes go out as 4096, 4096 and 1808, then 0, which ends playback. It returns 1 even then,
// because 0 would make CSoundOut play silence and ask again.
int CSoundPreview::Fill(CBuffer& buffer, void* pUser) {
    auto* pThis = static_cast<CSoundPreview*>(pUser);
    const qsizetype nAt = pThis->m_nPlayed;
    const qsizetype nPart = std::min<qsizetype>(buffer.m_nLength, pThis->m_samples.size() - nAt);
    if (nPart > 0)
        std::memcpy(buffer.m_pData, pThis->m_samples.constData() + nAt,
                    static_cast<std::size_t>(nPart));
    buffer.m_nLength = static_cast<int>(std::max<qsizetype>(nPart, 0));
    pThis->m_nPlayed = nAt + std::max<qsizetype>(nPart, 0);
    return 1;
}

namespace {

// 44.1 kHz, one channel of 16 bits.
constexpr std::int64_t kBytesPerSecond = 44100 * 2;
// What waits decoded at most, and what is decoded before playing starts.
constexpr qsizetype kRingMost = 8 * kBytesPerSecond;
// 176400 bytes. This must stay below kRingMost: Play waits for this much before anything empties
// the ring, and the feeder stops reading when the ring is full.
constexpr std::int64_t kHeadStart = 2 * kBytesPerSecond;

} // namespace

CStreamedPreview::CStreamedPreview() {
    m_out.m_pDataCallback = &CStreamedPreview::Fill;
    m_out.m_pUser = this;
}

// Besides ending Fill, this joins the feeder; destroying a std::thread that is still joinable
// would terminate the program.
CStreamedPreview::~CStreamedPreview() {
    Stop();
}

// Blocks the caller until enough is decoded to start. The reader is called on the feeder thread,
// so whatever it refers to must stay valid until that thread has ended.
Result CStreamedPreview::Play(Reader reader) {
    Stop();
    {
        const std::lock_guard guard(m_lock);
        m_ring.clear();
        m_nRingStart = 0;
        m_nDecoded = 0;
        m_nPlayed = 0;
        m_nTrailing = kTrailingBlocks;
        m_bDecoded = false;
        m_bFailed = false;
        m_bStopping = false;
        m_strError.clear();
    }
    m_pDecoder = std::make_unique<CToolProcess>();
    const QStringList args{
        QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
        QStringLiteral("-f"),           QStringLiteral("mp3"),       QStringLiteral("-i"),
        QStringLiteral("pipe:0"),       QStringLiteral("-vn"),       QStringLiteral("-f"),
        QStringLiteral("s16le"),        QStringLiteral("-acodec"),   QStringLiteral("pcm_s16le"),
        QStringLiteral("-ac"),          QStringLiteral("1"),         QStringLiteral("-ar"),
        QStringLiteral("44100"),        QStringLiteral("pipe:1")};
    if (!m_pDecoder->Start(FindTool(QStringLiteral("ffmpeg")), args, true, true)) {
        m_pDecoder.reset();
        return Result::Fail(
            QCoreApplication::translate("SoundPreview", "ffmpeg could not be started: %1")
                .arg(QStringLiteral("ffmpeg")));
    }
    // Started only once m_pDecoder is set and running, since Feed uses it at once.
    m_feeder = std::thread([this, reader = std::move(reader)] { Feed(reader); });
    {
        std::unique_lock guard(m_lock);
        // The decoder's end must wake this too: a sound of one second makes only 88200 bytes and
        // would never reach the head start.
        m_changed.wait(guard, [this] { return m_bDecoded || m_nDecoded >= kHeadStart; });
        // With no samples the wait can only have ended through m_bDecoded, so m_strError is final.
        // The lock is released before EndFeeding, which takes it again and joins a thread that
        // needs it. A failure after some samples does not fail Play; Error tells of it later.
        if (m_nDecoded == 0) {
            const QString strError = m_strError;
            guard.unlock();
            EndFeeding();
            return Result::Fail(
                strError.isEmpty()
                    ? QCoreApplication::translate("SoundPreview",
                                                  "ffmpeg could not decode the sound: %1")
                          .arg(QCoreApplication::translate("SoundPreview", "no samples"))
                    : strError);
        }
    }
    if (!m_out.Start()) {
        EndFeeding();
        return Result::Fail(QCoreApplication::translate(
            "SoundPreview", "The sound server cannot play the sound (no server or no output)."));
    }
    return Result::Ok();
}

// Serves ffmpeg's input, output and error pipes from one loop, so that ffmpeg is not left blocked
// on one pipe while this thread blocks on another. After the loop it waits for ffmpeg and
// publishes the outcome.
void CStreamedPreview::Feed(Reader reader) {
    CToolProcess& decoder = *m_pDecoder;
    std::vector<char> input(64 * 1024);
    std::size_t nInput = 0;
    std::size_t nSent = 0;
    bool bReadFailed = false;
    std::vector<char> output(64 * 1024);
    for (;;) {
        bool bRoom = false;
        {
            std::unique_lock guard(m_lock);
            if (m_bStopping)
                break;
            // While the ring is full, ffmpeg's output is left unread, which slows ffmpeg and
            // through it the reader. Room is tested before a read, so the ring can pass the limit
            // by one read of up to 64 KiB.
            bRoom = m_ring.size() - m_nRingStart < kRingMost;
            // Without this wait there would be no pipe to poll, and the loop would end as if
            // ffmpeg had finished.
            if (!bRoom && decoder.InFd() < 0 && decoder.ErrFd() < 0) {
                // Only samples are left to come: they wait for room.
                m_changed.wait_for(guard, std::chrono::milliseconds(100));
                continue;
            }
        }
        // The reader is asked only when its last bytes have all been sent. It runs without the
        // lock, so a slow one does not hold up Fill, though Stop has to wait for the call to
        // return.
        if (decoder.InFd() >= 0 && nSent == nInput) {
            const std::int64_t nRead =
                reader(input.data(), static_cast<std::int64_t>(input.size()));
            if (nRead > 0) {
                nInput = static_cast<std::size_t>(nRead);
                nSent = 0;
            } else {
                // Closing the input tells ffmpeg that the sound is complete, so it can finish what
                // it holds; after a read error it is ended instead.
                bReadFailed = nRead < 0;
                decoder.CloseIn();
                if (bReadFailed)
                    decoder.Terminate();
            }
        }
        // The poll results are not examined: the pipes are tried afterwards, and EAGAIN counts as
        // not ready. The 100 ms limit lets the loop look at m_bStopping again when no pipe stirs.
        struct pollfd polls[3];
        int nPolls = 0;
        const bool bWrite = decoder.InFd() >= 0 && nSent < nInput;
        const bool bRead = decoder.OutFd() >= 0 && bRoom;
        if (bWrite)
            polls[nPolls++] = {decoder.InFd(), POLLOUT, 0};
        if (bRead)
            polls[nPolls++] = {decoder.OutFd(), POLLIN, 0};
        if (decoder.ErrFd() >= 0)
            polls[nPolls++] = {decoder.ErrFd(), POLLIN, 0};
        if (nPolls == 0)
            break;
        ::poll(polls, static_cast<nfds_t>(nPolls), 100);
        decoder.ReadErr();
        if (bWrite) {
            // The pipe may take only part of the bytes; nSent marks where the next turn goes on.
            const ssize_t n = ::write(decoder.InFd(), input.data() + nSent, nInput - nSent);
            if (n > 0)
                nSent += static_cast<std::size_t>(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                decoder.CloseIn(); // the decoder is gone
        }
        if (bRead) {
            const ssize_t n = ::read(decoder.OutFd(), output.data(), output.size());
            if (n > 0) {
                const std::lock_guard guard(m_lock);
                // Played bytes stay at the front until more than 705600 have gathered, which
                // spares cutting the array at each append. The cut and the reset of m_nRingStart
                // belong under one lock, or Fill would read from the wrong place.
                if (m_nRingStart > kRingMost) {
                    m_ring.remove(0, m_nRingStart);
                    m_nRingStart = 0;
                }
                m_ring.append(output.data(), n);
                m_nDecoded += n;
                m_changed.notify_all();
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                decoder.CloseOut();
            }
        }
    }
    bool bStopping = false;
    {
        const std::lock_guard guard(m_lock);
        bStopping = m_bStopping;
    }
    // Nobody reads ffmpeg's output any more, so it could block on a full pipe and Wait would not
    // return.
    if (bStopping)
        decoder.Terminate();
    const CapturedOutput ended = decoder.Wait();
    const std::lock_guard guard(m_lock);
    // Set on success, failure and stop alike, because Play and Fill wait for it. The failure and
    // its text are set under the same lock, so whoever sees the end also sees how it came about.
    m_bDecoded = true;
    // A decoder ended by Stop is no failure. A read error is named before the exit code, since
    // ending ffmpeg for it may itself give a non-zero code.
    if (!bStopping && (bReadFailed || ended.nExitCode != 0)) {
        m_bFailed = true;
        m_strError = bReadFailed
                         ? QCoreApplication::translate("SoundPreview", "the sound cannot be read")
                         : QCoreApplication::translate("SoundPreview",
                                                       "ffmpeg could not decode the sound: %1")
                               .arg(DecoderReason(ended.strText));
    }
    m_changed.notify_all();
}

// May be called again or before any Play: the join is skipped when no feeder exists. The lock is
// not held during the join, as the feeder takes it to finish.
void CStreamedPreview::EndFeeding() {
    {
        const std::lock_guard guard(m_lock);
        m_bStopping = true;
        m_changed.notify_all();
    }
    // The feeder sees the stop within its next turn and ends the decoder itself: only it touches
    // the decoder while it runs.
    if (m_feeder.joinable())
        m_feeder.join();
    m_pDecoder.reset();
}

// Output goes first, so no more of the ring is played while the feeder winds up. Counters and
// error text stay until the next Play.
void CStreamedPreview::Stop() {
    m_out.Stop();
    EndFeeding();
}

bool CStreamedPreview::IsPlaying() const {
    return m_out.IsPlaying();
}

// Equal counts alone prove nothing: when the decoder falls behind, all samples so far may be
// played in mid-sound, so its end is required too.
bool CStreamedPreview::PlayedToEnd() const {
    const std::lock_guard guard(m_lock);
    return m_bDecoded && !m_bFailed && m_nPlayed >= m_nDecoded;
}

QString CStreamedPreview::Error() const {
    const std::lock_guard guard(m_lock);
    return m_strError;
}

// Silence is not counted, so the time stands still while Fill bridges a gap.
std::int64_t CStreamedPreview::PlayedMilliseconds() const {
    const std::lock_guard guard(m_lock);
    return m_nPlayed / 2 * 1000 / 44100;
}

// The count still grows while ffmpeg works, so it is no length until then; a failed decoding gives
// -1 as well.
std::int64_t CStreamedPreview::DecodedMilliseconds() const {
    const std::lock_guard guard(m_lock);
    return m_bDecoded && !m_bFailed ? m_nDecoded / 2 * 1000 / 44100 : -1;
}

// Hands over waiting samples, an empty buffer to end playback, or a block of silence, in that
// order of preference. It returns 1 in each case, since the buffer's length carries the meaning.
int CStreamedPreview::Fill(CBuffer& buffer, void* pUser) {
    auto* pThis = static_cast<CStreamedPreview*>(pUser);
    std::unique_lock guard(pThis->m_lock);
    // A decoder that falls behind is waited for a moment; then a little silence keeps the stream.
    pThis->m_changed.wait_for(guard, std::chrono::milliseconds(500), [pThis] {
        // At least two bytes, one whole sample, must wait: with m_nRingStart at 100, a size of 101
        // is not enough and 102 is.
        return pThis->m_ring.size() > pThis->m_nRingStart + 1 || pThis->m_bDecoded ||
               pThis->m_bStopping;
    });
    // A pipe read can end in the middle of a sample. Of 5 waiting bytes 4 are used, and the odd
    // one stays until its other half arrives.
    const qsizetype nWaiting = (pThis->m_ring.size() - pThis->m_nRingStart) & ~qsizetype{1};
    if (nWaiting > 0 && !pThis->m_bFailed) {
        const qsizetype nPart = std::min<qsizetype>(nWaiting, buffer.m_nLength & ~1);
        std::memcpy(buffer.m_pData, pThis->m_ring.constData() + pThis->m_nRingStart,
                    static_cast<std::size_t>(nPart));
        // The device inverts every sample on its way out: inverted here, the server gets the
        // sound.
        CSoundOut::InvertSamples(static_cast<char*>(buffer.m_pData), static_cast<int>(nPart));
        pThis->m_nRingStart += nPart;
        pThis->m_nPlayed += nPart;
        buffer.m_nLength = static_cast<int>(nPart);
        // Wakes a feeder that waits for room in the ring.
        pThis->m_changed.notify_all();
        return 1;
    }
    // After a failure playback ends at once, without the rest of the ring or the trailing silence.
    if ((pThis->m_bDecoded || pThis->m_bStopping) &&
        (pThis->m_nTrailing <= 0 || pThis->m_bFailed)) {
        buffer.m_nLength = 0;
        return 1;
    }
    // Silence that bridges a slow decoder is not counted, so all the trailing blocks are left for
    // the real end.
    if (pThis->m_bDecoded)
        --pThis->m_nTrailing;
    std::memset(buffer.m_pData, 0, static_cast<std::size_t>(buffer.m_nLength));
    return 1;
}
