#include "authoring/app/RecordPanel.h"

#include "authoring/app/DeviceNameBox.h"
#include "authoring/app/LevelView.h"
#include "authoring/app/PutCodeDialog.h"
#include "authoring/app/RecordControl.h"
#include "authoring/app/RecordSettings.h"
#include "authoring/app/RecordTexts.h"
#include "authoring/app/ScriptRecording.h"
#include "authoring/app/SoundSources.h"
#include "authoring/app/TakeTrim.h"
#include "authoring/audio/PulseWait.h"
#include "authoring/audio/Sondrel.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/SoundTools.h"
#include "platform/Corvex.h"
#include "shared/IniFile.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"
#include "shared/TextFormat.h"
#include "shared/ui/AppSupport.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/ControlPlacer.h"
#include "shared/ui/UserPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

namespace {

// The level display's size: a half height of 100 pixels, so that full scale reads ±100 and the
// automatic volume lowering at ±99 can happen.
constexpr int kLevelWidth = 240;
constexpr int kLevelHeight = 200;

} // namespace

CRecordPanel::CRecordPanel(SoundGroup group, const QString& strFolder, QWidget* pParent)
    : QDialog(pParent), m_nGroup(GroupIndex(group)), m_strFolder(strFolder) {
    CreateControls();
    // Each captured block reaches this window's thread as a copy: the capture fills its block
    // again at once.
    m_recorder.m_soundIn.m_notify = [this](const char* pData, int nBytes) {
        QMetaObject::invokeMethod(
            this, [this, block = QByteArray(pData, nBytes)] { OnLevel(block); },
            Qt::QueuedConnection);
    };
    // The end of the capture and of a take stopped by hand come from the capture thread.
    m_recorder.m_soundIn.m_ended = [this](CSoundIn::End end) {
        QMetaObject::invokeMethod(
            this, [this, end] { OnCaptureEnded(end); }, Qt::QueuedConnection);
    };
    m_recorder.m_complete = [this] {
        QMetaObject::invokeMethod(
            this, [this] { OnTakeComplete(); }, Qt::QueuedConnection);
    };
    // The mixer connects to the sound server here, not at the program's start (a server that
    // is slow to answer would hold the main window back); one that came back after it went away
    // is found again.
    const bool bServer = Sondrel::InitAll();
    if (Sondrel::TimedOut())
        ShowCaptureStart(false);
    for (const QString& strDevice : Sondrel::GetDevices())
        m_cbDevices->addItem(strDevice);
    m_cbBitRate->setCurrentIndex(1);
    m_pStartLimit->setValue(RecordSetting("StartLimit", 10));
    m_pStopLimit->setValue(RecordSetting("StopLimit", 1));
    m_pRecordLimit->setValue(RecordSetting("RecordLimit", 1));
    OnOptionChanged();
    ShowNextFolder();
    // The slider is set before a device is chosen, which then gets its volume.
    {
        const QSignalBlocker blocker(m_pVolume);
        m_pVolume->setValue(RecordSetting("Volume", Sondrel::kNormalPosition));
    }
    // Without a choice of the user's, the device the server records from by default.
    m_cbDevices->setCurrentIndex(ChosenRecordDevice(m_cbDevices->count()));
    SetStatus(RecordText("Text[1]", "Ready to record"));
    OnDeviceChanged();
    OnVolumeDraw();
    if (!bServer && !Sondrel::TimedOut())
        SetStatus(NoServerText());
}

// Covers a panel deleted without passing through done(); after done() the call returns at once.
CRecordPanel::~CRecordPanel() {
    StopEverything();
}

