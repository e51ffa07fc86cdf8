// Paths, folder utilities, message pump, INI reads and first-run seeding.
#include <gtest/gtest.h>
#include "fw/handle.h"
#include "pirt.h"
#include "testsupport.h"
#include "sortsettings.h"
#include <memory>

using namespace pirt_test;

namespace {

// True only when the path exists and is a directory. INVALID_FILE_ATTRIBUTES has every bit set,
// the directory bit included, so it must be ruled out before the bit test.
bool IsFolder(const char* path)
{
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Returns the file's bytes unchanged as a std::string, so content checks compare exactly what was
// written.
std::string ReadText(const char* path)
{
    std::vector<char> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Reads with an empty default, so a missing key and an empty value both come back as "". The
// 512-byte buffer limits how much of a value is read.
CString IniValue(const char* file, const char* section, const char* key)
{
    char buffer[512] = "";
    GetPrivateProfileStringA(section, key, "", buffer, sizeof(buffer), file);
    return CString(buffer);
}

// A program folder of our own making: skel and languages as a test needs.
class FakeProgramFolder
{
public:
    // Builds skel\config with a suite INI holding one setting, plus an empty languages folder. No
    // language file exists until AddLanguage is called, which the no-language tests rely on.
    explicit FakeProgramFolder(const char* name) : folder(name)
    {
        folder.MakeFolder("skel\\config");
        folder.MakeFolder("languages");
        WriteFileText(folder("skel\\config\\Pirt.ini"), "[Pirt]\r\nOverwritePasses=10\r\n");
    }
    // Only the file's presence matters for seeding, so a minimal Information section is enough.
    void AddLanguage(const char* name)
    {
        WriteFileText(folder(CString("languages\\") + name + ".lng"), "[Information]\r\nLanguage=x\r\n");
    }
    // The path a language file has or would have, whether or not it was written; tests compare it
    // with the stored LngPath.
    CString Language(const char* name) const { return folder(CString("languages\\") + name + ".lng"); }
    CScratchFolder folder;
};

// The seeded suite INI under the data root, where seeding records Language and LngPath.
CString SuiteIni() { return GetDataRoot() + "\\config\\Pirt.ini"; }

} // namespace

// Each path helper must agree with the test support's own view of the program and application-data
// folders. The data root lies two levels below the latter.
TEST(Paths, ProgramAndDataFolders)
{
    EXPECT_STREQ(ProgramFolder(), GetAppPath());
    EXPECT_STREQ(AppDataFolder(), GetAppDataPath());
    EXPECT_STREQ(AppDataFolder() + "\\Zex\\Ulmoro", GetDataRoot());
    // Compared word for word, since the seeding tests below expect this same text in their message
    // box.
    EXPECT_STREQ("No language files found. Please reinstall Zex Ulmora", GetNoLanguageMessage());
}

// Gives 1 only for an existing regular file. A folder, a missing name, an empty string and a null
// pointer all give 0.
TEST(Paths, FileExistsOnlyForFiles)
{
    CScratchFolder folder("exists");
    WriteFileText(folder("a.txt"), "x");
    EXPECT_EQ(1, FileExists(folder("a.txt")));
    EXPECT_EQ(0, FileExists(folder.Path()));
    EXPECT_EQ(0, FileExists(folder("missing.txt")));
    EXPECT_EQ(0, FileExists(""));
    EXPECT_EQ(0, FileExists(nullptr));
}

TEST(Paths, RemoveTrailingBackslashDropsOneAfterTrimming)
{
    CString a("C:\\a\\ \t");
    RemoveTrailingBackslash(a);
    EXPECT_STREQ("C:\\a", a);
    CString b("C:\\a\\\\");
    RemoveTrailingBackslash(b);
    EXPECT_STREQ("C:\\a\\", b);
    CString c("");
    RemoveTrailingBackslash(c);
    EXPECT_STREQ("", c);
}

TEST(Folders, CreateFullPathCreatesEveryMissingLevel)
{
    CScratchFolder folder("fullpath");
    // The trailing backslash must not stop either level from being made. The second call returns 1
    // because levels that already exist count as success.
    const CString target = folder("one\\two\\");
    EXPECT_EQ(1, CreateFullPath(target));
    EXPECT_TRUE(IsFolder(folder("one\\two")));
    EXPECT_EQ(1, CreateFullPath(target));

    // A file in the way stops at that level.
    WriteFileText(folder("file"), "x");
    // "file" is a regular file, so "file\\below" cannot be a folder: the call returns 0 and
    // nothing is made beneath it.
    EXPECT_EQ(0, CreateFullPath(folder("file\\below\\deeper")));
    EXPECT_FALSE(IsFolder(folder("file\\below")));
}

TEST(Folders, CreateFullPathTakesServerAndShareAsRoot)
{
    // "\\.\T:\" has the form of a server and share; below it the path is an
    // ordinary one, so only a root taken whole makes the creation work.
    CScratchFolder folder("uncroot");
    // The path becomes "\\\\.\\" followed by the scratch path. Everything after that
    // server-and-share-shaped root is ordinary folders to create.
    const CString unc = CString("\\\\.\\") + folder("a\\b");
    EXPECT_EQ(1, CreateFullPath(unc));
    EXPECT_TRUE(IsFolder(folder("a\\b")));
    // A path that is only a server and share, with nothing below it to create, still returns 1.
    EXPECT_EQ(1, CreateFullPath("\\\\server\\share"));
}

// The source mixes plain files, a nested folder chain and dot-named entries, and the destination
// already holds an older a.txt.
TEST(Folders, CopyFolderCopiesTreeAndSkipsDotNames)
{
    CScratchFolder folder("copy");
    folder.MakeFolder("src\\sub\\deeper");
    folder.MakeFolder("src\\.hiddendir");
    WriteFileText(folder("src\\a.txt"), "a");
    WriteFileText(folder("src\\b.dat"), "b");
    WriteFileText(folder("src\\.hidden"), "h");
    WriteFileText(folder("src\\sub\\deeper\\c.txt"), "c");
    WriteFileText(folder("src\\.hiddendir\\d.txt"), "d");
    folder.MakeFolder("dst");
    WriteFileText(folder("dst\\a.txt"), "old");

    // With recursion on, no filter, no stop event and a final argument of 1, the existing a.txt is
    // replaced.
    EXPECT_EQ(1, CopyFolder(folder("src"), folder("dst"), 1, nullptr, nullptr, 1));
    EXPECT_EQ("a", ReadText(folder("dst\\a.txt"))); // overwritten
    EXPECT_EQ("b", ReadText(folder("dst\\b.dat")));
    EXPECT_EQ("c", ReadText(folder("dst\\sub\\deeper\\c.txt")));
    // Both the dot-named file and the dot-named folder are left out.
    EXPECT_EQ(0, FileExists(folder("dst\\.hidden")));
    EXPECT_FALSE(IsFolder(folder("dst\\.hiddendir")));

    // A filter limits the files of the top folder; sub-folders come whole.
    EXPECT_EQ(1, CopyFolder(folder("src"), folder("filtered"), 1, "*.txt", nullptr, 0));
    // The "*.txt" filter drops b.dat from the top folder, yet c.txt still arrives through the
    // sub-folders.
    EXPECT_EQ(1, FileExists(folder("filtered\\a.txt")));
    EXPECT_EQ(0, FileExists(folder("filtered\\b.dat")));
    EXPECT_EQ(1, FileExists(folder("filtered\\sub\\deeper\\c.txt")));

    // Without recursion, only the files.
    EXPECT_EQ(1, CopyFolder(folder("src"), folder("flat"), 0, nullptr, nullptr, 0));
    // With recursion off, the top-level files are copied but no sub-folder is made.
    EXPECT_EQ(1, FileExists(folder("flat\\b.dat")));
    EXPECT_FALSE(IsFolder(folder("flat\\sub")));
}

TEST(Folders, CopyFolderFailsOnStopOrMissingSource)
{
    CScratchFolder folder("copystop");
    folder.MakeFolder("src");
    WriteFileText(folder("src\\a.txt"), "a");

    // The manual-reset event is created already signalled, so the stop is set before copying
    // starts. CopyFolder returns 0 and copies nothing.
    CHandle stop(CreateEventA(nullptr, TRUE, TRUE, nullptr));
    EXPECT_EQ(0, CopyFolder(folder("src"), folder("dst"), 1, nullptr, stop, 0));
    EXPECT_EQ(0, FileExists(folder("dst\\a.txt")));
    stop.Close();

    // A missing source also gives 0.
    EXPECT_EQ(0, CopyFolder(folder("missing"), folder("dst2"), 1, nullptr, nullptr, 0));
}

namespace {
// Counts WM_APP+1 deliveries and is reset before each check.
int g_dispatched = 0;
// Everything is passed on to DefWindowProcA, so creating and destroying the window work as usual.
LRESULT CALLBACK CountingProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_APP + 1)
        ++g_dispatched;
    return DefWindowProcA(wnd, msg, wp, lp);
}
} // namespace

