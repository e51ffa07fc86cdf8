// Paths, config files and first-run seeding.
#include "services.h"
#include "fw/handle.h"
#include <shlobj.h>

#ifndef PIRT_DATA_ROOT_TAIL
#error "PIRT_DATA_ROOT_TAIL must name the data root tail of this deliverable"
#endif

namespace {

const char* const kIniFiles[] = {
    "\\Pirt.ini",     // 0
    "\\Sarnith.ini",  // 1
    "\\Quillet.ini",  // 2
    "\\Farnoch.ini",  // 3
    "\\Holberin.ini", // 4
    "\\Keldor.ini",   // 5
    "\\Ombrisk.ini",  // 6
    "\\Zembla.ini",   // 7
    "\\Plimvet.ini",  // 8
    "\\Voxanel.ini",  // 9
    "\\Brisvane.ini", // 10
    nullptr,          // 11
    nullptr,          // 12
    nullptr,          // 13
    "\\Tarnel.ini"    // 14
};

const char* IniFileOf(int index)
{
    if (index < 0 || index >= (int)(sizeof(kIniFiles) / sizeof(kIniFiles[0])))
        return nullptr;
    return kIniFiles[index];
}

// Set while the seeding runs: its own request for the suite INI must not
// start another seeding when the skeleton lacks that file.
bool g_seeding = false;

// Set once the user has been told that there is no data folder: every
// settings request would otherwise repeat the message.
bool g_noDataFolderTold = false;

// The test seam's answer in place of the shell's (null: ask the shell).
AppDataProbe g_appDataProbe = nullptr;

// The copy behind CopyFolder and the seeding; keepExisting leaves files that
// already exist in the destination untouched.
int CopyTree(const char* source, const char* destination, int recurse, const char* filter, HANDLE stopEvent, int pump,
             bool keepExisting)
{
    if (!CreateFullPath(destination) || GetFileAttributesA(source) == INVALID_FILE_ATTRIBUTES)
        return 0;

    const bool hasFilter = filter != nullptr && filter[0] != '\0';
    const int passes = (recurse && hasFilter) ? 2 : 1;

    if (IsStopSignalled(stopEvent))
        return 0;

    const CString src = WithTrailingBackslash(source);
    const CString dst = WithTrailingBackslash(destination);
    int result = 1;
    bool stopped = false;

    for (int pass = 0; pass < passes && result == 1 && !stopped; ++pass) {
        const CString pattern = (hasFilter && pass == 0) ? CString(filter) : CString("*.*");
        CFileFind finder;
        if (!finder.FindFile(src + pattern))
            continue;
        bool more = false;
        do {
            more = finder.FindNextFile() != FALSE;
            if (pump)
                ProcessMsgLoopEvery();
            const CString name = finder.GetFileName();
            if (name[0] == '.')
                continue;
            const CString from = src + name;
            const CString to = dst + name;
            if (finder.IsDirectory()) {
                // A link or junction may lead anywhere: it is not copied through.
                if (finder.IsReparsePoint())
                    continue;
                if (recurse && (pass == 1 || passes == 1))
                    result = CopyTree(from, to, 1, nullptr, stopEvent, 1, keepExisting);
            } else if (pass == 0) {
                if (keepExisting && GetFileAttributesA(to) != INVALID_FILE_ATTRIBUTES)
                    continue;
                result = CopyFileA(from, to, FALSE) ? 1 : 0;
            }
        } while (!(stopped = IsStopSignalled(stopEvent)) && result == 1 && more);
    }
    if (stopped || IsStopSignalled(stopEvent))
        return 0;
    return result;
}

// The main window of the calling thread, NULL when it has none yet.
HWND ThreadMainWindow()
{
    CWnd* wnd = FwGetThreadMainWnd();
    return SafeHwnd(wnd);
}

// The box shown when no language can be chosen, then the main window is
// asked to close. During start-up there is no main window yet: the box then
// has no owner and nothing is closed.
void ShowNoLanguageMessage()
{
    HWND owner = ThreadMainWindow();
    MessageBoxA(owner, GetNoLanguageMessage(), "Error", MB_OK | MB_ICONERROR);
    if (owner != nullptr)
        SendMessageA(owner, WM_CLOSE, 0, 0);
}

} // namespace

bool ContainsNoCase(const CString& text, const CString& part)
{
    CString lowerText(text), lowerPart(part);
    return lowerText.MakeLower().Find(lowerPart.MakeLower()) >= 0;
}