void CRecordPanel::CreateControls() {
    setWindowTitle(RecordText("Title", "Ravir Ozirav - Audio Recording"));
    setFixedSize(600, 430);
    // Each control is placed in its group box (nullptr: the window itself).
    auto place = [this](auto* pWidget, QWidget* pParent, RecordControl id, int x, int y, int w,
                        int h) {
        return CControlPlacer(pParent ? pParent : this)
            .Place(pWidget, ControlIdNumber(id), x, y, w, h);
    };
    auto group = [&](RecordControl id, const char* pKey, const char* pText, int x, int y, int w,
                     int h) {
        auto* pBox = place(new QGroupBox, nullptr, id, x, y, w, h);
        pBox->setTitle(RecordText(pKey, pText));
        return pBox;
    };
    auto label = [&](QWidget* pParent, RecordControl id, const char* pKey, const char* pText, int x,
                     int y, int w) {
        QLabel* pLabel = CControlPlacer(pParent).Label(ControlIdNumber(id), x, y, w, 24);
        pLabel->setText(RecordText(pKey, pText));
        return pLabel;
    };
    auto button = [&](QWidget* pParent, RecordControl id, const char* pKey, const char* pText,
                      int x, int y, int w) {
        QPushButton* pButton = CControlPlacer(pParent).Button(ControlIdNumber(id), x, y, w, 26);
        pButton->setText(RecordText(pKey, pText));
        return pButton;
    };
    auto spin = [&](QWidget* pParent, RecordControl id, int x, int y, int nMax) {
        auto* pSpin = place(new QSpinBox, pParent, id, x, y, 56, 24);
        pSpin->setRange(id == RecordControl::RecordLimit ? 0 : 1, nMax);
        return pSpin;
    };

    // Left: the device, its line and volume, the level display and monitoring.
    QGroupBox* pDevice =
        group(RecordControl::DeviceBox, "Button[0]", "Recording Device", 8, 6, 280, 414);
    label(pDevice, RecordControl::DeviceLabel, "Button[1]", "Device:", 10, 22, 64);
    m_cbDevices = place(new QComboBox, pDevice, RecordControl::Devices, 76, 22, 194, 24);
    label(pDevice, RecordControl::LineLabel, "Button[2]", "LineIn:", 10, 52, 64);
    m_cbLines = place(new QComboBox, pDevice, RecordControl::Lines, 76, 52, 194, 24);
    ShowWholeNames(m_cbDevices);
    ShowWholeNames(m_cbLines);
    label(pDevice, RecordControl::VolumeLabel, "Button[3]", "Volume:", 10, 82, 64);
    m_pVolume = place(new QSlider(Qt::Horizontal), pDevice, RecordControl::Volume, 76, 82, 150, 24);
    m_pVolume->setRange(0, 100);
    m_pLock = place(new QCheckBox, pDevice, RecordControl::LockVolume, 232, 82, 40, 24);
    m_pLock->setText(RecordText("Button[24]", "L"));
    m_pLock->setChecked(true);
    m_pExtremes = place(new QLabel, pDevice, RecordControl::Extremes, 76, 110, 120, 24);
    m_pExtremes->setText(LevelExtremesText(0, 0));
    m_pExtremes->setToolTip(LevelExtremesTip());
    button(pDevice, RecordControl::ResetVolume, "Button[17]", "Reset", 196, 109, 74);
    m_pLevel = place(new CLevelView(nullptr), pDevice, RecordControl::Level, 20, 142, kLevelWidth,
                     kLevelHeight);
    m_pMonitor = place(new QCheckBox, pDevice, RecordControl::Monitor, 10, 352, 264, 48);
    m_pMonitor->setText(RecordText("Button[18]", "Monitor playback(microphone or linein)"));
    m_pMonitor->setStyleSheet(QStringLiteral("QCheckBox { white-space: normal; }"));

    // Right: automatic and manual takes, and what is going on.
    QGroupBox* pAuto =
        group(RecordControl::AutoBox, "Button[4]", "Automatic Recording", 296, 6, 296, 150);
    label(pAuto, RecordControl::StartLabel, "Button[5]", "Vol Over", 10, 22, 80);
    m_pStartLimit = spin(pAuto, RecordControl::StartLimit, 92, 22, 99);
    label(pAuto, RecordControl::StartUnit, "Button[6]", "Start Record", 154, 22, 136);
    label(pAuto, RecordControl::StopLabel, "Button[7]", "Ide Over", 10, 52, 80);
    m_pStopLimit = spin(pAuto, RecordControl::StopLimit, 92, 52, 60);
    label(pAuto, RecordControl::StopUnit, "Button[8]", "Stop Record", 154, 52, 136);
    label(pAuto, RecordControl::RecordLabel, "Button[9]", "Rec Over", 10, 82, 80);
    m_pRecordLimit = spin(pAuto, RecordControl::RecordLimit, 92, 82, 3600);
    label(pAuto, RecordControl::RecordUnit, "Button[10]", "Save Record", 154, 82, 136);
    m_pAutoRecord =
        button(pAuto, RecordControl::AutoRecord, "Button[19]", "AutoRecord", 10, 114, 130);
    m_pSmartAB = place(new QCheckBox, pAuto, RecordControl::SmartAB, 154, 114, 136, 26);
    m_pSmartAB->setText(RecordText("Button[23]", "Smart A/B"));

    QGroupBox* pManual =
        group(RecordControl::ManualBox, "Button[11]", "Manual Recording", 296, 162, 296, 62);
    label(pManual, RecordControl::OidLabel, "Button[12]", "OID:", 10, 24, 40);
    m_pOid =
        CControlPlacer(pManual).DigitsEdit(ControlIdNumber(RecordControl::Oid), 5, 52, 24, 70, 24);
    m_pRecord = button(pManual, RecordControl::Record, "Button[20]", "Record", 130, 23, 76);
    m_pStop = button(pManual, RecordControl::Stop, "Button[21]", "Stop", 210, 23, 76);
    m_pStop->setEnabled(false);

    QGroupBox* pInfo =
        group(RecordControl::InfoBox, "Button[13]", "Record Information", 296, 230, 296, 120);
    label(pInfo, RecordControl::PathLabel, "Button[14]", "Path:", 10, 22, 50);
    m_pPath = place(new QLineEdit, pInfo, RecordControl::Path, 62, 22, 224, 24);
    m_pPath->setReadOnly(true);
    label(pInfo, RecordControl::StatusLabel, "Button[15]", "Stat:", 10, 52, 50);
    m_pStatus = place(new QLineEdit, pInfo, RecordControl::Status, 62, 52, 224, 24);
    m_pStatus->setReadOnly(true);
    label(pInfo, RecordControl::BitRateLabel, "Button[16]", "Rate:", 10, 82, 50);
    m_cbBitRate = place(new QComboBox, pInfo, RecordControl::BitRate, 62, 82, 110, 24);
    for (const QString& strKbps : BitRateChoices())
        m_cbBitRate->addItem(strKbps + QStringLiteral(" kbps"));

    // Kept takes lose their silence, here and in the script window alike.
    m_pTrim = place(new QCheckBox, nullptr, RecordControl::TrimTakes, 300, 358, 292, 26);
    m_pTrim->setText(tr("Trim silence from takes"));
    m_pTrim->setChecked(TrimTakesSetting());
    QPushButton* pScript = CControlPlacer(this).Button(RecordControl::Script, 296, 392, 110, 28);
    pScript->setText(tr("Script..."));
    auto* pClose = place(new QPushButton, nullptr, RecordControl::Close, 498, 392, 94, 28);
    pClose->setText(GetLanguageText(QStringLiteral("Global"), QStringLiteral("Button[2]"),
                                    QStringLiteral("&Close")));
    connect(pClose, &QPushButton::clicked, this, &QDialog::accept);

    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(500);
    connect(m_pTimer, &QTimer::timeout, this, &CRecordPanel::OnTimer);
    connect(m_cbDevices, &QComboBox::activated, this, &CRecordPanel::OnDeviceChanged);
    connect(m_cbLines, &QComboBox::activated, this, &CRecordPanel::OnLineInChanged);
    connect(m_pVolume, &QSlider::valueChanged, this, &CRecordPanel::OnVolumeDraw);
    connect(FindControl<QPushButton>(this, RecordControl::ResetVolume), &QPushButton::clicked, this,
            &CRecordPanel::OnResetVolume);
    connect(m_pMonitor, &QCheckBox::clicked, this, &CRecordPanel::OnMonitor);
    connect(m_pStartLimit, &QSpinBox::valueChanged, this, &CRecordPanel::OnOptionChanged);
    connect(m_pStopLimit, &QSpinBox::valueChanged, this, &CRecordPanel::OnOptionChanged);
    connect(m_pRecordLimit, &QSpinBox::valueChanged, this, &CRecordPanel::OnOptionChanged);
    connect(m_pSmartAB, &QCheckBox::clicked, this, &CRecordPanel::OnOptionChanged);
    connect(m_pSmartAB, &QCheckBox::clicked, this, &CRecordPanel::ShowNextFolder);
    connect(m_pLock, &QCheckBox::clicked, this, &CRecordPanel::OnOptionChanged);
    connect(m_pAutoRecord, &QPushButton::clicked, this, &CRecordPanel::OnAutoRecord);
    connect(m_pRecord, &QPushButton::clicked, this, &CRecordPanel::OnStartRecording);
    connect(m_pStop, &QPushButton::clicked, this, &CRecordPanel::OnStopRecording);
    connect(m_cbBitRate, &QComboBox::currentIndexChanged, this, &CRecordPanel::OnBitRateChanged);
    connect(m_pTrim, &QCheckBox::clicked, this,
            [this] { StoreTrimTakesSetting(m_pTrim->isChecked()); });
    connect(pScript, &QPushButton::clicked, this, &CRecordPanel::OnScript);
}

