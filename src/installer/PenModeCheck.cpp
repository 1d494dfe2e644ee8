/*
 * Asks the pen for its mode class and, where modules are offered, builds the mode list and
 * switches the pen to the selected module. CheckPenMode starts from a single default entry;
 * FillModuleList replaces it and ends in ModeChosen, the same step a user's choice takes. A row of
 * the mode list is not a position in the pen's own list, because some modules are skipped, so both
 * walks must skip alike. m_nModuleType outlives each call and decides whether installing stays
 * enabled.
 */
#include "installer/PenModeCheck.h"

#include "installer/BrevletText.h"
#include "pen/TaliInfo.h"

namespace {

const QString kCoordinateModule = QStringLiteral("VARUDIRI");
const QString kModuleListFile = QStringLiteral("SWITCH.DAT");

// No module to choose: the pen takes the book as it is.
bool WithoutModules(int nSpecial) {
    return nSpecial <= 2 || nSpecial == 6;
}

// The pieces of a module list up to its first empty one.
QStringList ListedPieces(const QString& strList) {
    QStringList pieces;
    if (strList.isEmpty())
        return pieces;
    for (const QString& strPiece : strList.split(u'|')) {
        // An empty piece ends the list, so "A|B||C" gives only A and B.
        if (strPiece.isEmpty())
            break;
        pieces.append(strPiece);
    }
    return pieces;
}

} // namespace

QString ModuleDisplayName(const QString& strModule) {
    return strModule == kCoordinateModule ? BrevletText("Button[22]", "Speical") : strModule;
}

PenModeView CPenModeCheck::CheckPenMode(const QString& strRoot) {
    PenModeView view;
    view.modes = {BrevletText("Button[21]", "Default")};
    view.moduleNames = {QString()};
    view.nSelected = 0;
    const int nSpecial = CTaliInfo::GetSpecial(strRoot);
    if (nSpecial == -1) {
        view.strStatus = BrevletText("Text[19]", "No support Common Reading Pen!");
        return view;
    }
    view.bInstallEnabled = true;
    if (!WithoutModules(nSpecial))
        FillModuleList(strRoot, view);
    return view;
}

void CPenModeCheck::FillModuleList(const QString& strRoot, PenModeView& view) {
    view.modes.clear();
    view.moduleNames.clear();
    view.nSelected = -1;
    QString strList;
    int nCurrent = CTaliInfo::GetModule(strRoot, strList, 0, 0);
    if (strList.isEmpty()) {
        CTaliInfo::SetModule(strRoot, kModuleListFile, 0);
        CTaliInfo::SetSpecial(strRoot, QString(), kModuleListFile);
        // The list and the current position are read again, because the first read came before the
        // default list was set.
        nCurrent = CTaliInfo::GetModule(strRoot, strList, 0, 0);
    }
    int nShown = -1;
    int nSelection = 0;
    const QStringList pieces = ListedPieces(strList);
    for (int i = 0; i < pieces.size(); ++i) {
        if (CTaliInfo::GetModuleType(CTaliInfo::GetModuleIndex(strRoot, i)) >= 2)
            continue;
        ++nShown;
        // With types 1, 2 and 0, positions 0 and 2 become rows 0 and 1, so a current position of 2
        // selects row 1. If the current module is itself skipped, row 0 stays selected.
        if (i == nCurrent)
            nSelection = nShown;
        view.modes.append(ModuleDisplayName(pieces[i]));
        view.moduleNames.append(pieces[i]);
    }
    view.nSelected = view.modes.isEmpty() ? -1 : nSelection;
    ModeChosen(strRoot, view.nSelected, view);
}

bool CPenModeCheck::ModeChosen(const QString& strRoot, int nSelected, PenModeView& view) {
    view.nSelected = nSelected;
    if (WithoutModules(CTaliInfo::GetSpecial(strRoot)))
        return false;
    view.strStatus.clear();
    view.bInstallEnabled = true;
    QString strList;
    CTaliInfo::GetModule(strRoot, strList, 0, 1);
    int nShown = -1;
    const QStringList pieces = ListedPieces(strList);
    // Rows are counted from 0 as in FillModuleList, while SetModule is given the position counted
    // from 1: with types 1, 2 and 0, row 1 is reached at j = 3.
    for (int j = 1; j <= pieces.size(); ++j) {
        const int nType = CTaliInfo::GetModuleType(pieces[j - 1]);
        if (nType >= 2)
            continue;
        ++nShown;
        if (nShown == nSelected) {
            m_nModuleType = nType;
            CTaliInfo::SetModule(strRoot, strList, j);
            break;
        }
    }
    // A selection of -1 matches no row, so the type left by an earlier call decides here.
    if (m_nModuleType == 0) {
        view.bInstallEnabled = false;
        view.strStatus =
            BrevletText("Text[20]", "Do not support the general mode of installation!");
    }
    return true;
}
