// Helpers for the suite's tests.
#include "testsupport.h"
#include "fw/handle.h"
#include <shlobj.h>
#include <shlwapi.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

namespace pirt_test {

// Folder of the running executable: the module path is cut at its last backslash.
CString ProgramFolder()
{
    char buffer[MAX_PATH + 1] = "";
    GetModuleFileNameA(nullptr, buffer, MAX_PATH);
    char* slash = strrchr(buffer, '\\');
    if (slash != nullptr)
        *slash = '\0';
    return CString(buffer);
}

// Folder of the current user's roaming application data. The buffer starts empty, so the result is
// empty if nothing is written to it.
CString AppDataFolder()
{
    char buffer[MAX_PATH + 1] = "";
    SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, buffer);
    return CString(buffer);
}

namespace {

// In UTF-16, so that a name the code page cannot carry is removed as itself,
// never taken for its look-alike.
int DeleteTreeW(const std::wstring& folder)
{
    // A path that does not exist counts as removed (1), so deleting twice is harmless.
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 1;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // The read-only attribute is cleared first, since DeleteFileW does not remove read-only
        // files.
        SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
        return DeleteFileW(folder.c_str()) ? 1 : 0;
    }
    // A link is removed as a link: its target is none of our business.
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        WIN32_FIND_DATAW fd;
        // Children are removed one by one and their results ignored. The final RemoveDirectoryW
        // reports 0 if anything was left behind.
        CFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &fd));
        if (find != INVALID_HANDLE_VALUE) {
            do {
                if (wcscmp(fd.cFileName, L".") == 0 || wcscmp(fd.cFileName, L"..") == 0)
                    continue;
                DeleteTreeW(folder + L"\\" + fd.cFileName);
            } while (FindNextFileW(find, &fd));
            find.Close();
        }
    }
    // A directory link arrives here without its contents being visited, and is removed as the link
    // itself.
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    return RemoveDirectoryW(folder.c_str()) ? 1 : 0;
}

} // namespace

// Converts the ANSI path to UTF-16 with the ANSI code page. Each byte gives at most one UTF-16
// unit, so a buffer of the byte length is enough.
int DeleteTree(const char* folder)
{
    const int length = (int)strlen(folder);
    std::wstring wide((size_t)length, L'\0');
    wide.resize((size_t)MultiByteToWideChar(CP_ACP, 0, folder, length, &wide[0], length));
    return DeleteTreeW(wide);
}

// Creates or truncates the file, with no sharing while it is open, and returns 1 only when every
// byte was written.
int WriteFileBytes(const char* path, const void* data, size_t size)
{
    CHandle h(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    DWORD written = 0;
    // For size 0, WriteFile is skipped: an empty file is left and written stays 0, matching size.
    BOOL ok = size == 0 || WriteFile(h, data, (DWORD)size, &written, nullptr);
    return ok && written == (DWORD)size ? 1 : 0;
}

int WriteFileText(const char* path, const char* text) { return WriteFileBytes(path, text, strlen(text)); }

// The raw bytes of the string, two per UTF-16 unit, with no byte-order mark and no terminator.
std::string Utf16Bytes(const std::wstring& text)
{
    return std::string((const char*)text.data(), text.size() * sizeof(wchar_t));
}

std::string Utf8Bytes(const std::wstring& text)
{
    // Three bytes per UTF-16 unit is the most UTF-8 needs (a surrogate pair of two units gives 4
    // bytes). The string is then shrunk to the count written; for example, L"é" gives 2 bytes.
    std::string bytes(text.size() * 3, '\0');
    bytes.resize((size_t)WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &bytes[0], (int)bytes.size(),
                                             nullptr, nullptr));
    return bytes;
}

// Returns an empty vector when the file cannot be opened, is empty or cannot be read. A short read
// keeps only the bytes actually read.
std::vector<char> ReadFileBytes(const char* path)
{
    std::vector<char> data;
    // A reader never stands in the way: the file may be open for deletion
    // (a wipe holds the file it overwrites that way).
    CHandle h(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, 0, nullptr));
    if (h == INVALID_HANDLE_VALUE)
        return data;
    DWORD size = GetFileSize(h, nullptr);
    if (size != INVALID_FILE_SIZE && size > 0) {
        data.resize(size);
        DWORD got = 0;
        if (!ReadFile(h, data.data(), size, &got, nullptr))
            got = 0;
        data.resize(got);
    }
    return data;
}

