// CFile, CStdioFile and CFileFind over the Win32 file API.
#include "fw/file.h"
#include <cstring>
#include <cstdlib>
#include <string>

// The value every closed CFile holds: both constructors without a real handle, and Close, put
// INVALID_HANDLE_VALUE in m_hFile.
const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {
// Takes the text after the last '\\', '/' or ':'. When there is none, i stays -1 and Mid(0)
// returns the whole path: "C:\\dir\\a.txt" and "C:a.txt" both give "a.txt", and "a.txt" stays as
// is.
CString FileNameOf(const CString& path)
{
    int i = -1;
    for (int k = path.GetLength() - 1; k >= 0; --k)
        if (path[k] == '\\' || path[k] == '/' || path[k] == ':') {
            i = k;
            break;
        }
    return path.Mid(i + 1);
}

// Drops the last '.' and everything after it: "a.b.txt" gives "a.b", "readme" is unchanged, and
// ".cfg" gives an empty title.
CString TitleOf(const CString& name)
{
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}
} // namespace

CFile::CFile() : m_hFile(INVALID_HANDLE_VALUE), m_nOpenFlags(0) {}
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_nOpenFlags(0) {}

// A CFile built from a handle owns that handle too and closes it here when IsOpen holds.
CFile::~CFile()
{
    if (IsOpen())
        ::CloseHandle(m_hFile);
}

// Closes any handle already held, then maps the mode bits to CreateFileA arguments. On failure it
// returns FALSE and leaves m_hFile invalid; when pError is given, it stores ERROR_INVALID_NAME for
// a null or empty name, ERROR_INVALID_PARAMETER for unmatched mode or share bits, or the
// CreateFileA error. m_nOpenFlags, and m_strFileName once the name passes its check, keep the new
// values even when the open fails.
BOOL CFile::Open(const char* pszFileName, UINT nOpenFlags, DWORD* pError)
{
    if (pError)
        *pError = ERROR_SUCCESS;
    if (IsOpen())
        Close();
    m_nOpenFlags = nOpenFlags;
    if (!pszFileName || !*pszFileName) {
        if (pError)
            *pError = ERROR_INVALID_NAME;
        return FALSE;
    }
    m_strFileName = pszFileName;

    DWORD access;
    // The low two bits choose the access; a value that matches none of the three modes fails the
    // open.
    switch (nOpenFlags & 3) {
    case modeRead: access = GENERIC_READ; break;
    case modeWrite: access = GENERIC_WRITE; break;
    case modeReadWrite: access = GENERIC_READ | GENERIC_WRITE; break;
    default:
        if (pError)
            *pError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }

    DWORD share;
    // Bits 0x70 choose the sharing; compat and exclusive both deny all sharing to other opens.
    switch (nOpenFlags & 0x70) {
    case shareCompat:
    case shareExclusive: share = 0; break;
    case shareDenyWrite: share = FILE_SHARE_READ; break;
    case shareDenyRead: share = FILE_SHARE_WRITE; break;
    case shareDenyNone: share = FILE_SHARE_READ | FILE_SHARE_WRITE; break;
    default:
        if (pError)
            *pError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }

    // The handle is inheritable by child processes unless modeNoInherit is set.
    SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, (nOpenFlags & modeNoInherit) ? FALSE : TRUE};

    DWORD disposition;
    // modeCreate alone empties an existing file (CREATE_ALWAYS); adding modeNoTruncate keeps its
    // contents (OPEN_ALWAYS); without modeCreate the file must already exist.
    if (nOpenFlags & modeCreate)
        disposition = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    else
        disposition = OPEN_EXISTING;

    HANDLE h = ::CreateFileA(pszFileName, access, share, &sa, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (pError)
            *pError = ::GetLastError();
        return FALSE;
    }
    m_hFile = h;
    return TRUE;
}

void CFile::Close()
{
    if (IsOpen())
        ::CloseHandle(m_hFile);
    // Reset even when nothing was open, so IsOpen reports closed and GetFileName returns empty
    // afterwards.
    m_hFile = INVALID_HANDLE_VALUE;
    m_strFileName.Empty();
}

void CFile::Abort() { Close(); }

// Returns the number of bytes read. It returns 0 for end of file, a closed file, a zero count and
// a failed ReadFile alike, so the result alone does not tell an error from the end.
UINT CFile::Read(void* pBuf, UINT nCount)
{
    ASSERT(IsOpen());
    DWORD nRead = 0;
    if (!IsOpen() || nCount == 0)
        return 0;
    if (!::ReadFile(m_hFile, pBuf, nCount, &nRead, nullptr))
        return 0;
    return nRead;
}

