#include "authoring/app/PlayerView.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QAudioDevice>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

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

    m_pPlayer = new QMediaPlayer(this);
    m_pOutput = new QAudioOutput(this);
    m_pPlayer->setAudioOutput(m_pOutput);

    connect(m_pPlay, &QToolButton::clicked, this, [this] {
        if (m_pPlayer->playbackState() == QMediaPlayer::PlayingState)
            m_pPlayer->pause();
        else if (!m_strFile.isEmpty())
            m_pPlayer->play();
    });
    connect(m_pStop, &QToolButton::clicked, m_pPlayer, &QMediaPlayer::stop);
    connect(m_pPlayer, &QMediaPlayer::durationChanged, this, [this](qint64 nDuration) {
        m_pPosition->setRange(0, static_cast<int>(nDuration));
    });
    connect(m_pPlayer, &QMediaPlayer::positionChanged, this, [this](qint64 nPosition) {
        if (!m_pPosition->isSliderDown())
            m_pPosition->setValue(static_cast<int>(nPosition));
    });
    connect(m_pPosition, &QSlider::sliderMoved, m_pPlayer, [this](int nPosition) { m_pPlayer->setPosition(nPosition); });
    connect(m_pPlayer, &QMediaPlayer::playbackStateChanged, this, &CPlayerView::UpdateState);
    // A file the player cannot read, or no sound server: stopped and empty, never stuck.
    connect(m_pPlayer, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& strReason) {
        m_pPlayer->stop();
        m_pPosition->setValue(0);
        UpdateState();
        Q_EMIT Failed(strReason);
    });
    connect(m_pPlayer, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia)
            Q_EMIT Ended();
    });
    UpdateState();
}

CPlayerView::~CPlayerView() {
    m_pPlayer->stop();
}

void CPlayerView::Play(const QString& strFile) {
    m_pPlayer->stop();
    m_strFile = strFile;
    m_pPosition->setValue(0);
    if (!QFileInfo(strFile).isFile()) {
        m_strFile.clear();
        UpdateState();
        return;
    }
    m_pPlayer->setSource(QUrl::fromLocalFile(strFile));
    m_pPlayer->play();
    UpdateState();
}

void CPlayerView::Stop() {
    m_pPlayer->stop();
}

bool CPlayerView::HasSoundOutput() {
    return !QMediaDevices::defaultAudioOutput().isNull();
}

bool CPlayerView::IsPlaying() const {
    return m_pPlayer->playbackState() == QMediaPlayer::PlayingState;
}

void CPlayerView::UpdateState() {
    m_pPlay->setIcon(style()->standardIcon(IsPlaying() ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    m_pPlay->setEnabled(!m_strFile.isEmpty());
    m_pStop->setEnabled(!m_strFile.isEmpty());
}
