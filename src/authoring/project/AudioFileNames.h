#pragma once

// Which files are taken in as sounds, by their names.

#include <QString>
#include <QStringList>

// The extensions (lower case, no dot) of the audio files taken in: MP3 is copied as it is, the
// others are decoded by ffmpeg and encoded by lame.
const QStringList& AudioFileExtensions();
// Whether the name ends with one of them / with ".mp3" (any letter case).
bool IsAudioFileName(const QString& strName);
bool IsMp3FileName(const QString& strName);
// "*.mp3 *.wav ..." for a file dialog's filter.
QString AudioFilePatterns();
