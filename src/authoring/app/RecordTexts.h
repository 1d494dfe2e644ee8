#pragma once

#include "authoring/audio/SoundIn.h"
#include "authoring/audio/TakeRecorder.h"

#include <QString>

// The texts the recording window shows: its catalogue texts, and the status texts of captures and
// takes (in the window's translation context, "CRecordPanel").

// The text of key in the catalogue's "Record" section; pDefault where the catalogue has none.
QString RecordText(const char* pKey, const char* pDefault);

QString NoServerText();
QString NoAnswerText();
// Why the capture ended by itself.
QString CaptureEndText(CSoundIn::End end);
// What became of a take stored to strTarget: strDone when it was stored.
QString TakeStoredText(TakeStored result, const QString& strTarget, const QString& strDone);
QString NoCaptureText();
QString DeviceUnopenedText();
// strReason, and that the take was not stored.
QString TakeNotStoredText(const QString& strReason);
// Why a typed OID will not do.
QString OidRangeText();
// The lowest and the highest level captured (in percent of full scale, as the level display
// reads them), and what they are.
QString LevelExtremesText(int nLowest, int nHighest);
QString LevelExtremesTip();