void ResetDataRoots()
{
    const CString appData = AppDataFolder();
    // Without the AppData folder the paths below would start with a backslash and resolve against
    // the current drive's root, so nothing is deleted.
    if (appData.IsEmpty())
        return;
    DeleteTree(appData + "\\Zex\\Ulmoro");
    DeleteTree(appData + "\\Talvery\\Pirt");
}

// Index 3 skips the drive root. For "C:\a\b", the backslash at 4 creates "C:\a", then the search
// returns -1 and creates "C:\a\b". Levels that already exist just fail to be created.
static void MakeFolders(const CString& path)
{
    // Every level below an existing one; the drive root always exists.
    for (int i = path.Find('\\', 3);; i = path.Find('\\', i + 1)) {
        CreateDirectoryA(i < 0 ? path : path.Left(i), nullptr);
        if (i < 0)
            break;
    }
}

// Whatever an earlier run left in this folder is deleted first, so each test starts with an empty
// folder. It is deleted again on destruction.
CScratchFolder::CScratchFolder(const char* name) : m_path(ProgramFolder() + "\\scratch\\" + name)
{
    DeleteTree(m_path);
    MakeFolders(m_path);
}

CScratchFolder::~CScratchFolder() { DeleteTree(m_path); }

// Joins a relative path onto the folder without creating anything.
CString CScratchFolder::operator()(const char* relative) const { return m_path + "\\" + relative; }

CString CScratchFolder::MakeFolder(const char* relative) const
{
    const CString path = (*this)(relative);
    MakeFolders(path);
    return path;
}

// Splits the path at its last backslash, opens the parent, and deletes the last part under it.
// With no backslash, slash is -1 and the whole path is deleted under root. If the parent cannot be
// opened, nothing happens.
void DeleteTestKey(HKEY root, const CString& path)
{
    const int slash = path.ReverseFind('\\');
    CRegKeyHandle parent;
    if (slash >= 0 && RegOpenKeyExA(root, path.Left(slash), 0, KEY_ALL_ACCESS, parent.Receive()) != ERROR_SUCCESS)
        return;
    const CString name = path.Mid(slash + 1); // test keys have plain ASCII names
    const char* text = name;
    // Each byte becomes one wide character, which matches the text only for ASCII names.
    FwDeleteRegKeyUnfollowed(slash >= 0 ? parent.Get() : root, std::wstring(text, text + name.GetLength()), true);
}

// A fresh, empty key under HKCU\Software\PirtTests. The handle is closed at once; the key itself
// stays until destruction.
CScratchRegKey::CScratchRegKey(const char* name) : m_path(CString("Software\\PirtTests\\") + name)
{
    DeleteTestKey(HKEY_CURRENT_USER, m_path);
    CRegKeyHandle key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, m_path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Receive(), nullptr) ==
        ERROR_SUCCESS)
        key.Close();
}

CScratchRegKey::~CScratchRegKey() { DeleteTestKey(HKEY_CURRENT_USER, m_path); }

// ---------------------------------------------------------------------------

static const char kHostClass[] = "PirtTestReportHost";

// Builds a top-level window, never shown, holding a report-style list (ID 100) and a progress bar
// (ID 101) for code under test to fill. The getters below read back what that code put there.
CReportHost::CReportHost() : m_host(nullptr)
{
    // The list-view and progress classes must be registered by InitCommonControlsEx before those
    // windows can be created.
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kHostClass;
    RegisterClassA(&wc); // fails harmlessly when already registered

    m_host = CreateWindowExA(0, kHostClass, "report host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    HWND list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 0, 0, 400, 250,
                                m_host, (HMENU)(INT_PTR)100, GetModuleHandleA(nullptr), nullptr);
    HWND progress = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 0, 255, 400, 20, m_host,
                                    (HMENU)(INT_PTR)101, GetModuleHandleA(nullptr), nullptr);

    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 380;
    column.pszText = const_cast<char*>("Item");
    SendMessageA(list, LVM_INSERTCOLUMNA, 0, (LPARAM)&column);

    // Three distinguishable images; the list destroys the image list with itself.
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR24, 3, 0);
    HDC screen = GetDC(nullptr);
    const COLORREF colours[3] = {RGB(0, 160, 0), RGB(200, 0, 0), RGB(0, 0, 200)};
    for (int i = 0; i < 3; ++i) {
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT r = {0, 0, 16, 16};
        HBRUSH brush = CreateSolidBrush(colours[i]);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        SelectObject(dc, old);
        DeleteDC(dc);
        // ImageList_Add copies the bitmap, so it is deleted right after.
        ImageList_Add(images, bitmap, nullptr);
        DeleteObject(bitmap);
    }
    ReleaseDC(nullptr, screen);
    SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, (LPARAM)images);

    // The wrappers only borrow the handles. They are detached in the destructor, and destroying
    // the host window destroys both children.
    m_list.Attach(list);
    m_progress.Attach(progress);
}

