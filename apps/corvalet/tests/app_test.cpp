// The program as a whole: start-up, shell registration, the command line,
// the main window's layout and its drawn labels.
#include "corvalet_fixture.h"
#include "xStatic.h"
#include <shlobj.h>
#include <shlwapi.h>
#include <sddl.h>

using namespace pirt_test;

namespace {

// Reads the default value of a subkey of HKEY_CLASSES_ROOT; "<absent>" marks a failed read so that
// a missing key is told apart from an empty value.
CString ClassesValue(const char* subKey)
{
    char buf[MAX_PATH * 2] = "";
    // The size is in bytes and goes in and out: the buffer's capacity going in, the length read
    // coming out.
    LONG size = sizeof(buf);
    if (RegQueryValueA(HKEY_CLASSES_ROOT, subKey, buf, &size) != ERROR_SUCCESS)
        return "<absent>";
    return buf;
}

// EnumWindows callback: posts IDOK to every top-level window of the given process, so a message
// box the child shows is dismissed; returning TRUE keeps the enumeration going over all windows.
BOOL CALLBACK PressOkOfProcess(HWND wnd, LPARAM pid)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(wnd, &owner);
    if (owner == (DWORD)pid)
        PostMessageA(wnd, WM_COMMAND, IDOK, 0);
    return TRUE;
}

HMENU g_openPopup;
int g_openHighlight;

// Notes the popup menu that is open and its highlighted item, and closes it.
void CALLBACK NoteOpenPopup(HWND, UINT, UINT_PTR, DWORD)
{
    // "#32768" is the system class of popup menu windows; MN_GETHMENU gives back the menu that
    // window shows.
    HWND popup = FindWindowA("#32768", nullptr);
    if (popup && IsWindowVisible(popup)) {
        g_openPopup = (HMENU)SendMessageA(popup, MN_GETHMENU, 0, 0);
        // Walking down from the last item leaves the lowest highlighted index in g_openHighlight,
        // or -1 as set before the case if none is highlighted.
        for (int i = GetMenuItemCount(g_openPopup) - 1; i >= 0; --i)
            if (GetMenuState(g_openPopup, (UINT)i, MF_BYPOSITION) & MF_HILITE)
                g_openHighlight = i;
        // Ending the menu lets its modal loop return, and with it the PreTranslateMessage call
        // that opened it.
        EndMenu();
    }
}

} // namespace

TEST_F(CorvaletTest, TheMenuBarOpensFromTheKeyboard)
{
    StartApp();
    HMENU bar = m_frame->m_defaultMenu.m_hMenu;
    const LPARAM alt = 1 << 29; // context code: Alt is held
    const MSG altDown = {nullptr, WM_SYSKEYDOWN, VK_MENU, alt}, altUp = {nullptr, WM_SYSKEYUP, VK_MENU, 0};
    const struct
    {
        std::vector<MSG> keys;
        int popup; // index in the bar
    } cases[] = {
        {{altDown, {nullptr, WM_SYSKEYDOWN, 'F', alt}, altUp}, 0},
        {{altDown, {nullptr, WM_SYSKEYDOWN, 'E', alt}, altUp}, 1},
        {{{nullptr, WM_SYSKEYDOWN, VK_F10, 0}, {nullptr, WM_SYSKEYUP, VK_F10, 0}, {nullptr, WM_KEYDOWN, VK_DOWN, 0}},
         0},
    };
    // The menu runs its own modal loop inside PreTranslateMessage, so a timer at 100 ms is the
    // only way to look at it while it is open; both globals are reset first so a previous case
    // cannot pass this one.
    for (const auto& c : cases) {
        g_openPopup = nullptr;
        g_openHighlight = -1;
        UINT_PTR timer = SetTimer(nullptr, 0, 100, NoteOpenPopup);
        for (MSG key : c.keys) {
            // The keys are addressed to the list, as if the list had the focus when they were
            // typed.
            key.hwnd = List()->m_hWnd;
            EXPECT_TRUE(g_app.PreTranslateMessage(&key)) << key.wParam;
        }
        KillTimer(nullptr, timer);
        EXPECT_EQ(g_openPopup, GetSubMenu(bar, c.popup)) << c.popup;
        EXPECT_EQ(0, g_openHighlight) << "opened from the keyboard: the first item is highlighted";
        // Dispatches what the closed menu left queued before the next case starts.
        Pump();
    }
}

