/*
 * Leads the author through the project's script row by row: show the text, record it, then keep,
 * redo or skip. Buttons and keys call the same handlers, which ask m_pCapture for the state of the
 * take and m_cursor for the row, and then refresh row, buttons and status. The capture answers
 * with signals, so a take started or ended by voice takes the same path as one by hand. A waiting
 * take holds the window on its row until it is kept or dropped. The controls must exist before the
 * capture, and the capture before the first refresh.
 */
#include "authoring/app/ScriptRecordDlg.h"

#include "authoring/app/DeviceNameBox.h"
#include "authoring/app/LevelView.h"
#include "authoring/app/RecordSettings.h"
#include "authoring/app/RecordTexts.h"
#include "authoring/app/ScriptCapture.h"
#include "authoring/app/TakeTrim.h"
#include "authoring/audio/Sondrel.h"
#include "authoring/audio/TakeRecorder.h"
#include "authoring/project/ProjectFolder.h"
#include "shared/LexmoraText.h"
#include "shared/ui/UserPrompts.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The level display's height: a half height of 100 pixels, as the recording window's, so that the
// start threshold means the same in both windows.
constexpr int kLevelHeight = 200;

// "B/00012.mp3": a row's sound as the project names it.
QString SoundOfRow(const ScriptRow& row) {
    return (row.group == SoundGroup::B ? SoundFolders::GroupBFolderName() + u'/' : QString()) +
           ProjectFolder::SoundName(row.nOid);
}

// The status line's sentences, those with nothing to say left out.
QString Sentences(QStringList sentences) {
    // Empty strings are removed before joining, so that a missing reason leaves no double space in
    // the line.
    sentences.removeAll(QString());
    return sentences.join(u' ');
}

} // namespace

CScriptRecordDlg::CScriptRecordDlg(const QString& strProjectFile, QWidget* pParent)
    : QDialog(pParent), m_strProjectFile(strProjectFile),
      m_strFolder(QFileInfo(strProjectFile).absolutePath() + u'/') {
    // Comes first, because the capture is handed m_pLevel and SetVoice reads the boxes created
    // here.
    CreateControls();
    m_pCapture = std::make_unique<CScriptCapture>(m_pLevel);
    connect(m_pCapture.get(), &CScriptCapture::TakeStarted, this, &CScriptRecordDlg::OnTakeStarted);
    connect(m_pCapture.get(), &CScriptCapture::TakeEnded, this, &CScriptRecordDlg::OnTakeEnded);
    connect(m_pCapture.get(), &CScriptCapture::CaptureEnded, this,
            &CScriptRecordDlg::OnCaptureEnded);
    m_pCapture->SetVoice(m_pVoice->isChecked(), m_pStartLimit->value(), m_pStopLimit->value(),
                         RecordSetting("RecordLimit", 1));
    // A script that cannot be read does not stop the window from opening; ShowRow shows the reason
    // in place of the text.
    if (const Result opened = m_cursor.Open(strProjectFile); !opened)
        m_strScriptProblem = opened.strError;
    ShowRow();

    // The mixer connects to the server here, as the recording window does; the device is the one
    // chosen there.
    const bool bServer = Sondrel::InitAll();
    for (const QString& strDevice : Sondrel::GetDevices())
        m_cbDevices->addItem(strDevice);
    m_cbDevices->setCurrentIndex(ChosenRecordDevice(m_cbDevices->count()));
    // Setting the index from code does not emit activated, so the handler is called by hand to
    // open the device. Without a usable index no capture is tried, and the reason is kept for
    // ReadyText.
    if (m_cbDevices->currentIndex() >= 0) {
        OnDeviceChanged();
    } else {
        m_strNoCapture = Sondrel::TimedOut() ? NoAnswerText()
                         : bServer           ? NoCaptureText()
                                             : NoServerText();
        SetStatus(m_strNoCapture);
    }
    ShowButtons();
    m_pTimer->start();
}

CScriptRecordDlg::~CScriptRecordDlg() {
    // The capture has no parent and draws on m_pLevel, a child of this dialog. It is destroyed
    // here, while that child still exists.
    StopPlaying();
    m_pCapture.reset();
}

