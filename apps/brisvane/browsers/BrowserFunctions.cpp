// Browser operations: construction, report rows, shared steps and the
// Internet Explorer traces.
#include "BrowserFunctions.h"
#include "fw/handle.h"
#include "BrowserInternal.h"
#include "CookieKeepList.h"
#include "pirt.h"
#include "CustomFunctions.h"
#include "pathlayer.h"
#include "handlewalk.h"
#include "keylayer.h"
#include <shlobj.h>
#include <wininet.h>
#include <objbase.h>
#include <urlhist.h>

using namespace browsers;

namespace {
const char* const kTypedUrlsKey = "Software\\Microsoft\\Internet Explorer\\TypedURLs";
const char* const kStorage1Key = "Software\\Microsoft\\Internet Explorer\\IntelliForms\\Storage1";
// All three keys lie under HKEY_CURRENT_USER, where the operations below open or delete them.
const char* const kStorage2Key = "Software\\Microsoft\\Internet Explorer\\IntelliForms\\Storage2";

// The URL-history object and the interface that clears it.
const CLSID kUrlHistoryClass = {0x3C374A40, 0xBAE4, 0x11CF, {0xBF, 0x7D, 0x00, 0xAA, 0x00, 0x69, 0x46, 0xEE}};
const IID kUrlHistoryStg2Interface = {0xAFA0DC11, 0xC313, 0x11D0, {0x83, 0x1A, 0x00, 0xC0, 0x4F, 0xD5, 0xAE, 0x38}};

// COM and WinINet serve these two operations only: they are bound at their
// first use instead of being loaded with the program.
template <class F>
F Ole32(const char* name)
{
    // A null result is possible, and IEHistory and IETemp test every pointer before use.
    return FwLateProc<F>("ole32.dll", name);
}
template <class F>
F WinInet(const char* name)
{
    return FwLateProc<F>("wininet.dll", name);
}

// Growable entry buffer for the URL cache enumeration.
struct CacheEntryBuffer
{
    INTERNET_CACHE_ENTRY_INFOA* entry = nullptr;
    // The capacity is in bytes and is reset to 0 when an allocation fails, so it never claims
    // memory that is not there.
    DWORD capacity = 0;

    ~CacheEntryBuffer() { free(entry); }

    bool Resize(DWORD size)
    {
        // The old contents are discarded, not copied, because the entry is fetched again after
        // growing.
        free(entry);
        entry = (INTERNET_CACHE_ENTRY_INFOA*)calloc(1, size);
        capacity = entry != nullptr ? size : 0;
        // calloc has zeroed the block; dwStructSize is set as the cache API expects.
        if (entry != nullptr)
            entry->dwStructSize = sizeof(INTERNET_CACHE_ENTRY_INFOA);
        return entry != nullptr;
    }
};
} // namespace

namespace browsers {
CString ShellFolder(int csidl)
{
    const CString folder = GetShellFolderPath(csidl);
    CString canonical;
    // Gives an empty string when the shell has no such folder or the path layer refuses it;
    // otherwise gives the canonical form of the folder.
    return !folder.IsEmpty() && CheckBaseFolder(folder, &canonical) == PATH_OK ? canonical : CString();
}

CString HistoryText() { return GetLngString("Brisvane", "10135"); }
CString TemporaryFilesText() { return GetLngString("Brisvane", "10140"); }
CString NothingToDeleteText() { return GetLngString("Brisvane", "10145"); }

bool OpenBaseFolder(const CString& folder, CWalkFolder& open)
{
    CString canonical;
    // There are three steps in order: non-empty, accepted as a base folder, opened. The first
    // failure gives false.
    return !folder.IsEmpty() && CheckBaseFolder(folder, &canonical) == PATH_OK && open.OpenTarget(canonical, WALK_BASE);
}

std::vector<CWalkEntry> FilesContaining(const CWalkFolder& folder, const wchar_t* text)
{
    std::wstring wanted(text);
    ::CharLowerBuffW(&wanted[0], (DWORD)wanted.size());
    // The lambda takes the name by value, so lowering it leaves the entry's own name unchanged.
    return PlainFilesWhere(folder, [&wanted](std::wstring name) {
        ::CharLowerBuffW(&name[0], (DWORD)name.size());
        return name.find(wanted) != std::wstring::npos;
    });
}
} // namespace browsers

CBrowserFunctions::CBrowserFunctions()
{
    // The logging switch is read once, at construction. CleanItem makes a new object per row, so a
    // changed switch applies from the next row.
    m_loggingEnabled = GetIniBool("Preferences", "BrowserLogging", INI_BRISVANE);
    m_log.SetStandardLocation();
}

