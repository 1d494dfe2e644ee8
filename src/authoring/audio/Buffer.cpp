/*
 * Allocates a zeroed block or wraps a foreign one; a capacity of zero or below gives null data and
 * length 0.
 */
#include "authoring/audio/Buffer.h"

#include <new>

CBuffer::CBuffer(int nCapacity, bool bOwns) : m_bOwns(bOwns) {
    if (nCapacity > 0)
        m_pData = new (std::nothrow) char[static_cast<unsigned>(nCapacity)]();
    m_nLength = m_pData ? nCapacity : 0;
}

CBuffer::CBuffer(char* pData, int nLength) : m_pData(pData), m_nLength(nLength) {}

CBuffer::~CBuffer() {
    if (m_bOwns)
        delete[] m_pData;
}
