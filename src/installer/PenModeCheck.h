#pragma once

#include <QString>
#include <QStringList>

// What the mode list and the Install button show for the selected pen.
struct PenModeView {
    QStringList modes;       // entries of the mode list, as shown
    QStringList moduleNames; // the pen's names of the listed modules (empty for "Default")
    int nSelected = -1;      // the selected entry, -1 none
    bool bInstallEnabled = false;
    QString strStatus; // the status line; empty clears it

    bool operator==(const PenModeView&) const = default;
};

// Whether the selected pen can take a coordinate book, and in which of its modules. A plain
// reading pen cannot; a pen of mode class 0, 1, 2 or 6 takes it as it is; any other pen runs one
// of its modules, and only an installable one (type 1) takes a book. Modules of type 2 and more
// are not offered; the coordinate-book module "VARUDIRI" is shown as "Speical".
class CPenModeCheck {
public:
    // A pen was selected (after every refresh of the pen list, and when the user picks one).
    // A pen that offers modules but has no list gets the default one first, then its current
    // module is selected and applied as if the user had chosen it.
    PenModeView CheckPenMode(const QString& strRoot);
    // The user chose entry nSelected of the mode list: the pen is switched to that module. False
    // (and view unchanged but for the selection) when the pen has no module choice.
    bool ModeChosen(const QString& strRoot, int nSelected, PenModeView& view);

    // The type of the module applied last (0 general mode, 1 installable); kept when the pen has
    // no listed module that matches the selection.
    int m_nModuleType = 0;

private:
    void FillModuleList(const QString& strRoot, PenModeView& view);
};

// How a module of the pen is shown: "VARUDIRI" as the catalogue's "Speical", others as they are.
QString ModuleDisplayName(const QString& strModule);
