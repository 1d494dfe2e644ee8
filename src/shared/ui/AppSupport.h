#pragma once

#include <QSettings>
#include <QString>
#include <cstdint>

class QIcon;
class QPixmap;
class QProgressBar;

// The program's settings for this user: organisation "Quorvi", the program's name.
QSettings ProgramSettings();

// The program's icon as a file for the desktop: strName where the program keeps its files
// (Corvex::GetAppDataPath), written there from the built-in resource ":/icons/NAME" when missing.
QString ProgramIconFile(const QString& strName);

// A built-in PNG image (a resource of the program or of Qt), read as PNG only: asking every image
// plugin whether it reads the file first, as Qt does for an image loaded by name, would load each
// of them (and their libraries) at start-up. Null when it is missing or not a PNG.
QPixmap ReadBuiltInPng(const QString& strPath);

// The program's icon from the built-in PNG resource ":/icons/NAME" (ReadBuiltInPng). Empty when
// the resource is missing or not a PNG.
QIcon ProgramIcon(const QString& strName);

// Handles every event waiting now and returns without waiting for more, so that a window stays
// painted and responsive during a long step that runs on the window's own thread.
void PumpMessages();

// Waits that long while the windows keep painting and handling events (a result stays readable).
void WaitMilliseconds(int nMilliseconds);

// " V" followed by the program's version of four numbers, e.g. " V1.1.0.4" (the application's
// version, which each program sets at start-up).
QString GetVersionText();

// Progress of a file copy shown on pBar as a percentage: nCopied * 100 / nTotal, truncated. The bar
// and its window are painted at once and waiting events handled; a total of 0 leaves the bar.
void CopyProgressRoutine(std::int64_t nTotal, std::int64_t nCopied, QProgressBar* pBar);
