// The operations on files, folders, the clipboard and the recycle bin, run on
// traces seeded in the test prefix.
#include "systemtest.h"
#include "fw/handle.h"
#include "SystemRegistryKey.h"
#include "SystemTestSeam.h"
#include "services.h"

#include <shellapi.h>
#include <shlobj.h>

using namespace systemtest;
using pirt_test::CReportHost;
using pirt_test::CScratchFolder;
using pirt_test::WriteFileText;

namespace {

// Returns the temp folder as GetTempPathA resolves it from the current environment, not the raw
// TMP text. The rows are compared against this spelling. If the call fails, the buffer stays ""
// and the result is empty.
CString TempPath()
{
    char buffer[MAX_PATH + 1] = "";
    GetTempPathA(sizeof(buffer), buffer);
    return CString(buffer);
}

// The deleted paths are gone, each with its done row in this order and one
// progress step; the kept ones are still there.
void ExpectOnlyDeleted(const CReportHost& host, const std::vector<CString>& deleted, const std::vector<CString>& kept)
{
    for (const CString& path : deleted)
        EXPECT_FALSE(Exists(path)) << (const char*)path;
    for (const CString& path : kept)
        EXPECT_TRUE(Exists(path)) << (const char*)path;
    // The row count must equal the number of deleted paths exactly. The ASSERT stops the test
    // before RowText is asked for an index the host does not have.
    const int count = (int)deleted.size();
    ASSERT_EQ(count, host.RowCount());
    // Rows are matched by index, so the order of the deleted vector is the order the operation
    // must report in.
    for (int i = 0; i < count; i++)
        EXPECT_STREQ(Row("24060", deleted[i]), host.RowText(i));
    // One progress step per deleted item: three deleted logs give position 3. Kept items add no
    // step here.
    EXPECT_EQ(count, host.ProgressPos());
}

} // namespace

TEST(SystemTexts, EveryRowTextExistsInBothLanguages)
{
    // The rows name their items by these texts; an empty one leaves a bare blank.
    const char* keys[] = {"10120", "10180", "10200", "10220", "10240", "10500"};
    for (const char* language : {"English", "German"}) {
        CString file = pirt_test::ProgramFolder() + "\\languages\\" + language + ".lng";
        char buffer[256];
        for (const char* key : keys) {
            GetPrivateProfileStringA("Dravik", key, "", buffer, sizeof(buffer), file);
            EXPECT_STRNE("", buffer) << language << " Dravik " << key;
        }
        // The recycle-bin row names its item by this General text, not a Dravik one (see the bin
        // test below).
        GetPrivateProfileStringA("General", "24160", "", buffer, sizeof(buffer), file);
        EXPECT_STRNE("", buffer) << language << " General 24160";
    }
    // The rows below compare whole texts: they must not be blank.
    EXPECT_STRNE("", GetLngString("General", "24060"));
    EXPECT_STRNE("", Dravik("10120"));
}

namespace {
// Installed through the seam in place of the real emptying call. It sets an access-denied last
// error first, so the failure path has an error code to read.
BOOL WINAPI FailToEmpty()
{
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

// Whether another thread can open the clipboard (it cannot while this one
// holds it open).
bool OpenableElsewhere()
{
    struct Probe
    {
        // Runs on its own thread: a second opener on the same thread would not be refused, because
        // this thread may already own the clipboard.
        static DWORD WINAPI Run(LPVOID)
        {
            // With a window of its own: an open by another owner is refused.
            HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
            const bool opened = OpenClipboard(owner) != FALSE;
            if (opened)
                CloseClipboard();
            DestroyWindow(owner);
            return opened ? 1 : 0;
        }
    };
    // The probe's result comes back only through the thread's exit code: 1 when its open
    // succeeded, 0 otherwise.
    HANDLE thread = CreateThread(nullptr, 0, Probe::Run, nullptr, 0, nullptr);
    // Waits at most five seconds. If the probe has not ended by then, GetExitCodeThread reports
    // STILL_ACTIVE, which is not 1, so a hung probe counts as not openable.
    WaitForSingleObject(thread, 5000);
    DWORD opened = 0;
    GetExitCodeThread(thread, &opened);
    CloseHandle(thread);
    return opened == 1;
}
} // namespace

TEST(SystemClipboard, EmptiesAndReportsOneRow)
{
    CReportHost host;
    // Opened with the host's window as owner. EmptyClipboard then makes that window the owner,
    // which SetClipboardData needs.
    ASSERT_TRUE(OpenClipboard(host.Host()));
    EmptyClipboard();
    // Six bytes: the five letters of "trace" plus the terminating zero that CF_TEXT needs.
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 6);
    memcpy(GlobalLock(text), "trace", 6);
    GlobalUnlock(text);
    // On success the clipboard takes the memory over, so the test does not free it.
    SetClipboardData(CF_TEXT, text);
    CloseClipboard();
    ASSERT_TRUE(IsClipboardFormatAvailable(CF_TEXT));

