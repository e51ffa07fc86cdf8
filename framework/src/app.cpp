// CWinApp, the program entry and the global accessors.
#include "fw/app.h"
#include "fw/menu.h"
#include "fw/commctrls.h"
#include "fw/handle.h"
#include "fw/recentfiles.h"
#include "fw/registry.h"
#include "handlemap.h"
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {
// Set only by the first CWinApp built outside a library and cleared by that object's destructor;
// AfxGetApp and the other global accessors read it.
CWinApp* g_pApp = nullptr; // the program's application object
// Set by AfxSetResourceHandle; while null, FwGetResourceHandleInternal falls back to the program's
// executable module.
HINSTANCE g_hResource = nullptr;

// Finds the module whose image contains the address without adding a reference, so nothing has to
// be freed; null when the address lies in no module.
HINSTANCE ModuleOfAddress(const void* p)
{
    HMODULE h = nullptr;
    if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              (LPCSTR)p, &h))
        return nullptr;
    return h;
}

// Deletes HKEY_CURRENT_USER\path, a key of the program's own, without
// following a link: each key on the way is opened below the one before it,
// and one that is a link is not the program's (ERROR_CANT_RESOLVE_FILENAME);
// the key itself, when a link, goes as a link. Not recursive.
LONG DeleteOwnKey(const CString& path)
{
    // Splits the path at backslashes and skips empty pieces, so "A\\\\B\\" yields the two names A
    // and B; a path made only of separators gives ERROR_INVALID_NAME.
    std::vector<std::string> names;
    for (const char* p = path; *p;) {
        const char* end = std::strchr(p, '\\');
        const size_t length = end ? (size_t)(end - p) : std::strlen(p);
        if (length > 0)
            names.emplace_back(p, length);
        p += length + (end ? 1 : 0);
    }
    if (names.empty())
        return ERROR_INVALID_NAME;
    CRegKeyHandle parent;
    // Every name except the last is opened relative to the handle before it, so a link cannot be
    // followed anywhere along the path; handing next over to parent closes the previous level's
    // handle.
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        CRegKeyHandle next;
        LONG r = ::RegOpenKeyExA(parent.IsValid() ? parent.Get() : HKEY_CURRENT_USER, names[i].c_str(),
                                 REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE, next.Receive());
        if (r != ERROR_SUCCESS)
            return r;
        if (FwRegKeyIsLink(next))
            return ERROR_CANT_RESOLVE_FILENAME;
        parent.Close();
        parent.Attach(next.Detach());
    }
    const std::string& last = names.back();
    // The last name is converted from the ANSI code page to UTF-16 because
    // FwDeleteRegKeyUnfollowed takes a wide name; the first call only measures the length.
    const int n = ::MultiByteToWideChar(CP_ACP, 0, last.data(), (int)last.size(), nullptr, 0);
    std::wstring name(n, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, last.data(), (int)last.size(), &name[0], n);
    // tree is false, so a section that still has subkeys is left in place and its error code is
    // returned.
    return FwDeleteRegKeyUnfollowed(parent.IsValid() ? parent.Get() : HKEY_CURRENT_USER, name, false);
}

// Returns the module's file name with no directory and no last extension, so "C:\\Apps\\Tool.exe"
// gives "Tool"; the buffer is terminated explicitly in case the name filled all MAX_PATH
// characters.
CString ModuleFileTitle(HINSTANCE h)
{
    char path[MAX_PATH + 1] = "";
    DWORD n = ::GetModuleFileNameA(h, path, MAX_PATH);
    path[n < MAX_PATH ? n : MAX_PATH] = 0;
    CString s(path);
    int slash = s.ReverseFind('\\');
    s = s.Mid(slash + 1);
    int dot = s.ReverseFind('.');
    return dot < 0 ? s : s.Left(dot);
}
} // namespace

HINSTANCE FwGetResourceHandleInternal() { return g_hResource ? g_hResource : ::GetModuleHandleA(nullptr); }

