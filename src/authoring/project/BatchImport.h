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

// A sound of the project that a batch would replace: its file in the project ("00001.mp3"), its
// OID, and the source that would take its place.
struct ExistingSound {
    QString strSound;
    int nOid = 0;
    QString strSource;
};
// The one answer for all the sounds a batch would replace.
enum class ExistingAnswer { ReplaceAll, SkipExisting, Cancel };
// Asked once a batch, with every sound it would replace, in the order of the sources.
using ExistingQuestion = std::function<ExistingAnswer(const QList<ExistingSound>&)>;

// The files of a folder that a batch import takes: audio files (AudioFileExtensions, any letter
// case) whose name without extension reads as a number from 1 to 65232 (leading blanks and
// digits, "0002 intro" is 2), each to "%05d.mp3" in strGroupFolder (ends with "/"). When targets
// exist, askExisting is asked once with all of them (none asked: they are skipped); skipped
// files are listed in pSkipped, and Cancel queues nothing (*pCancelled tells). Files of one
// number that are not all MP3 ("00007.wav" and "00007.mp3") are all refused: skipped, with the
// reason by name in pRefused.
QList<ImportItem> QueueBatchImport(const QString& strFolder, const QString& strGroupFolder,
                                   const ExistingQuestion& askExisting,
                                   QStringList* pSkipped = nullptr,
                                   QHash<QString, QString>* pRefused = nullptr,
                                   bool* pCancelled = nullptr);
// The same for the files given (full paths), as when they are dropped on the list: files not
// named as audio files are left out without a word.
QList<ImportItem> QueueBatchFiles(const QStringList& files, const QString& strGroupFolder,
                                  const ExistingQuestion& askExisting,
                                  QStringList* pSkipped = nullptr,
                                  QHash<QString, QString>* pRefused = nullptr,
                                  bool* pCancelled = nullptr);
// A question that gives the same answer whatever is asked (the command line's --yes).
ExistingQuestion AnswerAlways(ExistingAnswer answer);
// Copies the queued files (a failed copy is left out, with its bar step), normalising each with
// offset 6 when bNormalize, nJobs at a time (0: one per core); the texts of the batch import, in
// the files' order, each once its file is done, then the failures when some were not done. Each
// copy is normalised beside its target and takes the target's name only when the normaliser
// succeeded: a failure or a kill leaves the old sound. Items whose sound is made (MakeSound) are
// made side by side too, with encoding.
SoundResults RunBatchImport(const QList<ImportItem>& items, bool bNormalize,
                            ISoundProgress& progress, int nJobs = 0,
                            const SoundEncoding& encoding = {});