// Report rows collected during the operations are shown when the object goes away.
CBrowserFunctions::~CBrowserFunctions() { ShowPendingReportRows(); }

void CBrowserFunctions::ReportStart(CString item, CListCtrl* list, int flag) { ReportRowStart(item, list, flag); }

void CBrowserFunctions::ReportResult(CString item, int ok, CProgressCtrl* progress, CListCtrl* list, int flag)
{
    // Lines are logged only with logging on; otherwise a null log is passed.
    ReportRowResult(item, ok, progress, list, flag, m_loggingEnabled ? &m_log : nullptr);
}

void CBrowserFunctions::BeginOperation(const char* procedure, CProgressCtrl* progress, int range)
{
    // The module and procedure are set first, so every log line of the operation names it.
    m_log.SetModule("browsers.dll");
    m_log.SetProcedure(procedure);
    SetupProgress(progress, range);
}

int CBrowserFunctions::ReportNothingToDelete(CListCtrl* list, CProgressCtrl* progress)
{
    // Progress is reset to one step, and the row counts as success, so an absent browser does not
    // fail the run.
    SetupProgress(progress, 1);
    CString item = NothingToDeleteText();
    ReportStart(item, list, 0);
    ReportResult(item, 1, progress, list, 1);
    return 1;
}

int CBrowserFunctions::DeleteFiles(const std::vector<CString>& files, CString* remaining)
{
    // Only paths that are files now are deleted; missing paths are skipped.
    for (size_t i = 0; i < files.size(); i++)
        if (IsFile(files[i]))
            DeleteFileJudged(CanonicalPath(files[i]));
    // A browser that holds a file open keeps it: the work is not done then.
    for (size_t i = 0; i < files.size(); i++) {
        // Success means every path is gone, whether deleted now or absent before. The first path
        // still present goes back through remaining. Example: for LastSession, TopSites, History
        // with TopSites locked, TopSites is reported.
        if (!PathGone(files[i])) {
            if (remaining != nullptr)
                *remaining = files[i];
            return 0;
        }
    }
    return 1;
}

int CBrowserFunctions::EmptyFolder(const CString& folder)
{
    // An absent folder counts as emptied.
    if (PathGone(folder))
        return 1;
    // A file where the folder belongs is not a cache. A link or junction
    // leads out of the browser's own folder: the emptying refuses it (and a
    // root or protected folder), however the path is written.
    if (!IsFolder(folder))
        return 0;
    CCustomFunctions custom;
    // A true result from DeleteFolderContents becomes 1, and anything else 0.
    return custom.DeleteFolderContents((const char*)folder, 1, nullptr, nullptr, 1) ? 1 : 0;
}

int CBrowserFunctions::SingleFileOperation(const char* procedure, const CString& base, const CString& mainFile,
                                           const std::vector<CString>& sideFiles, CListCtrl* list,
                                           CProgressCtrl* progress)
{
    BeginOperation(procedure, progress);
    if (!IsUsableBaseFolder(base))
        return ReportNothingToDelete(list, progress);
    CString path = base + mainFile;
    ReportStart(path, list, 0);
    std::vector<CString> files;
    for (size_t i = 0; i < sideFiles.size(); i++)
        files.push_back(base + sideFiles[i]);
    // The main file goes last, so a side file still present is named in the report before the main
    // one.
    files.push_back(path);
    CString remaining;
    int ok = DeleteFiles(files, &remaining);
    // The row shows the main path on success, or the first file that remained on failure.
    ReportResult(ok ? path : remaining, ok, progress, list, 0);
    return ok;
}

int CBrowserFunctions::DeleteFoundFiles(const CWalkFolder& folder, const CString& path,
                                        const std::vector<CWalkEntry>& files, CListCtrl* list, CProgressCtrl* progress)
{
    // With no matching files, the nothing-to-delete row is shown and counted as success.
    if (files.empty())
        return ReportNothingToDelete(list, progress);

    // There is one progress step per file, each with its own report row.
    SetupProgress(progress, (int)files.size());
    int ok = 1;
    for (const CWalkEntry& file : files) {
        const CString item = ReportPathIn(path, file.name);
        ReportStart(item, list, 0);
        // Only WALK_DONE counts as deleted. A file that stays makes ok 0, but the remaining files
        // are still tried.
        const int gone = folder.DeleteFile(file, false) == WALK_DONE ? 1 : 0;
        if (!gone)
            ok = 0;
        ReportResult(item, gone, progress, list, 1);
    }
    return ok;
}

