// Plug-in files: action table, reading, placeholders and the checked writer.
#include <gtest/gtest.h>
#include "fw/handle.h"
#include "pluginfile.h"
#include "services.h"
#include "testsupport.h"
#include <shlobj.h>
#include <string>

using namespace pirt_test;

namespace {

// Reads the file's bytes unchanged into a string, so CR LF pairs and every other byte can be
// compared exactly with what was written.
std::string ReadText(const char* path)
{
    std::vector<char> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Builds entries of an exact length, e.g. 264 - 43 = 221 x's after the 43-character key-and-action
// prefix.
CString Repeat(char c, int count) { return CString(c, count); }

// A temporary file of the writer left in the folder.
bool TempLeft(const CString& folder)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(folder + "\\*.tmp", &data);
    // True only when a *.tmp file is found and the search handle then closes successfully.
    return find != INVALID_HANDLE_VALUE && FindClose(find);
}

} // namespace

// Each action index must map to a table row whose action field is that index. Looking the row up
// by section and word, and by kind and list action, must return that same row by address.
TEST(PluginFormat, ActionTableWordsAndRowsFindEachOther)
{
    for (int i = 0; i < PLUGIN_ACTION_COUNT; ++i) {
        const PluginActionInfo& info = GetPluginAction((PluginAction)i);
        EXPECT_EQ(i, info.action);
        EXPECT_EQ(&info, FindPluginAction(info.section, info.word)) << info.word;
        EXPECT_EQ(&info, FindPluginRowAction(info.kind, info.listAction)) << info.kind;
    }
    // Words match case-sensitively and only within their own section, and an empty word finds
    // nothing.
    EXPECT_EQ(nullptr, FindPluginAction(PLUGIN_FILES, "delete"));
    EXPECT_EQ(nullptr, FindPluginAction(PLUGIN_FOLDERS, "Delete")); // a Files word in Folders
    EXPECT_EQ(nullptr, FindPluginAction(PLUGIN_REGISTRY, ""));
    EXPECT_STREQ("Reg", GetPluginSection(PLUGIN_REGISTRY).keyPrefix);
}

TEST(PluginFormat, ReadsEverySectionInOrderWholeAndStopsAtTheFirstGap)
{
    CScratchFolder folder("pluginread");
    const CString file = folder("p.dorv");
    // The prefix is 17 + 1 + 8 + 1 + 3 + 13 = 43 characters, so the entry is exactly 264 long.
    const CString longEntry = "HKEY_CURRENT_USER\\Software\\App;DeleteValue;" + Repeat('x', 264 - 43);
    ASSERT_EQ(264, longEntry.GetLength());
    // Registry first in the file: entries still come Files, Folders, Registry.
    WriteFileText(
        file,
        "[Registry]\r\nReg0=HKEY_CURRENT_USER\\Software\\App;DeleteValueMatch;Last\r\n"
        "Reg1=" +
            longEntry +
            "\r\n"
            "[General]\r\nName=100%% sure\r\n"
            "[Files]\r\nFile0=C:\\A;Delete;x;y\r\nFile2=C:\\B;Delete;z\r\n"
            "[Folders]\r\nFolder0=C:\\T;DeleteMatch;tmp\r\nFolder1=C:\\T;deleteall;*.*\r\n"
            "Folder2=C:\\T;DeleteAll\r\nFolder3=C:\\T;DeleteAll;foo\r\nFolder4=\r\nFolder5=C:\\U;DeleteAll;*.*\r\n");

    std::vector<CPluginEntry> entries = ReadPluginEntries(file);
    const struct
    {
        PluginAction action;
        int number;
        const char* path;
        CString argument;
    } expected[] = {
        {PLUGIN_FILE_DELETE, 0, "C:\\A", "x;y"},
        {PLUGIN_FOLDER_DELETE_MATCH, 0, "C:\\T", "tmp"},
        {PLUGIN_FOLDER_DELETE_ALL, 3, "C:\\T", "foo"},
        {PLUGIN_REG_DELETE_VALUE_MATCH, 0, "HKEY_CURRENT_USER\\Software\\App", "Last"},
        {PLUGIN_REG_DELETE_VALUE, 1, "HKEY_CURRENT_USER\\Software\\App", Repeat('x', 264 - 43)},
    };
    // Five entries are expected. File2 is not read because File1 is missing, and Folder5 is not
    // read because Folder4 is empty. Folder1 (lowercase word) and Folder2 (no argument) are left
    // out, yet Folder3 after them is still read.
    ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(expected[i].action, entries[i].action->action) << i;
        EXPECT_EQ(expected[i].number, entries[i].number) << i;
        EXPECT_STREQ(expected[i].path, entries[i].path) << i;
        EXPECT_STREQ(expected[i].argument, entries[i].argument) << i;
        // Only the 264-character entry is flagged as too long; the shorter ones are not.
        EXPECT_EQ(i == 4 ? 1 : 0, entries[i].tooLong) << i;
    }
    EXPECT_STREQ(longEntry, entries[4].raw); // never cut
    // A DeleteAll row shows "*.*" as its detail even though this entry's argument is "foo".
    EXPECT_STREQ("*.*", PluginEntryRow(entries[2]).detail);
    EXPECT_STREQ("ValueList", PluginEntryRow(entries[3]).kind);
    // The doubled percent sign comes back literally, with no format expansion.
    EXPECT_STREQ("100%% sure", ReadPluginGeneral(file, "Name"));
    EXPECT_STREQ("not found", ReadPluginGeneral(file, "Version", "not found"));
    EXPECT_TRUE(ReadPluginEntries(folder("missing.dorv")).empty());
}