CWinApp::CWinApp(const char* pszAppName)
    : m_hInstance(nullptr), m_pMainWnd(nullptr), m_pszAppName(nullptr), m_pszExeName(nullptr),
      m_pszProfileName(nullptr), m_pszRegistryKey(nullptr), m_lpCmdLine(nullptr), m_nCmdShow(SW_SHOWNORMAL),
      m_bIsLibrary(FALSE), m_pRecentFileList(nullptr), m_msgCur(), m_nExitCode(0)
{
    if (pszAppName) {
        m_strAppName = pszAppName;
        m_pszAppName = m_strAppName;
    }
    // An object inside a DLL is that library's application object; any other
    // (the program's global, or one a test makes) is the program's.
    HINSTANCE hModule = ModuleOfAddress(this);
    // An object whose own address lies in a module other than the executable belongs to a DLL, so
    // that DLL's handle becomes its instance.
    if (hModule && hModule != ::GetModuleHandleA(nullptr)) {
        m_bIsLibrary = TRUE;
        m_hInstance = hModule;
    } else {
        m_hInstance = ::GetModuleHandleA(nullptr);
        if (!g_pApp)
            g_pApp = this;
    }
}

CWinApp::~CWinApp()
{
    delete m_pRecentFileList;
    if (g_pApp == this)
        g_pApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    EnsureNames();
    return TRUE;
}

// Fills in either name that is still unset from the module file title; called by both InitInstance
// and SetRegistryKey.
void CWinApp::EnsureNames()
{
    if (!m_pszAppName) {
        m_strAppName = ModuleFileTitle(m_hInstance);
        m_pszAppName = m_strAppName;
    }
    if (!m_pszExeName) {
        m_strExeName = ModuleFileTitle(m_hInstance);
        m_pszExeName = m_strExeName;
    }
}

int CWinApp::ExitInstance()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
    // m_nExitCode is set by PumpMessage when the loop ends, or stays 0 when InitInstance fails.
    return m_nExitCode;
}

// Replaces any existing list; with a count of 0 the program keeps no recent-file list and the MRU
// commands fall through to the base routing.
void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (nMaxMRU == 0)
        return;
    m_pRecentFileList = new CRecentFileList(ID_FILE_MRU_FILE1, "Recent File List", "File%d", (int)nMaxMRU);
    m_pRecentFileList->ReadList();
}

void CWinApp::AddToRecentFileList(const char* pszPathName)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(pszPathName);
}

