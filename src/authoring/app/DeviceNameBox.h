#pragma once

class QComboBox;

// Keeps the names of a drop-down list of devices whole, however long they are: its popup is as
// wide as the longest name needs (at most as wide as the screen), and each item's name and the
// name the box shows are in their tool tips. The box stays as it is placed, and it follows its
// items as they are added, changed or removed.
void ShowWholeNames(QComboBox* pBox);
