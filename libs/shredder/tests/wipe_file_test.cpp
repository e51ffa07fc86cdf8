// WipeFile under Wine: what reaches the disk in each pass, what is deleted and
// what is left alone, and the rows and steps it reports.
#include "ShredderFunctions.h"
#include "fw/handle.h"
#include "ShredderTestSeam.h"
#include "TwisterRandom.h"
#include "pirt.h"
#include "testsupport.h"
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using pirt_test::CReportHost;
using pirt_test::CScratchFolder;

namespace {
// Makes the protected RandomName and RandomRename callable from the tests, so they can draw the
// same names the wipe draws and rename through a handle directly.
class CShredderProbe : public CShredderFunctions
{
public:
    using CShredderFunctions::RandomName;
    using CShredderFunctions::RandomRename;
};

// Looks up a row text the same way the library's GeneralText does, so rows can be compared by key.
CString Text(const char* key) { return GetLngString(CString("General"), CString(key)); }

// The file's bytes as text ("" for a missing file).
std::string FileText(const char* path)
{
    std::vector<char> content = pirt_test::ReadFileBytes(path);
    return std::string(content.begin(), content.end());
}

// Names of every entry but "." and ".."; a folder that cannot be listed gives an empty set, the
// same as an empty folder.
std::set<std::string> FolderEntries(const CString& folder)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA data;
    CFindHandle find(FindFirstFileA(folder + "\\*", &data));
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = data.cFileName;
        if (name != "." && name != "..")
            names.insert(name);
    } while (FindNextFileA(find, &data));
    return names;
}

// Any attributes count as present, so a folder or a link passes as well as a file.
bool Exists(const CString& path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

std::vector<char> Bytes(size_t size, char value) { return std::vector<char>(size, value); }

// Records the content of a witness file (a hard link to the file being
// wiped) each time the operation steps the progress bar, i.e. after each pass.
struct PassRecorder
{
    // A hard link to the wiped file keeps the same data reachable after the file's own name is
    // renamed and deleted, so its content shows what each pass left on the disk.
    static CString witness;
    static std::vector<std::vector<char>> snapshots;
    static WNDPROC previous;

    // WipeFile calls StepIt only after OverwritePass has written and flushed a whole pass, so
    // reading the witness here captures that pass. Forwarding to the previous procedure lets the
    // bar still advance, which the ProgressPos checks rely on.
    static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == PBM_STEPIT)
            snapshots.push_back(pirt_test::ReadFileBytes(witness));
        return CallWindowProcA(previous, wnd, msg, wp, lp);
    }
    static void Attach(CProgressCtrl* progress, const CString& witnessPath)
    {
        witness = witnessPath;
        snapshots.clear();
        // The previous procedure lives in a static, so only one progress bar can be recorded at a
        // time, and Detach must run before another Attach.
        previous = (WNDPROC)SetWindowLongPtrA(progress->GetSafeHwnd(), GWLP_WNDPROC, (LONG_PTR)Proc);
    }
    static void Detach(CProgressCtrl* progress)
    {
        SetWindowLongPtrA(progress->GetSafeHwnd(), GWLP_WNDPROC, (LONG_PTR)previous);
    }
};
CString PassRecorder::witness;
std::vector<std::vector<char>> PassRecorder::snapshots;
WNDPROC PassRecorder::previous;

class WipeFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An empty text would make every row comparison below pass without checking anything, so
        // each key must resolve first.
        pirt_test::ResetDataRoots();
        ASSERT_FALSE(Text("50300").IsEmpty());
        ASSERT_FALSE(Text("50305").IsEmpty());
        ASSERT_FALSE(Text("50310").IsEmpty());
        ASSERT_FALSE(Text("50320").IsEmpty());
    }

    // Heading, working and closing row of one call.
    static void ExpectRows(CReportHost& host, const CString& path, bool success)
    {
        // Exactly three rows: the heading is always appended as done (image 0), and the working
        // and closing rows take image 0 on success and 1 on failure.
        ASSERT_EQ(3, host.RowCount());
        EXPECT_STREQ(Text("50300") + " (" + path + ")", host.RowText(0));
        EXPECT_EQ(0, host.RowImage(0));
        EXPECT_STREQ(Text("50305"), host.RowText(1));
        EXPECT_EQ(success ? 0 : 1, host.RowImage(1));
        EXPECT_STREQ(Text(success ? "50310" : "50320"), host.RowText(2));
        EXPECT_EQ(success ? 0 : 1, host.RowImage(2));
    }

    // The wipe sets up the bar only after the open and the size check. These values, which no wipe
    // here would produce, show that a call stopping earlier left it alone.
    static void MarkProgress(CReportHost& host)
    {
        host.Progress()->SetRange(0, 7);
        host.Progress()->SetPos(5);
    }
    static void ExpectProgressUntouched(CReportHost& host)
    {
        EXPECT_EQ(0, host.ProgressLow());
        EXPECT_EQ(7, host.ProgressHigh());
        EXPECT_EQ(5, host.ProgressPos());
    }
};
} // namespace

TEST_F(WipeFileTest, EveryPassOverwritesTheWholeFileWithItsOwnByte)
{
    // 64 KiB + 1 takes two chunks in OverwritePass, one of 65536 bytes and then one of 1 byte, so
    // a pass must also write its short tail.
    const size_t sizes[] = {1, 1024, 1025, 64 * 1024 + 1};
    for (size_t size : sizes) {
        SCOPED_TRACE(testing::Message() << "size " << size);
        CScratchFolder folder("shredder_passes");
        CString path = folder("secret.txt");
        CString witness = folder("witness");
        // 0xFF is never a fill byte, so any byte left of the original shows.
        ASSERT_TRUE(pirt_test::WriteFileBytes(path, Bytes(size, '\xFF').data(), size));
        // The hard link is made before the wipe, so it keeps the file's data after the original
        // name is gone.
        ASSERT_TRUE(CreateHardLinkA(witness, path, nullptr));

        CReportHost host;
        PassRecorder::Attach(host.Progress(), witness);
        CShredderFunctions shredder;
        int result = shredder.WipeFile(path, 3, host.List(), host.Progress());
        PassRecorder::Detach(host.Progress());

        EXPECT_EQ(1, result);
        // One snapshot per StepIt, that is, one per pass.
        ASSERT_EQ(3u, PassRecorder::snapshots.size());
        std::set<unsigned char> fills;
        for (const std::vector<char>& snapshot : PassRecorder::snapshots) {
            ASSERT_EQ(size, snapshot.size());
            unsigned char fill = (unsigned char)snapshot[0];
            EXPECT_NE(0xFF, fill);
            EXPECT_EQ(Bytes(size, (char)fill), snapshot);
            fills.insert(fill);
        }
        // WipeFile marks each fill byte it has used and steps forward from a used one, so three
        // passes must give three different bytes.
        EXPECT_EQ(3u, fills.size()) << "passes repeat a fill byte";

        // Only the witness is left: the file went under its random name.
        EXPECT_EQ(std::set<std::string>({"witness"}), FolderEntries(folder.Path()));
        // Nothing after the last pass changes the content: the rename and the delete write no
        // data.
        EXPECT_EQ(PassRecorder::snapshots.back(), pirt_test::ReadFileBytes(witness));

        ExpectRows(host, path, true);
        // With three passes the bar is expected to run from 0 to 3 and to end at 3 after three
        // steps.
        EXPECT_EQ(0, host.ProgressLow());
        EXPECT_EQ(3, host.ProgressHigh());
        EXPECT_EQ(3, host.ProgressPos());
    }
}

