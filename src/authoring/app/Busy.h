#pragma once

// Marks a window busy for the length of a long operation, so that no other command starts while
// the operation pumps messages. Nested marks keep the window busy until the outermost ends.
class CBusy {
public:
    explicit CBusy(bool& bBusy) : m_bBusy(bBusy), m_bWas(bBusy) { m_bBusy = true; }
    ~CBusy() { m_bBusy = m_bWas; }

    CBusy(const CBusy&) = delete;
    CBusy& operator=(const CBusy&) = delete;

private:
    bool& m_bBusy;
    bool m_bWas; // an eject at the end of an install is part of the install
};
