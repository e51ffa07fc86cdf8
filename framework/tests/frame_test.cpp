#include "fw/framework.h"
#include "fwtest.h"
#include <gtest/gtest.h>
#include <shlwapi.h>
#include <cstring>
#include <string>

namespace {
enum { ID_FRAME_CMD = 500, ID_VIEW_CMD = 501, ID_NO_HANDLER = 502, ID_APP_CMD = 503 };
int g_framesDeleted = 0;
int g_viewCommands = 0, g_frameCommands = 0, g_appCommands = 0;

class CTestView : public CWnd
{
public:
    afx_msg void OnViewCmd() { ++g_viewCommands; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestView, CWnd)
    ON_COMMAND(ID_VIEW_CMD, OnViewCmd)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd
{
public:
    CTestView m_view;
    ~CTestFrame() override { ++g_framesDeleted; }
    afx_msg void OnFrameCmd() { ++g_frameCommands; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_COMMAND(ID_FRAME_CMD, OnFrameCmd)
END_MESSAGE_MAP()

class CTestApp : public CWinApp
{
public:
    int idles = 0;
    int inits = 0;
    BOOL initResult = TRUE;
    BOOL InitInstance() override
    {
        ++inits;
        CWinApp::InitInstance();
        return initResult;
    }
    // Set when the loop has done its idle work and waits for input.
    HANDLE idleDone = nullptr;
    BOOL OnIdle(LONG lCount) override
    {
        ++idles;
        const BOOL more = CWinApp::OnIdle(lCount);
        if (!more && idleDone)
            SetEvent(idleDone);
        return more;
    }
    int ExitInstance() override { return CWinApp::ExitInstance() + 1000; }
    afx_msg void OnAppCmd() { ++g_appCommands; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_APP_CMD, OnAppCmd)
END_MESSAGE_MAP()

CTestFrame* MakeFrame()
{
    CTestFrame* f = new CTestFrame;
    if (!f->Create(nullptr, "Frame test", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400)))
        return nullptr;
    f->m_view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), f, AFX_IDW_PANE_FIRST);
    return f;
}

// Takes the WM_QUIT a closing main window posts, so later tests keep pumping.
bool TakeQuit(int* pCode = nullptr)
{
    MSG msg;
    bool found = false;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            found = true;
            if (pCode)
                *pCode = (int)msg.wParam;
        } else
            DispatchMessageA(&msg);
    }
    return found;
}
} // namespace

TEST(CFrameWndTest, RoutesCommandsViewFirstThenFrameThenApp)
{
    CTestApp app;
    CTestFrame* f = MakeFrame();
    ASSERT_NE(nullptr, f);
    g_viewCommands = g_frameCommands = g_appCommands = 0;
    f->SendMessage(WM_COMMAND, ID_VIEW_CMD, 0);
    f->SendMessage(WM_COMMAND, ID_FRAME_CMD, 0);
    f->SendMessage(WM_COMMAND, ID_APP_CMD, 0);
    EXPECT_EQ(1, g_viewCommands);
    EXPECT_EQ(1, g_frameCommands);
    EXPECT_EQ(1, g_appCommands);

    // The view fills the client area after a layout.
    f->RecalcLayout();
    CRect client, view;
    f->GetClientRect(&client);
    f->m_view.GetWindowRect(&view);
    EXPECT_EQ(client.Width(), view.Width());
    EXPECT_EQ(client.Height(), view.Height());

    int deleted = g_framesDeleted;
    f->SendMessage(WM_CLOSE); // destroys and deletes the frame
    EXPECT_EQ(deleted + 1, g_framesDeleted);
    EXPECT_FALSE(TakeQuit()); // not the main window: the program goes on
}

