// CString implementation. Every allocation and free happens here, inside
// framework.dll, so a string built in one module may be freed in another.
#include "fw/string.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <climits>
#include <string>

namespace {
// Shared one-byte buffer that every empty string points at. An m_nAlloc of zero marks it as not
// owned, so nothing frees it, and writers allocate before they store text.
char s_empty[1] = {0};
// Default set for the Trim, TrimLeft and TrimRight overloads that take no argument.
const char* const kWhitespace = " \t\r\n\v\f";

// A null pointer counts as an empty string, so every const char* entry point accepts null.
int SafeLen(const char* psz) { return psz ? (int)strlen(psz) : 0; }
} // namespace

CString::CString() : m_pszData(s_empty), m_nLength(0), m_nAlloc(0) {}

CString::CString(const CString& src) : CString() { Assign(src.m_pszData, src.m_nLength); }

// Takes the source's buffer as it is. The source is left on the shared empty buffer with m_nAlloc
// zero, so its destructor frees nothing.
CString::CString(CString&& src) noexcept : m_pszData(src.m_pszData), m_nLength(src.m_nLength), m_nAlloc(src.m_nAlloc)
{
    src.m_pszData = s_empty;
    src.m_nLength = 0;
    src.m_nAlloc = 0;
}

CString::CString(const char* psz) : CString()
{
    // MFC lets a MAKEINTRESOURCE id stand for a string resource.
    if (psz && IS_INTRESOURCE(psz))
        LoadString((UINT)(UINT_PTR)psz);
    else
        Assign(psz, SafeLen(psz));
}

// A null pointer or a length of zero or less gives an empty string. Otherwise exactly nLength
// bytes are copied, embedded zeros included.
CString::CString(const char* pch, int nLength) : CString() { Assign(pch, pch && nLength > 0 ? nLength : 0); }

CString::CString(char ch, int nRepeat) : CString()
{
    // A count of zero or less leaves the string empty. For example, ('-', 3) reserves 3 characters
    // and stores three dashes plus the terminator.
    if (nRepeat > 0) {
        Reserve(nRepeat);
        memset(m_pszData, ch, nRepeat);
        m_nLength = nRepeat;
        m_pszData[m_nLength] = 0;
    }
}

CString::~CString()
{
    // Only an owned buffer is freed; an m_nAlloc of zero means the shared empty buffer.
    if (m_nAlloc)
        free(m_pszData);
}

CString& CString::operator=(const CString& src)
{
    if (this != &src)
        Assign(src.m_pszData, src.m_nLength);
    return *this;
}

CString& CString::operator=(CString&& src) noexcept
{
    if (this != &src) {
        // The old buffer is freed before the source's buffer is taken over. The self check keeps a
        // string from freeing the buffer it is about to keep.
        if (m_nAlloc)
            free(m_pszData);
        m_pszData = src.m_pszData;
        m_nLength = src.m_nLength;
        m_nAlloc = src.m_nAlloc;
        src.m_pszData = s_empty;
        src.m_nLength = 0;
        src.m_nAlloc = 0;
    }
    return *this;
}

CString& CString::operator=(const char* psz)
{
    Assign(psz, SafeLen(psz));
    return *this;
}
CString& CString::operator=(char ch)
{
    Assign(&ch, 1);
    return *this;
}
CString& CString::operator+=(const CString& src)
{
    Append(src.m_pszData, src.m_nLength);
    return *this;
}
CString& CString::operator+=(const char* psz)
{
    Append(psz, SafeLen(psz));
    return *this;
}
CString& CString::operator+=(char ch)
{
    Append(&ch, 1);
    return *this;
}

// Capacity never shrinks. It grows by half the current capacity, but to at least the request and
// at least 15 characters: from 20, a request for 21 gives 30; from 0, a request for 3 gives 15.
// One extra byte is always kept for the terminator, and the copy includes it.
void CString::Reserve(int nLength)
{
    if (nLength <= m_nAlloc)
        return;
    int nNew = m_nAlloc + m_nAlloc / 2;
    if (nNew < nLength)
        nNew = nLength;
    if (nNew < 15)
        nNew = 15;
    char* p = (char*)malloc((size_t)nNew + 1);
    // Running out of memory ends the process, so callers never see a Reserve that failed.
    if (!p)
        abort();
    memcpy(p, m_pszData, (size_t)m_nLength + 1);
    if (m_nAlloc)
        free(m_pszData);
    m_pszData = p;
    m_nAlloc = nNew;
}