int CBrowserFunctions::DeleteEachFile(const char* procedure, const CString& base, const char* const* names, int count,
                                      CListCtrl* list, CProgressCtrl* progress)
{
    // The progress range is one step per name.
    BeginOperation(procedure, progress, count);
    if (!IsUsableBaseFolder(base))
        return ReportNothingToDelete(list, progress);

    int ok = 1;
    for (int i = 0; i < count; i++) {
        CString path = base + names[i];
        ReportStart(path, list, 0);
        int gone = DeleteFiles(std::vector<CString>(1, path), nullptr);
        ReportResult(path, gone, progress, list, 0);
        if (!gone)
            ok = 0;
    }
    return ok;
}

int CBrowserFunctions::IEDropList(CListCtrl* list, CProgressCtrl* progress)
{
    BeginOperation("IEDropList", progress);
    CString item = CString("HKCU\\") + kTypedUrlsKey;
    ReportStart(item, list, 0);
    CRegistryKey key;
    key.SetRootKey(HKEY_CURRENT_USER);
    // The result of deleting the key is the result of the operation.
    int ok = key.DeleteKey(kTypedUrlsKey);
    ReportResult(item, ok, progress, list, 1);
    return ok;
}

int CBrowserFunctions::IEHistory(CListCtrl* list, CProgressCtrl* progress)
{
    BeginOperation("IEHistory", progress);
    CString item = HistoryText();
    ReportStart(item, list, 0);

    int ok = 0;
    auto coInitialize = Ole32<decltype(&CoInitialize)>("CoInitialize");
    auto coCreateInstance = Ole32<decltype(&CoCreateInstance)>("CoCreateInstance");
    auto coUninitialize = Ole32<decltype(&CoUninitialize)>("CoUninitialize");
    // All three COM functions must resolve and CoInitialize must succeed. comReady then pairs
    // exactly one CoUninitialize with that initialisation, including the S_FALSE case of an
    // already initialised thread.
    int comReady = coInitialize && coCreateInstance && coUninitialize && SUCCEEDED(coInitialize(nullptr));
    IUrlHistoryStg2* history = nullptr;
    if (comReady &&
        SUCCEEDED(coCreateInstance(kUrlHistoryClass, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                                   kUrlHistoryStg2Interface, (void**)&history)) &&
        history != nullptr) {
        // ok reflects ClearHistory only; any failure before it leaves ok at 0.
        ok = SUCCEEDED(history->ClearHistory()) ? 1 : 0;
        // The interface is released before COM is uninitialised below.
        history->Release();
    }
    if (comReady)
        coUninitialize();

    ReportResult(item, ok, progress, list, 1);
    return ok;
}

int CBrowserFunctions::IETemp(CListCtrl* list, CProgressCtrl* progress)
{
    BeginOperation("IETemp", progress);
    CString item = TemporaryFilesText();
    ReportStart(item, list, 0);

    auto findFirst = WinInet<decltype(&FindFirstUrlCacheEntryA)>("FindFirstUrlCacheEntryA");
    auto findNext = WinInet<decltype(&FindNextUrlCacheEntryA)>("FindNextUrlCacheEntryA");
    auto deleteEntry = WinInet<decltype(&DeleteUrlCacheEntryA)>("DeleteUrlCacheEntryA");
    auto findClose = WinInet<decltype(&FindCloseUrlCache)>("FindCloseUrlCache");
    CacheEntryBuffer buffer;
    HANDLE find = nullptr;
    // This starts as out-of-memory, so a missing function or a failed first allocation reports
    // failure. Only ERROR_NO_MORE_ITEMS at the end counts as a finished run.
    DWORD lastError = ERROR_NOT_ENOUGH_MEMORY;
    int failures = 0;
    // Without the library the operation fails like one that ran out of memory.
    if (findFirst && findNext && deleteEntry && findClose && buffer.Resize(4096)) {
        for (;;) {
            // size goes in as the capacity and comes back as the needed size when the buffer is
            // too small.
            DWORD size = buffer.capacity;
            BOOL found;
            // The first pass opens the enumeration with findFirst; later passes continue on its
            // handle with findNext.
            if (find == nullptr) {
                find = findFirst(nullptr, buffer.entry, &size);
                found = find != nullptr;
            } else
                found = findNext(find, buffer.entry, &size);
            if (!found) {
                lastError = GetLastError();
                // Too small for this entry: grow and ask for the same entry again.
                if (lastError == ERROR_INSUFFICIENT_BUFFER && size > buffer.capacity && buffer.Resize(size))
                    continue;
                // When the buffer could not grow, the run ends as out-of-memory.
                if (lastError == ERROR_INSUFFICIENT_BUFFER)
                    lastError = ERROR_NOT_ENOUGH_MEMORY;
                break;
            }
            // Cookies are left to the cookie operation and its keep list.
            if (!(buffer.entry->CacheEntryType & COOKIE_CACHE_ENTRY) && buffer.entry->lpszSourceUrlName != nullptr) {
                // An entry already gone counts as deleted. Other failures are counted, but the
                // enumeration goes on.
                if (!deleteEntry(buffer.entry->lpszSourceUrlName) && GetLastError() != ERROR_FILE_NOT_FOUND)
                    failures++;
            }
        }
    }
    if (find != nullptr)
        findClose(find);

    // Example: finishing with ERROR_NO_MORE_ITEMS and 2 failed deletions gives ok 0.
    int ok = lastError == ERROR_NO_MORE_ITEMS && failures == 0;
    ReportResult(item, ok, progress, list, 1);
    return ok;
}