TEST(CFrameWndTest, MenuItemsWithoutHandlerAreDisabledOnOpening)
{
    CTestApp app;
    CTestFrame* f = MakeFrame();
    ASSERT_NE(nullptr, f);
    CMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, ID_FRAME_CMD, "frame");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, ID_VIEW_CMD, "view");
    popup.AppendMenu(MF_STRING, ID_NO_HANDLER, "none");
    f->SendMessage(WM_INITMENUPOPUP, (WPARAM)popup.m_hMenu, 0);
    EXPECT_FALSE(popup.GetMenuState(ID_FRAME_CMD, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(popup.GetMenuState(ID_VIEW_CMD, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(popup.GetMenuState(ID_NO_HANDLER, MF_BYCOMMAND) & MF_GRAYED);

    f->m_bAutoMenuEnable = FALSE;
    popup.EnableMenuItem(ID_NO_HANDLER, MF_BYCOMMAND | MF_ENABLED);
    f->SendMessage(WM_INITMENUPOPUP, (WPARAM)popup.m_hMenu, 0);
    EXPECT_FALSE(popup.GetMenuState(ID_NO_HANDLER, MF_BYCOMMAND) & MF_GRAYED);
    f->DestroyWindow();
}

TEST(CWinAppTest, MainWindowEndsTheProgramAndIsFoundFromLibraries)
{
    CTestApp app;
    EXPECT_EQ(&app, AfxGetApp());
    EXPECT_FALSE(app.m_bIsLibrary);
    CTestFrame* f = MakeFrame();
    ASSERT_NE(nullptr, f);
    app.m_pMainWnd = f;
    EXPECT_EQ(f, AfxGetMainWnd());
    EXPECT_EQ(f, FwGetThreadMainWnd()); // even while hidden: it is this thread's main window

    // From another thread the program's main window is not that thread's.
    struct Probe
    {
        static DWORD WINAPI Run(LPVOID p)
        {
            *(CWnd**)p = FwGetThreadMainWnd();
            return 0;
        }
    };
    CWnd* fromOther = f;
    CHandle th(CreateThread(nullptr, 0, Probe::Run, &fromOther, 0, nullptr));
    WaitForSingleObject(th, 5000);
    th.Close();
    EXPECT_EQ(nullptr, fromOther);

    f->DestroyWindow();
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    int code = -1;
    EXPECT_TRUE(TakeQuit(&code));
    EXPECT_EQ(0, code);
}

TEST(CWinAppTest, ThreadMainWindowWithoutApplicationWindow)
{
    TakeQuit();
    EXPECT_EQ(nullptr, FwGetThreadMainWnd());
    CWnd owner, owned;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    ASSERT_TRUE(
        owned.CreateEx(0, nullptr, "owned", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, owner.m_hWnd, nullptr));
    EXPECT_EQ(nullptr, FwGetThreadMainWnd()); // owner hidden, the visible one is owned
    owner.ShowWindow(SW_SHOW);
    EXPECT_EQ(&owner, FwGetThreadMainWnd());
    owned.DestroyWindow();
    owner.DestroyWindow();
}

TEST(CWinAppTest, RunPumpsIdlesAndReturnsTheExitCode)
{
    CTestApp app;
    app.m_pMainWnd = nullptr;
    PostQuitMessage(7);
    int code = app.Run();
    EXPECT_EQ(1007, code);

    // A library's application object runs InitInstance on attach; a refusal fails the load.
    CTestApp lib;
    EXPECT_TRUE(lib.DllMainBody(GetModuleHandleA(nullptr), DLL_PROCESS_ATTACH));
    EXPECT_TRUE(lib.m_bIsLibrary);
    EXPECT_EQ(1, lib.inits);
    lib.initResult = FALSE;
    EXPECT_FALSE(FwDllMain(&lib, GetModuleHandleA(nullptr), DLL_PROCESS_ATTACH));
}

namespace {
enum { ID_PROPERTIES_CMD = 504 };

// A frame whose tool-bar button follows the rows selected in its list, as
// the programs' Properties button does.
class CListFrame : public CFrameWnd
{
public:
    CListCtrl m_list;
    CToolBar m_bar;
    afx_msg void OnProperties() {}
    afx_msg void OnUpdateProperties(CCmdUI* pCmdUI) { pCmdUI->Enable(m_list.GetSelectedCount() == 1); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CListFrame, CFrameWnd)
    ON_COMMAND(ID_PROPERTIES_CMD, OnProperties)
    ON_UPDATE_COMMAND_UI(ID_PROPERTIES_CMD, OnUpdateProperties)
END_MESSAGE_MAP()

struct KeyScript
{
    HWND list, bar;
    DWORD loopThread;
    HANDLE idleDone;
    BOOL enabledBefore = -1, enabledAfter = -1;
};

// From another thread, each time the program's loop has done its idle work
// and waits for input: the button's state, then one arrow key (no character
// follows it); the state again after the idle work it brings; then the end
// of the loop. An idle update that never comes leaves the state as before.
DWORD WINAPI PressDownOnce(LPVOID p)
{
    KeyScript* s = (KeyScript*)p;
    WaitForSingleObject(s->idleDone, 5000);
    s->enabledBefore = (BOOL)SendMessageA(s->bar, TB_ISBUTTONENABLED, ID_PROPERTIES_CMD, 0);
    ResetEvent(s->idleDone);
    PostMessageA(s->list, WM_KEYDOWN, VK_DOWN, 0x01500001);
    WaitForSingleObject(s->idleDone, 5000);
    s->enabledAfter = (BOOL)SendMessageA(s->bar, TB_ISBUTTONENABLED, ID_PROPERTIES_CMD, 0);
    PostThreadMessageA(s->loopThread, WM_QUIT, 0, 0);
    return 0;
}
} // namespace

TEST(CWinAppTest, ALoneKeyPressBringsAnIdleUpdate)
{
    CTestApp app;
    CListFrame* f = new CListFrame;
    ASSERT_TRUE(f->Create(nullptr, "Idle test", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    ASSERT_TRUE(f->m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 40, 300, 200), f,
                                 AFX_IDW_PANE_FIRST));
    f->m_list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    f->m_list.InsertItem(0, "one");
    f->m_list.InsertItem(1, "two");
    ASSERT_TRUE(f->m_bar.Create(f));
    const UINT buttons[] = {ID_PROPERTIES_CMD};
    ASSERT_TRUE(f->m_bar.SetButtons(buttons, 1));
    // Two rows chosen: the button goes off at the first idle time.
    f->m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    f->m_list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    app.m_pMainWnd = f;
    f->ShowWindow(SW_SHOW);
    f->m_list.SetFocus();
    FwTestPump();
    // What the loop saw last is a mouse move, which restarts nothing.
    PostMessageA(f->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));

    CHandle idleDone(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    app.idleDone = idleDone;
    KeyScript script = {f->m_list.m_hWnd, f->m_bar.m_hWnd, GetCurrentThreadId(), idleDone};
    CHandle th(CreateThread(nullptr, 0, PressDownOnce, &script, 0, nullptr));
    app.Run();
    WaitForSingleObject(th, 5000);
    EXPECT_FALSE(script.enabledBefore);
    EXPECT_EQ(1u, f->m_list.GetSelectedCount());
    EXPECT_TRUE(script.enabledAfter) << "the arrow key changed the selection, and the idle update followed";
    app.m_pMainWnd = nullptr;
    f->DestroyWindow();
    TakeQuit();
}

TEST(CWinAppTest, WinMainRunsInitThenLoopOrExit)
{
    CTestApp app;
    app.initResult = FALSE;
    EXPECT_EQ(1000, app.WinMainBody(GetModuleHandleA(nullptr), (char*)"", SW_SHOW));
    EXPECT_EQ(1, app.inits);
    EXPECT_STREQ("framework_tests", app.m_pszAppName);

    app.initResult = TRUE;
    PostQuitMessage(3);
    EXPECT_EQ(1003, app.WinMainBody(GetModuleHandleA(nullptr), (char*)"", SW_SHOW));
    EXPECT_GE(app.idles, 0);
}

TEST(CWinAppTest, ProfileSettingsInRegistryAndIniFile)
{
    CTestApp app;
    app.m_pszAppName = "ProfileTest";
    app.SetRegistryKey("FwTests");
    EXPECT_EQ(17u, app.GetProfileInt("Rows", "Column Count", 17));
    EXPECT_TRUE(app.WriteProfileInt("Rows", "Column Count", 5));
    EXPECT_EQ(5u, app.GetProfileInt("Rows", "Column Count", 17));
    EXPECT_TRUE(app.WriteProfileString("Rows", "Name", "value"));
    EXPECT_STREQ("value", app.GetProfileString("Rows", "Name"));
    EXPECT_STREQ("dflt", app.GetProfileString("Rows", "Other", "dflt"));
    // A value of another type is not read as an integer.
    EXPECT_EQ(3u, app.GetProfileInt("Rows", "Name", 3));

    const BYTE data[] = {0, 1, 0xFF, 0x7A};
    EXPECT_TRUE(app.WriteProfileBinary("Rows", "Column Order", data, sizeof(data)));
    BYTE* p = nullptr;
    UINT n = 0;
    ASSERT_TRUE(app.GetProfileBinary("Rows", "Column Order", &p, &n));
    ASSERT_EQ(sizeof(data), n);
    EXPECT_EQ(0, memcmp(data, p, n));
    delete[] p;
    EXPECT_FALSE(app.GetProfileBinary("Rows", "Missing", &p, &n));
    EXPECT_EQ(nullptr, p);
    EXPECT_TRUE(app.WriteProfileString("Rows", nullptr, nullptr)); // removes the section
    EXPECT_EQ(17u, app.GetProfileInt("Rows", "Column Count", 17));
    SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\FwTests");

    // Removing a section follows no link: a section that is one goes as a
    // link, one on the way is no key of the program's. What they lead to
    // stays.
    const struct
    {
        const wchar_t* parent; // of the link
        const wchar_t* link;
        const char* app;
        BOOL result;
    } cases[] = {{L"Software\\FwTests\\ProfileTest", L"Rows", "ProfileTest", TRUE},
                 {L"Software\\FwTests", L"Linked", "Linked", FALSE}};
    const char* target = "Software\\FwTests\\Target";
    for (const auto& c : cases) {
        CRegKeyHandle key, parent;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, CString(target) + "\\Rows", 0, nullptr, 0,
                                                 KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, key.Receive(), nullptr));
        key.Close();
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, c.parent, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                                 parent.Receive(), nullptr));
        ASSERT_EQ(ERROR_SUCCESS,
                  RegCreateKeyExW(parent, c.link, 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                                  KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, key.Receive(), nullptr));
        const wchar_t to[] = L"\\REGISTRY\\MACHINE\\Software\\FwTests\\Target";
        RegSetValueExW(key, L"SymbolicLinkValue", 0, REG_LINK, (const BYTE*)to, sizeof(to) - sizeof(wchar_t));
        key.Close();

        CTestApp linked;
        linked.m_pszAppName = c.app;
        linked.SetRegistryKey("FwTests");
        EXPECT_EQ(c.result, linked.WriteProfileString("Rows", nullptr, nullptr)) << c.app;
        EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, CString(target) + "\\Rows", 0,
                                               KEY_READ | KEY_WOW64_64KEY, key.Receive()))
            << c.app;
        key.Close();
        // The link stays only where the removal failed.
        EXPECT_EQ(c.result ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS, FwDeleteRegKeyUnfollowed(parent, c.link, false))
            << c.app;
        parent.Close();
        SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\FwTests");
    }
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, CString(target) + "\\Rows", KEY_WOW64_64KEY, 0);
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, target, KEY_WOW64_64KEY, 0);
    RegDeleteKeyExA(HKEY_LOCAL_MACHINE, "Software\\FwTests", KEY_WOW64_64KEY, 0);

    // Without a registry key the settings go to the profile (INI) file.
    CTestApp iniApp;
    CString ini = FwTestScratch("profile") + "\\app.ini";
    iniApp.m_pszProfileName = ini;
    EXPECT_TRUE(iniApp.WriteProfileInt("S", "N", -4));
    EXPECT_EQ((UINT)-4, iniApp.GetProfileInt("S", "N", 0));
    EXPECT_TRUE(iniApp.WriteProfileBinary("S", "B", data, sizeof(data)));
    ASSERT_TRUE(iniApp.GetProfileBinary("S", "B", &p, &n));
    ASSERT_EQ(sizeof(data), n);
    EXPECT_EQ(0, memcmp(data, p, n));
    delete[] p;
    EXPECT_TRUE(iniApp.WriteProfileString("S", "B", "ABC")); // odd length: not binary
    EXPECT_FALSE(iniApp.GetProfileBinary("S", "B", &p, &n));
}
