/*
 * Runs one PulseAudio record or playback stream on its own threaded main loop. Open connects the
 * context, then the stream, waiting under the loop lock until each is ready or failed, and leaves
 * the reason for a failure in m_failure. Sound then passes through callbacks on the loop thread to
 * the read or write handler, and the end handler hears at most once why an open stream ended. An
 * ended stream keeps its loop and connection until Close, which has to come from another thread
 * than the loop's.
 */
#include "authoring/audio/PulseStream.h"

#include "authoring/audio/PulseWait.h"

#include <pulse/context.h>
#include <pulse/rtclock.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/timeval.h>

namespace {

// The deadline is an absolute time on the clock of pa_rtclock_now, as the rttime timer calls
// expect: 500 milliseconds give a point 500000 microseconds ahead.
pa_usec_t SilenceDeadline(int nMilliseconds = CPulseStream::kSilentMilliseconds) {
    return pa_rtclock_now() + static_cast<pa_usec_t>(nMilliseconds) * PA_USEC_PER_MSEC;
}

} // namespace

CPulseStream::~CPulseStream() {
    Close();
}

bool CPulseStream::OpenRecord(const WaveFormat& format, const QByteArray& device,
                              int nFragmentBytes, ReadHandler read, EndHandler end) {
    // The old stream goes first: until its loop has stopped, the loop thread may still call the
    // handlers replaced below.
    Close();
    m_read = std::move(read);
    m_end = std::move(end);
    return Open(format, device, true, nFragmentBytes);
}

// The write handler can be called before this returns, because the server may ask for data as soon
// as the stream is ready.
bool CPulseStream::OpenPlayback(const WaveFormat& format, int nBlockBytes, WriteHandler write,
                                EndHandler end) {
    Close();
    m_write = std::move(write);
    m_end = std::move(end);
    return Open(format, QByteArray(), false, nBlockBytes);
}

bool CPulseStream::Open(const WaveFormat& format, const QByteArray& device, bool bRecord,
                        int nBytes) {
    m_failure = Failure::Refused;
    pa_sample_spec sampleSpec;
    sampleSpec.format = PA_SAMPLE_S16LE;
    sampleSpec.rate = format.nSamplesPerSec;
    sampleSpec.channels = static_cast<std::uint8_t>(format.nChannels);
    // Without the library the validity check answers 1, so that case passes here and is reported
    // as NoServer when no loop can be created.
    if (format.wBitsPerSample != 16 || !pa_sample_spec_valid(&sampleSpec))
        return false;
    m_nBytesPerSecond = static_cast<std::uint32_t>(pa_bytes_per_second(&sampleSpec));
    m_nFrameBytes = static_cast<std::uint32_t>(pa_frame_size(&sampleSpec));
    m_failure = Failure::NoServer;
    m_pLoop = pa_threaded_mainloop_new();
    if (!m_pLoop)
        return false;
    m_pContext = pa_context_new(pa_threaded_mainloop_get_api(m_pLoop), "Lexmora");
    if (!m_pContext) {
        Close();
        return false;
    }
    pa_context_set_state_callback(m_pContext, &CPulseStream::OnContextState, this);
    // Connecting before the loop thread starts needs no lock; once it runs, the context and the
    // stream are touched under the lock.
    if (pa_context_connect(m_pContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(m_pLoop) < 0) {
        Close();
        return false;
    }
    pa_threaded_mainloop_lock(m_pLoop);
    bool bReady = WaitForServer(m_pLoop, m_pContext, [this] {
        const pa_context_state_t state = pa_context_get_state(m_pContext);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
    });
    Failure failure = Failure::NoAnswer;
    // The wait also ends on a failed connection, so the state is asked again to tell the two
    // apart.
    if (bReady) {
        bReady = pa_context_get_state(m_pContext) == PA_CONTEXT_READY;
        failure = bReady ? Failure::Refused : Failure::NoServer;
    }
    if (bReady) {
        m_pStream =
            pa_stream_new(m_pContext, bRecord ? "Recording" : "Monitor", &sampleSpec, nullptr);
        bReady = m_pStream != nullptr;
    }
    if (bReady) {
        pa_stream_set_state_callback(m_pStream, &CPulseStream::OnStreamState, this);
        pa_buffer_attr attr;
        attr.maxlength = static_cast<std::uint32_t>(-1);
        attr.prebuf = static_cast<std::uint32_t>(-1);
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY);
        if (bRecord) {
            pa_stream_set_read_callback(m_pStream, &CPulseStream::OnRead, this);
            attr.fragsize = static_cast<std::uint32_t>(nBytes);
            attr.tlength = attr.minreq = static_cast<std::uint32_t>(-1);
            bReady =
                pa_stream_connect_record(m_pStream, device.isEmpty() ? nullptr : device.constData(),
                                         &attr, flags) == 0;
        } else {
            // About three blocks queued: playback lags capture by a few blocks only.
            pa_stream_set_write_callback(m_pStream, &CPulseStream::OnWrite, this);
            // With blocks of 4096 bytes the server aims at 12288 queued and asks for at least 4096
            // at a time.
            attr.tlength = static_cast<std::uint32_t>(3 * nBytes);
            attr.minreq = static_cast<std::uint32_t>(nBytes);
            attr.fragsize = static_cast<std::uint32_t>(-1);
            bReady =
                pa_stream_connect_playback(m_pStream, nullptr, &attr, flags, nullptr, nullptr) == 0;
        }
    }
    if (bReady) {
        bReady = WaitForServer(m_pLoop, m_pContext, [this] {
            return !PA_STREAM_IS_GOOD(pa_stream_get_state(m_pStream)) ||
                   pa_stream_get_state(m_pStream) == PA_STREAM_READY;
        });
        failure = bReady ? Failure::Refused : Failure::NoAnswer;
        bReady = bReady && pa_stream_get_state(m_pStream) == PA_STREAM_READY;
        if (!bReady && !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_pContext)))
            failure = Failure::NoServer;
    }
    if (bReady) {
        // Ended ignores everything before this flag is set, so a failure while opening is told by
        // the return value and not by the end handler.
        m_bOpen = true;
        // A record stream that stays silent ends: the watch starts now, every delivery restarts it.
        if (bRecord)
            m_pSilence = pa_context_rttime_new(m_pContext, SilenceDeadline(kFirstSoundMilliseconds),
                                               &CPulseStream::OnSilent, this);
    }
    pa_threaded_mainloop_unlock(m_pLoop);
    // Close waits for the loop thread to finish, which it could not do while this thread held the
    // lock.
    if (!bReady) {
        Close();
        m_failure = failure;
        return false;
    }
    m_failure = Failure::None;
    return true;
}

