/*
 * Asks for an OID, a text, a voice and a speed, plays the spoken text on request and accepts the
 * input once it passes the checks. The members are copied to the controls when the dialog is
 * shown, and Listen and Store copy the controls back; the checks read the members, so that copy
 * has to come first. One reason line serves the OID check, the speech check and the player's
 * failures, and an empty reason stands for success.
 */
#include "authoring/app/SpeakDlg.h"

#include "authoring/app/PlayerView.h"
#include "authoring/project/ProjectFolder.h"
#include "shared/IniFile.h"
#include "shared/ui/DigitsValidator.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

CSpeakDlg::CSpeakDlg(const SoundEncoding& encoding, QWidget* pParent)
    : QDialog(pParent), m_encoding(encoding) {
    setObjectName(QStringLiteral("SpeakDlg"));
    setWindowTitle(tr("Speak a text"));
    m_pOid = new QLineEdit;
    m_pOid->setObjectName(QStringLiteral("Oid"));
    m_pOid->setValidator(new CDigitsValidator(5, m_pOid));
    m_pText = new QPlainTextEdit;
    m_pText->setObjectName(QStringLiteral("Text"));
    // Tab leaves the text box for the next control instead of typing a tab into the text.
    m_pText->setTabChangesFocus(true);
    m_pVoice = new QComboBox;
    m_pVoice->setObjectName(QStringLiteral("Voice"));
    // Each with the voice espeak-ng speaks the language with here.
    m_pVoice->addItem(tr("Mandarin"), SpeechVoiceNamed(QStringLiteral("cmn")));
    m_pVoice->addItem(tr("Cantonese"), SpeechVoiceNamed(QStringLiteral("yue")));
    m_pVoice->addItem(tr("English"), SpeechVoiceNamed(QStringLiteral("en")));
    m_pSpeed = new QSpinBox;
    m_pSpeed->setObjectName(QStringLiteral("Speed"));
    m_pSpeed->setRange(kSlowestSpeech, kFastestSpeech);
    m_pSpeed->setSuffix(tr(" words a minute"));
    m_pReason = new QLabel;
    m_pReason->setObjectName(QStringLiteral("Reason"));
    m_pReason->setWordWrap(true);
    m_pPlayer = new CPlayerView(this);
    m_pPlayer->setObjectName(QStringLiteral("Player"));
    m_pPlayer->setFixedSize(270, 25);
    connect(m_pPlayer, &CPlayerView::Failed, this, &CSpeakDlg::ShowReason);
    connect(m_pOid, &QLineEdit::textChanged, this, &CSpeakDlg::OnOidEdited);

    auto* pForm = new QFormLayout;
    pForm->addRow(tr("OID:"), m_pOid);
    pForm->addRow(tr("Voice:"), m_pVoice);
    pForm->addRow(tr("Speed:"), m_pSpeed);
    pForm->addRow(tr("Text:"), m_pText);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_pListen = pButtons->addButton(tr("Listen"), QDialogButtonBox::ActionRole);
    m_pListen->setObjectName(QStringLiteral("Listen"));
    pButtons->button(QDialogButtonBox::Ok)->setText(tr("Store"));
    pButtons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("Store"));
    // Store goes through OnOK rather than straight to accept(), so that a failed check can keep
    // the dialog open.
    connect(pButtons, &QDialogButtonBox::accepted, this, &CSpeakDlg::OnOK);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pListen, &QPushButton::clicked, this, &CSpeakDlg::OnListen);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(m_pPlayer);
    pLayout->addWidget(m_pReason);
    pLayout->addWidget(pButtons);
    resize(460, 360);
}

// The player is a child widget and is destroyed after m_listened, which goes with the members.
// Stopping it here keeps it from playing a sound whose owner is already gone.
CSpeakDlg::~CSpeakDlg() {
    m_pPlayer->Stop();
}

// Filling the controls here lets the caller set the members after construction. The cursor starts
// in the OID box when no OID was proposed, otherwise in the text.
void CSpeakDlg::showEvent(QShowEvent* pEvent) {
    UpdateControlsFromData();
    QDialog::showEvent(pEvent);
    (m_strOid.isEmpty() ? static_cast<QWidget*>(m_pOid) : m_pText)->setFocus();
}

void CSpeakDlg::UpdateDataFromControls() {
    m_strOid = m_pOid->text();
    m_strText = m_pText->toPlainText();
    m_strVoice = m_pVoice->currentData().toString();
    m_nSpeed = m_pSpeed->value();
}

void CSpeakDlg::UpdateControlsFromData() {
    {
        // The members' reason is shown as it stands.
        const QSignalBlocker blocker(m_pOid);
        m_pOid->setText(m_strOid);
    }
    m_pText->setPlainText(m_strText);
    // findData() gives -1 for a voice that is not offered; the first entry, Mandarin, is chosen
    // then.
    const int nVoice = m_pVoice->findData(m_strVoice);
    m_pVoice->setCurrentIndex(nVoice >= 0 ? nVoice : 0);
    m_pSpeed->setValue(m_nSpeed);
    m_pReason->setText(m_strReason);
}

QString CSpeakDlg::OidProblem() const {
    return tr("The OID must be a number from 1 to %1.").arg(ProjectFolder::kLastOid);
}

// Reports one problem at a time, the OID first: with a bad OID and an unusable text, the text's
// reason appears only after the OID is corrected.
QString CSpeakDlg::Problem() const {
    if (!ProjectFolder::IsSoundOid(ParseLeadingInt(m_strOid)))
        return OidProblem();
    return SpeechProblem(m_strText, m_strVoice, m_nSpeed);
}

void CSpeakDlg::ShowReason(const QString& strReason) {
    m_strReason = strReason;
    m_pReason->setText(strReason);
}

void CSpeakDlg::OnOidEdited(const QString& strOid) {
    // An OID that will do takes its reason away at once; one that will not says so as it is
    // typed (an emptied box keeps what was shown: the user is typing another OID). The reasons
    // about the text stay until Listen or Store.
    const QString strOidProblem = OidProblem();
    if (ProjectFolder::IsSoundOid(ParseLeadingInt(strOid))) {
        // The label's own text tells which kind of reason is showing. The comparison works because
        // both sides come from OidProblem(); a reason worded elsewhere would not be cleared here.
        if (m_pReason->text() == strOidProblem)
            ShowReason(QString());
    } else if (!strOid.isEmpty()) {
        ShowReason(strOidProblem);
    }
}

// The OID is not checked, so a text can be heard before one is typed.
void CSpeakDlg::OnListen() {
    UpdateDataFromControls();
    // Playback ends before MakeSound puts the new sound into m_listened, which the player may
    // still be using.
    m_pPlayer->Stop();
    ImportItem item;
    item.strText = m_strText;
    item.strVoice = m_strVoice;
    item.nSpeed = m_nSpeed;
    QString strReason = SpeechProblem(m_strText, m_strVoice, m_nSpeed);
    if (strReason.isEmpty()) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const Result made = MakeSound(item, m_encoding, &m_listened);
        QGuiApplication::restoreOverrideCursor();
        strReason = made.strError;
    }
    // Shown even when empty, which clears an older reason. It comes before Play() so that a
    // failure the player reports while starting is not wiped out.
    ShowReason(strReason);
    if (strReason.isEmpty())
        m_pPlayer->Play(m_listened.Path());
}

void CSpeakDlg::OnOK() {
    UpdateDataFromControls();
    // ShowReason() also sets m_strReason, which decides on the next line whether the dialog
    // closes.
    ShowReason(Problem());
    if (m_strReason.isEmpty())
        accept();
}
