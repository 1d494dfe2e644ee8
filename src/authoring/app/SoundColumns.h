#pragma once

class QTableView;

// The sound list's columns for the texts of the current language: each as wide as its header and
// its widest value, the Time column taking what is left, so that a full list never scrolls
// sideways (every column narrower when the texts do not fit). The headers are the list's model's
// (the project's columns and the loudness column after them).
void FitSoundListColumns(QTableView& list);