BOOL CFile::Write(const void* pBuf, UINT nCount)
{
    ASSERT(IsOpen());
    if (!IsOpen())
        return FALSE;
    if (nCount == 0)
        return TRUE;
    DWORD nWritten = 0;
    if (!::WriteFile(m_hFile, pBuf, nCount, &nWritten, nullptr))
        return FALSE;
    // A short write counts as failure, and ERROR_DISK_FULL is left as the last error for callers
    // that ask.
    if (nWritten != nCount) {
        ::SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    return TRUE;
}

BOOL CFile::Flush() { return IsOpen() && ::FlushFileBuffers(m_hFile); }

ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    ASSERT(IsOpen());
    if (!IsOpen())
        return (ULONGLONG)-1;
    // Any nFrom other than end or current seeks from the start of the file; a failed seek returns
    // all bits set.
    DWORD method = nFrom == end ? FILE_END : nFrom == current ? FILE_CURRENT : FILE_BEGIN;
    LARGE_INTEGER li, out;
    li.QuadPart = lOff;
    if (!::SetFilePointerEx(m_hFile, li, &out, method))
        return (ULONGLONG)-1;
    return (ULONGLONG)out.QuadPart;
}

// Reads the position by moving 0 bytes from the current one; a closed file or a failed call gives
// 0.
ULONGLONG CFile::GetPosition() const
{
    if (!IsOpen())
        return 0;
    LARGE_INTEGER zero, out;
    zero.QuadPart = 0;
    if (!::SetFilePointerEx(m_hFile, zero, &out, FILE_CURRENT))
        return 0;
    return (ULONGLONG)out.QuadPart;
}

ULONGLONG CFile::GetLength() const
{
    if (!IsOpen())
        return 0;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(m_hFile, &size))
        return 0;
    return (ULONGLONG)size.QuadPart;
}

// Moves to nNewLen, cuts or extends the file there with SetEndOfFile, then moves back. At position
// 100, SetLength(40) leaves the position at 40, and SetLength(500) leaves it at 100. The result is
// that of SetEndOfFile; the restoring seek's result is not checked.
BOOL CFile::SetLength(ULONGLONG nNewLen)
{
    ASSERT(IsOpen());
    if (!IsOpen())
        return FALSE;
    ULONGLONG pos = GetPosition();
    if (Seek((LONGLONG)nNewLen, begin) == (ULONGLONG)-1)
        return FALSE;
    BOOL ok = ::SetEndOfFile(m_hFile);
    // Keep the position where it was unless it now lies past the end.
    Seek((LONGLONG)(pos < nNewLen ? pos : nNewLen), begin);
    return ok;
}

CString CFile::GetFileName() const { return FileNameOf(m_strFileName); }
CString CFile::GetFileTitle() const { return TitleOf(GetFileName()); }

// ---------------------------------------------------------------- CStdioFile

namespace {
// Size of the read-ahead buffer that ReadString fills. It is allocated on the first fill, reused
// by later fills and freed by the destructor.
const UINT kStdioBuf = 4096;
}

CStdioFile::CStdioFile() : m_pBuf(nullptr), m_nBufLen(0), m_nBufPos(0) {}

CStdioFile::~CStdioFile() { free(m_pBuf); }

BOOL CStdioFile::Open(const char* pszFileName, UINT nOpenFlags, DWORD* pError)
{
    // Forgets bytes read ahead from an earlier file, so none of them are handed out for the new
    // one.
    m_nBufLen = m_nBufPos = 0;
    return CFile::Open(pszFileName, nOpenFlags, pError);
}

void CStdioFile::Close()
{
    m_nBufLen = m_nBufPos = 0;
    CFile::Close();
}
void CStdioFile::Abort()
{
    m_nBufLen = m_nBufPos = 0;
    CFile::Abort();
}

// Moves the handle back over bytes read ahead but not yet used, so the handle position equals the
// logical position before a write, seek or length change. With 4096 bytes buffered and 1000 used,
// it seeks by -3096 from the current position.
void CStdioFile::DropBuffer()
{
    if (m_nBufPos < m_nBufLen && IsOpen())
        CFile::Seek(-(LONGLONG)(m_nBufLen - m_nBufPos), current);
    m_nBufLen = m_nBufPos = 0;
}

// Returns FALSE when allocation fails or when Read returns 0, at end of file or on an error; the
// buffer then counts as empty.
BOOL CStdioFile::FillBuffer()
{
    if (!m_pBuf) {
        m_pBuf = (char*)malloc(kStdioBuf);
        if (!m_pBuf)
            return FALSE;
    }
    m_nBufPos = 0;
    m_nBufLen = CFile::Read(m_pBuf, kStdioBuf);
    return m_nBufLen > 0;
}

