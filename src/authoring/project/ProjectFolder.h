#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// A sound file found in a project folder.
struct FolderEntry {
    QString strTitle; // the name without ".mp3"
    QString strPath;  // full path, under the file's real name
    std::uint64_t nSize = 0;
    bool bSizeUnknown = false; // listed without its size: nSize is 0
};

// The project folder's fixed names, found without regard to letter case.
namespace ProjectFolder {

// A sound's OID runs from 1 to kLastOid; the pen reserves the numbers above.
constexpr int kLastOid = 65232;
constexpr bool IsSoundOid(long long nOid) {
    return nOid >= 1 && nOid <= kLastOid;
}
// The five digits a sound's name starts with ("00007") and its file name ("00007.mp3").
QString OidDigits(int nOid);
QString SoundName(int nOid);
// The sound file of an OID in a group folder (ends with "/"), under its real name.
QString SoundFile(const QString& strGroupFolder, int nOid);

// Files of one to five characters followed by ".mp3" (any letter case), in listing order;
// folders are skipped. strFolder ends with "/". Without bSizes the files are not looked at one by
// one where the listing says what they are, and come without their sizes.
QList<FolderEntry> ListSoundFiles(const QString& strFolder, bool bSizes = true);
// The names of the plain files in strFolder (links to one included, hidden names left out), in
// name order (by character codes, letter case counting): what QDir lists with QDir::Files and
// QDir::Name, without a QFileInfo for each.
QStringList ListFileNames(const QString& strFolder);
// The same, and in the same pass the group B folder as GroupBFolder gives it, in *pGroupBFolder.
QList<FolderEntry> ListProjectFolder(const QString& strFolder, bool bSizes, QString* pGroupBFolder);
// The group B folder "B/" under the project folder, under its real name; strFolder + "B/" when
// there is none yet.
QString GroupBFolder(const QString& strFolder);
// The size of a file (through a link); 0 when it is not there.
std::uint64_t FileSize(const QString& strPath);
// Makes the group B folder when there is none; false when it cannot be made.
bool MakeGroupBFolder(const QString& strFolder);
// The cover "title.mp3" under its real name, or strFolder + "title.mp3" when there is none.
QString CoverFile(const QString& strFolder);
// A file of the folder whose name equals strName without regard to letter case, else
// strFolder + strName.
QString FindFile(const QString& strFolder, const QString& strName);

// What a folder holds besides the sounds the list reads, seen in one pass over it: files named
// like a sound that the list passes over (only digits before ".mp3", but not one to five of them),
// names that differ only in letter case from another ".mp3" file's (each group sorted),
// and what interrupted runs left (the names RemoveLeftovers takes; nothing is removed).
struct FolderOddities {
    QStringList ignored;
    QList<QStringList> sameButCase;
    QStringList leftovers;
};
FolderOddities FindOddities(const QString& strFolder);

// Removes what interrupted runs of the program left in the project folder and its "B/" folder:
// only plain files under the names it gives a copy before it takes a sound's, the cover's or a
// package's name, and only those no running program holds. Returns those still in use.
QStringList RemoveLeftovers(const QString& strFolder);
// Removes the private temporary folder's plain files that nothing holds: the program's own
// temporaries (".NAME.XXXXXX" and a suffix) at once, anything else once it was last written more
// than a day ago.
void RemoveOldTemporaries(const QString& strTempFolder);

} // namespace ProjectFolder
