#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The "About" window: the program's icon, its name with the version (1024) and an OK button.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* pParent = nullptr);

private:
    QLabel* m_pIcon = nullptr;
    QLabel* m_pVersion = nullptr;
    QPushButton* m_pOK = nullptr;
};