    CSystemFunctions system;
    // Returns 1 and adds one row, named by the Dravik 10120 text rather than by any path, with
    // image 0 and a single progress step out of one.
    EXPECT_EQ(1, system.EmptyClipboardContent(host.List(), host.Progress()));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_EQ(1, host.RowCount());
    EXPECT_STREQ(Row("24060", Dravik("10120")), host.RowText(0));
    EXPECT_EQ(0, host.RowImage(0));
    EXPECT_EQ(1, host.ProgressPos());
    EXPECT_EQ(1, host.ProgressHigh());
    // The clipboard was closed again: another owner can open it.
    EXPECT_TRUE(OpenableElsewhere());
}

TEST(SystemClipboard, FailedEmptyingIsReportedAndTheClipboardClosed)
{
    CReportHost host;
    // The previous procedure is kept and restored before any ASSERT. An early return from a failed
    // assertion therefore cannot leave the failing fake installed for later tests.
    SystemEmptyClipboardProc previous = SetSystemEmptyClipboardProc(FailToEmpty);
    CSystemFunctions system;
    int result = system.EmptyClipboardContent(host.List(), host.Progress());
    SetSystemEmptyClipboardProc(previous);

    EXPECT_EQ(0, result);
    ASSERT_EQ(1, host.RowCount());
    // The failure row keeps the item name but uses the 24030 text and image 1, where the success
    // row used 24060 and image 0.
    EXPECT_STREQ(Row("24030", Dravik("10120")), host.RowText(0));
    EXPECT_EQ(1, host.RowImage(0));
    EXPECT_TRUE(OpenableElsewhere());
}

TEST(SystemRecycleBin, EmptiesTheTestRunsOwnBin)
{
    // Wine's bin is the host's XDG trash: only the test run's own may be used.
    char xdg[MAX_PATH] = "";
    // If the variable is unset, the buffer stays "" and strstr finds nothing, so the test skips
    // rather than touch a trash it does not own.
    GetEnvironmentVariableA("XDG_DATA_HOME", xdg, sizeof(xdg));
    if (strstr(xdg, "test-xdg") == nullptr)
        GTEST_SKIP() << "XDG_DATA_HOME does not point at the test run's own folder";

    CScratchFolder scratch("recycle");
    CString file = scratch("thrown away.txt");
    ASSERT_TRUE(WriteFileText(file, "trace"));
    // SHFileOperationA reads pFrom as a list ended by two zeros. The buffer has two spare
    // characters, and the second zero is written just past the copied name.
    char from[MAX_PATH + 2] = "";
    lstrcpynA(from, file, MAX_PATH);
    from[strlen(from) + 1] = '\0';
    SHFILEOPSTRUCTA op;
    memset(&op, 0, sizeof(op));
    op.wFunc = FO_DELETE;
    op.pFrom = from;
    // FOF_ALLOWUNDO sends the file to the bin instead of deleting it. The other flags keep the
    // operation from showing any dialog.
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    ASSERT_EQ(0, SHFileOperationA(&op));
    SHQUERYRBINFO info;
    memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    // A null root asks about all bins together. The item count must be above zero before the
    // emptying is meaningful.
    ASSERT_EQ(S_OK, SHQueryRecycleBinA(nullptr, &info));
    ASSERT_GT(info.i64NumItems, 0);

    CReportHost host;
    {
        // The inner scope ends this instance before the bin is queried again.
        CSystemFunctions system;
        EXPECT_EQ(1, system.EmptyRecycleBin(host.List(), host.Progress()));
    }
    ASSERT_EQ(S_OK, SHQueryRecycleBinA(nullptr, &info));
    EXPECT_EQ(0, info.i64NumItems);
    ASSERT_EQ(1, host.RowCount());
    // The done row names the bin by the General 24160 text checked above.
    EXPECT_STREQ(Row("24060", GetLngString("General", "24160")), host.RowText(0));
    EXPECT_EQ(0, host.RowImage(0));

    // An empty bin is done at once.
    CSystemFunctions system;
    // The bin is already empty, yet the result is still 1 with a done row. The row lands at index
    // 1 because the same host keeps collecting rows.
    EXPECT_EQ(1, system.EmptyRecycleBin(host.List(), host.Progress()));
    EXPECT_EQ(2, host.RowCount());
    EXPECT_EQ(0, host.RowImage(1));
}

