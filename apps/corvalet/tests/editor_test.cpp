// The item editor: every kind and action gives the row the writer turns into
// an entry, every failed check its message, and editing a row gives it back.
#include "corvalet_fixture.h"
#include "EditorDlg.h"
#include "EditorRow.h"
#include <shlobj.h>
#include <dlgs.h>
#include <atomic>
#include <functional>
#include <thread>

using namespace pirt_test;

namespace {

CEditorState State(int kind, int action, const char* path)
{
    CEditorState s;
    s.kind = kind;
    if (kind == EDITOR_KIND_FILE)
        s.fileAction = action;
    else if (kind == EDITOR_KIND_FOLDER)
        s.folderAction = action;
    else
        s.regAction = action;
    s.path = path;
    return s;
}

// Runs show, which opens a dialog box on this thread, while a second thread
// picks path in it as a user would (typed into a file dialog's name box, or
// selected in the folder browser's tree) and presses OK. Whatever is still
// open ten seconds later is cancelled, so that a failing test ends.
void PickInDialogBox(const std::wstring& path, const std::function<void()>& show)
{
    // ui is taken on this thread before the helper starts, so the helper looks only at windows
    // owned by the thread that will run show.
    const DWORD ui = GetCurrentThreadId();
    // The helper reads done on every tick, and this thread sets it once show returns; it is atomic
    // because both threads use it.
    std::atomic<bool> done(false);
    std::thread user([&] {
        bool picked = false;
        // Each tick sleeps 50 ms. Before any pick the loop may run all 400 ticks, about 20 s plus
        // any 200 ms waits. A pick jumps tick to 200, which leaves about 200 × 50 ms = 10 s before
        // tick 399.
        for (int tick = 0; !done && tick < 400; ++tick) {
            for (HWND box : VisibleThreadWindows(ui)) {
                // picked lets only the first dialog box found receive the path. Any box still
                // visible later falls through to the cancel branch on the last tick.
                if (!picked && WindowClassName(box) == "#32770") {
                    Sleep(200); // let it fill its lists
                    // GetDlgItem is called twice: cmb13 is tried first and edt1 only when there is
                    // no cmb13. A box with neither control is treated as the folder browser.
                    HWND name = GetDlgItem(box, cmb13) ? GetDlgItem(box, cmb13) : GetDlgItem(box, edt1);
                    if (name)
                        SetWindowTextW(name, path.c_str());
                    else
                        SendMessageW(box, BFFM_SETSELECTIONW, TRUE, (LPARAM)path.c_str());
                    // PostMessageW queues the OK and returns at once, so the helper never blocks
                    // on the UI thread. The UI thread's modal loop handles the click.
                    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                    picked = true;
                    // Jumping to 200 leaves the ten-second grace the existing comment describes,
                    // and it also stops a second pick on the same box.
                    tick = 200;
                } else if (tick >= 399) {
                    // Only on the last tick is every visible box cancelled. This ends show's modal
                    // loop even when a pick never closed its box.
                    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                }
            }
            Sleep(50);
        }
    });
    // show runs here and blocks in its modal loop until the helper's OK or Cancel closes the box.
    show();
    done = true;
    // After done is set, the helper stops within one tick (about 50 ms, or more if it is in the
    // 200 ms wait), so join does not hang.
    user.join();
}

} // namespace

