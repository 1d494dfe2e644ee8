#pragma once

// What a sound operation did, sound by sound, and the text that tells the user which it did not do.

#include <QList>
#include <QString>

// A sound an operation did not do, and why, in the user's words.
struct SoundFailure {
    QString strSound; // the sound's file name (conversion) or the source's path (import)
    QString strReason;
    int nItem = -1; // its place in the operation's list
};

// What a sound operation did: how many sounds it did, and each one it did not, in order.
struct SoundResults {
    int nDone = 0;
    QList<SoundFailure> failures;
};

// The text that says how many of nCount sounds an operation did not do, and which, grouped by
// reason ("2 of 50 sounds failed: 00002.mp3, 00003.mp3: lame could not encode the sound"); at
// most nNames names are written out.
QString SoundFailureText(const SoundResults& results, int nCount, int nNames = 20);
