// The sound server's client library is loaded the first time a sound is played or recorded or
// the mixer is asked, not when the program starts: most runs of lexmora-cli (info, build, import)
// never touch the sound server, and loading the library and the thirty others it pulls in was a
// large share of their start. The functions below are the ones this folder calls; each forwards to
// the library's own, found once. The declarations come from the library's headers, so a wrong
// signature here does not compile.
//
// Without the library, creating a main loop fails (nullptr), which every caller already reports
// as a sound server it cannot reach; the few helpers called before that give neutral answers.
// Nothing else can be reached without a main loop.

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/operation.h>
#include <pulse/rtclock.h>
#include <pulse/sample.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>
#include <pulse/volume.h>

#include <dlfcn.h>

namespace {

void* Library() {
    // RTLD_LOCAL: the library's symbols are looked up through its handle only, never mixed with
    // this program's forwarders of the same names.
    static void* const pHandle = ::dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
    return pHandle;
}

template <typename Fn> Fn Symbol(const char* pName) {
    void* pHandle = Library();
    return pHandle ? reinterpret_cast<Fn>(::dlsym(pHandle, pName)) : nullptr;
}

} // namespace

#define PULSE_FORWARD(returns, name, params, args, fallback)                                       \
    returns name params {                                                                          \
        static const auto pFunction = Symbol<decltype(&name)>(#name);                              \
        return pFunction ? pFunction args : fallback;                                              \
    }
#define PULSE_FORWARD_VOID(name, params, args)                                                     \
    void name params {                                                                             \
        static const auto pFunction = Symbol<decltype(&name)>(#name);                              \
        if (pFunction)                                                                             \
            pFunction args;                                                                        \
    }

extern "C" {

// Sample formats and volumes
PULSE_FORWARD(int, pa_sample_spec_valid, (const pa_sample_spec* pFormat), (pFormat), 1)
PULSE_FORWARD(size_t, pa_bytes_per_second, (const pa_sample_spec* pFormat), (pFormat), 0)
PULSE_FORWARD(size_t, pa_frame_size, (const pa_sample_spec* pFormat), (pFormat), 0)
PULSE_FORWARD(pa_cvolume*, pa_cvolume_set, (pa_cvolume * a, unsigned channels, pa_volume_t v),
              (a, channels, v), a)
PULSE_FORWARD(pa_volume_t, pa_cvolume_avg, (const pa_cvolume* a), (a), PA_VOLUME_MUTED)
PULSE_FORWARD(pa_volume_t, pa_sw_volume_from_dB, (double f), (f), PA_VOLUME_NORM)
PULSE_FORWARD(pa_usec_t, pa_rtclock_now, (void), (), 0)

// The threaded main loop
PULSE_FORWARD(pa_threaded_mainloop*, pa_threaded_mainloop_new, (void), (), nullptr)
PULSE_FORWARD_VOID(pa_threaded_mainloop_free, (pa_threaded_mainloop * m), (m))
PULSE_FORWARD(int, pa_threaded_mainloop_start, (pa_threaded_mainloop * m), (m), -1)
PULSE_FORWARD_VOID(pa_threaded_mainloop_stop, (pa_threaded_mainloop * m), (m))
PULSE_FORWARD_VOID(pa_threaded_mainloop_lock, (pa_threaded_mainloop * m), (m))
PULSE_FORWARD_VOID(pa_threaded_mainloop_unlock, (pa_threaded_mainloop * m), (m))
PULSE_FORWARD_VOID(pa_threaded_mainloop_wait, (pa_threaded_mainloop * m), (m))
PULSE_FORWARD_VOID(pa_threaded_mainloop_signal, (pa_threaded_mainloop * m, int wait_for_accept),
                   (m, wait_for_accept))
PULSE_FORWARD(pa_mainloop_api*, pa_threaded_mainloop_get_api, (pa_threaded_mainloop * m), (m),
              nullptr)
PULSE_FORWARD(int, pa_threaded_mainloop_in_thread, (pa_threaded_mainloop * m), (m), 0)

// The connection to the server
PULSE_FORWARD(pa_context*, pa_context_new, (pa_mainloop_api * mainloop, const char* name),
              (mainloop, name), nullptr)
PULSE_FORWARD_VOID(pa_context_unref, (pa_context * c), (c))
PULSE_FORWARD(int, pa_context_connect,
              (pa_context * c, const char* server, pa_context_flags_t flags,
               const pa_spawn_api* api),
              (c, server, flags, api), -1)
PULSE_FORWARD_VOID(pa_context_disconnect, (pa_context * c), (c))
PULSE_FORWARD(pa_context_state_t, pa_context_get_state, (const pa_context* c), (c),
              PA_CONTEXT_FAILED)
PULSE_FORWARD_VOID(pa_context_set_state_callback,
                   (pa_context * c, pa_context_notify_cb_t cb, void* userdata), (c, cb, userdata))
PULSE_FORWARD(pa_time_event*, pa_context_rttime_new,
              (const pa_context* c, pa_usec_t usec, pa_time_event_cb_t cb, void* userdata),
              (c, usec, cb, userdata), nullptr)
PULSE_FORWARD_VOID(pa_context_rttime_restart,
                   (const pa_context* c, pa_time_event* e, pa_usec_t usec), (c, e, usec))
PULSE_FORWARD(pa_operation*, pa_context_get_server_info,
              (pa_context * c, pa_server_info_cb_t cb, void* userdata), (c, cb, userdata), nullptr)
PULSE_FORWARD(pa_operation*, pa_context_get_source_info_list,
              (pa_context * c, pa_source_info_cb_t cb, void* userdata), (c, cb, userdata), nullptr)
PULSE_FORWARD(pa_operation*, pa_context_set_source_port_by_name,
              (pa_context * c, const char* name, const char* port, pa_context_success_cb_t cb,
               void* userdata),
              (c, name, port, cb, userdata), nullptr)
PULSE_FORWARD(pa_operation*, pa_context_set_source_volume_by_name,
              (pa_context * c, const char* name, const pa_cvolume* volume,
               pa_context_success_cb_t cb, void* userdata),
              (c, name, volume, cb, userdata), nullptr)

// Operations
PULSE_FORWARD_VOID(pa_operation_unref, (pa_operation * o), (o))
PULSE_FORWARD_VOID(pa_operation_cancel, (pa_operation * o), (o))
PULSE_FORWARD(pa_operation_state_t, pa_operation_get_state, (const pa_operation* o), (o),
              PA_OPERATION_CANCELLED)

// Streams
PULSE_FORWARD(pa_stream*, pa_stream_new,
              (pa_context * c, const char* name, const pa_sample_spec* ss,
               const pa_channel_map* map),
              (c, name, ss, map), nullptr)
PULSE_FORWARD_VOID(pa_stream_unref, (pa_stream * s), (s))
PULSE_FORWARD(pa_stream_state_t, pa_stream_get_state, (const pa_stream* p), (p), PA_STREAM_FAILED)
PULSE_FORWARD(int, pa_stream_connect_playback,
              (pa_stream * s, const char* dev, const pa_buffer_attr* attr, pa_stream_flags_t flags,
               const pa_cvolume* volume, pa_stream* sync_stream),
              (s, dev, attr, flags, volume, sync_stream), -1)
PULSE_FORWARD(int, pa_stream_connect_record,
              (pa_stream * s, const char* dev, const pa_buffer_attr* attr, pa_stream_flags_t flags),
              (s, dev, attr, flags), -1)
PULSE_FORWARD(int, pa_stream_disconnect, (pa_stream * s), (s), -1)
PULSE_FORWARD_VOID(pa_stream_set_state_callback,
                   (pa_stream * s, pa_stream_notify_cb_t cb, void* userdata), (s, cb, userdata))
PULSE_FORWARD_VOID(pa_stream_set_write_callback,
                   (pa_stream * p, pa_stream_request_cb_t cb, void* userdata), (p, cb, userdata))
PULSE_FORWARD_VOID(pa_stream_set_read_callback,
                   (pa_stream * p, pa_stream_request_cb_t cb, void* userdata), (p, cb, userdata))
PULSE_FORWARD(int, pa_stream_write,
              (pa_stream * p, const void* data, size_t nbytes, pa_free_cb_t free_cb, int64_t offset,
               pa_seek_mode_t seek),
              (p, data, nbytes, free_cb, offset, seek), -1)
PULSE_FORWARD(int, pa_stream_peek, (pa_stream * p, const void** data, size_t* nbytes),
              (p, data, nbytes), -1)
PULSE_FORWARD(int, pa_stream_drop, (pa_stream * p), (p), -1)
PULSE_FORWARD(size_t, pa_stream_readable_size, (const pa_stream* p), (p), size_t(-1))
PULSE_FORWARD(int, pa_stream_get_latency, (pa_stream * s, pa_usec_t* r_usec, int* negative),
              (s, r_usec, negative), -1)
PULSE_FORWARD(pa_operation*, pa_stream_update_timing_info,
              (pa_stream * p, pa_stream_success_cb_t cb, void* userdata), (p, cb, userdata),
              nullptr)

} // extern "C"