// The text is also kept in m_strStatus, which OnLineInChanged() compares and EndTakeAndSave()
// reads back after a failed store.
void CRecordPanel::SetStatus(const QString& strText) {
    m_strStatus = strText;
    m_pStatus->setText(strText);
    // A text longer than the box shows its beginning, and is whole in the tool tip.
    m_pStatus->setCursorPosition(0);
    m_pStatus->setToolTip(strText);
}

void CRecordPanel::ShowNextFolder() {
    // By hand a take goes to the window's group; automatically, to the group its OID question
    // will propose (with Smart A/B the other group).
    const SoundGroup group =
        m_voice.m_bAutoRecord
            ? CTakeRecorder::PresetForSave(m_pSmartAB->isChecked(), Group(), m_strLastOid).group
            : Group();
    const QString strFolder =
        group == SoundGroup::B ? ProjectFolder::GroupBFolder(m_strFolder) : m_strFolder;
    m_pPath->setText(strFolder);
    m_pPath->setToolTip(strFolder);
}

void CRecordPanel::OnDeviceChanged() {
    const int nDevice = m_cbDevices->currentIndex();
    if (nDevice < 0)
        return;
    StoreRecordSetting("Devices", nDevice);
    // A server that went away and came back is connected to again.
    if (!Sondrel::InitAll()) {
        ShowCaptureStart(false);
        if (!Sondrel::TimedOut())
            SetStatus(NoServerText());
        return;
    }
    m_cbLines->clear();
    m_cbLines->addItems(Sondrel::GetLineIn(m_cbDevices->currentText()));
    const int nLine = RecordSetting("LineIn", 0);
    m_cbLines->setCurrentIndex(nLine >= 0 && nLine < m_cbLines->count() ? nLine : -1);
    OnLineInChanged();
}

