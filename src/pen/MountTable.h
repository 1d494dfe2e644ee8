#pragma once

#include <QList>
#include <QString>

// One line of the kernel's mount table.
struct MountEntry {
    QString strPoint; // the mount point, decoded, without a trailing "/" (except "/" itself)
    QString strType;  // the file system type
};

// The mounts of this process now (/proc/self/mountinfo), in the table's order.
QList<MountEntry> ReadMountTable();