TEST(MessagePump, DispatchesWaitingMessagesAndKeepsQuit)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "PirtCountingWindow";
    // The result is ignored. Registering the class again in the same process fails, but the
    // earlier class stays usable.
    RegisterClassA(&wc);
    HWND wnd = CreateWindowExA(0, "PirtCountingWindow", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(wnd != nullptr);

    g_dispatched = 0;
    PostMessageA(wnd, WM_APP + 1, 0, 0);
    PostMessageA(wnd, WM_APP + 1, 0, 0);
    // A single call drains both posted messages.
    ProcessMsgLoop();
    EXPECT_EQ(2, g_dispatched);

    // A quit met by the pump must still reach the program's own loop.
    PostMessageA(wnd, WM_APP + 1, 0, 0);
    // The quit is posted after the third message, so the pump reaches it during the same pass.
    PostQuitMessage(7);
    ProcessMsgLoop();
    EXPECT_EQ(3, g_dispatched);
    MSG msg;
    // After the pump the quit is still queued with its exit code, 7, in wParam. The pump must not
    // swallow it.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7, (int)msg.wParam);

    DestroyWindow(wnd);
}

namespace {

// The edit control's own procedure, saved when it is replaced; both subclass procedures forward to
// it.
WNDPROC g_editProc = nullptr;
// Held as wide text so the ANSI and wide cases compare the same way.
std::wstring g_subclassSawText;
// Hook calls for the two tested messages. Any nonzero count means a send went through the hooked
// path.
int g_hookSaw = 0;

// For a wide procedure lParam is wide text. WM_APP+2 is answered with 42 and not forwarded, so
// that return value proves the subclass was reached.
LRESULT CALLBACK SubclassW(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT)
        g_subclassSawText = (const wchar_t*)lParam;
    if (message == WM_APP + 2)
        return 42;
    return CallWindowProcW(g_editProc, wnd, message, wParam, lParam);
}

