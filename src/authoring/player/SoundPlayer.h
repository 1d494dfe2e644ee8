#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// What a sound player tells its owner. Each is called on the thread that made the player, from
// its event loop; an empty one is not called.
struct SoundPlayerEvents {
    std::function<void(qint64 nMs)> duration;             // the sound's length became known
    std::function<void(qint64 nMs)> position;             // playing moved on
    std::function<void()> stateChanged;                   // started, paused or stopped
    std::function<void()> ended;                          // the sound played to its end
    std::function<void(const QString& strReason)> failed; // the sound cannot be played
};

// Plays one sound file on the desktop's sound output. Only virtual calls cross from the program
// into the library that implements it, so the program needs none of that library's symbols.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;

    // Opens the file and starts playing it from its start.
    virtual void Play(const QString& strFile) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual void SetPosition(qint64 nMs) = 0;
    virtual bool IsPlaying() const = 0;
};

// The library "lexmora-player.so" beside the programs exports these functions under these
// names: one makes a player that reports to the events given (the caller deletes it), the other
// says whether the desktop has a sound output to play on.
using CreateSoundPlayerFunction = ISoundPlayer* (*)(const SoundPlayerEvents& events);
using HasSoundOutputFunction = bool (*)();
inline constexpr const char* kSoundPlayerLibrary = "lexmora-player.so";
inline constexpr const char* kCreateSoundPlayerSymbol = "LexmoraCreateSoundPlayer";
inline constexpr const char* kHasSoundOutputSymbol = "LexmoraHasSoundOutput";
