// Progress dialog and about box: controls, captions from the language file,
// and the background gradient both paint.
#include <gtest/gtest.h>
#include "pirt.h"
#include "progressdlg.h"
#include "aboutdlg.h"
#include "testsupport.h"
#include <memory>
#include <string>

using namespace pirt_test;

namespace {

// The dialog template ID that both dialogs under test are created from.
const UINT kTemplate = 135; // progressdlg_test.rc

// Points the program at a private language file before each test, so captions and texts come from
// known keys.
class ProgressDlgTest : public ::testing::Test
{
protected:
    // m_lng must be set before SetLanguage, which writes to it; ResetDataRoots runs first so the
    // ini path resolves afresh.
    void SetUp() override
    {
        ResetDataRoots();
        m_folder.reset(new CScratchFolder("progressdlg"));
        m_lng = (*m_folder)("Test.lng");
        SetLanguage("[General]\r\n40600=Cleaning-T\r\n52000=About-T\r\n52020=Text-T\r\n30000=OK-T\r\n"
                    "52030=Web-T\r\n");
    }
    // The scratch folder goes before ResetDataRoots, so the language file is removed while the
    // roots it was made under still apply.
    void TearDown() override
    {
        m_folder.reset();
        ResetDataRoots();
    }
    // Replaces the language file contents and records its path under Pirt/LngPath in the program's
    // ini. A test can call this again to change the texts before creating a dialog.
    void SetLanguage(const char* content)
    {
        WriteFileText(m_lng, content);
        WritePrivateProfileStringA("Pirt", "LngPath", m_lng, GetIniPath(INI_PIRT));
    }
    std::unique_ptr<CScratchFolder> m_folder;
    CString m_lng;
};

// Renders a window's WM_ERASEBKGND into a memory bitmap of its client size
// and returns the colour at (x, y).
struct ErasedPixels
{
    // The bitmap is made compatible with the screen, not with the memory DC. A bitmap made from a
    // fresh memory DC would be monochrome and hide the colours.
    explicit ErasedPixels(HWND w)
    {
        GetClientRect(w, &rc);
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bmp = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
        ReleaseDC(nullptr, screen);
        // old is kept so the destructor can reselect it before deleting bmp, since a bitmap still
        // selected into a DC cannot be deleted.
        old = SelectObject(dc, bmp);
        // Nonzero means the window's handler did the erase itself.
        result = SendMessageA(w, WM_ERASEBKGND, (WPARAM)dc, 0);
    }
    ~ErasedPixels()
    {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    // Reads from the memory bitmap, not the screen.
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    RECT rc;
    HDC dc;
    HBITMAP bmp;
    HGDIOBJ old;
    LRESULT result;
};

// Sets the client area to width by adding the border width. For example, a window 316 wide with a
// client 300 wide has extra 16. The height is kept.
void SetClientWidth(HWND w, int width)
{
    RECT rc;
    GetClientRect(w, &rc);
    RECT wr;
    GetWindowRect(w, &wr);
    int extra = (wr.right - wr.left) - rc.right;
    SetWindowPos(w, nullptr, 0, 0, width + extra, wr.bottom - wr.top, SWP_NOMOVE | SWP_NOZORDER);
}

} // namespace

// Checks GradientColour at both ends and in between, then that PaintBackgroundGradient paints
// those colours.
TEST(GradientTest, ColumnsRunFromLightBlueToLightYellow)
{
    // Column 0 of 300 is the left end and column 299 is the right end.
    EXPECT_EQ(RGB(202, 238, 255), GradientColour(0, 300));
    EXPECT_EQ(RGB(254, 254, 226), GradientColour(299, 300));
    // Integer division truncates toward zero for the falling blue channel.
    EXPECT_EQ(RGB(228, 246, 240), GradientColour(150, 300));
    EXPECT_EQ(RGB(203, 238, 254), GradientColour(11, 300));

    // The memory bitmap is screen-compatible so that it keeps colour.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 300, 4);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bmp);
    RECT white = {0, 0, 300, 4};
    // The white fill lets an unpainted pixel be told apart from a painted one.
    FillRect(dc, &white, (HBRUSH)GetStockObject(WHITE_BRUSH));
    RECT empty = {10, 0, 10, 4};
    // Left equals right here, so the rectangle has zero width.
    PaintBackgroundGradient(dc, empty); // zero width paints nothing
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(dc, 10, 1));
    RECT all = {0, 0, 300, 4};
    PaintBackgroundGradient(dc, all);
    // The colour depends only on the column, so any row gives the end colours.
    EXPECT_EQ(RGB(202, 238, 255), GetPixel(dc, 0, 3));
    EXPECT_EQ(RGB(254, 254, 226), GetPixel(dc, 299, 0));
    // The old bitmap is reselected before the one made here is deleted.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
}

