#include "authoring/app/PlayerView.h"

#include "authoring/player/SoundPlayer.h"
#include "platform/Corvex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLibrary>
#include <QMetaObject>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

namespace {

// The player library's entry points, or why there are none.
struct PlayerLibrary {
    CreateSoundPlayerFunction pCreate = nullptr;
    HasSoundOutputFunction pHasSoundOutput = nullptr;
    QString strError;
};

// Loaded once, at the first question: Qt Multimedia and what it brings are not loaded by a start
// that plays nothing. The library stays loaded to the very end, also while Qt takes its libraries
// down at exit: the players it makes run its code, and the sound libraries it brought keep their
// buffers for the process's life.
const PlayerLibrary& LoadPlayerLibrary() {
    static const PlayerLibrary library = [] {
        PlayerLibrary loaded;
        const QString strFile = Corvex::GetAppFilePath() + QLatin1String(kSoundPlayerLibrary);
        QLibrary file(strFile);
        file.setLoadHints(QLibrary::PreventUnloadHint);
        if (file.load()) {
            loaded.pCreate =
                reinterpret_cast<CreateSoundPlayerFunction>(file.resolve(kCreateSoundPlayerSymbol));
            loaded.pHasSoundOutput =
                reinterpret_cast<HasSoundOutputFunction>(file.resolve(kHasSoundOutputSymbol));
        }
        if (loaded.pCreate && loaded.pHasSoundOutput)
            return loaded;
        loaded.pCreate = nullptr;
        loaded.pHasSoundOutput = nullptr;
        loaded.strError = QFileInfo::exists(strFile)
                              ? QCoreApplication::translate(
                                    "CPlayerView", "The sound player library %1 cannot be used: %2")
                                    .arg(strFile, file.errorString())
                              : QCoreApplication::translate(
                                    "CPlayerView", "The sound player library %1 is missing.")
                                    .arg(strFile);
        return loaded;
    }();
    return library;
}

} // namespace

CPlayerView::CPlayerView(QWidget* pParent) : QWidget(pParent) {
    setFixedSize(270, 25);
    setAutoFillBackground(true);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(2);
    m_pPlay = new QToolButton(this);
    m_pPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_pStop = new QToolButton(this);
    m_pStop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    m_pPosition = new QSlider(Qt::Horizontal, this);
    pLayout->addWidget(m_pPlay);
    pLayout->addWidget(m_pStop);
    pLayout->addWidget(m_pPosition, 1);

    if (const CreateSoundPlayerFunction pCreate = LoadPlayerLibrary().pCreate) {
        SoundPlayerEvents events;
        events.duration = [this](qint64 nDuration) {
            m_pPosition->setRange(0, static_cast<int>(nDuration));
        };
        events.position = [this](qint64 nPosition) {
            if (!m_pPosition->isSliderDown())
                m_pPosition->setValue(static_cast<int>(nPosition));
        };
        events.stateChanged = [this] { UpdateState(); };
        events.ended = [this] { Q_EMIT Ended(); };
        // The player has stopped: empty, never stuck.
        events.failed = [this](const QString& strReason) {
            m_pPosition->setValue(0);
            UpdateState();
            Q_EMIT Failed(strReason);
        };
        m_pPlayer.reset(pCreate(events));
    }

    connect(m_pPlay, &QToolButton::clicked, this, [this] {
        if (!m_pPlayer)
            return;
        if (m_pPlayer->IsPlaying())
            m_pPlayer->Pause();
        else if (!m_strFile.isEmpty())
            m_pPlayer->Resume();
    });
    connect(m_pStop, &QToolButton::clicked, this, [this] { Stop(); });
    connect(m_pPosition, &QSlider::sliderMoved, this, [this](int nPosition) {
        if (m_pPlayer)
            m_pPlayer->SetPosition(nPosition);
    });
    UpdateState();
}

// Out of line: the player's class is only declared in the header.
CPlayerView::~CPlayerView() = default;

void CPlayerView::Play(const QString& strFile) {
    Stop();
    m_strFile = strFile;
    m_pPosition->setValue(0);
    // A missing sound and a missing player are reported once the caller is back in the event
    // loop, as the player reports a file it cannot read.
    QString strReason;
    if (!QFileInfo(strFile).isFile())
        strReason = QCoreApplication::translate("CPlayerView", "%1 is not there.")
                        .arg(QDir::toNativeSeparators(strFile));
    else if (!m_pPlayer)
        strReason = LoadPlayerLibrary().strError;
    if (!strReason.isEmpty()) {
        m_strFile.clear();
        UpdateState();
        QMetaObject::invokeMethod(
            this, [this, strReason] { Q_EMIT Failed(strReason); }, Qt::QueuedConnection);
        return;
    }
    m_pPlayer->Play(strFile);
    UpdateState();
}

void CPlayerView::Stop() {
    if (m_pPlayer)
        m_pPlayer->Stop();
}

bool CPlayerView::HasSoundOutput() {
    const HasSoundOutputFunction pHasSoundOutput = LoadPlayerLibrary().pHasSoundOutput;
    return pHasSoundOutput && pHasSoundOutput();
}

bool CPlayerView::IsPlaying() const {
    return m_pPlayer && m_pPlayer->IsPlaying();
}

void CPlayerView::UpdateState() {
    m_pPlay->setIcon(
        style()->standardIcon(IsPlaying() ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    m_pPlay->setEnabled(!m_strFile.isEmpty());
    m_pStop->setEnabled(!m_strFile.isEmpty());
}
