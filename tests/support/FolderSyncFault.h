#pragma once

// A pen that cannot confirm a write: while a CFolderSyncFault lives, fsync() of a folder in this
// test program fails with EIO, as on a pen pulled out or failing at that moment; files flush as
// usual. Link FolderSyncFault.cpp into the test program that uses it.
class CFolderSyncFault {
public:
    CFolderSyncFault();
    ~CFolderSyncFault();
    CFolderSyncFault(const CFolderSyncFault&) = delete;
    CFolderSyncFault& operator=(const CFolderSyncFault&) = delete;
    // How many flushes of a folder failed so far.
    static int Failures();
};
