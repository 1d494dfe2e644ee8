#include "PulseStream.h"

#include <pulse/context.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

CPulseStream::~CPulseStream() {
    Close();
}

bool CPulseStream::OpenRecord(const WaveFormat& format, const QByteArray& device, int nFragmentBytes,
                              ReadHandler handler) {
    m_read = std::move(handler);
    return Open(format, device, true, nFragmentBytes);
}

bool CPulseStream::OpenPlayback(const WaveFormat& format, int nBlockBytes, WriteHandler handler) {
    m_write = std::move(handler);
    return Open(format, QByteArray(), false, nBlockBytes);
}

bool CPulseStream::IsGood() const {
    if (!m_pLoop || !m_pStream)
        return false;
    pa_threaded_mainloop_lock(m_pLoop);
    const bool bGood = PA_CONTEXT_IS_GOOD(pa_context_get_state(m_pContext)) &&
                       PA_STREAM_IS_GOOD(pa_stream_get_state(m_pStream));
    pa_threaded_mainloop_unlock(m_pLoop);
    return bGood;
}

bool CPulseStream::InStreamThread() const {
    return m_pLoop && pa_threaded_mainloop_in_thread(m_pLoop);
}

bool CPulseStream::Open(const WaveFormat& format, const QByteArray& device, bool bRecord, int nBytes) {
    Close();
    pa_sample_spec sampleSpec;
    sampleSpec.format = PA_SAMPLE_S16LE;
    sampleSpec.rate = format.nSamplesPerSec;
    sampleSpec.channels = static_cast<std::uint8_t>(format.nChannels);
    if (format.wBitsPerSample != 16 || !pa_sample_spec_valid(&sampleSpec))
        return false;
    m_pLoop = pa_threaded_mainloop_new();
    if (!m_pLoop)
        return false;
    m_pContext = pa_context_new(pa_threaded_mainloop_get_api(m_pLoop), "Lexmora");
    if (!m_pContext) {
        Close();
        return false;
    }
    pa_context_set_state_callback(m_pContext, &CPulseStream::OnContextState, this);
    if (pa_context_connect(m_pContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(m_pLoop) < 0) {
        Close();
        return false;
    }
    pa_threaded_mainloop_lock(m_pLoop);
    bool bReady = false;
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(m_pContext);
        if (state == PA_CONTEXT_READY) {
            bReady = true;
            break;
        }
        if (!PA_CONTEXT_IS_GOOD(state))
            break;
        pa_threaded_mainloop_wait(m_pLoop);
    }
    if (bReady) {
        m_pStream = pa_stream_new(m_pContext, bRecord ? "Recording" : "Monitor", &sampleSpec, nullptr);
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
            bReady = pa_stream_connect_record(m_pStream, device.isEmpty() ? nullptr : device.constData(), &attr, flags) == 0;
        } else {
            // About three blocks queued: playback lags capture by a few blocks only.
            pa_stream_set_write_callback(m_pStream, &CPulseStream::OnWrite, this);
            attr.tlength = static_cast<std::uint32_t>(3 * nBytes);
            attr.minreq = static_cast<std::uint32_t>(nBytes);
            attr.fragsize = static_cast<std::uint32_t>(-1);
            bReady = pa_stream_connect_playback(m_pStream, nullptr, &attr, flags, nullptr, nullptr) == 0;
        }
    }
    while (bReady) {
        const pa_stream_state_t state = pa_stream_get_state(m_pStream);
        if (state == PA_STREAM_READY)
            break;
        if (!PA_STREAM_IS_GOOD(state))
            bReady = false;
        else
            pa_threaded_mainloop_wait(m_pLoop);
    }
    pa_threaded_mainloop_unlock(m_pLoop);
    if (!bReady)
        Close();
    return bReady;
}

void CPulseStream::Write(const char* pData, std::size_t nBytes) {
    if (m_pStream)
        pa_stream_write(m_pStream, pData, nBytes, nullptr, 0, PA_SEEK_RELATIVE);
}

void CPulseStream::Close() {
    if (!m_pLoop)
        return;
    pa_threaded_mainloop_lock(m_pLoop);
    if (m_pStream) {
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
    pa_threaded_mainloop_unlock(m_pLoop);
    pa_threaded_mainloop_stop(m_pLoop);
    pa_threaded_mainloop_free(m_pLoop);
    m_pLoop = nullptr;
}

void CPulseStream::OnContextState(pa_context*, void* pUser) {
    pa_threaded_mainloop_signal(static_cast<CPulseStream*>(pUser)->m_pLoop, 0);
}

void CPulseStream::OnStreamState(pa_stream*, void* pUser) {
    pa_threaded_mainloop_signal(static_cast<CPulseStream*>(pUser)->m_pLoop, 0);
}

void CPulseStream::OnRead(pa_stream* pStream, std::size_t, void* pUser) {
    auto* pThis = static_cast<CPulseStream*>(pUser);
    const void* pData = nullptr;
    std::size_t nBytes = 0;
    while (pa_stream_readable_size(pStream) > 0 && pa_stream_peek(pStream, &pData, &nBytes) == 0 && nBytes > 0) {
        // A hole in the stream (no data, only a length) is passed on as silence.
        pThis->m_read(static_cast<const char*>(pData), nBytes);
        pa_stream_drop(pStream);
    }
}

void CPulseStream::OnWrite(pa_stream*, std::size_t nBytes, void* pUser) {
    static_cast<CPulseStream*>(pUser)->m_write(nBytes);
}
