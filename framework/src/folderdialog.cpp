// CFolderDialog.
#include "fw/folderdialog.h"
#include "fw/wnd.h"
#include <shlobj.h>

CFolderDialog::CFolderDialog(const wchar_t* pszTitle, UINT nFlags, CWnd* pParentWnd)
    : m_title(pszTitle ? pszTitle : L""), m_nFlags(nFlags), m_pParentWnd(pParentWnd)
{
}

INT_PTR CFolderDialog::DoModal()
{
    m_path.clear();
    wchar_t display[MAX_PATH] = L"";
    BROWSEINFOW bi = {};
    bi.hwndOwner = SafeHwnd(m_pParentWnd);
    bi.pszDisplayName = display;
    bi.lpszTitle = m_title.c_str();
    bi.ulFlags = m_nFlags;
    LPITEMIDLIST pidl = ::SHBrowseForFolderW(&bi);
    if (!pidl)
        return IDCANCEL;
    wchar_t path[MAX_PATH] = L"";
    BOOL ok = ::SHGetPathFromIDListW(pidl, path);
    // The shell's own release of its item list (the task allocator's free,
    // without loading COM for it).
    ::ILFree(pidl);
    if (!ok)
        return IDCANCEL;
    m_path = path;
    return IDOK;
}