TEST(EditorRowTest, EveryKindAndActionGivesItsRowAndComesBack)
{
    // K is the expected path of rows that name one key or value: the last part of the typed path
    // moves into detail and the rest stays as path.
    const char* K = "HKEY_CURRENT_USER\\Software\\App";
    struct Case
    {
        CEditorState state;
        const char* path;
        const char* kind;
        const char* action;
        const char* detail;
    };
    CEditorState ini = State(EDITOR_KIND_FILE, 2, "C:\\Data\\app.ini");
    ini.section = "S";
    ini.key = "K";
    CEditorState match = State(EDITOR_KIND_FOLDER, 2, "C:\\T");
    match.pattern = "tmp";
    // List actions take a registry path ending in "\"; the failed-checks test shows the same path
    // without it refused.
    CEditorState keys = State(EDITOR_KIND_REGISTRY, 1, "HKEY_CURRENT_USER\\Software\\App\\");
    keys.keyMatch = "Recent";
    CEditorState values = State(EDITOR_KIND_REGISTRY, 3, "HKEY_CURRENT_USER\\Software\\App\\");
    values.valueMatch = "File";
    // Each case gives a state and the row it must build. For example, File Delete of
    // C:\Data\app.ini splits into path C:\Data and detail app.ini. EraseMatch keeps the whole file
    // path and joins section and key into detail "S,K".
    const Case cases[] = {
        {State(EDITOR_KIND_FILE, 0, "C:\\Data\\app.ini"), "C:\\Data", "File", "Delete", "app.ini"},
        {State(EDITOR_KIND_FILE, 1, "C:\\Data\\app.log"), "C:\\Data", "File", "DeleteContent", "app.log"},
        {ini, "C:\\Data\\app.ini", "File", "EraseMatch", "S,K"},
        {State(EDITOR_KIND_FOLDER, 0, "C:\\T"), "C:\\T", "Folder", "DeleteAll", "*.*"},
        {State(EDITOR_KIND_FOLDER, 1, "C:\\T"), "C:\\T", "Folder", "DeleteAllBelow", "*.*"},
        {match, "C:\\T", "Folder", "DeleteMatch", "tmp"},
        {State(EDITOR_KIND_REGISTRY, 0, "HKEY_CURRENT_USER\\Software\\App\\Recent\\"), K, "Key", "Delete", "Recent"},
        {keys, "HKEY_CURRENT_USER\\Software\\App\\", "KeyList", "DeleteMatch", "Recent"},
        {State(EDITOR_KIND_REGISTRY, 2, "HKEY_CURRENT_USER\\Software\\App\\Last"), K, "Value", "Delete", "Last"},
        {values, "HKEY_CURRENT_USER\\Software\\App\\", "ValueList", "DeleteMatch", "File"},
    };
    for (const Case& c : cases) {
        // FALSE answers No to the parent-key question; no case here reaches that question, since
        // each must give a row directly.
        CEditorResult r = BuildEditorRow(c.state, FALSE);
        // ASSERT rather than EXPECT, so a message or question outcome stops the case before r.row
        // is read.
        ASSERT_EQ(r.outcome, EDITOR_ROW) << c.kind << " " << c.action;
        EXPECT_EQ(r.row.path, c.path);
        EXPECT_EQ(r.row.kind, c.kind);
        EXPECT_EQ(r.row.action, c.action);
        EXPECT_EQ(r.row.detail, c.detail);
        // The built row must also pass CheckPluginRow, so everything the editor makes is accepted
        // by the row check.
        EXPECT_EQ(CheckPluginRow(r.row), PLUGIN_ROW_OK);
        // Editing the row and pressing OK gives the same row, without a question.
        CEditorResult again = BuildEditorRow(EditorStateFromRow(r.row), FALSE);
        ASSERT_EQ(again.outcome, EDITOR_ROW) << c.kind << " " << c.action;
        EXPECT_EQ(again.row.path, r.row.path);
        EXPECT_EQ(again.row.detail, r.row.detail);
    }
}