void CString::Assign(const char* pch, int nLength)
{
    // A null source or a length of zero or less empties the string and releases its buffer.
    if (nLength <= 0 || !pch) {
        Empty();
        return;
    }
    // The source may lie inside our own buffer (s = s.Mid(...) style calls).
    if (pch >= m_pszData && pch <= m_pszData + m_nLength) {
        memmove(m_pszData, pch, (size_t)nLength);
    } else {
        // A buffer that is too small is dropped first, so Reserve copies only a terminator into
        // the new buffer and no stale text.
        if (nLength > m_nAlloc) {
            if (m_nAlloc)
                free(m_pszData);
            m_pszData = s_empty;
            m_nAlloc = 0;
            m_nLength = 0;
            Reserve(nLength);
        }
        memcpy(m_pszData, pch, (size_t)nLength);
    }
    m_nLength = nLength;
    // Every writer restores the terminator after the counted length, which keeps m_pszData usable
    // as a C string.
    m_pszData[m_nLength] = 0;
}

void CString::Append(const char* pch, int nLength)
{
    if (nLength <= 0 || !pch)
        return;
    // Appending from our own buffer matters only when Reserve must reallocate, because that frees
    // the source. In that case the bytes go to a temporary first; without a reallocation, memmove
    // handles the overlap.
    if (pch >= m_pszData && pch <= m_pszData + m_nLength && m_nLength + nLength > m_nAlloc) {
        CString tmp(pch, nLength); // appending part of ourselves across a reallocation
        Append(tmp.m_pszData, tmp.m_nLength);
        return;
    }
    Reserve(m_nLength + nLength);
    memmove(m_pszData + m_nLength, pch, (size_t)nLength);
    m_nLength += nLength;
    m_pszData[m_nLength] = 0;
}

// Releases the buffer instead of only zeroing the length.
void CString::Empty()
{
    if (m_nAlloc)
        free(m_pszData);
    m_pszData = s_empty;
    m_nLength = 0;
    m_nAlloc = 0;
}

void CString::SetAt(int nIndex, char ch)
{
    // An index outside the current text writes nothing.
    ASSERT(nIndex >= 0 && nIndex < m_nLength);
    if (nIndex >= 0 && nIndex < m_nLength)
        m_pszData[nIndex] = ch;
}

// Works in two passes: a sizing pass on a copy of the argument list, because vsnprintf consumes
// it, then the real write. A zero or negative size empties the string. The text is built in a
// separate string and moved in, so arguments that point into this string stay readable while
// formatting. Example: %d with 42 sizes to 2, reserves 15 and writes 3 bytes, terminator included.
void CString::FormatV(const char* pszFormat, va_list args)
{
    if (!pszFormat) {
        Empty();
        return;
    }
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    if (n <= 0) {
        Empty();
        return;
    }
    CString result;
    result.Reserve(n);
    vsnprintf(result.m_pszData, (size_t)n + 1, pszFormat, args);
    result.m_nLength = n;
    result.m_pszData[n] = 0;
    *this = static_cast<CString&&>(result);
}

void CString::Format(const char* pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

// Formats into a separate string first, so an argument may be this string's own text.
void CString::AppendFormat(const char* pszFormat, ...)
{
    CString s;
    va_list args;
    va_start(args, pszFormat);
    s.FormatV(pszFormat, args);
    va_end(args);
    *this += s;
}

// Always returns an owned buffer, never the shared empty one, so the caller may write into it. Its
// capacity is at least the current length and at least 1. The length does not change until
// ReleaseBuffer.
char* CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength < m_nLength)
        nMinBufLength = m_nLength;
    if (m_nAlloc == 0 || nMinBufLength > m_nAlloc)
        Reserve(nMinBufLength > 0 ? nMinBufLength : 1);
    return m_pszData;
}

// A negative length becomes zero. The new length is set and terminated at once; bytes between the
// old and new length are whatever the buffer held.
char* CString::GetBufferSetLength(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = 0;
    GetBuffer(nNewLength);
    m_nLength = nNewLength;
    m_pszData[m_nLength] = 0;
    return m_pszData;
}

