#include "authoring/app/PlayerBar.h"

#include "authoring/app/PlayerView.h"

#include <QCoreApplication>
#include <QWidget>

namespace {

// Where the player bar of the cover and of a listed sound appears: right of the "Content:" label
// above the list, and below the OID row, where it covers no control in any language.
constexpr int kPlayerX = 174;
constexpr int kCoverPlayerY = 103;
constexpr int kSoundPlayerY = 458;

} // namespace

CPlayerBar::CPlayerBar(QWidget* pWindow, std::function<void(const QString&)> status)
    : QObject(pWindow), m_pWindow(pWindow), m_status(std::move(status)) {}

QRect CPlayerBar::Rect(bool bCover) {
    return QRect(kPlayerX, bCover ? kCoverPlayerY : kSoundPlayerY, 270, 25);
}

void CPlayerBar::Close() {
    if (!m_hPlayWnd)
        return;
    // Deleted later: this may run from the player's own notification that the sound ended.
    m_hPlayWnd->Stop();
    m_hPlayWnd->hide();
    m_hPlayWnd->deleteLater();
    m_hPlayWnd = nullptr;
}

void CPlayerBar::Play(const QString& strFile, bool bCover) {
    Close();
    // The texts keep the window's translation context, where their translations are.
    if (!CPlayerView::HasSoundOutput()) {
        m_status(QCoreApplication::translate("CLexmoraDlg",
                                             "The sound cannot be played: there is no sound "
                                             "output (is the sound server running?)."));
        return;
    }
    auto* pPlayer = new CPlayerView(m_pWindow);
    m_hPlayWnd = pPlayer;
    // The bar goes when its sound has ended or cannot be played; a newer bar stays.
    connect(pPlayer, &CPlayerView::Ended, this, [this, pPlayer] {
        if (m_hPlayWnd == pPlayer)
            Close();
    });
    connect(pPlayer, &CPlayerView::Failed, this, [this, pPlayer](const QString& strReason) {
        if (m_hPlayWnd != pPlayer)
            return;
        Close();
        m_status(QCoreApplication::translate("CLexmoraDlg", "The sound cannot be played: %1")
                     .arg(strReason));
    });
    pPlayer->move(Rect(bCover).topLeft());
    pPlayer->show();
    pPlayer->raise();
    pPlayer->Play(strFile);
}
