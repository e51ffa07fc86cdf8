// Deleting through what is open, never through a name read again.
//
// The folders the suite empties are ones that other programs and accounts
// write to, so whatever a listing finds there may change before it is used.
// A walk therefore opens its target once, below its open parent, and judges
// what it holds by where the system says it lies; it holds it, lists it
// through that handle in UTF-16 (each name exactly as the file system gives
// it, never through the ANSI code page or Win32's path rules), opens each
// entry relative to its open parent, checks that what opened is the entry
// listed and no link, and deletes it through its own handle. A folder's
// handle stays open, not shared for deletion, while the walk works below it,
// so no level can be renamed or replaced meanwhile (under Wine its ancestors
// still can: then its entries no longer lie where they were listed, and are
// left as failures). Nothing is remembered between calls: every answer comes
// from the file system.
//
// Under Wine a handle opened on a host link is the link's target (the option
// that opens a link itself is not honoured) and deleting through it deletes
// the target. There the check that holds is where the system says an opened
// entry lies: its name taken from the handle must be its open parent's
// followed by its own, which a link to anywhere else never is.
#pragma once
#include "fw/framework.h"
#include "fw/handle.h"
#include <string>
#include <vector>

// One entry as the listing gave it.
struct CWalkEntry
{
    std::wstring name; // exactly as listed
    LONGLONG id;       // its index on the volume
    DWORD attributes;

