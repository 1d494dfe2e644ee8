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

    // The same, for a window whose ids are an enum.
    template <typename T, ControlIdEnum Id>
    T* Place(T* pControl, Id id, int x, int y, int w, int h) const {
        return Place(pControl, ControlIdNumber(id), x, y, w, h);
    }
    template <ControlIdEnum Id> QLabel* Label(Id id, int x, int y, int w, int h) const {
        return Label(ControlIdNumber(id), x, y, w, h);
    }
    template <ControlIdEnum Id> QPushButton* Button(Id id, int x, int y, int w, int h) const {
        return Button(ControlIdNumber(id), x, y, w, h);
    }
    template <ControlIdEnum Id>
    QLineEdit* DigitsEdit(Id id, int nMax, int x, int y, int w, int h) const {
        return DigitsEdit(ControlIdNumber(id), nMax, x, y, w, h);
    }

private:
    QWidget* m_pWindow;
};