// Builds the controls and fills in the stored options. The option signals are connected only after
// the values are set: OnOptionChanged uses m_pCapture, which does not exist yet while this runs.
void CScriptRecordDlg::CreateControls() {
    setObjectName(QStringLiteral("ScriptRecord"));
    setWindowTitle(tr("Record from Script"));
    setMinimumSize(720, 560);

    m_pRowInfo = new QLabel(this);
    m_pRowInfo->setObjectName(QStringLiteral("row"));
    m_pProgress = new QLabel(this);
    m_pProgress->setObjectName(QStringLiteral("progress"));
    m_pProgress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* pHeading = new QHBoxLayout;
    pHeading->addWidget(m_pRowInfo, 1);
    pHeading->addWidget(m_pProgress);

    // The text is read off from a distance, while the author speaks: large, and plain text, so
    // that a script's "<" is never markup.
    m_pText = new QLabel(this);
    m_pText->setObjectName(QStringLiteral("text"));
    m_pText->setTextFormat(Qt::PlainText);
    m_pText->setWordWrap(true);
    m_pText->setAlignment(Qt::AlignCenter);
    m_pText->setMinimumHeight(150);
    m_pText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pNext = new QLabel(this);
    m_pNext->setObjectName(QStringLiteral("next"));
    m_pNext->setTextFormat(Qt::PlainText);
    m_pNext->setWordWrap(true);
    m_pNext->setAlignment(Qt::AlignCenter);
    m_pNext->setForegroundRole(QPalette::PlaceholderText);

    m_pLevel = new CLevelView(this);
    m_pLevel->setObjectName(QStringLiteral("level"));
    m_pLevel->setFixedHeight(kLevelHeight);
    m_pLevel->setMinimumWidth(480);
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("status"));
    m_pStatus->setTextFormat(Qt::PlainText);
    m_pStatus->setWordWrap(true);
    m_pStatus->setMinimumHeight(40);

    // Enter and Space belong to the window (see HandleKey): no button takes them for itself.
    auto button = [this](const QString& strText, const char* pName,
                         void (CScriptRecordDlg::*pOn)()) {
        auto* pButton = new QPushButton(strText, this);
        pButton->setObjectName(QLatin1String(pName));
        pButton->setAutoDefault(false);
        connect(pButton, &QPushButton::clicked, this, pOn);
        return pButton;
    };
    m_pRecord = button(tr("Record (Space)"), "record", &CScriptRecordDlg::OnRecordOrStop);
    m_pKeep = button(tr("Keep (Enter)"), "keep", &CScriptRecordDlg::OnKeep);
    m_pRedo = button(tr("Redo (Backspace)"), "redo", &CScriptRecordDlg::OnRedo);
    m_pSkip = button(tr("&Skip"), "skip", &CScriptRecordDlg::OnSkip);
    m_pSkip->setToolTip(tr("Marks the row skipped and goes on; a recorded row stays recorded."));
    m_pBack = button(tr("&Back"), "back", &CScriptRecordDlg::OnBack);
    m_pBack->setToolTip(tr("Shows the row above again."));
    auto* pClose = new QPushButton(tr("&Close"), this);
    pClose->setObjectName(QStringLiteral("close"));
    pClose->setAutoDefault(false);
    // accept() ends in done(), so Close also asks about a take that was not kept.
    connect(pClose, &QPushButton::clicked, this, &QDialog::accept);
    auto* pButtons = new QHBoxLayout;
    for (QPushButton* pButton : {m_pRecord, m_pKeep, m_pRedo, m_pSkip, m_pBack})
        pButtons->addWidget(pButton);
    pButtons->addStretch();
    pButtons->addWidget(pClose);

    m_pPlayBack = new QCheckBox(tr("&Play each take back"), this);
    m_pPlayBack->setObjectName(QStringLiteral("playBack"));
    m_pPlayBack->setChecked(RecordSetting("PlayTakes", 0) != 0);
    m_pTrim = new QCheckBox(tr("&Trim silence from takes"), this);
    m_pTrim->setObjectName(QStringLiteral("trim"));
    m_pTrim->setChecked(TrimTakesSetting());
    m_pVoice = new QCheckBox(tr("Start and end takes by &voice: level over"), this);
    m_pVoice->setObjectName(QStringLiteral("voice"));
    m_pVoice->setChecked(RecordSetting("ScriptVoice", 0) != 0);
    m_pStartLimit = new QSpinBox(this);
    m_pStartLimit->setObjectName(QStringLiteral("startLimit"));
    m_pStartLimit->setRange(1, 99);
    // The spin box pulls a stored value into its range: 150 becomes 99, and 0 becomes 1.
    m_pStartLimit->setValue(RecordSetting("StartLimit", 10));
    m_pStopLimit = new QSpinBox(this);
    m_pStopLimit->setObjectName(QStringLiteral("stopLimit"));
    m_pStopLimit->setRange(1, 60);
    m_pStopLimit->setValue(RecordSetting("StopLimit", 1));
    m_pStopLimit->setPrefix(tr("quiet for "));
    m_pStopLimit->setSuffix(tr(" s"));
    m_cbDevices = new QComboBox(this);
    ShowWholeNames(m_cbDevices);
    m_cbDevices->setObjectName(QStringLiteral("device"));
    auto* pOptions = new QGridLayout;
    pOptions->addWidget(m_pPlayBack, 0, 0);
    pOptions->addWidget(m_pTrim, 0, 1, 1, 3);
    pOptions->addWidget(m_pVoice, 1, 0);
    pOptions->addWidget(m_pStartLimit, 1, 1);
    pOptions->addWidget(m_pStopLimit, 1, 2);
    pOptions->addWidget(new QLabel(tr("Device:"), this), 2, 0, Qt::AlignRight);
    pOptions->addWidget(m_cbDevices, 2, 1, 1, 3);
    pOptions->setColumnStretch(3, 1);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pHeading);
    pLayout->addWidget(m_pText, 1);
    pLayout->addWidget(m_pNext);
    pLayout->addWidget(m_pLevel);
    pLayout->addWidget(m_pStatus);
    pLayout->addLayout(pButtons);
    pLayout->addLayout(pOptions);

    m_pTimer = new QTimer(this);
    // Four ticks a second keep the shown seconds close to the real ones, and the end of a playback
    // is noticed within about a quarter of a second.
    m_pTimer->setInterval(250);
    connect(m_pTimer, &QTimer::timeout, this, &CScriptRecordDlg::OnTimer);
    // activated comes from the user's choice alone, so filling the list in the constructor neither
    // stores a device nor opens one.
    connect(m_cbDevices, &QComboBox::activated, this, &CScriptRecordDlg::OnDeviceChanged);
    for (QCheckBox* pBox : {m_pPlayBack, m_pTrim, m_pVoice})
        connect(pBox, &QCheckBox::toggled, this, &CScriptRecordDlg::OnOptionChanged);
    for (QSpinBox* pSpin : {m_pStartLimit, m_pStopLimit})
        connect(pSpin, &QSpinBox::valueChanged, this, &CScriptRecordDlg::OnOptionChanged);
    // The keys reach the window whichever control has the focus.
    for (QWidget* pChild : findChildren<QWidget*>())
        pChild->installEventFilter(this);
}

