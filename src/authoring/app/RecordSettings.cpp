/*
 * Reads and writes whole numbers under "Projects/" in the program's settings, and turns a stored
 * position or a chosen name into an index that holds for the device list at hand, or -1.
 */
#include "authoring/app/RecordSettings.h"

#include "authoring/audio/Sondrel.h"
#include "shared/ui/AppSupport.h"

#include <QSettings>

#include <algorithm>

int RecordSetting(const char* pKey, int nDefault) {
    return ProgramSettings()
        .value(QStringLiteral("Projects/") + QLatin1String(pKey), nDefault)
        .toInt();
}

void StoreRecordSetting(const char* pKey, int nValue) {
    ProgramSettings().setValue(QStringLiteral("Projects/") + QLatin1String(pKey), nValue);
}

int CaptureDeviceOf(const QStringList& devices, const QString& strDevice, int nListed) {
    if (devices.value(nListed) == strDevice)
        return nListed;
    const qsizetype nSame = devices.indexOf(strDevice);
    if (nSame >= 0)
        return static_cast<int>(nSame);
    for (int i = 0; i < devices.size(); ++i) {
        // Both names are cut to the shorter length, so a listed "USB Micro" matches a chosen "USB
        // Microphone".
        const qsizetype nLength = std::min(devices[i].size(), strDevice.size());
        if (devices[i].left(nLength) == strDevice.left(nLength))
            return i;
    }
    return -1;
}

int ChosenRecordDevice(int nCount) {
    // contains() tells a stored 0 from no choice at all. A negative default becomes 0, which the
    // range check still refuses for an empty list.
    const int nDevice = ProgramSettings().contains(QStringLiteral("Projects/Devices"))
                            ? RecordSetting("Devices", 0)
                            : std::max(Sondrel::DefaultDevice(), 0);
    return nDevice >= 0 && nDevice < nCount ? nDevice : -1;
}

bool TrimTakesSetting() {
    return RecordSetting("TrimTakes", 0) != 0;
}

void StoreTrimTakesSetting(bool bTrim) {
    StoreRecordSetting("TrimTakes", bTrim ? 1 : 0);
}
