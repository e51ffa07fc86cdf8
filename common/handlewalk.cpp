#include "handlewalk.h"
#include "pathlayer.h"
#include "services.h"

#include <winternl.h>
#include <algorithm>

extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE, HANDLE, PVOID, PVOID, PIO_STATUS_BLOCK, PVOID, ULONG,
                                               FILE_INFORMATION_CLASS, BOOLEAN, PUNICODE_STRING, BOOLEAN);
extern "C" BOOLEAN NTAPI RtlEqualUnicodeString(PCUNICODE_STRING, PCUNICODE_STRING, BOOLEAN);

namespace {

const NTSTATUS kNoMoreFiles = (NTSTATUS)0x80000006L;
const NTSTATUS kNoSuchFile = (NTSTATUS)0xC000000FL;
const NTSTATUS kNameNotFound = (NTSTATUS)0xC0000034L;
const NTSTATUS kPathNotFound = (NTSTATUS)0xC000003AL;
const NTSTATUS kAccessDenied = (NTSTATUS)0xC0000022L;
const NTSTATUS kNotAFolder = (NTSTATUS)0xC0000103L;
const NTSTATUS kNameCollision = (NTSTATUS)0xC0000035L;

// What a folder is opened with: listing, and the attributes and name the
// checks ask for.
const ACCESS_MASK kFolderAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
const ACCESS_MASK kRemoveAccess = DELETE | FILE_WRITE_ATTRIBUTES;
const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsGone(NTSTATUS status) { return status == kNameNotFound || status == kPathNotFound; }

// Opens name relative to the open folder root, never following a link where
// the system can open the link itself.
NTSTATUS OpenRelative(HANDLE root, const std::wstring& name, ACCESS_MASK access, ULONG share, ULONG options,
                      CHandle& opened)
{
    UNICODE_STRING text;
    text.Buffer = const_cast<PWSTR>(name.data());
    text.Length = text.MaximumLength = (USHORT)(name.size() * sizeof(wchar_t));
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, 0, root, nullptr);
    IO_STATUS_BLOCK io;
    HANDLE handle = nullptr;
    const NTSTATUS status = NtCreateFile(
        &handle, access | SYNCHRONIZE, &attributes, &io, nullptr, 0, share, FILE_OPEN,
        options | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT | FILE_OPEN_FOR_BACKUP_INTENT, nullptr, 0);
    if (NT_SUCCESS(status))
        opened.Attach(handle);
    return status;
}

// Whether the path names an entry that leads nowhere (a link whose target is
// gone): Wine neither opens nor lists one, but an open below its folder
// tells it from no entry at all.
bool LeadsNowhere(const std::wstring& path)
{
    const size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos || slash + 1 >= path.size())
        return false;
    CHandle folder(::CreateFileW(path.substr(0, slash + 1).c_str(), FILE_TRAVERSE | SYNCHRONIZE, kShareAll, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    CHandle entry;
    return folder.IsValid() &&
           OpenRelative(folder, path.substr(slash + 1), FILE_READ_ATTRIBUTES, kShareAll, 0, entry) == kNoSuchFile;
}

// What a failed open of a listed entry means: it is gone already (nothing
// left to do), or it is not to be had (no longer of the kind listed among
// other reasons).
WalkResult OpenFailure(NTSTATUS status) { return IsGone(status) ? WALK_DONE : WALK_FAILED; }

// A listed name that opens the entry itself and nothing else: no separator,
// no stream, not a dot name.
bool IsPlainName(const std::wstring& name)
{
    return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"\\/:") == std::wstring::npos &&
           name.size() < 0x7FFF;
}

DWORD AttributesOf(HANDLE handle)
{
    FILE_BASIC_INFORMATION basic = {};
    IO_STATUS_BLOCK io;
    if (!NT_SUCCESS(NtQueryInformationFile(handle, &io, &basic, sizeof(basic), FileBasicInformation)))
        return INVALID_FILE_ATTRIBUTES;
    return basic.FileAttributes;
}

bool SetAttributes(HANDLE handle, DWORD attributes)
{
    FILE_BASIC_INFORMATION basic = {}; // zero times: left as they are
    basic.FileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    IO_STATUS_BLOCK io;
    return NT_SUCCESS(NtSetInformationFile(handle, &io, &basic, sizeof(basic), FileBasicInformation));
}

