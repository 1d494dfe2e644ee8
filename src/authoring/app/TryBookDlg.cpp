/*
 * Opens a book and shows, for an OID and a choice of first or second sound, what the pen would do,
 * and plays it. FindPenSound answers for both the status text and the playing, so the two agree.
 * The OID box is the centre: choosing a list row sets the box, and a change of the box selects the
 * row in turn with the list's signals blocked. m_bOpen is set only once the file has been opened
 * and read, and guards the handlers that use the reader. While a sound plays, a timer polls for
 * its end.
 */
#include "authoring/app/TryBookDlg.h"

#include "authoring/project/TextHelpers.h"
#include "package/PenLookup.h"
#include "platform/SafeFile.h"
#include "shared/ui/UserPrompts.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace {

// OID 12 becomes "00012", then a tab and the size.
QString OidListText(int nOid, std::uint32_t nLength) {
    return QStringLiteral("%1\t%2").arg(nOid, 5, 10, QLatin1Char('0')).arg(FormatSizeText(nLength));
}

} // namespace

CTryBookDlg::CTryBookDlg(QWidget* pParent) : QDialog(pParent) {
    setObjectName(QStringLiteral("TryBook"));
    setWindowTitle(tr("Try the Book"));
    auto* pLayout = new QGridLayout(this);

    m_pBookLabel = new QLabel(this);
    m_pBookLabel->setObjectName(QStringLiteral("book"));
    // Plain text, so that characters in a file name that look like markup are shown as they are.
    m_pBookLabel->setTextFormat(Qt::PlainText);
    auto* pOpen = new QPushButton(tr("Open..."), this);
    pOpen->setObjectName(QStringLiteral("open"));
    // With autoDefault on, Enter on a focused button would press it; off, the key reaches
    // keyPressEvent below and plays the OID. Play and Stop are set the same way.
    pOpen->setAutoDefault(false);
    pLayout->addWidget(m_pBookLabel, 0, 0, 1, 2);
    pLayout->addWidget(pOpen, 0, 2);

    pLayout->addWidget(new QLabel(tr("OID"), this), 1, 0);
    m_pOid = new QSpinBox(this);
    m_pOid->setObjectName(QStringLiteral("oid"));
    // The whole 16-bit range, not just the book's OIDs, so that one without a sound can be tried
    // too.
    m_pOid->setRange(0, 65535);
    pLayout->addWidget(m_pOid, 1, 1);

    m_pFirst = new QRadioButton(tr("First sound"), this);
    m_pFirst->setObjectName(QStringLiteral("first"));
    m_pFirst->setChecked(true);
    m_pSecond = new QRadioButton(tr("Second sound (group B)"), this);
    m_pSecond->setObjectName(QStringLiteral("second"));
    auto* pSounds = new QHBoxLayout;
    pSounds->addWidget(m_pFirst);
    pSounds->addWidget(m_pSecond);
    pLayout->addLayout(pSounds, 2, 0, 1, 3);

    m_pPlay = new QPushButton(tr("Play"), this);
    m_pPlay->setObjectName(QStringLiteral("play"));
    m_pPlay->setAutoDefault(false);
    m_pStop = new QPushButton(tr("Stop"), this);
    m_pStop->setObjectName(QStringLiteral("stop"));
    m_pStop->setAutoDefault(false);
    auto* pButtons = new QHBoxLayout;
    pButtons->addWidget(m_pPlay);
    pButtons->addWidget(m_pStop);
    pLayout->addLayout(pButtons, 1, 2);

    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("oids"));
    pLayout->addWidget(new QLabel(tr("OIDs in the book"), this), 3, 0, 1, 3);
    pLayout->addWidget(m_pList, 4, 0, 1, 3);

    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("status"));
    m_pStatus->setWordWrap(true);
    m_pStatus->setTextFormat(Qt::PlainText);
    pLayout->addWidget(m_pStatus, 5, 0, 1, 3);

    m_pTimer = new QTimer(this);
    m_pTimer->setInterval(50);
    connect(m_pTimer, &QTimer::timeout, this, &CTryBookDlg::OnPlayTick);
    connect(pOpen, &QPushButton::clicked, this, &CTryBookDlg::OnOpen);
    connect(m_pPlay, &QPushButton::clicked, this, &CTryBookDlg::OnPlay);
    connect(m_pStop, &QPushButton::clicked, this, &CTryBookDlg::OnStop);
    connect(m_pOid, &QSpinBox::valueChanged, this, &CTryBookDlg::OnOidChanged);
    // The two radio buttons exclude each other, so a switch in either direction toggles this one;
    // connecting the second as well would handle each switch twice.
    connect(m_pFirst, &QRadioButton::toggled, this, &CTryBookDlg::OnOidChanged);
    // A row number serves as an index into the reader's entries, which holds because OpenBook adds
    // the items in that order. The test also covers row -1, sent when the list loses its current
    // row.
    connect(m_pList, &QListWidget::currentRowChanged, this, [this](int nRow) {
        if (nRow >= 0 && nRow < m_reader.Entries().size())
            m_pOid->setValue(m_reader.Entries()[nRow].nOid);
    });
    connect(m_pList, &QListWidget::itemActivated, this, [this] { OnPlay(); });
    resize(420, 420);
    UpdateButtons();
}

