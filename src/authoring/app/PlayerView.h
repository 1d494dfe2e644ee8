#pragma once

#include <QWidget>

#include <memory>

class ISoundPlayer;
class QSlider;
class QToolButton;

// A small player for one sound: play/pause, stop and a position bar, 270 × 25 pixels. A file that
// cannot be played leaves it stopped and empty, and says why through Failed. The playing itself
// is done by a library beside the program, loaded when the first player is made or the sound
// output is first asked about; without it nothing plays and Failed names the missing file.
class CPlayerView : public QWidget {
    Q_OBJECT
public:
    explicit CPlayerView(QWidget* pParent);
    ~CPlayerView() override;

    // Whether the desktop has a sound output to play on (no sound server, or no player library:
    // none).
    static bool HasSoundOutput();

    // Opens the file and starts playing it.
    void Play(const QString& strFile);
    void Stop();
    QString File() const { return m_strFile; }
    bool IsPlaying() const;

Q_SIGNALS:
    void Ended();                          // the sound played to its end
    void Failed(const QString& strReason); // the sound cannot be played

private:
    void UpdateState();

    QString m_strFile;
    std::unique_ptr<ISoundPlayer> m_pPlayer; // none when the player library cannot be loaded
    QToolButton* m_pPlay = nullptr;
    QToolButton* m_pStop = nullptr;
    QSlider* m_pPosition = nullptr;
};
