// Files, file contents and INI keys.
#include "customtest.h"
#include "pluginvalidator.h"
#include <functional>

// Every call below passes host.List() and host.Progress(), so within one test the rows and the bar
// state build up across calls. The checks read the last row or a row by its index.
typedef CustomTest FileOps;

TEST_F(FileOps, DeleteOneFileReportsMissingAndDeletedFilesAsDone)
{
    CScratchFolder dir("files_delete");
    CCustomFunctions custom;

    const CString missing = dir("none.txt");
    // A file that does not exist still counts as done and returns 1. Its row uses the same code
    // 24060 and image 0 as a real deletion.
    EXPECT_EQ(1, custom.DeleteOneFile(missing, host.List(), host.Progress()));
    ASSERT_EQ(1, host.RowCount());
    // Row builds the expected text from a row code and an item. The path is reported exactly as it
    // was given.
    EXPECT_STREQ(Row("24060", missing), host.RowText(0));
    EXPECT_EQ(0, host.RowImage(0));
    // After this single call the bar's range is 0 to 1 and its position is 1.
    EXPECT_EQ(0, host.ProgressLow());
    EXPECT_EQ(1, host.ProgressHigh());
    EXPECT_EQ(1, host.ProgressPos());

    const CString present = dir("trace.txt");
    Touch(present);
    // A second call appends a new row and does not replace the first.
    EXPECT_EQ(1, custom.DeleteOneFile(present, host.List(), host.Progress()));
    EXPECT_FALSE(Exists(present));
    ASSERT_EQ(2, host.RowCount());
    EXPECT_STREQ(Row("24060", missing), host.RowText(0)); // the first row is left alone
    EXPECT_STREQ(Row("24060", present), host.RowText(1));
}

TEST_F(FileOps, DeleteOneFileFailsOnReadOnlyAndLockedFiles)
{
    CScratchFolder dir("files_delete_fail");
    CCustomFunctions custom;

    const CString readOnly = dir("ro.txt");
    Touch(readOnly);
    ::SetFileAttributesA(readOnly, FILE_ATTRIBUTE_READONLY);
    // The read-only attribute makes the deletion fail. The result is 0, the row code is 24030 and
    // the image is 1.
    EXPECT_EQ(0, custom.DeleteOneFile(readOnly, host.List(), host.Progress()));
    EXPECT_TRUE(Exists(readOnly));
    EXPECT_STREQ(Row("24030", readOnly), host.LastRowText());
    EXPECT_EQ(1, host.LastRowImage());
    // The bar still reaches 1 for the failed item, so a failure counts as a handled step.
    EXPECT_EQ(1, host.ProgressPos());
    ::SetFileAttributesA(readOnly, FILE_ATTRIBUTE_NORMAL);

    const CString locked = dir("locked.txt");
    Touch(locked);
    // The lock holds the file open for as long as it is in scope. IsLocked is asserted first, so a
    // failed lock cannot make the refusal look right by accident.
    CLockedFile lock(locked);
    ASSERT_TRUE(lock.IsLocked());
    EXPECT_EQ(0, custom.DeleteOneFile(locked, host.List(), host.Progress()));
    EXPECT_STREQ(Row("24030", locked), host.LastRowText());
    // There is exactly one row per call, the read-only one and the locked one, and no extra rows
    // appear on failure.
    EXPECT_EQ(2, host.RowCount());
}

TEST_F(FileOps, DeleteFileContentEmptiesTheFileAndKeepsIt)
{
    CScratchFolder dir("files_content");
    CCustomFunctions custom;
    const CString path = dir("cache.dat");
    // The file holds 10 * 1024 = 10240 bytes of 'x'. Finding it empty afterwards therefore shows
    // that the content was removed, not merely left as it was.
    std::vector<char> data(10 * 1024, 'x');
    ASSERT_TRUE(pirt_test::WriteFileBytes(path, &data[0], data.size()));

    EXPECT_EQ(1, custom.DeleteFileContent(path, host.List(), host.Progress()));
    EXPECT_TRUE(Exists(path));
    EXPECT_TRUE(pirt_test::ReadFileBytes(path).empty());
    // An emptied file gets row code 24070 with image 0, and the file itself stays in place.
    EXPECT_STREQ(Row("24070", path), host.LastRowText());
    EXPECT_EQ(0, host.LastRowImage());

    // A missing file is nothing to empty: done, and nothing is created.
    const CString missing = dir("none.dat");
    EXPECT_EQ(1, custom.DeleteFileContent(missing, host.List(), host.Progress()));
    EXPECT_FALSE(Exists(missing));
    // The missing file gets the same 24070 row as a file that really was emptied.
    EXPECT_STREQ(Row("24070", missing), host.LastRowText());
}