class SystemTempFiles : public ::testing::Test
{
protected:
    // Members are initialised in declaration order, so scratch already exists when marker is built
    // from it.
    SystemTempFiles() : scratch("temp"), marker(scratch("outside.txt")) {}
    // The marker lies in the scratch folder but outside "tmp". Its surviving shows the emptying
    // stayed inside the folder TMP names.
    void SetUp() override { ASSERT_TRUE(WriteFileText(marker, "must stay")); }
    CScratchFolder scratch;
    CString marker;
    CReportHost host;
};

TEST_F(SystemTempFiles, EmptiesTheTempFolderAndWindowsTemp)
{
    CString temp = scratch.MakeFolder("tmp");
    ASSERT_TRUE(WriteFileText(temp + "\\a.tmp", "x"));
    // A nested folder with a file in it: the emptying must take whole subtrees, not only files at
    // the top.
    scratch.MakeFolder("tmp\\sub\\deeper");
    ASSERT_TRUE(WriteFileText(temp + "\\sub\\deeper\\b.tmp", "x"));
    CString windowsTemp = WindowsFolder() + "\\Temp";
    // The result is ignored because the Windows Temp folder may already exist.
    CreateDirectoryA(windowsTemp, nullptr);
    ASSERT_TRUE(WriteFileText(windowsTemp + "\\pirt-test.tmp", "x"));

    CEnvironment tmp("TMP", temp);
    // Read after TMP is set, so the expected row uses the system's own resolution of the new
    // value.
    CString reported = TempPath();
    CSystemFunctions system;
    EXPECT_EQ(1, system.DeleteWinTempFiles(host.List(), host.Progress()));

    EXPECT_FALSE(Exists(temp + "\\a.tmp"));
    // The subtree goes but the folder itself stays: only its contents are emptied.
    EXPECT_FALSE(Exists(temp + "\\sub"));
    EXPECT_TRUE(Exists(temp));
    EXPECT_FALSE(Exists(windowsTemp + "\\pirt-test.tmp"));
    EXPECT_TRUE(Exists(marker));

    // Two folders give two rows and two progress steps: first the TMP folder as reported, then
    // Windows\Temp.
    ASSERT_EQ(2, host.RowCount());
    EXPECT_STREQ(Row("24070", reported), host.RowText(0));
    EXPECT_STREQ(Row("24070", windowsTemp), host.RowText(1));
    EXPECT_EQ(0, host.RowImage(0));
    EXPECT_EQ(0, host.RowImage(1));
    EXPECT_EQ(2, host.ProgressHigh());
    EXPECT_EQ(2, host.ProgressPos());
}

// Roots, relative settings, the Windows folder and links are in the
// path-safety suite; here the folders that hold the user's own and the
// fallback when TMP and TEMP are unset.
TEST_F(SystemTempFiles, RefusesFoldersThatHoldOthers)
{
    char profile[MAX_PATH] = "";
    SHGetFolderPathA(nullptr, CSIDL_PROFILE, nullptr, 0, profile);
    char localAppData[MAX_PATH] = "";
    SHGetFolderPathA(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, localAppData);
    CString programFolder = pirt_test::ProgramFolder();
    CString profileMarker = CString(profile) + "\\pirt-temp-marker.txt";
    ASSERT_TRUE(WriteFileText(profileMarker, "x"));

    // Both views' common-files folders (a 32-bit process on 64-bit Windows
    // is given only its own), directly and by their short names.
    std::vector<CString> refused = {CString(profile), CString(localAppData) + "\\", programFolder};
    std::vector<CString> markers;
    for (const char* name : {"CommonProgramW6432", "CommonProgramFiles(x86)"}) {
        char common[MAX_PATH] = "", shortCommon[MAX_PATH] = "";
        // Variables that are unset, or that name a missing folder, are skipped, so the list holds
        // only the views this process can see.
        if (GetEnvironmentVariableA(name, common, MAX_PATH) == 0 || !Exists(common))
            continue;
        refused.push_back(common);
        // The short name is added only when it differs from the long one; otherwise it would
        // repeat a case already in the list.
        if (GetShortPathNameA(common, shortCommon, MAX_PATH) > 0 && CString(common).CompareNoCase(shortCommon) != 0)
            refused.push_back(shortCommon);
        // A marker in each common-files folder proves nothing inside it was deleted.
        markers.push_back(CString(common) + "\\pirt-temp-marker.txt");
        ASSERT_TRUE(WriteFileText(markers.back(), "x"));
    }
    for (const CString& value : refused) {
        // Each value gets its own host, so row 0 always belongs to this value's run.
        CReportHost rows;
        CEnvironment tmp("TMP", value);
        CString reported = TempPath();
        CSystemFunctions system;
        // Each refused folder makes the whole operation return 0, and its first row carries image
        // 1.
        EXPECT_EQ(0, system.DeleteWinTempFiles(rows.List(), rows.Progress())) << value;
        ASSERT_GE(rows.RowCount(), 1) << value;
        // The row names the folder in its long form.
        if (CString(reported).Find('~') < 0) {
            EXPECT_STREQ(Row("24050", reported), rows.RowText(0)) << value;
        }
        EXPECT_EQ(1, rows.RowImage(0)) << value;
    }
    {
        // Without TMP and TEMP the system falls back to the profile or the
        // Windows folder.
        CEnvironment noTmp("TMP", nullptr);
        CEnvironment noTemp("TEMP", nullptr);
        CReportHost rows;
        CString reported = TempPath();
        CSystemFunctions system;
        EXPECT_EQ(0, system.DeleteWinTempFiles(rows.List(), rows.Progress())) << reported;
        EXPECT_STREQ(Row("24050", reported), rows.RowText(0));
    }
    // The markers and a file in the program folder must all survive every refused run.
    EXPECT_TRUE(Exists(profileMarker));
    EXPECT_TRUE(Exists(marker));
    EXPECT_TRUE(Exists(programFolder + "\\languages\\English.lng"));
    for (const CString& kept : markers) {
        EXPECT_TRUE(Exists(kept)) << kept;
        // The common-files markers are removed here, since no fixture teardown knows about them.
        DeleteFileA(kept);
    }
    DeleteFileA(profileMarker);
}