// Handles the window's keys for both eventFilter and keyPressEvent; pWatched is the control the
// key was meant for. True means the key is used up. That holds for repeats too, so that a held
// Space does not go on to tick the box that has the focus.
bool CScriptRecordDlg::HandleKey(QObject* pWatched, QKeyEvent* pEvent) {
    // Alt with a letter presses a button or ticks a box, Shift and Control keep their meanings.
    if ((pEvent->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // A key held down repeats: one take is started or kept per press.
    switch (pEvent->key()) {
    case Qt::Key_Space:
        if (!pEvent->isAutoRepeat())
            OnRecordOrStop();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!pEvent->isAutoRepeat())
            OnKeep();
        return true;
    // The event filter also sits on the line edit inside a spin box, so either of the two can be
    // the watched object.
    case Qt::Key_Backspace:
        // In a number being typed, Backspace takes off a digit.
        if (qobject_cast<QAbstractSpinBox*>(pWatched) || qobject_cast<QLineEdit*>(pWatched))
            return false;
        if (!pEvent->isAutoRepeat())
            OnRedo();
        return true;
    default:
        return false;
    }
}

bool CScriptRecordDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pEvent->type() == QEvent::KeyPress && HandleKey(pWatched, static_cast<QKeyEvent*>(pEvent)))
        return true;
    return QDialog::eventFilter(pWatched, pEvent);
}

void CScriptRecordDlg::keyPressEvent(QKeyEvent* pEvent) {
    if (!HandleKey(this, pEvent))
        QDialog::keyPressEvent(pEvent);
}

