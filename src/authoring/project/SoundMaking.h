#pragma once

// Making a sound a pen plays out of another format or a text: decoded by ffmpeg or spoken by
// espeak-ng, and encoded by lame; and which items need it.

#include "authoring/project/MadeSound.h"
#include "authoring/project/SoundEncoding.h"
#include "authoring/project/SpeechVoices.h"
#include "platform/Result.h"

#include <QString>
#include <functional>

// Where making a sound tells how far it is: the milliseconds of sound made so far, and of the
// whole sound (0 when that is not known beforehand, as for speech).
using SoundMakingProgress = std::function<void(qint64 nDoneMs, qint64 nTotalMs)>;

// One sound of a batch import: a file (strSource), or a text to speak when strText is not empty.
struct ImportItem {
    QString strSource;
    QString strTarget;
    QString strText;
    QString strVoice;
    int nSpeed = kDefaultSpeech;
};

// Makes the MP3 of an item that needs one into the empty file open as nOutFd: a text is spoken by
// espeak-ng, a file that is not an MP3 is decoded by ffmpeg (only plain files, only the file
// protocol, only audio demuxers), and lame encodes the samples as they come, through a pipe (no
// file but the MP3 is written). A source longer than encoding.nMaxMinutes is refused before it is
// decoded (and, should it say less than it holds, once that much went through). onProgress (when
// given) is told as the sound is made. The reason when it cannot be made (a missing tool, the
// decoder's own words, a sound that plays nothing: NotASoundText); the file may then hold a part of
// it.
Result MakeSound(const ImportItem& item, const SoundEncoding& encoding, int nOutFd,
                 const SoundMakingProgress& onProgress = {});
// The same into a fresh file of the private temporary folder, held in *pSound (to listen to).
Result MakeSound(const ImportItem& item, const SoundEncoding& encoding, CMadeSound* pSound,
                 const SoundMakingProgress& onProgress = {});
// Encodes a wave file (a take) as MakeSound encodes what it decodes, into *pMp3, held; fails when
// the encoder does, or when what it made plays nothing (IsPlayableMp3).
Result EncodeMadeSound(const QString& strWave, const SoundEncoding& encoding, CMadeSound* pMp3);
// Whether an item's sound is made rather than copied as it is, by its name: a text, or a file not
// named as an MP3.
bool NeedsMaking(const ImportItem& item);
// The same, the file read: also a file named as an MP3 that is not one a pen plays (IsPlayableMp3:
// another format under that name, a damaged or an empty one), which the decoder then reads as it
// reads any other format.
bool MustBeMade(const ImportItem& item);
// "notes.mp3: not a sound" (the source's file name), or for a text, that it gives no sound.
QString NotASoundText(const ImportItem& item);
