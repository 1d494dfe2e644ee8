/*
 * Lists the sound server's capture sources and sets their port and volume, turning libpulse's
 * asynchronous requests into plain blocking calls. The namespace's functions go through one shared
 * CMixer, which holds the connection and its main loop thread. A request locks the loop, starts an
 * operation and sleeps in Wait until a callback on the loop's thread has filled in the result and
 * signalled. InitAll has to succeed first; without it, or after a timeout, requests return empty
 * or false at once. Names and indexes are matched against a new query on each call, so they hold
 * only while the server's list stays the same.
 */
#include "authoring/audio/Sondrel.h"

#include "authoring/audio/PulseWait.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/operation.h>
#include <pulse/thread-mainloop.h>
#include <pulse/volume.h>

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

// What a callback of the server fills in, and the loop it wakes when it is done.
template <typename T> struct Reply {
    pa_threaded_mainloop* pLoop;
    T* pResult;
};

// One capture source as the server describes it.
struct Source {
    QString strName;        // what streams open
    QString strDescription; // what the user sees
    // ports and portTitles run in parallel: SetInput finds a title's index in one and takes the
    // name from the other.
    QStringList ports;      // port names, what SetInput selects
    QStringList portTitles; // their descriptions, what the user sees
    unsigned nChannels = 1;
    pa_volume_t nVolume = PA_VOLUME_NORM;
};

