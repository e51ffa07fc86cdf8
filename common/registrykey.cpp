// The registry-key class.
#include "registrykey.h"
#include "fw/handle.h"
#include "keylayer.h"
#include "services.h"
#include <algorithm>

namespace {

const DWORD kValueBufferSize = 255;

// The root's word and the names of path below it.
CKeyPath KeyPathBelow(HKEY root, const CString& path)
{
    CKeyPath key;
    for (const CRootKey& known : kRootKeys)
        if (known.key == root)
            key.root = known.word;
    key.Add(path);
    return key;
}

} // namespace

CRegistryKey::CRegistryKey() : m_lastError(ERROR_SUCCESS), m_root(HKEY_CURRENT_USER), m_lazyWrite(TRUE) {}

CRegistryKey::~CRegistryKey()
{
    m_keyPath.Empty();
    m_root = HKEY_CURRENT_USER;
    m_lazyWrite = TRUE;
}

int CRegistryKey::SetRootKey(HKEY root)
{
    for (const CRootKey& known : kRootKeys) {
        if (known.key == root) {
            m_root = root;
            return 1;
        }
    }
    return 0;
}

int CRegistryKey::SetKey(CString path, BOOL create)
{
    if (path.IsEmpty()) {
        m_keyPath.Empty();
        return 1;
    }
    CRegKeyHandle key;
    if (create) {
        DWORD disposition = 0;
        m_lastError = RegCreateKeyExA(m_root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                      key.Receive(), &disposition);
    } else {
        m_lastError = RegOpenKeyExA(m_root, path, 0, KEY_ALL_ACCESS, key.Receive());
    }
    if (m_lastError != ERROR_SUCCESS)
        return 0;
    m_keyPath = path;
    if (!m_lazyWrite)
        RegFlushKey(key);
    return 1;
}

int CRegistryKey::KeyExists(CString subkey, HKEY root)
{
    CRegKeyHandle key;
    if (RegOpenKeyExA(root != nullptr ? root : m_root, subkey, 0, KEY_ALL_ACCESS, key.Receive()) != ERROR_SUCCESS)
        return 0;
    return 1;
}

int CRegistryKey::HasValue(CString name)
{
    CRegKeyHandle key;
    m_lastError = RegOpenKeyExA(m_root, m_keyPath, 0, KEY_ALL_ACCESS, key.Receive());
    if (m_lastError != ERROR_SUCCESS)
        return 0;
    m_lastError = RegQueryValueExA(key, name, nullptr, nullptr, nullptr, nullptr);
    return m_lastError == ERROR_SUCCESS ? 1 : 0;
}

DWORD CRegistryKey::QueryValueExists(CString name)
{
    CRegKeyHandle key;
    m_lastError = RegOpenKeyExA(m_root, m_keyPath, 0, KEY_QUERY_VALUE, key.Receive());
    if (m_lastError != ERROR_SUCCESS)
        return 0;
    DWORD type = REG_NONE;
    m_lastError = RegQueryValueExA(key, name, nullptr, &type, nullptr, nullptr);
    return m_lastError == ERROR_SUCCESS ? type : 0;
}

CString CRegistryKey::ReadString(CString name, CString defaultValue)
{
    const DWORD type = QueryValueExists(name);
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return defaultValue;

    CRegKeyHandle key;
    m_lastError = RegOpenKeyExA(m_root, m_keyPath, 0, KEY_READ, key.Receive());
    if (m_lastError != ERROR_SUCCESS)
        return defaultValue;
    // One character beyond the value's room: a value that fills the buffer
    // has no NUL of its own.
    wchar_t buffer[kValueBufferSize + 1];
    DWORD size = kValueBufferSize * sizeof(wchar_t);
    m_lastError = RegQueryValueExW(key, WidenAnsi(name).c_str(), nullptr, nullptr, (BYTE*)buffer, &size);
    if (m_lastError != ERROR_SUCCESS)
        return defaultValue;
    buffer[std::min<DWORD>(size / sizeof(wchar_t), kValueBufferSize)] = L'\0';
    // A text the code page cannot carry is read as no value: its look-alike
    // may name another file or folder.
    const CString value = ExactPath(buffer);
    return value.IsEmpty() && buffer[0] != L'\0' ? defaultValue : value;
}

int CRegistryKey::WriteString(CString name, CString value)
{
    if (value.GetLength() >= (int)kValueBufferSize) {
        m_lastError = ERROR_FILENAME_EXCED_RANGE;
        return 0;
    }
    CRegKeyHandle key;
    m_lastError = RegOpenKeyExA(m_root, m_keyPath, 0, KEY_WRITE, key.Receive());
    if (m_lastError != ERROR_SUCCESS)
        return 0;
    m_lastError = RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)(const char*)value, (DWORD)value.GetLength() + 1);
    if (!m_lazyWrite)
        RegFlushKey(key);
    return m_lastError == ERROR_SUCCESS ? 1 : 0;
}

int CRegistryKey::DeleteValue(CString name)
{
    // The key is reached one name at a time, links judged where they lead,
    // and the value goes only from a key that may lose values.
    return DeleteValueAsReached(KeyPathBelow(m_root, m_keyPath), WidenAnsi(name)) == ERROR_SUCCESS ? 1 : 0;
}

int CRegistryKey::DeleteKey(CString subkey)
{
    const CKeyPath key = KeyPathBelow(m_root, subkey);
    // An empty subkey would name the root itself.
    if (key.names.empty())
        return 0;
    const CString name = key.names.back();
    CKeyPath parentPath = key, resolved;
    parentPath.names.pop_back();
    // The parent is reached one name at a time, links judged where they lead,
    // and the key is judged where it is reached, as a plug-in's would be.
    CRegKeyHandle parentKey;
    if (!parentPath.names.empty()) {
        m_lastError = OpenKeyWalking(parentPath, KEY_QUERY_VALUE, parentKey, resolved);
        if (m_lastError == ERROR_FILE_NOT_FOUND)
            return 1;
        if (m_lastError != ERROR_SUCCESS)
            return 0;
    } else {
        resolved = parentPath;
    }
    resolved.names.push_back(name);
    if (JudgeKeyPath(resolved, KEY_WORK_DELETE) != KEY_OK) {
        m_lastError = ERROR_ACCESS_DENIED;
        return 0;
    }
    const HKEY parent = parentKey.IsValid() ? parentKey.Get() : m_root;
    // Deleting needs only the DELETE right: a key that refuses full access
    // may still be deleted through its parent. A link goes as a link.
    m_lastError = FwDeleteRegKeyUnfollowed(parent, WidenAnsi(name), false);
    if (m_lastError == ERROR_SUCCESS || m_lastError == ERROR_FILE_NOT_FOUND)
        return 1;
    // Whatever the delete answered, the result is whether the key is gone.
    CRegKeyHandle gone;
    LONG rc = RegOpenKeyExA(parent, name, REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE, gone.Receive());
    return rc == ERROR_FILE_NOT_FOUND ? 1 : 0;
}
