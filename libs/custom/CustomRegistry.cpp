// CCustomFunctions: registry keys and values, by name and by match.
#include "CustomFunctions.h"
#include "fw/handle.h"
#include "keylayer.h"
#include "language.h"
#include "reportrows.h"
#include "services.h"
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Key names are at most 255 characters and value names at most 16,383.
const DWORD kKeyNameChars = 256;
const DWORD kValueNameChars = 16384;

// The key a match operation reads, named by a known root and at least one
// name below it, opened by walking it.
bool OpenKeyToMatch(const CString& keyPath, REGSAM access, CKeyPath& key, CRegKeyHandle& read, CKeyPath& resolved)
{
    return SplitKeyPath(keyPath, key) && !key.names.empty() &&
           OpenKeyWalking(key, access, read, resolved) == ERROR_SUCCESS;
}

CString Quoted(const CString& text) { return CString("\"") + text + "\""; }

enum NameKind { kSubKeys, kValues };

// The sub-keys (last first) or the values of the open key whose names
// contain text (case-sensitive; an empty text matches nothing: it would
// otherwise take every value or key, every start-up entry of a Run key).
// Each name is kept exactly as the registry gives it.
std::vector<std::wstring> MatchingNames(HKEY key, const CString& text, NameKind kind)
{
    std::vector<std::wstring> names;
    const std::wstring part = WidenAnsi(text);
    if (part.empty())
        return names;
    std::vector<wchar_t> name(kind == kSubKeys ? kKeyNameChars : kValueNameChars);
    for (DWORD i = 0;; ++i) {
        DWORD length = (DWORD)name.size();
        LONG rc = kind == kSubKeys ? ::RegEnumKeyExW(key, i, &name[0], &length, nullptr, nullptr, nullptr, nullptr)
                                   : ::RegEnumValueW(key, i, &name[0], &length, nullptr, nullptr, nullptr, nullptr);
        if (rc != ERROR_SUCCESS)
            break;
        std::wstring listed(&name[0], length);
        if (listed.find(part) != std::wstring::npos)
            names.push_back(listed);
    }
    if (kind == kSubKeys)
        std::reverse(names.begin(), names.end());
    return names;
}

// Removes each matched name (a key or a value, by remove) from the key the
// match was read in, one quoted row each (shownPath and the name as a row
// shows it). The key is opened again through the handle it was read by, for
// writing; when that fails, or the work is refused, each match gets its
// failed row. Returns whether the key could be opened so.
int DeleteMatchedNames(CCustomFunctions& custom, HKEY readKey, bool allowed, const std::vector<std::wstring>& names,
                       const std::function<bool(HKEY, const std::wstring&)>& remove, const CString& shownPath,
                       CListCtrl* list, CProgressCtrl* progress)
{
    CRegKeyHandle key;
    const bool opened =
        allowed && ::RegOpenKeyExA(readKey, "", 0, KEY_READ | KEY_WRITE, key.Receive()) == ERROR_SUCCESS;
    for (const std::wstring& name : names) {
        const CString item = Quoted(shownPath + ReportName(name.data(), name.size())) + " ";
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
    CKeyPath target = key;
    target.Add(subkey);
    const int ok =
        !key.names.empty() && target.names.size() > key.names.size() && DeleteKeyTreeAsReached(target) == ERROR_SUCCESS
            ? 1
            : 0;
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
    const std::vector<std::wstring> names = MatchingNames(read, text, kSubKeys);
    // Each match is judged where the walk found it; one that is a link goes
    // as a link.
    auto remove = [&resolved](HKEY opened, const std::wstring& name) {
        if (JudgeListedSubkey(resolved, name) != KEY_OK)
            return false;
        const LONG rc = FwDeleteRegKeyUnfollowed(opened, name, false);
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

    CKeyPath key;
    if (!SplitKeyPath(keyPath, key))
        return 0;
    const int ok = DeleteValueAsReached(key, WidenAnsi(valueName)) == ERROR_SUCCESS ? 1 : 0;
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
    const std::vector<std::wstring> names = MatchingNames(read, text, kValues);
    if (names.empty())
        return 0;
    const bool allowed = JudgeKeyPath(resolved, KEY_WORK_VALUES) == KEY_OK;
    // A name holding a NUL would be read by Win32 as a shorter one.
    auto remove = [](HKEY opened, const std::wstring& name) {
        return name.find(L'\0') == std::wstring::npos && ::RegDeleteValueW(opened, name.c_str()) == ERROR_SUCCESS;
    };
    return DeleteMatchedNames(*this, read, allowed, names, remove, CString(), list, progress);
}
