#pragma once

#include "package/PackageReader.h"

#include <utility>

// What the pen plays when it reads an OID in a book: the cover for the cover OID, else the OID's
// index entry (its second sound, group B, when bSecond asks for it in a two-sound kind; an OID
// with one sound there, and every OID of a one-sound kind, plays that one).
struct PenSound {
    enum class What { None, Cover, Sound };
    What what = What::None;
    PackageRecordRef ref;
    bool bOwnSecond = false; // a two-sound OID whose second sound is a record of its own
};
PenSound FindPenSound(const CPackageReader& reader, int nOid, bool bSecond);

// The OIDs the book has a sound for that lie nearest below and above nOid (the cover OID among
// them); -1 where there is none.
std::pair<int, int> NearestOids(const CPackageReader& reader, int nOid);