// Checks the controls, their styles and order, the accessor wrappers and the erased background of
// the modeless progress dialog.
TEST_F(ProgressDlgTest, ModelessDialogHasTheRunControlsAndTheLanguageCaption)
{
    CProgressDlg dlg(nullptr, kTemplate);
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    HWND h = dlg.m_hWnd;
    ASSERT_TRUE(IsWindow(h));
    // The caption comes from key 40600 of the language file written in SetUp.
    EXPECT_EQ("Cleaning-T", pirt_test::WindowText(h));
    // No system menu in this program's template.
    EXPECT_EQ(0, (int)(GetWindowLongPtrA(h, GWL_STYLE) & WS_SYSMENU));

    HWND list = GetDlgItem(h, IDC_PROGRESS_REPORT);
    EXPECT_EQ("SysListView32", pirt_test::WindowClassName(list));
    LONG_PTR style = GetWindowLongPtrA(list, GWL_STYLE);
    EXPECT_EQ(LVS_REPORT, (int)(style & LVS_TYPEMASK));
    EXPECT_TRUE(style & LVS_NOCOLUMNHEADER);
    EXPECT_TRUE(style & LVS_SINGLESEL);
    EXPECT_EQ("msctls_progress32", pirt_test::WindowClassName(GetDlgItem(h, IDC_PROGRESS_OPERATION)));
    EXPECT_EQ("msctls_progress32", pirt_test::WindowClassName(GetDlgItem(h, IDC_PROGRESS_OVERALL)));
    // The accessors wrap the same windows as the dialog items.
    EXPECT_EQ(list, dlg.GetReportList()->m_hWnd);
    EXPECT_EQ(GetDlgItem(h, IDC_PROGRESS_OPERATION), dlg.GetOperationBar()->m_hWnd);
    EXPECT_EQ(GetDlgItem(h, IDC_PROGRESS_OVERALL), dlg.GetOverallBar()->m_hWnd);

    // The per-operation bar lies above the overall bar, both below the list.
    RECT rl, ro, ra;
    GetWindowRect(list, &rl);
    GetWindowRect(GetDlgItem(h, IDC_PROGRESS_OPERATION), &ro);
    GetWindowRect(GetDlgItem(h, IDC_PROGRESS_OVERALL), &ra);
    EXPECT_LT(rl.bottom, ro.top);
    EXPECT_LT(ro.bottom, ra.top);

    // At a client width of 300, the end pixels can be compared with GradientColour(0, 300) and
    // GradientColour(299, 300).
    SetClientWidth(h, 300);
    ErasedPixels px(h);
    EXPECT_EQ(300, px.rc.right);
    EXPECT_EQ(1, px.result);
    EXPECT_EQ(RGB(202, 238, 255), px.At(0, 1));
    EXPECT_EQ(RGB(254, 254, 226), px.At(299, px.rc.bottom - 1));
    dlg.DestroyWindow();
    EXPECT_FALSE(IsWindow(h));
}

