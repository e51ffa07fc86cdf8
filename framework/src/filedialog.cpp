/*
 * Wraps the common open and save dialogs around an OPENFILENAMEA kept in m_ofn. The constructor
 * points m_ofn at the object's own name buffers, filter text and hook. DoModal passes m_ofn to the
 * ANSI dialog, whose hook records the dialog window so that the folder and spec queries can ask it
 * while it is open. DoModalWide instead copies the fields into a UTF-16 structure without the hook
 * and keeps the chosen path in m_strPathW. GetPathName, GetFileName and GetNextPathName read names
 * back out of m_ofn's buffer.
 */
#include "fw/filedialog.h"
#include "fw/wnd.h"
#include "fw/app.h"

#include <cstring>
#include <vector>

namespace {

// The common dialog library loads the print spooler, which looks for printers
// as it loads: a program pays for that at its first file dialog, not at every
// start, so the library is loaded when first needed.
FARPROC ComDlgProc(const char* name) { return FwLateProc("comdlg32.dll", name); }

typedef BOOL(WINAPI* FileDialogFn)(LPOPENFILENAMEA);
typedef BOOL(WINAPI* WideFileDialogFn)(LPOPENFILENAMEW);
typedef DWORD(WINAPI* ExtendedErrorFn)();

// Two passes: the first asks for the UTF-16 length, the second converts. A zero or negative length
// gives an empty string. Embedded NULs inside length are converted too, which WideList relies on.
std::wstring Widen(const char* text, int length)
{
    const int n = length > 0 ? ::MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0) : 0;
    std::wstring wide((size_t)n, L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, text, length, &wide[0], n);
    return wide;
}

// A text of m_ofn in UTF-16, held by wide; null stays null.
const wchar_t* WideField(const char* text, std::wstring& wide)
{
    if (text == nullptr)
        return nullptr;
    wide = Widen(text, lstrlenA(text));
    return wide.c_str();
}

// A filter list ("Text\0*.txt\0\0") in UTF-16, held by wide with its closing NULs.
const wchar_t* WideList(const char* list, std::wstring& wide)
{
    if (list == nullptr)
        return nullptr;
    // end stops at the first of two NULs in a row, and the +2 brings both into the conversion.
    // "A\0*.a\0\0" ends with end at offset 5, so all 7 bytes are converted.
    const char* end = list;
    while (end[0] != '\0' || end[1] != '\0')
        ++end;
    wide = Widen(list, (int)(end - list) + 2);
    return wide.c_str();
}

} // namespace

// The flags always gain the hook, Explorer style and resizing, and lCustData carries this so
// HookProc can find the object. m_ofn points into the object's own buffers, and lstrcpynA cuts a
// longer initial name to MAX_PATH-1 characters.
CFileDialog::CFileDialog(BOOL bOpenFileDialog, const char* lpszDefExt, const char* lpszFileName, DWORD dwFlags,
                         const char* lpszFilter, CWnd* pParentWnd)
    : m_bOpenFileDialog(bOpenFileDialog), m_pParentWnd(pParentWnd), m_hWndDialog(nullptr)
{
    memset(&m_ofn, 0, sizeof(m_ofn));
    m_szFileName[0] = '\0';
    m_szFileTitle[0] = '\0';
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER | OFN_ENABLESIZING;
    m_ofn.lpfnHook = HookProc;
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
    if (lpszDefExt != nullptr) {
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFileName != nullptr)
        lstrcpynA(m_szFileName, lpszFileName, MAX_PATH);
    if (lpszFilter != nullptr) {
        // The buffer keeps the terminator of the last part: the list ends in
        // two NULs whether or not the caller closed it with "||".
        m_strFilter = lpszFilter;
        // "Text|*.txt|" becomes "Text|*.txt||" and then "Text\0*.txt\0\0". "Text|*.txt" becomes
        // "Text\0*.txt\0", and buffer[length] adds the second NUL.
        m_strFilter += '|';
        int length = m_strFilter.GetLength();
        char* buffer = m_strFilter.GetBuffer(length + 1);
        for (int i = 0; i < length; ++i)
            if (buffer[i] == '|')
                buffer[i] = '\0';
        buffer[length] = '\0';
        m_strFilter.ReleaseBuffer(length);
        m_ofn.lpstrFilter = m_strFilter;
    }
}

CFileDialog::~CFileDialog() {}

