#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QShowEvent;

// Asks for the OID a sound is put under: up to five digits (6029), whether an existing sound of
// that OID is overwritten (6030), and the group it goes to (1063 group A, 1064 group B). The
// caller sets the members before exec() and reads them after an accepted exec(). A caller that
// asks again because the answer would not do says why in m_strReason (6034, shown above the
// buttons while it is not empty).
class CPutCodeDialog : public QDialog {
    Q_OBJECT

public:
    explicit CPutCodeDialog(QWidget* pParent = nullptr);

    QString m_strOid;
    bool m_bOverwrite = true;
    int m_nGroup = 0; // the group, as GroupIndex gives it
    QString m_strReason;

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void OnOK();

    QLabel* m_pOidLabel = nullptr;
    QLineEdit* m_pOid = nullptr;
    QCheckBox* m_pOverwrite = nullptr;
    QRadioButton* m_pGroupA = nullptr;
    QRadioButton* m_pGroupB = nullptr;
    QLabel* m_pReason = nullptr;
    QPushButton* m_pOK = nullptr;
    QPushButton* m_pCancel = nullptr;
};