// On the shared empty buffer there is nothing to measure, and the length stays zero. A negative
// length means measuring up to the first zero, searching at most the whole allocation including
// the terminator byte. A given length is clamped to the capacity.
void CString::ReleaseBuffer(int nNewLength)
{
    if (m_nAlloc == 0) {
        m_nLength = 0;
        return;
    }
    if (nNewLength < 0) {
        // Never read past the buffer even when the caller forgot the terminator.
        const void* end = memchr(m_pszData, 0, (size_t)m_nAlloc + 1);
        nNewLength = end ? (int)((const char*)end - m_pszData) : m_nAlloc;
    }
    if (nNewLength > m_nAlloc)
        nNewLength = m_nAlloc;
    m_nLength = nNewLength;
    m_pszData[m_nLength] = 0;
}

// A null argument compares as an empty string. CompareNoCase and Collate use the locale-aware
// Windows comparisons instead of byte order.
int CString::Compare(const char* psz) const { return strcmp(m_pszData, psz ? psz : ""); }
int CString::CompareNoCase(const char* psz) const { return lstrcmpiA(m_pszData, psz ? psz : ""); }
int CString::Collate(const char* psz) const { return lstrcmpA(m_pszData, psz ? psz : ""); }

// A negative start counts from 0; a start at or past the end finds nothing.
int CString::Find(char ch, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    if (nStart >= m_nLength)
        return -1;
    const char* p = (const char*)memchr(m_pszData + nStart, ch, (size_t)(m_nLength - nStart));
    return p ? (int)(p - m_pszData) : -1;
}

// A start equal to the length is allowed and searches the empty tail. strstr stops at the first
// zero byte, so text after an embedded zero is not searched.
int CString::Find(const char* pszSub, int nStart) const
{
    if (!pszSub)
        return -1;
    if (nStart < 0)
        nStart = 0;
    if (nStart > m_nLength)
        return -1;
    const char* p = strstr(m_pszData + nStart, pszSub);
    return p ? (int)(p - m_pszData) : -1;
}

int CString::ReverseFind(char ch) const
{
    for (int i = m_nLength - 1; i >= 0; --i)
        if (m_pszData[i] == ch)
            return i;
    return -1;
}

// strcspn returns the full length when no character matches, and the comparison turns that into
// -1. A null or empty set also gives -1.
int CString::FindOneOf(const char* pszCharSet) const
{
    if (!pszCharSet || !*pszCharSet)
        return -1;
    size_t n = strcspn(m_pszData, pszCharSet);
    return (int)n < m_nLength ? (int)n : -1;
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, INT_MAX); }

// Both arguments are clamped into the text, so any values are accepted. Mid(3, 10) of a
// 5-character string gives the last 2 characters, and Mid(7) gives an empty string.
CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst > m_nLength)
        nFirst = m_nLength;
    if (nCount > m_nLength - nFirst)
        nCount = m_nLength - nFirst;
    return CString(m_pszData + nFirst, nCount);
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

// Clamped as in Mid: Right(2) of a 5-character string starts at index 3.
CString CString::Right(int nCount) const
{
    if (nCount < 0)
        nCount = 0;
    if (nCount > m_nLength)
        nCount = m_nLength;
    return CString(m_pszData + m_nLength - nCount, nCount);
}

// Keeps the leading run of characters taken from the set; a null set gives an empty string.
CString CString::SpanIncluding(const char* pszCharSet) const
{
    return Left(pszCharSet ? (int)strspn(m_pszData, pszCharSet) : 0);
}

// Keeps the text up to the first character from the set; a null set keeps the whole string.
CString CString::SpanExcluding(const char* pszCharSet) const
{
    return Left(pszCharSet ? (int)strcspn(m_pszData, pszCharSet) : m_nLength);
}

int CString::Replace(char chOld, char chNew)
{
    int n = 0;
    // Equal characters count as no replacements.
    if (chOld == chNew)
        return 0;
    for (int i = 0; i < m_nLength; ++i)
        if (m_pszData[i] == chOld) {
            m_pszData[i] = chNew;
            ++n;
        }
    return n;
}

// Matches do not overlap; after each one the search continues just past it. Replacing X with -- in
// aXbXc gives a--b--c and returns 2. A null or empty pattern replaces nothing, and a null
// replacement deletes the matches. When nothing matches, the string is left untouched.
int CString::Replace(const char* pszOld, const char* pszNew)
{
    int nOld = SafeLen(pszOld);
    if (nOld == 0)
        return 0;
    int nNew = SafeLen(pszNew);
    CString result;
    int count = 0, pos = 0;
    for (;;) {
        int hit = Find(pszOld, pos);
        if (hit < 0)
            break;
        result.Append(m_pszData + pos, hit - pos);
        result.Append(pszNew, nNew);
        pos = hit + nOld;
        ++count;
    }
    if (count) {
        result.Append(m_pszData + pos, m_nLength - pos);
        *this = static_cast<CString&&>(result);
    }
    return count;
}

