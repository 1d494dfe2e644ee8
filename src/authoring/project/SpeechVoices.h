#pragma once

// The voices texts are spoken in, the speeds and the longest text, and which voice a user or a
// locale means.

#include <QLocale>
#include <QString>
#include <QStringList>

// The voices texts are spoken in, as espeak-ng names them: Mandarin, "yue" (Cantonese), "en"
// (English). Mandarin is the first of "cmn-latn-pinyin", "cmn" and "zh" whose phonemes for a
// Chinese text are Mandarin's on the installed espeak-ng: the "cmn" of espeak-ng 1.51 reads
// characters as pinyin spelled in English.
const QStringList& SpeechVoices();
// The voice of SpeechVoices() a user names: "cmn" (or "zh", "mandarin"), "yue" ("cantonese"),
// "en" ("english") or a voice's own name, in any letter case; empty for another name.
QString SpeechVoiceNamed(const QString& strName);
// The voice texts are spoken in by default: Mandarin where the locale is zh_CN, zh_SG or zh_TW,
// Cantonese where it is zh_HK or zh_MO, English elsewhere. Only a locale that names no language
// (C, POSIX) leaves it to the window's catalogue language: 0 Simplified Chinese (Mandarin),
// 1 Traditional Chinese (Cantonese), else English.
QString VoiceForLocale(const QLocale& locale, int nLanguage);
// VoiceForLocale of the system's locale.
QString VoiceForLanguage(int nLanguage);
// Speaking speeds in words a minute the synthesiser takes, and its own default.
constexpr int kSlowestSpeech = 80;
constexpr int kFastestSpeech = 450;
constexpr int kDefaultSpeech = 175;
// The longest text spoken at once, in UTF-8 bytes: several pages, and well inside what one
// argument of a program may hold.
constexpr int kLongestSpeech = 64 * 1024;
// Why a text cannot be spoken as it stands (empty, too long, an unknown voice or speed); empty
// when it can.
QString SpeechProblem(const QString& strText, const QString& strVoice, int nSpeed);