int IsAbsolutePathText(const char* raw)
{
    if (raw == nullptr)
        return 0;
    if (IsDriveLetter(raw[0]) && raw[1] == ':' && IsPathSeparator(raw[2]))
        return 1;
    if (!(IsPathSeparator(raw[0]) && IsPathSeparator(raw[1])))
        return 0;
    // "\\server\share": a server name that is not a device or extended-length
    // prefix, then a share name.
    const char* server = raw + 2;
    const char* p = server;
    while (*p != '\0' && !IsPathSeparator(*p))
        ++p;
    const int serverLength = (int)(p - server);
    if (serverLength == 0 || *p == '\0')
        return 0;
    if (serverLength == 1 && (server[0] == '?' || server[0] == '.'))
        return 0;
    const char* share = p + 1;
    return *share != '\0' && !IsPathSeparator(*share) ? 1 : 0;
}

std::wstring ProgramFileText()
{
    wchar_t buffer[MAX_PATH + 1] = L"";
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return std::wstring();
    return std::wstring(buffer, n);
}

std::wstring ProgramFolderText()
{
    const std::wstring module = ProgramFileText();
    return module.substr(0, module.rfind(L'\\'));
}

CString GetAppPath() { return ExactPath(ProgramFolderText()); }

int FileExists(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return 0;
    CHandle h(CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    if (h == INVALID_HANDLE_VALUE)
        return 0;
    return 1;
}

namespace {
BeforePumpFunction g_beforePump = nullptr;
} // namespace

void SetBeforePump(BeforePumpFunction before) { g_beforePump = before; }

void ProcessMsgLoop()
{
    if (g_beforePump != nullptr)
        g_beforePump();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Leave the quit for the program's own loop, which ends on it.
            PostQuitMessage((int)msg.wParam);
            return;
        }
        if (!IsDialogMessageA(msg.hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

namespace {
thread_local int t_runDepth = 0;
thread_local unsigned t_run = 0;
thread_local unsigned t_lastRun = 0;
} // namespace

CRunPass::CRunPass()
{
    if (t_runDepth++ == 0)
        t_run = ++t_lastRun;
}

CRunPass::~CRunPass()
{
    ASSERT(t_runDepth > 0);
    if (--t_runDepth == 0)
        t_run = 0;
}

unsigned CurrentRun() { return t_run; }

LRESULT SendPastHooks(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Another thread's window is only ever reached through its own queue.
    if (::GetWindowThreadProcessId(window, nullptr) != ::GetCurrentThreadId())
        return ::SendMessageA(window, message, wParam, lParam);
    const WNDPROC proc = (WNDPROC)::GetWindowLongPtrA(window, GWLP_WNDPROC);
    return ::CallWindowProcA(proc, window, message, wParam, lParam);
}

std::wstring WidenAnsi(const char* text)
{
    const int n = text != nullptr ? ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0) : 0;
    std::wstring wide(n > 0 ? n - 1 : 0, L'\0');
    if (n > 1)
        ::MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], n);
    return wide;
}

CString SystemErrorText(DWORD error)
{
    char text[512] = "";
    if (::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                         sizeof(text), nullptr) == 0)
        return CString();
    return CString(text).Trim();
}

CString NarrowToAnsi(const wchar_t* text, int length)
{
    CString narrow;
    const int n = length > 0 ? ::WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr) : 0;
    if (n > 0) {
        ::WideCharToMultiByte(CP_ACP, 0, text, length, narrow.GetBuffer(n), n, nullptr, nullptr);
        narrow.ReleaseBuffer(n);
    }
    return narrow;
}

CString WithTrailingBackslash(const char* folder)
{
    CString path(folder);
    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\')
        path += '\\';
    return path;
}

bool IsStopSignalled(HANDLE stopEvent)
{
    return stopEvent != nullptr && WaitForSingleObject(stopEvent, 0) == WAIT_OBJECT_0;
}

void ProcessMsgLoopEvery(DWORD intervalMs)
{
    static DWORD s_lastPump = 0;
    const DWORD now = GetTickCount();
    if (s_lastPump != 0 && now - s_lastPump < intervalMs)
        return;
    s_lastPump = now != 0 ? now : 1;
    ProcessMsgLoop();
}

void RemoveTrailingBackslash(CString& path)
{
    path.TrimRight();
    const int n = path.GetLength();
    if (n > 0 && path[n - 1] == '\\')
        path = path.Left(n - 1);
}