// A run reads a section in one call: every key must read as the profile
// functions read it on their own, however the file is written.
TEST(PluginFormat, ASectionReadOnceGivesWhatEachKeyReadAloneGives)
{
    CScratchFolder folder("pluginsection");
    const CString file = folder("s.dorv");
    const std::string huge(40000, 'h');
    const std::string cases[] = {
        "[Files]\r\nFile0=C:\\a;Delete;x\r\nFile1=C:\\b;Delete;y\r\n",
        "[Files]\r\nFile0 =  C:\\a;Delete;x  \r\n\tFile1\t=\tb\t\r\n",
        "[Files]\r\nFile0=\"C:\\a;Delete;x\"\r\nFile1='q'\r\nFile2=\"\r\nFile3=\"\"\r\nFile4=\"a'\r\nFile5= \" s \" "
        "\r\n",
        "[Files]\r\nFile0=first\r\nFILE0=second\r\nfile1=lower\r\n",
        "[Files]\r\nFile0=a\r\n[Other]\r\nFile1=o\r\n[files]\r\nFile1=b\r\nFile0=c\r\n",
        "[Files]\r\nFile0\r\nFile1=b\r\n;File2=c\r\nFile3=a=b;c\r\nFile4=\r\n",
        "[Files]\nFile0=lf\nFile1=only\n",
        "[Files]\rFile0=cr\rFile1=only\r",
        "  [ Files ]  \r\nFile0=spaced\r\n[Files\r\nFile1=open\r\n",
        "\xEF\xBB\xBF[Files]\r\nFile0=bom\r\n",
        "[Files]\r\nFile0=" + huge + "\r\nFile1=after\r\n",
        "File0=outside\r\n[Files]\r\n",
        // A key line without "=" is its key's first line, the later one unread.
        "[Files]\r\nFile0\r\nFile0=C:\\Data;DeleteAll;*.*\r\n  File1  \r\nfile1=b\r\nFile2=c\r\nFILE2\r\n",
        "[Files]\r\nFile0=\x1a x \x1a\r\nFile1=\"\x1a\"\r\n",
    };
    // UTF-16 files (with BOM): look-alike keys (full-width, dotless i) are
    // other keys to the profile function, though they turn into plain ANSI.
    const std::wstring wideCases[] = {
        L"[Files]\r\n\xFF26\xFF49\xFF4C\xFF45\xFF10=C:\\wide;Delete;x\r\nFile0=C:\\plain;Delete;x\r\n",
        L"[Files]\r\nF\x0131le1=C:\\dotless;Delete;x\r\nFile1=C:\\plain;Delete;x\r\n",
        L"[Files]\r\nFile0=\x201C\x043Dq\x201D\r\nFile1=' \xFF41 '\r\nFile2\r\nFile2=x\r\n",
    };
    // Each key is compared, including a lowercase spelling and a key that is absent, so case
    // handling and the default are checked too.
    const char* const keys[] = {"File0", "File1", "File2", "File3", "File4", "File5", "file0", "Missing"};
    auto compare = [&](const std::string& what) {
        // The section is read once per file text, and each key is then compared with a separate
        // profile-function read of that key.
        const CProfileSection section(file, "Files");
        for (const char* key : keys)
            EXPECT_STREQ(ReadPluginValue(file, "Files", key, "default"), section.Value(key, "default"))
                << key << " in " << what.substr(0, 60);
    };
    for (const std::string& text : cases) {
        WriteFileText(file, text.c_str());
        compare(text);
    }
    for (const std::wstring& text : wideCases) {
        // The BOM is prepended and the wide characters are written as raw bytes, so the file is
        // UTF-16 with a BOM.
        const std::wstring bytes = L"\xFEFF" + text;
        WriteFileBytes(file, bytes.data(), bytes.size() * sizeof(wchar_t));
        // The narrowed text only labels failure messages.
        compare(std::string(NarrowToAnsi(text.c_str(), (int)text.size())));
    }
    // A missing file gives the default for every key.
    EXPECT_STREQ("dflt", CProfileSection(folder("missing.dorv"), "Files").Value("File0", "dflt"));

    // A value the code page cannot carry reads with "?", never as its
    // look-alike, and as itself: from the section read whole, and from the
    // profile function where a key outside ASCII leaves the key to it.
    for (const wchar_t* other : {L"", L"F\u0131le9=x\r\n"}) {
        // The file is built twice: once with File0 alone, and once with a non-ASCII key before it.
        const std::wstring bytes = L"\xFEFF[Files]\r\n" + std::wstring(other) + L"File0=C:\\\u0141odz\r\n";
        WriteFileBytes(file, bytes.data(), bytes.size() * sizeof(wchar_t));
        const CProfileValue value = CProfileSection(file, "Files").Read("File0");
        // Characters the code page lacks become "?" in the narrow text, while the wide text keeps
        // the original characters.
        EXPECT_STREQ("C:\\?odz", value.text);
        EXPECT_TRUE(value.unicode == L"C:\\\u0141odz");
    }
}

