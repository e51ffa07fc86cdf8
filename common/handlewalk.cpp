#include "handlewalk.h"
#include "pathlayer.h"
#include "services.h"

#include <winternl.h>

extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE, HANDLE, PVOID, PVOID, PIO_STATUS_BLOCK, PVOID, ULONG,
                                               FILE_INFORMATION_CLASS, BOOLEAN, PUNICODE_STRING, BOOLEAN);
extern "C" BOOLEAN NTAPI RtlEqualUnicodeString(PCUNICODE_STRING, PCUNICODE_STRING, BOOLEAN);

namespace {

const NTSTATUS kNoMoreFiles = (NTSTATUS)0x80000006L;
const NTSTATUS kNameNotFound = (NTSTATUS)0xC0000034L;
const NTSTATUS kPathNotFound = (NTSTATUS)0xC000003AL;
const NTSTATUS kAccessDenied = (NTSTATUS)0xC0000022L;
const NTSTATUS kIsAFolder = (NTSTATUS)0xC00000BAL;
const NTSTATUS kNotAFolder = (NTSTATUS)0xC0000103L;
const NTSTATUS kNameCollision = (NTSTATUS)0xC0000035L;

// What a folder is opened with: listing, and the attributes and name the
// checks ask for.
const ACCESS_MASK kFolderAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
const ACCESS_MASK kRemoveAccess = DELETE | FILE_WRITE_ATTRIBUTES;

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

// What a failed open of a listed entry means: it is gone already (nothing
// left to do), no longer of the kind listed, or not to be had.
WalkResult OpenFailure(NTSTATUS status, NTSTATUS otherKind)
{
    return IsGone(status) ? WALK_DONE : status == otherKind ? WALK_KEPT : WALK_FAILED;
}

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

// 1 when place is the folder's place followed by the name. Wine gives names
// without their trailing dots and blanks, as Win32 would spell them; the
// rest must match.
bool IsPlaceBelow(const std::wstring& place, const std::wstring& folder, const std::wstring& name)
{
    if (folder.empty() || place.size() <= folder.size() + 1 || place[folder.size()] != L'\\' ||
        !IsSameName(place.data(), folder.size(), folder.data(), folder.size()))
        return false;
    const wchar_t* last = place.data() + folder.size() + 1;
    const size_t lastLength = place.size() - folder.size() - 1;
    if (IsSameName(last, lastLength, name.data(), name.size()))
        return true;
    size_t trimmed = name.size();
    while (trimmed > 0 && (name[trimmed - 1] == L'.' || name[trimmed - 1] == L' '))
        --trimmed;
    return trimmed < name.size() && IsSameName(last, lastLength, name.data(), trimmed);
}

bool Dispose(HANDLE handle)
{
    FILE_DISPOSITION_INFORMATION disposition = {TRUE};
    IO_STATUS_BLOCK io;
    return NT_SUCCESS(NtSetInformationFile(handle, &io, &disposition, sizeof(disposition), FileDispositionInformation));
}

} // namespace

bool CWalkFolder::OpenTarget(const CString& canonical, WalkAccess access)
{
    m_handle.Close();
    if (canonical.IsEmpty())
        return false;
    const std::wstring path = WidenAnsi(canonical);
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (access == WALK_BASE ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    // What the path opens right after the guard passed it: the identity it
    // passed, the folder's index and where the system says it lies (which
    // names its volume as a serial number would; under Wine asking for the
    // serial costs a round trip to the mount manager for every target).
    CHandle judged(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, flags,
                                 nullptr));
    if (!judged.IsValid())
        return false;
    const LONGLONG index = IndexOf(judged);
    const std::wstring place = PlaceOf(judged);
    judged.Close();

    HANDLE handle = INVALID_HANDLE_VALUE;
    m_removable = access == WALK_REMOVE;
    if (m_removable) {
        handle = ::CreateFileW(path.c_str(), kFolderAccess | kRemoveAccess, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, flags, nullptr);
        // Someone else may hold it: it is still emptied, but not removed.
        m_removable = handle != INVALID_HANDLE_VALUE;
    }
    if (handle == INVALID_HANDLE_VALUE)
        handle = ::CreateFileW(path.c_str(), kFolderAccess, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    CHandle opened(handle);
    const DWORD attributes = AttributesOf(opened);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) || index == -1 || IndexOf(opened) != index || place.empty() ||
        PlaceOf(opened) != place)
        return false;
    // Wine opens a host link's target however it is asked: there the path's
    // own attributes, asked once more now that the folder is held, are the
    // link test that holds.
    if (access != WALK_BASE) {
        const DWORD own = ::GetFileAttributesW(path.c_str());
        if (own == INVALID_FILE_ATTRIBUTES || (own & FILE_ATTRIBUTE_REPARSE_POINT))
            return false;
    }
    m_handle.Attach(opened.Detach());
    m_place = place;
    if (m_place.back() == L'\\')
        m_place.pop_back(); // a drive root
    return true;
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
        return OpenFailure(status, kNotAFolder);
    const DWORD attributes = AttributesOf(opened);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return WALK_FAILED;
    const std::wstring place = PlaceOf(opened);
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) || IndexOf(opened) != entry.id ||
        !IsPlaceBelow(place, parent.m_place, entry.name))
        return WALK_KEPT;
    m_handle.Attach(opened.Detach());
    m_place = place;
    return WALK_DONE;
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
        return OpenFailure(status, kIsAFolder);
    // Deleting a file removes only its name in this folder, whichever file
    // now bears it; what matters is that the handle is that name's own and
    // not a link's target. Where the system opens a link itself, deleting it
    // removes the link alone; where it follows a host link (Wine), the
    // target lies elsewhere and is kept. (Asking for the file's index as
    // well costs each deletion another round trip to the Wine server.)
    if (!IsPlaceBelow(PlaceOf(file), m_place, entry.name))
        return WALK_KEPT;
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
        return std::wstring(); // before Vista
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
        return IsMissingError(::GetLastError()) ? FILE_MISSING : FILE_DENIED;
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
