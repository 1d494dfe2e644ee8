#pragma once

#include "shared/ui/ControlId.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QValidator;

// Puts the controls of a fixed-size window at their places, each with its id (0: none).
class CControlPlacer {
public:
    explicit CControlPlacer(QWidget* pWindow) : m_pWindow(pWindow) {}

    template <typename T> T* Place(T* pControl, int nId, int x, int y, int w, int h) const {
        pControl->setParent(m_pWindow);
        if (nId)
            SetControlId(pControl, nId);
        pControl->setGeometry(x, y, w, h);
        return pControl;
    }
    QLabel* Label(int nId, int x, int y, int w, int h) const;
    // A button that Enter does not press unless it is made the default one.
    QPushButton* Button(int nId, int x, int y, int w, int h) const;
    // Takes decimal digits only, at most nMax of them; the validator belongs to the window.
    QValidator* DigitsValidator(int nMax) const;
    QLineEdit* DigitsEdit(int nId, int nMax, int x, int y, int w, int h) const;

private:
    QWidget* m_pWindow;
};
