#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QTableWidget;

// "Create Project": asks for the name (1002) and the location (1001) of a new project folder and
// lists the folders already at the location (1046). OK makes location + name (with a "B" folder
// for group B) and closes; the caller then finds the folder in m_strLocation + m_strName.
class CNewProjectDlg : public QDialog {
    Q_OBJECT

public:
    explicit CNewProjectDlg(QWidget* pParent = nullptr);

    // Fills the list with the sub-folders of strLocation.
    void ListProjects(const QString& strLocation);

    QString m_strName;
    QString m_strLocation; // ends with "/" after OK
    QTableWidget* m_lstProjects = nullptr;

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void InitDialog();
    void PushToControls();
    void OnNameChanged(const QString& strText);
    void OnBrowse();
    void OnOK();
    // Shows strText under the list and sends the user back to the name.
    void ShowProblem(const QString& strText);

    QLabel* m_pNameLabel = nullptr;
    QLineEdit* m_pName = nullptr;
    QLabel* m_pLocationLabel = nullptr;
    QLineEdit* m_pLocation = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QLabel* m_pListLabel = nullptr;
    QLabel* m_pMessage = nullptr;
    QPushButton* m_pOK = nullptr;
    QPushButton* m_pCancel = nullptr;
};