// Without a free callback the library copies pData, so the caller may reuse it at once; the
// relative offset 0 appends to what is queued.
void CPulseStream::CWriter::Write(const char* pData, std::size_t nBytes) const {
    pa_stream_write(m_pStream, pData, nBytes, nullptr, 0, PA_SEEK_RELATIVE);
}

// Adds what the server still holds to the bytes already read, or gives -1 when that cannot be
// told. It refuses on the loop thread, since waiting there would block the thread that brings the
// reply.
std::int64_t CPulseStream::BytesUpToNow() {
    if (!m_pLoop || pa_threaded_mainloop_in_thread(m_pLoop))
        return -1;
    struct Reply {
        pa_threaded_mainloop* pLoop;
        bool bDone = false;
    } reply{m_pLoop};
    pa_threaded_mainloop_lock(m_pLoop);
    std::int64_t nBytes = -1;
    // Fresh figures from the server: what its source holds is not yet counted anywhere here.
    pa_operation* pOperation = m_pStream && m_bOpen && !m_bEnded
                                   ? pa_stream_update_timing_info(
                                         m_pStream,
                                         [](pa_stream*, int, void* pUser) {
                                             auto* pReply = static_cast<Reply*>(pUser);
                                             pReply->bDone = true;
                                             pa_threaded_mainloop_signal(pReply->pLoop, 0);
                                         },
                                         &reply)
                                   : nullptr;
    if (pOperation) {
        const bool bAnswered =
            WaitForServer(m_pLoop, m_pContext, [&] { return reply.bDone || m_bEnded; });
        // The reply lives in this stack frame: an unanswered operation is cancelled under the lock
        // so that its callback cannot write there later.
        if (!reply.bDone)
            pa_operation_cancel(pOperation);
        pa_operation_unref(pOperation);
        pa_usec_t nLatency = 0;
        int bNegative = 0;
        if (bAnswered && reply.bDone && !m_bEnded &&
            pa_stream_get_latency(m_pStream, &nLatency, &bNegative) == 0) {
            // At 44100 bytes per second a latency of 10000 microseconds is 441 bytes; with 2-byte
            // frames the odd byte is cut, so 8192 bytes read give 8632. A negative latency counts
            // as nothing held.
            const std::int64_t nHeld =
                bNegative
                    ? 0
                    : static_cast<std::int64_t>(nLatency * m_nBytesPerSecond / PA_USEC_PER_SEC);
            nBytes = m_nRead + nHeld - nHeld % m_nFrameBytes;
        }
    }
    pa_threaded_mainloop_unlock(m_pLoop);
    return nBytes;
}

