#pragma once

// The outside tools run on a sound file (lame, mp3gain), and the reasons read from a decoder's
// output. A tool always gets an argument list: a file name is never read as an option or a
// command (names with blanks, quotes, "$" or a leading "-" reach the tool unchanged).

#include <QString>

// Normalises a file's volume in place: mp3gain with track gain, clipping ignored, and nOffset
// decibels added to the gain it suggests. Returns what the tool printed. mp3gain writes a new
// file and removes the old one before the new one takes its name: never give it a project's
// sound, only a copy of one that takes the sound's name once normalised.
QString RunMp3Gain(const QString& strFile, int nOffset);

// Re-encodes a file to strKbps ("48" ... "192") and strKhz ("32.0", "44.1", "48.0") through a
// temporary of its own in the private temporary folder, which replaces the file only when the
// encoder finished it in this run. Runs may go side by side.
// Returns what the tool printed; bReplaced (when given) tells whether the file was replaced.
QString RunLame(const QString& strFile, const QString& strKbps, const QString& strKhz,
                bool* pReplaced = nullptr);

// The last line a decoder printed, in the user's words: without the decoder's internal names and
// addresses ("[mp3 @ 0x...]"), without the input as it was handed over ("file:PATH: ", "pipe:0: "),
// and with a path of strInput shortened to its file name.
QString DecoderReason(const QString& strOutput, const QString& strInput = {});
