#pragma once

// Adding or updating one sound of a project: its source checked, the sound copied (or made) beside
// its place, normalised when asked, and put in place whole.

#include "authoring/project/SoundEncoding.h"
#include "authoring/project/SoundMaking.h"
#include "authoring/project/SoundProgress.h"
#include "platform/Result.h"

#include <QString>

// Why strPath cannot be a sound's source ("NAME: No such file or directory", "NAME: a folder, not a
// sound file", "NAME: not a regular file" for a pipe or a device); empty when it is a regular file.
QString SourceFileProblem(const QString& strPath);

// Copies strSource to strTarget and normalises it with offset 6, with the texts of adding
// (bUpdate false) or updating a sound; the success text only when it was done, otherwise the
// reason, which the result holds too. The copy is normalised before it takes the target's name.
// A source that is not an MP3 is made into one first (MakeSound, with encoding).
Result ImportOneSound(const QString& strSource, const QString& strTarget, bool bUpdate,
                      bool bNormalize, ISoundProgress& progress,
                      const SoundEncoding& encoding = {});
// The same for any item: a file, or a text to speak.
Result ImportOneSound(const ImportItem& item, bool bUpdate, bool bNormalize,
                      ISoundProgress& progress, const SoundEncoding& encoding = {});