TEST_F(FileOps, DeleteFileContentOfALockedFileFails)
{
    CScratchFolder dir("files_content_locked");
    CCustomFunctions custom;
    const CString path = dir("locked.dat");
    Touch(path, "still here");
    {
        CLockedFile lock(path);
        ASSERT_TRUE(lock.IsLocked());
        // The lock is released at the end of this block, so the file can be read back afterwards.
        EXPECT_EQ(0, custom.DeleteFileContent(path, host.List(), host.Progress()));
    }
    // A failure to empty the file uses code 24050 with image 1, which differs from the 24030 code
    // used when a deletion fails.
    EXPECT_STREQ(Row("24050", path), host.LastRowText());
    EXPECT_EQ(1, host.LastRowImage());
    // All 10 bytes of "still here" must remain, so the failed call must not have truncated
    // anything.
    EXPECT_EQ(10u, pirt_test::ReadFileBytes(path).size());
}

TEST_F(FileOps, DeleteFileIniLineRemovesOnlyTheKey)
{
    CScratchFolder dir("files_ini");
    CCustomFunctions custom;
    const CString ini = dir("c.ini");
    // The file keeps its encoding and every other byte, mark included.
    const std::string ansi = "[Recent]\r\nFile1=a.doc\r\nFile2=b.doc\r\n[Other]\r\nFile1=keep\r\n";
    // The kept text is the original minus the "File1=a.doc" line of [Recent]. File1=keep under
    // [Other] must survive, so only the named section is touched.
    const std::string kept = "[Recent]\r\nFile2=b.doc\r\n[Other]\r\nFile1=keep\r\n";
    // This builds UTF-16LE: an FF FE mark, then each ASCII character followed by a zero byte.
    const auto utf16 = [](const std::string& text) {
        std::string bytes = "\xFF\xFE";
        for (char c : text)
            bytes += std::string(1, c) + '\0';
        return bytes;
    };
    const struct
    {
        const char* name;
        std::string before, after;
    } encodings[] = {
        {"ANSI", ansi, kept},
        {"UTF-8 mark", "\xEF\xBB\xBF" + ansi, "\xEF\xBB\xBF" + kept},
        {"UTF-16 mark", utf16(ansi), utf16(kept)},
    };
    // The same path is rewritten for each encoding. After the loop the file holds the UTF-16
    // variant.
    for (const auto& encoding : encodings) {
        SCOPED_TRACE(encoding.name);
        ASSERT_TRUE(pirt_test::WriteFileBytes(ini, encoding.before.data(), encoding.before.size()));
        EXPECT_EQ(1, custom.DeleteFileIniLine(ini, "Recent", "File1", host.List(), host.Progress()));
        // The reported item has the form "Recent, File1 (" + path + ")".
        const CString item = CString("Recent, File1 (") + ini + ")";
        EXPECT_STREQ(Row("24070", item), host.LastRowText());
        EXPECT_EQ(0, host.LastRowImage());
        std::vector<char> bytes = pirt_test::ReadFileBytes(ini);
        // The comparison is byte for byte, so a lost mark, a re-encoding or a changed line ending
        // would fail it.
        EXPECT_EQ(encoding.after, std::string(bytes.begin(), bytes.end()));
    }

    // The section stays even when its last key goes.
    EXPECT_EQ(1, custom.DeleteFileIniLine(ini, "Recent", "File2", host.List(), host.Progress()));
    // The buffer receives section names separated by null characters. EXPECT_STREQ reads only up
    // to the first null, so it checks that the first section is still Recent.
    char sections[256] = {0};
    ::GetPrivateProfileSectionNamesA(sections, sizeof(sections), ini);
    EXPECT_STREQ("Recent", sections);
}

TEST_F(FileOps, DeleteFileIniLineFailsOnAMissingFileOrAnEmptyKey)
{
    CScratchFolder dir("files_ini_fail");
    CCustomFunctions custom;

    const CString missing = dir("none.ini");
    // Unlike the two calls above, a missing INI file is a failure: the result is 0 with code 24050
    // and image 1.
    EXPECT_EQ(0, custom.DeleteFileIniLine(missing, "Recent", "File1", host.List(), host.Progress()));
    ASSERT_EQ(1, host.RowCount());
    EXPECT_STREQ(Row("24050", missing), host.RowText(0));
    EXPECT_EQ(1, host.RowImage(0));
    // The failed call must not create the file.
    EXPECT_FALSE(Exists(missing));

    // An empty key must not be taken as "the whole section".
    const CString ini = dir("c.ini");
    Touch(ini, "[Recent]\r\nFile1=a.doc\r\n");
    // An empty key returns 0 with image 1. The read-back below shows that File1 kept its value.
    EXPECT_EQ(0, custom.DeleteFileIniLine(ini, "Recent", "", host.List(), host.Progress()));
    EXPECT_EQ(1, host.LastRowImage());
    char value[64];
    ::GetPrivateProfileStringA("Recent", "File1", "", value, sizeof(value), ini);
    EXPECT_STREQ("a.doc", value);
}