CTryBookDlg::~CTryBookDlg() {
    m_preview.Stop();
}

// The previous book is given up before the new one is tried. After a failure the window shows the
// new name with the reason, and the controls stay disabled.
bool CTryBookDlg::OpenBook(const QString& strBook) {
    OnStop();
    m_bOpen = false;
    m_pList->clear();
    m_strBook = strBook;
    m_pBookLabel->setText(QFileInfo(strBook).fileName());
    m_pBookLabel->setToolTip(strBook);
    // The reader is given a raw pointer to this file and ReadSound uses it later, so the file
    // stays a member for as long as the book is open.
    m_pFile = std::make_unique<QFile>();
    if (const Result opened = OpenPlainFile(*m_pFile, strBook, QIODevice::ReadOnly); !opened) {
        SetStatus(opened.strError);
        UpdateButtons();
        return false;
    }
    if (!m_reader.Read(m_pFile.get())) {
        SetStatus(tr("%1 is no book the pen can read: %2")
                      .arg(QFileInfo(strBook).fileName(), m_reader.ErrorString()));
        UpdateButtons();
        return false;
    }
    m_bOpen = true;
    for (const PackageEntry& entry : m_reader.Entries())
        m_pList->addItem(OidListText(entry.nOid, entry.first.nLength));
    // In a book of a one-sound kind the choice goes back to the first sound; otherwise a second
    // sound chosen for an earlier book would stay selected on a disabled button.
    const bool bTwo = IsTwoSoundKind(m_reader.Header().kind);
    m_pSecond->setEnabled(bTwo);
    if (!bTwo)
        m_pFirst->setChecked(true);
    UpdateButtons();
    if (!m_reader.Entries().isEmpty())
        m_pOid->setValue(m_reader.Entries().front().nOid);
    // setValue() sends no signal when the box already holds that number, for instance when both
    // books begin with OID 1, and an empty book does not set it at all. The direct call describes
    // the OID in those cases too.
    OnOidChanged();
    return true;
}

QString CTryBookDlg::StatusText() const {
    return m_pStatus->text();
}

void CTryBookDlg::SetStatus(const QString& strText) {
    m_pStatus->setText(strText);
}

// Works the states out anew from m_bOpen and the preview, so it has to be called after either
// changes. The header's kind is asked only for an open book, as && stops before it otherwise.
void CTryBookDlg::UpdateButtons() {
    const bool bPlaying = m_preview.IsPlaying();
    m_pPlay->setEnabled(m_bOpen);
    m_pStop->setEnabled(bPlaying);
    m_pOid->setEnabled(m_bOpen);
    m_pList->setEnabled(m_bOpen);
    m_pFirst->setEnabled(m_bOpen);
    m_pSecond->setEnabled(m_bOpen && IsTwoSoundKind(m_reader.Header().kind));
}

