/*
 * Reads --trash on construction, keeps sounds only from Start on, and lists them on destruction,
 * so an early return still names them.
 */
#include "cli/KeptSounds.h"

#include "cli/CommandLine.h"

CKeptSounds::CKeptSounds(CCommandLine& line, QTextStream& out)
    : m_bTrash(line.TakeFlag(QStringLiteral("--trash"))), m_out(out) {}

CKeptSounds::~CKeptSounds() {
    if (!m_keeping)
        return;
    for (const KeptSound& kept : m_keeping->Take().sounds) {
        if (!kept.strKept.isEmpty())
            m_out << "kept: " << Printable(kept.strPlace) << " -> " << Printable(kept.strKept)
                  << '\n';
    }
    m_out.flush();
}

void CKeptSounds::Start() {
    // A second call keeps the running list.
    if (m_bTrash && !m_keeping)
        m_keeping.emplace();
}
