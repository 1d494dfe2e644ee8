#pragma once

#include <QByteArray>
#include <QString>

// The one legacy ("ANSI") text encoding of files that older tools wrote: GBK unless the user's
// settings name another (key "LegacyEncoding" of section "Text" in the "Quorvi"/"Common" settings,
// or the environment variable QUORVI_LEGACY_ENCODING).
namespace LegacyEncoding {

QByteArray Name();
// Overrides the encoding for this process; an empty name returns to the configured one.
void SetName(const QByteArray& name);

QString Decode(const QByteArray& bytes);
// Characters the encoding cannot hold become "?"; bLossless, when given, tells whether any did.
QByteArray Encode(const QString& strText, bool* bLossless = nullptr);
bool CanEncode(const QString& strText);

} // namespace LegacyEncoding

// How a text file's bytes are laid out.
enum class TextEncoding { Utf16LE, Utf16BE, Utf8Bom, Utf8, Legacy };

// By byte-order mark, then by whether the bytes are valid UTF-8.
TextEncoding DetectTextEncoding(const QByteArray& bytes);
// Decodes bytes of that layout, the byte-order mark dropped; an odd last UTF-16 byte is ignored.
QString DecodeText(const QByteArray& bytes, TextEncoding encoding);
// Encodes text in that layout, with its byte-order mark. Text the legacy encoding cannot hold is
// written as UTF-8 instead (bLegacyKept tells), so that nothing is lost.
QByteArray EncodeText(const QString& strText, TextEncoding encoding, bool* bLegacyKept = nullptr);

// Decodes text of unknown origin: UTF-16 when it starts with a byte-order mark, UTF-8 when it
// is valid UTF-8 (a UTF-8 byte-order mark is dropped), the legacy encoding otherwise.
QString DecodeAnyText(const QByteArray& bytes);