void CPulseStream::Close() {
    if (!m_pLoop)
        return;
    pa_threaded_mainloop_lock(m_pLoop);
    if (m_pSilence) {
        pa_threaded_mainloop_get_api(m_pLoop)->time_free(m_pSilence);
        m_pSilence = nullptr;
    }
    if (m_pStream) {
        // The callbacks are detached before disconnecting, so that closing is not reported through
        // Ended.
        pa_stream_set_read_callback(m_pStream, nullptr, nullptr);
        pa_stream_set_write_callback(m_pStream, nullptr, nullptr);
        pa_stream_set_state_callback(m_pStream, nullptr, nullptr);
        pa_stream_disconnect(m_pStream);
        pa_stream_unref(m_pStream);
        m_pStream = nullptr;
    }
    if (m_pContext) {
        pa_context_set_state_callback(m_pContext, nullptr, nullptr);
        pa_context_disconnect(m_pContext);
        pa_context_unref(m_pContext);
        m_pContext = nullptr;
    }
    m_bOpen = false;
    m_bEnded = false;
    m_nRead = 0;
    pa_threaded_mainloop_unlock(m_pLoop);
    // Stopping joins the loop thread, so the lock must be free here and a handler running on that
    // thread must not call Close.
    pa_threaded_mainloop_stop(m_pLoop);
    pa_threaded_mainloop_free(m_pLoop);
    m_pLoop = nullptr;
}

void CPulseStream::Ended(End end) {
    if (!m_bOpen || m_bEnded)
        return;
    // Set before the handler runs: a lost server can be reported by both the stream and the
    // context, and only the first reason gets through.
    m_bEnded = true;
    if (m_pSilence) {
        pa_threaded_mainloop_get_api(m_pLoop)->time_free(m_pSilence);
        m_pSilence = nullptr;
    }
    if (m_end)
        m_end(end);
}

void CPulseStream::OnContextState(pa_context* pContext, void* pUser) {
    auto* pThis = static_cast<CPulseStream*>(pUser);
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(pContext)))
        pThis->Ended(End::ServerGone);
    pa_threaded_mainloop_signal(pThis->m_pLoop, 0);
}

void CPulseStream::OnStreamState(pa_stream* pStream, void* pUser) {
    auto* pThis = static_cast<CPulseStream*>(pUser);
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(pStream))) {
        // The stream fails with its connection too: that is the server going away.
        pThis->Ended(PA_CONTEXT_IS_GOOD(pa_context_get_state(pThis->m_pContext)) ? End::StreamFailed
                                                                                 : End::ServerGone);
    }
    pa_threaded_mainloop_signal(pThis->m_pLoop, 0);
}

void CPulseStream::OnRead(pa_stream* pStream, std::size_t, void* pUser) {
    auto* pThis = static_cast<CPulseStream*>(pUser);
    const void* pData = nullptr;
    std::size_t nBytes = 0;
    while (pa_stream_readable_size(pStream) > 0 && pa_stream_peek(pStream, &pData, &nBytes) == 0 &&
           nBytes > 0) {
        if (!pThis->m_bEnded) {
            if (pThis->m_pSilence)
                pa_context_rttime_restart(pThis->m_pContext, pThis->m_pSilence, SilenceDeadline());
            pThis->m_nRead += static_cast<std::int64_t>(nBytes);
            pThis->m_read(static_cast<const char*>(pData), nBytes);
        }
        // Each fragment has to be dropped before the next peek, which would otherwise return the
        // same one. Fragments arriving after the end are dropped undelivered.
        pa_stream_drop(pStream);
    }
}

void CPulseStream::OnWrite(pa_stream* pStream, std::size_t nBytes, void* pUser) {
    const CWriter writer(pStream);
    static_cast<CPulseStream*>(pUser)->m_write(nBytes, writer);
}

// Fires when the deadline passes without a delivery; the stream is still connected then and stays
// so until Close.
void CPulseStream::OnSilent(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* pUser) {
    static_cast<CPulseStream*>(pUser)->Ended(End::Silent);
}
