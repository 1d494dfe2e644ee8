#pragma once

// What the sound tools' own files share and no caller of theirs needs: finding and running the
// outside tools, and the texts their failures are told in. Include it only from those files.

#include "platform/ProcessRunner.h"

#include <QString>

class CMadeSound;

namespace SoundToolsInternal {

// The system's words for an errno.
QString SystemText(int nErrno);
QString CannotWriteText(const QString& strFolder, int nErrno);

// The tools run in the program folder, so a relative name would be looked up there; the full
// path also never starts with "-", which the tools would take for an option.
QString ToolFileArgument(const QString& strFile);
// A tool is missing when neither the program folder nor the path has it: then no sound is
// touched, and the user learns which program to install.
bool ToolIsMissing(const QString& strName);
QString MissingToolText(const QString& strName);
// What a tool's failure means for the user: a tool that did not start is missing; lame that
// failed with a full temporary folder did not fail on the sound.
QString ToolFailedText(const QString& strName, const CapturedOutput& output,
                       const QString& strTempFolder = {});

// mp3gain on a file by its name: track gain, clipping ignored, nOffset decibels added to the gain
// it suggests (RunMp3Gain).
CapturedOutput RunNormaliser(const QString& strFile, int nOffset);
// Encodes strFile into a fresh temporary of this run's own in the private temporary folder,
// held and locked while lame writes it (and registered for the interruption clean-up): runs side
// by side, or two windows converting at once, never share one, and nothing an earlier run left
// there can be taken for this run's output. True when lame finished it (held in *pMp3, removed
// when that goes); the reason in *pReason, what the tool printed in *pOutput.
bool EncodeToTemporary(const QString& strFile, const QString& strKbps, const QString& strKhz,
                       QString* pOutput, QString* pReason, CMadeSound* pMp3);

// The progress line of a sound being made: "Decoding NAME: 0:12 of 3:45" when its whole length
// is known (nTotalMs above 0), else "Making NAME: 0:12 so far".
QString MakingProgressText(const QString& strName, qint64 nDoneMs, qint64 nTotalMs);

} // namespace SoundToolsInternal