TEST_F(FileOps, DeleteFileIniLineChangesTheRelativeFileItChecked)
{
    // A bare file name means the file in the current folder, never a file of
    // the same name in the Windows folder.
    CScratchFolder dir("files_ini_relative");
    // The old current folder is saved so it can be restored once the relative call has run.
    char previous[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(::SetCurrentDirectoryA(dir.Path()));
    Touch(dir("pirt-rel.ini"), "[Recent]\r\nFile1=a.doc\r\n");

    CCustomFunctions custom;
    // The bare name is resolved against the current folder, which here is the scratch folder.
    EXPECT_EQ(1, custom.DeleteFileIniLine("pirt-rel.ini", "Recent", "File1", host.List(), host.Progress()));
    ::SetCurrentDirectoryA(previous);

    // The default "gone" comes back only if File1 is absent. The file is read by its full path
    // after the folder was restored.
    char value[64];
    ::GetPrivateProfileStringA("Recent", "File1", "gone", value, sizeof(value), dir("pirt-rel.ini"));
    EXPECT_STREQ("gone", value);
    char windows[MAX_PATH];
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    // The profile functions look in the Windows folder for a bare name, so no file of this name
    // may appear there.
    EXPECT_FALSE(Exists(CString(windows) + "\\pirt-rel.ini"));
}

TEST_F(FileOps, TerminatePath)
{
    CCustomFunctions custom;
    // The trailing space is trimmed and one backslash is appended, giving "C:\Temp\".
    CString path = "C:\\Temp ";
    custom.TerminatePath(path);
    EXPECT_STREQ("C:\\Temp\\", path);
    // A second call leaves the path unchanged, so the backslash is not doubled.
    custom.TerminatePath(path);
    EXPECT_STREQ("C:\\Temp\\", path);
    CString empty = "  ";
    // Text made only of spaces trims to empty, and no backslash is appended to it.
    custom.TerminatePath(empty);
    EXPECT_STREQ("", empty);
}

namespace {

// One file action of the library on a path, as a plug-in entry runs it.
struct FileAction
{
    // The name is shown in SCOPED_TRACE messages.
    const char* name;
    // The later test compares this value to choose the entry text it builds.
    PluginAction action;
    std::function<int(CCustomFunctions& custom, const CString& path, CReportHost& host)> run;
};

// The order matches the letters "dei" in the test below, where index a picks the action for letter
// a.
const FileAction kFileActions[] = {
    {"delete", PLUGIN_FILE_DELETE,
     [](CCustomFunctions& c, const CString& p, CReportHost& h) { return c.DeleteOneFile(p, h.List(), h.Progress()); }},
    {"empty", PLUGIN_FILE_DELETE_CONTENT,
     [](CCustomFunctions& c, const CString& p, CReportHost& h) {
         return c.DeleteFileContent(p, h.List(), h.Progress());
     }},
    {"INI key", PLUGIN_FILE_ERASE_MATCH,
     [](CCustomFunctions& c, const CString& p, CReportHost& h) {
         return c.DeleteFileIniLine(p, "Recent", "File1", h.List(), h.Progress());
     }},
};

// The INI action targets Recent/File1, which this content holds, so any action that gets through
// changes the bytes.
const char kPrecious[] = "[Recent]\r\nFile1=keep\r\n";

std::string Content(const CString& path)
{
    // The whole file is read so that contents can be compared exactly before and after.
    std::vector<char> bytes = pirt_test::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

// A file action acts on a file of its own only: not on a folder, not through
// a link, and not on content that another name (a hard link) shares. A link
// that leads nowhere is not "no such file" either.
TEST_F(FileOps, FileActionsTakeOnlyAFileOfTheirOwn)
{
    CScratchFolder dir("files_own");
    // hard is a second name for the same data as precious. It is rebuilt on every pass of the
    // loop.
    const CString precious = dir("precious.ini"), hard = dir("target\\hard.ini"), folder = dir("target\\folder");
    const CString fixture = pirt_test::ProgramFolder() + "\\linkfix";
    // Cases whose path lies in the link fixture are skipped when the fixture is absent.
    const bool haveLinks = Exists(fixture + "\\tree\\filelink");
    struct Case
    {
        const char* name;
        CString path;
        const char* actions; // the actions refused: d(elete), e(mpty), i(ni key)
        CString kept;        // what must keep its content
        bool shown;          // Wine neither opens nor lists a link that leads nowhere
    };
    // Only the listed actions are run. Delete is not run on the hard link, and the INI action is
    // not run on the folder.
    const Case cases[] = {
        {"hard link", hard, "ei", precious, true},
        {"link to a file", fixture + "\\tree\\filelink", "dei", fixture + "\\outside\\keep.txt", true},
        {"link that leads nowhere", fixture + "\\tree\\danglink", "dei", CString(), false},
        {"folder", folder, "de", CString(), true},
    };
    const char letters[] = "dei";
    for (const Case& c : cases) {
        if (c.path.Find("linkfix") >= 0 && !haveLinks)
            continue;
        for (size_t a = 0; a < 3; ++a) {
            // An action whose letter is missing from the case's list is skipped.
            if (strchr(c.actions, letters[a]) == nullptr)
                continue;
            SCOPED_TRACE(testing::Message() << c.name << ", " << kFileActions[a].name);
            // Each pass recreates the folder, the precious content and the hard link. An action
            // that got through on an earlier pass therefore cannot hide a later refusal.
            dir.MakeFolder("target\\folder");
            Touch(precious, kPrecious);
            ::DeleteFileA(hard);
            // The old hard link is deleted just before this call, because CreateHardLinkA fails on
            // a name that already exists.
            ASSERT_TRUE(::CreateHardLinkA(hard, precious, nullptr));
            // The before content is captured only when the case names a file that must keep its
            // content.
            const std::string before = c.kept.IsEmpty() ? std::string() : Content(c.kept);

            CCustomFunctions custom;
            // Each action that is run must refuse, returning 0 with image 1.
            EXPECT_EQ(0, kFileActions[a].run(custom, c.path, host));
            EXPECT_EQ(1, host.LastRowImage());
            if (!c.kept.IsEmpty()) {
                EXPECT_EQ(before, Content(c.kept));
            }
            // The path must still be there, except for the link that leads nowhere, which Exists
            // reports as absent.
            EXPECT_EQ(c.shown, Exists(c.path));
        }
    }
}

// An entry is judged by the validator; before the library acts on it in the
// same run, its folder becomes a link to the system folder (the folder above
// is replaced through Wine by one whose entry of that name is a host link).
TEST_F(FileOps, AFileWhoseFolderBecameALinkAfterItsCheckIsLeftAlone)
{
    const CString walk = pirt_test::ProgramFolder() + "\\linkfix\\walk";
    const CString system = pirt_test::ProgramFolder() + "\\linkfix\\cdrive\\windows\\system32";
    // The test needs both the prepared stage folder and the system folder inside the fixture.
    if (!Exists(walk + "\\stageq\\F") || !Exists(system))
        GTEST_SKIP() << "link fixture missing: run through ctest";
    const CString folder = walk + "\\q", canary = system + "\\pirt-canary.ini";
    ::CreateDirectoryA(folder, nullptr);
    ::CreateDirectoryA(folder + "\\F", nullptr);

    // The canary is rewritten on every pass, so each action is judged on its own.
    for (const FileAction& action : kFileActions) {
        SCOPED_TRACE(action.name);
        Touch(canary, kPrecious);
        CPluginEntry entry;
        // For the INI action the whole file path comes first and the section and key come last.
        // The two other actions give the folder first and the file name last.
        const CString raw = action.action == PLUGIN_FILE_ERASE_MATCH
                                ? folder + "\\F\\pirt-canary.ini;EraseMatch;Recent,File1"
                                : folder + "\\F;" + (action.action == PLUGIN_FILE_DELETE ? "Delete" : "DeleteContent") +
                                      ";pirt-canary.ini";
        ASSERT_EQ(1, ParsePluginEntry(PLUGIN_FILES, raw, entry)) << (const char*)raw;

        CRunPass run;
        CPluginTarget target;
        // Validation runs while q\F is still an ordinary folder, and it fills target.path.
        ASSERT_EQ(PLUGIN_ENTRY_OK, ValidatePluginEntry(entry, GetPlaceholderFolders(), &target));
        // After the check, q is moved aside and stageq takes its name. The checked path now leads
        // somewhere else, and the action must return 0.
        ASSERT_TRUE(::MoveFileExA(folder, walk + "\\q-away", 0) && ::MoveFileExA(walk + "\\stageq", folder, 0));
        CCustomFunctions custom;
        EXPECT_EQ(0, action.run(custom, target.path, host));
        ::MoveFileExA(folder, walk + "\\stageq", 0);
        ::MoveFileExA(walk + "\\q-away", folder, 0);

        // The canary's bytes must stay exactly as written for every action.
        EXPECT_EQ(kPrecious, Content(canary));
    }
    ::DeleteFileA(canary);
}
