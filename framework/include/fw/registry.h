// Registry keys removed without following a link. Under Windows and Wine the
// usual deletions (RegDeleteKey, SHDeleteKey) act on where a link leads; a key
// opened with REG_OPTION_OPEN_LINK and deleted through its own handle is the
// link itself.
#pragma once
#include "fw/fwdefs.h"
#include <string>

// 1 when the key, opened with REG_OPTION_OPEN_LINK and KEY_QUERY_VALUE, is a
// link, or may be one (its link value cannot be read).
FW_API bool FwRegKeyIsLink(HKEY key);

// Deletes parent's subkey name without following it: a link is removed as a
// link, never its target. name is one name exactly as the registry holds it:
// one that is empty or holds "\" or a NUL (which Win32 would read as a path
// or a shorter name) is refused with ERROR_INVALID_NAME. tree: everything
// below the key goes first, listed in UTF-16 and each name used as listed,
// links below removed as links too; else a key with subkeys stays and fails.
// ERROR_FILE_NOT_FOUND only when the key itself is absent.
FW_API LONG FwDeleteRegKeyUnfollowed(HKEY parent, const std::wstring& name, bool tree);