// Shows one of three states: no script, no row left, or the current row. IsEmpty is asked first,
// because an empty script has no current row either and would otherwise be reported as finished.
void CScriptRecordDlg::ShowRow() {
    m_pProgress->setText(ScriptProgressText(m_cursor.Counts()));
    QFont large = font();
    // A window font of 10 points gives 22 points for the text to be read. Messages shown in its
    // place keep the normal size.
    large.setPointSizeF(font().pointSizeF() * 2.2);
    const ScriptRow* pRow = m_cursor.Current();
    m_pText->setFont(pRow ? large : font());
    if (m_cursor.IsEmpty()) {
        // The path is filled in here, and the result is later appended rather than passed through
        // arg() again, so a "%1" within a path stays as it is.
        const QString strMake =
            tr("Make one from a table of OIDs, groups and texts (as Import Table reads it) with\n\n"
               "lexmora-cli script \"%1\" --from TABLE\n\nand open this window again.")
                .arg(QDir::toNativeSeparators(m_strProjectFile));
        m_pRowInfo->setText(tr("No script"));
        m_pText->setText(
            m_strScriptProblem.isEmpty()
                ? tr("This project has no script yet: the texts to say, one for each OID.") +
                      u'\n' + strMake
                : tr("The script cannot be read: %1").arg(m_strScriptProblem) + u'\n' + strMake);
        m_pNext->clear();
        return;
    }
    if (!pRow) {
        m_pRowInfo->clear();
        m_pText->setText(tr("Every row of the script is recorded or skipped."));
        m_pNext->setText(tr("Back shows the last row again."));
        return;
    }
    QString strInfo = tr("OID %1, group %2: %3")
                          .arg(ProjectFolder::OidDigits(pRow->nOid), GroupLetter(pRow->group),
                               ScriptStateText(pRow->state));
    // Looks for the file itself and not at the row's state: a sound can be there for a row that
    // the script still lists as to be recorded.
    if (QFileInfo::exists(CTakeRecorder::TargetFile(m_strFolder, pRow->nOid, pRow->group)))
        strInfo +=
            QStringLiteral("  ") + tr("(%1 is there: Keep replaces it)").arg(SoundOfRow(*pRow));
    m_pRowInfo->setText(strInfo);
    m_pText->setText(pRow->strText);
    const ScriptRow* pNext = m_cursor.Following();
    m_pNext->setText(pNext ? tr("Next: %1").arg(pNext->strText)
                           : tr("This is the last row left to record."));
}

// Derives the buttons from the take and the row, and so has to run after either changes. With a
// take running, only Stop and Redo are on; with one waiting, Keep and Redo.
void CScriptRecordDlg::ShowButtons() {
    const bool bRunning = m_pCapture->IsTakeRunning();
    const bool bHeld = m_pCapture->HasTake();
    const bool bRow = m_cursor.Current() != nullptr;
    m_pRecord->setText(bRunning ? tr("Stop (Space)") : tr("Record (Space)"));
    // Once Stop was pressed the button stays off until the take has ended. Starting needs a row, a
    // working capture and no waiting take.
    m_pRecord->setEnabled(bRunning ? !m_pCapture->IsStopping()
                                   : bRow && !bHeld && m_pCapture->IsCapturing());
    m_pKeep->setEnabled(bHeld && bRow);
    m_pRedo->setEnabled(bHeld || bRunning);
    // A take is kept or dropped before the window leaves its row.
    m_pSkip->setEnabled(bRow && !bHeld && !bRunning);
    m_pBack->setEnabled(m_cursor.CanGoBack() && !bHeld && !bRunning);
    m_cbDevices->setEnabled(!bHeld && !bRunning);
}

void CScriptRecordDlg::SetStatus(const QString& strText) {
    m_strStatus = strText;
    m_pStatus->setText(strText);
}

// Gives the sentence for a window with no take in hand, the most pressing case first: a missing
// capture, then no row left, then how to record. With no row left it is empty, and Sentences drops
// it.
QString CScriptRecordDlg::ReadyText() const {
    // Whatever the author does, a capture that is gone stays named.
    if (!m_pCapture->IsCapturing())
        return m_strNoCapture;
    if (!m_cursor.Current())
        return QString();
    if (m_pVoice->isChecked())
        return tr("Say the text: the take starts by itself and ends after the quiet time. Space "
                  "records by hand.");
    return tr("Space records the text above.");
}

void CScriptRecordDlg::OnRecordOrStop() {
    if (m_pCapture->IsTakeRunning()) {
        // The take may end within this call or later, once its last sound is in. TakeEnded reports
        // it either way; the refresh here shows the stopping state meanwhile.
        m_pCapture->Stop();
        ShowButtons();
        return;
    }
    if (m_pCapture->HasTake()) {
        SetStatus(tr("Enter keeps the take, Backspace drops it."));
        return;
    }
    // Without a capture the status line says why already.
    if (!m_cursor.Current() || !m_pCapture->IsCapturing())
        return;
    // Playback ends before the take begins, so that the microphone does not pick it up.
    StopPlaying();
    m_pCapture->Start();
}

