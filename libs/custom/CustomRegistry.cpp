// CCustomFunctions: registry keys and values, by name and by match.
#include "CustomFunctions.h"
#include "fw/handle.h"
#include "keylayer.h"
#include "language.h"
#include <algorithm>
#include <functional>
#include <vector>
#include <cstring>

namespace {

// Key names are at most 255 characters and value names at most 16,383; in a
// double-byte code page each may take two bytes per character.
const DWORD kKeyNameBytes = 2 * 256;
const DWORD kValueNameBytes = 2 * 16384;

// The key a match operation reads, named by a known root and at least one
// name below it, opened by walking it.
bool OpenKeyToMatch(const CString& keyPath, REGSAM access, CKeyPath& key, CRegKeyHandle& read, CKeyPath& resolved)
{
    return SplitKeyPath(keyPath, key) && !key.names.empty() &&
           OpenKeyWalking(key, access, read, resolved) == ERROR_SUCCESS;
}

// The last check before a key goes: the key as the walk reached its parent.
bool MayDeleteBelow(const CKeyPath& parent, const CString& name)
{
    CKeyPath key = parent;
    key.names.push_back(name);
    return JudgeKeyPath(key, KEY_WORK_DELETE) == KEY_OK;
}

// Case-sensitive containment. An empty text matches nothing: it would
// otherwise take every value or key (every start-up entry of a Run key).
bool Matches(const char* name, const CString& text) { return !text.IsEmpty() && std::strstr(name, text) != nullptr; }

CString Quoted(const CString& text) { return CString("\"") + text + "\""; }

enum NameKind { kSubKeys, kValues };

// The sub-keys (last first) or the values of the open key whose names
// contain text.
std::vector<CString> MatchingNames(HKEY key, const CString& text, NameKind kind)
{
    std::vector<CString> names;
    std::vector<char> name(kind == kSubKeys ? kKeyNameBytes : kValueNameBytes);
    for (DWORD i = 0;; ++i) {
        DWORD length = (DWORD)name.size();
        LONG rc = kind == kSubKeys ? ::RegEnumKeyExA(key, i, &name[0], &length, nullptr, nullptr, nullptr, nullptr)
                                   : ::RegEnumValueA(key, i, &name[0], &length, nullptr, nullptr, nullptr, nullptr);
        if (rc != ERROR_SUCCESS)
            break;
        if (Matches(&name[0], text))
            names.push_back(&name[0]);
    }
    if (kind == kSubKeys)
        std::reverse(names.begin(), names.end());
    return names;
}

// Removes each matched name (a key or a value, by remove) from the key the
// match was read in, one quoted row each (shown is what the row names). The
// key is opened again through the handle it was read by, for writing; when
// that fails, or the work is refused, each match gets its failed row.
// Returns whether the key could be opened so.
int DeleteMatchedNames(CCustomFunctions& custom, HKEY readKey, bool allowed, const std::vector<CString>& names,
                       const std::function<bool(HKEY, const CString&)>& remove, const CString& shownPath,
                       CListCtrl* list, CProgressCtrl* progress)
{
    CRegKeyHandle key;
    const bool opened =
        allowed && ::RegOpenKeyExA(readKey, "", 0, KEY_READ | KEY_WRITE, key.Receive()) == ERROR_SUCCESS;
    for (const CString& name : names) {
        const CString item = Quoted(shownPath + name) + " ";
        custom.ReportStart(item, list, 0);
        const int ok = opened && remove(key, name) ? 1 : 0;
        custom.ReportResult(item, ok, progress, list, 1);
    }
    return opened ? 1 : 0;
}

} // namespace

int CCustomFunctions::DeleteRegKey(CString keyPath, CString subkey, CListCtrl* list, CProgressCtrl* progress)
{
    BeginOperation("DeleteRegKey", progress);
    const CString item = keyPath + "\\" + subkey;
    ReportStart(item, list, 0);

    CKeyPath key;
    if (!SplitKeyPath(keyPath, key))
        return 0;

    // Without a sub-key (or without a key below the root) the delete would
    // take the parent key, or a whole hive branch, with everything below it.
    CKeyPath parent = key;
    parent.Add(subkey);
    int ok = 0;
    if (!key.names.empty() && parent.names.size() > key.names.size()) {
        const CString name = parent.names.back();
        parent.names.pop_back();
        CRegKeyHandle opened;
        CKeyPath resolved;
        if (OpenKeyWalking(parent, KEY_WRITE, opened, resolved) == ERROR_SUCCESS && MayDeleteBelow(resolved, name))
            ok = DeleteKeyUnfollowed(opened, name, true) == ERROR_SUCCESS ? 1 : 0;
    }
    ReportResult(item, ok, progress, list, 1);
    return ok;
}

int CCustomFunctions::DeleteRegKeyByMatch(CString keyPath, CString text, CListCtrl* list, CProgressCtrl* progress)
{
    BeginOperation("DeleteRegKeyByMatch", progress);
    ReportStart(GetLngString("General", "24080") + " " + Quoted(text), list, 0);

    CKeyPath key, resolved;
    CRegKeyHandle read;
    if (!OpenKeyToMatch(keyPath, KEY_READ, key, read, resolved))
        return 1;
    const std::vector<CString> names = MatchingNames(read, text, kSubKeys);
    // Each match is judged where the walk found it; one that is a link goes
    // as a link.
    auto remove = [&resolved](HKEY opened, const CString& name) {
        if (!MayDeleteBelow(resolved, name))
            return false;
        const LONG rc = DeleteKeyUnfollowed(opened, name, false);
        return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
    };
    DeleteMatchedNames(*this, read, true, names, remove, key.Below() + "\\", list, progress);
    return 1;
}

int CCustomFunctions::DeleteRegValue(CString keyPath, CString valueName, CListCtrl* list, CProgressCtrl* progress)
{
    BeginOperation("DeleteRegValue", progress);
    const CString item = keyPath + "\\" + valueName;
    ReportStart(item, list, 0);

    CKeyPath key, resolved;
    if (!SplitKeyPath(keyPath, key))
        return 0;
    // The value goes only from a key the walk reached and judged.
    CRegKeyHandle opened;
    const int ok = !key.names.empty() && OpenKeyWalking(key, KEY_SET_VALUE, opened, resolved) == ERROR_SUCCESS &&
                           JudgeKeyPath(resolved, KEY_WORK_VALUES) == KEY_OK &&
                           ::RegDeleteValueA(opened, valueName) == ERROR_SUCCESS
                       ? 1
                       : 0;
    ReportResult(item, ok, progress, list, 1);
    return ok;
}

int CCustomFunctions::DeleteRegValueByMatch(CString keyPath, CString text, CListCtrl* list, CProgressCtrl* progress)
{
    BeginOperation("DeleteRegValueByMatch", progress);
    ReportStart(GetLngString("General", "24080") + " " + Quoted(text), list, 0);

    CKeyPath key, resolved;
    CRegKeyHandle read;
    if (!OpenKeyToMatch(keyPath, KEY_QUERY_VALUE, key, read, resolved))
        return 0;
    const std::vector<CString> names = MatchingNames(read, text, kValues);
    if (names.empty())
        return 0;
    const bool allowed = JudgeKeyPath(resolved, KEY_WORK_VALUES) == KEY_OK;
    auto remove = [](HKEY opened, const CString& name) { return ::RegDeleteValueA(opened, name) == ERROR_SUCCESS; };
    return DeleteMatchedNames(*this, read, allowed, names, remove, CString(), list, progress);
}
