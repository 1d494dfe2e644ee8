#pragma once

#include <QString>

// What an eject through UDisks2 came to.
enum class UDisksEjectOutcome {
    NotThere, // no system bus, no UDisks2 running, or it does not know the mount point
    Ejected,  // unmounted (and the drive switched off when it can be)
    Failed,   // UDisks2 refused or gave no answer; the reason is given
};

// The library "lexmora-udisks" beside the programs exports this function under this name:
// unmounts the file system mounted at strMountPoint on behalf of an ordinary user, then switches
// its drive off.
using UDisksEjectFunction = UDisksEjectOutcome (*)(const QString& strMountPoint, QString* pReason);
inline constexpr const char* kUDisksEjectLibrary = "lexmora-udisks";
inline constexpr const char* kUDisksEjectSymbol = "LexmoraEjectThroughUDisks";
