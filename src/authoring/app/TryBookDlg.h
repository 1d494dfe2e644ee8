#pragma once

#include "authoring/audio/SoundPreview.h"
#include "package/PackageReader.h"

#include <QDialog>
#include <QFile>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

// "Try the Book": a built package or its copy on a pen, heard as the pen plays it. An OID box
// (Up/Down, Enter plays), the OIDs the book has with their sizes, the first or second sound of
// the two-sound kinds, Play and Stop, and a status line saying what the pen does for the OID.
// The book is only read.
class CTryBookDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTryBookDlg(QWidget* pParent = nullptr);
    ~CTryBookDlg() override;

    // Opens a book; false (the reason on the status line) when it is no package.
    bool OpenBook(const QString& strBook);
    const QString& Book() const { return m_strBook; }
    QString StatusText() const;
    bool IsPlaying() const { return m_preview.IsPlaying(); }

    void OnPlay();
    void OnStop();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void OnOpen();
    void OnOidChanged();
    void OnPlayTick();
    void UpdateButtons();
    void SetStatus(const QString& strText);

    QString m_strBook;
    std::unique_ptr<QFile> m_pFile;
    CPackageReader m_reader;
    bool m_bOpen = false;
    CSoundPreview m_preview;

    QLabel* m_pBookLabel = nullptr;
    QSpinBox* m_pOid = nullptr;
    QListWidget* m_pList = nullptr;
    QRadioButton* m_pFirst = nullptr;
    QRadioButton* m_pSecond = nullptr;
    QPushButton* m_pPlay = nullptr;
    QPushButton* m_pStop = nullptr;
    QLabel* m_pStatus = nullptr;
    QTimer* m_pTimer = nullptr;
};