    bool IsFolder() const { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    // A link or junction, as far as the listing shows it.
    bool IsLink() const { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
};

enum WalkResult {
    WALK_DONE = 0, // deleted, opened, or gone already
    WALK_FAILED,   // there, but not to be had: locked, read-only, denied, not empty,
                   // no longer the entry listed or where it was listed, or lying
                   // where the system does not say
    WALK_KEPT      // a link: left untouched, as every walk leaves links
};

enum WalkAccess {
    WALK_LIST = 0,   // list the folder and delete in it
    WALK_REMOVE = 1, // and remove it afterwards
    WALK_BASE = 2    // a base folder that may itself be a link: opened where it leads
};

// What opening a target found.
enum TargetFound {
    TARGET_HELD = 0, // the folder judged, open
    TARGET_MISSING,  // no such entry, nor a folder above it
    TARGET_FILE,     // a file, not a folder
    TARGET_REFUSED   // a link (also one that leads nowhere), not the folder judged,
                     // or not to be opened
};

// One open folder of a walk. It owns its handle and closes it in its
// destructor; objects are not copied.
class CWalkFolder
{
public:
    CWalkFolder() : m_removable(false) {}
    CWalkFolder(const CWalkFolder&) = delete;
    CWalkFolder& operator=(const CWalkFolder&) = delete;

    // Opens the folder that a guard of the path layer has passed, in the
    // canonical form it judged, and judges what it holds: for WALK_LIST and
    // WALK_REMOVE the folder is opened below its open parent and must lie
    // there under its own name (no link, also where the system follows
    // links); for WALK_BASE it is opened where it leads. It must then lie at
    // the canonical path, or where it lies must itself pass the guard's root,
    // protected and system-folder tests (a link above it leads elsewhere).
    // True when held; found (may be null) tells what the open found.
    bool OpenTarget(const CString& judged, WalkAccess access, TargetFound* found = nullptr);

    // Opens a listed sub-folder relative to its open parent: WALK_KEPT when
    // it is a link or no longer the folder listed.
    WalkResult OpenBelow(const CWalkFolder& parent, const CWalkEntry& entry, WalkAccess access);

    bool IsOpen() const { return m_handle.IsValid(); }
    HANDLE Handle() const { return m_handle.Get(); }

    // Every entry but "." and "..", in the file system's order; false when
    // the folder cannot be listed.
    bool List(std::vector<CWalkEntry>& entries) const;

    // Deletes a listed file through its own handle. With clearReadOnly a
    // read-only file loses that attribute first; otherwise it fails.
    WalkResult DeleteFile(const CWalkEntry& entry, bool clearReadOnly) const;

    // Removes the folder, which must be empty and opened for WALK_REMOVE,
    // through its handle, and closes it. With clearReadOnly its read-only
    // attribute goes first.
    bool Remove(bool clearReadOnly);

private:
    TargetFound OpenJudged(const CString& canonical, WalkAccess access);
    // An opened entry whose place is not where it was listed: a link followed
    // elsewhere (WALK_KEPT), or WALK_FAILED when this folder itself has moved
    // since it was opened or the system does not say where the entry lies.
    WalkResult Astray(const std::wstring& place) const;

    CHandle m_handle;
    // The folder's place: asked of the target's handle, then for each
    // folder below its parent's followed by its name as listed.
    std::wstring m_place;
    bool m_removable; // opened with the right to delete it
};

// Names compared as the file system compares them: character by character,
// without regard to case (never by the rules of a language, which pass over
// some characters and would take one name for another).
bool IsSameName(const wchar_t* a, size_t aLength, const wchar_t* b, size_t bLength);
inline bool IsSameName(const std::wstring& a, const wchar_t* b) { return IsSameName(a.data(), a.size(), b, wcslen(b)); }
// The name ends in the ending (".log") after at least one character.
bool HasEnding(const std::wstring& name, const wchar_t* ending);

// The plain files directly in the open folder (no folder, no link) whose
// listed name accept takes; none when the folder is not open.
template <class Accept>
std::vector<CWalkEntry> PlainFilesWhere(const CWalkFolder& folder, Accept accept)
{
    std::vector<CWalkEntry> entries, files;
    if (!folder.IsOpen() || !folder.List(entries))
        return files;
    for (CWalkEntry& entry : entries)
        if (!entry.IsFolder() && !entry.IsLink() && accept(entry.name))
            files.push_back(std::move(entry));
    return files;
}

// Those whose long name ends in the extension (the file system's patterns
// would also match short 8.3 names).
inline std::vector<CWalkEntry> FilesWithExtension(const CWalkFolder& folder, const wchar_t* extension)
{
    return PlainFilesWhere(folder, [extension](const std::wstring& name) { return HasEnding(name, extension); });
}

// A file opened once for an action on it (deleting, emptying, editing,
// wiping) and judged by that handle: no folder and no link (also where the
// system follows host links: the file must lie in its folder under its own
// name), not inside a system folder by where the handle says it lies, and,
// for a change of its content that another name of it must not see, no other
// name (hard link) of its content.
enum FileVerdict {
    FILE_OK = 0,
    FILE_MISSING,   // no such file (or folder on the way)
    FILE_FOLDER,    // a folder, not a file
    FILE_LINK,      // a link (also one that leads nowhere), or not the file its path names
    FILE_PROTECTED, // inside a system folder
    FILE_SHARED,    // its content has other names too
    FILE_DENIED     // there, but cannot be opened as asked (locked, no rights)
};

enum FileLinks {
    FILE_ANY_LINKS = 0,
    FILE_ONE_LINK = 1 // refused when another name shares the content
};

// The call that opens the file (CreateFileA's signature); tests may replace it.
typedef HANDLE(WINAPI* FileOpenCall)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE);

// Opens canonical (an existing file, never created) with the access, share
// mode and flags given and judges it; on FILE_OK file holds the handle.
FileVerdict OpenFileForAction(const CString& canonical, DWORD access, DWORD share, DWORD flags, FileLinks links,
                              CHandle& file, FileOpenCall open = nullptr);

// Where the open file or folder lies in Win32 form ("C:\...",
// "\\server\share\..."), links resolved; "" when the system does not say.
std::wstring FinalPathOfHandle(HANDLE handle);

// Deletes the file through its handle (opened with DELETE access).
bool DeleteThroughHandle(HANDLE file);

// Deletes a file named by a canonical path as a file action does: opened
// once, judged (FILE_ANY_LINKS) and deleted through that handle, so a link
// or a look-alike never takes another file with it. FILE_OK when deleted,
// FILE_MISSING when there was none; FILE_DENIED also when the deletion
// through the handle failed. An empty path is FILE_DENIED.
FileVerdict DeleteFileJudged(const CString& canonical);

enum RenameResult {
    RENAME_DONE = 0,
    RENAME_TAKEN, // another file has that name: nothing replaced
    RENAME_FAILED
};

// Gives the file another name in its own folder through its handle (opened
// with DELETE access), never replacing another file.
RenameResult RenameThroughHandle(HANDLE file, const std::wstring& name);
