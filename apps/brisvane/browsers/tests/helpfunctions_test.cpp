// Profile-folder finders and the registry-security helpers.
#include "BrowserTestEnv.h"
#include "fw/handle.h"
#include "HelpFunctions.h"

using namespace browsers_test;

namespace {
// Both ini files sit below the roaming application-data folder. Tests Seed them to steer
// GetFirefoxDir, whose first argument picks the file: 0 reads the Firefox one, while 1 and 7 in
// the Netscape test read the Netscape one.
CString FirefoxIni() { return AppData() + "\\Mozilla\\Firefox\\profiles.ini"; }
CString NetscapeIni() { return AppData() + "\\Netscape\\NSB\\profiles.ini"; }
} // namespace

TEST(BaseFolder, OnlyAbsoluteFoldersBelowTheProtectedOnesAreUsable)
{
    EXPECT_TRUE(IsUsableBaseFolder(LocalAppData() + "\\Google"));
    EXPECT_TRUE(IsUsableBaseFolder("\\\\server\\share\\profile"));
    // Each of these would put the browser's files at a drive root, in the
    // current folder, or in a folder that holds the user's own.
    const char* const refused[] = {
        "",
        "\\Opera",
        "Opera",
        "C:",
        "C:Opera",
        "C:\\",
        "C:\\\\",
        "C://",
        "C:\\.",
        "C:\\users\\..",
        "\\\\?\\unix\\etc",
        "\\\\.\\C:\\x",
    };
    for (const char* folder : refused)
        EXPECT_FALSE(IsUsableBaseFolder(folder)) << folder;
    // AppData itself is refused, and adding only a backslash to LocalAppData does not make it
    // pass: the base must name a folder beneath it.
    EXPECT_FALSE(IsUsableBaseFolder(AppData()));
    EXPECT_FALSE(IsUsableBaseFolder(LocalAppData() + "\\"));
}

class HelpFolders : public BrowserTest
{
protected:
    CHelpFunctions help;
};

// For Opera and Safari the argument picks the base: 0 joins the browser folder to roaming data and
// 1 to local data. Chrome's default profile is only looked for under local data, and GetAppDataDir
// returns AppData unchanged.
TEST_F(HelpFolders, BrowserFoldersHangBelowTheUsersShellFolders)
{
    EXPECT_STREQ((const char*)(AppData() + "\\Opera"), (const char*)help.GetOperaDir(0));
    EXPECT_STREQ((const char*)(LocalAppData() + "\\Opera"), (const char*)help.GetOperaDir(1));
    EXPECT_STREQ((const char*)(AppData() + "\\Apple Computer\\Safari"), (const char*)help.GetSafariDir(0));
    EXPECT_STREQ((const char*)(LocalAppData() + "\\Apple Computer\\Safari"), (const char*)help.GetSafariDir(1));
    EXPECT_STREQ((const char*)(LocalAppData() + "\\Google\\Chrome\\User Data\\Default"),
                 (const char*)help.GetChromeDir());
    EXPECT_STREQ((const char*)AppData(), (const char*)help.GetAppDataDir());
}

// A local application-data folder named with a character the code page lacks
// is none to the browsers, never its look-alike.
TEST_F(HelpFolders, LocalDataTheCodePageCannotNameGivesNoFolder)
{
    // The last component is built wide so it keeps characters the ANSI code page lacks.
    // CreateFullPath gets the ANSI form to make the parents, and CreateDirectoryW makes the last
    // folder under its exact name.
    const std::wstring named = WidenAnsi(AppData()) + L"\\ElsewhereProfile\\\u0141\u00f3d\u017a";
    ASSERT_TRUE(CreateFullPath(NarrowToAnsi(named.c_str(), (int)named.size())));
    ASSERT_TRUE(CreateDirectoryW(named.c_str(), nullptr));
    {
        const CString explorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
        // Both registry lists are pointed at the wide name, so whichever one a lookup reads leads
        // to the same folder. User Shell Folders gets the expandable type it normally holds.
        pirt_test::CRegValueOverride user(HKEY_CURRENT_USER, explorer + "User Shell Folders", "Local AppData", named,
                                          REG_EXPAND_SZ);
        pirt_test::CRegValueOverride shell(HKEY_CURRENT_USER, explorer + "Shell Folders", "Local AppData", named);
        // Each local-data getter must answer empty instead of building a path on the ANSI
        // look-alike of the name.
        EXPECT_STREQ("", (const char*)help.GetChromeDir());
        EXPECT_STREQ("", (const char*)help.GetOperaDir(1));
        EXPECT_STREQ("", (const char*)help.GetSafariDir(1));
    }
    // The folder is removed after the block, once both overrides have been destroyed.
    RemoveDirectoryW(named.c_str());
}

