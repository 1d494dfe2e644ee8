#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The texts of a program's "About" window.
struct AboutTexts {
    QString strCaption;     // "About Lexmora"
    QString strProgramLine; // the program's name and version
    QString strOk;          // "&OK"
};

// The "About" window: the program's icon, its name with the version (1024) and an OK button (1).
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(const AboutTexts& texts, QWidget* pParent = nullptr);

private:
    QLabel* m_pIcon = nullptr;
    QLabel* m_pVersion = nullptr;
    QPushButton* m_pOK = nullptr;
};