void CScriptRecordDlg::OnTakeStarted() {
    // A take started by voice does not pass through OnRecordOrStop, so playback is stopped here as
    // well.
    StopPlaying();
    // Called directly to show "Recording (00:00)" at once instead of at the next tick.
    OnTimer();
    ShowButtons();
}

void CScriptRecordDlg::OnTakeEnded(bool bHeld, const QString& strWhy) {
    // The capture has already set its state when it emits the signal, so the buttons can be read
    // from it here.
    ShowButtons();
    if (!bHeld) {
        SetStatus(Sentences({strWhy, ReadyText()}));
        return;
    }
    // Stands when playback is off; otherwise PlayTake replaces it with its own message.
    SetStatus(tr("Enter keeps the take, Backspace drops it."));
    PlayTake();
}

void CScriptRecordDlg::OnCaptureEnded(const QString& strWhy) {
    // Kept for ReadyText, so that later actions go on naming the reason until a device is opened.
    m_strNoCapture = strWhy;
    SetStatus(strWhy);
    ShowButtons();
}

// Stores the take first and marks the row after it, so that a row is not marked recorded when its
// sound could not be written.
void CScriptRecordDlg::OnKeep() {
    const ScriptRow* pRow = m_cursor.Current();
    if (!pRow || !m_pCapture->HasTake())
        return;
    StopPlaying();
    // pRow points into the cursor's script, which MarkRecorded replaces with one freshly read. The
    // copy stays valid.
    const ScriptRow row = *pRow;
    QStringList done{tr("%1 kept.").arg(SoundOfRow(row))};
    // The callback runs after the file is stored and before voice activation listens again, so
    // trimming is finished before a new take can begin.
    const TakeStored result = m_pCapture->Keep(m_strFolder, row.nOid, row.group, [&] {
        if (m_pTrim->isChecked())
            done.append(TakeTrimText(TrimStoredTake(m_strFolder, row.nOid, row.group)));
    });
    // The cursor stays on the row, but the capture has let the take go: the author has to record
    // it again.
    if (result != TakeStored::Stored) {
        SetStatus(TakeStoredText(
            result, CTakeRecorder::TargetFile(m_strFolder, row.nOid, row.group), QString()));
        ShowButtons();
        return;
    }
    m_bKept = true;
    // A failure here does not undo the stored sound. The cursor moves on all the same, and the
    // reason joins the status line.
    if (const Result marked = m_cursor.MarkRecorded(); !marked)
        done.append(tr("The script could not be written: %1").arg(marked.strError));
    ShowRow();
    ShowButtons();
    done.append(ReadyText());
    SetStatus(Sentences(done));
}

void CScriptRecordDlg::OnRedo() {
    // Also lets a running take be thrown away without stopping it first.
    if (!m_pCapture->HasTake() && !m_pCapture->IsTakeRunning())
        return;
    StopPlaying();
    m_pCapture->Drop();
    ShowButtons();
    // ReadyText is asked after Drop, when the window is ready for the next take.
    SetStatus(Sentences({tr("The take was dropped."), ReadyText()}));
}

void CScriptRecordDlg::OnSkip() {
    const ScriptRow* pRow = m_cursor.Current();
    if (!pRow || m_pCapture->HasTake() || m_pCapture->IsTakeRunning())
        return;
    const ScriptRow row = *pRow;
    // The sentence is chosen before Skip, which moves the cursor to another row and may change
    // this row's state.
    QStringList done{row.state == ScriptState::Recorded
                         ? tr("OID %1 stays recorded.").arg(ProjectFolder::OidDigits(row.nOid))
                         : tr("OID %1 skipped.").arg(ProjectFolder::OidDigits(row.nOid))};
    if (const Result skipped = m_cursor.Skip(); !skipped)
        done.append(tr("The script could not be written: %1").arg(skipped.strError));
    ShowRow();
    ShowButtons();
    done.append(ReadyText());
    SetStatus(Sentences(done));
}

void CScriptRecordDlg::OnBack() {
    // Back() stands last because it moves the cursor: it must not run while a take still belongs
    // to the present row.
    if (m_pCapture->HasTake() || m_pCapture->IsTakeRunning() || !m_cursor.Back())
        return;
    ShowRow();
    ShowButtons();
    SetStatus(ReadyText());
}