TEST(EditorRowTest, FailedChecksNameTheirMessage)
{
    // A key-list action with its keyMatch left empty.
    CEditorState noMatch = State(EDITOR_KIND_REGISTRY, 1, "HKEY_CURRENT_USER\\A\\");
    // List actions whose paths lack the closing "\", each with a match text so only the slash is
    // at fault.
    CEditorState keysNoSlash = State(EDITOR_KIND_REGISTRY, 1, "HKEY_CURRENT_USER\\A");
    keysNoSlash.keyMatch = "x";
    CEditorState valuesNoSlash = State(EDITOR_KIND_REGISTRY, 3, "HKEY_CURRENT_USER\\A");
    valuesNoSlash.valueMatch = "x";
    // An INI action with a section but an empty key.
    CEditorState iniNoKey = State(EDITOR_KIND_FILE, 2, "C:\\a.ini");
    iniNoKey.section = "S";
    CEditorState semicolon = State(EDITOR_KIND_FILE, 0, "C:\\a;b\\c.txt");
    // 3 + 250 = 253 characters, refused with its own message.
    CEditorState tooLong = State(EDITOR_KIND_FOLDER, 0, CString("C:\\") + CString('z', 250));
    // Each failed check is named by the section and key of the message it would show, compared as
    // C strings.
    const struct
    {
        CEditorState state;
        const char* section;
        const char* key;
    } cases[] = {
        {State(EDITOR_KIND_FILE, 0, ""), "General", "42000"},
        {State(EDITOR_KIND_FILE, -1, "C:\\a.txt"), "Holberin", "22780"},
        {State(EDITOR_KIND_FOLDER, 2, "C:\\T"), "General", "42010"},
        {iniNoKey, "General", "42010"},
        {noMatch, "General", "42010"},
        {State(EDITOR_KIND_REGISTRY, 2, "HKEY_CURRENT_USER\\A\\"), "Holberin", "22710"},
        {valuesNoSlash, "Holberin", "22720"},
        {keysNoSlash, "Holberin", "22730"},
        {semicolon, "Holberin", "22740"},
        {tooLong, "Holberin", "22750"},
    };
    for (const auto& c : cases) {
        CEditorResult r = BuildEditorRow(c.state, FALSE);
        EXPECT_EQ(r.outcome, EDITOR_MESSAGE) << c.key;
        EXPECT_STREQ(r.section, c.section);
        EXPECT_STREQ(r.key, c.key);
    }
    // A key path without its closing "\" asks first; Yes takes the key above.
    CEditorState key = State(EDITOR_KIND_REGISTRY, 0, "HKEY_CURRENT_USER\\A\\B\\name");
    // With FALSE the builder stops and returns EDITOR_ASK_PARENT instead of a row.
    EXPECT_EQ(BuildEditorRow(key, FALSE).outcome, EDITOR_ASK_PARENT);
    // TRUE drops the last part: HKEY_CURRENT_USER\A\B\name becomes path HKEY_CURRENT_USER\A and
    // detail B, so "name" is not kept.
    CEditorResult yes = BuildEditorRow(key, TRUE);
    EXPECT_EQ(yes.row.path, "HKEY_CURRENT_USER\\A");
    EXPECT_EQ(yes.row.detail, "B");
}

TEST_F(CorvaletTest, PropertiesEditsTheSelectedRowAndOkKeepsIt)
{
    StartApp();
    AddRow("C:\\Data", "File", "Delete", "a.txt");
    // A key below a key: built anew from the shown path, it would split there.
    AddRow("HKEY_CURRENT_USER\\Software", "Key", "Delete", "Pirt\\Sub");
    m_frame->SetModified(FALSE);
    // The selection mark and the focus stay on row 0; row 1 alone is selected.
    CListCtrl& list = List()->GetListCtrl();
    list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED | LVIS_SELECTED);
    list.SetSelectionMark(0);
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    CString shown;
    // DriveModal gets the editor's caption, the action that opens it, and a handler that receives
    // the editor's window.
    EXPECT_TRUE(DriveModal(
        GetLngString("Holberin", "21300"), [&] { m_frame->SendMessage(WM_COMMAND, ID_PROPERTIES); },
        [&](HWND editor) {
            char text[MAX_PATH] = "";
            GetDlgItemTextA(editor, IDC_PATH, text, MAX_PATH);
            shown = text;
            // OK is posted without any change, so the row must come back as it was.
            PostMessageA(editor, WM_COMMAND, IDOK, 0);
        }));
    // The editor shows path and detail joined with "\" plus a closing "\":
    // "HKEY_CURRENT_USER\Software" + "\Pirt\Sub" + "\".
    EXPECT_EQ(shown, "HKEY_CURRENT_USER\\Software\\Pirt\\Sub\\");
    ASSERT_EQ(List()->GetRowCount(), 2);
    // An unchanged OK keeps the stored split. A rebuild from the shown path would instead split at
    // Pirt, giving path ...\Pirt and detail Sub.
    EXPECT_EQ(List()->GetRow(1).path, "HKEY_CURRENT_USER\\Software");
    EXPECT_EQ(List()->GetRow(1).detail, "Pirt\\Sub");
    EXPECT_EQ(List()->GetRow(0).kind, "File");
}

