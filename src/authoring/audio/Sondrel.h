#pragma once

#include <QString>
#include <QStringList>

// The capture-device mixer on the sound server: the capture devices (sources that are not
// monitors of an output), their input lines (the source's ports; a source without ports has one
// line named after itself), the selected input and its recording volume. Without a sound server
// every list is empty and nothing waits; a server that does not answer is waited for a few
// seconds at most.
namespace Sondrel {

constexpr int kMaxDevices = 5;
constexpr int kMaxLines = 50;
constexpr int kMaxNameLength = 254;

// Connects to the sound server: once for the program, and again when the server ended the
// connection (it went away or restarted). False when no server can be reached.
bool InitAll();
void UninitAll();
// Whether the server stopped answering: a wait on it gave up after kServerReplySeconds
// (PulseWait.h). Every call then returns at once with nothing until InitAll connects afresh.
bool TimedOut();

// The capture devices' names (at most kMaxDevices), in the server's order.
QStringList GetDevices();
// The input lines of the device named strDevice (at most kMaxLines).
QStringList GetLineIn(const QString& strDevice);
// Makes strLine the recording input of strDevice; it is then the device SetInVol acts on.
bool SetInput(const QString& strDevice, const QString& strLine);
// The recording volume of the selected device (else the default source), 0 to 100 percent.
bool SetInVol(int nPercent);
// The same from a volume slider's position (0 to 100): kNormalPosition is the source's normal
// volume (100 %, 0 dB), 100 the loudest a program should set (the server's UI maximum, +11 dB,
// about 153 %), 0 is silence, and the percentage follows the position in a straight line on
// either side of kNormalPosition.
constexpr int kNormalPosition = 40;
bool SetInVolFromSlider(int nPosition);
// The current recording volume of strDevice in percent, or -1.
int GetInVol(const QString& strDevice);

// The server's name of the nIndex-th capture device (what a record stream opens), or "".
QString SourceName(int nIndex);
// The index in GetDevices of the server's default source, or -1 when it is none of them.
int DefaultDevice();

} // namespace Sondrel
