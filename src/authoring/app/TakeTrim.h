#pragma once

#include "authoring/project/LoudnessEvening.h"
#include "package/SoundFolders.h"

#include <QString>

// Takes the silence off the ends of a take just stored as nOid of group in the project folder
// strFolder ("/" at its end), as Trim Silence does (the configured threshold and margin): the
// trimmed sound replaces the take only once it is whole, so that a failure leaves the take as it
// was stored. Runs on the calling thread; the windows keep painting meanwhile, their input waits.
TrimmedSound TrimStoredTake(const QString& strFolder, int nOid, SoundGroup group);

// What the status line says of it: how much was taken off, why the take stays as it was stored,
// or nothing when it had no silence worth taking off.
QString TakeTrimText(const TrimmedSound& trimmed);