CReportHost::~CReportHost()
{
    m_list.Detach();
    m_progress.Detach();
    if (m_host != nullptr)
        DestroyWindow(m_host);
}

int CReportHost::RowCount() const { return (int)SendMessageA(m_list.GetSafeHwnd(), LVM_GETITEMCOUNT, 0, 0); }

// Text of the row's first column, up to 1023 characters. Returns an empty string when the row does
// not exist.
CString CReportHost::RowText(int row) const
{
    char buffer[1024] = "";
    LVITEMA item = {};
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.pszText = buffer;
    item.cchTextMax = sizeof(buffer);
    if (!SendMessageA(m_list.GetSafeHwnd(), LVM_GETITEMA, 0, (LPARAM)&item))
        return CString();
    // pszText is read back because the list may point it at its own text instead of filling the
    // buffer.
    return CString(item.pszText);
}

// Image index of the row, or -1 when the row does not exist.
int CReportHost::RowImage(int row) const
{
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    if (!SendMessageA(m_list.GetSafeHwnd(), LVM_GETITEMA, 0, (LPARAM)&item))
        return -1;
    return item.iImage;
}

int CReportHost::ProgressPos() const { return (int)SendMessageA(m_progress.GetSafeHwnd(), PBM_GETPOS, 0, 0); }

// PBM_GETRANGE returns the low limit when wParam is TRUE and the high limit when it is FALSE.
int CReportHost::ProgressLow() const { return (int)SendMessageA(m_progress.GetSafeHwnd(), PBM_GETRANGE, TRUE, 0); }

int CReportHost::ProgressHigh() const { return (int)SendMessageA(m_progress.GetSafeHwnd(), PBM_GETRANGE, FALSE, 0); }

// ---------------------------------------------------------------------------

CDialogCatcher::CDialogCatcher(int button, int tickId) : m_button(button), m_tickId(tickId)
{
    // m_lock guards m_seen and m_boxes, which the polling thread and the caller both use. The stop
    // event is manual-reset, so once set it stays set for every wait.
    InitializeCriticalSection(&m_lock);
    m_stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_thread = CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
}

CDialogCatcher::~CDialogCatcher()
{
    // The thread is stopped and joined before the lock and handles it uses are released.
    SetEvent(m_stop);
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    CloseHandle(m_stop);
    DeleteCriticalSection(&m_lock);
}

DWORD WINAPI CDialogCatcher::ThreadProc(LPVOID self)
{
    CDialogCatcher* catcher = static_cast<CDialogCatcher*>(self);
    // Polls every 20 ms until the stop event is set, or the wait fails.
    while (WaitForSingleObject(catcher->m_stop, 20) == WAIT_TIMEOUT)
        catcher->Poll();
    return 0;
}

void CDialogCatcher::Poll() { EnumWindows(EnumProc, (LPARAM)this); }

// Joins the non-empty texts of all static descendants with newlines. The class name is compared
// without regard to case.
static BOOL CALLBACK CollectStatic(HWND child, LPARAM out)
{
    char cls[32] = "";
    GetClassNameA(child, cls, sizeof(cls));
    if (lstrcmpiA(cls, "Static") != 0)
        return TRUE;
    char text[1024] = "";
    GetWindowTextA(child, text, sizeof(text));
    if (text[0] != '\0') {
        CString* joined = reinterpret_cast<CString*>(out);
        if (!joined->IsEmpty())
            *joined += "\n";
        *joined += text;
    }
    return TRUE;
}