// Hands out buffered bytes first, then reads the rest straight from the handle without refilling
// the buffer. With 10 bytes buffered and nCount 30, it copies 10 and asks the handle for 20.
UINT CStdioFile::Read(void* pBuf, UINT nCount)
{
    UINT nDone = 0;
    if (m_nBufPos < m_nBufLen) {
        UINT n = m_nBufLen - m_nBufPos;
        if (n > nCount)
            n = nCount;
        memcpy(pBuf, m_pBuf + m_nBufPos, n);
        m_nBufPos += n;
        nDone = n;
    }
    if (nDone < nCount)
        nDone += CFile::Read((char*)pBuf + nDone, nCount - nDone);
    return nDone;
}

BOOL CStdioFile::Write(const void* pBuf, UINT nCount)
{
    DropBuffer();
    return CFile::Write(pBuf, nCount);
}

ULONGLONG CStdioFile::Seek(LONGLONG lOff, UINT nFrom)
{
    DropBuffer();
    return CFile::Seek(lOff, nFrom);
}

// The handle position minus the bytes read ahead: with the handle at 4096 and 3096 bytes unused,
// the result is 1000.
ULONGLONG CStdioFile::GetPosition() const { return CFile::GetPosition() - (m_nBufLen - m_nBufPos); }

BOOL CStdioFile::SetLength(ULONGLONG nNewLen)
{
    DropBuffer();
    return CFile::SetLength(nNewLen);
}

// Joins chunks up to the next '\n' across refills. The '\n' is used up but not stored. The result
// is FALSE only when no byte at all was available, so a last line without '\n' still returns TRUE;
// an empty line after the final '\n' returns FALSE.
BOOL CStdioFile::ReadString(CString& rString)
{
    rString.Empty();
    if (!IsOpen())
        return FALSE;
    BOOL bAny = FALSE;
    for (;;) {
        if (m_nBufPos >= m_nBufLen && !FillBuffer())
            return bAny;
        bAny = TRUE;
        char* start = m_pBuf + m_nBufPos;
        UINT avail = m_nBufLen - m_nBufPos;
        char* nl = (char*)memchr(start, '\n', avail);
        UINT take = nl ? (UINT)(nl - start) : avail;
        rString += CString(start, (int)take);
        m_nBufPos += take;
        if (nl) {
            ++m_nBufPos; // the '\n' itself
            break;
        }
    }
    int n = rString.GetLength();
    // Only one trailing '\r' is removed, so "ab\r\n" yields "ab". This happens whether or not the
    // line ended in '\n'.
    if (n > 0 && rString[n - 1] == '\r')
        rString.Delete(n - 1);
    return TRUE;
}

// A null string writes nothing and succeeds. Without typeText the bytes go out unchanged. With it,
// each '\n' is preceded by '\r': "a\nb" writes four bytes, and "\r\n" becomes "\r\r\n". Both paths
// go through Write, which drops the read-ahead first.
BOOL CStdioFile::WriteString(const char* psz)
{
    if (!psz)
        return TRUE;
    if (!(m_nOpenFlags & typeText))
        return Write(psz, (UINT)strlen(psz));
    CString text;
    for (const char* p = psz; *p; ++p) {
        if (*p == '\n')
            text += '\r';
        text += *p;
    }
    return Write((const char*)text, (UINT)text.GetLength());
}

// ----------------------------------------------------------------- CFileFind

CFileFind::CFileFind() : m_hFind(INVALID_HANDLE_VALUE), m_bHaveNext(FALSE), m_bHaveCurrent(FALSE)
{
    // Zeroed so that the entry records hold no stale data before the first search.
    memset(&m_found, 0, sizeof(m_found));
    memset(&m_next, 0, sizeof(m_next));
}

CFileFind::~CFileFind() { Close(); }

void CFileFind::Close()
{
    if (m_hFind != INVALID_HANDLE_VALUE)
        ::FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    m_bHaveNext = m_bHaveCurrent = FALSE;
}

