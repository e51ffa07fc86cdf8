/*
 * Gives the drive-root part of a path, found by its first backslash.
 */
#include "SystemPaths.h"

#include "services.h"

#include <shlobj.h>

CString DriveRootOf(const CString& path)
{
    int slash = path.Find('\\');
    return slash < 0 ? CString() : path.Left(slash + 1);
}