TEST_F(WipeFileTest, NoPassesDeletesWithoutOverwriting)
{
    // Both counts clamp to 0 through passes > 0 ? passes : 0, so no pass runs and no step is
    // taken, but the rename and the delete still happen.
    const int passCounts[] = {0, -2};
    for (int passes : passCounts) {
        SCOPED_TRACE(testing::Message() << "passes " << passes);
        CScratchFolder folder("shredder_nopass");
        CString path = folder("notes.doc");
        CString witness = folder("witness");
        ASSERT_TRUE(pirt_test::WriteFileText(path, "original"));
        ASSERT_TRUE(CreateHardLinkA(witness, path, nullptr));

        CReportHost host;
        CShredderFunctions shredder;
        EXPECT_EQ(1, shredder.WipeFile(path, passes, host.List(), host.Progress()));

        EXPECT_EQ(std::set<std::string>({"witness"}), FolderEntries(folder.Path()));
        // The witness still holds the original text, which proves that no byte was overwritten.
        EXPECT_EQ("original", FileText(witness));
        ExpectRows(host, path, true);
        EXPECT_EQ(0, host.ProgressHigh());
        EXPECT_EQ(0, host.ProgressPos());
    }
}

TEST_F(WipeFileTest, EmptyOrMissingFileIsReportedAndLeftAlone)
{
    CScratchFolder folder("shredder_nothing");
    CString empty = folder("empty.txt");
    // A size of 0 fails the size.QuadPart <= 0 check after the heading and working rows exist, so
    // the call fails and the file is kept.
    ASSERT_TRUE(pirt_test::WriteFileBytes(empty, "", 0));
    {
        CReportHost host;
        MarkProgress(host);
        CShredderFunctions shredder;
        EXPECT_EQ(0, shredder.WipeFile(empty, 3, host.List(), host.Progress()));
        ExpectRows(host, empty, false);
        ExpectProgressUntouched(host);
        EXPECT_EQ(std::set<std::string>({"empty.txt"}), FolderEntries(folder.Path()));
        EXPECT_TRUE(pirt_test::ReadFileBytes(empty).empty());
    }
    {
        // A missing file is not created by the attempt.
        CString missing = folder("missing.txt");
        CReportHost host;
        MarkProgress(host);
        CShredderFunctions shredder;
        // A missing file yields OPEN_MISSING. Unlike OPEN_SKIPPED it still gets rows, and Fail
        // closes them.
        EXPECT_EQ(0, shredder.WipeFile(missing, 3, host.List(), host.Progress()));
        ExpectRows(host, missing, false);
        ExpectProgressUntouched(host);
        EXPECT_FALSE(Exists(missing));
        // The attempt does not create the folder above either.
        EXPECT_FALSE(Exists(folder("nofolder\\missing.txt")));
    }
}