// An OK that changes nothing, or is refused, adds no row and leaves no
// modified mark; a typed path the code page cannot carry is refused, never
// taken as its look-alike (another file).
TEST_F(CorvaletTest, NothingChangedLeavesNoModifiedMark)
{
    StartApp();
    AddRow("C:\\Data", "File", "Delete", "a.txt");
    // runEditor opens the editor modelessly, either on row 0 (editMode) or as a new row (m_nRow
    // -1), with the same field values as the existing row.
    auto runEditor = [&](bool editMode, const wchar_t* path) {
        CEditorDlg editor(m_frame);
        editor.m_pList = List();
        editor.m_bEditMode = editMode;
        editor.m_nRow = editMode ? 0 : -1;
        editor.m_strRowPath = "C:\\Data";
        editor.m_strRowKind = "File";
        editor.m_strRowAction = "Delete";
        editor.m_strRowDetail = "a.txt";
        ASSERT_TRUE(editor.Create(CEditorDlg::IDD, m_frame));
        // Only a given path is typed, with Delete File checked; nullptr leaves the dialog exactly
        // as loaded.
        if (path) {
            ::SetDlgItemTextW(editor.m_hWnd, IDC_PATH, path);
            ::CheckDlgButton(editor.m_hWnd, IDC_DELFILE, BST_CHECKED);
        }
        // OnOK is called directly rather than posted, so its outcome is settled before the checks
        // below.
        editor.OnOK();
        // An accepted OK may already have closed the dialog, so DestroyWindow runs only while a
        // window remains.
        if (editor.m_hWnd)
            editor.DestroyWindow();
    };
    // A path picked with the browse button, then OK.
    auto pickInEditor = [&](int kind, const wchar_t* picked) {
        CEditorDlg editor(m_frame);
        editor.m_pList = List();
        ASSERT_TRUE(editor.Create(CEditorDlg::IDD, m_frame));
        CEditorState s;
        s.kind = kind;
        // Action 0 is preset for both file and folder, so after the browse click only the picked
        // path decides what OK does.
        s.fileAction = s.folderAction = 0;
        editor.ShowState(s);
        // The browse click takes its answer from m_asker.files, not from a user.
        m_asker.files = {picked};
        editor.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHOOSEPATH, BN_CLICKED),
                           (LPARAM)::GetDlgItem(editor.m_hWnd, IDC_CHOOSEPATH));
        editor.OnOK();
        if (editor.m_hWnd)
            editor.DestroyWindow();
    };
    // shown names the message expected. nullptr means no message of any kind may appear.
    const struct
    {
        const char* what;
        std::function<void()> act;
        const char* shown; // the message shown, [Holberin] or [General]
    } cases[] = {
        {"unchanged OK", [&] { runEditor(true, nullptr); }, nullptr},
        {"refused OK", [&] { runEditor(false, L""); }, "42000"},
        {"L-stroke path", [&] { runEditor(false, L"C:\\x2\\\u0141\u00f3d\u017a.txt"); }, "22920"},
        {"CJK path", [&] { runEditor(false, L"C:\\x2\\\u65e5\u672c.txt"); }, "22920"},
        {"picked L-stroke file", [&] { pickInEditor(EDITOR_KIND_FILE, L"C:\\x2\\\u0141\u00f3d\u017a.txt"); }, "22930"},
        {"picked CJK folder", [&] { pickInEditor(EDITOR_KIND_FOLDER, L"C:\\x2\\\u65e5\u672c"); }, "22930"},
        {"empty Delete",
         [&] {
             // Index -1 clears selection on every item, so the confirmed Delete (answered Yes) has
             // no row to remove.
             List()->GetListCtrl().SetItemState(-1, 0, LVIS_SELECTED);
             m_asker.answers = {IDYES};
             PressKey(List()->m_hWnd, VK_DELETE, false);
         },
         "22670"},
    };
    for (const auto& c : cases) {
        // The mark and the asked list are reset before each case, so every case is judged on its
        // own effects.
        m_frame->SetModified(FALSE);
        m_asker.asked.clear();
        c.act();
        // The modified mark is a '*' in the frame title.
        EXPECT_EQ(Title().Find('*'), -1) << c.what;
        EXPECT_EQ(List()->GetRowCount(), 1) << c.what;
        if (c.shown) {
            // Either section is accepted because the table does not record which section each
            // message comes from.
            EXPECT_TRUE(m_asker.Showed("Holberin", c.shown) || m_asker.Showed("General", c.shown)) << c.what;
        } else {
            EXPECT_TRUE(m_asker.asked.empty()) << c.what;
        }
    }
    // None of the refused paths replaced the original row.
    EXPECT_EQ(List()->GetRow(0).path, "C:\\Data");
    // A name the code page carries is taken as picked.
    m_asker.asked.clear();
    pickInEditor(EDITOR_KIND_FOLDER, L"C:\\x2\\\u00e9t\u00e9");
    EXPECT_TRUE(m_asker.asked.empty());
    ASSERT_EQ(List()->GetRowCount(), 2);
    // Widening the stored ANSI path gives back the exact picked name, so the code page carried it
    // and no look-alike was stored.
    EXPECT_EQ(WidenAnsi(List()->GetRow(1).path), L"C:\\x2\\\u00e9t\u00e9");
}

