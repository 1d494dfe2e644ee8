#pragma once

#include "authoring/app/ScriptCursor.h"
#include "authoring/audio/SoundPreview.h"

#include <QDialog>
#include <QString>

#include <memory>

class CLevelView;
class CScriptCapture;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

// Recording a project's script row by row: the current row's text in large type with its OID and
// group, the next row's text below, the level display and how far the script is. Space records and
// stops, Enter keeps the take (stored under the row's OID and group, the row marked recorded, on
// to the next row still to record), Backspace drops it; Skip marks the row skipped, Back shows the
// row above. Optionally each take is played back before the author decides, takes start and end
// by voice, and kept takes lose the silence at their ends. The window opens at the first row still
// to record; a project without a script is told how to make one.
class CScriptRecordDlg : public QDialog {
    Q_OBJECT
public:
    // strProjectFile: the project whose script is recorded; the takes go to its folder.
    explicit CScriptRecordDlg(const QString& strProjectFile, QWidget* pParent = nullptr);
    ~CScriptRecordDlg() override;

    // Handlers of the controls and keys.
    void OnRecordOrStop();
    void OnKeep();
    void OnRedo();
    void OnSkip();
    void OnBack();
    void OnDeviceChanged();
    void OnOptionChanged();
    void OnTimer();
    // What the capture reports.
    void OnTakeStarted();
    void OnTakeEnded(bool bHeld, const QString& strWhy);
    void OnCaptureEnded(const QString& strWhy);

    const CScriptCursor& Cursor() const { return m_cursor; }
    const CScriptCapture& Capture() const { return *m_pCapture; }
    QString Status() const { return m_strStatus; }
    // Whether a take was kept: the project's sounds changed.
    bool KeptAny() const { return m_bKept; }

public Q_SLOTS:
    void done(int nResult) override;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void CreateControls();
    // The window's keys, wherever the focus is; true when the key was one of them.
    bool HandleKey(QObject* pWatched, QKeyEvent* pEvent);
    void ShowRow();
    void ShowButtons();
    void SetStatus(const QString& strText);
    // What Space does now, for the status line.
    QString ReadyText() const;
    void PlayTake();
    void StopPlaying();

    QString m_strProjectFile;
    QString m_strFolder; // the project folder, "/" at its end
    QString m_strScriptProblem;
    CScriptCursor m_cursor;
    std::unique_ptr<CScriptCapture> m_pCapture;
    CSoundPreview m_preview;
    QString m_strStatus;
    QString m_strNoCapture; // why nothing is captured, while nothing is
    bool m_bKept = false;
    bool m_bClosed = false;
    bool m_bPlaying = false;

    QLabel* m_pRowInfo = nullptr;
    QLabel* m_pProgress = nullptr;
    QLabel* m_pText = nullptr;
    QLabel* m_pNext = nullptr;
    CLevelView* m_pLevel = nullptr;
    QLabel* m_pStatus = nullptr;
    QPushButton* m_pRecord = nullptr;
    QPushButton* m_pKeep = nullptr;
    QPushButton* m_pRedo = nullptr;
    QPushButton* m_pSkip = nullptr;
    QPushButton* m_pBack = nullptr;
    QCheckBox* m_pPlayBack = nullptr;
    QCheckBox* m_pTrim = nullptr;
    QCheckBox* m_pVoice = nullptr;
    QSpinBox* m_pStartLimit = nullptr;
    QSpinBox* m_pStopLimit = nullptr;
    QComboBox* m_cbDevices = nullptr;
    QTimer* m_pTimer = nullptr;
};