// A non-null pHandlerInfo means the caller only asks whether a handler exists, so TRUE is returned
// without acting; ID_APP_EXIT closes the main window through WM_CLOSE instead of ending the loop
// directly.
BOOL CWinApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    if (nID == ID_APP_EXIT && nCode == CN_COMMAND) {
        if (!pHandlerInfo && m_pMainWnd && m_pMainWnd->GetSafeHwnd())
            m_pMainWnd->SendMessage(WM_CLOSE);
        return TRUE;
    }
    if (nID >= ID_FILE_MRU_FILE1 && nID <= ID_FILE_MRU_LAST && m_pRecentFileList) {
        int index = (int)(nID - ID_FILE_MRU_FILE1);
        if (nCode == (int)CN_UPDATE_COMMAND_UI) {
            if (pHandlerInfo)
                return TRUE;
            CCmdUI* pCmdUI = (CCmdUI*)pExtra;
            // The first entry rebuilds them all; the others are enabled.
            if (index == 0)
                m_pRecentFileList->UpdateMenu(pCmdUI);
            else
                pCmdUI->Enable(index < m_pRecentFileList->GetCount());
            return TRUE;
        }
        if (nCode == CN_COMMAND) {
            if (pHandlerInfo)
                return TRUE;
            if (index < m_pRecentFileList->GetCount()) {
                CString path = (*m_pRecentFileList)[index]; // the open may change the list
                OpenDocumentFile(path);
            }
            return TRUE;
        }
    }
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CWinApp::PumpMessage()
{
    BOOL r = ::GetMessageA(&m_msgCur, nullptr, 0, 0);
    if (r == 0 || r == -1) {
        // GetMessage returns 0 for WM_QUIT, whose wParam is the exit code, and -1 on error, which
        // is reported as exit code -1.
        m_nExitCode = r == 0 ? (int)m_msgCur.wParam : -1;
        return FALSE;
    }
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinApp::IsIdleMessage(const MSG* pMsg)
{
    // Mouse moves, timer ticks and paints alone do not restart idle work.
    UINT m = pMsg->message;
    return m != WM_MOUSEMOVE && m != WM_NCMOUSEMOVE && m != WM_TIMER && m != WM_PAINT && m != 0x0118 /* WM_SYSTIMER */;
}

// While the queue is empty, OnIdle is called with a rising count until it returns FALSE; then
// messages are pumped until the queue is empty again. With the default OnIdle, counts 0 and 1 run
// and the second returns FALSE. Any message that IsIdleMessage accepts restarts the count at 0.
int CWinApp::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    MSG peeked;
    for (;;) {
        while (bIdle && !::PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            // Judged by the message just handled: a peek may have seen
            // another one, or none when the loop waited in GetMessage.
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&peeked, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    // Offer the message to each framework window from the target up to its
    // top-level window, then to the main window.
    HWND hMain = SafeHwnd(m_pMainWnd);
    // Only windows with a permanent object are offered the message; reaching the main window
    // returns FALSE, because it has just been offered the message, and a non-child window ends the
    // walk.
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (h == hMain)
            return FALSE;
        if (!(::GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    if (hMain && m_pMainWnd->PreTranslateMessage(pMsg))
        return TRUE;
    return FALSE;
}

// Count 0 refreshes the command UI of the visible main window and its descendants, and count 1
// frees the temporary handle objects; TRUE is returned only for count 0, which asks for one more
// pass.
BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        HWND hMain = SafeHwnd(m_pMainWnd);
        if (hMain && ::IsWindowVisible(hMain)) {
            ::SendMessageA(hMain, WM_IDLEUPDATECMDUI, TRUE, 0);
            m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
        }
    } else if (lCount == 1) {
        CWnd::DeleteTempMap();
        CMenu::DeleteTempMap();
        CImageList::DeleteTempMap();
    }
    return lCount < 1;
}

int CWinApp::WinMainBody(HINSTANCE hInstance, char* pszCmdLine, int nCmdShow)
{
    m_hInstance = hInstance;
    m_lpCmdLine = pszCmdLine;
    m_nCmdShow = nCmdShow;
    int code;
    // When InitInstance fails, a main window it left behind is destroyed before ExitInstance, and
    // the message loop never runs.
    if (!InitInstance()) {
        if (m_pMainWnd && m_pMainWnd->GetSafeHwnd() && ::IsWindow(m_pMainWnd->GetSafeHwnd()))
            m_pMainWnd->DestroyWindow();
        code = ExitInstance();
    } else {
        code = Run();
    }
    return code;
}

BOOL CWinApp::DllMainBody(HINSTANCE hInstance, DWORD dwReason)
{
    if (dwReason == DLL_PROCESS_ATTACH) {
        m_hInstance = hInstance;
        m_bIsLibrary = TRUE;
        ::DisableThreadLibraryCalls(hInstance);
        return InitInstance();
    }
    if (dwReason == DLL_PROCESS_DETACH)
        ExitInstance();
    return TRUE;
}

// The profile name becomes the application name. A null or empty key leaves the registry unused,
// so the profile calls go to the INI file named by the profile name instead.
void CWinApp::SetRegistryKey(const char* pszRegistryKey)
{
    m_strRegistryKey = pszRegistryKey ? pszRegistryKey : "";
    m_pszRegistryKey = m_strRegistryKey;
    EnsureNames();
    m_strProfileName = m_pszAppName;
    m_pszProfileName = m_strProfileName;
}

// Builds HKEY_CURRENT_USER\Software\<key>\<profile>\<section>, for example
// "Software\Vendor\Editor\Settings"; the caller owns the returned key, and null means no registry
// key is set, no section was given, or the open or create failed.
HKEY CWinApp::OpenSectionKey(const char* pszSection, BOOL bCreate)
{
    if (!m_pszRegistryKey || !*m_pszRegistryKey || !pszSection)
        return nullptr;
    CString path;
    path.Format("Software\\%s\\%s\\%s", m_pszRegistryKey, m_pszProfileName ? m_pszProfileName : "", pszSection);
    HKEY hKey = nullptr;
    LONG r = bCreate ? ::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &hKey,
                                         nullptr)
                     : ::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &hKey);
    return r == ERROR_SUCCESS ? hKey : nullptr;
}

