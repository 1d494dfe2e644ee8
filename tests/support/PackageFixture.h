#pragma once

// A small package as the authoring program builds it, for tests of what lies on a pen.

#include "authoring/project/Project.h"
#include "package/PackageBuilder.h"
#include "support/NoProgress.h"
#include "support/TestFiles.h"

#include <QString>

#include <utility>

// Builds a package named "My Book" of three sounds (OIDs 4, 6 and 9) and a cover from a project
// made in strProjectFolder (ending with "/"), into strPackage. Sizes make the package nBytes long
// at least: the sounds' patterns are that long together.
inline Result MakeTestPackage(const QString& strProjectFolder, const QString& strPackage,
                              qsizetype nSoundBytes = 2000) {
    if (!WriteTestFile(strProjectFolder + QStringLiteral("Book.lmp"),
                       "[CONFIG]\r\nBOOKNAME=My Book\r\n"))
        return Result::Fail(QStringLiteral("cannot write the project"));
    for (const auto& [strName, nSize] : {std::pair{QStringLiteral("title.mp3"), qsizetype{300}},
                                         std::pair{QStringLiteral("00004.mp3"), nSoundBytes / 2},
                                         std::pair{QStringLiteral("00006.mp3"), qsizetype{77}},
                                         std::pair{QStringLiteral("00009.mp3"), nSoundBytes / 2}}) {
        if (!WriteTestFile(strProjectFolder + strName,
                           PatternBytes(nSize, static_cast<int>(nSize % 251))))
            return Result::Fail(QStringLiteral("cannot write ") + strName);
    }
    CProject project;
    if (!project.Open(strProjectFolder + QStringLiteral("Book.lmp")))
        return Result::Fail(QStringLiteral("cannot open the project"));
    CSilentProjectView view;
    project.Reload(view, false);
    CNoProgress progress;
    return BuildPackage(PackageSourceOf(project, BOOK_SMART), strPackage, progress);
}
