#pragma once

#include "authoring/project/BookLoudness.h"

#include <QList>
#include <QObject>

class CSoundListPanel;
class ILexmoraHost;
class QAction;
class QMenu;

// The loudness entries of the main window's menu and of the sound list's menu: "Loudness..."
// shows the book's sounds in a plot with those that stand out, "Even Loudness..." brings the
// selected sounds or all to one loudness, "Trim Silence" takes the silence off their ends. The
// last two run as sound jobs (progress window, the list read again after).
class CLoudnessCommands : public QObject {
    Q_OBJECT
public:
    CLoudnessCommands(ILexmoraHost& host, CSoundListPanel& panel);

    // Puts the entries into pMenu after pAfter (at the end when it is not in the menu), led by a
    // separator.
    void AddTo(QMenu* pMenu, QAction* pAfter = nullptr);
    void ApplyTexts();

    void OnLoudness();
    void OnEvenLoudness();
    void OnTrimSilence();

private:
    // The current group's sounds of the selected rows, in the list's order.
    QList<LoudnessItem> SelectedSounds() const;
    // Selects the sound in the list, showing its group first.
    void OnSoundChosen(const LoudnessItem& item);
    bool CanStart() const;

    ILexmoraHost& m_host;
    CSoundListPanel& m_panel;
    QAction* m_pLoudness = nullptr;
    QAction* m_pEven = nullptr;
    QAction* m_pTrim = nullptr;
};