void CRecordPanel::OnLineInChanged() {
    if (m_cbDevices->currentIndex() < 0 || m_cbLines->currentIndex() < 0)
        return;
    StoreRecordSetting("LineIn", m_cbLines->currentIndex());
    const QString strDevice = m_cbDevices->currentText();
    Sondrel::SetInput(strDevice, m_cbLines->currentText());
    // The chosen device records at the volume the slider shows.
    Sondrel::SetInVolFromSlider(m_pVolume->value());
    const int nCapture =
        CaptureDeviceOf(Sondrel::GetDevices(), strDevice, m_cbDevices->currentIndex());
    if (nCapture < 0)
        return;
    m_recorder.m_soundIn.Stop();
    const bool bStarted = m_recorder.StartInput(nCapture);
    ShowCaptureStart(bStarted);
    if (bStarted && m_strStatus == NoServerText())
        SetStatus(m_voice.m_bAutoRecord ? RecordText("Text[0]", "Automatic recording")
                                        : RecordText("Text[1]", "Ready to record"));
}

void CRecordPanel::OnVolumeDraw() {
    Sondrel::SetInVolFromSlider(m_pVolume->value());
    StoreRecordSetting("Volume", m_pVolume->value());
}

void CRecordPanel::OnResetVolume() {
    m_voice.m_nLevelMin = 0;
    m_voice.m_nLevelMax = 0;
    m_pVolume->setValue(Sondrel::kNormalPosition);
    // setValue() emits nothing when the slider already stands at the normal position. The direct
    // call sets the device's volume in that case too.
    Sondrel::SetInVolFromSlider(Sondrel::kNormalPosition);
}

void CRecordPanel::OnMonitor() {
    if (m_pMonitor->isChecked())
        m_recorder.StartMonitor();
    else
        m_recorder.StopMonitor();
}