TEST(PluginFormat, PlaceholdersFirstFoundOnlyAndOnlyToAnAbsoluteFolder)
{
    CPlaceholderFolders folders;
    // An empty folder and a relative folder are both unusable. The Windows folder's trailing
    // backslash is dropped when it is joined, as the expected "C:\windows\y" shows.
    folders.programs = ""; // empty
    folders.windows = "C:\\windows\\";
    folders.appData = "AppData"; // relative
    static const struct
    {
        const char* text;
        int ok;
        const char* out;
    } cases[] = {
        {"PIRT_APPDATA\\x;PIRT_WINDOWS\\y", 1, "PIRT_APPDATA\\x;C:\\windows\\y"},
        {"PIRT_WINDOWS\\a\\PIRT_WINDOWS", 1, "C:\\windows\\a\\C:\\windows"},
        {"pirt_windows\\App", 1, "pirt_windows\\App"},
        {"PIRT_PROGRAMS\\App", 0, "PIRT_PROGRAMS\\App"},
        {"PIRT_APPDATA\\App", 0, "PIRT_APPDATA\\App"},
    };
    // Together the cases show several rules. The relative appData is never substituted: it fails
    // the call when it is the only placeholder, but not when PIRT_WINDOWS is also present. Every
    // occurrence of an expanded placeholder is replaced. Lowercase placeholders are plain text.
    for (const auto& c : cases) {
        CString out;
        EXPECT_EQ(c.ok, ExpandPlaceholders(c.text, folders, out)) << c.text;
        EXPECT_STREQ(c.out, out) << c.text;
    }
    // The one-argument form uses this machine's real folders.
    EXPECT_STREQ(GetShellFolderPath(CSIDL_APPDATA) + "\\x", ExpandPlaceholders(CString("PIRT_APPDATA\\x")));
}

