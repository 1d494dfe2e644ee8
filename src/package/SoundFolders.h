#pragma once

#include <QString>

// Where a project keeps its sounds: group A in the project folder itself, group B in its folder
// "B/", each sound named by its OID's five digits and ".mp3". The package builder finds a sound
// here when the project gives no real name for it; the project folder's functions follow it.

// The group a sound belongs to, which decides its folder.
enum class SoundGroup { A, B };

// The windows' members keep the group as a number, 0 for A and 1 for B; any other number counts
// as B.
inline SoundGroup GroupFromIndex(int nIndex) {
    return nIndex == 0 ? SoundGroup::A : SoundGroup::B;
}
inline int GroupIndex(SoundGroup group) {
    return group == SoundGroup::A ? 0 : 1;
}
// "A" or "B", as the user names the group.
inline QString GroupLetter(SoundGroup group) {
    return group == SoundGroup::A ? QStringLiteral("A") : QStringLiteral("B");
}

namespace SoundFolders {

// The group B folder's name under the project folder.
inline QString GroupBFolderName() {
    return QStringLiteral("B");
}

// A sound's usual path: strProjectFolder ends with "/", strOidDigits are its five digits.
inline QString UsualSoundFile(const QString& strProjectFolder, bool bGroupB,
                              const QString& strOidDigits) {
    return strProjectFolder + (bGroupB ? GroupBFolderName() + u'/' : QString()) + strOidDigits +
           QStringLiteral(".mp3");
}

} // namespace SoundFolders