// Handles each visible standard dialog box of this process once, remembered by handle. It records
// the caption, the static texts and the owner, ticks m_tickId if set, then clicks m_button.
BOOL CALLBACK CDialogCatcher::EnumProc(HWND wnd, LPARAM self)
{
    CDialogCatcher* catcher = reinterpret_cast<CDialogCatcher*>(self);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    if (pid != GetCurrentProcessId() || !IsWindowVisible(wnd))
        return TRUE;
    char cls[32] = "";
    GetClassNameA(wnd, cls, sizeof(cls));
    if (strcmp(cls, "#32770") != 0)
        return TRUE;

    // The lock is held only around the list access, never during window calls that could wait on
    // another thread.
    EnterCriticalSection(&catcher->m_lock);
    const bool seen = std::find(catcher->m_seen.begin(), catcher->m_seen.end(), wnd) != catcher->m_seen.end();
    LeaveCriticalSection(&catcher->m_lock);
    if (seen)
        return TRUE;

    Caught box;
    char caption[256] = "";
    GetWindowTextA(wnd, caption, sizeof(caption));
    box.caption = caption;
    EnumChildWindows(wnd, CollectStatic, (LPARAM)&box.text);
    box.owner = GetWindow(wnd, GW_OWNER);

    EnterCriticalSection(&catcher->m_lock);
    catcher->m_seen.push_back(wnd);
    catcher->m_boxes.push_back(box);
    LeaveCriticalSection(&catcher->m_lock);
    // SendMessage completes before the posted click is handled, so the box is already ticked when
    // the dialog acts on the click.
    if (catcher->m_tickId != 0)
        SendMessageA(GetDlgItem(wnd, catcher->m_tickId), BM_SETCHECK, BST_CHECKED, 0);
    // The click is posted rather than sent, so the polling thread never waits on the dialog's
    // thread.
    PostMessageA(wnd, WM_COMMAND, MAKEWPARAM(catcher->m_button, BN_CLICKED), 0);
    return TRUE;
}

// Checks every 10 ms until at least count boxes have been caught, or timeoutMs has passed. The
// unsigned subtraction keeps working across a GetTickCount wrap.
bool CDialogCatcher::WaitFor(int count, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        EnterCriticalSection(&m_lock);
        const bool enough = (int)m_boxes.size() >= count;
        LeaveCriticalSection(&m_lock);
        if (enough)
            return true;
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(10);
    }
}

std::vector<CDialogCatcher::Caught> CDialogCatcher::Boxes()
{
    EnterCriticalSection(&m_lock);
    // A copy is returned so that callers iterate without holding the lock.
    std::vector<Caught> copy = m_boxes;
    LeaveCriticalSection(&m_lock);
    return copy;
}

namespace {
// Text of the ANSI code page as UTF-16.
std::wstring WideText(const char* text)
{
    // The size includes the terminator. Returning c_str() rebuilds the string up to the first
    // null, which drops that terminator and yields an empty string if conversion failed.
    const int size = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(size > 0 ? size : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], size);
    return wide.c_str();
}
} // namespace

// Sets the variable for this object's lifetime; a null value removes it. The destructor restores
// the earlier value, or removes the variable if there was none.
CEnvironment::CEnvironment(const char* name, const char* value) : m_name(WideText(name)), m_had(false)
{
    Set(value != nullptr ? WideText(value).c_str() : nullptr);
}

CEnvironment::CEnvironment(const char* name, const std::wstring& value) : m_name(WideText(name)), m_had(false)
{
    Set(value.c_str());
}

void CEnvironment::Set(const wchar_t* value)
{
    // The first call gives the size including the terminator. The second returns the length
    // without it, which is below the buffer size only when the whole value fit; otherwise m_had
    // stays false.
    DWORD needed = GetEnvironmentVariableW(m_name.c_str(), nullptr, 0);
    if (needed > 0) {
        std::vector<wchar_t> buffer(needed + 1, L'\0');
        if (GetEnvironmentVariableW(m_name.c_str(), buffer.data(), (DWORD)buffer.size()) < buffer.size()) {
            m_had = true;
            m_old = buffer.data();
        }
    }
    SetEnvironmentVariableW(m_name.c_str(), value);
}

CEnvironment::~CEnvironment() { SetEnvironmentVariableW(m_name.c_str(), m_had ? m_old.c_str() : nullptr); }