// Converts the pattern to UTF-16 with the ANSI code page and searches with the wide API. ReadNext
// then skips entries that ExactAnsiText rejects and stages the first usable one in m_next and
// m_strNext. A null or empty name searches "*.*", and the DWORD argument is ignored. The function
// returns FALSE, with everything closed, when no usable entry exists. It only stages, so
// FindNextFile must be called before any getter reports a file.
BOOL CFileFind::FindFile(const char* pszName, DWORD)
{
    Close();
    CString pattern = (pszName && *pszName) ? pszName : "*.*";
    std::wstring wide(pattern.GetLength() + 1, L'\0');
    wide.resize((size_t)::MultiByteToWideChar(CP_ACP, 0, pattern, pattern.GetLength(), &wide[0], (int)wide.size()));
    m_hFind = ::FindFirstFileW(wide.c_str(), &m_next);
    if (m_hFind == INVALID_HANDLE_VALUE || !ReadNext(TRUE)) {
        Close();
        return FALSE;
    }
    m_bHaveNext = TRUE;

    // The root is the folder part of the pattern; a relative pattern without
    // a folder is rooted at the current directory.
    int i = -1;
    // "C:\\data\\*.txt" is rooted at "C:\\data\\" and "C:*.txt" at "C:". For "*.txt" the root is
    // the current directory plus '\\', or empty if GetCurrentDirectoryA fails or needs more room.
    for (int k = pattern.GetLength() - 1; k >= 0; --k)
        if (pattern[k] == '\\' || pattern[k] == '/' || pattern[k] == ':') {
            i = k;
            break;
        }
    if (i >= 0) {
        m_strRoot = pattern.Left(i + 1);
    } else {
        char cwd[MAX_PATH + 1];
        DWORD n = ::GetCurrentDirectoryA(sizeof(cwd), cwd);
        m_strRoot = (n > 0 && n < sizeof(cwd)) ? CString(cwd) : CString();
        if (!m_strRoot.IsEmpty() && m_strRoot[m_strRoot.GetLength() - 1] != '\\')
            m_strRoot += '\\';
    }
    return TRUE;
}

// Makes the staged entry current and stages the one after it. It returns FALSE when the entry just
// made current is the last, so the caller must still use that entry after a FALSE. It must follow
// a successful FindFile.
BOOL CFileFind::FindNextFile()
{
    ASSERT(m_hFind != INVALID_HANDLE_VALUE);
    if (m_hFind == INVALID_HANDLE_VALUE || !m_bHaveNext)
        return FALSE;
    m_found = m_next;
    m_strFound = m_strNext;
    m_bHaveCurrent = TRUE;
    m_bHaveNext = ReadNext(FALSE);
    return m_bHaveNext;
}

// With first TRUE, the entry FindFirstFileW already placed in m_next is checked before any
// FindNextFileW. The loop ends when the system list runs out.
BOOL CFileFind::ReadNext(BOOL first)
{
    for (BOOL read = first; read || ::FindNextFileW(m_hFind, &m_next); read = FALSE)
        if (ExactAnsiText(m_next.cFileName, (int)wcslen(m_next.cFileName), m_strNext))
            return TRUE;
    return FALSE;
}

CString CFileFind::GetFileName() const { return m_bHaveCurrent ? m_strFound : CString(); }

// A root ending in '/' gets '\\' instead, so root "dir/" and file "a.txt" give "dir\\a.txt"; only
// the last character is changed.
CString CFileFind::GetFilePath() const
{
    if (!m_bHaveCurrent)
        return CString();
    CString root = m_strRoot;
    if (root.GetLength() && root[root.GetLength() - 1] == '/')
        root.SetAt(root.GetLength() - 1, '\\');
    return root + m_strFound;
}

CString CFileFind::GetFileTitle() const { return TitleOf(GetFileName()); }

CString CFileFind::GetRoot() const { return m_strRoot; }

ULONGLONG CFileFind::GetLength() const
{
    if (!m_bHaveCurrent)
        return 0;
    // Joins the two 32-bit halves: high 1 and low 16 give 4294967312.
    return ((ULONGLONG)m_found.nFileSizeHigh << 32) | m_found.nFileSizeLow;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* pTime) const
{
    if (!m_bHaveCurrent || !pTime)
        return FALSE;
    *pTime = m_found.ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::GetCreationTime(FILETIME* pTime) const
{
    if (!m_bHaveCurrent || !pTime)
        return FALSE;
    *pTime = m_found.ftCreationTime;
    return TRUE;
}

BOOL CFileFind::GetLastAccessTime(FILETIME* pTime) const
{
    if (!m_bHaveCurrent || !pTime)
        return FALSE;
    *pTime = m_found.ftLastAccessTime;
    return TRUE;
}

DWORD CFileFind::GetAttributes() const { return m_bHaveCurrent ? m_found.dwFileAttributes : 0; }

// Only a current entry that IsDirectory reports as a folder and that is named exactly "." or ".."
// counts.
BOOL CFileFind::IsDots() const
{
    if (!m_bHaveCurrent || !IsDirectory())
        return FALSE;
    return m_strFound == "." || m_strFound == "..";
}