TEST_F(WipeFileTest, FileThatCannotBeWrittenGetsNoRowAndStays)
{
    CScratchFolder folder("shredder_locked");
    CString locked = folder("locked.bin");
    CString readOnly = folder("readonly.bin");
    ASSERT_TRUE(pirt_test::WriteFileText(locked, "locked data"));
    ASSERT_TRUE(pirt_test::WriteFileText(readOnly, "read-only data"));
    ASSERT_TRUE(SetFileAttributesA(readOnly, FILE_ATTRIBUTE_READONLY));

    // A handle with no sharing makes both opens in OpenForWipe fail as denied, which gives
    // OPEN_SKIPPED and no rows.
    CHandle holder(CreateFileA(locked, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    CReportHost host;
    MarkProgress(host);
    CShredderFunctions shredder;
    EXPECT_EQ(0, shredder.WipeFile(locked, 3, host.List(), host.Progress()));
    // The read-only file ends as OPEN_SKIPPED as well, either because the open is denied or
    // because OpenForWipe checks FILE_ATTRIBUTE_READONLY afterwards.
    EXPECT_EQ(0, shredder.WipeFile(readOnly, 3, host.List(), host.Progress()));
    holder.Close();

    EXPECT_EQ(0, host.RowCount());
    ExpectProgressUntouched(host);
    EXPECT_EQ("locked data", FileText(locked));
    EXPECT_EQ("read-only data", FileText(readOnly));
    // The read-only attribute is cleared so that the file can be deleted afterwards.
    SetFileAttributesA(readOnly, FILE_ATTRIBUTE_NORMAL);
}

namespace {
// Fails the write that starts the chunk at failAt bytes into the second pass.
struct FailingWriter
{
    // Counts the bytes handed on to WriteFile. The count is compared with failAt before each
    // write, so only a write that starts exactly at that offset fails.
    static LONGLONG written;
    static LONGLONG failAt;
    static BOOL WINAPI Write(HANDLE file, LPCVOID data, DWORD size, LPDWORD done, LPOVERLAPPED overlapped)
    {
        // On this failed write the count stays the same and OverwritePass gets FALSE, which ends
        // the pass.
        if (written == failAt) {
            SetLastError(ERROR_DISK_FULL);
            return FALSE;
        }
        written += size;
        return WriteFile(file, data, size, done, overlapped);
    }
};
LONGLONG FailingWriter::written;
LONGLONG FailingWriter::failAt;
} // namespace

TEST_F(WipeFileTest, FailedWriteIsReportedAsFailureAndKeepsTheFile)
{
    CScratchFolder folder("shredder_writefail");
    CString path = folder("big.bin");
    // 204800 bytes are written per pass as chunks of 65536, 65536, 65536 and 8192. failAt = 204800
    // + 65536 = 270336 is the start of the second pass's second chunk.
    const size_t size = 200 * 1024;
    ASSERT_TRUE(pirt_test::WriteFileBytes(path, Bytes(size, '\xFF').data(), size));

    // The first pass completes, the second stops after one 64 KiB chunk.
    FailingWriter::written = 0;
    FailingWriter::failAt = size + 64 * 1024;
    // Only the write is replaced; the fields left null fall back to the system calls in the
    // library's wrappers.
    ShredderFileCalls failing = {nullptr, nullptr, FailingWriter::Write, nullptr};
    ShredderFileCalls previous = SetShredderFileCalls(&failing);
    CReportHost host;
    CShredderFunctions shredder;
    int result = shredder.WipeFile(path, 3, host.List(), host.Progress());
    // The previous calls are restored so that later tests write to the disk again.
    SetShredderFileCalls(&previous);

    EXPECT_EQ(0, result);
    ExpectRows(host, path, false);
    EXPECT_EQ(3, host.ProgressHigh());
    // The first pass stepped the bar; the second failed before its StepIt.
    EXPECT_EQ(1, host.ProgressPos());
    // Still under its own name, overwritten as far as the writes went.
    EXPECT_EQ(std::set<std::string>({"big.bin"}), FolderEntries(folder.Path()));
    std::vector<char> content = pirt_test::ReadFileBytes(path);
    ASSERT_EQ(size, content.size());
    // content[0] carries the second pass's byte and content[size - 1] the first pass's byte, which
    // differ. content[65536] was never reached by the second pass, so it still matches the end of
    // the file.
    EXPECT_NE('\xFF', content[0]);
    EXPECT_NE(content[0], content[size - 1]) << "the second pass began at the start";
    EXPECT_EQ(content[64 * 1024], content[size - 1]);
}

TEST_F(WipeFileTest, RenameNeverReplacesAnotherFile)
{
    CScratchFolder folder("shredder_rename");
    // RandomRename builds CTwisterRandom(seed) and calls RandomName once per attempt, so this loop
    // yields exactly the RENAME_TRIES names it will try, in order.
    const uint32_t seed = 4242;
    std::vector<CString> names;
    CTwisterRandom random(seed);
    for (int i = 0; i < CShredderFunctions::RENAME_TRIES; i++) {
        CString name = CShredderProbe::RandomName(random);
        ASSERT_GE(name.GetLength(), 5);
        ASSERT_LE(name.GetLength(), 12);
        // strspn counts the leading characters that belong to the alphabet, so it equals the
        // length only when every character does.
        ASSERT_EQ(name.GetLength(), (int)strspn(name, "abcdefghijklmnopqrstuvwxyz0123456789"));
        names.push_back(name);
    }

    // The first name is taken: the second one is used, the other file stays.
    CString path = folder("target.txt");
    ASSERT_TRUE(pirt_test::WriteFileText(path, "target"));
    ASSERT_TRUE(pirt_test::WriteFileText(folder(names[0]), "bystander"));
    CShredderProbe shredder;
    // The handle is opened with DELETE access, which a rename through the handle requires.
    CHandle file(CreateFileA(path, DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    // The first draw is taken (RENAME_TAKEN), so the loop moves on to names[1] and leaves the
    // bystander alone.
    EXPECT_STREQ(folder(names[1]), shredder.RandomRename(file, path, seed));
    file.Close();
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ("target", FileText(folder(names[1])));
    EXPECT_EQ("bystander", FileText(folder(names[0])));

    // Every name taken: no rename, the file stays where it was.
    for (const CString& name : names)
        ASSERT_TRUE(pirt_test::WriteFileText(folder(name), "bystander"));
    CString second = folder("second.txt");
    ASSERT_TRUE(pirt_test::WriteFileText(second, "second"));
    file.Attach(CreateFileA(second, DELETE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_STREQ("", shredder.RandomRename(file, second, seed));
    file.Close();
    EXPECT_TRUE(Exists(second));
    for (const CString& name : names)
        EXPECT_EQ("bystander", FileText(folder(name))) << name.GetString();
}

TEST_F(WipeFileTest, WipeSkipsARandomNameThatIsTaken)
{
    // The rename is seeded with the tick count: every name it can draw first
    // during a window ahead of now is taken by a file that must survive, and
    // the wipe runs inside that window.
    CScratchFolder folder("shredder_clash");
    const DWORD lead = 1500, window = 600;
    DWORD from = GetTickCount() + lead;
    std::set<std::string> bystanders;
    // For each tick in [from, from + 600), the first name that seed would draw is created. A name
    // drawn by two seeds is made only once, so whatever tick the wipe reads, its first draw is
    // taken.
    for (DWORD tick = from; tick < from + window; tick++) {
        CTwisterRandom random(tick);
        CString name = CShredderProbe::RandomName(random);
        if (bystanders.insert(name.GetString()).second) {
            ASSERT_TRUE(pirt_test::WriteFileText(folder(name), "bystander"));
        }
    }
    CString path = folder("Secret.DAT");
    ASSERT_TRUE(pirt_test::WriteFileText(path, "secret"));

    CReportHost host;
    // Files made after the window had begun could miss the wipe's first draw, so a late setup
    // skips the test.
    if (GetTickCount() >= from)
        GTEST_SKIP() << "the machine was too slow to prepare the window";
    while (GetTickCount() < from)
        Sleep(1);
    CShredderFunctions shredder;
    int result = shredder.WipeFile(path, 1, host.List(), host.Progress());
    // A wipe that ended past the window may have been seeded outside it, where no first name was
    // blocked.
    if (GetTickCount() >= from + window)
        GTEST_SKIP() << "the machine was too slow to keep the wipe inside the prepared window";

    EXPECT_EQ(1, result);
    ExpectRows(host, path, true);
    // Only the bystanders remain, so the wipe took a later draw and deleted its own file under
    // that name.
    EXPECT_EQ(bystanders, FolderEntries(folder.Path()));
    for (const std::string& name : bystanders)
        ASSERT_EQ("bystander", FileText(folder(name.c_str()))) << name;
}

TEST_F(WipeFileTest, FileThatCannotBeMovedIsDeletedOnlyUnderItsOwnName)
{
    // Held open without delete sharing: the overwrite goes through, the move
    // and the delete are refused; no other file appears or disappears.
    CScratchFolder folder("shredder_nomove");
    CString path = folder("held.txt");
    CString other = folder("other.txt");
    ASSERT_TRUE(pirt_test::WriteFileText(path, "held content"));
    ASSERT_TRUE(pirt_test::WriteFileText(other, "other"));
    // The holder shares read and write but not delete, so the open with DELETE is denied, movable
    // stays false, and the second open without DELETE succeeds.
    CHandle holder(
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);

    CReportHost host;
    CShredderFunctions shredder;
    int result = shredder.WipeFile(path, 1, host.List(), host.Progress());
    holder.Close();

    EXPECT_EQ(0, result);
    ExpectRows(host, path, false);
    EXPECT_EQ(std::set<std::string>({"held.txt", "other.txt"}), FolderEntries(folder.Path()));
    std::vector<char> content = pirt_test::ReadFileBytes(path);
    ASSERT_EQ(12u, content.size());
    // "held content" is 12 bytes, and every one of them now holds the single fill byte of the one
    // pass.
    EXPECT_EQ(Bytes(12, content[0]), content);
    EXPECT_NE('h', content[0]);
}

TEST_F(WipeFileTest, LinkIsRefusedHoweverWrittenAndItsTargetUntouched)
{
    // Made on the host side by the link fixture (Wine cannot make links).
    const CString base = pirt_test::ProgramFolder() + "\\shredderlinks";
    // The link is made on the host side, so the test runs only where that fixture exists.
    if (!Exists(base + "\\toplink"))
        GTEST_SKIP() << "no link fixture";

    // Written with a trailing separator, Wine shows the link as a plain folder.
    for (const char* spelling : {"\\toplink", "\\toplink\\", "\\toplink\\\\", "/toplink/"}) {
        const CString link = base + spelling;
        CReportHost host;
        CShredderFunctions shredder;
        EXPECT_EQ(0, shredder.WipeFile(link, 3, host.List(), host.Progress())) << link;
        ExpectRows(host, link, false);
        EXPECT_TRUE(Exists(base + "\\toplink")) << link;
        EXPECT_EQ("keep\n", FileText(base + "\\outside\\keep.txt")) << link;
        // The folder the link leads to keeps exactly its three entries.
        EXPECT_EQ(std::set<std::string>({"keep.dmp", "keep.txt", "sub"}), FolderEntries(base + "\\outside"));
    }
}

namespace {
// Counts what a wipe writes and flushes without writing it, and makes the
// file as large as a test says; the file being opened may vanish first.
struct CallRecorder
{
    // When the size is 0, Size asks the system; any other value is reported as the file's size.
    static LONGLONG size; // 0: the file's own size
    static bool vanish;   // delete the file just before it is opened
    // written totals the bytes that the wipe believes it wrote; none reach the disk.
    static LONGLONG written;
    // The running total at each flush, which shows that every pass was flushed after its last
    // byte.
    static std::vector<LONGLONG> flushedAt;
    // The creation disposition of each open, which shows whether an open could have created the
    // file.
    static std::vector<DWORD> dispositions;

    static HANDLE WINAPI Open(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa, DWORD disposition,
                              DWORD flags, HANDLE tmpl)
    {
        dispositions.push_back(disposition);
        // Deleting the file just before opening it, with the caller's own disposition, shows
        // whether OPEN_EXISTING makes the open fail instead of creating the file.
        if (vanish)
            DeleteFileA(path);
        return CreateFileA(path, access, share, sa, disposition, flags, tmpl);
    }
    static BOOL WINAPI Size(HANDLE file, PLARGE_INTEGER out)
    {
        if (size == 0)
            return GetFileSizeEx(file, out);
        out->QuadPart = size;
        return TRUE;
    }
    static BOOL WINAPI Write(HANDLE, LPCVOID, DWORD bytes, LPDWORD done, LPOVERLAPPED)
    {
        written += bytes;
        *done = bytes;
        return TRUE;
    }
    static BOOL WINAPI Flush(HANDLE)
    {
        flushedAt.push_back(written);
        return TRUE;
    }
    // Resets all the static state for a new test and returns the calls that were installed before,
    // which the caller must restore.
    static ShredderFileCalls Install(LONGLONG fileSize, bool vanishFirst)
    {
        size = fileSize;
        vanish = vanishFirst;
        written = 0;
        flushedAt.clear();
        dispositions.clear();
        ShredderFileCalls calls = {Open, Size, Write, Flush};
        return SetShredderFileCalls(&calls);
    }
};
LONGLONG CallRecorder::size;
bool CallRecorder::vanish;
LONGLONG CallRecorder::written;
std::vector<LONGLONG> CallRecorder::flushedAt;
std::vector<DWORD> CallRecorder::dispositions;
} // namespace

// A file above 4 GiB is overwritten to its last byte in every pass, and each
// pass is flushed to the disk before the next begins.
TEST_F(WipeFileTest, EveryPassOfAFileAbove4GiBIsWrittenWholeAndFlushed)
{
    CScratchFolder folder("shredder_large");
    CString path = folder("large.bin");
    ASSERT_TRUE(pirt_test::WriteFileText(path, "stands in for 4 GiB"));
    // 4294979641 bytes do not fit in a DWORD; OverwritePass counts down a LONGLONG, writing 65536
    // full chunks (exactly 4 GiB) and then one chunk of 12345 bytes.
    const LONGLONG size = 0x100000000LL + 12345;

    ShredderFileCalls previous = CallRecorder::Install(size, false);
    CReportHost host;
    CShredderFunctions shredder;
    int result = shredder.WipeFile(path, 2, host.List(), host.Progress());
    SetShredderFileCalls(&previous);

    EXPECT_EQ(1, result);
    // One flush per pass, each at the end of that pass: size, then 2 * size.
    EXPECT_EQ(std::vector<LONGLONG>({size, 2 * size}), CallRecorder::flushedAt);
    EXPECT_EQ(2 * size, CallRecorder::written);
    // The first open, with DELETE, succeeded, so there was no second open; its disposition never
    // creates a file.
    EXPECT_EQ(std::vector<DWORD>({(DWORD)OPEN_EXISTING}), CallRecorder::dispositions);
    // The open, the rename and the delete used the real file, so it is gone even though no byte
    // was written.
    EXPECT_TRUE(FolderEntries(folder.Path()).empty());
    ExpectRows(host, path, true);
}

// A file that vanishes between the checks and the open is never created anew.
TEST_F(WipeFileTest, FileVanishingBeforeItIsOpenedIsNotCreated)
{
    CScratchFolder folder("shredder_vanish");
    CString path = folder("gone.bin");
    ASSERT_TRUE(pirt_test::WriteFileText(path, "secret"));

    // The file is deleted right before the open, so OPEN_EXISTING fails, which gives FILE_MISSING
    // and OPEN_MISSING.
    ShredderFileCalls previous = CallRecorder::Install(0, true);
    CReportHost host;
    CShredderFunctions shredder;
    int result = shredder.WipeFile(path, 2, host.List(), host.Progress());
    SetShredderFileCalls(&previous);

    EXPECT_EQ(0, result);
    // Only a denied open is retried, so a missing file is opened exactly once.
    EXPECT_EQ(1u, CallRecorder::dispositions.size());
    EXPECT_FALSE(Exists(path));
    EXPECT_TRUE(FolderEntries(folder.Path()).empty());
    // The call stopped before the size check, so no pass wrote anything.
    EXPECT_EQ(0, CallRecorder::written);
}