// An ANSI value is written with its terminator (strlen + 1), and a null value deletes it. Whatever
// was there before is restored on destruction.
CRegValueOverride::CRegValueOverride(HKEY root, const char* key, const char* name, const char* value, DWORD type)
    : m_key(nullptr), m_root(root), m_path(key), m_created(false), m_name(name), m_had(false), m_type(REG_NONE)
{
    Open(root, key);
    Set(type, value, value != nullptr ? (DWORD)strlen(value) + 1 : 0);
}

CRegValueOverride::CRegValueOverride(HKEY root, const char* key, const char* name, const std::wstring& value,
                                     DWORD type)
    : m_key(nullptr), m_root(root), m_path(key), m_created(false), m_name(name), m_had(false), m_type(REG_NONE)
{
    Open(root, key);
    // The wide value is written directly with RegSetValueExW, with a byte size that includes the
    // terminator.
    if (m_key != nullptr)
        RegSetValueExW(m_key, WideText(m_name).c_str(), 0, type, (const BYTE*)value.c_str(),
                       (DWORD)((value.size() + 1) * sizeof(wchar_t)));
}

CRegValueOverride::CRegValueOverride(HKEY root, const char* key, const char* name, DWORD value)
    : m_key(nullptr), m_root(root), m_path(key), m_created(false), m_name(name), m_had(false), m_type(REG_NONE)
{
    Open(root, key);
    Set(REG_DWORD, &value, sizeof(value));
}

// Opens the key, creating it if needed, and remembers whether it was created so the destructor can
// remove it. On failure m_key stays null and every later step does nothing.
void CRegValueOverride::Open(HKEY root, const char* key)
{
    DWORD disposition = 0;
    // The native view, where a 32-bit program's 64-bit reader looks too.
    if (RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, &m_key, &disposition) !=
        ERROR_SUCCESS) {
        m_key = nullptr;
        return;
    }
    m_created = disposition == REG_CREATED_NEW_KEY;
    // Kept as stored, to be written back as it was.
    DWORD size = 0;
    // The first query only gives the size; the second reads the bytes and type that the destructor
    // writes back.
    if (RegQueryValueExW(m_key, WideText(m_name).c_str(), nullptr, &m_type, nullptr, &size) == ERROR_SUCCESS) {
        m_old.resize(size);
        m_had =
            RegQueryValueExW(m_key, WideText(m_name).c_str(), nullptr, &m_type, m_old.data(), &size) == ERROR_SUCCESS;
    }
}

void CRegValueOverride::Set(DWORD type, const void* data, DWORD size)
{
    if (m_key == nullptr)
        return;
    if (data != nullptr)
        RegSetValueExA(m_key, m_name, 0, type, (const BYTE*)data, size);
    else
        RegDeleteValueA(m_key, m_name);
}

// Puts the old bytes back with their old type, or deletes the value if there was none. A key this
// object created is then removed from the same 64-bit view.
CRegValueOverride::~CRegValueOverride()
{
    if (m_key == nullptr)
        return;
    if (m_had)
        RegSetValueExW(m_key, WideText(m_name).c_str(), 0, m_type, m_old.data(), (DWORD)m_old.size());
    else
        RegDeleteValueA(m_key, m_name);
    RegCloseKey(m_key);
    if (m_created)
        RegDeleteKeyExA(m_root, m_path, KEY_WOW64_64KEY, 0);
}

// Signatures for the ntdll calls, which are looked up at run time.
typedef LONG(NTAPI* NtQueryKeyFunction)(HANDLE, int, void*, ULONG, ULONG*);
typedef LONG(NTAPI* NtDeleteKeyFunction)(HANDLE);

// The key's full name as NtQueryKey reports it, converted to the ANSI code page. Returns an empty
// string if the call is missing, the key cannot be opened or the query fails.
CString RegistryName(HKEY root, const char* path)
{
    const NtQueryKeyFunction query =
        (NtQueryKeyFunction)(void*)GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryKey");
    CRegKeyHandle key;
    if (query == nullptr || RegOpenKeyExA(root, path, 0, KEY_QUERY_VALUE, key.Receive()) != ERROR_SUCCESS)
        return CString();
    // KEY_NAME_INFORMATION (class 3): the name's length in bytes, then the name.
    ULONG buffer[1024] = {}, length = 0;
    if (query(key, 3, buffer, sizeof(buffer), &length) != 0)
        return CString();
    const int bytes = (int)buffer[0];
    // The name is not null-terminated; its length comes from the byte count in the first ULONG.
    const std::wstring name((const wchar_t*)(buffer + 1), bytes / sizeof(wchar_t));
    const int size = WideCharToMultiByte(CP_ACP, 0, name.c_str(), (int)name.size(), nullptr, 0, nullptr, nullptr);
    std::string narrow(size, '\0');
    WideCharToMultiByte(CP_ACP, 0, name.c_str(), (int)name.size(), &narrow[0], size, nullptr, nullptr);
    return CString(narrow.c_str());
}