UINT CWinApp::GetProfileInt(const char* pszSection, const char* pszEntry, int nDefault)
{
    if (m_pszRegistryKey && *m_pszRegistryKey) {
        CRegKeyHandle hKey(OpenSectionKey(pszSection, FALSE));
        if (!hKey)
            return (UINT)nDefault;
        DWORD value = 0, type = 0, size = sizeof(value);
        LONG r = ::RegQueryValueExA(hKey, pszEntry, nullptr, &type, (BYTE*)&value, &size);
        // The default is returned unless the value is exactly a 4-byte REG_DWORD, so a number
        // stored as a string reads as the default.
        return (r == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(value)) ? (UINT)value : (UINT)nDefault;
    }
    if (!m_pszProfileName)
        return (UINT)nDefault;
    return ::GetPrivateProfileIntA(pszSection, pszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(const char* pszSection, const char* pszEntry, int nValue)
{
    if (m_pszRegistryKey && *m_pszRegistryKey) {
        CRegKeyHandle hKey(OpenSectionKey(pszSection, TRUE));
        if (!hKey)
            return FALSE;
        DWORD value = (DWORD)nValue;
        LONG r = ::RegSetValueExA(hKey, pszEntry, 0, REG_DWORD, (const BYTE*)&value, sizeof(value));
        return r == ERROR_SUCCESS;
    }
    if (!m_pszProfileName)
        return FALSE;
    CString s;
    s.Format("%d", nValue);
    return ::WritePrivateProfileStringA(pszSection, pszEntry, s, m_pszProfileName);
}

CString CWinApp::GetProfileString(const char* pszSection, const char* pszEntry, const char* pszDefault)
{
    if (m_pszRegistryKey && *m_pszRegistryKey) {
        CRegKeyHandle hKey(OpenSectionKey(pszSection, FALSE));
        if (!hKey)
            return CString(pszDefault);
        // The first query only measures the value; one extra byte leaves room for a terminator. If
        // the value grows between the two queries, the second query fails, the buffer is set empty
        // and the default is returned.
        DWORD type = 0, size = 0;
        CString value;
        LONG r = ::RegQueryValueExA(hKey, pszEntry, nullptr, &type, nullptr, &size);
        if (r == ERROR_SUCCESS && type == REG_SZ) {
            char* p = value.GetBuffer((int)size + 1);
            r = ::RegQueryValueExA(hKey, pszEntry, nullptr, &type, (BYTE*)p, &size);
            p[r == ERROR_SUCCESS ? size : 0] = 0; // a stored value need not be terminated
            value.ReleaseBuffer();
        }
        return (r == ERROR_SUCCESS && type == REG_SZ) ? value : CString(pszDefault);
    }
    if (!m_pszProfileName)
        return CString(pszDefault);
    CString value;
    char* p = value.GetBuffer(4096);
    // The INI read is bounded at 4096 bytes, and a longer value comes back truncated.
    DWORD n = ::GetPrivateProfileStringA(pszSection, pszEntry, pszDefault ? pszDefault : "", p, 4096, m_pszProfileName);
    value.ReleaseBuffer((int)n);
    return value;
}

BOOL CWinApp::WriteProfileString(const char* pszSection, const char* pszEntry, const char* pszValue)
{
    if (m_pszRegistryKey && *m_pszRegistryKey) {
        // A null entry removes the whole section. In the registry, an absent section counts as
        // removed; a null value below deletes one value, and an absent value also counts as
        // success.
        if (!pszEntry) {
            // Removing a whole section.
            CString path;
            path.Format("Software\\%s\\%s\\%s", m_pszRegistryKey, m_pszProfileName ? m_pszProfileName : "", pszSection);
            LONG r = DeleteOwnKey(path);
            return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
        }
        CRegKeyHandle hKey(OpenSectionKey(pszSection, TRUE));
        if (!hKey)
            return FALSE;
        LONG r;
        if (pszValue)
            r = ::RegSetValueExA(hKey, pszEntry, 0, REG_SZ, (const BYTE*)pszValue, (DWORD)strlen(pszValue) + 1);
        else {
            r = ::RegDeleteValueA(hKey, pszEntry);
            if (r == ERROR_FILE_NOT_FOUND)
                r = ERROR_SUCCESS;
        }
        return r == ERROR_SUCCESS;
    }
    if (!m_pszProfileName)
        return FALSE;
    return ::WritePrivateProfileStringA(pszSection, pszEntry, pszValue, m_pszProfileName);
}

// Both outputs are reset before anything can fail; on success the caller owns *ppData and frees it
// with delete[]. A registry value that is empty or not REG_BINARY gives FALSE.
BOOL CWinApp::GetProfileBinary(const char* pszSection, const char* pszEntry, BYTE** ppData, UINT* pBytes)
{
    if (!ppData || !pBytes)
        return FALSE;
    *ppData = nullptr;
    *pBytes = 0;
    if (m_pszRegistryKey && *m_pszRegistryKey) {
        CRegKeyHandle hKey(OpenSectionKey(pszSection, FALSE));
        if (!hKey)
            return FALSE;
        DWORD type = 0, size = 0;
        LONG r = ::RegQueryValueExA(hKey, pszEntry, nullptr, &type, nullptr, &size);
        if (r == ERROR_SUCCESS && type == REG_BINARY && size > 0) {
            BYTE* p = new BYTE[size];
            r = ::RegQueryValueExA(hKey, pszEntry, nullptr, &type, p, &size);
            if (r == ERROR_SUCCESS) {
                *ppData = p;
                *pBytes = size;
            } else
                delete[] p;
        }
        return *ppData != nullptr;
    }
    // In an INI file each byte is two letters 'A'..'P' (low nibble first).
    CString text = GetProfileString(pszSection, pszEntry, nullptr);
    int n = text.GetLength();
    if (n == 0 || n % 2)
        return FALSE;
    BYTE* p = new BYTE[n / 2];
    for (int i = 0; i < n; i += 2) {
        // Decodes each pair of letters as a byte with the low nibble first: "MD" gives lo 12 and
        // hi 3, so 0x3C; any letter outside 'A'..'P' rejects the whole value.
        int lo = text[i] - 'A', hi = text[i + 1] - 'A';
        if (lo < 0 || lo > 15 || hi < 0 || hi > 15) {
            delete[] p;
            return FALSE;
        }
        p[i / 2] = (BYTE)(lo | (hi << 4));
    }
    *ppData = p;
    *pBytes = (UINT)(n / 2);
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(const char* pszSection, const char* pszEntry, const BYTE* pData, UINT nBytes)
{
    if (m_pszRegistryKey && *m_pszRegistryKey) {
        CRegKeyHandle hKey(OpenSectionKey(pszSection, TRUE));
        if (!hKey)
            return FALSE;
        LONG r = ::RegSetValueExA(hKey, pszEntry, 0, REG_BINARY, pData, nBytes);
        return r == ERROR_SUCCESS;
    }
    CString text;
    // Encodes with the low nibble first, the inverse of GetProfileBinary: the byte 0x3C is written
    // as "MD".
    char* p = text.GetBuffer((int)nBytes * 2);
    for (UINT i = 0; i < nBytes; ++i) {
        p[2 * i] = (char)('A' + (pData[i] & 0x0F));
        p[2 * i + 1] = (char)('A' + (pData[i] >> 4));
    }
    text.ReleaseBuffer((int)nBytes * 2);
    return WriteProfileString(pszSection, pszEntry, text);
}

HICON CWinApp::LoadIcon(const char* pszResourceName) const
{
    // Tries the resource module first and then the application's own module, so a resource DLL can
    // override the program's icons.
    HICON h = ::LoadIconA(AfxGetResourceHandle(), pszResourceName);
    return h ? h : ::LoadIconA(m_hInstance, pszResourceName);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const { return LoadIcon(MAKEINTRESOURCEA(nIDResource)); }

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    HCURSOR h = ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
    return h ? h : ::LoadCursorA(m_hInstance, MAKEINTRESOURCEA(nIDResource));
}

// ------------------------------------------------------------------ globals

CWinApp* AfxGetApp() { return g_pApp; }

CWnd* AfxGetMainWnd() { return g_pApp ? g_pApp->GetMainWnd() : nullptr; }

HINSTANCE AfxGetInstanceHandle() { return g_pApp ? g_pApp->m_hInstance : ::GetModuleHandleA(nullptr); }

HINSTANCE AfxGetResourceHandle() { return FwGetResourceHandleInternal(); }

void AfxSetResourceHandle(HINSTANCE hInstance) { g_hResource = hInstance; }

// Never returns null: "" is returned when there is no application object or it has no name yet.
const char* AfxGetAppName()
{
    if (g_pApp && g_pApp->m_pszAppName)
        return g_pApp->m_pszAppName;
    return "";
}

// The name encodes all four attributes, so equal requests share one class; the lock guards the
// 64-entry static table. The classes are registered under the framework's module with
// CS_GLOBALCLASS; once the table is full, or registration fails, the default class name is
// returned instead.
const char* AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // One class per attribute set, named after the attributes.
    static char names[64][80];
    static int count = 0;
    char name[80];
    wsprintfA(name, "Fw:%x:%x:%x:%x", nClassStyle, (UINT)(UINT_PTR)hCursor, (UINT)(UINT_PTR)hbrBackground,
              (UINT)(UINT_PTR)hIcon);
    FwLock lock;
    for (int i = 0; i < count; ++i)
        if (strcmp(names[i], name) == 0)
            return names[i];
    WNDCLASSA wc = {};
    wc.style = nClassStyle | CS_GLOBALCLASS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = FwFrameworkInstance();
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    if (count >= 64)
        return CWnd::GetDefaultClassName();
    strcpy(names[count], name);
    wc.lpszClassName = names[count];
    WNDCLASSA existing;
    // A class that already exists under this name is reused rather than registered a second time.
    if (!::GetClassInfoA(FwFrameworkInstance(), names[count], &existing) && !::RegisterClassA(&wc))
        return CWnd::GetDefaultClassName();
    return names[count++];
}

int AfxMessageBox(const char* pszText, UINT nType, UINT)
{
    CWnd* pOwner = FwGetThreadMainWnd();
    HWND hOwner = SafeHwnd(pOwner);
    // A disabled owner, for instance one behind a modal dialog, is replaced by the thread's active
    // window so that the box stays usable.
    if (hOwner && !::IsWindowEnabled(hOwner))
        hOwner = ::GetActiveWindow();
    return ::MessageBoxA(hOwner, pszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString s;
    // A missing string resource leaves the text empty, and the box is still shown.
    s.LoadString(nIDPrompt);
    return AfxMessageBox(s, nType, nIDHelp);
}

namespace {
// Accepts the first visible, unowned, non-child window and returns FALSE to stop
// EnumThreadWindows.
BOOL CALLBACK FindThreadMainWnd(HWND hWnd, LPARAM lParam)
{
    if (::IsWindowVisible(hWnd) && !::GetWindow(hWnd, GW_OWNER) && !(::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_CHILD)) {
        *(HWND*)lParam = hWnd;
        return FALSE;
    }
    return TRUE;
}
} // namespace

// Prefers the application's main window when it belongs to the calling thread; otherwise returns
// that thread's first visible top-level window, which may be a temporary object, or null when
// there is none.
CWnd* FwGetThreadMainWnd()
{
    DWORD tid = ::GetCurrentThreadId();
    CWnd* pMain = AfxGetMainWnd();
    HWND hMain = SafeHwnd(pMain);
    if (hMain && ::IsWindow(hMain) && ::GetWindowThreadProcessId(hMain, nullptr) == tid)
        return pMain;
    HWND found = nullptr;
    ::EnumThreadWindows(tid, FindThreadMainWnd, (LPARAM)&found);
    return found ? CWnd::FromHandle(found) : nullptr;
}

FARPROC FwLateProc(const char* pszLibrary, const char* pszName)
{
    // Libraries are cached by name and never freed. The map is allocated once and never destroyed,
    // so it stays usable during static destruction. A failed load stores null and is retried on
    // the next call.
    static std::map<std::string, HMODULE>* pLoaded = new std::map<std::string, HMODULE>;
    HMODULE& hModule = (*pLoaded)[pszLibrary];
    if (!hModule)
        hModule = ::LoadLibraryA(pszLibrary);
    return hModule ? ::GetProcAddress(hModule, pszName) : nullptr;
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, char* pszCmdLine, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    if (!pApp) {
        ::MessageBoxA(nullptr, "The program has no application object.", "Error", MB_ICONERROR);
        return -1;
    }
    return pApp->WinMainBody(hInstance, pszCmdLine, nCmdShow);
}

// With no application object the DLL still loads, because TRUE is returned.
BOOL FwDllMain(CWinApp* pApp, HINSTANCE hInstance, DWORD dwReason)
{
    return pApp ? pApp->DllMainBody(hInstance, dwReason) : TRUE;
}