// The real dialogs, picked in as a user picks: the path comes as picked,
// also where the code page cannot carry a name (the A calls would give its
// look-alike, another file or folder).
TEST_F(CorvaletTest, TheDialogsGiveThePathAsPicked)
{
    StartApp(); // the folder browser's style needs OLE
    // folder ends with "\", so each picked path is built by plain appending.
    const std::wstring folder = WidenAnsi(m_folder->Path()) + L"\\", lodz = L"\u0141\u00f3d\u017a";
    const std::wstring file = folder + lodz + L".txt", cjk = folder + L"\u65e5\u672c";
    // The file is created with the W call so its name keeps Ł; the handle is closed at once
    // because only the file's presence matters.
    CloseHandle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    // ERROR_ALREADY_EXISTS is allowed because a previous run may have left the directory.
    ASSERT_TRUE(CreateDirectoryW(cjk.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    // A separate CAsker is used here, so the real dialogs open instead of the fixture's m_asker.
    CAsker dialogs;
    const HWND owner = m_frame->m_hWnd;
    const struct
    {
        const char* what;
        std::wstring picked;
        std::function<BOOL(std::wstring&)> choose;
    } cases[] = {
        {"any file", file,
         [&](std::wstring& p) { return dialogs.ChooseAnyFile(owner, GetLngString("General", "40100"), p); }},
        {"save", folder + lodz + L" 2.dorv",
         [&](std::wstring& p) {
             return dialogs.ChooseSaveFile(owner, GetLngString("General", "40120"), m_folder->Path(), p);
         }},
        {"folder", cjk, [&](std::wstring& p) { return dialogs.ChooseFolder(owner, "Folder", p); }},
    };
    for (const auto& c : cases) {
        std::wstring path;
        BOOL chosen = FALSE;
        PickInDialogBox(c.picked, [&] { chosen = c.choose(path); });
        EXPECT_TRUE(chosen) << c.what;
        // Utf8Bytes makes the returned path readable in the failure message.
        EXPECT_TRUE(path == c.picked) << c.what << ": " << Utf8Bytes(path);
    }
    // Removing the file first leaves only the CJK folder for RemoveDirectoryW.
    DeleteFileW(file.c_str());
    RemoveDirectoryW(cjk.c_str());
}

TEST_F(CorvaletTest, TheEditorShowsTheKindsControlsAndMakesAPicture)
{
    StartApp();
    CEditorDlg editor(m_frame);
    editor.m_pList = List();
    editor.m_bEditMode = TRUE;
    editor.m_nRow = 0;
    editor.m_strRowPath = "C:\\Data\\app.ini";
    editor.m_strRowKind = "File";
    editor.m_strRowAction = "EraseMatch";
    // An EraseMatch row stores section and key as "Recent,,File1"; ReadState must split it back
    // into fileAction 2, section Recent and key File1.
    editor.m_strRowDetail = "Recent,,File1";
    ASSERT_TRUE(editor.Create(CEditorDlg::IDD, m_frame));
    editor.ShowWindow(SW_SHOW);
    // Pumping messages lets the shown dialog finish laying out its controls before they are read.
    PumpFor(100);
    CEditorState s = editor.ReadState();
    EXPECT_EQ(s.fileAction, 2);
    EXPECT_EQ(s.section, "Recent");
    EXPECT_EQ(s.key, "File1");
    // This action uses the key-name box and hides the pattern box, so the visible controls depend
    // on the loaded action.
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(editor.m_hWnd, IDC_KEYNAME)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(editor.m_hWnd, IDC_PATTERN)));
    // RDW_UPDATENOW with RDW_ALLCHILDREN paints every control before the picture is taken.
    editor.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_TRUE(SaveWindowPicture(editor.m_hWnd, ScreenshotPath("corvalet-editor.bmp")));
    editor.DestroyWindow();
}