TEST_F(CorvaletTest, AltAndALetterReachTheFormsButtonsAndFields)
{
    StartApp();
    AddRow("C:\\Data", "File", "Delete", "a.txt");
    // Properties acts on the selected row, so one row is selected and focused first.
    List()->GetListCtrl().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    HWND form = Form()->m_hWnd;
    // Alt with the letter the control's text marks, as the loop hands it on.
    auto pressKeyOf = [&](HWND control) {
        char text[256] = "";
        GetWindowTextA(control, text, sizeof(text));
        // The focus starts on the list each time, so a jump to a field is seen only if the key
        // caused it.
        SetFocus(List()->m_hWnd);
        MSG key = {List()->m_hWnd, WM_SYSKEYDOWN, (WPARAM)FwAccessKeyOf(text), 1 << 29};
        return g_app.PreTranslateMessage(&key) != FALSE;
    };

    // A label's key takes the keyboard to its field.
    for (UINT field : {IDC_PLUGIN_NAME, IDC_PLUGIN_VERSION, IDC_PLUGIN_PROVIDER, IDC_PLUGIN_DESCRIPTION}) {
        HWND edit = GetDlgItem(form, field);
        // The label is the window just before its edit, and it carries the marked letter.
        ASSERT_TRUE(pressKeyOf(GetWindow(edit, GW_HWNDPREV))) << field;
        EXPECT_EQ(edit, GetFocus()) << field;
    }
    // Add and Properties open the editor: empty, then on the selected row.
    const struct
    {
        UINT button;
        bool pathShown;
    } buttons[] = {{ID_ADD, false}, {ID_PROPERTIES, true}};
    for (const auto& b : buttons) {
        // The placeholder stays only if the editor never shows; since it is not empty it counts as
        // a shown path.
        CString path = "<not shown>";
        EXPECT_TRUE(DriveModal(
            GetLngString("Holberin", "21300"), [&] { EXPECT_TRUE(pressKeyOf(GetDlgItem(form, b.button))); },
            [&](HWND editor) {
                char text[MAX_PATH] = "";
                GetDlgItemTextA(editor, IDC_PATH, text, MAX_PATH);
                path = text;
                // Cancel closes the editor without a change, so the row count stays 1 after both
                // buttons.
                PostMessageA(editor, WM_COMMAND, IDCANCEL, 0);
            }))
            << b.button;
        EXPECT_EQ(!path.IsEmpty(), b.pathShown) << (const char*)path;
    }
    EXPECT_EQ(List()->GetRowCount(), 1);
}

