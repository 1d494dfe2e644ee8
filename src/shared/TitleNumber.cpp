#include "shared/TitleNumber.h"

QString TitleNumberText(int n) {
    // "%03d": a negative number keeps its sign before the zeros.
    if (n >= 0)
        return QString::number(n).rightJustified(3, u'0');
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
