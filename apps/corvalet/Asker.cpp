/*
 * Routes every message box and file or folder dialog through one replaceable asker, whose default
 * shows the real dialogs. GetAsker returns the asker in use and SetAsker swaps it. File dialogs
 * hand back the picked path as UTF-16 through PickFile. TakePickedPath then turns that path into
 * the builder's ANSI text only when the conversion is exact; otherwise it warns the user and
 * refuses.
 */
#include "Asker.h"
#include "pirt.h"

namespace {
CAsker g_defaultAsker;
// Never null: SetAsker maps a null argument back to the default asker.
CAsker* g_asker = &g_defaultAsker;

// BIF_STATUSTEXT, BIF_NEWDIALOGSTYLE and BIF_SHAREABLE.
const UINT kFolderBrowseFlags = 0x8044;

BOOL PickFile(CFileDialog& dlg, std::wstring& path)
{
    // On cancel the caller's path is left untouched.
    if (dlg.DoModalWide() != IDOK)
        return FALSE;
    path = dlg.GetPathNameW();
    return TRUE;
}
} // namespace

CAsker& GetAsker() { return *g_asker; }

void SetAsker(CAsker* asker) { g_asker = asker ? asker : &g_defaultAsker; }

int CAsker::Ask(HWND owner, const CString& text, const CString& caption, UINT type)
{
    // An empty caption is passed as null rather than as an empty string.
    return ::MessageBoxA(owner, text, caption.IsEmpty() ? nullptr : (const char*)caption, type);
}

BOOL CAsker::ChooseOpenFile(HWND owner, const CString& filter, std::wstring& path)
{
    CFileDialog dlg(TRUE, "*.dorv", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, filter, CWnd::FromHandle(owner));
    return PickFile(dlg, path);
}

BOOL CAsker::ChooseAnyFile(HWND owner, const CString& filter, std::wstring& path)
{
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, CWnd::FromHandle(owner));
    return PickFile(dlg, path);
}

BOOL CAsker::ChooseSaveFile(HWND owner, const CString& filter, const CString& folder, std::wstring& path)
{
    CFileDialog dlg(FALSE, "dorv", nullptr, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filter, CWnd::FromHandle(owner));
    // The pointer refers to folder's buffer, which outlives the dialog since PickFile runs inside
    // this call.
    dlg.m_ofn.lpstrInitialDir = folder;
    return PickFile(dlg, path);
}

BOOL CAsker::ChooseFolder(HWND owner, const CString& title, std::wstring& path)
{
    // The title is widened from ANSI for the wide-character folder dialog.
    CFolderDialog dlg(WidenAnsi(title).c_str(), kFolderBrowseFlags, CWnd::FromHandle(owner));
    if (dlg.DoModal() != IDOK)
        return FALSE;
    path = dlg.GetPathName();
    return TRUE;
}

int AskLng(HWND owner, const char* section, const char* key, UINT type, const CString& caption)
{
    // Without a caption a message box says "Error", even over a question.
    return GetAsker().Ask(owner, GetLngString(section, key, "not found"),
                          caption.IsEmpty() ? CString(AfxGetAppName()) : caption, type);
}

BOOL TakePickedPath(HWND owner, const std::wstring& picked, CString& path)
{
    CString exact;
    if (ExactAnsiText(picked.data(), (int)picked.size(), exact)) {
        path = exact;
        return TRUE;
    }
    // Shown with "?" where the code page lacks a character, never a look-alike.
    GetAsker().Ask(owner, GetLngString("Holberin", "22930", "not found") + "\n\n" + exact, AfxGetAppName(),
                   MB_OK | MB_ICONEXCLAMATION);
    // The caller's path keeps its earlier value when the conversion is refused.
    return FALSE;
}