// Copies the controls into the fields used while recording. The limits are not saved here;
// OnAutoRecord() stores them when automatic recording is switched on.
void CRecordPanel::OnOptionChanged() {
    m_voice.m_nStartLimit = m_pStartLimit->value();
    m_voice.m_nStopLimit = m_pStopLimit->value();
    m_nRecordLimit = m_pRecordLimit->value();
    m_bLockVolume = m_pLock->isChecked();
}

void CRecordPanel::OnAutoRecord() {
    if (!m_voice.m_bAutoRecord) {
        OnOptionChanged();
        StoreRecordSetting("StartLimit", m_voice.m_nStartLimit);
        StoreRecordSetting("StopLimit", m_voice.m_nStopLimit);
        StoreRecordSetting("RecordLimit", m_nRecordLimit);
        m_voice.m_bAutoRecord = true;
        m_pAutoRecord->setText(RecordText("Button[22]", "Cancel"));
        SetStatus(RecordText("Text[0]", "Automatic recording"));
        m_pRecord->setEnabled(false);
        m_pStop->setEnabled(false);
        ShowNextFolder();
        return;
    }
    m_voice.m_bAutoRecord = false;
    if (m_voice.m_bAutoTake) {
        // Switched off during a take: it ends without a question and is not stored.
        m_voice.m_bAutoTake = false;
        m_pTimer->stop();
        m_recorder.AbandonTake();
    }
    m_pAutoRecord->setText(RecordText("Button[19]", "AutoRecord"));
    SetStatus(RecordText("Text[1]", "Ready to record"));
    m_pRecord->setEnabled(true);
    m_pStop->setEnabled(false);
    ShowNextFolder();
}

void CRecordPanel::OnStartRecording() {
    const int nOid = ParseLeadingInt(m_pOid->text());
    if (!ProjectFolder::IsSoundOid(nOid)) {
        SetStatus(RecordText("Text[3]", "OID Limit"));
        return;
    }
    m_pOid->setText(ProjectFolder::OidDigits(nOid));
    // Without a capture the take would hold nothing and still be stored as a sound.
    if (!m_recorder.m_soundIn.IsRecording()) {
        SetStatus(NoCaptureText());
        return;
    }
    // The question names the sound it is about, and what would replace it.
    const QString strTarget = CTakeRecorder::TargetFile(m_strFolder, nOid, Group());
    if (QFileInfo::exists(strTarget) &&
        Prompts().AskYesNo(
            this,
            RecordText("Text[4]", "OID already exists, overwrite this OID?") + u'\n' +
                CSoundSources::SoundNaming(QFileInfo(strTarget).fileName(), nOid, Group()) + u'\n' +
                tr("The new sound: the take about to be recorded"),
            LexmoraMessageTitle()) != IUserPrompts::Answer::Yes)
        return;
    StartTake();
    m_pAutoRecord->setEnabled(false);
    m_pRecord->setEnabled(false);
    m_cbBitRate->setEnabled(false);
    m_pStop->setEnabled(true);
}

// Ends a manual take in one or two steps. If EndOutputNow() returns true the take is stored at
// once; otherwise m_bStopping is set and OnTakeComplete() stores it later. That notice is queued
// to this thread, so it cannot run before the flag is set.
void CRecordPanel::OnStopRecording() {
    // While the first stop waits for its last sound, a second one must not store the take again.
    if (!m_recorder.IsTakeRunning() || m_bStopping)
        return;
    m_pStop->setEnabled(false);
    // The server still holds some of the sound of this moment: the take ends once it is in.
    if (m_recorder.EndOutputNow())
        StoreManualTake();
    else
        m_bStopping = true;
}

// A notice that finds m_bStopping cleared is dropped: the take was already dealt with, for
// instance by OnCaptureEnded().
void CRecordPanel::OnTakeComplete() {
    if (m_bStopping && !m_bClosed)
        StoreManualTake();
}

void CRecordPanel::StoreManualTake() {
    m_bStopping = false;
    m_pTimer->stop();
    m_recorder.EndTake();
    const int nOid = ParseLeadingInt(m_pOid->text());
    QString strTrimmed;
    const TakeStored result = KeepTake(nOid, true, &strTrimmed);
    ShowStoreResult(result, CTakeRecorder::TargetFile(m_strFolder, nOid, Group()),
                    strTrimmed.isEmpty() ? RecordText("Text[1]", "Ready to record") : strTrimmed);
    m_pAutoRecord->setEnabled(true);
    m_pRecord->setEnabled(true);
    m_cbBitRate->setEnabled(true);
    m_pStop->setEnabled(false);
}