// The ANSI text is widened before it is stored, so both cases are compared against WidenAnsi.
LRESULT CALLBACK SubclassA(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT)
        g_subclassSawText = WidenAnsi((const char*)lParam);
    if (message == WM_APP + 2)
        return 42;
    return CallWindowProcA(g_editProc, wnd, message, wParam, lParam);
}

// The CWPSTRUCT carries the sent message. Only HC_ACTION calls for the two tested messages are
// counted, and every call is passed down the chain.
LRESULT CALLBACK CountingHook(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* sent = (const CWPSTRUCT*)lParam;
    if (code == HC_ACTION && (sent->message == WM_SETTEXT || sent->message == WM_APP + 2))
        ++g_hookSaw;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

// A control subclassed by an ANSI or a wide procedure: the send reaches that
// procedure (with the text converted for a wide one) and the control's own
// behind it, while the thread's call-window hook sees nothing.
TEST(SendPastHooks, ReachesTheSubclassedProcedureAndNotTheHook)
{
    const struct
    {
        const char* name;
        bool wide;
    } cases[] = {{"ANSI subclass", false}, {"wide subclass", true}};
    for (const auto& c : cases) {
        HWND edit = CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, GetModuleHandleA(nullptr),
                                    nullptr);
        ASSERT_TRUE(edit != nullptr) << c.name;
        // Setting the procedure through the W or A function decides whether the window is treated
        // as wide. That is why the ANSI text sent below reaches the wide subclass already
        // converted.
        g_editProc = c.wide ? (WNDPROC)SetWindowLongPtrW(edit, GWLP_WNDPROC, (LONG_PTR)SubclassW)
                            : (WNDPROC)SetWindowLongPtrA(edit, GWLP_WNDPROC, (LONG_PTR)SubclassA);
        g_subclassSawText.clear();
        g_hookSaw = 0;
        // The hook is installed after subclassing and only for this thread, so it would see any
        // send that went the ordinary way.
        HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, CountingHook, nullptr, GetCurrentThreadId());
        ASSERT_TRUE(hook != nullptr);
        // 42 can only come from the subclass procedure.
        EXPECT_EQ(42, (int)SendPastHooks(edit, WM_APP + 2, 0, 0)) << c.name;
        EXPECT_TRUE(SendPastHooks(edit, WM_SETTEXT, 0, (LPARAM)"r\xe9sum\xe9")) << c.name;
        // The hook is removed before the checks, so a failing check does not leave it installed.
        UnhookWindowsHookEx(hook);
        EXPECT_EQ(0, g_hookSaw) << c.name;
        EXPECT_EQ(WidenAnsi("r\xe9sum\xe9"), g_subclassSawText) << c.name;
        // The control's text proves the message also reached the edit's own procedure behind the
        // subclass.
        char text[32] = "";
        GetWindowTextA(edit, text, sizeof(text));
        EXPECT_STREQ("r\xe9sum\xe9", text) << c.name;
        DestroyWindow(edit);
    }
}