TEST_F(CorvaletTest, TheListMenuIsThemedWithItsImages)
{
    StartApp();
    AddRow("C:\\Data", "File", "Delete", "a.txt");
    const struct
    {
        bool selected;
        std::vector<std::pair<UINT, bool>> items; // command and whether it has an image; no separators
    } cases[] = {
        {true, {{ID_ADD, true}, {ID_DELETE, true}, {ID_PROPERTIES, true}}},
        {false, {{ID_ADD, true}}},
    };
    for (const auto& c : cases) {
        // With the row selected the menu holds Add, Delete and Properties; with none selected it
        // holds Add alone.
        List()->GetListCtrl().SetItemState(0, c.selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
        CThemedMenu menu;
        CThemedMenu* popup = CThemedMenu::FromHandleThemed(List()->PrepareContextMenu(menu));
        ASSERT_NE(popup, nullptr);
        std::vector<std::pair<UINT, bool>> items;
        for (int i = 0; i < popup->GetRecordCount(); ++i) {
            CThemedMenuItemData* record = popup->GetRecord(i);
            if (!record->IsSeparator())
                items.push_back({(UINT)record->m_nID, record->m_pIcons && record->m_nImageIndex >= 0});
        }
        EXPECT_EQ(items, c.items) << c.selected;
        CString text;
        EXPECT_TRUE(popup->GetMenuText(ID_ADD, text, MF_BYCOMMAND));
        EXPECT_EQ(text, GetLngString("General", "82100"));
    }
    // Opened as the keyboard's menu key opens it: at the focused row, not
    // over the header.
    AddRow("C:\\Data", "File", "Delete", "b.txt");
    CListCtrl& list = List()->GetListCtrl();
    list.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    RECT opened = {};
    // Coordinates of (-1, -1) in WM_CONTEXTMENU mean the menu was asked for from the keyboard, so
    // the list must pick the place itself.
    EXPECT_TRUE(WhileMenuOpen([&] { List()->SendMessage(WM_CONTEXTMENU, (WPARAM)List()->m_hWnd, MAKELPARAM(-1, -1)); },
                              [&](HWND popup) {
                                  GetWindowRect(popup, &opened);
                                  SaveWindowPicture(m_frame->m_hWnd, ScreenshotPath("corvalet-context-menu.bmp"), popup);
                              }));
    CRect row;
    // The row's bounds are client coordinates and the menu's rectangle is in screen ones, so the
    // row is converted before the top-left corner is tested.
    ASSERT_TRUE(list.GetItemRect(1, &row, LVIR_BOUNDS));
    list.ClientToScreen(&row);
    EXPECT_TRUE(row.PtInRect(CPoint(opened.left, opened.top)))
        << opened.left << "," << opened.top << " outside the row " << row.left << "," << row.top << "-" << row.right
        << "," << row.bottom;
}

TEST_F(CorvaletTest, StartUpRegistersTheFileTypeWithAQuotedCommand)
{
    StartApp();
    EXPECT_EQ(ClassesValue(".dorv"), "Corvalet.Document");
    CString command = ClassesValue("Corvalet.Document\\shell\\open\\command");
    EXPECT_EQ(command.Left(1), "\"");
    // The six characters are `" "%1"`: the quoted program path is closed, then the document name
    // follows in its own quotes.
    EXPECT_EQ(command.Right(6), "\" \"%1\"");
    // Only the open verb is registered; a print command must not exist.
    EXPECT_EQ(ClassesValue("Corvalet.Document\\shell\\print\\command"), "<absent>");
    EXPECT_EQ(Title(), GetLngString("General", "20080") + " - " + GetLngString("Holberin", "22690"));
    EXPECT_EQ(m_frame->ToolTipText(ID_HELPME), GetLngString("General", "18000"));
    EXPECT_EQ(m_frame->ToolTipText(ID_SAVE), GetLngString("Holberin", "23040"));
    EXPECT_EQ(m_frame->ToolTipText(ID_HELP_TOOLTIP), "");
}

TEST_F(CorvaletTest, ShellRegistrationFallsBackToTheUsersClasses)
{
    StartApp();
    const char* userKeys[] = {"Software\\Classes\\Corvalet.Document", "Software\\Classes\\.dorv"};
    // Keys left under the user's classes by an earlier run are removed, so the checks below see
    // only what this registration writes.
    for (const char* key : userKeys)
        SHDeleteKeyA(HKEY_CURRENT_USER, key);
    // The file type's key in HKEY_CLASSES_ROOT grants reading only.
    SHDeleteKeyA(HKEY_CLASSES_ROOT, "Corvalet.Document");
    HKEY locked = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Corvalet.Document", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &locked,
                              nullptr),
              ERROR_SUCCESS);
    PSECURITY_DESCRIPTOR readOnly = nullptr;
    // The security descriptor parsed from this string replaces the key's DACL, so the registration
    // cannot write under HKEY_CLASSES_ROOT and has to fall back.
    ASSERT_TRUE(
        ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(A;;KR;;;WD)", SDDL_REVISION_1, &readOnly, nullptr));
    EXPECT_EQ(RegSetKeySecurity(locked, DACL_SECURITY_INFORMATION, readOnly), ERROR_SUCCESS);
    // The descriptor comes from LocalAlloc and is freed with LocalFree once it is applied.
    LocalFree(readOnly);
    RegCloseKey(locked);

    // The registration still reports success, because the user's classes took the values.
    EXPECT_TRUE(g_app.RegisterShellFileTypes(TRUE));
    char value[MAX_PATH * 2] = "";
    LONG size = sizeof(value);
    EXPECT_EQ(
        RegQueryValueA(HKEY_CURRENT_USER, "Software\\Classes\\Corvalet.Document\\shell\\open\\command", value, &size),
        ERROR_SUCCESS);
    EXPECT_EQ(CString(value).Right(6), "\" \"%1\"");
    size = sizeof(value);
    EXPECT_EQ(RegQueryValueA(HKEY_CURRENT_USER, "Software\\Classes\\.dorv", value, &size), ERROR_SUCCESS);
    EXPECT_STREQ(value, "Corvalet.Document");

    // Cleanup: the read-only key and the user keys are removed, so later tests start without them.
    RegDeleteKeyA(HKEY_CLASSES_ROOT, "Corvalet.Document");
    for (const char* key : userKeys)
        SHDeleteKeyA(HKEY_CURRENT_USER, key);
}

