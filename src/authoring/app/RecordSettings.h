#pragma once

#include <QString>
#include <QStringList>

// What the recording windows keep between runs ("Projects/..." of the program's settings: the
// device, its line and volume, the voice activation limits, the take options) and how a device
// chosen in a list is found among the capture devices. The recording window and the script
// window share them, so that the author sets a microphone up once.

int RecordSetting(const char* pKey, int nDefault);
void StoreRecordSetting(const char* pKey, int nValue);

// The capture device a name chosen in the list stands for: the same name, the list's own entry
// first when two devices share it; only then a name that matches over the shorter length, for a
// name the system cut short. -1 when none does.
int CaptureDeviceOf(const QStringList& devices, const QString& strDevice, int nListed);

// The device of the list (of nCount) the windows open on: the user's stored choice, without one
// the device the server records from by default; -1 when neither is in the list.
int ChosenRecordDevice(int nCount);

// Whether kept takes lose the silence at their ends ("Projects/TrimTakes", off by default).
bool TrimTakesSetting();
void StoreTrimTakesSetting(bool bTrim);