// Compacts the kept characters in place and returns how many were dropped. The m_nAlloc test keeps
// the shared empty buffer from ever being written.
int CString::Remove(char ch)
{
    int j = 0;
    for (int i = 0; i < m_nLength; ++i)
        if (m_pszData[i] != ch)
            m_pszData[j++] = m_pszData[i];
    int removed = m_nLength - j;
    if (m_nAlloc) {
        m_nLength = j;
        m_pszData[j] = 0;
    }
    return removed;
}

int CString::Insert(int nIndex, char ch) { return Insert(nIndex, CString(ch, 1)); }

// The index is clamped into 0 to length, so a large index appends. The call returns the new
// length.
int CString::Insert(int nIndex, const char* psz)
{
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > m_nLength)
        nIndex = m_nLength;
    CString ins(psz); // copy: psz may point into our own buffer
    int n = ins.m_nLength;
    if (n) {
        Reserve(m_nLength + n);
        // The tail moves together with its terminator.
        memmove(m_pszData + nIndex + n, m_pszData + nIndex, (size_t)(m_nLength - nIndex) + 1);
        memcpy(m_pszData + nIndex, ins.m_pszData, (size_t)n);
        m_nLength += n;
    }
    return m_nLength;
}

// A negative index counts from 0, and the count is clamped to the tail: deleting 10 from index 2
// of abcdef leaves ab. A count of zero or less, or an index past the end, changes nothing. The
// call returns the new length.
int CString::Delete(int nIndex, int nCount)
{
    if (nIndex < 0)
        nIndex = 0;
    if (nCount > 0 && nIndex < m_nLength) {
        if (nCount > m_nLength - nIndex)
            nCount = m_nLength - nIndex;
        memmove(m_pszData + nIndex, m_pszData + nIndex + nCount, (size_t)(m_nLength - nIndex - nCount) + 1);
        m_nLength -= nCount;
    }
    return m_nLength;
}

CString& CString::MakeLower()
{
    // Converts exactly the counted characters. An empty string is skipped, so the shared buffer is
    // never passed.
    if (m_nLength)
        CharLowerBuffA(m_pszData, (DWORD)m_nLength);
    return *this;
}

CString& CString::MakeUpper()
{
    if (m_nLength)
        CharUpperBuffA(m_pszData, (DWORD)m_nLength);
    return *this;
}

CString& CString::MakeReverse()
{
    // Swaps bytes from both ends toward the middle; an empty or one-character string is left as it
    // is.
    for (int i = 0, j = m_nLength - 1; i < j; ++i, --j) {
        char c = m_pszData[i];
        m_pszData[i] = m_pszData[j];
        m_pszData[j] = c;
    }
    return *this;
}

// A null or empty set trims nothing. The leading run is removed with Delete, which moves the rest
// down.
CString& CString::TrimLeft(const char* pszTargets)
{
    if (!pszTargets || !*pszTargets)
        return *this;
    int n = 0;
    while (n < m_nLength && strchr(pszTargets, m_pszData[n]))
        ++n;
    if (n)
        Delete(0, n);
    return *this;
}

// Trimming the right end only moves the terminator. The write happens only when something was
// trimmed, so the shared empty buffer is never touched.
CString& CString::TrimRight(const char* pszTargets)
{
    if (!pszTargets || !*pszTargets)
        return *this;
    int n = m_nLength;
    while (n > 0 && strchr(pszTargets, m_pszData[n - 1]))
        --n;
    if (n < m_nLength) {
        m_nLength = n;
        m_pszData[n] = 0;
    }
    return *this;
}

CString& CString::Trim(const char* pszTargets)
{
    // The right end is trimmed first, so the left trim's Delete moves only the kept text.
    TrimRight(pszTargets);
    return TrimLeft(pszTargets);
}
CString& CString::Trim() { return Trim(kWhitespace); }
CString& CString::TrimLeft() { return TrimLeft(kWhitespace); }
CString& CString::TrimRight() { return TrimRight(kWhitespace); }
CString& CString::Trim(char ch)
{
    char s[2] = {ch, 0};
    return Trim(s);
}
CString& CString::TrimLeft(char ch)
{
    char s[2] = {ch, 0};
    return TrimLeft(s);
}
CString& CString::TrimRight(char ch)
{
    char s[2] = {ch, 0};
    return TrimRight(s);
}

