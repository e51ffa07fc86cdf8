#include "PluginFingerprint.h"
#include "fw/handle.h"

namespace {

ULONGLONG FileTimeValue(const FILETIME& time)
{
    return ((ULONGLONG)time.dwHighDateTime << 32) | time.dwLowDateTime;
}

} // namespace

CPluginFingerprint TakePluginFingerprint(const char* path)
{
    CPluginFingerprint fingerprint;
    CHandle file(::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    // Size and time alone: the whole file information also asks the volume
    // for its serial, which costs more than the read (a fill hashes
    // hundreds of files).
    LARGE_INTEGER size;
    FILETIME written;
    if (!file.IsValid() || !::GetFileSizeEx(file, &size) || !::GetFileTime(file, nullptr, nullptr, &written))
        return fingerprint;
    // 64-bit FNV-1a over the bytes: a change of any byte changes it.
    ULONGLONG hash = 14695981039346656037ULL;
    ULONGLONG read = 0;
    BYTE buffer[16384];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
        for (DWORD i = 0; i < got; ++i)
            hash = (hash ^ buffer[i]) * 1099511628211ULL;
        read += got;
    }
    fingerprint.size = (ULONGLONG)size.QuadPart;
    fingerprint.writeTime = FileTimeValue(written);
    // A read cut short (an error, a file growing meanwhile) hashed only a
    // part: it stands for no known content.
    fingerprint.known = read == fingerprint.size;
    fingerprint.hash = hash;
    fingerprint.hashed = fingerprint.known;
    return fingerprint;
}

CPluginFingerprint ListedPluginFingerprint(ULONGLONG size, const FILETIME& writeTime)
{
    CPluginFingerprint fingerprint;
    fingerprint.size = size;
    fingerprint.writeTime = FileTimeValue(writeTime);
    fingerprint.known = true;
    return fingerprint;
}

bool IsSameAsShown(const CPluginFingerprint& shown, const CPluginFingerprint& now)
{
    return shown.known && now.known && shown.size == now.size && shown.writeTime == now.writeTime &&
           (!shown.hashed || !now.hashed || shown.hash == now.hash);
}

CPluginFingerprint FilledPluginFingerprint(const char* path, const CPluginFingerprint& listed, bool ticked,
                                           const CPluginFingerprint* shown)
{
    // The earlier hash stands for what the user saw: a rewrite that kept size
    // and time must still count as a change at the run.
    if (shown && shown->hashed && IsSameAsShown(*shown, listed))
        return *shown;
    // A ticked plug-in may run without a tick or a preview first. Hashed from
    // its bytes: the fill's profile reads may answer from a copy in memory.
    return ticked ? TakePluginFingerprint(path) : listed;
}
