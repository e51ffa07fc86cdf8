// The entry validator: what each rule refuses, beside an accepted neighbour.
#include <gtest/gtest.h>
#include "fw/handle.h"
#include "pluginvalidator.h"
#include "services.h"
#include "testsupport.h"
#include <shlobj.h>

using namespace pirt_test;

namespace {

// Returns count copies of c, used to pad entries to an exact length.
CString Repeat(char c, int count) { return CString(c, count); }

// The user's own hive under HKEY_USERS: the one in which a key made below
// HKEY_CURRENT_USER shows up.
CString UserHiveName()
{
    // A scratch key made below HKEY_CURRENT_USER; its relative path is then looked for under each
    // hive of HKEY_USERS, and the hive that holds it is the current user's.
    CScratchRegKey marker("pluginhive");
    char name[256];
    for (DWORD i = 0;; ++i) {
        // RegEnumKeyExA reads length as the buffer size and overwrites it with the name length, so
        // it is reset on every pass.
        DWORD length = sizeof(name);
        // Any failure ends the search with an empty name. That includes ERROR_NO_MORE_ITEMS after
        // the last hive, and a name too long for the buffer.
        if (RegEnumKeyExA(HKEY_USERS, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            return CString();
        CRegKeyHandle key;
        // Succeeds only in the hive where the marker key shows up; the handle only proves the key
        // exists and is closed by CRegKeyHandle.
        if (RegOpenKeyExA(HKEY_USERS, CString(name) + "\\" + marker.Path(), 0, KEY_READ, key.Receive()) ==
            ERROR_SUCCESS) {
            return name;
        }
    }
}

} // namespace

// Every rule with a refused entry and an accepted neighbour.
TEST(PluginFormat, ValidatorRefusesWhatCouldReachBeyondTheEntry)
{
    // The folders the validator expands PIRT_ placeholders to; every case below is judged against
    // this one set.
    CPlaceholderFolders folders = GetPlaceholderFolders();
    // With programs emptied, PIRT_PROGRAMS has no folder, so an entry using it is refused as
    // PLUGIN_REFUSED_PLACEHOLDER while PIRT_APPDATA still expands.
    folders.programs = ""; // a placeholder without a folder
    const CString appData = GetShellFolderPath(CSIDL_APPDATA);
    // The prefix "C:\Data;Delete;" is 15 characters, so at254 is exactly kPluginEntryMax
    // characters long: accepted as is, and refused as too long once ten more x's are appended.
    const CString at254 = "C:\\Data;Delete;" + Repeat('x', kPluginEntryMax - 15);
    // A HKEY_USERS path naming the current user's hive, expected to get the same protection as
    // HKEY_CURRENT_USER (Software\Classes refused, a shallow key refused).
    const CString user = "HKEY_USERS\\" + UserHiveName(); // judged as HKEY_CURRENT_USER
    // "HKEY_USERS\" is 11 characters, so a longer result proves UserHiveName found a hive rather
    // than returning empty.
    ASSERT_GT(user.GetLength(), 11);
    const CString links = ProgramFolder() + "\\pathlinks"; // host-side fixture made by ctest
    // The link cases need this fixture; without it they would test a missing folder instead of a
    // link.
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(links + "\\cdrive"));
    // Both system folders are protected; system also gives the drive letter for the share and
    // localhost forms.
    const CString system = GetShellFolderPath(CSIDL_SYSTEM), systemX86 = GetShellFolderPath(CSIDL_SYSTEMX86);
    char computer[MAX_COMPUTERNAME_LENGTH + 1] = "";
    // GetComputerNameA takes the buffer size in characters and fails if the name does not fit.
    DWORD computerLength = sizeof(computer);
    ASSERT_TRUE(GetComputerNameA(computer, &computerLength));
    // The system drive as a network share of this computer.
    const CString share = "\\\\" + CString(computer) + "\\" + system.Left(1) + "$";

    // Short aliases keep each case on one line.
    const PluginSection F = PLUGIN_FILES, D = PLUGIN_FOLDERS, R = PLUGIN_REGISTRY;
    // One refused entry sits beside an accepted neighbour. Examples: the system drive reached as
    // \\computer\X$ is protected like the local path and resolves to it when accepted. Forward
    // slashes and doubled separators collapse, and ".." inside a name is allowed. HKCU and a bare
    // root are refused. ControlSet with three digits is protected in any case, but ControlSet0042
    // and ControlSet01x are not.
    const struct
    {
        PluginSection section;
        CString entry;
        PluginRefusal refusal;
        // path and first are the expected target.path and target.first. path is only checked for
        // accepted entries, while first is checked for every case, so a refused entry must leave
        // first equal to "".
        CString path, first;
    } cases[] = {
        {F, at254 + "xxxxxxxxxx", PLUGIN_REFUSED_TOO_LONG, "", ""},
        {F, at254, PLUGIN_ENTRY_OK, "C:\\Data\\" + Repeat('x', kPluginEntryMax - 15), ""},
        {F, "PIRT_PROGRAMS\\App;Delete;recent.txt", PLUGIN_REFUSED_PLACEHOLDER, "", ""},
        {F, "PIRT_APPDATA\\App;Delete;recent.txt", PLUGIN_ENTRY_OK, appData + "\\App\\recent.txt", ""},
        {F, "App;Delete;recent.txt", PLUGIN_REFUSED_NOT_ABSOLUTE, "", ""},
        {F, "\\\\?\\C:\\App;Delete;recent.txt", PLUGIN_REFUSED_NOT_ABSOLUTE, "", ""},
        {F, "\\\\server\\share\\App;Delete;recent.txt", PLUGIN_ENTRY_OK, "\\\\server\\share\\App\\recent.txt", ""},
        {F, "C:\\App;Delete;..\\boot.ini", PLUGIN_REFUSED_BAD_PATH, "", ""},
        {F, "C:\\App\\.. ;DeleteContent;a.txt", PLUGIN_REFUSED_BAD_PATH, "", ""},
        {F, "C:\\App;Delete;*.txt", PLUGIN_REFUSED_BAD_PATH, "", ""},
        {F, "C:\\App//x;Delete;a..txt", PLUGIN_ENTRY_OK, "C:\\App\\x\\a..txt", ""},
        {F, "C:\\App;Delete;", PLUGIN_REFUSED_EMPTY_TEXT, "", ""},
        {F, "C:\\a.ini;EraseMatch;Recent,", PLUGIN_REFUSED_EMPTY_TEXT, "", ""},
        {F, "C:\\a.ini;EraseMatch;Recent,,File1", PLUGIN_ENTRY_OK, "C:\\a.ini", "Recent"},
        {F, "PIRT_WINDOWS\\system32\\drivers\\etc;DeleteContent;hosts", PLUGIN_REFUSED_PROTECTED, "", ""},
        {F, systemX86 + ";Delete;kernel32.dll", PLUGIN_REFUSED_PROTECTED, "", ""},
        {F, system + "\\x.ini;EraseMatch;Recent,File1", PLUGIN_REFUSED_PROTECTED, "", ""},
        {F, share + system.Mid(2) + "\\drivers\\etc;DeleteContent;hosts", PLUGIN_REFUSED_PROTECTED, "", ""},
        {F, "PIRT_WINDOWS\\Temp;Delete;x.txt", PLUGIN_ENTRY_OK, GetShellFolderPath(CSIDL_WINDOWS) + "\\Temp\\x.txt",
         ""},
        {D, "C:\\;DeleteAll;*.*", PLUGIN_REFUSED_ROOT, "", ""},
        {D, "\\\\server\\share\\;DeleteAllBelow;*.*", PLUGIN_REFUSED_ROOT, "", ""},
        {D, "\\\\server\\share\\App;DeleteAllBelow;*.*", PLUGIN_ENTRY_OK, "\\\\server\\share\\App", ""},
        {D, "PIRT_APPDATA;DeleteAllBelow;*.*", PLUGIN_REFUSED_PROTECTED, "", ""},
        {D, "PIRT_APPDATA\\App\\Recent\\;DeleteAllBelow;*.*", PLUGIN_ENTRY_OK, appData + "\\App\\Recent", ""},
        {D, GetShellFolderPath(CSIDL_PROFILE) + ";DeleteMatch;.tmp", PLUGIN_REFUSED_PROTECTED, "", ""},
        {D, GetShellFolderPath(CSIDL_SYSTEM) + "\\spool\\x;DeleteAll;*.*", PLUGIN_REFUSED_PROTECTED, "", ""},
        {D, links + "\\cdrive\\windows\\system32\\spool;DeleteAll;*.*", PLUGIN_REFUSED_PROTECTED, "", ""},
        {D, "\\\\localhost\\" + system.Left(1) + "$\\Users;DeleteAll;*.*", PLUGIN_REFUSED_PROTECTED, "", ""},
        {D, "\\\\127.0.0.1\\" + system.Left(1) + "$\\;DeleteAllBelow;*.*", PLUGIN_REFUSED_ROOT, "", ""},
        {D, share + "\\Temp\\App;DeleteAll;*.*", PLUGIN_ENTRY_OK, system.Left(3) + "Temp\\App", ""},
        {D, "PIRT_WINDOWS\\Temp\\App;DeleteAll;*.*", PLUGIN_ENTRY_OK, GetShellFolderPath(CSIDL_WINDOWS) + "\\Temp\\App",
         ""},
        {D, links + "\\toplink\\;DeleteAllBelow;*.*", PLUGIN_REFUSED_LINK, "", ""},
        {D, links + "\\tree;DeleteAllBelow;*.*", PLUGIN_ENTRY_OK, links + "\\tree", ""},
        {D, "C:\\Temp\\App;DeleteMatch;", PLUGIN_REFUSED_EMPTY_TEXT, "", ""},
        {D, "C:\\Temp\\App;DeleteMatch;tEMP\\a", PLUGIN_REFUSED_MATCHES_ALL, "", ""},
        {D, "C:\\Temp\\App;DeleteMatch;\\", PLUGIN_REFUSED_MATCHES_ALL, "", ""},
        {D, "C:\\Temp\\App;DeleteMatch;.tmp", PLUGIN_ENTRY_OK, "C:\\Temp\\App", ".tmp"},
        {R, "HKEY_CURRENT_USER;DeleteValueMatch;x", PLUGIN_REFUSED_REG_ROOT, "", ""},
        {R, "HKCU\\Software\\App;DeleteValue;x", PLUGIN_REFUSED_REG_ROOT, "", ""},
        {R, "HKEY_CURRENT_USER\\\\Software\\\\App\\;DeleteValue;", PLUGIN_ENTRY_OK, "HKEY_CURRENT_USER\\Software\\App",
         ""},
        {R, "HKEY_CURRENT_USER\\Software\\App\\;DeleteValueMatch; ", PLUGIN_REFUSED_EMPTY_TEXT, "", ""},
        {R, "HKEY_CURRENT_USER\\Software\\App\\;DeleteKeyMatch; Last ", PLUGIN_ENTRY_OK,
         "HKEY_CURRENT_USER\\Software\\App", "Last"},
        {R, "HKEY_CURRENT_USER\\Software;DeleteKey;\\", PLUGIN_REFUSED_EMPTY_TEXT, "", ""},
        {R, "HKEY_CURRENT_USER\\Software;DeleteKey; App\\\\Sub ", PLUGIN_ENTRY_OK, "HKEY_CURRENT_USER\\Software",
         "App\\Sub"},
        {R, user + ";DeleteKey;Software", PLUGIN_REFUSED_REG_SHALLOW, "", ""},
        {R, user + "\\Software;DeleteKey;App", PLUGIN_ENTRY_OK, user + "\\Software", "App"},
        {R, "HKEY_CURRENT_USER\\Software\\Microsoft;DeleteKey;Windows", PLUGIN_REFUSED_REG_PROTECTED, "", ""},
        {R, "HKEY_CURRENT_USER\\software;DeleteKey;talvery", PLUGIN_REFUSED_REG_PROTECTED, "", ""},
        {R, user + "\\Software;DeleteKey;Classes", PLUGIN_REFUSED_REG_PROTECTED, "", ""},
        {R, "HKEY_LOCAL_MACHINE\\SYSTEM;DeleteKey;CurrentControlSet", PLUGIN_REFUSED_REG_PROTECTED, "", ""},
        {R, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft;DeleteKey;Windows NT", PLUGIN_REFUSED_REG_PROTECTED, "", ""},
        {R, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion;DeleteKey;App", PLUGIN_ENTRY_OK,
         "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "App"},
        {R, "HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft;DeleteKey;Windows NT", PLUGIN_REFUSED_REG_PROTECTED,
         "", ""},
        {R, "HKEY_LOCAL_MACHINE\\SOFTWARE;DeleteKey;policies", PLUGIN_REFUSED_REG_PROTECTED, "", ""},
        {R, "HKEY_LOCAL_MACHINE\\SYSTEM;DeleteKey;Select", PLUGIN_REFUSED_REG_PROTECTED, "", ""},
        {R, "HKEY_LOCAL_MACHINE\\SYSTEM;DeleteKey;ControlSet003", PLUGIN_REFUSED_REG_PROTECTED, "", ""},
        {R, "HKEY_LOCAL_MACHINE\\SYSTEM;DeleteKey;controlset999", PLUGIN_REFUSED_REG_PROTECTED, "", ""},
        {R, "HKEY_LOCAL_MACHINE\\SYSTEM;DeleteKey;ControlSet0042", PLUGIN_ENTRY_OK, "HKEY_LOCAL_MACHINE\\SYSTEM",
         "ControlSet0042"},
        {R, "HKEY_LOCAL_MACHINE\\SYSTEM;DeleteKey;ControlSet01x", PLUGIN_ENTRY_OK, "HKEY_LOCAL_MACHINE\\SYSTEM",
         "ControlSet01x"},
        {R, "HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet004\\Software;DeleteKey;App", PLUGIN_ENTRY_OK,
         "HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet004\\Software", "App"},
        {R, "HKEY_USERS\\S-1-5-21-7-8-9-1002\\Software\\Microsoft;DeleteKey;Windows NT", PLUGIN_REFUSED_REG_PROTECTED,
         "", ""},
        {R, "HKEY_USERS\\.DEFAULT\\Software;DeleteKey;Policies", PLUGIN_REFUSED_REG_PROTECTED, "", ""},
        {R, "HKEY_USERS\\.DEFAULT;DeleteKey;Software", PLUGIN_REFUSED_REG_SHALLOW, "", ""},
        {R, "HKEY_USERS\\S-1-5-21-7-8-9-1002\\Software;DeleteKey;Microsoft", PLUGIN_REFUSED_REG_PROTECTED, "", ""},
        {R, "HKEY_USERS\\S-1-5-21-7-8-9-1002_Classes;DeleteKey;Applications", PLUGIN_ENTRY_OK,
         "HKEY_USERS\\S-1-5-21-7-8-9-1002_Classes", "Applications"},
        {R, "HKEY_USERS\\.DEFAULT\\Software\\Microsoft\\Windows;DeleteKey;CurrentVersion", PLUGIN_REFUSED_REG_PROTECTED,
         "", ""},
        {R, "HKEY_USERS\\.DEFAULT\\Software\\App;DeleteKey;Recent", PLUGIN_ENTRY_OK,
         "HKEY_USERS\\.DEFAULT\\Software\\App", "Recent"},
        {R, "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer;DeleteKey;RunMRU",
         PLUGIN_ENTRY_OK, "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer", "RunMRU"},
    };
    // Each entry is first parsed and then validated against the same folders.
    for (const auto& c : cases) {
        CPluginEntry entry;
        // Parsing must succeed, so every expected refusal comes from the validator alone. ASSERT
        // stops the test at the first entry that does not parse.
        ASSERT_EQ(1, ParsePluginEntry(c.section, c.entry, entry)) << c.entry;
        CPluginTarget target;
        // A sentinel that shows whether a refused entry wrote into the target.
        target.path = "unchanged";
        EXPECT_EQ(c.refusal, ValidatePluginEntry(entry, folders, &target)) << c.entry;
        // Compared without case, so shell folder paths match whatever case the system returns.
        EXPECT_STRCASEEQ(c.refusal == PLUGIN_ENTRY_OK ? c.path : CString("unchanged"), target.path) << c.entry;
        EXPECT_STREQ(c.first, target.first) << c.entry;
    }
}

// The keys Windows needs are protected with what they hold, however they are
// reached (a user's hive, the merged classes, a 32-bit view, a stored control
// set, a link), for every action: a key to delete, the key a match or a value
// action works in. A program's own keys deep below stay cleanable.
TEST(PluginFormat, ProtectedKeysHoldWhatIsBelowThemHoweverReached)
{
    // A scratch key under HKEY_CURRENT_USER that holds the two registry links below.
    CScratchRegKey scratch("pluginlinks");
    const CString links = "HKEY_CURRENT_USER\\" + scratch.Path();
    // A link to the user's Software key, so protected keys below Software can also be reached
    // through the scratch key.
    CRegistryLink toSoftware(scratch.Path() + "\\toSoftware", RegistryName(HKEY_CURRENT_USER, "Software"));
    // A link whose target lies under a name that is not a registry root. Entries through it are
    // expected to be refused as protected.
    CRegistryLink nowhere(scratch.Path() + "\\nowhere", "\\REGISTRY\\NOWHERE\\Software");
    // Without both links, the link cases would test plain missing keys.
    ASSERT_TRUE(toSoftware.IsMade() && nowhere.IsMade());
    const CString nt = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
    const CString cv = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion";
    // P and OK shorten the expected outcomes in the table.
    const PluginRefusal P = PLUGIN_REFUSED_REG_PROTECTED, OK = PLUGIN_ENTRY_OK;
    // A registry entry and its expected outcome; the section is always PLUGIN_REGISTRY.
    const struct
    {
        CString entry;
        PluginRefusal refusal;
    } cases[] = {
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT;DeleteKey;CurrentVersion", P},
        {nt + ";DeleteKey;Winlogon", P},
        {nt + "\\Winlogon;DeleteValue;Shell", P},
        {nt + "\\ProfileList;DeleteKeyMatch;S-1-5", P},
        {nt + ";DeleteValue;SystemRoot", P},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft;DeleteKeyMatch;Windows", P},
        {"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet;DeleteKey;Services", P},
        {"HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001;DeleteKey;Enum", P},
        {"HKEY_LOCAL_MACHINE\\SYSTEM\\ControlSet001\\Services;DeleteKey;App", P},
        {"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment;DeleteValue;Path", P},
        {"HKEY_LOCAL_MACHINE\\SYSTEM;DeleteKey;MountedDevices", P},
        {"HKEY_LOCAL_MACHINE\\SYSTEM\\MountedDevices;DeleteValueMatch;DosDevices", P},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes;DeleteKey;CLSID", P},
        {"HKEY_CLASSES_ROOT\\Wow6432Node;DeleteKey;CLSID", P},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Classes\\TypeLib;DeleteKeyMatch;{0", P},
        {"HKEY_USERS\\S-1-5-21-7-8-9-1002_Classes;DeleteKey;AppID", P},
        {"HKEY_LOCAL_MACHINE\\SOFTWARE;DeleteKeyMatch;WOW", P},
        {cv + "\\Policies\\Explorer;DeleteValueMatch;No", P},
        {links + "\\toSoftware;DeleteKey;Policies", P},
        {links + "\\toSoftware\\Microsoft\\Windows\\CurrentVersion\\Policies;DeleteValue;x", P},
        {links + "\\nowhere;DeleteKey;App", P},
        // Neighbours that stay cleanable.
        {links + "\\toSoftware;DeleteKey;App", OK},
        {cv + "\\Explorer;DeleteKey;RecentDocs", OK},
        {cv + "\\Explorer\\RecentDocs;DeleteValueMatch;.txt", OK},
        {nt + "\\AppCompatFlags\\Layers;DeleteValueMatch;C:", OK},
        {"HKEY_CLASSES_ROOT\\.txt;DeleteKey;OpenWithList", OK},
        {"HKEY_CURRENT_USER\\Software\\Microsoft;DeleteKeyMatch;MediaPlayer", OK},
    };
    // The folders are unchanged here, since registry entries use no placeholders.
    const CPlaceholderFolders folders = GetPlaceholderFolders();
    for (const auto& c : cases) {
        CPluginEntry entry;
        ASSERT_EQ(1, ParsePluginEntry(PLUGIN_REGISTRY, c.entry, entry)) << c.entry;
        // A null target is passed, so only the refusal is checked and the validator must accept
        // having nowhere to write.
        EXPECT_EQ(c.refusal, ValidatePluginEntry(entry, folders, nullptr)) << c.entry;
    }
}