TEST_F(HelpFolders, FirefoxRelativeProfileBelowRoamingAndLocalData)
{
    // Path uses forward slashes with IsRelative=1, so the expected result joins it to
    // Mozilla\Firefox with backslashes in place of the slashes.
    Seed(FirefoxIni(), "[General]\r\nStartWithLastProfile=1\r\n\r\n[Profile0]\r\nName=default\r\nIsRelative=1\r\n"
                       "Path=Profiles/ab12.default\r\n");
    EXPECT_STREQ((const char*)(AppData() + "\\Mozilla\\Firefox\\Profiles\\ab12.default"),
                 (const char*)help.GetFirefoxDir(0, "", 0));
    // The third argument switches the base from roaming (0) to local data (1); the relative part
    // stays the same.
    EXPECT_STREQ((const char*)(LocalAppData() + "\\Mozilla\\Firefox\\Profiles\\ab12.default"),
                 (const char*)help.GetFirefoxDir(0, "", 1));
}

TEST_F(HelpFolders, FirefoxAbsoluteProfileIsTakenAsItStands)
{
    CString elsewhere = AppData() + "\\ElsewhereProfile\\ff";
    // The absolute Path ends in a backslash, which the result drops. The same path comes back for
    // base 0 and 1, because an absolute profile ignores the base.
    Seed(FirefoxIni(), "[Profile0]\r\nName=default\r\nIsRelative=0\r\nPath=" + elsewhere + "\\\r\n");
    EXPECT_STREQ((const char*)elsewhere, (const char*)help.GetFirefoxDir(0, "", 0));
    EXPECT_STREQ((const char*)elsewhere, (const char*)help.GetFirefoxDir(0, "", 1));
}

TEST_F(HelpFolders, OddFirefoxProfilesGiveNoFolder)
{
    // No profiles.ini, no Profile0, an empty Path, a way out of the Firefox
    // folder, an "absolute" profile that is not absolute, a profile named
    // with a character the code page lacks (never its look-alike).
    EXPECT_STREQ("", (const char*)help.GetFirefoxDir(0, "", 0));
    const char* const inis[] = {
        "[Profile1]\r\nPath=Profiles/x\r\n",
        "[Profile0]\r\nIsRelative=1\r\nPath=\r\n",
        "[Profile0]\r\nIsRelative=1\r\nPath=../../..\r\n",
        "[Profile0]\r\nIsRelative=1\r\nPath=C:\\Windows\r\n",
        "[Profile0]\r\nIsRelative=0\r\nPath=Profiles/x\r\n",
        "\xEF\xBB\xBF[Profile0]\r\nIsRelative=1\r\nPath=Profiles/\xC5\x81\xC3\xB3"
        "d\xC5\xBA\r\n",
    };
    // Each ini overwrites the previous one in the same file, so every case is judged alone, and
    // both bases must refuse it.
    for (const char* ini : inis) {
        Seed(FirefoxIni(), ini);
        EXPECT_STREQ("", (const char*)help.GetFirefoxDir(0, "", 0)) << ini;
        EXPECT_STREQ("", (const char*)help.GetFirefoxDir(0, "", 1)) << ini;
    }
}

TEST_F(HelpFolders, NetscapeProfileChosenByExactDisplayName)
{
    // UTF-8: the first name holds characters the code page lacks, and is
    // never taken for its look-alike.
    Seed(NetscapeIni(), "\xEF\xBB\xBF[Profile0]\r\nDisplayName=\xC5\x81\xC3\xB3"
                        "d\xC5\xBA\r\nPath=Profiles\\lodz\r\n"
                        "[Profile1]\r\nDisplayName=Work\r\nPath=Profiles\\work\r\n"
                        "[Profile2]\r\nDisplayName=Home\r\nPath=Profiles\\home\r\n"
                        "[Profile3]\r\nDisplayName=50%s off\r\nPath=Profiles\\odd\r\n");
    const std::wstring lodz = L"\u0141\u00f3d\u017a";
    // Matching is exact. The ANSI form of the wide name matches no profile, not even the UTF-8
    // one, and lower-case home misses Home.
    EXPECT_STREQ("", (const char*)help.GetFirefoxDir(1, NarrowToAnsi(lodz.c_str(), (int)lodz.size()), 0));
    CString base = AppData() + "\\Netscape\\NSB\\";
    // A Netscape Path without IsRelative is joined below the NSB folder with its backslashes kept.
    EXPECT_STREQ((const char*)(base + "Profiles\\home"), (const char*)help.GetFirefoxDir(1, "Home", 0));
    EXPECT_STREQ((const char*)(base + "Profiles\\work"), (const char*)help.GetFirefoxDir(7, "Work", 1));
    // A display name holding %s is compared as plain text and finds its profile.
    EXPECT_STREQ((const char*)(base + "Profiles\\odd"), (const char*)help.GetFirefoxDir(1, "50%s off", 0));
    EXPECT_STREQ("", (const char*)help.GetFirefoxDir(1, "home", 0));
    EXPECT_STREQ("", (const char*)help.GetFirefoxDir(1, "Nobody", 0));
}

