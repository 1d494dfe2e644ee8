// Playing sounds through Qt Multimedia, in a library of its own that the program loads when it
// first plays a sound: Qt Multimedia brings some twenty more libraries (the sound server's
// client, decoders, Qt Network), which a start that plays nothing should not load.
#include "authoring/player/MediaSoundPlayer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QUrl>

CMediaSoundPlayer::CMediaSoundPlayer(SoundPlayerEvents events) : m_events(std::move(events)) {
    m_player.setAudioOutput(&m_output);
    QObject::connect(&m_player, &QMediaPlayer::durationChanged, &m_context,
                     [this](qint64 nDuration) {
                         if (m_events.duration)
                             m_events.duration(nDuration);
                     });
    QObject::connect(&m_player, &QMediaPlayer::positionChanged, &m_context,
                     [this](qint64 nPosition) {
                         if (m_events.position)
                             m_events.position(nPosition);
                     });
    QObject::connect(&m_player, &QMediaPlayer::playbackStateChanged, &m_context, [this] {
        if (m_events.stateChanged)
            m_events.stateChanged();
    });
    // A file the player cannot read, or no sound server: stopped, never stuck half-way.
    QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_context,
                     [this](QMediaPlayer::Error, const QString& strReason) {
                         m_player.stop();
                         if (m_events.failed)
                             m_events.failed(strReason);
                     });
    QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &m_context,
                     [this](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::EndOfMedia && m_events.ended)
                             m_events.ended();
                     });
}

CMediaSoundPlayer::~CMediaSoundPlayer() {
    // The owner is going: nothing more is reported to it, also not while the player is taken
    // down.
    QObject::disconnect(&m_player, nullptr, &m_context, nullptr);
    m_player.stop();
}

void CMediaSoundPlayer::Play(const QString& strFile) {
    m_player.stop();
    m_player.setSource(QUrl::fromLocalFile(strFile));
    m_player.play();
}

void CMediaSoundPlayer::Pause() {
    m_player.pause();
}

void CMediaSoundPlayer::Resume() {
    m_player.play();
}

void CMediaSoundPlayer::Stop() {
    m_player.stop();
}

void CMediaSoundPlayer::SetPosition(qint64 nMs) {
    m_player.setPosition(nMs);
}

bool CMediaSoundPlayer::IsPlaying() const {
    return m_player.playbackState() == QMediaPlayer::PlayingState;
}

extern "C" Q_DECL_EXPORT ISoundPlayer* LexmoraCreateSoundPlayer(const SoundPlayerEvents& events) {
    return new CMediaSoundPlayer(events);
}

extern "C" Q_DECL_EXPORT bool LexmoraHasSoundOutput() {
    return !QMediaDevices::defaultAudioOutput().isNull();
}
