#pragma once

#include "authoring/project/SoundTools.h"

#include <QDialog>

class CPlayerView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// Asks for a sound spoken from a text: the OID it goes to, the text, the voice and the speed,
// with Listen to hear it before it is stored. The caller sets the members before exec() and reads
// them after an accepted exec(); OK is taken only when the OID and the text will do (the reason
// shows above the buttons otherwise).
class CSpeakDlg : public QDialog {
    Q_OBJECT

public:
    CSpeakDlg(const SoundEncoding& encoding, QWidget* pParent = nullptr);
    ~CSpeakDlg() override;

    QString m_strOid;
    QString m_strText;
    QString m_strVoice;
    int m_nSpeed = kDefaultSpeech;
    QString m_strReason;

    // The members from the controls / the controls from the members.
    void UpdateDataFromControls();
    void UpdateControlsFromData();
    // Why the members cannot be stored as they stand; empty when they can.
    QString Problem() const;
    // Speaks the text and plays it; the reason when it cannot.
    void OnListen();
    void OnOK();

    CPlayerView* Player() const { return m_pPlayer; }
    QString ListenedFile() const { return m_listened.Path(); }

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    // The reason about the OID follows the OID box as it is typed.
    void OnOidEdited(const QString& strOid);
    QString OidProblem() const;
    void ShowReason(const QString& strReason);

    SoundEncoding m_encoding;
    CMadeSound m_listened;
    QLineEdit* m_pOid = nullptr;
    QPlainTextEdit* m_pText = nullptr;
    QComboBox* m_pVoice = nullptr;
    QSpinBox* m_pSpeed = nullptr;
    QLabel* m_pReason = nullptr;
    QPushButton* m_pListen = nullptr;
    CPlayerView* m_pPlayer = nullptr;
};