TEST(HelpSecurity, SidTexts)
{
    CHelpFunctions help;
    // LocalSystem is the NT authority (5) with the single sub-authority 18, so GetSidString writes
    // S-1-5-18 into the caller's SID_STRING_SIZE buffer.
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID system = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&nt, 1, SECURITY_LOCAL_SYSTEM_RID, 0, 0, 0, 0, 0, 0, 0, &system));
    char text[SID_STRING_SIZE] = "";
    help.GetSidString(system, text);
    EXPECT_STREQ("S-1-5-18", text);
    FreeSid(system);

    void* user = nullptr;
    // GetUserSid returns 1 and a SID on the process heap that the caller frees with HeapFree. Its
    // text is expected to begin with the NT authority prefix.
    ASSERT_EQ(1, help.GetUserSid(&user));
    ASSERT_TRUE(user != nullptr);
    EXPECT_TRUE(IsValidSid(user));
    help.GetSidString(user, text);
    EXPECT_EQ(0, strncmp(text, "S-1-5-", 6)) << text;
    HeapFree(GetProcessHeap(), 0, user);
}

TEST(HelpSecurity, NewDaclReachesEveryKeyOfTheTree)
{
    CHelpFunctions help;
    pirt_test::CScratchRegKey scratch("BrowsersSecurity");
    CString top = scratch.Path() + "\\Top";
    CString leaf = top + "\\Child\\Grandchild";
    CRegKeyHandle key;
    // The key is made three levels deep so the recursive apply can be checked at every level. The
    // handle is closed before the security is changed.
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_CURRENT_USER, leaf, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Receive(), nullptr));
    key.Close();

    void* user = nullptr;
    ASSERT_EQ(1, help.GetUserSid(&user));
    SECURITY_DESCRIPTOR descriptor;
    ACL* acl = nullptr;
    // CreateNewSD fills the caller's descriptor and hands back the heap ACL it points to, so acl
    // is freed only after the last use of descriptor.
    ASSERT_EQ(1, help.CreateNewSD(user, &descriptor, &acl));
    ASSERT_TRUE(acl != nullptr);
    EXPECT_EQ(2, acl->AceCount);

    // A last argument of 1 applies the descriptor to the key and each subkey below it; a null path
    // or a missing key returns 0.
    EXPECT_EQ(1, help.RegSetPrivilege(HKEY_CURRENT_USER, top, &descriptor, 1));
    EXPECT_EQ(0, help.RegSetPrivilege(HKEY_CURRENT_USER, nullptr, &descriptor, 1));
    EXPECT_EQ(0, help.RegSetPrivilege(HKEY_CURRENT_USER, scratch.Path() + "\\Missing", &descriptor, 0));

    const CString keys[] = {top, top + "\\Child", leaf};
    for (const CString& path : keys) {
        BYTE* old = nullptr;
        // GetOldSD returns each key's current descriptor in a heap buffer the caller frees. A
        // grandchild showing the two-entry DACL, with the user first holding full key access,
        // proves the recursion reached the bottom.
        ASSERT_EQ(1, help.GetOldSD(HKEY_CURRENT_USER, path, &old)) << (const char*)path;
        ASSERT_TRUE(old != nullptr);
        BOOL present = FALSE, defaulted = FALSE;
        ACL* dacl = nullptr;
        ASSERT_TRUE(GetSecurityDescriptorDacl(old, &present, &dacl, &defaulted));
        ASSERT_TRUE(present && dacl != nullptr) << (const char*)path;
        ASSERT_EQ(2, dacl->AceCount) << (const char*)path;
        ACCESS_ALLOWED_ACE* ace = nullptr;
        ASSERT_TRUE(GetAce(dacl, 0, (void**)&ace));
        EXPECT_TRUE(EqualSid(&ace->SidStart, user));
        EXPECT_EQ((DWORD)KEY_ALL_ACCESS, ace->Mask);
        HeapFree(GetProcessHeap(), 0, old);
    }
    BYTE* none = nullptr;
    // A missing key returns 0 and leaves the output null, so there is nothing to free.
    EXPECT_EQ(0, help.GetOldSD(HKEY_CURRENT_USER, scratch.Path() + "\\Missing", &none));
    EXPECT_TRUE(none == nullptr);

    HeapFree(GetProcessHeap(), 0, acl);
    HeapFree(GetProcessHeap(), 0, user);
}
