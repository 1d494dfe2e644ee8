#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QRadioButton;

// Asks which sounds Even Loudness brings to one loudness (the selected ones or all the book's)
// and to what: the book's median, or a loudness of the user's choice. The caller sets the members
// before exec() and reads them after an accepted exec().
class CEvenLoudnessDlg : public QDialog {
    Q_OBJECT
public:
    // nSelected: the sounds selected in the list (0: only all can be chosen); nAll: the book's.
    CEvenLoudnessDlg(int nSelected, int nAll, QWidget* pParent = nullptr);

    bool m_bSelectedOnly = false;
    bool m_bMedian = false;
    double m_dTarget = kDefaultTarget; // LUFS, when not the median

    static constexpr double kDefaultTarget = -16.0;
    static constexpr double kLowestTarget = -40.0;
    static constexpr double kHighestTarget = -5.0;

    void UpdateDataFromControls();
    void UpdateControlsFromData();

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    int m_nSelected;
    QRadioButton* m_pSelected = nullptr;
    QRadioButton* m_pAll = nullptr;
    QRadioButton* m_pMedian = nullptr;
    QRadioButton* m_pFixed = nullptr;
    QDoubleSpinBox* m_pTarget = nullptr;
};
