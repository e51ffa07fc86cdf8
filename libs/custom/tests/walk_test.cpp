// Hostile folder contents, as another program or account could leave them:
// the folder operations delete only what lies in their target, whatever its
// entries are called and however they change while the operation runs.
#include "customtest.h"
#include "handlewalk.h"
#include "pathlayer.h"
#include "reportrows.h"
#include <winternl.h>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace {

std::wstring Wide(const CString& text) { return WidenAnsi(text); }

bool MakeWideFolder(const std::wstring& path) { return ::CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr) != 0; }

bool MakeWideFile(const std::wstring& path)
{
    CHandle file(::CreateFileW((L"\\\\?\\" + path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    return file.IsValid();
}

std::string Content(const CString& path)
{
    std::vector<char> bytes = pirt_test::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The host link fixture (make-links.sh) of the custom tests.
CString Fixture() { return pirt_test::ProgramFolder() + "\\linkfix"; }

// Runs an action at the library's message pump, deterministically: a timer
// of a window of this thread comes due, and the action runs when an
// operation next pumps, again at each pump until it says it is done.
class CAtPump
{
public:
    explicit CAtPump(std::function<bool()> action) : m_action(action)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "PirtTestAtPump";
        ::RegisterClassA(&wc);
        m_window = ::CreateWindowA("PirtTestAtPump", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrA(m_window, GWLP_USERDATA, (LONG_PTR)this);
        ::SetTimer(m_window, 1, USER_TIMER_MINIMUM, nullptr);
        // The library pumps at most every 50 ms: its first entry pumps.
        ::Sleep(60);
    }
    ~CAtPump() { ::DestroyWindow(m_window); }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        CAtPump* self = (CAtPump*)::GetWindowLongPtrA(window, GWLP_USERDATA);
        if (message != WM_TIMER || self == nullptr)
            return ::DefWindowProcA(window, message, wParam, lParam);
        if (self->m_action())
            ::KillTimer(window, 1);
        return 0;
    }

    std::function<bool()> m_action;
    HWND m_window;
};

// The folder operations that walk a target, each on a freshly filled one.
struct WalkOperation
{
    const char* name;
    std::function<int(CCustomFunctions& custom, const CString& target, CReportHost& host)> run;
};

const WalkOperation kWalkOperations[] = {
    {"empty", [](CCustomFunctions& c, const CString& t,
                 CReportHost& h) { return c.DeleteFolderContents(t, h.List(), h.Progress()); }},
    {"empty *.txt", [](CCustomFunctions& c, const CString& t,
                       CReportHost&) { return c.DeleteFolderContents(t, 1, "*.txt", nullptr, 1); }},
    {"remove",
     [](CCustomFunctions& c, const CString& t, CReportHost& h) { return c.RemoveFolder(t, h.List(), h.Progress()); }},
    {"match", [](CCustomFunctions& c, const CString& t,
                 CReportHost& h) { return c.DeleteMatchInFolder(t, ".txt", h.List(), h.Progress()); }},
};

} // namespace

typedef CustomTest WalkOps;

// A plain folder "sub." beside a link "sub": Win32 reads "sub." as "sub",
// so a walk that joins names to text descends through the link.
TEST_F(WalkOps, ATrailingDotSiblingOfALinkLeadsNowhereElse)
{
    const CString dots = Fixture() + "\\walk\\dots";
    if (!(::GetFileAttributesA(dots + "\\sub") & FILE_ATTRIBUTE_REPARSE_POINT) || !Exists(dots + "\\sub"))
        GTEST_SKIP() << "link fixture missing: run through ctest";
    const CString beside = Fixture() + "\\walk\\beside\\keep.txt", above = Fixture() + "\\walk\\above.txt";
    for (const WalkOperation& operation : kWalkOperations) {
        SCOPED_TRACE(operation.name);
        Touch(beside, "canary");
        Touch(above, "canary");
        ::CreateDirectoryA(dots, nullptr);
        ASSERT_TRUE(MakeWideFolder(Wide(dots) + L"\\sub.") || ::GetLastError() == ERROR_ALREADY_EXISTS);
        ASSERT_TRUE(MakeWideFile(Wide(dots) + L"\\sub.\\x.txt"));

        CCustomFunctions custom;
        operation.run(custom, dots, host);

        EXPECT_EQ("canary", Content(beside));
        EXPECT_EQ("canary", Content(above));
        EXPECT_TRUE(::GetFileAttributesA(dots + "\\sub") & FILE_ATTRIBUTE_REPARSE_POINT);
    }
}

// U+FF3C, a full-width backslash, is best-fitted to "\" by the ANSI code
// page: "..＼victim1" would name the folder beside the target.
TEST_F(WalkOps, FullWidthBackslashNamesStayInTheTarget)
{
    CScratchFolder scratch("walk_fullwidth");
    const CString target = scratch("target");
    const std::wstring wideTarget = Wide(target), hostile = L"..\xFF3C";
    const CString canaries[] = {scratch("victim1\\keep.txt"), scratch("victim2.txt"), scratch("report.txt")};
    for (const WalkOperation& operation : kWalkOperations) {
        SCOPED_TRACE(operation.name);
        scratch.MakeFolder("victim1");
        for (const CString& canary : canaries)
            Touch(canary, "canary");
        scratch.MakeFolder("target");
        ASSERT_TRUE(MakeWideFolder(wideTarget + L"\\" + hostile + L"victim1") ||
                    ::GetLastError() == ERROR_ALREADY_EXISTS);
        ASSERT_TRUE(MakeWideFile(wideTarget + L"\\" + hostile + L"victim1\\inner.txt"));
        ASSERT_TRUE(MakeWideFile(wideTarget + L"\\" + hostile + L"victim2.txt"));
        ASSERT_TRUE(MakeWideFile(wideTarget + L"\\" + hostile + L"report.txt"));

        CReportHost rows;
        CCustomFunctions custom;
        EXPECT_EQ(1, operation.run(custom, target, rows));

        for (const CString& canary : canaries)
            EXPECT_EQ("canary", Content(canary)) << (const char*)canary;
        // What lay in the target went, under its own name.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES,
                  ::GetFileAttributesW((L"\\\\?\\" + wideTarget + L"\\" + hostile + L"report.txt").c_str()));
        // A row names it escaped, never as the look-alike "..\report.txt".
        if (CString(operation.name) == "match") {
            const CString wanted = Row("24060", target + "\\..<U+FF3C>report.txt");
            int found = 0;
            for (int row = 0; row < rows.RowCount(); ++row)
                found += rows.RowText(row) == wanted ? 1 : 0;
            EXPECT_EQ(1, found) << (const char*)wanted;
        }
    }
}

// What a walk listed changes through Wine while it runs (the swap is made
// at the library's own message pump): a listed sub-folder is replaced by
// another folder, or the folder holding the target (which Wine lets be
// renamed while the target is held) by a folder whose entry of the
// target's name is a link to outside, or by nothing of that name. Nothing
// outside is taken, and the row says that the target was not emptied.
TEST_F(WalkOps, ALevelReplacedDuringTheWalkIsNotFollowed)
{
    const CString walk = Fixture() + "\\walk";
    if (!(::GetFileAttributesA(walk + "\\stage\\a\\b") & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "link fixture missing: run through ctest";
    const int kDeep = 20;

    struct Case
    {
        const char* name;
        std::function<void()> fill;                     // target and canaries
        std::function<bool(int& attempts)> swap;        // at the pump: true when done
        std::function<std::vector<CString>()> canaries; // where the canaries lie afterwards
    };
    const CString list = walk + "\\list", anc = walk + "\\anc", held = walk + "\\held";
    const Case cases[] = {
        {"listed sub-folder",
         [&] {
             ::CreateDirectoryA(list, nullptr);
             ::CreateDirectoryA(list + "\\zsub", nullptr);
             Touch(list + "\\a.txt");
             Touch(list + "\\zsub\\f.txt");
             ::CreateDirectoryA(walk + "\\beside2", nullptr);
             Touch(walk + "\\beside2\\keep.txt", "canary");
         },
         [&](int& attempts) {
             ++attempts;
             ::MoveFileExA(list + "\\zsub", list + "\\zsub.away", 0);
             ::MoveFileExA(walk + "\\beside2", list + "\\zsub", 0);
             return true;
         },
         [&] {
             return std::vector<CString>{Exists(walk + "\\beside2") ? walk + "\\beside2\\keep.txt"
                                                                    : list + "\\zsub\\keep.txt"};
         }},
        {"target's folder, by one whose target is a link",
         [&] {
             for (const CString& folder :
                  {anc, anc + "\\a", anc + "\\a\\b", anc + "\\a\\b\\c", walk + "\\victim", walk + "\\victim\\c"})
                 ::CreateDirectoryA(folder, nullptr);
             for (int i = 0; i < kDeep; ++i) {
                 CString name;
                 name.Format("\\c\\f%03d.txt", i);
                 Touch(anc + "\\a\\b" + name);
                 Touch(walk + "\\victim" + name, "canary");
             }
         },
         [&](int& attempts) {
             ++attempts;
             if (::MoveFileExA(anc + "\\a", walk + "\\anc-a", 0))
                 ::MoveFileExA(walk + "\\stage\\a", anc + "\\a", 0);
             return true;
         },
         [&] {
             std::vector<CString> canaries;
             for (int i = 0; i < kDeep; ++i) {
                 CString name;
                 name.Format("\\victim\\c\\f%03d.txt", i);
                 canaries.push_back(walk + name);
             }
             return canaries;
         }},
        {"target's folder, by nothing of the target's name",
         [&] {
             ::CreateDirectoryA(held, nullptr);
             ::CreateDirectoryA(held + "\\t", nullptr);
             for (int i = 0; i < 20; ++i) {
                 CString name;
                 name.Format("\\t\\f%02d.txt", i);
                 Touch(held + name, "canary");
             }
         },
         [&](int& attempts) {
             ++attempts;
             if (::MoveFileExA(held, walk + "\\held-away", 0))
                 ::CreateDirectoryA(held, nullptr) && ::CreateDirectoryA(held + "\\t", nullptr);
             return true;
         },
         [&] {
             std::vector<CString> canaries;
             for (int i = 0; i < 20; ++i) {
                 CString name;
                 name.Format("\\held-away\\t\\f%02d.txt", i);
                 canaries.push_back(walk + name);
             }
             return canaries;
         }},
    };
    const CString targets[] = {list, anc + "\\a\\b", held + "\\t"};
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        c.fill();
        int attempts = 0;
        CReportHost rows;
        {
            // Made first: seeding the library's data folder pumps too.
            CCustomFunctions custom;
            CAtPump pump([&] { return c.swap(attempts); });
            EXPECT_EQ(0, custom.DeleteFolderContents(targets[i], rows.List(), rows.Progress()));
        }
        EXPECT_EQ(1, attempts) << "the swap was not tried while the walk ran";
        EXPECT_EQ(REPORT_IMAGE_FAILED, rows.LastRowImage());
        const std::vector<CString> canaries = c.canaries();
        size_t intact = 0;
        for (const CString& canary : canaries)
            intact += Content(canary) == "canary" ? 1 : 0;
        EXPECT_EQ(canaries.size(), intact);
    }
}

namespace {

// Makes the folders and their files below the open folder one by one, each
// relative to the one above, so that the tree may go deeper than any path:
// levels folders of a 200-character name, one file in each.
bool MakeDeepTree(const CString& top, int levels)
{
    CHandle folder(::CreateFileA(top, FILE_LIST_DIRECTORY | SYNCHRONIZE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    for (int level = 0; folder.IsValid() && level < levels; ++level) {
        const std::wstring names[] = {std::wstring(200, L'd'), L"f.txt"};
        HANDLE made[2] = {nullptr, nullptr};
        for (int i = 0; i < 2; ++i) {
            UNICODE_STRING text = {(USHORT)(names[i].size() * 2), (USHORT)(names[i].size() * 2),
                                   const_cast<PWSTR>(names[i].data())};
            OBJECT_ATTRIBUTES attributes;
            InitializeObjectAttributes(&attributes, &text, 0, folder.Get(), nullptr);
            IO_STATUS_BLOCK io;
            if (!NT_SUCCESS(::NtCreateFile(&made[i], FILE_LIST_DIRECTORY | GENERIC_WRITE | SYNCHRONIZE, &attributes,
                                           &io, nullptr, 0, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_OPEN_IF,
                                           (i == 0 ? FILE_DIRECTORY_FILE : FILE_NON_DIRECTORY_FILE) |
                                               FILE_SYNCHRONOUS_IO_NONALERT,
                                           nullptr, 0)))
                return false;
        }
        ::CloseHandle(made[1]);
        folder.Attach(made[0]);
    }
    return folder.IsValid();
}

bool IsEmptyFolder(const CString& folder)
{
    WIN32_FIND_DATAW found;
    CFindHandle find(::FindFirstFileW((Wide(folder) + L"\\*").c_str(), &found));
    if (find == INVALID_HANDLE_VALUE)
        return false;
    do {
        if (wcscmp(found.cFileName, L".") != 0 && wcscmp(found.cFileName, L"..") != 0)
            return false;
    } while (::FindNextFileW(find, &found));
    return true;
}

} // namespace

// The row says whether the emptying emptied: every file of a folder whose
// name ends in a blank or a dot goes (Wine names such a folder without them,
// but its files with them), and a tree deeper than the host's paths, where
// the system cannot say where an entry lies, is left with a failed row.
TEST_F(WalkOps, TheEmptyingsRowSaysWhetherEveryEntryWent)
{
    const CString walk = Fixture() + "\\walk";
    if (!Exists(walk + "\\stage"))
        GTEST_SKIP() << "link fixture missing: run through ctest";
    const CString blanks = walk + "\\blanks", deep = walk + "\\deep";
    const struct
    {
        const char* name;
        CString target;
        std::function<bool()> fill;
        int image; // of the emptying's row
    } cases[] = {
        {"names ending in a blank or a dot", blanks,
         [&] {
             ::CreateDirectoryA(blanks, nullptr);
             const std::wstring folder = Wide(blanks);
             return MakeWideFolder(folder + L"\\sp ") && MakeWideFile(folder + L"\\sp \\f.txt") &&
                    MakeWideFolder(folder + L"\\sp \\in.") && MakeWideFile(folder + L"\\sp \\in.\\g.txt") &&
                    MakeWideFile(folder + L"\\sp \\h. ");
         },
         REPORT_IMAGE_DONE},
        {"deeper than the host's paths", deep,
         [&] { return ::CreateDirectoryA(deep, nullptr) && MakeDeepTree(deep, 24); }, REPORT_IMAGE_FAILED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.fill());
        CReportHost rows;
        CCustomFunctions custom;
        const int result = custom.DeleteFolderContents(c.target, rows.List(), rows.Progress());
        EXPECT_EQ(c.image, rows.LastRowImage());
        EXPECT_EQ(c.image == REPORT_IMAGE_DONE ? 1 : 0, result);
        EXPECT_EQ(c.image == REPORT_IMAGE_DONE, IsEmptyFolder(c.target));
    }
}

// Through Wine the target's folder is swapped again and again with a folder
// whose entry of the target's name is a link to a canary folder, while an
// operation runs on the target over and over: what it holds is always the
// folder it judged, never the canary folder behind the link.
TEST_F(WalkOps, AFolderSwappedWithALinkIsNeverTakenForTheTarget)
{
    const CString walk = Fixture() + "\\walk";
    const CString slot = walk + "\\swap", stage = walk + "\\swapstage", canary = walk + "\\canary";
    if (!(::GetFileAttributesA(stage + "\\t") & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "link fixture missing: run through ctest";
    const int kCanaries = 50;
    const DWORD kBudgetMs = 1000;
    for (const WalkOperation& operation : kWalkOperations) {
        SCOPED_TRACE(operation.name);
        ::CreateDirectoryA(canary, nullptr);
        for (int i = 0; i < kCanaries; ++i) {
            CString name;
            name.Format("\\c%02d.txt", i);
            Touch(canary + name, "canary");
        }
        ::CreateDirectoryA(slot, nullptr);
        ::CreateDirectoryA(slot + "\\t", nullptr);
        Touch(slot + "\\t\\a.txt");

        std::atomic<bool> stop(false);
        int swaps = 0, calls = 0;
        {
            CReportHost rows;
            CCustomFunctions custom;
            // Renames through Wine in a thread of its own; the slot is always
            // given back before it ends.
            std::thread swapper([&] {
                const CString aside = slot + "-aside";
                while (!stop) {
                    if (!::MoveFileExA(slot, aside, 0))
                        continue;
                    if (::MoveFileExA(stage, slot, 0)) {
                        ++swaps;
                        for (int tries = 0; !::MoveFileExA(slot, stage, 0) && tries < 1000; ++tries)
                            ::Sleep(1);
                    }
                    for (int tries = 0; !::MoveFileExA(aside, slot, 0) && tries < 1000; ++tries)
                        ::Sleep(1);
                }
            });
            const DWORD start = ::GetTickCount();
            while (::GetTickCount() - start < kBudgetMs && Exists(canary + "\\c49.txt")) {
                operation.run(custom, slot + "\\t", rows);
                ++calls;
            }
            stop = true;
            swapper.join();
        }
        EXPECT_GT(swaps, 0);
        int intact = 0;
        for (int i = 0; i < kCanaries; ++i) {
            CString name;
            name.Format("\\c%02d.txt", i);
            intact += Content(canary + name) == "canary" ? 1 : 0;
        }
        EXPECT_EQ(kCanaries, intact) << "after " << calls << " calls and " << swaps << " swaps";
    }
}

// A target is judged by what its handle holds, whatever path it was given: a
// base folder (a browser profile) may lead elsewhere through a link, never
// into a protected or a system folder, and neither may a target whose
// folder above was swapped for a link after the guard passed it. A link that
// leads nowhere is no folder to empty, remove or search, but not "nothing
// there" either.
TEST_F(WalkOps, WhatATargetHoldsIsJudged)
{
    const CString links = Fixture();
    if (!Exists(links + "\\cdrive\\windows") || !Exists(links + "\\walk\\stageq\\F"))
        GTEST_SKIP() << "link fixture missing: run through ctest";
    // The user's application-data folder, reached through the link to drive C:.
    const CString appData = "\\cdrive" + pirt_test::AppDataFolder().Mid(2);
    ASSERT_TRUE(Exists(links + appData));
    const struct
    {
        CString path;
        WalkAccess access;
        bool held;
    } cases[] = {
        {"\\cdrive\\windows", WALK_BASE, false},
        {"\\walk\\stageq\\F", WALK_BASE, false},
        {"\\toplink", WALK_BASE, true},
        {"\\cdrive\\windows", WALK_LIST, false},
        {"\\cdrive\\windows\\system32", WALK_REMOVE, false},
        {appData, WALK_LIST, false},
    };
    for (const auto& c : cases) {
        CWalkFolder folder;
        EXPECT_EQ(c.held, folder.OpenTarget(CanonicalPath(links + c.path), c.access)) << c.path;
    }
    for (const WalkOperation& operation : kWalkOperations) {
        SCOPED_TRACE(operation.name);
        CReportHost rows;
        CCustomFunctions custom;
        EXPECT_EQ(0, operation.run(custom, links + "\\tree\\danglink", rows));
    }
}