// An explicit parent wins. Otherwise an owner already set in m_ofn is kept, and only when none is
// set is the active window used.
void CFileDialog::TakeOwner()
{
    if (m_pParentWnd != nullptr)
        m_ofn.hwndOwner = SafeHwnd(m_pParentWnd);
    else if (m_ofn.hwndOwner == nullptr)
        m_ofn.hwndOwner = GetActiveWindow();
}

INT_PTR CFileDialog::DoModal()
{
    ASSERT(m_ofn.lpstrFile != nullptr && m_ofn.nMaxFile > 0);
    TakeOwner();
    // Set again before each show, so the hook reaches this object even if m_ofn was changed after
    // construction.
    m_ofn.lCustData = reinterpret_cast<LPARAM>(this);
    FileDialogFn show =
        reinterpret_cast<FileDialogFn>(ComDlgProc(m_bOpenFileDialog ? "GetOpenFileNameA" : "GetSaveFileNameA"));
    // A missing export gives IDCANCEL, the same as the user cancelling.
    BOOL ok = show != nullptr && show(&m_ofn);
    // The dialog window is gone once the call returns, so the folder and spec queries return empty
    // from here on.
    m_hWndDialog = nullptr;
    return ok ? IDOK : IDCANCEL;
}

// Builds a separate OPENFILENAMEW from m_ofn without the hook, so HookProc, OnFileNameChange and
// the folder and spec queries take no part. The result lands only in m_strPathW, and m_ofn's
// buffers keep the old name. The asserts rule out multi-select and templates, whose data this copy
// does not carry.
INT_PTR CFileDialog::DoModalWide()
{
    ASSERT(m_ofn.lpstrFile != nullptr && m_ofn.nMaxFile > 0);
    ASSERT((m_ofn.Flags & (OFN_ALLOWMULTISELECT | OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE)) == 0);
    m_strPathW.clear();
    TakeOwner();
    // These strings own the UTF-16 texts the structure points to, and they must live until the
    // dialog returns.
    std::wstring filter, defExt, initialDir, title;
    const std::wstring start = Widen(m_ofn.lpstrFile, lstrlenA(m_ofn.lpstrFile));
    // The file buffer gets m_ofn.nMaxFile wide characters, and lstrcpynW cuts a longer starting
    // name to fit.
    std::vector<wchar_t> file(m_ofn.nMaxFile, L'\0');
    lstrcpynW(file.data(), start.c_str(), (int)file.size());
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = m_ofn.hwndOwner;
    ofn.hInstance = m_ofn.hInstance;
    ofn.lpstrFilter = WideList(m_ofn.lpstrFilter, filter);
    ofn.nFilterIndex = m_ofn.nFilterIndex;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = (DWORD)file.size();
    ofn.lpstrInitialDir = WideField(m_ofn.lpstrInitialDir, initialDir);
    ofn.lpstrTitle = WideField(m_ofn.lpstrTitle, title);
    ofn.Flags = m_ofn.Flags & ~OFN_ENABLEHOOK;
    ofn.lpstrDefExt = WideField(m_ofn.lpstrDefExt, defExt);
    WideFileDialogFn show =
        reinterpret_cast<WideFileDialogFn>(ComDlgProc(m_bOpenFileDialog ? "GetOpenFileNameW" : "GetSaveFileNameW"));
    if (show == nullptr || !show(&ofn))
        return IDCANCEL;
    m_strPathW = file.data();
    return IDOK;
}

// Returns 0 also when the export cannot be found.
DWORD CFileDialog::GetExtendedError()
{
    ExtendedErrorFn error = reinterpret_cast<ExtendedErrorFn>(ComDlgProc("CommDlgExtendedError"));
    return error != nullptr ? error() : 0;
}

// With multi-select this is the first full path in the list; otherwise it is the buffer as it
// stands.
CString CFileDialog::GetPathName() const
{
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) != 0) {
        POSITION pos = GetStartPosition();
        return pos != nullptr ? GetNextPathName(pos) : CString();
    }
    return CString(m_ofn.lpstrFile);
}

// The title buffer holds the name part after an ANSI dialog; when it is empty, the text after the
// last '\\' of the path is used.
CString CFileDialog::GetFileName() const
{
    if (m_ofn.lpstrFileTitle != nullptr && m_ofn.lpstrFileTitle[0] != '\0')
        return CString(m_ofn.lpstrFileTitle);
    CString path = GetPathName();
    return path.Mid(path.ReverseFind('\\') + 1);
}

POSITION CFileDialog::GetStartPosition() const
{
    if (m_ofn.lpstrFile == nullptr || m_ofn.lpstrFile[0] == '\0')
        return nullptr;
    return reinterpret_cast<POSITION>(m_ofn.lpstrFile);
}