// Without key 40600, the caption is the default given to the constructor, which is empty unless a
// third argument supplies one.
TEST_F(ProgressDlgTest, MissingCaptionKeyGivesTheProgramsDefault)
{
    SetLanguage("[General]\r\n52000=About-T\r\n");
    CProgressDlg dlg(nullptr, kTemplate);
    ASSERT_TRUE(dlg.CreateModeless(nullptr));
    EXPECT_EQ("", pirt_test::WindowText(dlg.m_hWnd));
    dlg.DestroyWindow();
    CProgressDlg other(nullptr, kTemplate, "not found");
    ASSERT_TRUE(other.CreateModeless(nullptr));
    EXPECT_EQ("not found", pirt_test::WindowText(other.m_hWnd));
    other.DestroyWindow();
}

namespace {

// What InspectAbout reads from the about box while it is modal.
struct AboutSeen
{
    std::string caption, text, ok, web, version;
    COLORREF left, right;
    LRESULT erased;
    HBRUSH staticBrush;
    int bkMode;
};
// Global because the timer callback gets no user pointer; the test resets it before each run.
AboutSeen g_about;

// A thread timer callback that runs inside DoModal's message loop. It does nothing until a
// dialog-class window ("#32770") captioned About-T exists, then kills its timer so the inspection
// runs once.
void CALLBACK InspectAbout(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND box = FindWindowA("#32770", "About-T");
    if (!box)
        return;
    KillTimer(nullptr, id);
    g_about.caption = pirt_test::WindowText(box);
    g_about.text = pirt_test::WindowText(GetDlgItem(box, IDC_ABOUT_TEXT));
    g_about.ok = pirt_test::WindowText(GetDlgItem(box, IDOK));
    g_about.web = pirt_test::WindowText(GetDlgItem(box, IDC_ABOUT_WEB));
    g_about.version = pirt_test::WindowText(GetDlgItem(box, IDC_ABOUT_VERSION));
    {
        ErasedPixels px(box);
        g_about.erased = px.result;
        g_about.left = px.At(0, 0);
        g_about.right = px.At(px.rc.right - 1, 0);
    }
    // Static texts are drawn transparently with no background brush.
    HDC dc = GetDC(box);
    // Setting OPAQUE first means that a TRANSPARENT result can only come from the dialog's
    // WM_CTLCOLORSTATIC handler.
    SetBkMode(dc, OPAQUE);
    g_about.staticBrush =
        (HBRUSH)SendMessageA(box, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)GetDlgItem(box, IDC_ABOUT_TEXT));
    g_about.bkMode = GetBkMode(dc);
    ReleaseDC(box, dc);
    // Posted rather than sent, so this callback returns before the dialog ends and DoModal returns
    // IDOK.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(box, IDOK));
}

} // namespace

TEST_F(ProgressDlgTest, AboutBoxShowsLanguageTextsOverTheGradient)
{
    g_about = AboutSeen();
    // A timer with no window, ticking every 100 ms; the returned id is the one passed to
    // InspectAbout.
    UINT_PTR timer = SetTimer(nullptr, 0, 100, InspectAbout);
    CAboutDlg about(nullptr);
    EXPECT_EQ(IDOK, about.DoModal());
    // Stops the timer in case the callback did not.
    KillTimer(nullptr, timer);
    EXPECT_EQ("About-T", g_about.caption);
    EXPECT_EQ("Text-T", g_about.text);
    EXPECT_EQ("OK-T", g_about.ok);
    EXPECT_EQ("Web-T", g_about.web);
    // Only checked for being non-empty, since the version text does not come from the language
    // file.
    EXPECT_FALSE(g_about.version.empty());
    EXPECT_EQ(1, g_about.erased);
    EXPECT_EQ(RGB(202, 238, 255), g_about.left);
    EXPECT_EQ(GetStockObject(NULL_BRUSH), (HGDIOBJ)g_about.staticBrush);
    EXPECT_EQ(TRANSPARENT, g_about.bkMode);
}