// m_lock lets one caller at a time use the connection and is taken before the main loop's lock.
// The callbacks take neither, since libpulse runs them with the loop's lock held. Ready, Wait and
// Release expect the caller to hold m_lock.
class CMixer {
public:
    bool Connect() {
        std::lock_guard<std::mutex> guard(m_lock);
        // A server that stopped answering gets a fresh connection (and a fresh deadline); a
        // connection the server ended stays failed: it is replaced by a new one.
        if (m_bTimedOut)
            Release();
        m_bTimedOut = false;
        if (Ready())
            return true;
        Release();
        m_pLoop = pa_threaded_mainloop_new();
        if (!m_pLoop)
            return false;
        m_pContext = pa_context_new(pa_threaded_mainloop_get_api(m_pLoop), "Lexmora");
        if (!m_pContext) {
            Release();
            return false;
        }
        pa_context_set_state_callback(m_pContext, &CMixer::OnState, this);
        // No server is started on our behalf: without one the lists are simply empty.
        if (pa_context_connect(m_pContext, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
            pa_threaded_mainloop_start(m_pLoop) < 0) {
            Release();
            return false;
        }
        pa_threaded_mainloop_lock(m_pLoop);
        // The wait also ends on a failed context, so a refused connection counts as no server and
        // not as a timeout. The flag outlives the Release below, which lets TimedOut tell the two
        // apart.
        m_bTimedOut = !WaitForServer(m_pLoop, m_pContext, [this] {
            const pa_context_state_t state = pa_context_get_state(m_pContext);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
        const bool bReady = pa_context_get_state(m_pContext) == PA_CONTEXT_READY;
        pa_threaded_mainloop_unlock(m_pLoop);
        if (!bReady)
            Release();
        return bReady;
    }

    void Disconnect() {
        std::lock_guard<std::mutex> guard(m_lock);
        Release();
    }

    std::vector<Source> Sources() {
        std::lock_guard<std::mutex> guard(m_lock);
        std::vector<Source> sources;
        if (!Ready())
            return sources;
        // The reply points at locals of this call, which works because Wait returns only once the
        // operation has finished or been cancelled.
        Reply<std::vector<Source>> reply{m_pLoop, &sources};
        pa_threaded_mainloop_lock(m_pLoop);
        Wait(pa_context_get_source_info_list(m_pContext, &CMixer::OnSource, &reply));
        pa_threaded_mainloop_unlock(m_pLoop);
        return sources;
    }

    bool SetPort(const QString& strSource, const QString& strPort) {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!Ready())
            return false;
        pa_threaded_mainloop_lock(m_pLoop);
        // OnSuccess does not run for an operation that could not start or was cancelled, so
        // without this the result of an earlier call would be returned.
        m_bSuccess = false;
        Wait(pa_context_set_source_port_by_name(m_pContext, strSource.toUtf8().constData(),
                                                strPort.toUtf8().constData(), &CMixer::OnSuccess,
                                                this));
        pa_threaded_mainloop_unlock(m_pLoop);
        return m_bSuccess;
    }

    bool SetVolume(const QString& strSource, unsigned nChannels, pa_volume_t nValue) {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!Ready())
            return false;
        pa_cvolume volume;
        pa_cvolume_set(&volume, nChannels ? nChannels : 1, nValue);
        pa_threaded_mainloop_lock(m_pLoop);
        m_bSuccess = false;
        Wait(pa_context_set_source_volume_by_name(m_pContext, strSource.toUtf8().constData(),
                                                  &volume, &CMixer::OnSuccess, this));
        pa_threaded_mainloop_unlock(m_pLoop);
        return m_bSuccess;
    }

    QString DefaultSource() {
        std::lock_guard<std::mutex> guard(m_lock);
        QString strName;
        if (!Ready())
            return strName;
        Reply<QString> reply{m_pLoop, &strName};
        pa_threaded_mainloop_lock(m_pLoop);
        Wait(pa_context_get_server_info(m_pContext, &CMixer::OnServer, &reply));
        pa_threaded_mainloop_unlock(m_pLoop);
        return strName;
    }

    bool TimedOut() {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_bTimedOut;
    }

    QString m_strSelected; // the device SetInput chose last (a server name)

private:
    // A server that did not answer in time is given up until the next Connect: every further
    // call would wait as long again.
    bool Ready() const {
        return m_pContext && !m_bTimedOut && pa_context_get_state(m_pContext) == PA_CONTEXT_READY;
    }

    // Runs the operation to its end, kServerReplySeconds at most; the main loop is locked by the
    // caller. An operation given up is cancelled, so that its callback never writes to a reply
    // that is gone.
    void Wait(pa_operation* pOperation) {
        if (!pOperation)
            return;
        // A lost connection makes Ready false and ends the wait with bDone true: the operation is
        // cancelled but does not count as timed out. Only reaching the deadline sets m_bTimedOut,
        // after which further requests return at once.
        const bool bDone = WaitForServer(m_pLoop, m_pContext, [&] {
            return pa_operation_get_state(pOperation) != PA_OPERATION_RUNNING || !Ready();
        });
        if (pa_operation_get_state(pOperation) == PA_OPERATION_RUNNING) {
            pa_operation_cancel(pOperation);
            m_bTimedOut = m_bTimedOut || !bDone;
        }
        pa_operation_unref(pOperation);
    }

    // Stopping joins the loop's thread, so the caller must not hold the main loop's lock;
    // afterwards no callback runs alongside and the context needs no lock. The context goes before
    // the loop whose API it uses. Null members are skipped, so a half-built connection can be
    // released too.
    void Release() {
        if (m_pLoop)
            pa_threaded_mainloop_stop(m_pLoop);
        if (m_pContext) {
            pa_context_disconnect(m_pContext);
            pa_context_unref(m_pContext);
            m_pContext = nullptr;
        }
        if (m_pLoop) {
            pa_threaded_mainloop_free(m_pLoop);
            m_pLoop = nullptr;
        }
    }

    static void OnState(pa_context*, void* pUser) {
        pa_threaded_mainloop_signal(static_cast<CMixer*>(pUser)->m_pLoop, 0);
    }

    // Runs once per source, then once more with nEol non-zero at the end of the list or on an
    // error. Monitors of an output are left out. Signalling every time does no harm, as the
    // waiting side checks the operation's state again.
    static void OnSource(pa_context*, const pa_source_info* pInfo, int nEol, void* pUser) {
        auto* pReply = static_cast<Reply<std::vector<Source>>*>(pUser);
        if (nEol == 0 && pInfo && pInfo->monitor_of_sink == PA_INVALID_INDEX) {
            Source source;
            source.strName = QString::fromUtf8(pInfo->name);
            source.strDescription =
                QString::fromUtf8(pInfo->description ? pInfo->description : pInfo->name);
            for (std::uint32_t i = 0; i < pInfo->n_ports; ++i) {
                source.ports.append(QString::fromUtf8(pInfo->ports[i]->name));
                source.portTitles.append(QString::fromUtf8(pInfo->ports[i]->description));
            }
            source.nChannels = pInfo->volume.channels;
            // One figure stands for all channels: left at 100 % and right at 50 % read as 75 %.
            source.nVolume = pa_cvolume_avg(&pInfo->volume);
            pReply->pResult->push_back(std::move(source));
        }
        pa_threaded_mainloop_signal(pReply->pLoop, 0);
    }

    static void OnServer(pa_context*, const pa_server_info* pInfo, void* pUser) {
        auto* pReply = static_cast<Reply<QString>*>(pUser);
        if (pInfo && pInfo->default_source_name)
            *pReply->pResult = QString::fromUtf8(pInfo->default_source_name);
        pa_threaded_mainloop_signal(pReply->pLoop, 0);
    }

    static void OnSuccess(pa_context*, int nSuccess, void* pUser) {
        auto* pMixer = static_cast<CMixer*>(pUser);
        pMixer->m_bSuccess = nSuccess != 0;
        pa_threaded_mainloop_signal(pMixer->m_pLoop, 0);
    }

    std::mutex m_lock;
    pa_threaded_mainloop* m_pLoop = nullptr;
    pa_context* m_pContext = nullptr;
    bool m_bSuccess = false;
    bool m_bTimedOut = false; // the last wait on the server gave up
};

// Built at the first call. CMixer has no destructor that ends the connection, so that is left to
// UninitAll.
CMixer& Mixer() {
    static CMixer mixer;
    return mixer;
}

// Cutting off the end keeps the server's order, so an index means the same device in GetDevices,
// SourceName and DefaultDevice.
std::vector<Source> CaptureSources() {
    std::vector<Source> sources = Mixer().Sources();
    if (sources.size() > static_cast<std::size_t>(Sondrel::kMaxDevices))
        sources.resize(Sondrel::kMaxDevices);
    return sources;
}

QString Shortened(const QString& strName) {
    return strName.left(Sondrel::kMaxNameLength);
}

// The source a device name stands for (names as GetDevices gives them).
const Source* FindSource(const std::vector<Source>& sources, const QString& strDevice) {
    // Of two equal names the first wins. The result points into sources, which the caller has to
    // keep alive.
    for (const Source& source : sources) {
        if (Shortened(source.strDescription) == strDevice)
            return &source;
    }
    return nullptr;
}

// The selected device (else the default source) at nValue.
bool SetSelectedVolume(pa_volume_t nValue) {
    QString strSource = Mixer().m_strSelected;
    if (strSource.isEmpty())
        strSource = Mixer().DefaultSource();
    // The search covers the uncut list, so a default source beyond kMaxDevices still gets its own
    // channel count; an output's monitor is not listed and keeps 1.
    unsigned nChannels = 1;
    for (const Source& source : Mixer().Sources()) {
        if (source.strName == strSource)
            nChannels = source.nChannels;
    }
    return !strSource.isEmpty() && Mixer().SetVolume(strSource, nChannels, nValue);
}

} // namespace