int CBrowserFunctions::IECookies(CListCtrl* list, CProgressCtrl* progress)
{
    BeginOperation("IECookies", progress);
    CString folder = GetCookieFolder();
    if (!IsUsableBaseFolder(folder))
        return ReportNothingToDelete(list, progress);

    // Without a readable keep list nobody can tell which cookies to keep.
    std::vector<CString> keep;
    if (!ReadCookieKeepList(keep)) {
        CString item = GetCookieKeepListPath();
        ReportStart(item, list, 0);
        ReportResult(item, 0, progress, list, 1);
        // The keep-list path is reported as failed, and no cookie is deleted.
        return 0;
    }

    // Each cookie is kept by its name as the manager shows it.
    CWalkFolder open;
    std::vector<CWalkEntry> doomed;
    OpenBaseFolder(folder, open);
    // Each cookie's name is turned into the form the manager shows and tested against the keep
    // list. Only cookies not kept are moved into doomed.
    for (CWalkEntry& cookie : CookieFiles(open))
        if (!IsCookieKept(keep, ReportName(cookie.name.data(), cookie.name.size())))
            doomed.push_back(std::move(cookie));
    // An empty doomed list gives the nothing-to-delete row, counted as success.
    return DeleteFoundFiles(open, folder, doomed, list, progress);
}

int CBrowserFunctions::IEIndexDat(CListCtrl* list, CProgressCtrl* progress)
{
    BeginOperation("IEIndexDat", progress, 4);
    CString folder = GetCookieFolder();
    if (!IsUsableBaseFolder(folder))
        return ReportNothingToDelete(list, progress);
    CString path = folder + "\\index.dat";
    ReportStart(path, list, 0);
    std::vector<CString> files(1, path);
    // The file counts as deleted when it is gone afterwards, including when it was never there.
    int ok = DeleteFiles(files, nullptr);
    ReportResult(path, ok, progress, list, 1);
    return ok;
}

int CBrowserFunctions::IECompleteForms(CListCtrl* list, CProgressCtrl* progress)
{
    BeginOperation("IECompleteForms", progress);
    ReportStart(kStorage1Key, list, 0);
    CRegistryKey key;
    // ok requires both setting the root and deleting the key.
    int ok = key.SetRootKey(HKEY_CURRENT_USER) && key.DeleteKey(kStorage1Key);
    ReportResult(CString("HKCU\\") + kStorage1Key, ok, progress, list, 1);
    return ok;
}

int CBrowserFunctions::IECompletePW(CListCtrl* list, CProgressCtrl* progress)
{
    BeginOperation("IECompletePW", progress);
    ReportStart(kStorage2Key, list, 0);
    // The key goes with all it holds; a link goes as a link. No saved
    // passwords: nothing to delete.
    CKeyPath key;
    key.root = "HKEY_CURRENT_USER";
    key.Add(kStorage2Key);
    const LONG status = DeleteKeyTreeAsReached(key);
    // Any other status fails the operation.
    const int ok = status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
    ReportResult(CString("HKCU\\") + kStorage2Key, ok, progress, list, 1);
    return ok;
}

int CBrowserFunctions::IEBookmarks(CListCtrl* list, CProgressCtrl* progress)
{
    BeginOperation("IEBookmarks", progress);
    CString folder = ShellFolder(CSIDL_FAVORITES);
    if (!IsUsableBaseFolder(folder))
        return ReportNothingToDelete(list, progress);
    ReportStart(folder, list, 1);
    // The whole Favorites folder is emptied when the path layer accepts it as a base folder.
    int ok = EmptyFolder(folder);
    ReportResult(folder, ok, progress, list, 1);
    return ok;
}
