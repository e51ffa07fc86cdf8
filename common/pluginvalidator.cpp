// The entry validator: every path of an entry is judged through the path
// layer, every key against the protected keys, before anything deletes by it.
#include "pluginvalidator.h"
#include "keylayer.h"
#include "pathlayer.h"
#include "services.h"
#include <shlobj.h>
#include <cwctype>
#include <string>

namespace {

// Components that resolve to something other than what they spell: "." and
// ".." (also with trailing dots or blanks, which Windows drops), characters
// no name may hold (the file system's patterns among them), and the device and long-path prefixes, which bypass normalisation.
bool HasBadComponent(const CString& path)
{
    if (path.GetLength() >= 4 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]) && (path[2] == '?' || path[2] == '.') &&
        IsPathSeparator(path[3]))
        return true;
    if (HasForbiddenNameCharacter(path))
        return true;
    int start = 0;
    for (int i = 0; i <= path.GetLength(); ++i) {
        if (i < path.GetLength() && !IsPathSeparator(path[i]))
            continue;
        CString component = path.Mid(start, i - start);
        if (!component.IsEmpty() && component.SpanIncluding(". ").GetLength() == component.GetLength() &&
            component.Find('.') >= 0)
            return true;
        start = i + 1;
    }
    return false;
}

// A name that Windows opens as a device, whatever folder it stands in: CON,
// PRN, AUX, NUL, COM1-9, LPT1-9 (also with a superscript digit), CONIN$ and
// CONOUT$, also followed by blanks, dots or an extension ("nul .txt"). An
// action on one would act on the device, and report it done.
bool IsDeviceName(const CString& name)
{
    std::wstring base = WidenAnsi(name.SpanExcluding("."));
    while (!base.empty() && base.back() == L' ')
        base.pop_back();
    for (wchar_t& c : base)
        c = (wchar_t)towupper(c);
    static const wchar_t* const kWhole[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* whole : kWhole)
        if (base == whole)
            return true;
    const bool port = base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0);
    return port && ((base[3] >= L'1' && base[3] <= L'9') || wcschr(L"\x00B9\x00B2\x00B3", base[3]) != nullptr);
}

bool HasDeviceName(const CString& path)
{
    int start = 0;
    for (int i = 0; i <= path.GetLength(); ++i) {
        if (i < path.GetLength() && !IsPathSeparator(path[i]))
            continue;
        if (IsDeviceName(path.Mid(start, i - start)))
            return true;
        start = i + 1;
    }
    return false;
}


// Anything inside the system folders is Windows' own, whatever it is called,
// also where links lead there.
bool IsInsideSystemFolder(const CString& canonical)
{
    if (IsInSystemFolder(canonical))
        return true;
    const CString finalPath = FinalPath(canonical, PATH_MAY_REMEMBER);
    return !finalPath.IsEmpty() && IsInSystemFolder(finalPath);
}

PluginRefusal FolderRefusal(PathVerdict verdict)
{
    static const struct
    {
        PathVerdict verdict;
        PluginRefusal refusal;
    } map[] = {
        {PATH_OK, PLUGIN_ENTRY_OK},       {PATH_NOT_ABSOLUTE, PLUGIN_REFUSED_NOT_ABSOLUTE},
        {PATH_ROOT, PLUGIN_REFUSED_ROOT}, {PATH_PROTECTED, PLUGIN_REFUSED_PROTECTED},
        {PATH_LINK, PLUGIN_REFUSED_LINK},
    };
    for (const auto& entry : map)
        if (entry.verdict == verdict)
            return entry.refusal;
    return PLUGIN_REFUSED_BAD_PATH;
}

