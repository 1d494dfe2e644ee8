#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>

// Fills the placeholders of a catalogue text ("%d", "%s", "%02d", "%%") with the arguments in
// order. Catalogue files can be edited by users, so the text is never handed to printf: a
// placeholder without an argument, or one of another kind, is left as it stands.
QString FormatText(const QString& strFormat, std::initializer_list<QVariant> args);