// A temp folder whose name the code page cannot carry is not emptied, and
// never taken for its look-alike, which may be another account's folder.
TEST_F(SystemTempFiles, ANameTheCodePageLacksIsNotItsLookAlike)
{
    // A folder whose name has letters outside the ANSI code page, made through the wide API.
    const std::wstring named = WidenAnsi(scratch.Path()) + L"\\\u0141\u00f3d\u017a";
    // The look-alike is the code-page spelling of the same name. CreateDirectoryA below would fail
    // if it equalled the wide name's folder, so the two folders are distinct.
    const CString lookAlike = NarrowToAnsi(named.c_str(), (int)named.size());
    ASSERT_TRUE(CreateDirectoryW(named.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(lookAlike, nullptr));
    ASSERT_TRUE(WriteFileText(lookAlike + "\\canary.tmp", "must stay"));
    {
        // TMP is set from the wide text, so the variable holds the true name, not the look-alike.
        CEnvironment tmp("TMP", named);
        CSystemFunctions system;
        EXPECT_EQ(0, system.DeleteWinTempFiles(host.List(), host.Progress()));
    }
    // The wide folder is removed before the checks. The canary in the look-alike must still be
    // there.
    RemoveDirectoryW(named.c_str());
    EXPECT_TRUE(Exists(lookAlike + "\\canary.tmp"));
    ASSERT_GE(host.RowCount(), 1);
    // The row names the folder itself, each character the code page lacks escaped.
    EXPECT_STREQ(Row("24050", scratch.Path() + "\\<U+0141>" + '\xF3' + "d<U+017A>\\"), host.RowText(0));
    EXPECT_EQ(1, host.RowImage(0));
}

TEST_F(SystemTempFiles, AFailureInOneFolderFailsTheOperation)
{
    CString temp = scratch.MakeFolder("tmp");
    CString locked = temp + "\\locked.tmp";
    // The lock keeps one file from being deleted, so emptying the TMP folder cannot fully succeed.
    CLockedFile lock(locked);
    ASSERT_TRUE(lock.IsLocked());
    CEnvironment tmp("TMP", temp);
    CSystemFunctions system;
    EXPECT_EQ(0, system.DeleteWinTempFiles(host.List(), host.Progress()));
    // The failed folder's row is the first, with image 1, and the whole call returns 0.
    EXPECT_EQ(1, host.RowImage(0));
}

class SystemLogFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The Windows folder is shared by all tests, so it is read once per test and used for
        // every path.
        windows = WindowsFolder();
        // Start from a Windows folder without log files of its own.
        CReportHost clean;
        CSystemFunctions system;
        system.DeleteWindowsLogFiles(clean.List(), clean.Progress());
        // Removed directly, because the log deletion leaves this file in place (see the test
        // below).
        DeleteFileA(windows + "\\WindowsUpdate.log");
    }
    void TearDown() override
    {
        // TearDown removes only what a passing test leaves behind: the non-log files, both
        // spellings of the update log, and the folder named like a log.
        for (const char* name : {"\\b.logx", "\\c.log.txt", "\\WindowsUpdate.log", "\\windowsupdate.LOG"})
            DeleteFileA(windows + name);
        RemoveDirectoryA(windows + "\\d.log");
    }
    CString windows;
    CReportHost host;
};

