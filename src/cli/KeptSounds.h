#pragma once

// "--trash" of the commands that replace or delete a project's sounds: while such a command
// works, each sound it replaces or deletes goes to the desktop's trash (or, where the trash cannot
// take it, to the project's history folder under the user's data folder), and the command names
// where each went.

#include "authoring/project/SoundKeeping.h"

#include <QTextStream>

#include <optional>

class CCommandLine;

class CKeptSounds {
public:
    // Takes "--trash" (before the positional arguments are read); the lines go to out.
    CKeptSounds(CCommandLine& line, QTextStream& out);
    CKeptSounds(const CKeptSounds&) = delete;
    CKeptSounds& operator=(const CKeptSounds&) = delete;
    // Prints "kept: PLACE -> KEPT" for each sound kept since Start, in the order they were kept
    // (a place that had no sound before is not named), and ends the keeping.
    ~CKeptSounds();

    bool IsWanted() const { return m_bTrash; }
    // With --trash, from now on every sound the command replaces or deletes is kept first; one
    // that cannot be kept is neither replaced nor deleted.
    void Start();

private:
    bool m_bTrash = false;
    QTextStream& m_out;
    std::optional<CSoundKeeping> m_keeping;
};
