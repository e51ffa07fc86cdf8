// CFolderDialog: the shell's folder browser (SHBrowseForFolder), read in
// UTF-16: a folder whose name the code page cannot carry comes back exactly,
// never as its look-alike, which would name another folder.
#pragma once
#include "fw/fwdefs.h"
#include <string>

class FW_API CFolderDialog
{
public:
    // nFlags are BIF_* flags; the new dialog style needs OLE on the thread.
    // pszTitle is the text above the tree.
    CFolderDialog(const wchar_t* pszTitle, UINT nFlags, CWnd* pParentWnd = nullptr);

    // IDOK when a file-system folder was chosen, else IDCANCEL.
    INT_PTR DoModal();
    // The chosen folder (at most MAX_PATH characters) after IDOK.
    const std::wstring& GetPathName() const { return m_path; }

private:
    std::wstring m_title;
    UINT m_nFlags;
    CWnd* m_pParentWnd;
    std::wstring m_path;
};