PluginRefusal ValidatePathEntry(const CPluginEntry& entry, const CPlaceholderFolders& folders, CPluginTarget& target)
{
    const PluginAction action = entry.action->action;
    CString path;
    if (!ExpandPlaceholders(entry.path, folders, path))
        return PLUGIN_REFUSED_PLACEHOLDER;

    // The file actions name a file below the path; without a name the target
    // would be the folder path itself.
    const bool namesFile = action == PLUGIN_FILE_DELETE || action == PLUGIN_FILE_DELETE_CONTENT;
    if (namesFile && entry.argument.IsEmpty())
        return PLUGIN_REFUSED_EMPTY_TEXT;
    CString raw = namesFile ? path + "\\" + entry.argument : path;

    if (!IsAbsolutePathText(raw))
        return PLUGIN_REFUSED_NOT_ABSOLUTE;
    if (HasBadComponent(raw))
        return PLUGIN_REFUSED_BAD_PATH;
    if (HasDeviceName(raw))
        return PLUGIN_REFUSED_DEVICE;
    CString canonical = CanonicalPath(raw);
    if (canonical.IsEmpty())
        return PLUGIN_REFUSED_BAD_PATH;

    if (action == PLUGIN_FILE_ERASE_MATCH) {
        int comma = entry.argument.Find(',');
        target.first = comma < 0 ? CString() : entry.argument.Left(comma);
        target.second = comma < 0 ? entry.argument : entry.argument.Mid(comma + 1);
        target.second.TrimLeft(',');
        if (target.first.IsEmpty() || target.second.IsEmpty())
            return PLUGIN_REFUSED_EMPTY_TEXT;
    }

    if (entry.action->section == PLUGIN_FOLDERS) {
        if (action == PLUGIN_FOLDER_DELETE_MATCH) {
            // A text found in the folder's own path matches every file in it.
            if (entry.argument.IsEmpty())
                return PLUGIN_REFUSED_EMPTY_TEXT;
            if (ContainsNoCase(canonical + "\\", entry.argument) || ContainsNoCase(raw + "\\", entry.argument))
                return PLUGIN_REFUSED_MATCHES_ALL;
            target.first = entry.argument;
        }
        PluginRefusal refusal = FolderRefusal(CheckCanonicalFolderTarget(raw, canonical));
        if (refusal != PLUGIN_ENTRY_OK)
            return refusal;
    }
    // A file there is Windows' own as much as a folder is.
    if (IsInsideSystemFolder(canonical))
        return PLUGIN_REFUSED_PROTECTED;
    target.path = canonical;
    return PLUGIN_ENTRY_OK;
}

PluginRefusal ValidateRegistryEntry(const CPluginEntry& entry, CPluginTarget& target)
{
    CKeyPath key;
    if (!SplitKeyPath(entry.path, key) || key.names.empty())
        return PLUGIN_REFUSED_REG_ROOT;
    CString argument = entry.argument;
    argument.Trim();

    const PluginAction action = entry.action->action;
    if (argument.IsEmpty() && action != PLUGIN_REG_DELETE_VALUE)
        return PLUGIN_REFUSED_EMPTY_TEXT;
    // Each action is judged by the key it works in, or the key it deletes.
    CKeyPath judged = key;
    KeyWork work = action == PLUGIN_REG_DELETE_KEY_MATCH ? KEY_WORK_SUBKEYS : KEY_WORK_VALUES;
    if (action == PLUGIN_REG_DELETE_KEY) {
        CKeyPath subkey;
        subkey.Add(argument);
        if (subkey.names.empty())
            return PLUGIN_REFUSED_EMPTY_TEXT;
        argument = subkey.Below();
        judged.names.insert(judged.names.end(), subkey.names.begin(), subkey.names.end());
        work = KEY_WORK_DELETE;
    }
    switch (JudgeKeyAsReached(judged, work, argument)) {
    case KEY_OK:
        break;
    case KEY_SHALLOW:
        return PLUGIN_REFUSED_REG_SHALLOW;
    default:
        return PLUGIN_REFUSED_REG_PROTECTED;
    }
    target.path = key.root + "\\" + key.Below();
    target.first = argument;
    return PLUGIN_ENTRY_OK;
}

} // namespace

PluginRefusal ValidatePluginEntry(const CPluginEntry& entry, const CPlaceholderFolders& folders, CPluginTarget* target)
{
    ASSERT(entry.action != nullptr);
    if (entry.tooLong || entry.raw.GetLength() > kPluginEntryMax)
        return PLUGIN_REFUSED_TOO_LONG;
    // Run as the look-alike the code page would make of it, it would name
    // another target.
    if (!entry.unicode.empty())
        return PLUGIN_REFUSED_NOT_IN_CODE_PAGE;
    CPluginTarget result;
    result.action = entry.action;
    PluginRefusal refusal = entry.action->section == PLUGIN_REGISTRY ? ValidateRegistryEntry(entry, result)
                                                                     : ValidatePathEntry(entry, folders, result);
    if (refusal == PLUGIN_ENTRY_OK && target != nullptr)
        *target = result;
    return refusal;
}
