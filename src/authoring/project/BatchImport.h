#pragma once

// A batch import: the numbered sound files of a folder queued, then copied (or made) into the
// project side by side, each put in place whole.

#include "authoring/project/SoundEncoding.h"
#include "authoring/project/SoundMaking.h"
#include "authoring/project/SoundProgress.h"
#include "authoring/project/SoundResults.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The files of a folder that a batch import takes: audio files (AudioFileExtensions, any letter
// case) whose name without extension reads as a number from 1 to 65232 (leading blanks and
// digits, "0002 intro" is 2), each to "%05d.mp3" in strGroupFolder (ends with "/"). A target that
// exists is taken only when confirmOverwrite (given the source's file name) says yes. Skipped
// files are listed in pSkipped. Files of one number that are not all MP3 ("00007.wav" and
// "00007.mp3") are all refused: skipped, with the reason by name in pRefused.
QList<ImportItem> QueueBatchImport(const QString& strFolder, const QString& strGroupFolder,
                                   const std::function<bool(const QString&)>& confirmOverwrite,
                                   QStringList* pSkipped = nullptr,
                                   QHash<QString, QString>* pRefused = nullptr);
// Copies the queued files (a failed copy is left out, with its bar step), normalising each with
// offset 6 when bNormalize, nJobs at a time (0: one per core); the texts of the batch import, in
// the files' order, each once its file is done, then the failures when some were not done. Each
// copy is normalised beside its target and takes the target's name only when the normaliser
// succeeded: a failure or a kill leaves the old sound. Items whose sound is made (MakeSound) are
// made side by side too, with encoding.
SoundResults RunBatchImport(const QList<ImportItem>& items, bool bNormalize,
                            ISoundProgress& progress, int nJobs = 0,
                            const SoundEncoding& encoding = {});
