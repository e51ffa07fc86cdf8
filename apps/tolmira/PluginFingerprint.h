// What a plug-in file was when the list or the preview showed it, so that a
// run can tell whether it still is: its size, last-write time and a hash of
// its bytes.
#pragma once
#include "fw/framework.h"

struct CPluginFingerprint
{
    ULONGLONG size;
    ULONGLONG writeTime;
    ULONGLONG hash;
    bool known;  // size and time were read
    bool hashed; // hash is that of the bytes

    CPluginFingerprint() : size(0), writeTime(0), hash(0), known(false), hashed(false) {}
};

// Size, time and hash of the file, all taken through one open handle; not
// known when the file cannot be read.
CPluginFingerprint TakePluginFingerprint(const char* path);

// The size and time a listing found (not hashed).
CPluginFingerprint ListedPluginFingerprint(ULONGLONG size, const FILETIME& writeTime);

// now is the file as shown: both known, the same size and time, and the same
// hash where both have one.
bool IsSameAsShown(const CPluginFingerprint& shown, const CPluginFingerprint& now);

// What a fill of the list takes as the file shown, listed with the size and
// time found: a hash taken before (shown, may be null) while the file keeps
// that size and time; else, for a ticked plug-in, the file now with its hash;
// else the listing.
CPluginFingerprint FilledPluginFingerprint(const char* path, const CPluginFingerprint& listed, bool ticked,
                                           const CPluginFingerprint* shown);