TEST(Settings, IniReads)
{
    ResetDataRoots();
    // Asking for the path seeds the profile, so the file must already exist before any value is
    // written.
    const CString ini = GetIniPath(INI_BRISVANE);
    ASSERT_EQ(1, FileExists(ini));
    const std::string longValue(300, 'v');
    WritePrivateProfileStringA("T", "Yes", "yes", ini);
    WritePrivateProfileStringA("T", "Capital", "Yes", ini);
    // A quoted value with a trailing space inside the quotes.
    WritePrivateProfileStringA("T", "Blank", "\"yes \"", ini);
    WritePrivateProfileStringA("T", "Percent", "100%% done", ini);
    WritePrivateProfileStringA("T", "Format", "%s %d %n %%%", ini);
    WritePrivateProfileStringA("T", "Long", longValue.c_str(), ini);

    // Only the exact lowercase "yes" counts as 1. "Yes", the quoted "yes " and a missing key all
    // give 0.
    EXPECT_EQ(1, GetIniBool("T", "Yes", INI_BRISVANE));
    EXPECT_EQ(0, GetIniBool("T", "Capital", INI_BRISVANE));
    EXPECT_EQ(0, GetIniBool("T", "Blank", INI_BRISVANE));
    EXPECT_EQ(0, GetIniBool("T", "Absent", INI_BRISVANE));

    // A stored "%%" reads back as a single "%".
    EXPECT_STREQ("100% done", GetIniString("T", "Percent", INI_BRISVANE));
    // Stored text is never a printf format: everything but "%%" stays as is.
    EXPECT_STREQ("%s %d %n %%", GetIniString("T", "Format", INI_BRISVANE));
    // The 300-character value comes back as its first 254 characters.
    EXPECT_STREQ(CString(longValue.substr(0, 254).c_str()), GetIniString("T", "Long", INI_BRISVANE));
    EXPECT_STREQ("", GetIniString("T", "Absent", INI_BRISVANE));

    // These two are inverses on these inputs: "%%" and "%" map onto each other.
    EXPECT_STREQ("a%b", UnescapePercent("a%%b"));
    EXPECT_STREQ("a%%b", EscapePercent("a%b"));
}

TEST(Seeding, FreshProfileIsSeededOnFirstRequest)
{
    ResetDataRoots();
    // On a fresh data root, this first request is what triggers seeding.
    const CString path = GetIniPath(INI_FARNOCH);
    EXPECT_STREQ(GetDataRoot() + "\\config\\Farnoch.ini", path);

    // Every file of the shipped skeleton arrived.
    const char* files[] = {"Pirt.ini", "Farnoch.ini", "Holberin.ini", "Plimvet.ini", "Brisvane.ini"};
    // Each of the five skeleton files must be present.
    for (const char* f : files)
        EXPECT_EQ(1, FileExists(GetDataRoot() + "\\config\\" + f)) << f;

    // The expected language follows the user's own language ID, so the test holds under any
    // locale.
    const bool german = IsGermanLangId(GetUserDefaultLangID()) != 0;
    EXPECT_STREQ(german ? "German" : "English", IniValue(SuiteIni(), "Pirt", "Language"));
    EXPECT_STREQ(GetAppPath() + (german ? "\\languages\\German.lng" : "\\languages\\English.lng"), GetLngPath());
}

