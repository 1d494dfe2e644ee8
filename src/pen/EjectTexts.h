#pragma once

#include <QCoreApplication>
#include <QString>

// Why a pen cannot be ejected while files on it are open, for every way of ejecting.
inline QString PenBusyText() {
    return QCoreApplication::translate("PenEject",
                                       "the pen is busy: close the files that are open on it");
}