// pos points into lpstrFile at the next name. A single-select buffer is returned whole. In a
// multi-select list the first part is the folder, and when nothing follows it, that part is the
// one full path. Otherwise each name is joined to the folder with one '\\':
// "C:\\d\0a.txt\0b.txt\0\0" yields "C:\\d\\a.txt", then "C:\\d\\b.txt", and pos becomes null after
// the last. Old-style lists separate their parts with spaces instead of NULs.
CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    ASSERT(pos != nullptr);
    const char* start = m_ofn.lpstrFile;
    const char* end = start + m_ofn.nMaxFile; // never read past the caller's buffer
    const char* p = reinterpret_cast<const char*>(pos);
    const char delimiter = (m_ofn.Flags & OFN_EXPLORER) ? '\0' : ' ';

    if (p == start) {
        if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) == 0) {
            pos = nullptr;
            return CString(start);
        }
        // The first part is the folder; a lone full path has nothing after it.
        while (p < end && *p != delimiter && *p != '\0')
            ++p;
        ++p;
        if (p >= end || *p == '\0') {
            pos = nullptr;
            return CString(start, (int)(p - 1 - start));
        }
    }

    const char* folderEnd = start;
    while (folderEnd < end && *folderEnd != delimiter && *folderEnd != '\0')
        ++folderEnd;
    CString path(start, (int)(folderEnd - start));

    const char* nameEnd = p;
    while (nameEnd < end && *nameEnd != delimiter && *nameEnd != '\0')
        ++nameEnd;
    CString name(p, (int)(nameEnd - p));

    // Explorer lists end in two NULs; an old-style list ends at its NUL.
    const char* next = nameEnd + 1;
    if (nameEnd >= end || (*nameEnd == '\0' && delimiter != '\0') || next >= end || *next == '\0')
        pos = nullptr;
    else
        pos = reinterpret_cast<POSITION>(const_cast<char*>(next));

    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\')
        path += '\\';
    return path + name;
}

// Asks the dialog for the length with a null buffer, then fetches the text into a buffer one
// character longer. It returns empty when no dialog window is recorded or the length is not
// positive.
CString CFileDialog::SendTextMessage(UINT message) const
{
    if (m_hWndDialog == nullptr)
        return CString();
    LRESULT length = SendMessageA(m_hWndDialog, message, 0, 0);
    if (length <= 0)
        return CString();
    CString text;
    char* buffer = text.GetBuffer((int)length + 1);
    buffer[0] = '\0';
    SendMessageA(m_hWndDialog, message, (WPARAM)(length + 1), reinterpret_cast<LPARAM>(buffer));
    buffer[length] = '\0';
    text.ReleaseBuffer();
    return text;
}

CString CFileDialog::GetFolderPath() const { return SendTextMessage(CDM_GETFOLDERPATH); }

CString CFileDialog::GetSpec() const { return SendTextMessage(CDM_GETSPEC); }

void CFileDialog::OnFileNameChange() {}

// The hook window is a child of the dialog. WM_INITDIALOG brings the OPENFILENAMEA whose lCustData
// holds the object, and the object is stored in the hook window's user data for later messages.
// Selection changes call OnFileNameChange, and destruction clears the recorded window. The hook
// always returns 0, so the dialog's default handling continues.
UINT_PTR CALLBACK CFileDialog::HookProc(HWND hHookDlg, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        const OPENFILENAMEA* ofn = reinterpret_cast<const OPENFILENAMEA*>(lParam);
        CFileDialog* self = reinterpret_cast<CFileDialog*>(ofn->lCustData);
        SetWindowLongPtrA(hHookDlg, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->m_hWndDialog = GetParent(hHookDlg);
        return 0;
    }
    CFileDialog* self = reinterpret_cast<CFileDialog*>(GetWindowLongPtrA(hHookDlg, GWLP_USERDATA));
    if (self == nullptr)
        return 0;
    if (message == WM_NOTIFY) {
        const OFNOTIFYA* notify = reinterpret_cast<const OFNOTIFYA*>(lParam);
        if (notify->hdr.code == CDN_SELCHANGE)
            self->OnFileNameChange();
        else if (notify->hdr.code == CDN_INITDONE)
            self->m_hWndDialog = GetParent(hHookDlg);
    } else if (message == WM_DESTROY) {
        self->m_hWndDialog = nullptr;
    }
    return 0;
}