TakeStored CRecordPanel::KeepTake(int nOid, bool bOverwrite, QString* pTrimmed) {
    const TakeStored result = m_recorder.StoreTake(m_strFolder, nOid, Group(), bOverwrite);
    if (result == TakeStored::Stored && m_pTrim->isChecked())
        *pTrimmed = TakeTrimText(TrimStoredTake(m_strFolder, nOid, Group()));
    return result;
}

void CRecordPanel::OnScript() {
    if (m_recorder.IsTakeRunning() && !m_voice.m_bAutoRecord) {
        SetStatus(tr("A take is running: stop it before recording from the script."));
        return;
    }
    // One capture at a time: this window's voice activation must not start takes while the
    // script window records (an automatic take not yet ended is not stored).
    if (m_voice.m_bAutoRecord)
        OnAutoRecord();
    m_recorder.StopMonitor();
    m_recorder.m_soundIn.Stop();
    m_pLevel->SetImage(QImage());
    if (RecordFromScriptInFolder(m_strFolder, this))
        m_recorder.m_bRecorded = true;
    // The script window may have chosen another device, or the trimming.
    m_pTrim->setChecked(TrimTakesSetting());
    m_cbDevices->setCurrentIndex(ChosenRecordDevice(m_cbDevices->count()));
    OnDeviceChanged();
    OnMonitor();
}

void CRecordPanel::ShowStoreResult(TakeStored result, const QString& strTarget,
                                   const QString& strDone) {
    SetStatus(TakeStoredText(result, strTarget, strDone));
}

void CRecordPanel::ShowCaptureStart(bool bStarted) {
    if (bStarted) {
        if (m_bCaptureLost) {
            m_bCaptureLost = false;
            m_pRecord->setEnabled(true);
            m_pAutoRecord->setEnabled(true);
            SetStatus(RecordText("Text[1]", "Ready to record"));
        }
        return;
    }
    m_bCaptureLost = true;
    m_pRecord->setEnabled(false);
    m_pAutoRecord->setEnabled(false);
    m_pLevel->SetImage(QImage());
    switch (Sondrel::TimedOut() ? CSoundIn::Failure::NoAnswer
                                : m_recorder.m_soundIn.LastFailure()) {
    case CSoundIn::Failure::NoAnswer:
        SetStatus(NoAnswerText());
        return;
    case CSoundIn::Failure::NoServer:
        SetStatus(NoServerText());
        return;
    case CSoundIn::Failure::None:
    case CSoundIn::Failure::NoDevice:
        SetStatus(DeviceUnopenedText());
        return;
    }
}

void CRecordPanel::OnCaptureEnded(CSoundIn::End end) {
    if (m_bClosed || m_recorder.m_soundIn.IsRecording())
        return; // a capture started since has its own events
    // A take whose capture ended is never stored: the sound it would replace stays.
    const bool bTake = m_recorder.IsTakeRunning();
    m_pTimer->stop();
    m_bStopping = false;
    if (bTake)
        m_recorder.AbandonTake();
    if (m_voice.m_bAutoRecord) {
        m_voice.m_bAutoRecord = false;
        m_voice.m_bAutoTake = false;
        m_pAutoRecord->setText(RecordText("Button[19]", "AutoRecord"));
    }
    m_recorder.m_soundIn.Stop();
    m_bCaptureLost = true;
    m_pRecord->setEnabled(false);
    m_pAutoRecord->setEnabled(false);
    m_pStop->setEnabled(false);
    m_cbBitRate->setEnabled(true);
    m_pLevel->SetImage(QImage());
    QString strText = CaptureEndText(end);
    if (bTake)
        strText = TakeNotStoredText(strText);
    SetStatus(strText);
}

void CRecordPanel::OnBitRateChanged() {
    // Cuts the five characters of " kbps", counting the space, so "64 kbps" becomes "64". The
    // suffix added in CreateControls() must keep that length.
    m_recorder.m_strBitRate = m_cbBitRate->currentText().chopped(5);
}

void CRecordPanel::OnTimer() {
    const qint64 nElapsed = m_recorder.ElapsedSeconds();
    SetStatus(
        FormatText(RecordText("Text[2]", "Recording(Time %02d:%02d)"),
                   {static_cast<int>((nElapsed % 3600) / 60), static_cast<int>(nElapsed % 60)}));
}