namespace Sondrel {

bool InitAll() {
    return Mixer().Connect();
}

void UninitAll() {
    Mixer().Disconnect();
}

bool TimedOut() {
    return Mixer().TimedOut();
}

QStringList GetDevices() {
    QStringList names;
    for (const Source& source : CaptureSources())
        names.append(Shortened(source.strDescription));
    return names;
}

QStringList GetLineIn(const QString& strDevice) {
    QStringList lines;
    const std::vector<Source> sources = CaptureSources();
    const Source* pSource = FindSource(sources, strDevice);
    if (!pSource)
        return lines;
    if (pSource->ports.isEmpty())
        return {Shortened(pSource->strDescription)};
    for (const QString& strTitle : pSource->portTitles.mid(0, kMaxLines))
        lines.append(Shortened(strTitle));
    return lines;
}

bool SetInput(const QString& strDevice, const QString& strLine) {
    const std::vector<Source> sources = CaptureSources();
    const Source* pSource = FindSource(sources, strDevice);
    if (!pSource)
        return false;
    // Selected before the line is looked up: an unknown line may return false, yet SetInVol acts
    // on this device from now on.
    Mixer().m_strSelected = pSource->strName;
    const qsizetype nPort = pSource->portTitles.indexOf(strLine);
    if (nPort < 0)
        return pSource->ports.isEmpty(); // the source itself is its only line
    return Mixer().SetPort(pSource->strName, pSource->ports[nPort]);
}

bool SetInVol(int nPercent) {
    return SetSelectedVolume(
        static_cast<pa_volume_t>(static_cast<std::uint64_t>(PA_VOLUME_NORM) *
                                 static_cast<unsigned>(std::clamp(nPercent, 0, 100)) / 100));
}

bool SetInVolFromSlider(int nPosition) {
    // The server's percent scale is linear in its volume values (100 % is PA_VOLUME_NORM).
    const std::uint64_t nNorm = PA_VOLUME_NORM;
    const std::uint64_t nMax = PA_VOLUME_UI_MAX;
    const auto nSlider = static_cast<std::uint64_t>(std::clamp(nPosition, 0, 100));
    const std::uint64_t nNormal = kNormalPosition;
    // Half of each divisor is added to round to the nearest value. With kNormalPosition 40,
    // position 20 gives (65536 * 20 + 20) / 40 = 32768, or 50 %. Position 70 is halfway from 40 to
    // 100 and gives the volume halfway between normal and maximum, about 126 %. Positions 40 and
    // 100 hit those two exactly.
    const std::uint64_t nValue =
        nSlider <= nNormal ? (nNorm * nSlider + nNormal / 2) / nNormal
                           : nNorm + ((nMax - nNorm) * (nSlider - nNormal) + (100 - nNormal) / 2) /
                                         (100 - nNormal);
    return SetSelectedVolume(static_cast<pa_volume_t>(nValue));
}

int GetInVol(const QString& strDevice) {
    const std::vector<Source> sources = CaptureSources();
    const Source* pSource = FindSource(sources, strDevice);
    if (!pSource)
        return -1;
    // Rounding to the nearest percent makes up for the truncation in SetInVol: 33 % is set as
    // 65536 * 33 / 100 = 21626, which is 32.998 % and reads as 33 again. The 64-bit product keeps
    // a very large volume from overflowing.
    return static_cast<int>(
        (static_cast<std::uint64_t>(pSource->nVolume) * 100 + PA_VOLUME_NORM / 2) / PA_VOLUME_NORM);
}

QString SourceName(int nIndex) {
    const std::vector<Source> sources = CaptureSources();
    return nIndex >= 0 && static_cast<std::size_t>(nIndex) < sources.size()
               ? sources[static_cast<std::size_t>(nIndex)].strName
               : QString();
}

int DefaultDevice() {
    const QString strDefault = Mixer().DefaultSource();
    const std::vector<Source> sources = CaptureSources();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // An empty name means that the server gave no default. A default that is an output's
        // monitor or lies beyond kMaxDevices matches nothing and ends in -1.
        if (!strDefault.isEmpty() && sources[i].strName == strDefault)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace Sondrel