// A plug-in named on the command line that cannot be read ends the program,
// also one whose name the code page cannot carry: its look-alike, another
// plug-in, is never opened in its place.
TEST_F(CorvaletTest, ACommandLineFileThatCannotBeReadEndsTheProgram)
{
    const std::wstring folder = WidenAnsi(m_folder->Path()) + L"\\", lodz = L"\u0141od\u017a";
    // Look-alikes of the names below: another plug-in, another folder.
    WriteFileText((*m_folder)("Lodz.dorv"), "[General]\r\nName=look-alike\r\n");
    m_folder->MakeFolder("Lodz");
    WriteFileText((*m_folder)("Lodz\\x.dorv"), "[General]\r\nName=look-alike\r\n");
    ASSERT_TRUE(CreateDirectoryW((folder + lodz).c_str(), nullptr));
    for (const std::wstring& named : {folder + lodz + L".dorv", folder + lodz + L"\\x.dorv"}) {
        CHandle file(CreateFileW(named.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        const char text[] = "[General]\r\nName=named\r\n";
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(file, text, sizeof(text) - 1, &written, nullptr));
    }
    const std::wstring exe = WidenAnsi(ProgramFolder()) + L"\\..\\bin\\Holberin.exe";
    const struct
    {
        std::wstring file;
        std::wstring startFolder; // empty: the test's own
    } cases[] = {
        {folder + L"missing.dorv", L""},
        {folder + lodz + L".dorv", L""},
        {L"x.dorv", folder + lodz}, // a relative name, started in that folder
    };
    for (const auto& c : cases) {
        std::wstring cmd = L"\"" + exe + L"\" \"" + c.file + L"\"";
        STARTUPINFOW si = {sizeof(si)};
        PROCESS_INFORMATION pi;
        // A start folder is given only for the relative name, which then resolves inside the
        // folder with the Unicode name.
        ASSERT_TRUE(CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr,
                                   c.startFolder.empty() ? nullptr : c.startFolder.c_str(), &si, &pi));
        // It says why, then ends without a window.
        DWORD waited = WAIT_TIMEOUT;
        // Waits up to 60 × 500 ms = 30 s, pressing OK on any box the child shows each round, so a
        // reported error cannot hold the process open.
        for (int i = 0; i < 60 && waited == WAIT_TIMEOUT; ++i) {
            waited = WaitForSingleObject(pi.hProcess, 500);
            EnumWindows(PressOkOfProcess, (LPARAM)pi.dwProcessId);
        }
        EXPECT_EQ(waited, WAIT_OBJECT_0) << NarrowToAnsi(c.file.data(), (int)c.file.size());
        // A child that is still running is ended, so it does not outlive the test.
        if (waited != WAIT_OBJECT_0)
            TerminateProcess(pi.hProcess, 1);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

TEST_F(CorvaletTest, ACommandLineFileIsReadOnceTheViewsExist)
{
    CString path = (*m_folder)("start.dorv");
    WriteFileText(path, "[General]\r\nName=start\r\n[Files]\r\nFile0=C:\\A;Delete;a.txt\r\n");
    StartApp();
    ASSERT_NE(g_app.OpenDocumentFile(path), nullptr);
    EXPECT_EQ(Form()->GetPlugInName(), "start");
    EXPECT_EQ(List()->GetRowCount(), 1);
    EXPECT_TRUE(Doc()->m_bOpenedByFramework);
    EXPECT_EQ(m_asker.fileDialogs, 0);
    // The recent-file list shows it in the File menu, as the menu's update
    // through the frame puts it there.
    CMenu* file = CMenu::FromHandle(::GetSubMenu(m_frame->m_defaultMenu.m_hMenu, 0));
    // A hand-built CCmdUI addressed to the menu position of the first recent-file item, so the
    // update sees the real menu.
    CCmdUI state;
    state.m_pMenu = file;
    state.m_nIndexMax = file->GetMenuItemCount();
    state.m_nID = ID_FILE_MRU_FILE1;
    while (state.m_nIndex < state.m_nIndexMax && file->GetMenuItemID((int)state.m_nIndex) != ID_FILE_MRU_FILE1)
        ++state.m_nIndex;
    ASSERT_LT(state.m_nIndex, state.m_nIndexMax);
    // Routing through the frame reaches the recent-file list's update handler, which rewrites the
    // item's text with the file just opened.
    state.DoUpdate(m_frame, FALSE);
    CString item;
    file->GetMenuString(ID_FILE_MRU_FILE1, item, MF_BYCOMMAND);
    EXPECT_EQ(item, CString("&1 ") + path);
}

TEST_F(CorvaletTest, TheSplitterBarMovesFromTheKeyboard)
{
    StartApp();
    CFlatSplitterWnd& splitter = m_frame->Splitter();
    int width = 0, min = 0;
    splitter.GetColumnInfo(0, width, min);
    // The first column starts 170 pixels wide.
    EXPECT_EQ(width, 170);
    m_frame->SendMessage(WM_COMMAND, ID_WINDOW_SPLIT);
    ASSERT_TRUE(splitter.IsTracking());
    splitter.SendMessage(WM_KEYDOWN, VK_RIGHT);
    splitter.SendMessage(WM_KEYDOWN, VK_RIGHT);
    // Two Right presses and Enter commit 170 + 2 × 8 = 186, the step the test expects.
    splitter.SendMessage(WM_KEYDOWN, VK_RETURN);
    splitter.GetColumnInfo(0, width, min);
    EXPECT_EQ(width, 186);
    m_frame->SendMessage(WM_COMMAND, ID_WINDOW_SPLIT);
    splitter.SendMessage(WM_KEYDOWN, VK_LEFT);
    // Escape ends the tracking and drops the Left press, so the width stays 186.
    splitter.SendMessage(WM_KEYDOWN, VK_ESCAPE);
    splitter.GetColumnInfo(0, width, min);
    EXPECT_EQ(width, 186);
    EXPECT_FALSE(splitter.IsTracking());
    CRect form;
    Form()->GetWindowRect(&form);
    // The form fills the first column, so its width follows the splitter.
    EXPECT_EQ(form.Width(), 186);
}

TEST_F(CorvaletTest, TheMainWindowShowsFormListAndCount)
{
    StartApp();
    AddRow("C:\\Data", "File", "Delete", "app.ini");
    AddRow("HKEY_CURRENT_USER\\Software\\App\\", "ValueList", "DeleteMatch", "Recent");
    Form()->SetPlugInName("Paint");
    // Makes the frame count the rows; the status bar's first pane then shows the label and 2.
    m_frame->SendMessage(WM_PLUGIN_COUNT);
    EXPECT_EQ(m_frame->StatusBar().GetPaneText(0), GetLngString("Holberin", "22000") + " 2");
    // Lets pending layout and paint messages run before the forced redraw and the picture.
    PumpFor(100);
    m_frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(SaveWindowPicture(m_frame->m_hWnd, ScreenshotPath("corvalet-main.bmp")));
}

TEST(DrawnLabelTest, LinesBreakAtBlanksAndAlwaysMoveOn)
{
    // A measure of 10 pixels per character, so widths map directly onto character counts.
    auto tenEach = [](const CString& s) { return s.GetLength() * 10; };
    const struct
    {
        const char* text;
        int width;
        std::vector<CString> lines;
    } cases[] = {
        {"one two three", 80, {"one two ", "three"}},
        {"a\r\nb\n\rc", 100, {"a", "b", "c"}},
        {"abcdef", 30, {"abc", "def"}},
        {"wide", 5, {"w", "i", "d", "e"}}, // narrower than one character
        {"text", 0, {}},
        {"text", -3, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitStaticLines(c.text, c.width, tenEach), c.lines) << c.text << " " << c.width;
}

namespace {

// A dropped file as the shell hands it over: its name in UTF-16.
HDROP DropOf(const std::wstring& path)
{
    // Two extra wide characters follow the name: its terminator and the terminator of the list;
    // GHND zeroes the memory, so both are zero. A 10-character name needs sizeof(DROPFILES) + 24
    // bytes.
    const size_t size = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
    HGLOBAL mem = GlobalAlloc(GHND, size);
    DROPFILES* drop = (DROPFILES*)GlobalLock(mem);
    // pFiles is the offset of the name list from the start of the block, here just past the
    // header.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    memcpy((char*)drop + sizeof(DROPFILES), path.data(), path.size() * sizeof(wchar_t));
    GlobalUnlock(mem);
    return (HDROP)mem;
}
HDROP DropOf(const CString& path) { return DropOf(WidenAnsi(path)); }

} // namespace

TEST_F(CorvaletTest, OnlyDroppedPlugInFilesOpen)
{
    StartApp();
    CString text = (*m_folder)("notes.txt");
    WriteFileText(text, "[General]\r\nName=text\r\n");
    // A .txt file is not opened, even though its content reads as a plug-in.
    m_frame->SendMessage(WM_DROPFILES, (WPARAM)DropOf(text));
    EXPECT_EQ(Doc()->m_strPlugInPath, "");
    EXPECT_EQ(Form()->GetPlugInName(), "");
    // The extension is matched regardless of case.
    CString plugIn = (*m_folder)("dropped.DORV");
    WriteFileText(plugIn, "[General]\r\nName=dropped\r\n");
    m_frame->SendMessage(WM_DROPFILES, (WPARAM)DropOf(plugIn));
    EXPECT_EQ(Doc()->m_strPlugInPath, plugIn);
    EXPECT_EQ(Form()->GetPlugInName(), "dropped");
    EXPECT_EQ(m_asker.fileDialogs, 0);
    // A name the code page cannot carry is refused, never opened as its
    // look-alike (another plug-in).
    WriteFileText((*m_folder)("Lodz.dorv"), "[General]\r\nName=look-alike\r\n");
    m_frame->SendMessage(WM_DROPFILES, (WPARAM)DropOf(WidenAnsi(m_folder->Path()) + L"\\\u0141od\u017a.dorv"));
    EXPECT_EQ(Doc()->m_strPlugInPath, plugIn);
    EXPECT_TRUE(m_asker.Showed("Holberin", "22930"));
}

TEST_F(CorvaletTest, ThePlacementComesBackAndAMinimisedWindowOpensNormal)
{
    CString ini = GetIniPath(INI_HOLBERIN);
    const struct
    {
        const char* key;
        const char* value;
    } stored[] = {{"Flag", "0"}, {"ShowCmd", "2"}, {"Left", "40"}, {"Top", "30"}, {"Right", "840"}, {"Bottom", "630"}};
    for (const auto& v : stored)
        WritePrivateProfileStringA("Placement", v.key, v.value, ini);
    StartApp();
    EXPECT_FALSE(m_frame->IsIconic());
    CRect rect;
    m_frame->GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(40, 30, 840, 630));
    m_frame->MoveWindow(50, 60, 700, 500);
    // Closing stores the placement, so the moved position 50 replaces the stored 40.
    m_frame->SendMessage(WM_CLOSE);
    char value[16] = "";
    GetPrivateProfileStringA("Placement", "Left", "", value, sizeof(value), ini);
    EXPECT_STREQ(value, "50");
    GetPrivateProfileStringA("Placement", "Flag", "<absent>", value, sizeof(value), ini);
    // The default is returned only if the key is missing, so this checks that Flag was written
    // back.
    EXPECT_STRNE(value, "<absent>");
}

TEST_F(CorvaletTest, TabWalksTheHeaderFormAndTheListAndADialogGivesTheFocusBack)
{
    StartApp();
    HWND form = m_frame->GetForm()->m_hWnd, list = List()->m_hWnd;
    HWND add = GetDlgItem(form, ID_ADD), name = GetDlgItem(form, IDC_PLUGIN_NAME);
    EXPECT_EQ(add, GetFocus()) << "at start: the form's first control";

    // The form's controls in their order (a disabled button is passed over),
    // then the list, then round again.
    std::vector<HWND> ring;
    // Disabled buttons are left out of the ring, since Tab passes them over.
    for (UINT id : {ID_ADD, ID_PROPERTIES, ID_DELETE, IDC_PLUGIN_NAME, IDC_PLUGIN_VERSION, IDC_PLUGIN_PROVIDER,
                    IDC_PLUGIN_DESCRIPTION})
        if (IsWindowEnabled(GetDlgItem(form, id)))
            ring.push_back(GetDlgItem(form, id));
    ring.push_back(list);
    // Counting from 1 and indexing with i % size, the last Tab wraps back to ring[0], the first
    // button.
    for (size_t i = 1; i <= ring.size(); ++i) {
        MSG tab = {GetFocus(), WM_KEYDOWN, VK_TAB, 0x000F0001};
        EXPECT_TRUE(g_app.PreTranslateMessage(&tab));
        EXPECT_EQ(ring[i % ring.size()], GetFocus()) << i;
    }

    const struct
    {
        HWND focus;
        UINT command;
    } dialogs[] = {{list, ID_ABOUT}, {name, ID_ADD}};
    for (const auto& d : dialogs) {
        SetFocus(d.focus);
        {
            // The catcher cancels the dialog the command opens; leaving the scope ends it before
            // the focus is checked.
            pirt_test::CDialogCatcher close(IDCANCEL);
            Command(d.command);
            Pump();
        }
        // After the dialog closes, the focus is back on the control that had it before the
        // command.
        EXPECT_EQ(d.focus, GetFocus()) << d.command;
    }
}
