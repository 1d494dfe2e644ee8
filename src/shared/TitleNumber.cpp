/*
 * Formats title numbers and steps them in a circle: with nUpper 20, 20 up gives 1.
 */
#include "shared/TitleNumber.h"

QString TitleNumberText(int n) {
    return QString::asprintf("%03d", n);
}

int StepTitleNumber(int n, int nDelta, int nUpper) {
    if (nDelta != 1 && nDelta != -1)
        return n;
    n += nDelta;
    if (n > nUpper)
        return 1;
    if (n < 1)
        return nUpper;
    return n;
}
