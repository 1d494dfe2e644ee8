#include "shared/ui/ControlPlacer.h"

#include "shared/ui/DigitsValidator.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QLabel* CControlPlacer::Label(int nId, int x, int y, int w, int h) const {
    return Place(new QLabel, nId, x, y, w, h);
}

QPushButton* CControlPlacer::Button(int nId, int x, int y, int w, int h) const {
    QPushButton* pButton = Place(new QPushButton, nId, x, y, w, h);
    pButton->setAutoDefault(false);
    return pButton;
}

QValidator* CControlPlacer::DigitsValidator(int nMax) const {
    // A line edit does not own its validator: the window does, so it goes with the window.
    return new CDigitsValidator(nMax, m_pWindow);
}

QLineEdit* CControlPlacer::DigitsEdit(int nId, int nMax, int x, int y, int w, int h) const {
    QLineEdit* pEdit = Place(new QLineEdit, nId, x, y, w, h);
    pEdit->setValidator(DigitsValidator(nMax));
    pEdit->setMaxLength(nMax);
    return pEdit;
}
