#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// The picture of a title label that the window shows with the chosen number on it: the file
// "Language/stitle.bmp" beside the program when there is one, otherwise the built-in label
// (200 x 110 pixels).
class CTitleLabelPicture {
public:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 110;
    // Where the number stands on the picture, from its top left corner.
    static QRect NumberRect() { return QRect(QPoint(70, 12), QPoint(166, 53)); }
    // The largest picture file read; anything larger is not a title label.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    // strProgramFolder ends with "/". A file that is missing, no plain file, too large or no
    // picture falls back to the built-in label.
    static QImage Load(const QString& strProgramFolder);
    static QImage BuiltIn();
    // A copy of the picture with the number drawn on it in bold black, from the top left of the
    // number's place.
    static QImage WithNumber(const QImage& picture, const QString& strNumber);
};