// Makes a volatile link key under HKCU whose REG_LINK value holds the target, stored without a
// terminator. m_made is set once the key exists, even if writing the value fails, so the
// destructor still removes it.
CRegistryLink::CRegistryLink(const CString& path, const CString& target) : m_path(path), m_made(false)
{
    CRegKeyHandle key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                        KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, key.Receive(), nullptr) != ERROR_SUCCESS)
        return;
    m_made = true;
    const int size = MultiByteToWideChar(CP_ACP, 0, target, target.GetLength(), nullptr, 0);
    std::wstring wide(size, L'\0');
    MultiByteToWideChar(CP_ACP, 0, target, target.GetLength(), &wide[0], size);
    RegSetValueExW(key, L"SymbolicLinkValue", 0, REG_LINK, (const BYTE*)wide.c_str(),
                   (DWORD)(wide.size() * sizeof(wchar_t)));
}

CRegistryLink::~CRegistryLink()
{
    const NtDeleteKeyFunction remove =
        (NtDeleteKeyFunction)(void*)GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtDeleteKey");
    // The key is opened with REG_OPTION_OPEN_LINK, as the link itself and not its target, and
    // deleted through NtDeleteKey on that handle.
    CRegKeyHandle key;
    if (m_made && remove != nullptr &&
        RegOpenKeyExA(HKEY_CURRENT_USER, m_path, REG_OPTION_OPEN_LINK, DELETE, key.Receive()) == ERROR_SUCCESS)
        remove(key);
}

// The screenshots folder next to the executable is created if missing; only the path of the file
// is returned.
CString ScreenshotPath(const char* name)
{
    CString folder = ProgramFolder() + "\\screenshots";
    ::CreateDirectoryA(folder, nullptr);
    return folder + "\\" + name;
}

// Copies the window's pixels from its window DC, frame included, plus an optional overlay window,
// into a 24-bit BMP covering the union of both rectangles. Areas neither covers stay white. For
// example, a window (100,100)-(300,200) and an overlay (250,180)-(350,260) give a 250x160 picture,
// with the window at (0,0) and the overlay at (150,80).
bool SaveWindowPicture(HWND hWnd, const char* path, HWND hOverlay)
{
    RECT rc, overlay = {0, 0, 0, 0};
    if (!::IsWindow(hWnd) || !::GetWindowRect(hWnd, &rc))
        return false;
    RECT window = rc;
    if (hOverlay && ::GetWindowRect(hOverlay, &overlay))
        ::UnionRect(&rc, &window, &overlay);
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return false;
    HDC windowDC = ::GetWindowDC(hWnd);
    HDC memDC = ::CreateCompatibleDC(windowDC);
    BITMAPINFO bi;
    ZeroMemory(&bi, sizeof(bi));
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    // A positive height makes a bottom-up DIB, the row order a BMP file stores, so the bits are
    // copied unchanged.
    bi.bmiHeader.biHeight = cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bmp = ::CreateDIBSection(windowDC, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memDC, bmp);
    ::PatBlt(memDC, 0, 0, cx, cy, WHITENESS);
    ::BitBlt(memDC, window.left - rc.left, window.top - rc.top, window.right - window.left, window.bottom - window.top,
             windowDC, 0, 0, SRCCOPY);
    if (hOverlay) {
        HDC overlayDC = ::GetWindowDC(hOverlay);
        ::BitBlt(memDC, overlay.left - rc.left, overlay.top - rc.top, overlay.right - overlay.left,
                 overlay.bottom - overlay.top, overlayDC, 0, 0, SRCCOPY);
        ::ReleaseDC(hOverlay, overlayDC);
    }
    ::GdiFlush();
    // Rows are padded to 4 bytes: for cx = 250, 750 + 3 = 753, rounded down to 752.
    DWORD rowBytes = ((DWORD)cx * 3 + 3) & ~3u;
    DWORD imageSize = rowBytes * cy;
    BITMAPFILEHEADER fh;
    ZeroMemory(&fh, sizeof(fh));
    fh.bfType = 0x4D42;
    // At 24 bits there is no colour table, so the pixels follow the two headers directly.
    fh.bfOffBits = sizeof(fh) + sizeof(BITMAPINFOHEADER);
    fh.bfSize = fh.bfOffBits + imageSize;
    bi.bmiHeader.biSizeImage = imageSize;
    std::vector<char> file(fh.bfSize);
    memcpy(&file[0], &fh, sizeof(fh));
    memcpy(&file[sizeof(fh)], &bi.bmiHeader, sizeof(BITMAPINFOHEADER));
    memcpy(&file[fh.bfOffBits], bits, imageSize);
    ::SelectObject(memDC, old);
    ::DeleteObject(bmp);
    ::DeleteDC(memDC);
    ::ReleaseDC(hWnd, windowDC);
    return WriteFileBytes(path, &file[0], file.size()) != 0;
}

