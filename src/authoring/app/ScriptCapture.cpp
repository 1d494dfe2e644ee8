/*
 * Runs one capture and the single take on it. Blocks and events from the capture arrive as queued
 * calls, so they are handled on this object's thread. Each block goes through OnLevel to the voice
 * activation, which calls back StartTake and EndTakeAndSave, while takes by hand enter through
 * Start and Stop. Both ways meet in FinishTake, which either lets the take go and listens again or
 * sets m_bHeld; while that is set, no new take starts. Open must succeed before a take can start,
 * and Close is final.
 */
#include "authoring/app/ScriptCapture.h"

#include "authoring/app/LevelView.h"
#include "authoring/app/RecordSettings.h"
#include "authoring/app/RecordTexts.h"
#include "authoring/audio/Sondrel.h"

#include <array>

CScriptCapture::CScriptCapture(CLevelView* pLevel, QObject* pParent)
    : QObject(pParent), m_pLevel(pLevel) {
    // The capture thread's news reach this object's thread as queued calls; each block as a
    // copy, since the capture fills its block again at once.
    m_recorder.m_soundIn.m_notify = [this](const char* pData, int nBytes) {
        QMetaObject::invokeMethod(
            this, [this, block = QByteArray(pData, nBytes)] { OnLevel(block); },
            Qt::QueuedConnection);
    };
    m_recorder.m_soundIn.m_ended = [this](CSoundIn::End end) {
        QMetaObject::invokeMethod(
            this, [this, end] { OnCaptureEnded(end); }, Qt::QueuedConnection);
    };
    m_recorder.m_complete = [this] {
        QMetaObject::invokeMethod(
            this, [this] { OnTakeComplete(); }, Qt::QueuedConnection);
    };
}

CScriptCapture::~CScriptCapture() {
    Close();
}

bool CScriptCapture::Open(int nDevice) {
    if (m_bClosed)
        return false;
    // A running or waiting take belongs to the old device and is given up before its capture
    // stops.
    Drop();
    m_recorder.m_soundIn.Stop();
    m_strWhyNot.clear();
    const auto fail = [this](const QString& strWhy) {
        m_strWhyNot = strWhy;
        m_pLevel->SetImage(QImage());
        Listen();
        return false;
    };
    // A server that went away and came back is connected to again.
    if (!Sondrel::InitAll())
        return fail(Sondrel::TimedOut() ? NoAnswerText() : NoServerText());
    const QStringList devices = Sondrel::GetDevices();
    if (nDevice < 0 || nDevice >= devices.size())
        return fail(NoCaptureText());
    const QString strDevice = devices[nDevice];
    const QStringList lines = Sondrel::GetLineIn(strDevice);
    const int nLine = RecordSetting("LineIn", 0);
    Sondrel::SetInput(strDevice, lines.value(nLine >= 0 && nLine < lines.size() ? nLine : 0));
    Sondrel::SetInVolFromSlider(RecordSetting("Volume", Sondrel::kNormalPosition));
    // The list is read again and searched by name, since the position chosen before may no longer
    // fit.
    const int nCapture = CaptureDeviceOf(Sondrel::GetDevices(), strDevice, nDevice);
    if (nCapture < 0 || !m_recorder.StartInput(nCapture)) {
        switch (Sondrel::TimedOut() ? CSoundIn::Failure::NoAnswer
                                    : m_recorder.m_soundIn.LastFailure()) {
        case CSoundIn::Failure::NoAnswer:
            return fail(NoAnswerText());
        case CSoundIn::Failure::NoServer:
            return fail(NoServerText());
        case CSoundIn::Failure::None:
        case CSoundIn::Failure::NoDevice:
            return fail(DeviceUnopenedText());
        }
    }
    Listen();
    return true;
}

bool CScriptCapture::IsCapturing() const {
    return !m_bClosed && m_recorder.m_soundIn.IsRecording();
}

void CScriptCapture::SetVoice(bool bOn, int nStartLimit, int nStopLimit, int nShortest) {
    m_bVoice = bOn;
    m_voice.m_nStartLimit = nStartLimit;
    m_voice.m_nStopLimit = nStopLimit;
    m_nShortest = nShortest;
    // A take the voice started goes on as one by hand: it ends with Stop.
    if (!IsTakeRunning())
        Listen();
}

// Starts the quiet count anew and sets m_bAutoRecord from the present state. It must run after
// each change to the capture, m_bVoice, m_bHeld or the running take, or voice activation goes on
// with the old answer.
void CScriptCapture::Listen() {
    m_voice.m_bAutoTake = false;
    m_voice.m_nSilence = 0;
    m_voice.m_bAutoRecord = m_bVoice && IsCapturing() && !m_bHeld && !IsTakeRunning();
}

bool CScriptCapture::Start() {
    if (!IsCapturing() || IsTakeRunning() || m_bHeld)
        return false;
    m_voice.m_bAutoRecord = false;
    m_recorder.StartTake();
    Q_EMIT TakeStarted();
    return true;
}

bool CScriptCapture::StartTake() {
    // Start turns m_bAutoRecord off, so it is set again below. A take started by hand leaves it
    // off, and quiet does not end it.
    if (!m_voice.m_bAutoRecord || !Start())
        return false;
    // The voice that started it ends it, after the quiet time.
    m_voice.m_bAutoRecord = true;
    return true;
}