TEST(EditorRowTest, AnAcceptedRowRunsAsTypedOrTheEditorSaysWhy)
{
    const char* U = "HKEY_CURRENT_USER\\Software\\App\\";
    struct Case
    {
        int kind, action;
        const char* path;
        // For example, "S;x|K\y" gives section S;x and key K\y.
        const char* text;  // the match text, or "section|key" for an INI key
        const char* typed; // what the cleaner must run on: argument, or "section|key"
        const char* refusal;
    };
    // Leading or trailing blanks, control characters and a stray opening quote are refused. ';',
    // ''', '\', ',' and '"' inside a text pass through unchanged, and commas in an INI section or
    // starting a key get another refusal.
    const Case cases[] = {
        {EDITOR_KIND_FOLDER, 2, "C:\\T", "tmp ", nullptr, "22840"},
        {EDITOR_KIND_FOLDER, 2, "C:\\T", " tmp", nullptr, "22840"},
        {EDITOR_KIND_FOLDER, 2, "C:\\T", "tmp\f", nullptr, "22840"},
        {EDITOR_KIND_FOLDER, 2, "C:\\T", "\x1atmp", nullptr, "22840"},
        {EDITOR_KIND_FOLDER, 2, "\vC:\\T", "tmp", nullptr, "22840"},
        {EDITOR_KIND_FOLDER, 2, "C:\\T", "a;b", "a;b", nullptr},
        {EDITOR_KIND_FOLDER, 2, "C:\\T", "'x'", "'x'", nullptr},
        {EDITOR_KIND_FOLDER, 2, "'C:\\T", "x'", nullptr, "22840"},
        {EDITOR_KIND_FILE, 0, " C:\\Data\\a.txt", "", nullptr, "22840"},
        {EDITOR_KIND_FILE, 0, "\"C:\\Data\\a\"", "", nullptr, "22840"},
        {EDITOR_KIND_FILE, 2, "C:\\a.ini", "a,b|c", nullptr, "22850"},
        {EDITOR_KIND_FILE, 2, "C:\\a.ini", "S|,c", nullptr, "22850"},
        {EDITOR_KIND_FILE, 2, "C:\\a.ini", "S |K", nullptr, "22840"},
        {EDITOR_KIND_FILE, 2, "C:\\a.ini", "S;x|K\\y", "S;x|K\\y", nullptr},
        {EDITOR_KIND_REGISTRY, 3, U, "Recent ", nullptr, "22840"},
        {EDITOR_KIND_REGISTRY, 3, U, "\"File\"", "\"File\"", nullptr},
        {EDITOR_KIND_REGISTRY, 1, U, "\\x,y", "\\x,y", nullptr},
        {EDITOR_KIND_REGISTRY, 0, "HKEY_CURRENT_USER\\Software\\App\\B \\", "", nullptr, "22840"},
        {EDITOR_KIND_REGISTRY, 2, "HKEY_CURRENT_USER\\Software\\App\\na me", "", "na me", nullptr},
    };
    CScratchFolder folder("editorrow");
    for (const Case& c : cases) {
        CEditorState s = State(c.kind, c.action, c.path);
        // SpanExcluding keeps the text before the first '|'. Mid starts one past it, so "a,b|c"
        // gives "a,b" and "c", and text without '|' gives an empty second part.
        CString text(c.text), first = text.SpanExcluding("|"), second = text.Mid(first.GetLength() + 1);
        // All three match fields get the same text, so the field the chosen action reads always
        // has it.
        s.pattern = s.keyMatch = s.valueMatch = text;
        s.section = first;
        s.key = second;
        // TRUE answers Yes to any parent question, so only a real refusal can stop a case.
        CEditorResult r = BuildEditorRow(s, TRUE);
        if (c.refusal) {
            EXPECT_EQ(r.outcome, EDITOR_MESSAGE) << c.path << "|" << c.text;
            EXPECT_STREQ(r.key, c.refusal) << c.path << "|" << c.text;
            continue;
        }
        ASSERT_EQ(r.outcome, EDITOR_ROW) << c.path << "|" << c.text;
        // Written and read back by the cleaner's reader, then judged.
        CPluginContent content;
        content.rows.push_back(r.row);
        // The row goes through the real writer and reader, so the check covers the written file
        // and not just the row in memory.
        ASSERT_TRUE(WritePluginFile(folder("p.dorv"), content, nullptr));
        std::vector<CPluginEntry> entries = ReadPluginEntries(folder("p.dorv"));
        ASSERT_EQ(entries.size(), 1u) << c.text;
        EXPECT_EQ(entries[0].path, r.row.path);
        EXPECT_EQ(entries[0].argument, r.row.detail);
        CPluginTarget target;
        ASSERT_EQ(ValidatePluginEntry(entries[0], GetPlaceholderFolders(), &target), PLUGIN_ENTRY_OK) << c.text;
        // The second part is joined with '|' only when present, matching how typed records an INI
        // section and key.
        CString ran = target.first + (target.second.IsEmpty() ? "" : "|" + target.second);
        EXPECT_EQ(ran, c.typed) << c.path << "|" << c.text;
    }
}