namespace {
// Shared through g_menuWatch between WhileMenuOpen and the timer callback. seen records that a
// popup was found, and ticks counts 50 ms timer ticks.
struct MenuWatch
{
    const std::function<void(HWND)>* inspect;
    bool seen;
    int ticks;
};
MenuWatch* g_menuWatch = nullptr;

// Stops at the first visible window of the popup-menu class "#32768".
BOOL CALLBACK FindPopupMenu(HWND hWnd, LPARAM lParam)
{
    char cls[16] = "";
    ::GetClassNameA(hWnd, cls, sizeof(cls));
    if (lstrcmpA(cls, "#32768") == 0 && ::IsWindowVisible(hWnd)) {
        *(HWND*)lParam = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Runs on each 50 ms tick. When a popup first appears, inspect is called once and ticks is set to
// -2, so ticks -1 and 0 pass untouched. At tick 1 Escape is posted if a popup still shows, at tick
// 2 EndMenu is called, and this alternates while menu mode lasts.
void CALLBACK WatchMenu(HWND, UINT, UINT_PTR, DWORD)
{
    MenuWatch* watch = g_menuWatch;
    if (!watch)
        return;
    HWND popup = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindPopupMenu, (LPARAM)&popup);
    ++watch->ticks;
    if (popup && !watch->seen) {
        // What inspect started (input, a switch to another popup) is given
        // two ticks before the menu is closed.
        watch->seen = true;
        watch->ticks = -2;
        (*watch->inspect)(popup);
        return;
    }
    // Escape closes one level; a menu mode that stays, or that never showed
    // a popup within two seconds, is ended.
    if ((!watch->seen && watch->ticks < 40) || watch->ticks <= 0)
        return;
    if (popup && watch->ticks % 2 == 1)
        ::PostMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    else
        ::EndMenu();
}
} // namespace

// open must show the menu and run its modal loop on this thread, where the thread timer is
// dispatched. Only one watch can run at a time, since g_menuWatch is a single pointer. Returns
// whether a popup was ever seen.
bool WhileMenuOpen(const std::function<void()>& open, const std::function<void(HWND popup)>& inspect)
{
    MenuWatch watch = {&inspect, false, 0};
    g_menuWatch = &watch;
    UINT_PTR timer = ::SetTimer(nullptr, 0, 50, WatchMenu);
    open();
    ::KillTimer(nullptr, timer);
    g_menuWatch = nullptr;
    return watch.seen;
}

} // namespace pirt_test