int CreateFullPath(const char* folder)
{
    if (folder == nullptr)
        return 0;
    CString path(folder);
    RemoveTrailingBackslash(path);

    CString built;
    CString rest;
    int drive = path.Find(":\\");
    if (drive >= 0) {
        built = path.Left(drive + 2);
        rest = path.Mid(drive + 2);
    } else if (path.Left(2) == "\\\\") {
        // \\server\share\ is the root of a network path: neither part is a
        // folder that could be created.
        int server = path.Find('\\', 2);
        int share = server >= 0 ? path.Find('\\', server + 1) : -1;
        if (share < 0)
            return 1;
        built = path.Left(share + 1);
        rest = path.Mid(share + 1);
    } else {
        rest = path;
    }

    while (!rest.IsEmpty()) {
        int slash = rest.Find('\\', 1);
        bool last = slash < 0;
        if (last) {
            built += rest;
            rest.Empty();
        } else {
            built += rest.Left(slash);
            rest = rest.Mid(slash);
        }
        if (GetFileAttributesA(built) == INVALID_FILE_ATTRIBUTES && !CreateDirectoryA(built, nullptr))
            return 0;
    }
    return 1;
}

int CopyFolder(const char* source, const char* destination, int recurse, const char* filter, HANDLE stopEvent, int pump)
{
    if (source == nullptr || destination == nullptr)
        return 0;
    return CopyTree(source, destination, recurse, filter, stopEvent, pump, false);
}

CString ExactPath(const std::wstring& path)
{
    CString narrow;
    if (path.find(L'\0') != std::wstring::npos || !ExactAnsiText(path.data(), (int)path.size(), narrow))
        return CString();
    return narrow;
}

std::wstring EnvironmentText(const char* name)
{
    const std::wstring wide = WidenAnsi(name);
    return WideTextFromCall(
        [&](wchar_t* buffer, DWORD size) { return GetEnvironmentVariableW(wide.c_str(), buffer, size); });
}

std::wstring ExpandedText(const std::wstring& text)
{
    const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (needed == 0)
        return std::wstring();
    std::wstring expanded(needed, L'\0');
    const DWORD written = ExpandEnvironmentStringsW(text.c_str(), &expanded[0], needed);
    if (written == 0 || written > needed)
        return std::wstring();
    expanded.resize(wcslen(expanded.c_str()));
    return expanded;
}

std::wstring ShellFolderText(int csidl)
{
    wchar_t buffer[MAX_PATH + 1] = L"";
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer)))
        return std::wstring();
    buffer[MAX_PATH] = L'\0';
    return buffer;
}

CString GetShellFolderPath(int csidl) { return ExactPath(ShellFolderText(csidl)); }

CString GetAppDataPath()
{
    const CString appData = g_appDataProbe != nullptr ? g_appDataProbe() : GetShellFolderPath(CSIDL_APPDATA);
    // A relative answer would put the data below the current folder or the
    // root of the current drive.
    return IsAbsolutePathText(appData) ? appData : CString();
}

AppDataProbe SetAppDataProbe(AppDataProbe probe)
{
    AppDataProbe previous = g_appDataProbe;
    g_appDataProbe = probe;
    g_noDataFolderTold = false;
    return previous;
}

namespace {

// Once per process: every settings request would otherwise repeat it.
void TellNoDataFolder()
{
    if (g_noDataFolderTold)
        return;
    g_noDataFolderTold = true;
    ShowNoLanguageMessage();
}

} // namespace

CString GetUserDataFolder(const char* tail)
{
    const CString appData = GetAppDataPath();
    if (appData.IsEmpty()) {
        TellNoDataFolder();
        return CString();
    }
    return appData + tail;
}

namespace {

// The program folder as the base of its sub-folders: an absolute path, or
// the "X:" of a program at a drive root; "" when it cannot be found.
CString ProgramFolderBase()
{
    const CString program = GetAppPath();
    const bool driveRoot = program.GetLength() == 2 && IsDriveLetter(program[0]) && program[1] == ':';
    return driveRoot || IsAbsolutePathText(program) ? program : CString();
}

} // namespace

CString GetProgramSubfolder(const char* tail)
{
    ASSERT(tail != nullptr && IsPathSeparator(tail[0]));
    const CString program = ProgramFolderBase();
    return program.IsEmpty() ? CString() : program + tail;
}

CString GetDataRoot() { return GetUserDataFolder(PIRT_DATA_ROOT_TAIL); }

CString GetNoLanguageMessage()
{
    if (CString(PIRT_DATA_ROOT_TAIL) == "\\Talvery\\Pirt")
        return CString("No language files found. Please reinstall Talvery");
    return CString("No language files found. Please reinstall Zex Ulmora");
}

int IsGermanLangId(LANGID langId)
{
    switch (langId) {
    case 1031:
    case 2055:
    case 3079:
    case 4103:
    case 5127: return 1;
    default: return 0;
    }
}

