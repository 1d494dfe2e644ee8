#pragma once

#include "authoring/player/SoundPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>

// The sound player on Qt Multimedia, inside the library the program loads at its first sound.
class CMediaSoundPlayer : public ISoundPlayer {
public:
    explicit CMediaSoundPlayer(SoundPlayerEvents events);
    ~CMediaSoundPlayer() override;

    void Play(const QString& strFile) override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    void SetPosition(qint64 nMs) override;
    bool IsPlaying() const override;

private:
    SoundPlayerEvents m_events;
    QAudioOutput m_output; // made before the player that plays on it, so it goes after it
    QMediaPlayer m_player;
    QObject m_context; // the receiver of the player's signals while the events may be called
};