void CScriptRecordDlg::OnDeviceChanged() {
    const int nDevice = m_cbDevices->currentIndex();
    if (nDevice < 0 || m_pCapture->HasTake() || m_pCapture->IsTakeRunning())
        return;
    // Stored before the device is opened, so the choice is remembered even if opening fails.
    StoreRecordSetting("Devices", nDevice);
    // Empty while a capture runs; otherwise the reason that ReadyText shows.
    m_strNoCapture = m_pCapture->Open(nDevice) ? QString() : m_pCapture->WhyNot();
    SetStatus(ReadyText());
    ShowButtons();
}

// Serves all the option controls: a change to one stores every option and passes the voice limits
// on. "RecordLimit" is read from the settings, since this window has no control for it.
void CScriptRecordDlg::OnOptionChanged() {
    StoreRecordSetting("PlayTakes", m_pPlayBack->isChecked() ? 1 : 0);
    StoreTrimTakesSetting(m_pTrim->isChecked());
    StoreRecordSetting("ScriptVoice", m_pVoice->isChecked() ? 1 : 0);
    StoreRecordSetting("StartLimit", m_pStartLimit->value());
    StoreRecordSetting("StopLimit", m_pStopLimit->value());
    m_pCapture->SetVoice(m_pVoice->isChecked(), m_pStartLimit->value(), m_pStopLimit->value(),
                         RecordSetting("RecordLimit", 1));
    if (!m_pPlayBack->isChecked())
        StopPlaying();
    // While a take runs or waits, the status line tells the author what to do with it and is left
    // alone.
    if (m_pCapture->IsCapturing() && !m_pCapture->HasTake() && !m_pCapture->IsTakeRunning())
        SetStatus(ReadyText());
}

void CScriptRecordDlg::OnTimer() {
    if (m_pCapture->IsTakeRunning() && !m_pCapture->IsStopping()) {
        const qint64 nElapsed = m_pCapture->ElapsedSeconds();
        // Minutes and seconds are padded to two digits: 75 seconds are shown as 01:15.
        SetStatus(tr("Recording (%1:%2). Space stops, Backspace drops the take.")
                      .arg(nElapsed / 60, 2, 10, QLatin1Char('0'))
                      .arg(nElapsed % 60, 2, 10, QLatin1Char('0')));
    }
    // m_bPlaying is still set although nothing plays any more, so the take has played to its end.
    // StopPlaying clears the flag itself and does not lead here.
    if (m_bPlaying && !m_preview.IsPlaying()) {
        m_bPlaying = false;
        if (m_pCapture->HasTake())
            SetStatus(tr("Enter keeps the take, Backspace drops it."));
    }
}

// Plays the held take from its MP3 file. Opening, decoding and playing can each fail; the first
// failure goes to the status line, and the take still waits to be kept or dropped.
void CScriptRecordDlg::PlayTake() {
    if (!m_pPlayBack->isChecked())
        return;
    QFile file(m_pCapture->TakeFile());
    QByteArray samples;
    Result played = file.open(QIODevice::ReadOnly) ? CSoundPreview::Decode(file.readAll(), &samples)
                                                   : Result::Fail(file.errorString());
    if (played)
        played = m_preview.Play(samples);
    if (!played) {
        SetStatus(tr("The take cannot be played back (%1). Enter keeps it, Backspace drops it.")
                      .arg(played.strError));
        return;
    }
    m_bPlaying = true;
    SetStatus(tr("Playing the take back. Enter keeps it, Backspace drops it."));
}

void CScriptRecordDlg::StopPlaying() {
    if (!m_bPlaying)
        return;
    m_bPlaying = false;
    m_preview.Stop();
}

// Close, Escape and the window's own close button all end here. Returning early leaves the window
// open with the take still waiting or running.
void CScriptRecordDlg::done(int nResult) {
    if (!m_bClosed && (m_pCapture->HasTake() || m_pCapture->IsTakeRunning()) &&
        Prompts().AskYesNo(this, tr("The take was not kept. Close the window and drop it?"),
                           LexmoraMessageTitle()) != IUserPrompts::Answer::Yes)
        return;
    // Set once the author has agreed, so that a second call does not ask again.
    m_bClosed = true;
    m_pTimer->stop();
    StopPlaying();
    // Drops whatever take is left and ends the reports, so no signal reaches the window after it
    // has closed.
    m_pCapture->Close();
    QDialog::done(nResult);
}