TEST(EditorRowTest, PropertiesAndOkGiveBackTheSameRow)
{
    const CPluginRow rows[] = {
        {"HKEY_CURRENT_USER\\Software\\A", "Value", "Delete", "x\\y"},
        {"HKEY_CURRENT_USER\\Software\\A", "Key", "Delete", "B\\C"},
        {"C:\\A", "File", "Delete", "sub\\x.txt"},
        {"C:\\a.ini", "File", "EraseMatch", "S,,K"},
    };
    for (const CPluginRow& row : rows) {
        // An unchanged state gives back the stored row, including details with "\" that a rebuild
        // would split elsewhere.
        CEditorResult r = EditRow(row, EditorStateFromRow(row), FALSE);
        ASSERT_EQ(r.outcome, EDITOR_ROW) << row.detail;
        EXPECT_EQ(r.row.path, row.path) << row.detail;
        EXPECT_EQ(r.row.detail, row.detail) << row.detail;
        // A changed state builds its row anew.
        CEditorState changed = EditorStateFromRow(row);
        changed.path = "C:\\Other\\f.txt";
        changed.kind = EDITOR_KIND_FILE;
        changed.fileAction = 0;
        EXPECT_EQ(EditRow(row, changed, FALSE).row.detail, "f.txt");
    }
}