TEST(PluginWriter, RowsRoundTripInSectionOrderOnOneLineEach)
{
    CScratchFolder folder("pluginwrite");
    const CString file = folder("p.dorv");
    // The old file's extra General keys must survive the save, while its old Files rows must
    // disappear.
    WriteFileText(file, "[General]\r\nName=old\r\nAdmin=yes\r\nInstalled=PIRT_APPDATA\\App\\app.ini\r\n"
                        "[Files]\r\nFile0=C:\\old;Delete;old.txt\r\nFile1=C:\\old;Delete;gone.txt\r\n");

    CPluginContent content;
    content.name.text = "Paint";
    content.version.text = "1.0";
    content.description.text = "line one\r\n[Files]\r\nFile5=C:\\x;Delete;y";
    content.erlaeuterung = content.description;
    content.provider.text = "us";
    // Two General keys (Admin and Installed) are kept from the file; Name, which the content sets
    // itself, is not among them.
    content.kept = ReadPluginOtherGeneral(file);
    ASSERT_EQ(2u, content.kept.size());
    EXPECT_TRUE(content.kept[0].key == L"Admin");
    content.rows.push_back(CPluginRow{"C:\\App", "File", "Delete", "a;b.txt"});
    content.rows.push_back(CPluginRow{"HKEY_CURRENT_USER\\Software\\App", "Key", "Delete", "Recent"});
    content.rows.push_back(CPluginRow{"PIRT_APPDATA\\App", "Folder", "DeleteAll", "*.*"});
    content.rows.push_back(
        CPluginRow{"HKEY_CURRENT_USER\\Software\\App\\", "ValueList", "DeleteMatch", "Last\r\nFile"});
    content.rows.push_back(CPluginRow{"C:\\App", "File", "EraseMatch", "Recent,File1"});

    CPluginWriteError error;
    ASSERT_EQ(1, WritePluginFile(file, content, &error));
    // Row -1 means no row was refused.
    EXPECT_EQ(-1, error.row);
    EXPECT_FALSE(TempLeft(folder.Path()));

    const std::string text = ReadText(file);
    // The file is rewritten whole, so the old rows are gone.
    EXPECT_EQ(std::string::npos, text.find("old.txt"));
    EXPECT_EQ(0u, text.find("[General]"));
    EXPECT_LT(text.find("\n[Files]"), text.find("\n[Folders]"));
    EXPECT_LT(text.find("\n[Folders]"), text.find("\n[Registry]"));
    EXPECT_EQ(text.rfind("\n[Files]"), text.find("\n[Files]")); // the description stays one line
    EXPECT_STREQ("line one [Files] File5=C:\\x;Delete;y", ReadPluginGeneral(file, "Description"));
    EXPECT_STREQ("line one [Files] File5=C:\\x;Delete;y", ReadPluginGeneral(file, "Erlaeuterung"));
    EXPECT_STREQ("yes", ReadPluginGeneral(file, "Admin"));
    EXPECT_STREQ("PIRT_APPDATA\\App\\app.ini", ReadPluginGeneral(file, "Installed"));

    // Read back, the rows come out grouped by section, numbered without gaps
    // and otherwise unchanged.
    std::vector<CPluginEntry> entries = ReadPluginEntries(file);
    // Rows 0 and 4 are Files, row 2 is Folders, and rows 1 and 3 are Registry. Each keeps its
    // relative order within its section.
    static const int order[] = {0, 4, 2, 1, 3};
    ASSERT_EQ(5u, entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        CPluginRow expected = content.rows[order[i]];
        // Line breaks in a detail are written as single spaces.
        expected.detail.Replace("\r\n", " ");
        CPluginRow row = PluginEntryRow(entries[i]);
        EXPECT_STREQ(expected.path, row.path) << i;
        EXPECT_STREQ(expected.kind, row.kind) << i;
        EXPECT_STREQ(expected.action, row.action) << i;
        EXPECT_STREQ(expected.detail, row.detail) << i;
    }

    // An empty document writes [General] alone.
    ASSERT_EQ(1, WritePluginFile(file, CPluginContent(), nullptr));
    EXPECT_EQ(std::string::npos, ReadText(file).find("[F"));
    EXPECT_EQ(std::string::npos, ReadText(file).find("[R"));
    // Name is still written, but empty, so the read returns "" rather than the default.
    EXPECT_STREQ("", ReadPluginGeneral(file, "Name", "absent"));
}

