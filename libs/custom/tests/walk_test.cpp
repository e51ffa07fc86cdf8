// Hostile folder contents, as another program or account could leave them:
// the folder operations delete only what lies in their target, whatever its
// entries are called and however they change while the operation runs.
#include "customtest.h"
#include <functional>
#include <string>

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
// another folder, or an ancestor of the level being emptied by a folder
// whose entry of that name is a link to outside the target.
TEST_F(WalkOps, ALevelReplacedDuringTheWalkIsNotFollowed)
{
    const CString walk = Fixture() + "\\walk";
    if (!(::GetFileAttributesA(walk + "\\stage\\a\\b") & FILE_ATTRIBUTE_REPARSE_POINT))
        GTEST_SKIP() << "link fixture missing: run through ctest";
    const int kDeep = 600;

    struct Case
    {
        const char* name;
        std::function<void()> fill;                     // target and canaries
        std::function<bool(int& attempts)> swap;        // at the pump: true when done
        std::function<std::vector<CString>()> canaries; // where the canaries lie afterwards
    };
    const CString list = walk + "\\list", anc = walk + "\\anc";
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
        {"ancestor of a deep level",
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
             // Once the deep level is being emptied.
             if (Exists(anc + "\\a\\b\\c\\f000.txt"))
                 return false;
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
    };
    const CString targets[] = {list, anc};
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        c.fill();
        int attempts = 0;
        {
            // Made first: seeding the library's data folder pumps too.
            CCustomFunctions custom;
            CAtPump pump([&] { return c.swap(attempts); });
            custom.DeleteFolderContents(targets[i], 1, nullptr, nullptr, 1);
        }
        EXPECT_EQ(1, attempts) << "the swap was not tried while the walk ran";
        const std::vector<CString> canaries = c.canaries();
        size_t intact = 0;
        for (const CString& canary : canaries)
            intact += Content(canary) == "canary" ? 1 : 0;
        EXPECT_EQ(canaries.size(), intact);
    }
}
