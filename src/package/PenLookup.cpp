/*
 * Finds the record that an OID leads to in a package already read, and the nearest OIDs around a
 * given one, by binary search over the reader's ascending entries and with the header's cover OID
 * considered beside them.
 */
#include "package/PenLookup.h"

#include <algorithm>

PenSound FindPenSound(const CPackageReader& reader, int nOid, bool bSecond) {
    PenSound found;
    const PackageHeader& header = reader.Header();
    // The cover wins over an index entry with the same OID; a cover OID of 0 or less matches
    // nothing.
    if (header.nCoverOid > 0 && nOid == header.nCoverOid) {
        found.what = PenSound::What::Cover;
        found.ref = {header.nCoverOffset, header.nCoverLength};
        return found;
    }
    const QList<PackageEntry>& entries = reader.Entries();
    const auto it =
        std::lower_bound(entries.begin(), entries.end(), nOid,
                         [](const PackageEntry& entry, int nValue) { return entry.nOid < nValue; });
    if (it == entries.end() || it->nOid != nOid)
        return found;
    found.what = PenSound::What::Sound;
    // Equal halves name one record, so they do not count as a second sound.
    found.bOwnSecond = it->second && *it->second != it->first;
    found.ref = bSecond && it->second ? *it->second : it->first;
    return found;
}

std::pair<int, int> NearestOids(const CPackageReader& reader, int nOid) {
    // -1 means none on that side. Entries 10 and 20 with cover 15 give {10, 15} for OID 12.
    int nBelow = -1;
    int nAbove = -1;
    auto consider = [&](int nCandidate) {
        if (nCandidate < nOid && nCandidate > nBelow)
            nBelow = nCandidate;
        if (nCandidate > nOid && (nAbove < 0 || nCandidate < nAbove))
            nAbove = nCandidate;
    };
    const QList<PackageEntry>& entries = reader.Entries();
    const auto it =
        std::lower_bound(entries.begin(), entries.end(), nOid,
                         [](const PackageEntry& entry, int nValue) { return entry.nOid < nValue; });
    if (it != entries.begin())
        consider(std::prev(it)->nOid);
    for (auto next = it; next != entries.end(); ++next) {
        if (next->nOid != nOid) {
            consider(next->nOid);
            break;
        }
    }
    if (reader.Header().nCoverOid > 0)
        consider(reader.Header().nCoverOid);
    return {nBelow, nAbove};
}
