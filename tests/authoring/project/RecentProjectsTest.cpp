/*
 * Checks a short list of project paths, newest first, that has a fixed number of slots and holds
 * empty texts where nothing is stored. Adding and removing reorder the slots, and Save and Load
 * carry them to and from numbered QSettings keys. Most checks read the full list through one
 * helper, so order, duplicates and blanks are compared together.
 */
#include "authoring/project/RecentProjects.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Empty slots are included, so a comparison also shows where the blanks are.
QStringList Listed(const CRecentProjects& recent) {
    QStringList paths;
    for (int i = 0; i < CRecentProjects::kSlots; ++i)
        paths.append(recent.Path(i));
    return paths;
}

QString Project(int n) {
    // A single arg call replaces both places marked %1.
    return QStringLiteral("/home/u/P%1/P%1.lmp").arg(n);
}

} // namespace

TEST(RecentProjectsTest, TheLatestComesFirstAndTheOldestLeavesAFullList) {
    CRecentProjects recent;
    recent.Add(Project(0));
    EXPECT_EQ(Listed(recent), (QStringList{Project(0), QString(), QString(), QString()}));
    // With the first one, five projects go into four slots, so Project(0) drops out.
    for (int i = 1; i < 5; ++i)
        recent.Add(Project(i));
    EXPECT_EQ(Listed(recent), (QStringList{Project(4), Project(3), Project(2), Project(1)}));
}

TEST(RecentProjectsTest, AnEntryOpenedAgainMovesToTheTopWithoutDuplicates) {
    CRecentProjects recent;
    for (int i = 1; i < 5; ++i)
        recent.Add(Project(i));
    // The list was 4, 3, 2, 1. Entry 2 moves to the front and the others keep their order.
    recent.Add(Project(2));
    EXPECT_EQ(Listed(recent), (QStringList{Project(2), Project(4), Project(3), Project(1)}));
    // A letter case difference is another entry.
    recent.Add(Project(2).toUpper());
    EXPECT_EQ(Listed(recent),
              (QStringList{Project(2).toUpper(), Project(2), Project(4), Project(3)}));
}

TEST(RecentProjectsTest, RemovingMovesTheOlderEntriesUp) {
    CRecentProjects recent;
    for (int i = 1; i < 5; ++i)
        recent.Add(Project(i));
    recent.Remove(Project(3));
    EXPECT_EQ(Listed(recent), (QStringList{Project(4), Project(2), Project(1), QString()}));
    recent.Remove(QStringLiteral("/not/listed.lmp"));
    EXPECT_EQ(Listed(recent), (QStringList{Project(4), Project(2), Project(1), QString()}));
}

TEST(RecentProjectsTest, TheSettingsHoldEverySlot) {
    QTemporaryDir dir;
    QSettings settings(dir.path() + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    CRecentProjects recent;
    recent.Add(Project(0));
    recent.Save(settings);
    EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File0")).toString(), Project(0));
    // Unused slots are written as empty values, so paths from an earlier, longer list do not
    // remain in the settings.
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(settings.contains(QStringLiteral("Recent File List/File%1").arg(i)));
        EXPECT_EQ(settings.value(QStringLiteral("Recent File List/File%1").arg(i)).toString(),
                  QString());
    }

    // Fills slot 2 while slot 1 is blank: Load keeps positions and does not close the gap.
    settings.setValue(QStringLiteral("Recent File List/File2"), Project(7));
    CRecentProjects loaded;
    loaded.Load(settings);
    EXPECT_EQ(Listed(loaded), (QStringList{Project(0), QString(), Project(7), QString()}));
}

TEST(RecentProjectsTest, ALinkShowsTheFileNameWithoutItsExtension) {
    EXPECT_EQ(CRecentProjects::LinkName(QStringLiteral("/home/u/My Book/My Book.lmp")),
              QStringLiteral("My Book"));
    EXPECT_EQ(CRecentProjects::LinkName(QStringLiteral("/home/u/a.b/c.d.lmp")),
              QStringLiteral("c.d"));
    // Only a dot in the file name counts, not the one in the folder "u.x". A name without an
    // extension gives an empty text.
    EXPECT_EQ(CRecentProjects::LinkName(QStringLiteral("/home/u.x/noextension")), QString());
}