bool ClearReadOnly(HANDLE handle, DWORD attributes)
{
    // Unknown attributes are never written back (all their bits are set).
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (!(attributes & FILE_ATTRIBUTE_READONLY) || SetAttributes(handle, attributes & ~FILE_ATTRIBUTE_READONLY));
}

LONGLONG IndexOf(HANDLE handle)
{
    FILE_INTERNAL_INFORMATION internal = {};
    IO_STATUS_BLOCK io;
    if (!NT_SUCCESS(NtQueryInformationFile(handle, &io, &internal, sizeof(internal), FileInternalInformation)))
        return -1;
    return internal.IndexNumber.QuadPart;
}

// Where the system says the handle's file or folder lies (its object name).
std::wstring PlaceOf(HANDLE handle)
{
    LONGLONG fixed[128]; // aligned, 1 KiB: most names fit
    std::vector<LONGLONG> large;
    void* buffer = fixed;
    ULONG size = sizeof(fixed), length = 0;
    NTSTATUS status = NtQueryObject(handle, ObjectNameInformation, buffer, size, &length);
    if (!NT_SUCCESS(status) && length > size) {
        large.resize(length / sizeof(LONGLONG) + 1);
        buffer = large.data();
        size = (ULONG)(large.size() * sizeof(LONGLONG));
        status = NtQueryObject(handle, ObjectNameInformation, buffer, size, &length);
    }
    if (!NT_SUCCESS(status))
        return std::wstring();
    const UNICODE_STRING* name = (const UNICODE_STRING*)buffer;
    return std::wstring(name->Buffer, name->Length / sizeof(wchar_t));
}

// The name's length without its trailing dots and blanks.
size_t WithoutTrailingDots(const wchar_t* name, size_t length)
{
    while (length > 0 && (name[length - 1] == L'.' || name[length - 1] == L' '))
        --length;
    return length;
}

// 1 when the place the system gives names the place expected: the same
// names, case aside. Wine leaves trailing dots and blanks out of some names
// of a place (a folder "sp " is "...\sp", its files "...\sp \f.txt", the
// files of a folder "in." are "...\in\g.txt"); a name may lack them, never
// have more, so that no look-alike "x " passes for "x".
bool IsSamePlace(const std::wstring& place, const std::wstring& expected)
{
    size_t at = 0, expectedAt = 0;
    for (;;) {
        const size_t end = std::min(place.find(L'\\', at), place.size());
        const size_t expectedEnd = std::min(expected.find(L'\\', expectedAt), expected.size());
        const wchar_t* name = expected.data() + expectedAt;
        const size_t length = expectedEnd - expectedAt, trimmed = WithoutTrailingDots(name, length);
        if (!IsSameName(place.data() + at, end - at, name, length) &&
            !(trimmed > 0 && trimmed < length && IsSameName(place.data() + at, end - at, name, trimmed)))
            return false;
        if (end == place.size() || expectedEnd == expected.size())
            return end == place.size() && expectedEnd == expected.size();
        at = end + 1;
        expectedAt = expectedEnd + 1;
    }
}

// 1 when place is the folder's place followed by the name.
bool IsPlaceBelow(const std::wstring& place, const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty() || name.empty())
        return false;
    // Most places are exactly that: asked for every file, in one comparison.
    const size_t length = folder.size();
    if (place.size() == length + 1 + name.size() && place[length] == L'\\' &&
        IsSameName(place.data(), length, folder.data(), length) &&
        IsSameName(place.data() + length + 1, name.size(), name.data(), name.size()))
        return true;
    return IsSamePlace(place, folder + L'\\' + name);
}

// A folder's place as its entries' places begin: a drive root's without its
// separator.
std::wstring FolderPlace(std::wstring place)
{
    if (!place.empty() && place.back() == L'\\')
        place.pop_back();
    return place;
}

