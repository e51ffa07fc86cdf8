// Registry keys removed without following a link.
#include "fw/registry.h"
#include "fw/handle.h"

namespace {

typedef LONG(NTAPI* NtKeyFunction)(HANDLE);
typedef ULONG(NTAPI* StatusToErrorFunction)(LONG);

// Key names are at most 255 characters.
const DWORD kKeyNameChars = 256;

} // namespace

bool FwRegKeyIsLink(HKEY key)
{
    DWORD type = REG_NONE, size = 0;
    const LONG rc = ::RegQueryValueExW(key, L"SymbolicLinkValue", nullptr, &type, nullptr, &size);
    if (rc == ERROR_FILE_NOT_FOUND || (rc == ERROR_SUCCESS && type != REG_LINK))
        return false;
    return true;
}

LONG FwDeleteRegKeyUnfollowed(HKEY parent, const std::wstring& name, bool tree)
{
    static const NtKeyFunction deleteKey =
        (NtKeyFunction)(void*)::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtDeleteKey");
    static const StatusToErrorFunction toError =
        (StatusToErrorFunction)(void*)::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "RtlNtStatusToDosError");
    if (deleteKey == nullptr || toError == nullptr)
        return ERROR_CALL_NOT_IMPLEMENTED;
    if (name.empty() || name.find_first_of(std::wstring(L"\\\0", 2)) != std::wstring::npos)
        return ERROR_INVALID_NAME;
    // A tree is opened for reading and writing, as any key it empties; a
    // single key needs only the right to delete it.
    CRegKeyHandle key;
    LONG rc = ::RegOpenKeyExW(parent, name.c_str(), REG_OPTION_OPEN_LINK,
                              DELETE | KEY_QUERY_VALUE | (tree ? KEY_READ | KEY_WRITE : 0), key.Receive());
    if (rc != ERROR_SUCCESS)
        return rc;
    if (tree && !FwRegKeyIsLink(key)) {
        wchar_t sub[kKeyNameChars + 1];
        for (;;) {
            DWORD length = kKeyNameChars + 1;
            rc = ::RegEnumKeyExW(key, 0, sub, &length, nullptr, nullptr, nullptr, nullptr);
            if (rc == ERROR_NO_MORE_ITEMS)
                break;
            if (rc == ERROR_SUCCESS)
                rc = FwDeleteRegKeyUnfollowed(key, std::wstring(sub, length), true);
            // A subkey gone meanwhile fails the tree: never read as this key absent.
            if (rc == ERROR_FILE_NOT_FOUND)
                rc = ERROR_DIR_NOT_EMPTY;
            if (rc != ERROR_SUCCESS)
                return rc;
        }
    }
    const LONG status = deleteKey(key);
    return status == 0 ? ERROR_SUCCESS : (LONG)toError(status);
}