TEST_F(SystemLogFiles, DeletesOnlyLogFilesAndReportsEach)
{
    ASSERT_TRUE(WriteFileText(windows + "\\a.log", "x"));
    // Upper-case B.LOG must go too: the match on the extension is case-blind.
    ASSERT_TRUE(WriteFileText(windows + "\\B.LOG", "x"));
    ASSERT_TRUE(WriteFileText(windows + "\\b.logx", "x"));
    ASSERT_TRUE(WriteFileText(windows + "\\c.log.txt", "x"));
    // A folder whose name ends in .log must stay: only files are taken.
    CreateDirectoryA(windows + "\\d.log", nullptr);
    // "..\xFF3C" is best-fitted to "..\\" by the code page: the log above the
    // Windows folder stays, the one in it goes and its row names it escaped.
    const CString above = windows + "\\..\\pirt-above.log";
    ASSERT_TRUE(WriteFileText(above, "canary"));
    CHandle hostile(CreateFileW((L"\\\\?\\" + WidenAnsi(windows) + L"\\..\xFF3Cpirt-above.log").c_str(), GENERIC_WRITE,
                                0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(hostile.IsValid());
    hostile.Close();

    CSystemFunctions system;
    EXPECT_EQ(1, system.DeleteWindowsLogFiles(host.List(), host.Progress()));
    // The escaped name comes first in the rows, ahead of a.log and B.LOG; the rows list files in
    // that order.
    ExpectOnlyDeleted(host, {windows + "\\..<U+FF3C>pirt-above.log", windows + "\\a.log", windows + "\\B.LOG"},
                      {windows + "\\b.logx", windows + "\\c.log.txt", windows + "\\d.log", above});
    // Three matching files give a progress range of three.
    EXPECT_EQ(3, host.ProgressHigh());
    DeleteFileA(above);
}

TEST_F(SystemLogFiles, WindowsUpdateLogIsLeftWithoutARow)
{
    // A mixed-case spelling of the update log is still left alone, so that match is case-blind
    // too.
    ASSERT_TRUE(WriteFileText(windows + "\\windowsupdate.LOG", "x"));
    CSystemFunctions system;
    EXPECT_EQ(1, system.DeleteWindowsLogFiles(host.List(), host.Progress()));
    // The update log is counted in the progress range and position but gets no row.
    EXPECT_EQ(0, host.RowCount());
    EXPECT_EQ(1, host.ProgressHigh());
    EXPECT_EQ(1, host.ProgressPos());
    EXPECT_TRUE(Exists(windows + "\\windowsupdate.LOG"));

    ASSERT_TRUE(WriteFileText(windows + "\\other.log", "x"));
    CReportHost rows;
    // The same instance is run again with a fresh host, so its rows are counted from zero.
    EXPECT_EQ(1, system.DeleteWindowsLogFiles(rows.List(), rows.Progress()));
    ASSERT_EQ(1, rows.RowCount());
    EXPECT_STREQ(Row("24060", windows + "\\other.log"), rows.RowText(0));
    // Both logs are counted in the range, but the position ends at 1 with a single row for the
    // deleted one.
    EXPECT_EQ(2, rows.ProgressHigh());
    EXPECT_EQ(1, rows.ProgressPos());
    EXPECT_TRUE(Exists(windows + "\\windowsupdate.LOG"));
}

TEST_F(SystemLogFiles, EachRowCarriesItsOwnResult)
{
    ASSERT_TRUE(WriteFileText(windows + "\\a.log", "x"));
    ASSERT_TRUE(WriteFileText(windows + "\\b.log", "x"));
    {
        // The lock lasts only for this scope. It is released before a.log is deleted at the end of
        // the test.
        CLockedFile lock(windows + "\\a.log");
        ASSERT_TRUE(lock.IsLocked());
        CSystemFunctions system;
        // One locked file makes the result 0 even though b.log was deleted. Each row still shows
        // its own file's outcome.
        EXPECT_EQ(0, system.DeleteWindowsLogFiles(host.List(), host.Progress()));
    }
    ASSERT_EQ(2, host.RowCount());
    EXPECT_STREQ(Row("24030", windows + "\\a.log"), host.RowText(0));
    EXPECT_EQ(1, host.RowImage(0));
    EXPECT_STREQ(Row("24060", windows + "\\b.log"), host.RowText(1));
    EXPECT_EQ(0, host.RowImage(1));
    EXPECT_FALSE(Exists(windows + "\\b.log"));
    DeleteFileA(windows + "\\a.log");
}

class SystemMemoryDump : public ::testing::Test
{
protected:
    SystemMemoryDump() : scratch("dump") {}
    void SetUp() override
    {
        // Creates the crash-control key under HKLM if it is missing and keeps a handle for
        // Configure and TearDown.
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, kCrash, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                                 key.Receive(), nullptr));
    }
    void TearDown() override
    {
        // Only the three values the tests write are removed; the key itself stays.
        RegDeleteValueA(key, "CrashDumpEnabled");
        RegDeleteValueA(key, "DumpFile");
        RegDeleteValueA(key, "MinidumpDir");
        key.Close();
    }
    void Configure(DWORD mode, const char* name, const char* value) { Configure(mode, name, WidenAnsi(value)); }
    // Always writes the mode. The path value is written only when a name is given, as
    // REG_EXPAND_SZ with its size in bytes including the terminator: L"C:\\" is three characters,
    // so it takes eight bytes.
    void Configure(DWORD mode, const char* name, const std::wstring& value)
    {
        RegSetValueExA(key, "CrashDumpEnabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mode), sizeof(mode));
        if (name != nullptr)
            RegSetValueExW(key, WidenAnsi(name).c_str(), 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           (DWORD)((value.size() + 1) * sizeof(wchar_t)));
    }
    static constexpr const char* kCrash = "SYSTEM\\CurrentControlSet\\Control\\CrashControl";
    CRegKeyHandle key;
    CScratchFolder scratch;
    CReportHost host;
};

TEST_F(SystemMemoryDump, NonAdministratorGetsNothing)
{
    CString dump = scratch("MEMORY.DMP");
    ASSERT_TRUE(WriteFileText(dump, "x"));
    Configure(2, "DumpFile", dump);
    // Without administrator rights nothing happens at all: no row, no progress step, and the dump
    // file stays.
    CNotAdmin notAdmin;
    CSystemFunctions system;
    EXPECT_EQ(0, system.DeleteMemoryDump(host.List(), host.Progress()));
    EXPECT_EQ(0, host.RowCount());
    EXPECT_EQ(0, host.ProgressPos());
    EXPECT_TRUE(Exists(dump));
}

TEST_F(SystemMemoryDump, DumpFileIsExpandedAndDeleted)
{
    CString dump = scratch("MEMORY.DMP");
    ASSERT_TRUE(WriteFileText(dump, "x"));
    CEnvironment where("PIRT_DUMP_FOLDER", scratch.Path());
    // The value holds a variable reference, so the deletion must expand it to find the file. The
    // row names the expanded path.
    Configure(1, "DumpFile", "%PIRT_DUMP_FOLDER%\\MEMORY.DMP");
    CSystemFunctions system;
    EXPECT_EQ(1, system.DeleteMemoryDump(host.List(), host.Progress()));
    EXPECT_FALSE(Exists(dump));
    ASSERT_EQ(1, host.RowCount());
    EXPECT_STREQ(Row("24060", dump), host.RowText(0));

    // Missing: done as well.
    CReportHost rows;
    // The file is already gone, yet the run still returns 1 and writes a done row with the same
    // path.
    EXPECT_EQ(1, system.DeleteMemoryDump(rows.List(), rows.Progress()));
    EXPECT_STREQ(Row("24060", dump), rows.RowText(0));
}

TEST_F(SystemMemoryDump, ALockedDumpIsNotTakenForAMissingOne)
{
    CString dump = scratch("MEMORY.DMP");
    Configure(2, "DumpFile", dump);
    CLockedFile lock(dump);
    ASSERT_TRUE(lock.IsLocked());
    CSystemFunctions system;
    EXPECT_EQ(0, system.DeleteMemoryDump(host.List(), host.Progress()));
    ASSERT_EQ(1, host.RowCount());
    // The failure row names the item by the Dravik 10180 text, not by the file's path as the
    // success row does.
    EXPECT_STREQ(Row("24030", Dravik("10180")), host.RowText(0));
    EXPECT_EQ(1, host.RowImage(0));
}

// A setting naming a file or folder the code page cannot carry (also through
// a variable) is unusable: its look-alike, with dumps in it, stays.
TEST_F(SystemMemoryDump, DisabledOrUnusableSettingsFail)
{
    const std::wstring lodz = WidenAnsi(scratch.Path()) + L"\\\u0141\u00f3d\u017a";
    const CString lookAlike = NarrowToAnsi(lodz.c_str(), (int)lodz.size());
    // The look-alike folder gets two dump-like files. They must survive every case, including
    // those whose setting names the wide folder.
    ASSERT_TRUE(CreateDirectoryA(lookAlike, nullptr));
    for (const char* name : {"\\MEMORY.DMP", "\\a.dmp"})
        ASSERT_TRUE(WriteFileText(lookAlike + name, "x"));
    CEnvironment variable("PIRT_LODZ", lodz);
    struct
    {
        DWORD mode;
        const char* name;
        std::wstring value;
    } cases[] = {{0, nullptr, L""},
                 {4, nullptr, L""},
                 {1, "DumpFile", L""},
                 {2, "DumpFile", L"MEMORY.DMP"},
                 {3, "MinidumpDir", L"C:\\"},
                 {1, "DumpFile", lodz + L"\\MEMORY.DMP"},
                 {2, "DumpFile", L"%PIRT_LODZ%\\MEMORY.DMP"},
                 {3, "MinidumpDir", lodz}};
    // Every case must return 0 with one failure row: the modes without a path value, an empty
    // DumpFile, a relative name, a drive root, and the wide name given directly, through a
    // variable, and as the minidump folder.
    for (auto& c : cases) {
        // Both path values are cleared first, so no value from the previous case stays behind.
        RegDeleteValueA(key, "DumpFile");
        RegDeleteValueA(key, "MinidumpDir");
        Configure(c.mode, c.name, c.value);
        CReportHost rows;
        CSystemFunctions system;
        const std::wstring& which = c.value;
        EXPECT_EQ(0, system.DeleteMemoryDump(rows.List(), rows.Progress())) << c.mode << " " << which;
        ASSERT_EQ(1, rows.RowCount()) << c.mode << " " << which;
        EXPECT_STREQ(Row("24030", Dravik("10180")), rows.RowText(0)) << c.mode << " " << which;
        EXPECT_TRUE(Exists(lookAlike + "\\MEMORY.DMP") && Exists(lookAlike + "\\a.dmp")) << which;
    }
}

TEST_F(SystemMemoryDump, MinidumpFolderLosesOnlyItsDumpFiles)
{
    CString folder = scratch.MakeFolder("Minidump");
    for (const char* name : {"\\a.dmp", "\\B.DMP", "\\c.dmpx", "\\notes.txt"})
        ASSERT_TRUE(WriteFileText(folder + name, "x"));
    scratch.MakeFolder("Minidump\\sub");
    // The file in a subfolder must stay: only the folder's own level is searched.
    ASSERT_TRUE(WriteFileText(folder + "\\sub\\d.dmp", "x"));
    Configure(3, "MinidumpDir", folder);

    CSystemFunctions system;
    EXPECT_EQ(1, system.DeleteMemoryDump(host.List(), host.Progress()));
    ExpectOnlyDeleted(host, {folder + "\\a.dmp", folder + "\\B.DMP"},
                      {folder + "\\c.dmpx", folder + "\\notes.txt", folder + "\\sub\\d.dmp"});

    // Nothing left: one done row with the folder.
    CReportHost rows;
    // With no dumps left, the run still succeeds and writes one done row naming the folder.
    EXPECT_EQ(1, system.DeleteMemoryDump(rows.List(), rows.Progress()));
    ASSERT_EQ(1, rows.RowCount());
    EXPECT_STREQ(Row("24060", folder), rows.RowText(0));
}

class SystemSwapFile : public ::testing::Test
{
protected:
    // The root of the Windows drive plus the file name, for example "C:\pagefile.sys".
    void SetUp() override { path = WindowsFolder().Left(3) + "pagefile.sys"; }
    void TearDown() override { DeleteFileA(path); }
    CString path;
    CReportHost host;
};

// The stages share one host, so rows build up. The non-admin run adds none, the locked run adds
// row 0, the deletion adds row 1 and the run on the missing file adds row 2.
TEST_F(SystemSwapFile, DeletedMissingLockedAndNotAdmin)
{
    ASSERT_TRUE(WriteFileText(path, "x"));
    {
        CNotAdmin notAdmin;
        CSystemFunctions system;
        EXPECT_EQ(0, system.DeleteSwapFile(host.List(), host.Progress()));
        EXPECT_EQ(0, host.RowCount());
        EXPECT_TRUE(Exists(path));
    }
    {
        CLockedFile lock(path);
        ASSERT_TRUE(lock.IsLocked());
        CSystemFunctions system;
        EXPECT_EQ(0, system.DeleteSwapFile(host.List(), host.Progress()));
        ASSERT_EQ(1, host.RowCount());
        // The locked-file row names the item by the Dravik 10200 text, while the done rows name
        // the path.
        EXPECT_STREQ(Row("24030", Dravik("10200")), host.RowText(0));
    }
    CSystemFunctions system;
    EXPECT_EQ(1, system.DeleteSwapFile(host.List(), host.Progress()));
    EXPECT_FALSE(Exists(path));
    EXPECT_STREQ(Row("24060", path), host.RowText(1));
    EXPECT_EQ(1, system.DeleteSwapFile(host.List(), host.Progress()));
    EXPECT_STREQ(Row("24060", path), host.RowText(2));
}

class SystemFileFragments : public ::testing::Test
{
protected:
    void SetUp() override { root = WindowsFolder().Left(3); }
    void TearDown() override
    {
        // TearDown removes every folder the two tests may create, plus the plain file made in
        // their place.
        for (const char* name : {"FOUND.000", "found.003", "FOUND.010", "FOUND.002", "FOUND.005"})
            pirt_test::DeleteTree(root + name);
        DeleteFileA(root + "FOUND.001");
    }
    CString root;
    CReportHost host;
};

TEST_F(SystemFileFragments, RemovesTheTenRecoveryFoldersOnly)
{
    CSystemFunctions system;
    // With no recovery folders present, the run succeeds with one done row naming the item by the
    // Dravik 10220 text.
    EXPECT_EQ(1, system.DeleteFileFragments(host.List(), host.Progress()));
    ASSERT_EQ(1, host.RowCount());
    EXPECT_STREQ(Row("24060", Dravik("10220")), host.RowText(0));

    CreateDirectoryA(root + "FOUND.000", nullptr);
    ASSERT_TRUE(WriteFileText(root + "FOUND.000\\FILE0000.CHK", "x"));
    // The lower-case spelling is still found. FOUND.010 lies outside the ten names and must stay,
    // and FOUND.001 is a file, not a folder, so it stays too.
    CreateDirectoryA(root + "found.003", nullptr);
    CreateDirectoryA(root + "FOUND.010", nullptr);
    ASSERT_TRUE(WriteFileText(root + "FOUND.001", "not a folder"));

    CReportHost rows;
    EXPECT_EQ(1, system.DeleteFileFragments(rows.List(), rows.Progress()));
    ExpectOnlyDeleted(rows, {root + "FOUND.000", root + "found.003"}, {root + "FOUND.010", root + "FOUND.001"});
    // Only the two folders actually taken are counted in the progress range.
    EXPECT_EQ(2, rows.ProgressHigh());
}

TEST_F(SystemFileFragments, AnEarlierFailureIsNotHiddenByALaterSuccess)
{
    CreateDirectoryA(root + "FOUND.002", nullptr);
    CreateDirectoryA(root + "FOUND.005", nullptr);
    CString locked = root + "FOUND.002\\FILE0000.CHK";
    // A locked file inside FOUND.002 makes its removal fail. FOUND.005, handled after it, still
    // goes.
    CLockedFile lock(locked);
    ASSERT_TRUE(lock.IsLocked());
    CSystemFunctions system;
    // The later success does not turn the overall result back to 1.
    EXPECT_EQ(0, system.DeleteFileFragments(host.List(), host.Progress()));
    ASSERT_EQ(2, host.RowCount());
    EXPECT_STREQ(Row("24030", root + "FOUND.002"), host.RowText(0));
    EXPECT_STREQ(Row("24060", root + "FOUND.005"), host.RowText(1));
}

TEST(SystemPrefetch, EmptiesThePrefetchFolder)
{
    CString prefetch = WindowsFolder() + "\\Prefetch";
    // The result is ignored because the folder may already exist.
    CreateDirectoryA(prefetch, nullptr);
    ASSERT_TRUE(WriteFileText(prefetch + "\\APP.EXE-12345678.pf", "x"));
    CReportHost host;
    CSystemFunctions system;
    EXPECT_EQ(1, system.EmptyWindowsPrefetcher(host.List(), host.Progress()));
    EXPECT_FALSE(Exists(prefetch + "\\APP.EXE-12345678.pf"));
    EXPECT_TRUE(Exists(prefetch));
    ASSERT_EQ(1, host.RowCount());
    // The row names the item by the Dravik 10240 text. The folder itself is kept.
    EXPECT_STREQ(Row("24070", Dravik("10240")), host.RowText(0));

    // Without the folder the emptying fails.
    RemoveDirectoryA(prefetch);
    // The same instance and host are reused, so the failure row lands at index 1 with image 1.
    EXPECT_EQ(0, system.EmptyWindowsPrefetcher(host.List(), host.Progress()));
    EXPECT_STREQ(Row("24050", Dravik("10240")), host.RowText(1));
    EXPECT_EQ(1, host.RowImage(1));
}
