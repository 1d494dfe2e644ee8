#pragma once

#include <QString>

// A book's title number as the pen's file names and the windows write it: "%03d".
QString TitleNumberText(int n);

// One step of the title number: nDelta +1 (up) or -1 (down), anything else leaves n. Above
// nUpper becomes 1, below 1 becomes nUpper.
int StepTitleNumber(int n, int nDelta, int nUpper);