// A place in the device namespace ("\Device\HarddiskVolume1\x") spelt from
// the drive that names its device ("C:\x"); "" when none does.
std::wstring DrivePathOf(const std::wstring& place)
{
    wchar_t drive[] = L"A:";
    for (; drive[0] <= L'Z'; ++drive[0]) {
        wchar_t device[MAX_PATH];
        if (::QueryDosDeviceW(drive, device, MAX_PATH) == 0)
            continue;
        const size_t length = wcslen(device);
        if (length > 0 && place.size() > length && place[length] == L'\\' &&
            IsSameName(place.data(), length, device, length))
            return drive + place.substr(length);
    }
    return std::wstring();
}

// Where the handle's file or folder lies in Win32 form ("C:\...",
// "\\server\share\..."); "" when the system does not say.
std::wstring FinalPathOf(HANDLE handle, const std::wstring& place)
{
    // Wine names it in the DOS namespace already.
    if (place.compare(0, 8, L"\\??\\UNC\\") == 0)
        return L"\\\\" + place.substr(8);
    if (place.compare(0, 4, L"\\??\\") == 0)
        return place.substr(4);
    typedef DWORD(WINAPI * FinalPathCall)(HANDLE, LPWSTR, DWORD, DWORD);
    static const FinalPathCall finalPath = FwLateProc<FinalPathCall>("kernel32.dll", "GetFinalPathNameByHandleW");
    if (finalPath == nullptr)
        return DrivePathOf(place); // before Vista
    std::vector<wchar_t> buffer(MAX_PATH);
    DWORD length = finalPath(handle, buffer.data(), (DWORD)buffer.size(), 0);
    if (length >= buffer.size()) {
        buffer.resize(length + 1);
        length = finalPath(handle, buffer.data(), (DWORD)buffer.size(), 0);
    }
    if (length == 0 || length >= buffer.size())
        return std::wstring();
    const std::wstring path(buffer.data(), length);
    if (path.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        return L"\\\\" + path.substr(8);
    return path.compare(0, 4, L"\\\\?\\") == 0 ? path.substr(4) : path;
}

// Whether a held folder lies where the guard judged it: at the canonical
// path (compared in one form: a canonical path and Wine's places both lack
// trailing dots and blanks), or, where a link above it leads it elsewhere
// (or the system names a share by its drive), at a place that itself passes
// the guard's root, protected and system-folder tests.
bool IsJudgedPlace(HANDLE handle, const std::wstring& place, const CString& canonical)
{
    const std::wstring final = FinalPathOf(handle, place);
    const std::wstring judged = WidenAnsi(canonical);
    if (final.empty())
        return false;
    if (IsSameName(final.data(), final.size(), judged.data(), judged.size()))
        return true;
    const CString elsewhere = ExactPath(final);
    if (!IsAbsolutePathText(elsewhere))
        return false; // a place the tests cannot name
    const CRunPass run; // the protected and system folders found once for the tests
    const CString path = CanonicalPath(elsewhere);
    return !path.IsEmpty() && !IsRootPath(path) && !IsProtectedPath(path) && !IsInSystemFolder(path);
}

bool Dispose(HANDLE handle)
{
    FILE_DISPOSITION_INFORMATION disposition = {TRUE};
    IO_STATUS_BLOCK io;
    return NT_SUCCESS(NtSetInformationFile(handle, &io, &disposition, sizeof(disposition), FileDispositionInformation));
}

} // namespace

bool CWalkFolder::OpenTarget(const CString& canonical, WalkAccess access, TargetFound* found)
{
    const TargetFound result = OpenJudged(canonical, access);
    if (found != nullptr)
        *found = result;
    return result == TARGET_HELD;
}