BOOL CString::LoadString(HINSTANCE hInstance, UINT nID)
{
    // String resources are stored in blocks of 16 counted UTF-16 strings; the
    // A function converts. Grow the buffer until the text fits.
    for (int size = 256; size <= 65536; size *= 2) {
        char* buf = GetBuffer(size);
        // LoadStringA is given size+1 bytes, which matches GetBuffer's capacity. A count equal to
        // size may mean the text was cut off, so the loop retries with twice the buffer. A
        // 300-character string returns 256 on the first pass and 300 on the 512 pass.
        int n = ::LoadStringA(hInstance, nID, buf, size + 1);
        // Zero means this module has no such string, and the text is emptied.
        if (n <= 0) {
            ReleaseBuffer(0);
            return FALSE;
        }
        if (n < size) {
            ReleaseBuffer(n);
            return TRUE;
        }
    }
    // Text of 65536 characters or more keeps what fit in the last pass.
    ReleaseBuffer();
    return TRUE;
}

// Declared in app.h; resolved here to keep string.cpp free of the app layer.
extern HINSTANCE FwGetResourceHandleInternal();

// The resource module is tried first, then the executable, unless they are the same module.
BOOL CString::LoadString(UINT nID)
{
    HINSTANCE hRes = FwGetResourceHandleInternal();
    if (hRes && LoadString(hRes, nID))
        return TRUE;
    HINSTANCE hExe = GetModuleHandleA(nullptr);
    if (hExe != hRes && LoadString(hExe, nID))
        return TRUE;
    return FALSE;
}

CString operator+(const CString& a, const CString& b)
{
    CString s(a);
    s += b;
    return s;
}
CString operator+(const CString& a, const char* b)
{
    CString s(a);
    s += b;
    return s;
}
CString operator+(const char* a, const CString& b)
{
    CString s(a);
    s += b;
    return s;
}
CString operator+(const CString& a, char b)
{
    CString s(a);
    s += b;
    return s;
}
CString operator+(char a, const CString& b)
{
    // CString(a, 1) uses the repeat constructor to make a one-character string.
    CString s(a, 1);
    s += b;
    return s;
}

// Returns true only when the text has a form in the ANSI code page that converts back to exactly
// the same UTF-16 text, and narrow then holds that form. Empty input succeeds with an empty
// result. On false, narrow may hold a partial or lossy conversion.
bool ExactAnsiText(const wchar_t* text, int length, CString& narrow)
{
    narrow.Empty();
    if (length <= 0)
        return true;
    // ASCII is the same in every code page: most values need no conversion.
    int ascii = 0;
    // Counts the leading run of ASCII code units. When the run covers the whole text, each unit is
    // copied as one byte.
    while (ascii < length && text[ascii] < 0x80)
        ++ascii;
    if (ascii == length) {
        char* out = narrow.GetBuffer(length);
        for (int i = 0; i < length; ++i)
            out[i] = (char)text[i];
        narrow.ReleaseBuffer(length);
        return true;
    }
    // A UTF-8 code page takes no default-character flag: the round trip decides.
    BOOL usedDefault = FALSE;
    BOOL* used = ::GetACP() == CP_UTF8 ? nullptr : &usedDefault;
    // Best-fit mapping is turned off, so a character without an exact form is reported through the
    // default-character flag instead of being replaced by a lookalike.
    const DWORD flags = used ? WC_NO_BEST_FIT_CHARS : 0;
    const int n = ::WideCharToMultiByte(CP_ACP, flags, text, length, nullptr, 0, nullptr, used);
    // Zero from the sizing call means the conversion failed.
    if (n <= 0)
        return false;
    ::WideCharToMultiByte(CP_ACP, flags, text, length, narrow.GetBuffer(n), n, nullptr, used);
    narrow.ReleaseBuffer(n);
    if (usedDefault)
        return false;
    // A buffer of n units is enough for the round trip, because every UTF-16 unit comes from at
    // least one byte.
    std::wstring back((size_t)n, L'\0');
    const int m = ::MultiByteToWideChar(CP_ACP, 0, narrow, n, &back[0], n);
    // Both the length and every unit must match. This catches losses the flag cannot report, such
    // as on a UTF-8 code page.
    return m == length && back.compare(0, (size_t)m, text, (size_t)length) == 0;
}
