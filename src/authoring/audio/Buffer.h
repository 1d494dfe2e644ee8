#pragma once

// A block of sound bytes: either owned (allocated here and released with the buffer) or a view on
// a block that someone else owns. A ring slot's valid flag says that it holds captured sound.
class CBuffer {
public:
    // Allocates nCapacity bytes; the length is the capacity. When the allocation fails the data
    // is null and the length 0. Released with the buffer only when bOwns.
    CBuffer(int nCapacity, bool bOwns);
    // A view on pData, neither owned nor valid.
    CBuffer(char* pData, int nLength);
    virtual ~CBuffer();

    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;

    char* m_pData = nullptr;
    int m_nLength = 0;
    bool m_bValid = false;
    bool m_bOwns = false;
};