TEST(Seeding, LanguageFollowsLocaleAndAvailableFiles)
{
    // Five IDs are accepted. 1033 and 6151 are refused, so the check is not satisfied by any ID
    // that merely shares some bits.
    EXPECT_EQ(1, IsGermanLangId(1031));
    EXPECT_EQ(1, IsGermanLangId(2055));
    EXPECT_EQ(1, IsGermanLangId(3079));
    EXPECT_EQ(1, IsGermanLangId(4103));
    EXPECT_EQ(1, IsGermanLangId(5127));
    EXPECT_EQ(0, IsGermanLangId(1033));
    EXPECT_EQ(0, IsGermanLangId(6151));

    FakeProgramFolder program("seedlang");
    program.AddLanguage("English");
    program.AddLanguage("German");

    ResetDataRoots();
    // With both files present, 3079 picks German, and LngPath names the file inside the program
    // folder.
    SeedUserData(program.folder.Path(), 3079);
    EXPECT_STREQ("German", IniValue(SuiteIni(), "Pirt", "Language"));
    EXPECT_STREQ(program.Language("German"), IniValue(SuiteIni(), "Pirt", "LngPath"));

    ResetDataRoots();
    SeedUserData(program.folder.Path(), 1033);
    EXPECT_STREQ("English", IniValue(SuiteIni(), "Pirt", "Language"));
    EXPECT_STREQ(program.Language("English"), IniValue(SuiteIni(), "Pirt", "LngPath"));

    ResetDataRoots();
    // With the German file gone, the German locale 2055 falls back to English.
    DeleteFileA(program.Language("German"));
    SeedUserData(program.folder.Path(), 2055);
    EXPECT_STREQ("English", IniValue(SuiteIni(), "Pirt", "Language"));
    EXPECT_STREQ(program.Language("English"), IniValue(SuiteIni(), "Pirt", "LngPath"));
}

// The whole program under a German locale (a second run of this test with
// LC_ALL=de_AT.UTF-8) gets German; any other locale English.
TEST(SeedingLocale, UserLocaleChoosesTheLanguage)
{
    // The ID is checked only in the run whose environment asks for that locale.
    const char* lcAll = getenv("LC_ALL");
    if (lcAll != nullptr && strncmp(lcAll, "de_AT", 5) == 0) {
        EXPECT_EQ(3079, GetUserDefaultLangID());
    }

    ResetDataRoots();
    // Called only to trigger seeding; the returned path is not needed.
    GetIniPath(INI_PIRT);
    const bool german = IsGermanLangId(GetUserDefaultLangID()) != 0;
    EXPECT_STREQ(german ? "German" : "English", IniValue(SuiteIni(), "Pirt", "Language"));
    // The string is read from whichever language file seeding chose, so it shows that the choice
    // took effect.
    EXPECT_STREQ(german ? "Gel\xf6scht:" : "Deleted:", GetLngString("General", "24060"));
}

TEST(Seeding, NoLanguageFileShowsOneUnownedMessage)
{
    FakeProgramFolder program("seednolang");
    ResetDataRoots();
    // Answers each message box with IDOK and records it, so seeding does not block.
    CDialogCatcher catcher(IDOK);
    SeedUserData(program.folder.Path(), 1033);
    ASSERT_TRUE(catcher.WaitFor(1));
    std::vector<CDialogCatcher::Caught> boxes = catcher.Boxes();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_STREQ("Error", boxes[0].caption);
    EXPECT_STREQ("No language files found. Please reinstall Zex Ulmora", boxes[0].text);
    // No window exists on this thread here, so the box has no owner.
    EXPECT_TRUE(boxes[0].owner == nullptr);
    // The skeleton was copied all the same, and no choice was written.
    EXPECT_EQ(1, FileExists(SuiteIni()));
    // LngPath stays empty because no language was chosen.
    EXPECT_STREQ("", IniValue(SuiteIni(), "Pirt", "LngPath"));
}