void CTryBookDlg::OnOidChanged() {
    if (!m_bOpen)
        return;
    const int nOid = m_pOid->value();
    const PenSound found = FindPenSound(m_reader, nOid, m_pSecond->isChecked());
    switch (found.what) {
    case PenSound::What::Cover:
        SetStatus(tr("OID %1: the pen plays the cover (%2).")
                      .arg(nOid)
                      .arg(FormatSizeText(found.ref.nLength)));
        break;
    case PenSound::What::Sound:
        // Only a second sound asked for in a two-sound book, where the OID has none of its own,
        // gets this wording; every other sound found is described by the plain text below.
        if (m_pSecond->isChecked() && !found.bOwnSecond && IsTwoSoundKind(m_reader.Header().kind))
            SetStatus(tr("OID %1: the pen plays its only sound for the second sound too (%2).")
                          .arg(nOid)
                          .arg(FormatSizeText(found.ref.nLength)));
        else
            SetStatus(tr("OID %1: the pen plays its sound (%2).")
                          .arg(nOid)
                          .arg(FormatSizeText(found.ref.nLength)));
        break;
    case PenSound::What::None: {
        const auto [nBelow, nAbove] = NearestOids(m_reader, nOid);
        QStringList nearest;
        for (int n : {nBelow, nAbove}) {
            // A negative number means no neighbour on that side and is left out: with -1 and 10
            // the text says "nearest: 10".
            if (n >= 0)
                nearest.append(QString::number(n));
        }
        SetStatus(tr("OID %1: no sound, the pen stays silent (nearest: %2).")
                      .arg(nOid)
                      .arg(nearest.join(QStringLiteral(", "))));
        break;
    }
    }
    // The list follows the OID box without moving it again: the row of the sound the pen plays,
    // none for an OID it stays silent at or plays the cover for (the cover has no row).
    int nRow = -1;
    const QList<PackageEntry>& entries = m_reader.Entries();
    for (qsizetype i = 0; found.what == PenSound::What::Sound && i < entries.size(); ++i) {
        if (entries[i].nOid == nOid) {
            nRow = static_cast<int>(i);
            break;
        }
    }
    const QSignalBlocker blocker(m_pList);
    m_pList->setCurrentRow(nRow);
    if (nRow < 0)
        m_pList->clearSelection();
}

// Looks up, reads, decodes and starts the sound in turn. The first step that fails leaves its
// reason in the status and returns, with the timer still stopped and the buttons as OnStop() set
// them.
void CTryBookDlg::OnPlay() {
    if (!m_bOpen)
        return;
    OnStop();
    const int nOid = m_pOid->value();
    const PenSound found = FindPenSound(m_reader, nOid, m_pSecond->isChecked());
    // OnOidChanged() writes the text about the silence and the nearest OIDs. A cover is not caught
    // here and plays like a sound.
    if (found.what == PenSound::What::None) {
        OnOidChanged();
        return;
    }
    const std::optional<QByteArray> sound = m_reader.ReadSound(found.ref);
    if (!sound) {
        SetStatus(m_reader.ErrorString());
        return;
    }
    QByteArray samples;
    if (const Result decoded = CSoundPreview::Decode(*sound, &samples); !decoded) {
        SetStatus(tr("OID %1: %2").arg(nOid).arg(decoded.strError));
        return;
    }
    if (const Result started = m_preview.Play(samples); !started) {
        SetStatus(started.strError);
        return;
    }
    // The length is given in seconds with one decimal: 2340 milliseconds show as 2.3.
    SetStatus(tr("OID %1: playing (%2 s).")
                  .arg(nOid)
                  .arg(QString::number(
                      static_cast<double>(CSoundPreview::Milliseconds(samples)) / 1000, 'f', 1)));
    // Started only after Play() has succeeded, so OnPlayTick does not replace a failure's reason
    // with the OID's description.
    m_pTimer->start();
    UpdateButtons();
}

// Also called when nothing is playing, by OpenBook and OnPlay, to start from a quiet state.
void CTryBookDlg::OnStop() {
    m_pTimer->stop();
    m_preview.Stop();
    UpdateButtons();
}

// Does nothing while the sound lasts. The first tick after its end stops the timer, puts the OID's
// description back in place of the "playing" text and disables Stop.
void CTryBookDlg::OnPlayTick() {
    if (m_preview.IsPlaying())
        return;
    m_pTimer->stop();
    m_preview.Stop();
    OnOidChanged();
    UpdateButtons();
}

// The dialog starts in the folder of the book last tried, even one that failed to open, since
// OpenBook stores the path first. Cancelling leaves the open book and a playing sound alone.
void CTryBookDlg::OnOpen() {
    const QString strBook =
        Prompts().OpenFile(this, tr("Books (*.dab *.das *.DAB *.DAS)|*.dab;*.das;*.DAB;*.DAS||"),
                           QFileInfo(m_strBook).absolutePath());
    if (!strBook.isEmpty())
        OpenBook(strBook);
}

void CTryBookDlg::keyPressEvent(QKeyEvent* pEvent) {
    // Enter plays the OID typed, as the pen would on a touch; it never closes the window.
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        OnPlay();
        return;
    }
    // Other keys keep QDialog's handling, such as Escape closing the window.
    QDialog::keyPressEvent(pEvent);
}