namespace pirt_test {

static BOOL CALLBACK CollectVisibleWindow(HWND window, LPARAM out)
{
    if (IsWindowVisible(window))
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(window);
    return TRUE;
}

// While DriveModal shows the window named caption, every other dialog box is answered with the
// button answer. Returns those boxes' static texts, plus a note if the window never showed or had
// to be forced shut; an empty result means neither happened.
std::vector<std::string> DriveModalAnswering(const char* caption, int answer, const std::function<void()>& show,
                                             const std::function<void(HWND window)>& user)
{
    CDialogCatcher catcher(answer);
    std::vector<std::string> others;
    if (!DriveModal(caption, show, user))
        others.push_back(std::string("<no window \"") + caption + "\">");
    // The driven window is a dialog box too: only the others count.
    std::vector<CDialogCatcher::Caught> boxes = catcher.Boxes();
    for (size_t i = 0; i < boxes.size(); i++)
        if (boxes[i].caption != caption)
            others.push_back((const char*)boxes[i].text);
    return others;
}

// Dispatches messages until at least ms milliseconds have passed, sleeping 5 ms between rounds.
// WM_QUIT is removed and dropped so it ends nothing. When app is given, its PreTranslateMessage
// gets each message first.
void PumpMessages(DWORD ms, CWinApp* app)
{
    DWORD start = GetTickCount();
    MSG msg;
    do {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                continue;
            if (!app || !app->PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

// Asks the sheet to select the page, then returns whichever page is current, which is unchanged if
// the switch was refused.
HWND ShowSheetPage(HWND sheet, int index)
{
    SendMessageA(sheet, PSM_SETCURSEL, (WPARAM)index, 0);
    return (HWND)SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0);
}

// Returns "<absent>" for a missing file, section or key, which keeps that case apart from an empty
// value. A value is read up to 511 characters.
std::string IniFileValue(const char* iniPath, const char* section, const char* key)
{
    char value[512] = "";
    GetPrivateProfileStringA(section, key, "<absent>", value, sizeof(value), iniPath);
    return value;
}

static const char* const kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Returns "<absent>" when the Run key or the value is missing, or when the value does not fit in
// 512 bytes.
std::string RunValue(const char* name)
{
    char value[512] = "";
    DWORD size = sizeof(value);
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<absent>";
    LONG rc = RegQueryValueExA(key, name, nullptr, nullptr, (BYTE*)value, &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? value : "<absent>";
}

void DeleteRunValue(const char* name)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kRunKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, name);
        RegCloseKey(key);
    }
}

// Text of a row's column (subitem), up to 511 characters.
std::string ListItemText(HWND list, int row, int column)
{
    char text[512] = "";
    LVITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    SendMessageA(list, LVM_GETITEMTEXTA, (WPARAM)row, (LPARAM)&item);
    return text;
}

// Up to 1023 characters of the window's text.
std::string WindowText(HWND window)
{
    char buf[1024] = "";
    ::GetWindowTextA(window, buf, sizeof(buf));
    return buf;
}

// Up to 63 characters of the class name.
std::string WindowClassName(HWND window)
{
    char cls[64] = "";
    ::GetClassNameA(window, cls, sizeof(cls));
    return cls;
}

std::vector<HWND> VisibleThreadWindows(DWORD threadId)
{
    std::vector<HWND> windows;
    EnumThreadWindows(threadId, CollectVisibleWindow, (LPARAM)&windows);
    return windows;
}

// show runs on the calling thread and blocks in the window's modal loop. A second thread looks
// among this thread's visible windows for an exact caption, every 50 ms for up to 200 rounds, and
// hands the first match to user. It then watches until show returns. Returns true only if the
// window was found and nothing had to be forced shut.
bool DriveModal(const char* caption, const std::function<void()>& show, const std::function<void(HWND window)>& user)
{
    const DWORD uiThread = GetCurrentThreadId();
    const std::string wanted = caption;
    std::atomic<bool> done(false);
    bool found = false, forced = false;
    std::thread driver([&] {
        for (int i = 0; i < 200 && !found; i++) {
            for (HWND w : VisibleThreadWindows(uiThread)) {
                char text[256] = "";
                GetWindowTextA(w, text, sizeof(text));
                if (wanted == text) {
                    found = true;
                    // The pause gives the window time to finish its first paint before user acts
                    // on it.
                    Sleep(100); // let it finish its first paint
                    user(w);
                    break;
                }
            }
            if (!found)
                Sleep(50);
        }
        // Whatever is still open long after (or instead of) the user's part
        // is closed, so a test fails instead of hanging.
        DWORD since = found ? GetTickCount() : GetTickCount() - 15000;
        while (!done) {
            if (GetTickCount() - since >= 15000) {
                forced = true;
                for (HWND w : VisibleThreadWindows(uiThread)) {
                    PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                    PostMessageA(w, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
                    PostMessageA(w, WM_CLOSE, 0, 0);
                }
                // Setting since back by 14000 ms makes the forced close repeat every second until
                // show returns.
                since = GetTickCount() - 14000;
            }
            Sleep(50);
        }
    });
    show();
    // done is set only after show has returned, and the join waits for the driver to see it before
    // found and forced are read.
    done = true;
    driver.join();
    return found && !forced;
}

} // namespace pirt_test
