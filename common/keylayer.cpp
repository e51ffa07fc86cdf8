#include "keylayer.h"
#include "services.h"
#include <string>

namespace {


// The names a 32-bit (or Arm32) process's view of a key goes by.
const char* const kViewNames[] = {"Wow6432Node", "WowAA32Node"};

bool IsViewName(const CString& name)
{
    for (const char* view : kViewNames)
        if (name.CompareNoCase(view) == 0)
            return true;
    return false;
}

// "ControlSet" and three digits: one of the machine's stored control sets.
bool IsControlSetName(const CString& name)
{
    static const char kControlSet[] = "ControlSet";
    const int prefix = (int)sizeof(kControlSet) - 1;
    if (name.GetLength() != prefix + 3 || name.Left(prefix).CompareNoCase(kControlSet) != 0)
        return false;
    for (int i = prefix; i < name.GetLength(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    return true;
}

// Every hive below HKEY_USERS (".DEFAULT", each profile's SID) is some
// user's HKEY_CURRENT_USER, and <hive>_Classes is its Software\Classes.
CKeyPath AsCurrentUser(const CKeyPath& key)
{
    if (key.root.Compare("HKEY_USERS") != 0 || key.names.empty())
        return key;
    static const char kClasses[] = "_Classes";
    const int suffix = (int)sizeof(kClasses) - 1;
    const CString& hive = key.names[0];
    CKeyPath mapped;
    mapped.root = "HKEY_CURRENT_USER";
    if (hive.GetLength() > suffix && hive.Right(suffix).CompareNoCase(kClasses) == 0)
        mapped.Add("Software\\Classes");
    mapped.names.insert(mapped.names.end(), key.names.begin() + 1, key.names.end());
    return mapped;
}

// The key a path names, however it is reached: a user's hive as
// HKEY_CURRENT_USER, the merged classes as the machine's, no 32-bit view,
// a stored control set as the current one.
CKeyPath AsJudged(const CKeyPath& key)
{
    CKeyPath judged = AsCurrentUser(key);
    if (judged.root.Compare("HKEY_CLASSES_ROOT") == 0) {
        CKeyPath classes;
        classes.root = "HKEY_LOCAL_MACHINE";
        classes.Add("SOFTWARE\\Classes");
        classes.names.insert(classes.names.end(), judged.names.begin(), judged.names.end());
        judged = classes;
    }
    std::vector<CString> names;
    for (const CString& name : judged.names)
        if (!IsViewName(name))
            names.push_back(name);
    judged.names.swap(names);
    if (judged.root.Compare("HKEY_LOCAL_MACHINE") == 0 && judged.names.size() >= 2 &&
        judged.names[0].CompareNoCase("SYSTEM") == 0 && IsControlSetName(judged.names[1]))
        judged.names[1] = "CurrentControlSet";
    return judged;
}

struct CProtectedKey
{
    CKeyPath key;
    bool withBelow; // every key below it is protected too
};

struct CKeyListEntry
{
    const char* path;
    bool withBelow;
};

// Keys whose loss breaks Windows, the shell or the suite. Most are protected
// only with what lies above them, so that a program's own keys deep below
// stay cleanable; those marked are protected with everything they hold.
std::vector<CProtectedKey> MakeProtectedKeys()
{
    // Below both HKEY_LOCAL_MACHINE\SOFTWARE and HKEY_CURRENT_USER\Software.
    static const CKeyListEntry kSoftware[] = {
        {"Microsoft\\Windows\\CurrentVersion", false},
        {"Microsoft\\Windows\\CurrentVersion\\Policies", true},
        {"Microsoft\\Windows NT", false},
        {"Microsoft\\Windows NT\\CurrentVersion", false},
        {"Microsoft\\Windows NT\\CurrentVersion\\Winlogon", true},
        {"Microsoft\\Windows NT\\CurrentVersion\\ProfileList", true},
        {"Classes", false},
        {"Classes\\CLSID", true},
        {"Classes\\Interface", true},
        {"Classes\\TypeLib", true},
        {"Classes\\AppID", true},
        {"Policies", false},
    };
    static const CKeyListEntry kOthers[] = {
        {"HKEY_CURRENT_USER\\Software\\Talvery", false},
        {"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet", false},
        {"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control", true},
        {"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services", true},
        {"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum", true},
        {"HKEY_LOCAL_MACHINE\\SYSTEM\\Select", false},
        {"HKEY_LOCAL_MACHINE\\SYSTEM\\MountedDevices", true},
    };
    std::vector<CProtectedKey> keys;
    auto add = [&keys](const CString& path, bool withBelow) {
        CProtectedKey entry;
        SplitKeyPath(path, entry.key);
        entry.withBelow = withBelow;
        keys.push_back(entry);
    };
    for (const char* software : {"HKEY_LOCAL_MACHINE\\SOFTWARE\\", "HKEY_CURRENT_USER\\Software\\"})
        for (const auto& entry : kSoftware)
            add(CString(software) + entry.path, entry.withBelow);
    for (const auto& entry : kOthers)
        add(entry.path, entry.withBelow);
    return keys;
}

const std::vector<CProtectedKey>& ProtectedKeys()
{
    static const std::vector<CProtectedKey> keys = MakeProtectedKeys();
    return keys;
}

bool IsSameKey(const CKeyPath& a, const CKeyPath& b) { return a.IsAtOrAbove(b) && b.IsAtOrAbove(a); }

const int kMaxLinks = 16;

// What a link value names, "\REGISTRY\MACHINE\..." or "\REGISTRY\USER\...",
// as a root word and names; false for anything else, or a name the code
// page cannot carry (a look-alike could be opened instead).
bool KeyPathOfLinkTarget(const std::wstring& target, CKeyPath& key)
{
    static const struct
    {
        const wchar_t* prefix;
        const char* root;
    } kMounts[] = {{L"\\REGISTRY\\MACHINE", "HKEY_LOCAL_MACHINE"}, {L"\\REGISTRY\\USER", "HKEY_USERS"}};
    for (const auto& mount : kMounts) {
        const size_t length = wcslen(mount.prefix);
        if (target.size() < length || _wcsnicmp(target.c_str(), mount.prefix, length) != 0 ||
            (target.size() > length && target[length] != L'\\'))
            continue;
        CString below;
        if (!ExactAnsiText(target.c_str() + length, (int)(target.size() - length), below))
            return false;
        key.root = mount.root;
        key.names.clear();
        key.Add(below);
        return true;
    }
    return false;
}

// 1 when the key (opened with REG_OPTION_OPEN_LINK) is a link, its target
// in target; 0 when it is not; -1 for a link whose target cannot be told.
int LinkOf(HKEY key, CKeyPath& target)
{
    wchar_t buffer[1024];
    DWORD type = REG_NONE, size = sizeof(buffer);
    const LONG rc = ::RegQueryValueExW(key, L"SymbolicLinkValue", nullptr, &type, (BYTE*)buffer, &size);
    if (rc == ERROR_FILE_NOT_FOUND || (rc == ERROR_SUCCESS && type != REG_LINK))
        return 0;
    if (rc != ERROR_SUCCESS)
        return -1;
    std::wstring text(buffer, size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0')
        text.pop_back();
    return KeyPathOfLinkTarget(text, target) ? 1 : -1;
}

} // namespace

void CKeyPath::Add(const CString& text)
{
    int start = 0;
    for (int i = 0; i <= text.GetLength(); ++i) {
        if (i < text.GetLength() && text[i] != '\\')
            continue;
        if (i > start)
            names.push_back(text.Mid(start, i - start));
        start = i + 1;
    }
}

CString CKeyPath::Below() const
{
    CString out;
    for (size_t i = 0; i < names.size(); ++i)
        out += (i == 0 ? "" : "\\") + names[i];
    return out;
}

bool CKeyPath::IsAtOrAbove(const CKeyPath& other) const
{
    if (root.Compare(other.root) != 0 || names.size() > other.names.size())
        return false;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i].CompareNoCase(other.names[i]) != 0)
            return false;
    return true;
}

bool SplitKeyPath(const CString& text, CKeyPath& key)
{
    const int slash = text.Find('\\');
    key.root = slash < 0 ? text : text.Left(slash);
    key.names.clear();
    if (slash >= 0)
        key.Add(text.Mid(slash + 1));
    return RootKeyOf(key.root) != nullptr;
}

const CRootKey kRootKeys[5] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT}, {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {"HKEY_USERS", HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
};

HKEY RootKeyOf(const CString& rootWord)
{
    for (const auto& root : kRootKeys)
        if (rootWord.Compare(root.word) == 0)
            return root.key;
    return nullptr;
}

KeyVerdict JudgeKeyPath(const CKeyPath& key, KeyWork work, const CString& text)
{
    if (work == KEY_WORK_DELETE && AsCurrentUser(key).names.size() < 2)
        return KEY_SHALLOW;
    const CKeyPath judged = AsJudged(key);
    // The subkeys a match could take: the views of the key itself, and each
    // protected key's name one level below it.
    std::vector<CString> takes;
    if (work == KEY_WORK_SUBKEYS)
        takes.assign(kViewNames, kViewNames + sizeof(kViewNames) / sizeof(kViewNames[0]));
    for (const CProtectedKey& entry : ProtectedKeys()) {
        if (entry.withBelow && entry.key.IsAtOrAbove(judged))
            return KEY_PROTECTED;
        if (work == KEY_WORK_DELETE && judged.IsAtOrAbove(entry.key))
            return KEY_PROTECTED;
        if (work == KEY_WORK_VALUES && IsSameKey(judged, entry.key))
            return KEY_PROTECTED;
        if (work == KEY_WORK_SUBKEYS && judged.IsAtOrAbove(entry.key) && !IsSameKey(judged, entry.key))
            takes.push_back(entry.key.names[judged.names.size()]);
    }
    for (const CString& name : takes) {
        if (!ContainsNoCase(name, text))
            continue;
        CKeyPath subkey = key;
        subkey.names.push_back(name);
        if (JudgeKeyPath(subkey, KEY_WORK_DELETE) != KEY_OK)
            return KEY_PROTECTED;
    }
    return KEY_OK;
}

KeyVerdict JudgeKeyAsReached(const CKeyPath& key, KeyWork work, const CString& text)
{
    KeyVerdict verdict = JudgeKeyPath(key, work, text);
    if (verdict != KEY_OK || key.names.empty())
        return verdict;
    // A key to delete is reached through its parent: the key itself may be
    // a link, and goes as one.
    CKeyPath walked = key;
    if (work == KEY_WORK_DELETE)
        walked.names.pop_back();
    CRegKeyHandle handle;
    CKeyPath resolved;
    if (walked.names.empty())
        resolved = walked;
    else if (OpenKeyWalking(walked, KEY_QUERY_VALUE, handle, resolved) == ERROR_CANT_RESOLVE_FILENAME)
        return KEY_PROTECTED;
    if (work == KEY_WORK_DELETE)
        resolved.names.push_back(key.names.back());
    return JudgeKeyPath(resolved, work, text);
}

LONG OpenKeyWalking(const CKeyPath& key, REGSAM access, CRegKeyHandle& handle, CKeyPath& resolved)
{
    ASSERT(!key.names.empty());
    CKeyPath pending = key;
    for (int links = 0; links <= kMaxLinks; ++links) {
        resolved.root = pending.root;
        resolved.names.clear();
        const HKEY root = RootKeyOf(pending.root);
        if (root == nullptr || pending.names.empty()) {
            resolved = pending;
            return ERROR_CANT_RESOLVE_FILENAME;
        }
        CRegKeyHandle current;
        CKeyPath target;
        size_t i = 0;
        for (; i < pending.names.size(); ++i) {
            const bool last = i + 1 == pending.names.size();
            CRegKeyHandle next;
            LONG rc = ::RegOpenKeyExA(current.IsValid() ? current.Get() : root, pending.names[i], REG_OPTION_OPEN_LINK,
                                      KEY_QUERY_VALUE | (last ? access : 0), next.Receive());
            const int link = rc == ERROR_SUCCESS ? LinkOf(next, target) : 0;
            if (rc == ERROR_SUCCESS && link < 0)
                rc = ERROR_CANT_RESOLVE_FILENAME;
            if (rc != ERROR_SUCCESS) {
                resolved.names.insert(resolved.names.end(), pending.names.begin() + i, pending.names.end());
                return rc;
            }
            if (link > 0)
                break;
            resolved.names.push_back(pending.names[i]);
            current.Close();
            current.Attach(next.Detach());
        }
        if (i == pending.names.size()) {
            handle.Close();
            handle.Attach(current.Detach());
            return ERROR_SUCCESS;
        }
        // Where the link leads, and on from there.
        target.names.insert(target.names.end(), pending.names.begin() + i + 1, pending.names.end());
        pending = target;
    }
    return ERROR_CANT_RESOLVE_FILENAME;
}

KeyVerdict JudgeListedSubkey(const CKeyPath& parent, const std::wstring& name)
{
    // One name, never a path or the parent itself; each character the code
    // page cannot carry is judged as "?", which no protected name holds.
    if (name.empty() || name.find_first_of(std::wstring(L"\\\0", 2)) != std::wstring::npos)
        return KEY_PROTECTED;
    CKeyPath key = parent;
    key.names.emplace_back();
    ExactAnsiText(name.data(), (int)name.size(), key.names.back());
    return JudgeKeyPath(key, KEY_WORK_DELETE);
}

LONG DeleteKeyTreeAsReached(const CKeyPath& key)
{
    if (key.names.size() < 2)
        return ERROR_ACCESS_DENIED;
    CKeyPath parent = key, resolved;
    parent.names.pop_back();
    CRegKeyHandle opened;
    const LONG rc = OpenKeyWalking(parent, KEY_WRITE, opened, resolved);
    if (rc != ERROR_SUCCESS)
        return rc;
    const std::wstring name = WidenAnsi(key.names.back());
    if (JudgeListedSubkey(resolved, name) != KEY_OK)
        return ERROR_ACCESS_DENIED;
    return FwDeleteRegKeyUnfollowed(opened, name, true);
}

LONG DeleteValueAsReached(const CKeyPath& key, const std::wstring& name)
{
    if (key.names.empty())
        return ERROR_ACCESS_DENIED;
    CRegKeyHandle opened;
    CKeyPath resolved;
    const LONG rc = OpenKeyWalking(key, KEY_SET_VALUE, opened, resolved);
    if (rc != ERROR_SUCCESS)
        return rc;
    if (JudgeKeyPath(resolved, KEY_WORK_VALUES) != KEY_OK)
        return ERROR_ACCESS_DENIED;
    // A value name is used whole: Win32 would read one holding a NUL as a
    // shorter one.
    if (name.find(L'\0') != std::wstring::npos)
        return ERROR_INVALID_NAME;
    return ::RegDeleteValueW(opened, name.c_str());
}
