// Test seam of the plug-in writer: a full disk, a file-size limit or a write
// that the system reports done but never makes cannot be provoked from
// outside on every system, so tests may replace the calls that write a
// plug-in file. Not for use by the programs.
#pragma once
#include <windows.h>

// The replaceable calls; a NULL member is the system's own call.
struct PluginWriteCalls
{
    BOOL(WINAPI* writeValue)(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR);            // WritePrivateProfileStringW
    BOOL(WINAPI* flush)(HANDLE);                                             // FlushFileBuffers
    BOOL(WINAPI* close)(HANDLE);                                             // CloseHandle
    BOOL(WINAPI* replace)(LPCWSTR, LPCWSTR, LPCWSTR, DWORD, LPVOID, LPVOID); // ReplaceFileW
    BOOL(WINAPI* move)(LPCWSTR, LPCWSTR, DWORD);                             // MoveFileExW
};

// Installs the calls (NULL: the system's own again) and returns the ones
// installed before.
PluginWriteCalls SetPluginWriteCalls(const PluginWriteCalls* calls);