// Used by OnStartRecording() and, through the reference OnLevel() passes to Examine(), by the
// voice activation.
bool CRecordPanel::StartTake() {
    m_recorder.StartTake();
    m_pTimer->start();
    return true;
}

void CRecordPanel::EndTakeAndSave() {
    const qint64 nElapsed = m_recorder.ElapsedSeconds();
    m_pTimer->stop();
    m_recorder.EndTake();
    QString strStatus = RecordText("Text[0]", "Automatic recording");
    // A take not longer than the limit is dropped without a question.
    if (nElapsed > m_nRecordLimit) {
        m_voice.m_bAutoRecord = false;
        const TakePreset preset =
            CTakeRecorder::PresetForSave(m_pSmartAB->isChecked(), Group(), m_strLastOid);
        CPutCodeDialog dialog(this);
        dialog.m_strOid = preset.strOid;
        dialog.m_nGroup = GroupIndex(preset.group);
        // An OID out of range is asked for again, with the reason, until it will do or the
        // question is cancelled: the take waits meanwhile.
        bool bAccepted = false;
        while (!m_bClosed && (bAccepted = Prompts().RunDialog(dialog) == QDialog::Accepted)) {
            const int nOid = ParseLeadingInt(dialog.m_strOid);
            if (ProjectFolder::IsSoundOid(nOid))
                break;
            dialog.m_strReason = OidRangeText();
        }
        if (bAccepted && !m_bClosed) {
            m_strLastOid = ProjectFolder::OidDigits(ParseLeadingInt(dialog.m_strOid));
            const int nOid = ParseLeadingInt(m_strLastOid);
            m_nGroup = dialog.m_nGroup;
            QString strTrimmed;
            const TakeStored result = KeepTake(nOid, dialog.m_bOverwrite, &strTrimmed);
            if (!strTrimmed.isEmpty())
                strStatus = strTrimmed;
            if (result != TakeStored::Stored) {
                ShowStoreResult(result, CTakeRecorder::TargetFile(m_strFolder, nOid, Group()),
                                strStatus);
                strStatus = m_strStatus;
            }
        }
        m_voice.m_bAutoRecord = !m_bClosed;
    }
    m_recorder.DiscardTake();
    SetStatus(strStatus);
    ShowNextFolder();
}

void CRecordPanel::OnLevel(const QByteArray& block) {
    if (m_bClosed || block.size() < 2)
        return;
    const int y0 = m_pLevel->height() / 2;
    std::array<int, CVoiceActivation::kExaminedSamples> levels{};
    int nExamined = 0;
    m_voice.Examine(reinterpret_cast<const std::int16_t*>(block.constData()),
                    static_cast<int>(block.size() / 2), y0, levels, nExamined, *this);
    if (m_bClosed)
        return;
    if (m_voice.TakeVolumeLowering(m_bLockVolume) && m_pVolume->value() > 5)
        m_pVolume->setValue(m_pVolume->value() - 2);

    m_pLevel->Draw(levels, nExamined, m_voice.m_nStartLimit, m_voice.m_nLevelMin,
                   m_voice.m_nLevelMax);
    m_pExtremes->setText(LevelExtremesText(m_voice.m_nLevelMin, m_voice.m_nLevelMax));
}

// Called from done() and again from the destructor; m_bClosed makes the second call do nothing.
void CRecordPanel::StopEverything() {
    if (m_bClosed)
        return;
    // Set before anything is stopped, so that events already queued by the capture thread find the
    // panel closed.
    m_bClosed = true;
    m_recorder.StopMonitor();
    // A running take ends without being stored.
    m_pTimer->stop();
    m_recorder.AbandonTake();
    m_recorder.m_soundIn.Stop();
    // The callbacks are cleared after Stop(), not before, because a running capture would use them
    // while they change.
    m_recorder.m_soundIn.m_notify = nullptr;
    m_recorder.m_soundIn.m_ended = nullptr;
    m_recorder.m_complete = nullptr;
}

// accept() and reject() both end here, so the Close button and Escape stop the capture in the same
// way before the dialog finishes.
void CRecordPanel::done(int nResult) {
    StopEverything();
    QDialog::done(nResult);
}
