#pragma once

#include <QString>

class ILexmoraHost;
class QAction;
class QMenu;
class QWidget;

// Where the script window is opened from: the main window's menu and the recording window.

// Shows the script window of the project of strProjectFile, modal over pParent. Whether a take
// was kept (the project's sounds changed).
bool RecordFromScript(const QString& strProjectFile, QWidget* pParent);
// The same for the project whose folder ("/" at its end) is strFolder: its one project file;
// without one (or with two) the user is told so and nothing opens.
bool RecordFromScriptInFolder(const QString& strFolder, QWidget* pParent);

// Adds "Record from Script..." (object name "RecordFromScriptAction", labelled by the window's
// ApplyTexts) to the end of pMenu: it opens the script window on the host's open project, the
// main window busy meanwhile, and reads the project again when a take was kept.
QAction* AddRecordFromScript(QMenu* pMenu, ILexmoraHost& host, QWidget* pWindow);
