#pragma once

#include "authoring/audio/TakeRecorder.h"
#include "authoring/audio/VoiceActivation.h"
#include "package/SoundFolders.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class CLevelView;

// The script window's capture: one capture device of the sound server, its level on the display,
// takes started and stopped by hand or by voice, and the one ended take that waits for the
// author's Keep or Redo. A take holds the sound up to the moment of Stop. A capture that ends by
// itself (the server went away, the device failed or froze) drops a running take, so that its
// stale sound never reaches the project; an ended take that waits was whole before, and stays.
class CScriptCapture : public QObject, private ITakeControl {
    Q_OBJECT
public:
    explicit CScriptCapture(CLevelView* pLevel, QObject* pParent = nullptr);
    ~CScriptCapture() override;

    // Captures from the nDevice-th capture device of the server's list, on the line and at the
    // volume the recording window was last set to. False, with WhyNot, when it cannot.
    bool Open(int nDevice);
    QString WhyNot() const { return m_strWhyNot; }
    bool IsCapturing() const;

    // With voice activation a take starts once the level passes nStartLimit and ends after
    // nStopLimit units of quiet (CVoiceActivation); one not longer than nShortest seconds is
    // dropped (a cough, a click). It listens only while no take runs or waits.
    void SetVoice(bool bOn, int nStartLimit, int nStopLimit, int nShortest);
    const CVoiceActivation& Voice() const { return m_voice; }

    // Starts a take by hand; false when nothing is captured, or a take runs or waits.
    bool Start();
    // Ends the running take with the sound of this moment: TakeEnded follows once that sound is
    // in, at once when it is.
    void Stop();
    bool IsTakeRunning() const { return m_recorder.IsTakeRunning(); }
    bool IsStopping() const { return m_bStopping; }
    qint64 ElapsedSeconds() const { return m_recorder.ElapsedSeconds(); }
    // An ended take waits for Keep or Redo: its MP3 is TakeFile.
    bool HasTake() const { return m_bHeld; }
    QString TakeFile() const { return m_recorder.m_strTempFile; }
    // Stores the waiting take as nOid of group in the project folder strFolder, replacing the
    // sound there (the author kept it). afterStored runs once it is stored, before voice
    // activation listens again, so that no take starts while the stored one is still worked on.
    TakeStored Keep(const QString& strFolder, int nOid, SoundGroup group,
                    const std::function<void()>& afterStored = {});
    // Drops the waiting take, or ends the running one without storing it.
    void Drop();
    // Ends the capture for good; nothing is reported afterwards.
    void Close();

Q_SIGNALS:
    void TakeStarted();
    // A take ended: bHeld, it waits for Keep or Redo; else it is gone, and strWhy says why.
    void TakeEnded(bool bHeld, const QString& strWhy);
    // The capture ended by itself; strWhy says why, and whether a take was lost with it.
    void CaptureEnded(const QString& strWhy);

private:
    bool StartTake() override;
    void EndTakeAndSave() override;
    void OnLevel(const QByteArray& block);
    void OnCaptureEnded(CSoundIn::End end);
    void OnTakeComplete();
    void FinishTake(bool bByVoice);
    // Voice activation listens while a take could start.
    void Listen();
    // Why the take that just ended cannot be kept.
    QString WhyRefused() const;

    CTakeRecorder m_recorder;
    CVoiceActivation m_voice;
    CLevelView* m_pLevel;
    QString m_strWhyNot;
    bool m_bVoice = false;
    int m_nShortest = 1;
    bool m_bHeld = false;
    bool m_bStopping = false; // Stop was pressed: the take waits for the sound of that moment
    bool m_bClosed = false;
};
