#pragma once

#include "pen/BookCopy.h"
#include "pen/PenList.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QSpinBox;

// Where a book goes: the pen (when there is a choice) and the title number it goes under,
// proposed as the first free one of its kind on that pen and changed by the user.
class CBookTargetDlg : public QDialog {
    Q_OBJECT
public:
    // pens empty: the book goes on strFixedRoot, and only its title number is asked.
    CBookTargetDlg(const QString& strBook, BookCopyKind kind, const QList<PenEntry>& pens,
                   const QString& strFixedRoot, QWidget* pParent = nullptr);

    QString PenRoot() const;
    int TitleNumber() const;
    void SetTitleNumber(int nTitle);
    void SelectPen(const QString& strRoot);

private:
    void ProposeTitle();
    void ShowTaken();

    BookCopyKind m_kind;
    QList<PenEntry> m_pens;
    QString m_strFixedRoot;
    QComboBox* m_cbPen = nullptr;
    QSpinBox* m_spTitle = nullptr;
    QLabel* m_pTaken = nullptr;
};
