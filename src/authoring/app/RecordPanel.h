#pragma once

#include "authoring/audio/TakeRecorder.h"
#include "authoring/audio/VoiceActivation.h"
#include "package/SoundFolders.h"

#include <QDialog>

class CLevelView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;

// The recording window: capture device, input line and volume, a live level display, monitoring,
// takes by hand under a typed OID and voice-activated takes stored under the OID asked for after
// each, all into the project folder's group. The takes go through the panel's recorder.
class CRecordPanel : public QDialog, private ITakeControl {
    Q_OBJECT
public:
    // strFolder: the project folder, "/" at its end.
    CRecordPanel(SoundGroup group, const QString& strFolder, QWidget* pParent = nullptr);
    ~CRecordPanel() override;

    // Handlers of the controls.
    void OnDeviceChanged();
    void OnLineInChanged();
    void OnVolumeDraw();
    void OnResetVolume();
    void OnMonitor();
    void OnOptionChanged();
    void OnAutoRecord();
    void OnStartRecording();
    void OnStopRecording();
    void OnBitRateChanged();
    void OnTimer();
    // One captured block, on this window's thread.
    void OnLevel(const QByteArray& block);
    // The capture ended by itself (the server went away, the device failed or froze).
    void OnCaptureEnded(CSoundIn::End end);
    // The take holds the sound up to the moment of Stop.
    void OnTakeComplete();
    // Records the project's script in its own window, this window's capture stopped meanwhile.
    void OnScript();

    const CVoiceActivation& Voice() const { return m_voice; }
    CTakeRecorder& Recorder() { return m_recorder; }
    const CTakeRecorder& Recorder() const { return m_recorder; }
    QString Status() const { return m_strStatus; }

    int m_nGroup = 0; // the group takes go to, as GroupIndex gives it
    QString m_strFolder;
    QString m_strLastOid;

public Q_SLOTS:
    void done(int nResult) override;

private:
    bool StartTake() override;
    void EndTakeAndSave() override;
    void CreateControls();
    void SetStatus(const QString& strText);
    SoundGroup Group() const { return GroupFromIndex(m_nGroup); }
    // Shows the folder the next take goes to in "Path".
    void ShowNextFolder();
    void ShowStoreResult(TakeStored result, const QString& strTarget, const QString& strDone);
    void StoreManualTake();
    // Stores the ended take as nOid of the window's group; with "Trim silence from takes" its
    // silence is then taken off, and *pTrimmed says how that went (empty: nothing to say).
    TakeStored KeepTake(int nOid, bool bOverwrite, QString* pTrimmed);
    // After a capture was started: Record and AutoRecord work only while a device delivers.
    void ShowCaptureStart(bool bStarted);
    void StopEverything();

    CTakeRecorder m_recorder;
    CVoiceActivation m_voice;
    bool m_bLockVolume = true;
    int m_nRecordLimit = 1;
    QString m_strStatus;
    bool m_bClosed = false;
    bool m_bStopping = false;    // Stop was pressed: the take waits for the sound of that moment
    bool m_bCaptureLost = false; // no device delivers: Record and AutoRecord wait for one

    QComboBox* m_cbDevices = nullptr;
    QComboBox* m_cbLines = nullptr;
    QSlider* m_pVolume = nullptr;
    QLabel* m_pExtremes = nullptr;
    QCheckBox* m_pLock = nullptr;
    CLevelView* m_pLevel = nullptr;
    QCheckBox* m_pMonitor = nullptr;
    QSpinBox* m_pStartLimit = nullptr;
    QSpinBox* m_pStopLimit = nullptr;
    QSpinBox* m_pRecordLimit = nullptr;
    QPushButton* m_pAutoRecord = nullptr;
    QCheckBox* m_pSmartAB = nullptr;
    QLineEdit* m_pOid = nullptr;
    QPushButton* m_pRecord = nullptr;
    QPushButton* m_pStop = nullptr;
    QLineEdit* m_pPath = nullptr;
    QLineEdit* m_pStatus = nullptr;
    QComboBox* m_cbBitRate = nullptr;
    QCheckBox* m_pTrim = nullptr;
    QTimer* m_pTimer = nullptr;
};