namespace {

CString StoredChoice(const CString& ini, const char* key)
{
    char value[MAX_PATH + 1] = "";
    GetPrivateProfileStringA("Pirt", key, "", value, sizeof(value), ini);
    return UnescapePercent(value);
}

bool ChoiceNamesAFile(const CString& ini) { return FileExists(StoredChoice(ini, "LngPath")) != 0; }

// The program's language file of that name ("German": its languages\German.lng)
// when it exists; "" for a name that is no plain file name.
CString ProgramLanguageFile(const CString& programFolder, const CString& name)
{
    if (programFolder.IsEmpty() || name.IsEmpty() || name[0] == '.' || name.FindOneOf("\\/:*?\"<>|") >= 0)
        return CString();
    const CString path = programFolder + "\\languages\\" + name + ".lng";
    return FileExists(path) ? path : CString();
}

// Chooses the language file from the program folder: the stored language
// when the folder has it (the user's choice outlives a move of the program
// folder), else German for a German locale, else English; without either
// the user is told.
void ChooseLanguage(const CString& ini, const CString& programFolder, LANGID langId)
{
    CString language = StoredChoice(ini, "Language");
    CString file = ProgramLanguageFile(programFolder, language);
    if (file.IsEmpty() && IsGermanLangId(langId))
        file = ProgramLanguageFile(programFolder, language = "German");
    if (file.IsEmpty())
        file = ProgramLanguageFile(programFolder, language = "English");
    if (file.IsEmpty()) {
        ShowNoLanguageMessage();
        return;
    }
    WritePrivateProfileStringA("Pirt", "Language", EscapePercent(language), ini);
    WritePrivateProfileStringA("Pirt", "LngPath", EscapePercent(file), ini);
}

} // namespace

void InitUserData() { SeedUserData(ProgramFolderBase(), GetUserDefaultLangID()); }

void SeedUserData(const CString& programFolder, LANGID langId)
{
    if (g_seeding)
        return;
    // Without an application-data folder there is nowhere to seed, and no
    // language to choose: the user learns it once, as when no language file
    // exists, instead of settings landing in the root of the current drive.
    if (GetAppDataPath().IsEmpty()) {
        TellNoDataFolder();
        return;
    }
    g_seeding = true;

    const CString root = GetDataRoot();
    // A file the user already has is never overwritten by its skeleton copy.
    // An unknown program folder has no skeleton (nor languages) to offer.
    if (!programFolder.IsEmpty())
        CopyTree(programFolder + "\\skel", root, 1, nullptr, nullptr, 1, true);

    // The choice stays when it names a language file that still exists.
    const CString ini = GetIniPath(INI_PIRT);
    if (!ChoiceNamesAFile(ini)) {
        CreateFullPath(root + "\\config");
        ChooseLanguage(ini, programFolder, langId);
    }
    g_seeding = false;
}

void RenewLanguageChoice()
{
    const CString root = GetDataRoot();
    if (root.IsEmpty() || g_seeding)
        return;
    // A missing suite INI is seeded at its first read, which chooses then.
    const CString ini = root + "\\config" + IniFileOf(INI_PIRT);
    if (FileExists(ini) && !ChoiceNamesAFile(ini))
        ChooseLanguage(ini, ProgramFolderBase(), GetUserDefaultLangID());
}

CString GetIniPath(int index)
{
    const char* file = IniFileOf(index);
    const CString root = GetDataRoot();
    if (root.IsEmpty()) {
        InitUserData(); // tells the user once
        return CString();
    }
    CString path = root + "\\config";
    if (file == nullptr)
        return path; // the folder itself; a folder is no file to seed for
    path += file;
    if (!FileExists(path))
        InitUserData();
    return path;
}

CString GetIniString(CString section, CString key, int index)
{
    const CString ini = GetIniPath(index);
    char buffer[255] = "";
    if (!ini.IsEmpty())
        GetPrivateProfileStringA(section, key, "", buffer, sizeof(buffer), ini);
    return UnescapePercent(buffer);
}

int GetIniBool(CString section, CString key, int index) { return GetIniString(section, key, index) == "yes" ? 1 : 0; }

int WriteIniString(const char* section, const char* key, const char* value, int index)
{
    const CString ini = GetIniPath(index);
    if (ini.IsEmpty())
        return 0;
    return WritePrivateProfileStringA(section, key, value, ini) ? 1 : 0;
}

CString EscapePercent(const char* value)
{
    CString out(value != nullptr ? value : "");
    out.Replace("%", "%%");
    return out;
}

CString UnescapePercent(const char* stored)
{
    CString out;
    if (stored == nullptr)
        return out;
    for (const char* p = stored; *p != '\0'; ++p) {
        out += *p;
        if (p[0] == '%' && p[1] == '%')
            ++p;
    }
    return out;
}