void CScriptCapture::EndTakeAndSave() {
    FinishTake(true);
}

void CScriptCapture::Stop() {
    if (!IsTakeRunning() || m_bStopping)
        return;
    m_voice.m_bAutoRecord = false;
    m_voice.m_bAutoTake = false;
    // The server still holds some of the sound of this moment: the take ends once it is in.
    if (m_recorder.EndOutputNow())
        FinishTake(false);
    else
        m_bStopping = true;
}

void CScriptCapture::OnTakeComplete() {
    // The queued call may arrive after the take was dropped; Drop has cleared m_bStopping by then,
    // and the call does nothing.
    if (m_bStopping && !m_bClosed)
        FinishTake(false);
}

void CScriptCapture::FinishTake(bool bByVoice) {
    m_bStopping = false;
    m_voice.m_bAutoRecord = false;
    const qint64 nElapsed = m_recorder.ElapsedSeconds();
    if (!m_recorder.EndTake()) {
        const QString strWhy = WhyRefused();
        Listen();
        Q_EMIT TakeEnded(false, strWhy);
        return;
    }
    // With m_nShortest at 1, a voice take of 1 elapsed second is dropped and one of 2 is held.
    // Takes by hand are held at any length.
    if (bByVoice && nElapsed <= m_nShortest) {
        m_recorder.DiscardTake();
        Listen();
        Q_EMIT TakeEnded(false,
                         tr("The take was %1 s or shorter and was dropped.").arg(m_nShortest));
        return;
    }
    // Set before the signal, so that its receivers already see HasTake() true. Listen is not
    // called here: m_bAutoRecord stays off while the take waits.
    m_bHeld = true;
    Q_EMIT TakeEnded(true, QString());
}

QString CScriptCapture::WhyRefused() const {
    // As EndTake judged it: a capture that ended before the take did, nothing after the
    // pre-roll, or no MP3 from the encoder.
    TakeStored fault = TakeStored::NotEncoded;
    if (m_recorder.m_soundIn.HasEnded() ||
        (m_recorder.HasOutputEnd() && !m_recorder.IsOutputComplete()))
        fault = TakeStored::CaptureEnded;
    else if (m_recorder.OutputBytes() <= 0)
        fault = TakeStored::NoSound;
    return TakeStoredText(fault, QString(), QString());
}

TakeStored CScriptCapture::Keep(const QString& strFolder, int nOid, SoundGroup group,
                                const std::function<void()>& afterStored) {
    if (!m_bHeld)
        return TakeStored::NoSound;
    const TakeStored result = m_recorder.StoreTake(strFolder, nOid, group, true);
    if (result == TakeStored::Stored && afterStored)
        afterStored();
    // The take stops waiting whatever the result, so after a failed store it cannot be kept a
    // second time.
    m_bHeld = false;
    Listen();
    return result;
}

void CScriptCapture::Drop() {
    m_bStopping = false;
    m_bHeld = false;
    m_recorder.AbandonTake();
    Listen();
}

void CScriptCapture::OnCaptureEnded(CSoundIn::End end) {
    if (m_bClosed || m_recorder.m_soundIn.IsRecording())
        return; // a capture started since has its own events
    // Remembered before AbandonTake, because the message below depends on whether a take was lost.
    const bool bTake = IsTakeRunning();
    m_bStopping = false;
    if (bTake)
        m_recorder.AbandonTake();
    m_recorder.m_soundIn.Stop();
    Listen();
    m_pLevel->SetImage(QImage());
    const QString strWhy = CaptureEndText(end);
    Q_EMIT CaptureEnded(bTake ? TakeNotStoredText(strWhy) : strWhy);
}

void CScriptCapture::OnLevel(const QByteArray& block) {
    if (m_bClosed || block.size() < 2)
        return;
    // The check above leaves at least one 16-bit sample, and the division by 2 below ignores an
    // odd last byte. Examine may start or end a take through *this, and a receiver of those
    // signals may close the capture; hence the second look at m_bClosed before drawing.
    std::array<int, CVoiceActivation::kExaminedSamples> levels{};
    int nExamined = 0;
    // The display is 200 pixels high, as the recording window's: the start threshold reads the
    // same in both.
    m_voice.Examine(reinterpret_cast<const std::int16_t*>(block.constData()),
                    static_cast<int>(block.size() / 2), m_pLevel->height() / 2, levels, nExamined,
                    *this);
    if (m_bClosed)
        return;
    m_pLevel->Draw(levels, nExamined, m_voice.m_nStartLimit, m_voice.m_nLevelMin,
                   m_voice.m_nLevelMax);
}

void CScriptCapture::Close() {
    if (m_bClosed)
        return;
    // Set first, so that calls still queued find the capture closed and return.
    m_bClosed = true;
    m_bHeld = false;
    m_bStopping = false;
    m_voice.m_bAutoRecord = false;
    m_recorder.AbandonTake();
    m_recorder.m_soundIn.Stop();
    m_recorder.m_soundIn.m_notify = nullptr;
    m_recorder.m_soundIn.m_ended = nullptr;
    m_recorder.m_complete = nullptr;
}