TEST(Seeding, NoLanguageFileClosesTheThreadsMainWindow)
{
    FakeProgramFolder program("seednolangmain");
    ResetDataRoots();
    // A visible top-level window on this thread, standing in for the thread's main window.
    HWND main = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(main != nullptr);
    CDialogCatcher catcher(IDOK);
    SeedUserData(program.folder.Path(), 1033);
    ASSERT_TRUE(catcher.WaitFor(1));
    // The box is owned by that window, and the window is gone afterwards.
    EXPECT_TRUE(catcher.Boxes()[0].owner == main);
    EXPECT_FALSE(IsWindow(main));
    // Removed here only if it survived, so it cannot affect later tests.
    if (IsWindow(main))
        DestroyWindow(main);
}

TEST(Seeding, ReseedingKeepsUserFilesAndLanguageChoice)
{
    FakeProgramFolder program("seedkeep");
    program.AddLanguage("English");
    program.AddLanguage("German");
    // The skeleton's value here is one the user will change.
    WriteFileText(program.folder("skel\\config\\Brisvane.ini"), "[Preferences]\r\nA=skeleton\r\n");
    // A nested plug-ins tree checks that skeleton sub-folders are copied at any depth.
    program.folder.MakeFolder("skel\\plug-ins\\deep\\deeper");
    WriteFileText(program.folder("skel\\plug-ins\\deep\\deeper\\x.dorv"), "[General]\r\n");

    ResetDataRoots();
    SeedUserData(program.folder.Path(), 1031);
    EXPECT_EQ(1, FileExists(GetDataRoot() + "\\plug-ins\\deep\\deeper\\x.dorv"));
    const CString brisvane = GetDataRoot() + "\\config\\Brisvane.ini";
    WritePrivateProfileStringA("Preferences", "A", "user", brisvane);

    // Seeding again (as for a missing config file) with another locale.
    SeedUserData(program.folder.Path(), 1033);
    // Reseeding leaves the user's edit in place and keeps German despite the 1033 locale.
    EXPECT_STREQ("user", IniValue(brisvane, "Preferences", "A"));
    EXPECT_STREQ("German", IniValue(SuiteIni(), "Pirt", "Language"));

    // The program folder moved: the chosen language comes from its new place,
    // whatever the locale; a stored name that is a path names no language.
    const struct
    {
        const char* language;
        const char* chosen;
    } moves[] = {{"..\\languages\\German", "English"}, {"German", "German"}};
    for (const auto& m : moves) {
        WritePrivateProfileStringA("Pirt", "Language", m.language, SuiteIni());
        // LngPath points at a location that does not exist, so the path must be rebuilt from the
        // program folder.
        WritePrivateProfileStringA("Pirt", "LngPath", program.folder("moved\\German.lng"), SuiteIni());
        SeedUserData(program.folder.Path(), 1033);
        EXPECT_STREQ(m.chosen, IniValue(SuiteIni(), "Pirt", "Language")) << m.language;
        EXPECT_STREQ(program.Language(m.chosen), IniValue(SuiteIni(), "Pirt", "LngPath")) << m.language;
    }

    // A choice naming a file that is gone is made again.
    DeleteFileA(program.Language("German"));
    // Locale 1031 alone would choose German, but the file is gone, so English is chosen and
    // stored.
    SeedUserData(program.folder.Path(), 1031);
    EXPECT_STREQ("English", IniValue(SuiteIni(), "Pirt", "Language"));
    EXPECT_STREQ(program.Language("English"), IniValue(SuiteIni(), "Pirt", "LngPath"));
}

// A program folder that cannot be found (a module path too long to read) has
// nothing to offer: its skeleton and languages are not looked for at the
// root of the current drive instead.
TEST(Seeding, AnUnknownProgramFolderOffersNothing)
{
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, current);
    const CString root = CString(current).Left(3);
    // These asserts abort if the folders already exist, so the cleanup below never removes folders
    // this test did not make.
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(root + "skel"));
    ASSERT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(root + "languages"));
    // A decoy skeleton and language file at the drive root, which seeding must not pick up.
    CreateFullPath(root + "skel\\config");
    CreateFullPath(root + "languages");
    WriteFileText(root + "skel\\config\\Pirt.ini", "[Pirt]\r\nOverwritePasses=3\r\n");
    WriteFileText(root + "languages\\English.lng", "[Information]\r\nLanguage=English\r\n");

    ResetDataRoots();
    {
        CDialogCatcher catcher(IDOK);
        // An empty program folder: exactly one box is expected.
        SeedUserData("", 1033);
        EXPECT_TRUE(catcher.WaitFor(1));
    }
    // Nothing from the decoy skeleton or decoy language file was copied.
    EXPECT_STREQ("", IniValue(SuiteIni(), "Pirt", "OverwritePasses"));
    EXPECT_STREQ("", IniValue(SuiteIni(), "Pirt", "LngPath"));
    DeleteTree(root + "skel");
    DeleteTree(root + "languages");
}