TargetFound CWalkFolder::OpenJudged(const CString& canonical, WalkAccess access)
{
    m_handle.Close();
    m_place.clear();
    m_removable = false;
    if (canonical.IsEmpty())
        return TARGET_REFUSED;
    const std::wstring path = WidenAnsi(canonical);
    const size_t slash = path.rfind(L'\\');
    // A root has no folder above it; a base folder is opened where it leads.
    const bool below =
        access != WALK_BASE && !IsRootPath(canonical) && slash != std::wstring::npos && slash + 1 < path.size();
    const std::wstring name = below ? path.substr(slash + 1) : std::wstring();
    std::wstring parentPlace;
    CHandle opened;
    if (below) {
        // The folder above is reached wherever links above lead; the target
        // is opened below it, so that it is that folder's own entry.
        CHandle parent(::CreateFileW(path.substr(0, slash + 1).c_str(), FILE_TRAVERSE | SYNCHRONIZE, kShareAll,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!parent.IsValid())
            return IsMissingError(::GetLastError()) ? TARGET_MISSING : TARGET_REFUSED;
        parentPlace = FolderPlace(PlaceOf(parent));
        NTSTATUS status = kAccessDenied;
        if (access == WALK_REMOVE) {
            status = OpenRelative(parent, name, kFolderAccess | kRemoveAccess, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  FILE_DIRECTORY_FILE, opened);
            // Someone else may hold it: it is still emptied, but not removed.
            m_removable = NT_SUCCESS(status);
        }
        if (!m_removable && !IsGone(status) && status != kNotAFolder)
            status = OpenRelative(parent, name, kFolderAccess, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_DIRECTORY_FILE,
                                  opened);
        // An entry that leads nowhere is neither gone nor a file.
        if (!NT_SUCCESS(status))
            return IsGone(status) ? TARGET_MISSING : status == kNotAFolder ? TARGET_FILE : TARGET_REFUSED;
    } else {
        const HANDLE handle =
            ::CreateFileW(path.c_str(), kFolderAccess, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS | (access == WALK_BASE ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return IsMissingError(::GetLastError()) && !LeadsNowhere(path) ? TARGET_MISSING : TARGET_REFUSED;
        opened.Attach(handle);
    }
    const DWORD attributes = AttributesOf(opened);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return TARGET_REFUSED;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return TARGET_FILE;
    if (access != WALK_BASE && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return TARGET_REFUSED;
    // Where the system follows a link at the name, the folder lies elsewhere
    // than below its parent.
    const std::wstring place = PlaceOf(opened);
    if (place.empty() || (below && !IsPlaceBelow(place, parentPlace, name)) ||
        !IsJudgedPlace(opened, place, canonical))
        return TARGET_REFUSED;
    m_handle.Attach(opened.Detach());
    m_place = FolderPlace(place);
    return TARGET_HELD;
}

WalkResult CWalkFolder::OpenBelow(const CWalkFolder& parent, const CWalkEntry& entry, WalkAccess access)
{
    ASSERT(parent.IsOpen());
    m_handle.Close();
    if (entry.IsLink() || !entry.IsFolder() || !IsPlainName(entry.name))
        return WALK_KEPT;
    CHandle opened;
    NTSTATUS status = kAccessDenied;
    m_removable = access == WALK_REMOVE;
    if (m_removable) {
        status = OpenRelative(parent.Handle(), entry.name, kFolderAccess | kRemoveAccess,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_DIRECTORY_FILE, opened);
        m_removable = NT_SUCCESS(status);
    }
    if (!m_removable && !IsGone(status) && status != kNotAFolder)
        status = OpenRelative(parent.Handle(), entry.name, kFolderAccess, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              FILE_DIRECTORY_FILE, opened);
    if (!NT_SUCCESS(status))
        return OpenFailure(status);
    const DWORD attributes = AttributesOf(opened);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return WALK_FAILED;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return WALK_KEPT;
    const std::wstring place = PlaceOf(opened);
    if (!IsPlaceBelow(place, parent.m_place, entry.name))
        return parent.Astray(place);
    if (IndexOf(opened) != entry.id)
        return WALK_FAILED; // another folder has taken its name
    m_handle.Attach(opened.Detach());
    // Its entries' places are compared with its name as listed.
    m_place = parent.m_place + L'\\' + entry.name;
    return WALK_DONE;
}

WalkResult CWalkFolder::Astray(const std::wstring& place) const
{
    // Where the folder has moved since it was opened, Wine names its entries
    // from where it was, read anew: its place then opens another folder, or
    // none. Where it still opens this folder, the entry led elsewhere.
    CHandle there;
    return !place.empty() &&
                   NT_SUCCESS(OpenRelative(nullptr, m_place, FILE_READ_ATTRIBUTES, kShareAll, FILE_DIRECTORY_FILE,
                                           there)) &&
                   IndexOf(there) == IndexOf(m_handle)
               ? WALK_KEPT
               : WALK_FAILED;
}

bool CWalkFolder::List(std::vector<CWalkEntry>& entries) const
{
    ASSERT(IsOpen());
    entries.clear();
    std::vector<LONGLONG> buffer(8 * 1024); // aligned, 64 KiB
    BOOLEAN restart = TRUE;
    for (;;) {
        IO_STATUS_BLOCK io;
        const NTSTATUS status = NtQueryDirectoryFile(m_handle, nullptr, nullptr, nullptr, &io, buffer.data(),
                                                     (ULONG)(buffer.size() * sizeof(LONGLONG)),
                                                     FileIdBothDirectoryInformation, FALSE, nullptr, restart);
        restart = FALSE;
        if (status == kNoMoreFiles)
            return true;
        if (!NT_SUCCESS(status))
            return false;
        const char* at = (const char*)buffer.data();
        for (;;) {
            const FILE_ID_BOTH_DIR_INFORMATION* info = (const FILE_ID_BOTH_DIR_INFORMATION*)at;
            CWalkEntry entry;
            entry.name.assign(info->FileName, info->FileNameLength / sizeof(wchar_t));
            entry.id = info->FileId.QuadPart;
            entry.attributes = info->FileAttributes;
            if (entry.name != L"." && entry.name != L"..")
                entries.push_back(std::move(entry));
            if (info->NextEntryOffset == 0)
                break;
            at += info->NextEntryOffset;
        }
    }
}

WalkResult CWalkFolder::DeleteFile(const CWalkEntry& entry, bool clearReadOnly) const
{
    ASSERT(IsOpen());
    if (entry.IsLink() || entry.IsFolder() || !IsPlainName(entry.name))
        return WALK_KEPT;
    CHandle file;
    const NTSTATUS status =
        OpenRelative(m_handle, entry.name, DELETE | (clearReadOnly ? FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES : 0),
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, FILE_NON_DIRECTORY_FILE, file);
    if (!NT_SUCCESS(status))
        return OpenFailure(status);
    // Deleting a file removes only its name in this folder, whichever file
    // now bears it; what matters is that the handle is that name's own and
    // not a link's target. Where the system opens a link itself, deleting it
    // removes the link alone; where it follows a host link (Wine), the
    // target lies elsewhere and is kept. (Asking for the file's index as
    // well costs each deletion another round trip to the Wine server.)
    const std::wstring place = PlaceOf(file);
    if (!IsPlaceBelow(place, m_place, entry.name))
        return Astray(place);
    if (clearReadOnly) {
        const DWORD attributes = AttributesOf(file);
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return WALK_KEPT;
        if (!ClearReadOnly(file, attributes))
            return WALK_FAILED;
    }
    return Dispose(file) ? WALK_DONE : WALK_FAILED;
}

bool CWalkFolder::Remove(bool clearReadOnly)
{
    ASSERT(IsOpen());
    bool removed =
        m_removable && (!clearReadOnly || ClearReadOnly(m_handle, AttributesOf(m_handle))) && Dispose(m_handle);
    m_handle.Close();
    return removed;
}

namespace {

// Whether the opened file lies in its folder under its own name, as the
// canonical path says: where the system follows a link at the name, the
// handle is the link's target, which lies elsewhere.
bool IsWhereItsPathSays(const std::wstring& place, const CString& canonical)
{
    const std::wstring path = WidenAnsi(canonical);
    const size_t slash = path.rfind(L'\\');
    if (slash == std::wstring::npos || place.empty())
        return false;
    const std::wstring named = L"\\??\\" + path;
    if (IsSameName(place.data(), place.size(), named.data(), named.size()))
        return true;
    // Links above the file (a profile folder kept elsewhere) lead it elsewhere
    // as a whole: the file must then lie where its folder leads.
    CHandle folder(::CreateFileW(path.substr(0, slash + 1).c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    std::wstring folderPlace = folder.IsValid() ? PlaceOf(folder) : std::wstring();
    if (!folderPlace.empty() && folderPlace.back() == L'\\')
        folderPlace.pop_back(); // a drive root
    return IsPlaceBelow(place, folderPlace, path.substr(slash + 1));
}

} // namespace

std::wstring FinalPathOfHandle(HANDLE handle) { return FinalPathOf(handle, PlaceOf(handle)); }

FileVerdict OpenFileForAction(const CString& canonical, DWORD access, DWORD share, DWORD flags, FileLinks links,
                              CHandle& file, FileOpenCall open)
{
    file.Close();
    if (canonical.IsEmpty())
        return FILE_MISSING;
    // Folders open too, so that a folder is told from a file that cannot be
    // opened; a link is opened itself where the system can.
    CHandle opened((open != nullptr ? open : ::CreateFileA)(
        canonical, access, share, nullptr, OPEN_EXISTING,
        flags | FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!opened.IsValid())
        return !IsMissingError(::GetLastError()) ? FILE_DENIED
               : LeadsNowhere(WidenAnsi(canonical)) ? FILE_LINK
                                                    : FILE_MISSING;
    const DWORD attributes = AttributesOf(opened);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FILE_DENIED;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return FILE_FOLDER;
    const std::wstring place = PlaceOf(opened);
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) || !IsWhereItsPathSays(place, canonical))
        return FILE_LINK;
    const std::wstring final = FinalPathOf(opened, place);
    const CRunPass run; // the system folders found once for both tests
    if (IsInSystemFolder(canonical) ||
        (!final.empty() && IsInSystemFolder(NarrowToAnsi(final.data(), (int) final.size()))))
        return FILE_PROTECTED;
    if (links == FILE_ONE_LINK) {
        FILE_STANDARD_INFORMATION standard = {};
        IO_STATUS_BLOCK io;
        if (!NT_SUCCESS(NtQueryInformationFile(opened, &io, &standard, sizeof(standard), FileStandardInformation)))
            return FILE_DENIED;
        if (standard.NumberOfLinks != 1)
            return FILE_SHARED;
    }
    file.Attach(opened.Detach());
    return FILE_OK;
}

bool DeleteThroughHandle(HANDLE file) { return Dispose(file); }

FileVerdict DeleteFileJudged(const CString& canonical)
{
    if (canonical.IsEmpty())
        return FILE_DENIED;
    CHandle file;
    const FileVerdict verdict =
        OpenFileForAction(canonical, DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0, FILE_ANY_LINKS, file);
    if (verdict != FILE_OK)
        return verdict;
    return DeleteThroughHandle(file) ? FILE_OK : FILE_DENIED;
}

bool IsSameName(const wchar_t* a, size_t aLength, const wchar_t* b, size_t bLength)
{
    if (aLength != bLength || aLength >= 0x7FFF)
        return false;
    UNICODE_STRING first = {(USHORT)(aLength * sizeof(wchar_t)), (USHORT)(aLength * sizeof(wchar_t)),
                            const_cast<PWSTR>(a)};
    UNICODE_STRING second = {(USHORT)(bLength * sizeof(wchar_t)), (USHORT)(bLength * sizeof(wchar_t)),
                             const_cast<PWSTR>(b)};
    return RtlEqualUnicodeString(&first, &second, TRUE) != FALSE;
}

bool HasEnding(const std::wstring& name, const wchar_t* ending)
{
    const size_t length = wcslen(ending);
    return name.size() > length && IsSameName(name.data() + name.size() - length, length, ending, length);
}

RenameResult RenameThroughHandle(HANDLE file, const std::wstring& name)
{
    const std::wstring place = PlaceOf(file);
    const size_t slash = place.rfind(L'\\');
    if (slash == std::wstring::npos || !IsPlainName(name))
        return RENAME_FAILED;
    const std::wstring target = place.substr(0, slash + 1) + name;
    std::vector<LONGLONG> buffer(
        (sizeof(FILE_RENAME_INFORMATION) + target.size() * sizeof(wchar_t)) / sizeof(LONGLONG) + 1);
    FILE_RENAME_INFORMATION* rename = (FILE_RENAME_INFORMATION*)buffer.data();
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = (ULONG)(target.size() * sizeof(wchar_t));
    memcpy(rename->FileName, target.data(), rename->FileNameLength);
    IO_STATUS_BLOCK io;
    const NTSTATUS status =
        NtSetInformationFile(file, &io, rename, (ULONG)(buffer.size() * sizeof(LONGLONG)), FileRenameInformation);
    if (NT_SUCCESS(status))
        return RENAME_DONE;
    return status == kNameCollision ? RENAME_TAKEN : RENAME_FAILED;
}
