#pragma once

#include <QWidget>

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QSlider;
class QToolButton;

// A small player for one sound: play/pause, stop and a position bar, 270 × 25 pixels. A file that
// cannot be played, or a desktop without a sound server, leaves it stopped and empty.
class CPlayerView : public QWidget {
    Q_OBJECT
public:
    explicit CPlayerView(QWidget* pParent);
    ~CPlayerView() override;

    // Opens the file and starts playing it.
    void Play(const QString& strFile);
    QString File() const { return m_strFile; }
    bool IsPlaying() const;

private:
    void UpdateState();

    QString m_strFile;
    QMediaPlayer* m_pPlayer = nullptr;
    QAudioOutput* m_pOutput = nullptr;
    QToolButton* m_pPlay = nullptr;
    QToolButton* m_pStop = nullptr;
    QSlider* m_pPosition = nullptr;
};
