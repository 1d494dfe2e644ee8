#pragma once

// What was measured of each sound, kept in the user's cache folder so that a second look at a
// book of thousands of sounds decodes none of them: one line a sound, found by its path and
// valid only while its size, times and inode stay what they were.

#include "authoring/project/SoundLoudness.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

struct LoudnessCacheKey {
    std::uint64_t nSize = 0;
    std::int64_t nModifiedNs = 0;
    // The inode and the change time too: a change that keeps the size (mp3gain's steps do) on
    // a file system whose times are coarse (FAT: 2 s) must not pass for the file measured.
    std::uint64_t nInode = 0;
    std::int64_t nChangedNs = 0;
    bool operator==(const LoudnessCacheKey&) const = default;
};

// The size, times and inode of a plain file (a link followed), nullopt when it is none.
std::optional<LoudnessCacheKey> LoudnessKeyOf(const QString& strPath);

class CLoudnessCache {
public:
    // The cache file: "$XDG_CACHE_HOME/Quorvi/loudness.tsv" (~/.cache without the variable).
    static QString DefaultFile();

    explicit CLoudnessCache(QString strFile = DefaultFile());
    // Reads the file; a missing, foreign or damaged one counts as empty (the figures are measured
    // again). At most kMaxEntries lines are read.
    void Load();
    std::optional<LoudnessFigures> Find(const QString& strPath, const LoudnessCacheKey& key) const;
    void Put(const QString& strPath, const LoudnessCacheKey& key, const LoudnessFigures& figures);
    // Writes the file the safe way (beside it, then renamed), when anything was put.
    Result Save();

    static constexpr int kMaxEntries = 200000;

private:
    struct Entry {
        LoudnessCacheKey key;
        LoudnessFigures figures;
    };
    QString m_strFile;
    QHash<QString, Entry> m_entries;
    bool m_bChanged = false;
};