TEST(PluginWriter, RefusedRowsAndFailedWritesLeaveTheOldFile)
{
    CScratchFolder folder("pluginrefuse");
    const CString file = folder("p.dorv");
    const char* old = "[General]\r\nName=old\r\n";
    WriteFileText(file, old);

    // Entry = path + ";Delete;" + detail: 246 characters of path make 254.
    const CString path254 = "C:\\" + Repeat('p', 254 - 3 - 9);
    const struct
    {
        CPluginRow row;
        PluginRowRefusal refusal;
    } rows[] = {
        {CPluginRow{path254, "File", "Delete", "a"}, PLUGIN_ROW_OK},
        {CPluginRow{path254, "File", "Delete", "ab"}, PLUGIN_ROW_TOO_LONG},
        {CPluginRow{"C:\\a;b", "Folder", "DeleteMatch", "x"}, PLUGIN_ROW_SEMICOLON},
        {CPluginRow{"C:\\ab", "Folder", "DeleteMatch", "x;y"}, PLUGIN_ROW_OK},
        {CPluginRow{"C:\\ab", "Folder", "Delete", "x"}, PLUGIN_ROW_UNKNOWN},
        {CPluginRow{"C:\\ab", "file", "Delete", "x"}, PLUGIN_ROW_UNKNOWN},
    };
    for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i) {
        EXPECT_EQ(rows[i].refusal, CheckPluginRow(rows[i].row)) << i;
        CPluginContent content;
        // A valid row comes first, so the row under test is at index 1, which is what error.row
        // must report when it is refused.
        content.rows.push_back(CPluginRow{"C:\\x", "File", "Delete", "y"});
        content.rows.push_back(rows[i].row);
        CPluginWriteError error;
        const int written = WritePluginFile(file, content, &error);
        EXPECT_EQ(rows[i].refusal == PLUGIN_ROW_OK ? 1 : 0, written) << i;
        EXPECT_EQ(rows[i].refusal, error.refusal) << i;
        EXPECT_EQ(rows[i].refusal == PLUGIN_ROW_OK ? -1 : 1, error.row) << i;
        if (!written) {
            EXPECT_EQ(old, ReadText(file)) << i;
        }
        // The old text is restored so that each case starts from the same file.
        WriteFileText(file, old);
    }

    // The target held open without sharing, read-only, or in a missing folder.
    CPluginContent content;
    content.name.text = "new";
    const struct
    {
        CString target;
        int hold;
        DWORD attributes;
    } failures[] = {
        {file, 1, FILE_ATTRIBUTE_NORMAL},
        {file, 0, FILE_ATTRIBUTE_READONLY},
        {folder("gone\\p.dorv"), 0, 0},
    };
    for (const auto& f : failures) {
        SetFileAttributesA(file, f.attributes);
        // Share mode 0 makes any other open of the file fail while this handle lives.
        CHandle held(f.hold ? CreateFileA(file, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr) : nullptr);
        CPluginWriteError error;
        EXPECT_EQ(0, WritePluginFile(f.target, content, &error)) << f.target;
        EXPECT_NE(0u, error.lastError) << f.target;
        if (held != nullptr)
            held.Close();
        // After every failed write the original bytes remain, and no temporary file is left over.
        EXPECT_EQ(old, ReadText(file)) << f.target;
        EXPECT_FALSE(TempLeft(folder.Path())) << f.target;
    }
    // Attributes are reset so the read-only case does not outlive the test.
    SetFileAttributesA(file, FILE_ATTRIBUTE_NORMAL);
}

// The temporary files that saves left behind in a folder (their program
// ended before it could delete them) are deleted by the next save there; a
// running program's stays, and so does every other name.
TEST(PluginWriter, ASaveDeletesTheTemporaryFilesOfEndedSaves)
{
    CScratchFolder folder("pluginstale");
    // A process that runs and one that has ended (its handle held, so that
    // its id is not given out again).
    wchar_t exe[MAX_PATH] = L"";
    ASSERT_NE(0u, GetModuleFileNameW(nullptr, exe, MAX_PATH));
    PROCESS_INFORMATION running = {}, ended = {};
    // Both children are copies of this test program, started suspended so neither runs. They only
    // supply one live process ID and one ended process ID.
    for (PROCESS_INFORMATION* process : {&running, &ended}) {
        STARTUPINFOW start = {};
        start.cb = sizeof(start);
        std::wstring command = L"\"" + std::wstring(exe) + L"\" --gtest_list_tests";
        ASSERT_TRUE(CreateProcessW(exe, &command[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                                   &start, process));
    }
    // Holding the ended process's handle until the end keeps its ID from being reused while the
    // save runs.
    TerminateProcess(ended.hProcess, 0);
    WaitForSingleObject(ended.hProcess, INFINITE);
    auto temp = [](DWORD process, int number) {
        CString name;
        // The writer's temporary name is "dorv-save-", the process ID, a dash, a number and
        // ".tmp".
        name.Format("dorv-save-%lu-%d.tmp", process, number);
        return name;
    };
    const struct
    {
        CString name;
        bool stays;
    } files[] = {
        {temp(GetCurrentProcessId(), 3), false},
        {temp(ended.dwProcessId, 1), false},
        {temp(running.dwProcessId, 1), true},
        {"dor1A2B.tmp", true},
        {"dorv-save-12x-1.tmp", true},
        {temp(ended.dwProcessId, 1) + ".txt", true},
    };
    for (const auto& f : files)
        ASSERT_TRUE(WriteFileText(folder(f.name), "x"));
    // A save with empty content is enough to trigger the sweep of the folder.
    EXPECT_EQ(1, WritePluginFile(folder("p.dorv"), CPluginContent(), nullptr));
    for (const auto& f : files)
        EXPECT_EQ(f.stays, GetFileAttributesA(folder(f.name)) != INVALID_FILE_ATTRIBUTES) << f.name;
    // The running child is ended, and all four handles are closed.
    TerminateProcess(running.hProcess, 0);
    for (PROCESS_INFORMATION* process : {&running, &ended}) {
        CloseHandle(process->hThread);
        CloseHandle(process->hProcess);
    }
}