TEST(Seeding, SkeletonWithoutSuiteIniDoesNotRecurse)
{
    FakeProgramFolder program("seednosuite");
    program.AddLanguage("English");
    DeleteFileA(program.folder("skel\\config\\Pirt.ini"));
    DeleteTree(program.folder("skel\\config"));
    WriteFileText(program.folder("skel\\other.txt"), "x");

    ResetDataRoots();
    SeedUserData(program.folder.Path(), 1033);
    EXPECT_EQ(1, FileExists(GetDataRoot() + "\\other.txt"));
    EXPECT_STREQ("English", IniValue(SuiteIni(), "Pirt", "Language"));
}

// Indexes 11 and -1 give the config folder without a file name.
TEST(Seeding, IndexOutsideTheTableNamesTheConfigFolderWithoutSeeding)
{
    ResetDataRoots();
    EXPECT_STREQ(GetDataRoot() + "\\config", GetIniPath(11));
    EXPECT_STREQ(GetDataRoot() + "\\config", GetIniPath(-1));
    // No seeding happened: the data root was not even created.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(GetDataRoot()));
    EXPECT_STREQ(GetDataRoot() + "\\config\\Tarnel.ini", GetIniPath(INI_TARNEL));
}

// With no usable application-data folder nothing is built on "": no config
// file, INI write, sort setting or log record lands at the root of the
// current drive or in the current folder, and the user is told once. The
// shell's answer is replaced by each spelling of "no folder".
TEST(Seeding, NoApplicationDataFolderWritesNothing)
{
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, current);
    const CString root = CString(current).Left(3);
    // Each probe replaces the shell's answer for the application-data folder.
    struct Probe
    {
        const char* name;
        AppDataProbe probe;
    };
    // None of these is an absolute path: one is empty, one relative and one drive-relative.
    const Probe probes[] = {
        {"empty", [] { return CString(); }},
        {"relative", [] { return CString("pirtnoappdata"); }},
        {"drive-relative", [] { return CString("C:pirtnoappdata"); }},
    };
    for (const Probe& p : probes) {
        SetAppDataProbe(p.probe);
        {
            // The catcher is scoped to the probe, so boxes are counted for each probe separately.
            CDialogCatcher catcher(IDOK);
            // Every path helper answers "" and builds nothing on the bad answer.
            EXPECT_STREQ("", GetAppDataPath()) << p.name;
            EXPECT_STREQ("", GetDataRoot()) << p.name;
            EXPECT_STREQ("", GetUserDataFolder("\\Zex\\Ulmoro\\plug-ins")) << p.name;
            EXPECT_STREQ("", GetIniPath(INI_BRISVANE)) << p.name;
            EXPECT_STREQ("", GetIniPath(INI_PIRT)) << p.name;
            // The INI write reports failure.
            EXPECT_EQ(0, WriteIniString("Window", "SortedCol", "3", INI_BRISVANE)) << p.name;
            // The sort-setting and log writes give no result; the folder scan below shows that
            // they landed nowhere.
            WriteSortSettings(INI_BRISVANE, TRUE, 2);
            CLogFile log;
            log.SetStandardLocation();
            log.WriteEntry("nowhere");
            EXPECT_TRUE(catcher.WaitFor(1)) << p.name;
            // Waiting gives any further boxes time to appear, so a count of exactly one shows the
            // user was told only once.
            Sleep(300);
            EXPECT_EQ(1u, catcher.Boxes().size()) << p.name;
        }
        // The real probe is restored before scanning, so the scan and later tests use the real
        // folder.
        SetAppDataProbe(nullptr);
        // The places a path built on an empty or relative folder would create, at the drive root
        // or in the current folder.
        for (const CString& made : {root + "Zex", root + "Talvery", CString(current) + "\\Zex",
                                    CString(current) + "\\pirtnoappdata", root + "pirtnoappdata"})
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(made)) << made << " after " << p.name;
    }
    // After the probes, the real application-data folder is reported again.
    EXPECT_STREQ(AppDataFolder(), GetAppDataPath());
}
