// The one place where a registry key path is judged before a deletion: key
// paths as a root word and names, the keys Windows and the suite need (and
// what some of them hold), and the walk that opens a key one name at a time
// without following a link unseen, so that what is judged is what is opened.
#pragma once
#include "fw/framework.h"
#include "fw/handle.h"
#include <string>
#include <vector>

// A key path as its root word ("HKEY_CURRENT_USER", ...) and the names below
// it, without empty names.
struct CKeyPath
{
    CString root;
    std::vector<CString> names;

    // Appends the names of a "\"-separated text.
    void Add(const CString& text);
    // The names joined by "\".
    CString Below() const;
    // 1 when this key is other or lies above it (names compared without case).
    bool IsAtOrAbove(const CKeyPath& other) const;
};

// Splits "ROOT\a\b"; false when ROOT is none of the five root words
// (compared exactly).
bool SplitKeyPath(const CString& text, CKeyPath& key);

// The five root words and their predefined keys, in the order the registry
// is shown in.
struct CRootKey
{
    const char* word;
    HKEY key;
};
extern const CRootKey kRootKeys[5];

// The predefined key of a root word; null for any other text.
HKEY RootKeyOf(const CString& rootWord);

// What an action does in or to a key.
enum KeyWork {
    KEY_WORK_DELETE,  // deletes the key, with everything below it
    KEY_WORK_SUBKEYS, // deletes its subkeys whose names hold a text
    KEY_WORK_VALUES   // deletes values in it
};

enum KeyVerdict {
    KEY_OK = 0,
    KEY_SHALLOW,     // a key to delete fewer than two levels below its root
    KEY_PROTECTED    // a key Windows or the suite needs, or one that such a key holds,
                     // or a link on the way that leads where no root word reaches
};

// Judges the work on the key as its path says. Every hive below HKEY_USERS
// counts as a user's HKEY_CURRENT_USER (a "_Classes" hive as its
// Software\Classes), HKEY_CLASSES_ROOT as HKEY_LOCAL_MACHINE\SOFTWARE\Classes,
// a 32-bit view ("Wow6432Node") as the key it is a view of, and each stored
// control set as CurrentControlSet. For KEY_WORK_SUBKEYS text is the match
// text: the subkeys it could take are judged as keys to delete.
KeyVerdict JudgeKeyPath(const CKeyPath& key, KeyWork work, const CString& text = CString());

// The same for the key as it is reached now: its path as spelt and, where
// links lead elsewhere, the path they lead to (OpenKeyWalking; keys that do
// not exist yet are judged as spelt below the last one that does).
KeyVerdict JudgeKeyAsReached(const CKeyPath& key, KeyWork work, const CString& text = CString());

// Opens the key one name at a time with REG_OPTION_OPEN_LINK, so that no
// link is followed unseen: a link on the way, the last name included, is
// followed by walking the key path its link value names from that path's
// root. access is asked of the last key (with KEY_QUERY_VALUE, as of every
// key on the way). resolved receives the path of the key that was opened;
// on a failure as far as the walk came, the rest as spelt.
// ERROR_CANT_RESOLVE_FILENAME where a link leads where no root word reaches,
// and after too many links. The key needs at least one name.
LONG OpenKeyWalking(const CKeyPath& key, REGSAM access, CRegKeyHandle& handle, CKeyPath& resolved);

// Judges deleting the subkey name of parent (a path as a walk reached it),
// name exactly as the registry listed it: one name, never read as a path (an
// empty name, or one holding "\" or a NUL, is refused).
KeyVerdict JudgeListedSubkey(const CKeyPath& parent, const std::wstring& name);

// Deletes the key with everything below it (FwDeleteRegKeyUnfollowed: links
// go as links): its parent reached by OpenKeyWalking and opened for writing,
// the key judged where it is reached (refused: ERROR_ACCESS_DENIED, as is a
// key directly below its root). ERROR_FILE_NOT_FOUND when the key, or a key
// on the way, is absent.
LONG DeleteKeyTreeAsReached(const CKeyPath& key);

// Deletes the value name from the key reached by OpenKeyWalking, judged
// where it is reached (refused: ERROR_ACCESS_DENIED, as is a bare root).
LONG DeleteValueAsReached(const CKeyPath& key, const std::wstring& name);
