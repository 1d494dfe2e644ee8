#pragma once

#include <QWidget>

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QSlider;
class QToolButton;

// A small player for one sound: play/pause, stop and a position bar, 270 × 25 pixels. A file that
// cannot be played leaves it stopped and empty, and says why through Failed.
class CPlayerView : public QWidget {
    Q_OBJECT
public:
    explicit CPlayerView(QWidget* pParent);
    ~CPlayerView() override;

    // Whether the desktop has a sound output to play on (no sound server: none).
    static bool HasSoundOutput();

    // Opens the file and starts playing it.
    void Play(const QString& strFile);
    void Stop();
    QString File() const { return m_strFile; }
    bool IsPlaying() const;

Q_SIGNALS:
    void Ended();                            // the sound played to its end
    void Failed(const QString& strReason); // the sound cannot be played

private:
    void UpdateState();

    QString m_strFile;
    QMediaPlayer* m_pPlayer = nullptr;
    QAudioOutput* m_pOutput = nullptr;
    QToolButton* m_pPlay = nullptr;
    QToolButton* m_pStop = nullptr;
    QSlider* m_pPosition = nullptr;
};
