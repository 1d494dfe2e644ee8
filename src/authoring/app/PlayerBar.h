#pragma once

#include <QObject>
#include <QRect>
#include <functional>

class CPlayerView;
class QWidget;

// The main window's player bar: at most one sound plays, in a bar over the window (beside the
// cover, or below the sound list), which goes when its sound ends or cannot be played.
class CPlayerBar : public QObject {
    Q_OBJECT
public:
    // pWindow holds the bar; status shows why a sound cannot be played.
    CPlayerBar(QWidget* pWindow, std::function<void(const QString&)> status);

    // Where the bar of the cover (or of a listed sound) appears.
    static QRect Rect(bool bCover);

    // Closes the bar there is, then plays the file in a new one.
    void Play(const QString& strFile, bool bCover);
    void Close();
    // The bar of the last sound played, or nullptr.
    CPlayerView* View() const { return m_hPlayWnd; }

private:
    QWidget* m_pWindow;
    std::function<void(const QString&)> m_status;
    CPlayerView* m_hPlayWnd = nullptr; // the player bar, not a window handle
};