// From the keyboard alone: Tab reaches each kind's choices while none is
// checked, the arrow keys reach all of them, and a key or value picked in
// the registry browser comes with the action that fits it, so that OK
// finishes the entry.
TEST_F(CorvaletTest, TheEditorIsFinishedFromTheKeyboard)
{
    StartApp();
    CEditorDlg editor(m_frame);
    editor.m_pList = List();
    ASSERT_TRUE(editor.Create(CEditorDlg::IDD, m_frame));
    const HWND dlg = editor.m_hWnd;
    const struct
    {
        int kind;
        std::vector<int> radios;
    } kinds[] = {
        {EDITOR_KIND_FILE, {IDC_DELFILE, IDC_DELFILECONTENT, IDC_DELINISEC}},
        {EDITOR_KIND_FOLDER, {IDC_DELENTIREFOLDER, IDC_DELINDIR, IDC_DELINDIRCOMP}},
        {EDITOR_KIND_REGISTRY, {IDC_DELKEY, IDC_DELKLIST, IDC_DELVALUE, IDC_DELVLIST}},
    };
    for (const auto& k : kinds) {
        // A choice made, then cleared (as a change of the kind clears it).
        CEditorState s;
        s.kind = k.kind;
        // Setting action 1 and then -1 imitates a choice cleared by a change of kind.
        s.fileAction = s.folderAction = s.regAction = 1;
        editor.ShowState(s);
        s.fileAction = s.folderAction = s.regAction = -1;
        editor.ShowState(s);
        HWND first = ::GetDlgItem(dlg, k.radios[0]);
        // From the browse button, Tab must land on the kind's first choice even though none is
        // checked.
        EXPECT_EQ(::GetNextDlgTabItem(dlg, ::GetDlgItem(dlg, IDC_CHOOSEPATH), FALSE), first) << k.kind;
        std::vector<int> reached;
        HWND at = first;
        // The group walk stops when it returns to the first choice. The cap of 10 ends a walk that
        // never returns there.
        do {
            reached.push_back(::GetDlgCtrlID(at));
            at = ::GetNextDlgGroupItem(dlg, at, FALSE);
        } while (at && at != first && reached.size() < 10);
        EXPECT_EQ(reached, k.radios) << k.kind;
    }

    const char* key = "HKEY_CURRENT_USER\\Software\\App\\";
    const char* value = "HKEY_CURRENT_USER\\Software\\App\\Last";
    const struct
    {
        const char* path;
        BOOL value;
        int before; // the registry action chosen before the browser
        int after;
        const char* kind; // of the row OK makes; null: a match text is still to be typed
    } picks[] = {
        {key, FALSE, -1, 0, "Key"}, {key, FALSE, 2, 0, "Key"}, {value, TRUE, 1, 2, "Value"}, {key, FALSE, 3, 3, nullptr}};
    for (const auto& p : picks) {
        CEditorState s;
        s.kind = EDITOR_KIND_REGISTRY;
        s.regAction = p.before;
        editor.ShowState(s);
        editor.TakeRegistryChoice(p.path, p.value);
        EXPECT_EQ(editor.ReadState().regAction, p.after) << p.path << " " << p.before;
        if (!p.kind)
            continue;
        const int rows = List()->GetRowCount();
        m_asker.asked.clear();
        // OK must add exactly one row of the expected kind without asking anything.
        editor.OnOK();
        EXPECT_TRUE(m_asker.asked.empty()) << p.path;
        ASSERT_EQ(List()->GetRowCount(), rows + 1);
        EXPECT_EQ(List()->GetRow(rows).kind, p.kind);
        // An accepted OK closes the editor, so it is recreated for the next pick.
        if (!editor.m_hWnd) {
            ASSERT_TRUE(editor.Create(CEditorDlg::IDD, m_frame));
        }
    }
    editor.DestroyWindow();
}
