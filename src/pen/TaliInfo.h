#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

// The pen information library: finds the connected pens and reads and changes their settings.
// A pen is a mounted volume (or a folder named in TALI_PEN_ROOTS, separated by ":") whose root
// holds the identity file "TALIPEN.INI"; a pen is named by its root, a path ending with "/".
// Static operations; string results are empty when there is nothing to report. Each operation
// reads the pen's files once. The files on the pen are described in docs/pen-format.md.
class CTaliInfo {
public:
    static constexpr const char* kIdentityFile = "TALIPEN.INI";

    static void GetTaliDisk();        // rescans the pens
    static int GetTaliCount();        // pens found by the last rescan
    static QString GetTaliDiskName(); // their roots, separated by "#"
    static QString GetVersion(const QString& strPiece);
    static QString GetPenName(const QString& strPiece, int nLanguage = -1);
    // The pen-list entry: the piece, " " and the name, " (version)", from one read of the identity.
    static QString GetPenEntryText(const QString& strPiece, int nLanguage = -1);
    static QString GetBookCheckNum(const QString& strRoot);
    // -1 plain reading pen; 0, 1, 2, 6 no module choice; other values: the pen offers modules.
    static int GetSpecial(const QString& strRoot);
    // The module names separated by "|" into strList; the index of the current module, -1 when
    // the pen has no module list.
    static int GetModule(const QString& strRoot, QString& strList, int nReserved, int nMode);
    // (root, "SWITCH.DAT", 0) makes the default module list of a pen that has none; (root, list,
    // position) selects the module at a 1-based position of that list.
    static void SetModule(const QString& strRoot, const QString& strList, int nPosition);
    // (root, "", "SWITCH.DAT") records in the identity file where the module list lives.
    static void SetSpecial(const QString& strRoot, const QString& strValue, const QString& strFile);
    static QString GetModuleIndex(const QString& strRoot, int nPosition);
    // 0 general mode, 1 installable, 2 or more not offered; for a module key or a module name
    // that the last listing of a pen's modules returned (unknown ones are 2).
    static int GetModuleType(const QString& strKeyOrName);

    // A folder the user chose as a pen for this session ("Use a Folder as Pen..."): rescans list
    // it beside the mounted pens and TALI_PEN_ROOTS for as long as the program runs. Refused, with
    // what is missing, when the folder holds no identity file.
    static Result AddChosenPenRoot(const QString& strFolder);
    static QStringList ChosenPenRoots();

    // The roots that a rescan would find now, without changing what the last rescan found.
    static QStringList ScanPenRoots();
    // The identity file of a folder, under its real name ("" when the folder is no pen, also when
    // the file is larger than an INI file may be).
    static QString IdentityFile(const QString& strRoot);
    // A file or folder of the pen found without regard to letter case along its relative path
    // ("USER/CUSTOM/001.das"), under its real name; the path as given where nothing is there yet.
    static QString FindOnPen(const QString& strRoot, const QString& strRelative);
};
