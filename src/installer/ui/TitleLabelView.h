#pragma once

#include <QImage>
#include <QWidget>

// Shows the title-label picture with the title number on it, stretched to the view's size.
class CTitleLabelView : public QWidget {
    Q_OBJECT
public:
    explicit CTitleLabelView(QWidget* pParent = nullptr);

    void SetPicture(const QImage& picture);
    // Redraws with this number.
    void SetNumber(const QString& strNumber);
    QString Number() const { return m_strNumber; }
    // What the view shows, at the picture's own size.
    QImage Rendered() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QImage m_picture;
    QString m_strNumber;
};
