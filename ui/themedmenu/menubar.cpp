// The themed menu bar. It subclasses its frame to see the menu messages of
// the popups it opens (measuring, selection, access keys), and holds a
// message filter while a popup is open so that the mouse and the arrow keys
// can move from one bar item to the next.
#include "menubar.h"
#include "menutheme.h"
#include "barpaint.h"
#include <algorithm>
#include <map>

namespace {

// Added to the left border of a horizontal bar, or the top border of a vertical one, by
// InsideBorders when CBRS_GRIPPER is set. Layout and the non-client area then both leave room for
// the gripper.
const int GRIPPER_WIDTH = 7;

// The frames whose procedure a bar replaced, with the procedure it replaced.
// An entry outlives its bar when another procedure subclassed the frame
// after the bar: the frame's messages must still reach the old procedure.
struct FrameHook
{
    // The bar that handles the frame's messages. It is set to null when the bar goes but the thunk
    // cannot be taken off because another procedure sits above it; FrameProcThunk then passes
    // every message straight to pfnOld.
    CThemedMenuBar* pBar;
    // The frame's procedure as read from GWLP_WNDPROC just before the thunk replaced it. It is
    // written back only when the thunk is still the frame's current procedure.
    WNDPROC pfnOld;
};
// A function-local static, so the map is built on first use. FrameProcThunk is a static procedure,
// and the frame handle is its only way to find the bar.
std::map<HWND, FrameHook>& FrameHooks()
{
    static std::map<HWND, FrameHook> hooks;
    return hooks;
}

// The bar whose popup is open and its message filter.
CThemedMenuBar* g_pTrackingBar = nullptr;
// Installed by TrackPopup just before the popup's modal loop and removed when the loop returns;
// MenuFilterProc passes it on to CallNextHookEx. Both globals hold a single bar, so one bar at a
// time can track a popup.
HHOOK g_hMenuFilter = nullptr;

// NextItem skips items whose command falls in this range, so arrow-key moves never land on them.
bool IsSystemCommand(UINT nID) { return nID >= 0xF000 && nID <= 0xF150; }

// EnumThreadWindows callback: lParam points at the caller's int counter. Returning TRUE keeps the
// enumeration going over every top-level window of the thread.
BOOL CALLBACK CountPopupMenu(HWND hWnd, LPARAM lParam)
{
    // A longer class name is cut to 15 characters by the buffer size, and such a name cannot equal
    // the 6-character name compared below.
    char cls[16] = "";
    ::GetClassNameA(hWnd, cls, sizeof(cls));
    if (lstrcmpA(cls, "#32768") == 0 && ::IsWindowVisible(hWnd))
        ++*(int*)lParam;
    return TRUE;
}

// The popup-menu windows this thread shows: the bar's popup and its open
// sub-menus.
int OpenPopupCount()
{
    // Counts only visible windows, so a menu window that is hidden is not counted.
    int count = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), CountPopupMenu, (LPARAM)&count);
    return count;
}

} // namespace

// ---------------------------------------------------------------- items

void CThemedBarItem::GetRect(CRect& rect, BOOL bVertical) const
{
    // In vertical mode, width and height swap about the top-left corner: m_rect (10,0,50,20) gives
    // (10,0,30,40).
    rect = m_rect;
    if (bVertical)
        rect = CRect(m_rect.left, m_rect.top, m_rect.left + m_rect.Height(), m_rect.top + m_rect.Width());
}

// Uses the same swapped rectangle, so a hit matches what RedrawItem invalidates.
BOOL CThemedBarItem::HitTest(int x, int y, BOOL bVertical) const
{
    CRect rect;
    GetRect(rect, bVertical);
    return rect.PtInRect(CPoint(x, y));
}

// Keeps the menu handle and position rather than the ID or sub-menu, so Draw, GetSubMenu and
// GetCommand query the menu again each time.
CThemedMenuBarItem::CThemedMenuBarItem(CWnd* pFrame, HMENU hMenu, int nPos)
    : m_hMenu(hMenu), m_nPos(nPos), m_bOwnerDraw(FALSE)
{
    MENUITEMINFOA info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_DATA;
    ::GetMenuItemInfoA(hMenu, nPos, TRUE, &info);
    m_bOwnerDraw = (info.fType & MFT_OWNERDRAW) != 0;
    if (m_bOwnerDraw) {
        MEASUREITEMSTRUCT measure;
        ZeroMemory(&measure, sizeof(measure));
        measure.CtlType = ODT_MENU;
        // A popup item's ID is its sub-menu handle cast to UINT, the same convention Draw uses.
        // The frame's handlers therefore see one ID in both WM_MEASUREITEM and WM_DRAWITEM.
        measure.itemID = info.hSubMenu ? (UINT)(UINT_PTR)info.hSubMenu : info.wID;
        measure.itemData = info.dwItemData;
        // A themed menu measures its own item (its record is the item data);
        // any other owner-drawn menu is measured by the frame.
        if (CThemedMenu* themed = CThemedMenu::FromHandleThemed(hMenu))
            themed->MeasureItem(&measure);
        else if (pFrame)
            pFrame->SendMessage(WM_MEASUREITEM, 0, (LPARAM)&measure);
        // Width is the measured width plus the check-mark width, and height is the menu bar
        // height. A measured width of 40 with SM_CXMENUCHECK 13 gives 53.
        m_rect =
            CRect(0, 0, (int)measure.itemWidth + ::GetSystemMetrics(SM_CXMENUCHECK), ::GetSystemMetrics(SM_CYMENU));
    } else {
        // Items that are not owner-drawn get a menu-button-sized box grown by 2 pixels each way;
        // Draw paints nothing for them.
        m_rect = CRect(0, 0, ::GetSystemMetrics(SM_CXMENUSIZE) + 2, ::GetSystemMetrics(SM_CYMENUSIZE) + 2);
    }
}

// Painting is left to the frame: the item fills a DRAWITEMSTRUCT and sends WM_DRAWITEM, which goes
// through the frame's procedure chain, the thunk included.
void CThemedMenuBarItem::Draw(CWnd* pFrame, CDC* pDC)
{
    if (!m_bOwnerDraw || !pFrame)
        return;
    MENUITEMINFOA info;
    ZeroMemory(&info, sizeof(info));
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    if (!::GetMenuItemInfoA(m_hMenu, m_nPos, TRUE, &info))
        return;
    DRAWITEMSTRUCT draw;
    ZeroMemory(&draw, sizeof(draw));
    draw.CtlType = ODT_MENU;
    draw.itemID = info.hSubMenu ? (UINT)(UINT_PTR)info.hSubMenu : info.wID;
    draw.itemAction = ODA_DRAWENTIRE;
    // The bar's layout bits are masked out, so the ODS_ state bits set by SetHot and OnPaint (hot,
    // selected, no-accel) reach the drawer as item state.
    draw.itemState = (UINT)(m_nFlags & ~(BARITEM_RIGHT_GROUP | BARITEM_NEW_ROW));
    // For menu items the drawer receives the menu handle in hwndItem.
    draw.hwndItem = (HWND)m_hMenu;
    draw.hDC = pDC->m_hDC;
    draw.rcItem = m_rect;
    draw.itemData = info.dwItemData;
    pFrame->SendMessage(WM_DRAWITEM, 0, (LPARAM)&draw);
}

// Null for a command item. OnLButtonUp and TranslateFrameMessage use null to choose sending
// WM_COMMAND over opening a popup.
HMENU CThemedMenuBarItem::GetSubMenu(CWnd*) const { return ::GetSubMenu(m_hMenu, m_nPos); }

// GetMenuItemID gives (UINT)-1 for an item that opens a sub-menu.
UINT CThemedMenuBarItem::GetCommand() const { return ::GetMenuItemID(m_hMenu, m_nPos); }

// A KIND_BITMAP item is the bitmap's size plus 4 in each direction, because Draw insets the bitmap
// by 2 on each side; a 16x16 bitmap gives a 20x20 item. Other kinds take the menu-button size.
CThemedIconBarItem::CThemedIconBarItem(int nKind, UINT nID, HBITMAP hBitmap)
    : m_nKind(nKind), m_nID(nID), m_hBitmap(hBitmap)
{
    BITMAP bm;
    // A null bitmap, another kind, or a failed GetObjectA all fall to the metric size.
    if (nKind == KIND_BITMAP && hBitmap && ::GetObjectA(hBitmap, sizeof(bm), &bm))
        m_rect = CRect(0, 0, bm.bmWidth + 4, bm.bmHeight + 4);
    else
        m_rect = CRect(0, 0, ::GetSystemMetrics(SM_CXMENUSIZE), ::GetSystemMetrics(SM_CYMENUSIZE));
}

HMENU CThemedIconBarItem::GetSubMenu(CWnd* pFrame) const
{
    // The document child's system menu (multi-document frames only).
    if (m_nKind != KIND_CHILD_ICON || !pFrame)
        return nullptr;
    // The frame's first pane is asked for its active child. If there is no such pane or no active
    // child, the item has no sub-menu.
    HWND client = ::GetDlgItem(pFrame->m_hWnd, AFX_IDW_PANE_FIRST);
    HWND child = client ? (HWND)::SendMessageA(client, WM_MDIGETACTIVE, 0, 0) : nullptr;
    // FALSE returns the child's current system menu without resetting it.
    return child ? ::GetSystemMenu(child, FALSE) : nullptr;
}

// Paints the state background chosen by the current theme id, then the item's bitmap or glyph on
// top.
void CThemedIconBarItem::Draw(CWnd*, CDC* pDC)
{
    CRect r = m_rect;
    BOOL hot = (m_nFlags & ODS_HOTLIGHT) != 0;
    BOOL pressed = (m_nFlags & ODS_SELECTED) != 0;
    int id = CThemedMenu::GetThemeId();
    BOOL visualTheme = IsVisualThemeActive();
    // The theme id picks one of four background styles. Most draw only when hot or pressed; the
    // third style reacts to hot or checked instead.
    if (id == 6 || id == 7) {
        COLORREF h = ::GetSysColor(COLOR_HIGHLIGHT);
        if (hot || pressed) {
            if (pressed)
                DrawGradient(pDC, &r, h, DarkenColor(h, 60), FALSE, FALSE);
            else
                DrawGradient(pDC, &r, LightenColor(h, 60), h, FALSE, FALSE);
            pDC->Draw3dRect(&r, DarkenColor(h, 60), DarkenColor(h, 60));
        }
    } else if (id == 10 || id == 11 || ((id == 8 || id == 9) && visualTheme)) {
        if (hot || pressed) {
            if (pressed)
                DrawGradient(pDC, &r, RGB(242, 151, 107), RGB(249, 202, 163), FALSE, FALSE);
            else
                DrawGradient(pDC, &r, RGB(250, 239, 219), RGB(255, 212, 151), FALSE, FALSE);
            pDC->Draw3dRect(&r, RGB(4, 2, 132), RGB(4, 2, 132));
        }
    } else if (id == 2 || id == 3 || id == 8 || id == 9) {
        // Fills with the select colour and outlines in the highlight colour.
        if (m_nFlags & (ODS_HOTLIGHT | ODS_CHECKED)) {
            pDC->FillSolidRect(&r, GetSelectColor());
            pDC->Draw3dRect(&r, ::GetSysColor(COLOR_HIGHLIGHT), ::GetSysColor(COLOR_HIGHLIGHT));
        }
    } else if (hot || pressed) {
        // The last style is a raised frame when hot and a sunken one when pressed, made by
        // swapping the light and shadow edges.
        COLORREF light = ::GetSysColor(COLOR_HIGHLIGHTTEXT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
        pDC->Draw3dRect(&r, pressed ? shadow : light, pressed ? light : shadow);
    }
    // Drawn inset by 2 pixels, matching the 4 pixels the constructor added.
    if (m_nKind == KIND_BITMAP) {
        if (m_hBitmap)
            pDC->DrawState(CPoint(r.left + 2, r.top + 2), CSize(r.Width() - 4, r.Height() - 4), m_hBitmap, DSS_NORMAL);
        return;
    }
    // Any kind other than restore or close draws '0'.
    char glyph = m_nKind == KIND_RESTORE ? '2' : m_nKind == KIND_CLOSE ? 'r' : '0';
    // Only the background above is drawn for the child icon.
    if (m_nKind == KIND_CHILD_ICON)
        return; // the child's icon: only multi-document frames have one
    CFont font;
    font.CreateFont(r.Height() - 4, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, "Marlett");
    HGDIOBJ old = pDC->SelectObject(&font);
    int oldMode = pDC->SetBkMode(TRANSPARENT);
    char text[2] = {glyph, 0};
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    pDC->DrawText(text, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(old);
}

// ---------------------------------------------------------------- the bar

BEGIN_MESSAGE_MAP(CThemedMenuBar, CControlBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_MESSAGE(WM_NCHITTEST, OnNcHitTest)
    ON_MESSAGE(WM_NCCALCSIZE, OnNcCalcSize)
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

CThemedMenuBar::CThemedMenuBar()
    : m_nMode(MODE_IDLE), m_bPopupIsBarMenu(FALSE), m_bSelectionHasNoPopup(FALSE), m_bOtherKeyWithAlt(FALSE),
      m_nHotTimer(0), m_hMenu(nullptr), m_bChildMaximised(FALSE), m_nHotItem(-1), m_nCurrentItem(-1),
      m_ptLastMouse(-1, -1), m_nPressedItem(-1), m_hOpenPopup(nullptr), m_hPopupOwner(nullptr), m_bReopen(FALSE),
      m_bSelectFirst(FALSE), m_bEscapedToBar(FALSE), m_pfnOldFrameProc(nullptr), m_hFrame(nullptr), m_rcBorders(3, 0, 0, 1), m_nLayoutLength(-1)
{
}

// DestroyWindow runs first, so OnDestroy gives the frame its procedure back while the object is
// still whole; only then are the items freed.
CThemedMenuBar::~CThemedMenuBar()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    DeleteItems();
}

// Registered once per process through the function static. Any module registering the same string
// gets the same number, so other code can send it; FrameWindowProc answers it by taking the
// frame's own menu away.
UINT CThemedMenuBar::RemoveMenuMessage()
{
    static const UINT msg = ::RegisterWindowMessageA("CThemedMenuBar::WM_REMOVEMENU");
    return msg;
}

// FrameWindowProc answers this message with the bar's menu handle.
UINT CThemedMenuBar::GetMenuMessage()
{
    static const UINT msg = ::RegisterWindowMessageA("CThemedMenuBar::WM_GETMENU");
    return msg;
}

// Passes the stored borders: (3,0,0,1) unless changed.
BOOL CThemedMenuBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, m_rcBorders, nID);
}

BOOL CThemedMenuBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, CRect rcBorders, UINT nID)
{
    ASSERT(pParentWnd && ::IsWindow(pParentWnd->m_hWnd));
    m_rcBorders = rcBorders;
    // Only the CBRS_ bits are kept as the bar style; the remaining bits become window styles
    // below.
    m_dwStyle = dwStyle & CBRS_ALL;
    if (nID == 59418)
        m_dwStyle |= CBRS_HIDE_INPLACE;
    // AfxRegisterWndClass gives the same class name for the same arguments, so repeated creation
    // does not register new classes.
    const char* cls = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                          (HBRUSH)(COLOR_BTNFACE + 1), nullptr);
    DWORD ws = (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS;
    // Created with zero size; the frame's layout sizes it later through CalcFixedLayout.
    if (!CWnd::CreateEx(0, cls, "Menu Bar", ws, 0, 0, 0, 0, pParentWnd->m_hWnd, (HMENU)(UINT_PTR)nID))
        return FALSE;
    // The menu row lies above every other bar of the frame, whatever the
    // order in which the frame created them.
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return TRUE;
}

// Subclasses the parent frame once the window exists. A -1 from Default aborts creation before any
// hook is made.
int CThemedMenuBar::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1)
        return -1;
    // On these systems the bar starts with focus rectangles and access-key underlines hidden;
    // SetHot changes the state, and OnPaint reads it.
    if (GetWindowsClass() >= WINCLASS_WIN2000)
        SendMessage(WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    m_hFrame = ::GetParent(m_hWnd);
    // The map entry is written before the thunk is installed, so the very first message the thunk
    // receives already finds its bar.
    FrameHook hook = {this, (WNDPROC)::GetWindowLongPtrA(m_hFrame, GWLP_WNDPROC)};
    FrameHooks()[m_hFrame] = hook;
    // FrameWindowProc forwards through this copy.
    m_pfnOldFrameProc = hook.pfnOld;
    ::SetWindowLongPtrA(m_hFrame, GWLP_WNDPROC, (LONG_PTR)&CThemedMenuBar::FrameProcThunk);
    return 0;
}

// Undoes the subclassing. If the thunk is still the frame's procedure, the old one is written back
// and the entry dropped. Otherwise a later procedure still calls the thunk, so the entry stays
// with a null bar and keeps forwarding to pfnOld until WM_NCDESTROY. The timer is stopped while
// m_hWnd is still valid for KillTimer.
void CThemedMenuBar::OnDestroy()
{
    StopHotTimer();
    auto it = FrameHooks().find(m_hFrame);
    if (it != FrameHooks().end()) {
        if ((WNDPROC)::GetWindowLongPtrA(m_hFrame, GWLP_WNDPROC) == &CThemedMenuBar::FrameProcThunk) {
            ::SetWindowLongPtrA(m_hFrame, GWLP_WNDPROC, (LONG_PTR)it->second.pfnOld);
            FrameHooks().erase(it);
        } else {
            it->second.pBar = nullptr;
        }
    }
    // From here Frame() falls back to GetParent.
    m_hFrame = nullptr;
    Default();
}

// Falls back to the parent before OnCreate has run, or after the frame's destruction cleared
// m_hFrame.
CWnd* CThemedMenuBar::Frame() const { return CWnd::FromHandle(m_hFrame ? m_hFrame : ::GetParent(m_hWnd)); }

// Null for any index out of range, -1 included, which callers use as "no item".
CThemedBarItem* CThemedMenuBar::GetItem(int nIndex) const
{
    return nIndex >= 0 && nIndex < (int)m_items.size() ? m_items[nIndex] : nullptr;
}

// The three indexes are reset too, so none points into the emptied vector.
void CThemedMenuBar::DeleteItems()
{
    for (CThemedBarItem* item : m_items)
        delete item;
    m_items.clear();
    m_nHotItem = m_nCurrentItem = m_nPressedItem = -1;
}

// Vertical only when docked with the vertical orientation alone; a floating bar always lays out
// horizontally.
BOOL CThemedMenuBar::IsVertical() const
{
    return (m_dwStyle & CBRS_ORIENT_HORZ) == 0 && (m_dwStyle & CBRS_ORIENT_VERT) != 0 && !(m_dwStyle & CBRS_FLOATING);
}

// ---- filling

void CThemedMenuBar::SetMenu(HMENU hMenu)
{
    // A null argument keeps the current menu and just rebuilds the items from it.
    if (hMenu)
        m_hMenu = hMenu;
    CWnd* frame = Frame();
    // The frame's own menu is taken away when it is the bar's menu, so it is not shown both in the
    // frame and in the bar.
    if (frame && m_hMenu && ::GetMenu(frame->m_hWnd) == m_hMenu)
        ::SetMenu(frame->m_hWnd, nullptr);
    m_bChildMaximised = FALSE;
    DeleteItems();
    int count = m_hMenu ? ::GetMenuItemCount(m_hMenu) : 0;
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info;
        ZeroMemory(&info, sizeof(info));
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_BITMAP;
        // An item whose query fails gets no bar item.
        if (!::GetMenuItemInfoA(m_hMenu, i, TRUE, &info))
            continue;
        CThemedBarItem* item;
        // Bitmap-type menu items become icon items carrying their ID and bitmap; all others become
        // menu items that measure and draw through the menu.
        if (info.fType & MFT_BITMAP)
            item = new CThemedIconBarItem(CThemedIconBarItem::KIND_BITMAP, info.wID, info.hbmpItem);
        else
            item = new CThemedMenuBarItem(frame, m_hMenu, i);
        // The first right-justified item starts WrapBar's right-aligned group.
        if (info.fType & MFT_RIGHTJUSTIFY)
            item->m_nFlags |= BARITEM_RIGHT_GROUP;
        m_items.push_back(item);
    }
    // SetMenu may run before Create. In that case the items are laid out at the first
    // CalcFixedLayout instead.
    if (m_hWnd) {
        Invalidate();
        if (CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(frame))
            pFrame->RecalcLayout();
    }
}

// When the frame has a menu again, it is moved to the bar each time this runs; with no menu
// nothing changes.
void CThemedMenuBar::OnUpdateCmdUI(CWnd* pTarget, BOOL)
{
    // The frame got a menu again (or still has it): the bar takes it.
    HWND frame = pTarget ? pTarget->m_hWnd : m_hFrame;
    HMENU hMenu = frame ? ::GetMenu(frame) : nullptr;
    if (hMenu) {
        ::SetMenu(frame, nullptr);
        SetMenu(hMenu);
    }
}

// ---- layout

CRect CThemedMenuBar::InsideBorders() const
{
    // Gripper room goes on the side where the gripper is drawn. Default borders (3,0,0,1) on a
    // horizontal bar give a left border of 10.
    CRect borders = m_rcBorders;
    if (m_dwStyle & CBRS_GRIPPER) {
        if (IsVertical())
            borders.top += GRIPPER_WIDTH;
        else
            borders.left += GRIPPER_WIDTH;
    }
    return borders;
}

// Lays the items out left to right in rows of at most nLength, sets each m_rect and marks the
// first item of each later row with BARITEM_NEW_ROW, then returns the row count. With nLength 100
// and three items 40 wide, the third gives 80+40 > 100, so it starts row two at x 0: 2 rows.
int CThemedMenuBar::WrapBar(int nLength)
{
    int rows = m_items.empty() ? 0 : 1;
    int x = 0, top = 0, bottom = 0;
    int rowFirst = 0;
    int group = -1;          // first item of the right-aligned group
    BOOL rowAligned = FALSE; // the row counts as right-aligned from its first item
    int n = (int)m_items.size();
    for (int i = 0; i < n; ++i) {
        CThemedBarItem* item = m_items[i];
        item->m_nFlags &= ~BARITEM_NEW_ROW;
        if (group < 0 && (item->m_nFlags & BARITEM_RIGHT_GROUP))
            group = i;
        int cx = item->m_rect.Width(), cy = item->m_rect.Height();
        // The i > rowFirst test puts at least one item on each row, even one wider than nLength,
        // so WrapBar(0) gives one item per row.
        if (x + cx > nLength && i > rowFirst) {
            // The row ends: its part of the right-aligned group moves right.
            if (group >= 0)
                AlignRow(rowAligned ? rowFirst : group, i - 1, nLength);
            // If the group began before this row ended, the row just closed was aligned from the
            // group's start; every later row is aligned whole, from its first item.
            rowAligned = group >= 0;
            item->m_nFlags |= BARITEM_NEW_ROW;
            ++rows;
            x = 0;
            // The next row starts below the tallest item placed so far.
            top = bottom;
            rowFirst = i;
        }
        item->m_rect = CRect(x, top, x + cx, top + cy);
        x += cx;
        if (item->m_rect.bottom > bottom)
            bottom = item->m_rect.bottom;
    }
    // The last row is aligned by the same rule, since the loop ends without closing it.
    if (group >= 0 && n > 0)
        AlignRow(rowAligned ? rowFirst : group, n - 1, nLength);
    return rows;
}

// Shifts items nFirst..nLast so that the last one's right edge lands on nLength: a right edge of
// 150 with a length of 200 moves each item by 50. A length of 0 or less, or a bad range, leaves
// them in place, so WrapBar(0) never aligns.
void CThemedMenuBar::AlignRow(int nFirst, int nLast, int nLength)
{
    if (nLength <= 0 || nFirst < 0 || nLast < nFirst || nLast >= (int)m_items.size())
        return;
    int shift = nLength - m_items[nLast]->m_rect.right;
    for (int i = nFirst; i <= nLast; ++i)
        m_items[i]->m_rect.OffsetRect(shift, 0);
}

// Rows are told apart by BARITEM_NEW_ROW. Width is the largest right edge of any row and height
// the sum of the row heights; with no items the size is (0,0).
CSize CThemedMenuBar::CalcSize() const
{
    int width = 0, height = 0, rowRight = 0, rowHeight = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const CThemedBarItem* item = m_items[i];
        if (item->m_nFlags & BARITEM_NEW_ROW) {
            width = std::max(width, rowRight);
            height += rowHeight;
            rowRight = rowHeight = 0;
        }
        rowRight = std::max(rowRight, (int)item->m_rect.right);
        rowHeight = std::max(rowHeight, item->m_rect.Height());
    }
    width = std::max(width, rowRight);
    height += rowHeight;
    return CSize(width, height);
}

// A docked bar wraps at the given length. A floating bar bisects between WrapBar(0), one item per
// row and the narrowest, and WrapBar(0x7FFF), one row and the widest.
void CThemedMenuBar::SizeBar(int nLength)
{
    if (!(m_dwStyle & CBRS_FLOATING)) {
        WrapBar(nLength);
        return;
    }
    // A floating bar looks by halving for the narrowest wrap that keeps its height.
    WrapBar(0);
    CSize minSize = CalcSize();
    WrapBar(0x7FFF);
    CSize maxSize = CalcSize();
    // Each step wraps at the midpoint of the two bounding widths, and the loop stops when a
    // midpoint already gives the full width. Below the one-row width, nLength moves the upper
    // bound down; otherwise the lower bound moves up. When a midpoint gives exactly the narrowest
    // layout, the bar is wrapped back at the full width and the loop stops.
    while (minSize.cx < maxSize.cx) {
        WrapBar((minSize.cx + maxSize.cx) / 2);
        CSize mid = CalcSize();
        if (mid.cx == maxSize.cx)
            break;
        if (nLength < maxSize.cx)
            maxSize = mid;
        else if (mid.cx == minSize.cx && mid.cy == minSize.cy) {
            WrapBar(maxSize.cx);
            break;
        } else
            minSize = mid;
    }
}

// Adds InsideBorders to the wrapped size and caps each dimension at 0x7F00. The item rectangles
// are changed by SizeBar whatever bApply says; bApply only repaints.
CSize CThemedMenuBar::CalcLayout(int nLength, BOOL bApply)
{
    CRect borders = InsideBorders();
    SizeBar(nLength);
    CSize size = CalcSize();
    size.cx = std::min<LONG>(size.cx + borders.left + borders.right, 0x7F00);
    size.cy = std::min<LONG>(size.cy + borders.top + borders.bottom, 0x7F00);
    if (bApply && m_hWnd)
        Invalidate();
    return size;
}

// Available length is the width captured during WM_SIZEPARENT, or else the frame's window width
// less two sizing borders; the bar's own borders come off after that. An 800-wide frame with
// SM_CXFRAME 4 and a gripper (10 left, 0 right) gives 782.
CSize CThemedMenuBar::CalcFixedLayout(BOOL bStretch, BOOL)
{
    CRect borders = InsideBorders();
    int length;
    if (m_nLayoutLength >= 0) {
        length = m_nLayoutLength;
    } else {
        RECT frame = {0, 0, 0, 0};
        if (m_hFrame)
            ::GetWindowRect(m_hFrame, &frame);
        length = frame.right - frame.left - 2 * ::GetSystemMetrics(SM_CXFRAME);
    }
    length -= borders.left + borders.right;
    CSize size = CalcLayout(length, TRUE);
    // Reports the largest width, so a stretching layout gives the bar the whole row.
    if (bStretch)
        size.cx = 32767;
    return size;
}

LRESULT CThemedMenuBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The rectangle in AFX_SIZEPARENTPARAMS is the space left for bars. It is kept only for the
    // nested call, which reaches CalcFixedLayout, and reset to -1 afterward so any other layout
    // call measures the frame instead.
    if (message == WM_SIZEPARENT) {
        const AFX_SIZEPARENTPARAMS* p = (const AFX_SIZEPARENTPARAMS*)lParam;
        m_nLayoutLength = p->rect.right - p->rect.left;
        LRESULT r = CControlBar::WindowProc(message, wParam, lParam);
        m_nLayoutLength = -1;
        return r;
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}

// The client area shrinks by InsideBorders; a floating bar is inset on the left and top only. The
// clamps below keep it from getting a negative size.
LRESULT CThemedMenuBar::OnNcCalcSize(WPARAM, LPARAM lParam)
{
    NCCALCSIZE_PARAMS* p = (NCCALCSIZE_PARAMS*)lParam;
    CRect borders = InsideBorders();
    RECT& r = p->rgrc[0];
    r.left += borders.left;
    r.top += borders.top;
    if (!(m_dwStyle & CBRS_FLOATING)) {
        r.right -= borders.right;
        r.bottom -= borders.bottom;
    }
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return 0;
}

// The whole window, borders and gripper included, is reported as client area.
LRESULT CThemedMenuBar::OnNcHitTest(WPARAM, LPARAM) { return HTCLIENT; }

// ---- painting

void CThemedMenuBar::FillBackground(CDC* pDC, const CRect& rect)
{
    // With no background brush the bar is filled with a solid colour.
    HBRUSH brush = GetMenuBackgroundBrush(m_hMenu);
    if (!brush) {
        pDC->FillSolidRect(&rect, GetMenuBarColorThemed(m_hMenu));
        return;
    }
    // The brush's pattern continues from the frame's window.
    RECT frame = {0, 0, 0, 0}, self = {0, 0, 0, 0};
    if (m_hFrame)
        ::GetWindowRect(m_hFrame, &frame);
    ::GetWindowRect(m_hWnd, &self);
    // The brush origin is the frame's top-left relative to the bar, so a pattern brush lines up
    // with the same brush under the frame. A frame at (100,100) and a bar at (104,130) give
    // (-4,-30).
    POINT origin = {frame.left - self.left, frame.top - self.top};
    ::SetBrushOrgEx(pDC->m_hDC, origin.x, origin.y, nullptr);
    pDC->FillRect(&rect, brush);
}

// TRUE marks the background as erased; OnPaint fills it again anyway.
BOOL CThemedMenuBar::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    FillBackground(pDC, client);
    return TRUE;
}

// The theme gets the raw m_rcBorders, not the gripper-enlarged ones. Nothing is drawn when no
// theme is current.
void CThemedMenuBar::DrawGripper(CDC* pDC, const CRect& rect)
{
    CMenuTheme* theme = CThemedMenu::GetCurrentTheme();
    if (!theme)
        return;
    CRect borders = m_rcBorders;
    theme->DrawGripper(pDC, &rect, m_dwStyle, borders.left, borders.right, borders.top, borders.bottom);
    theme->DrawCorner(pDC, &rect, m_dwStyle);
}

// Paints only the border strips: the window DC's rectangle is moved to the origin, the client area
// is moved to its place inside it, and that area is excluded from clipping.
void CThemedMenuBar::OnNcPaint()
{
    CWindowDC dc(m_hWnd);
    CRect window, client;
    GetWindowRect(&window);
    window.OffsetRect(-window.left, -window.top);
    GetClientRect(&client);
    CRect borders = InsideBorders();
    client.OffsetRect(borders.left, borders.top);
    dc.ExcludeClipRect(client.left, client.top, client.right, client.bottom);
    // The border strips take the background of the client area.
    HBRUSH brush = GetMenuBackgroundBrush(m_hMenu);
    if (brush) {
        RECT frame = {0, 0, 0, 0}, self = {0, 0, 0, 0};
        if (m_hFrame)
            ::GetWindowRect(m_hFrame, &frame);
        ::GetWindowRect(m_hWnd, &self);
        ::SetBrushOrgEx(dc.m_hDC, frame.left - self.left, frame.top - self.top, nullptr);
        dc.FillRect(&window, brush);
    } else {
        dc.FillSolidRect(&window, GetMenuBarColorThemed(m_hMenu));
    }
    if (m_dwStyle & CBRS_GRIPPER)
        DrawGripper(&dc, window);
}

void CThemedMenuBar::OnPaint()
{
    CPaintDC dc(m_hWnd);
    CRect client;
    GetClientRect(&client);
    FillBackground(&dc, client);
    CWnd* frame = Frame();
    // Access keys stay hidden while the frame hides them (keyboard cues off).
    BOOL noAccel = FALSE;
    BOOL cues = TRUE;
    // With keyboard cues off, access keys hide whenever the root window's UI state has
    // UISF_HIDEACCEL. If the SPI call fails, cues stays TRUE and the keys show.
    if (GetWindowsClass() >= WINCLASS_WIN2000 && ::SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &cues, 0) && !cues) {
        HWND top = ::GetAncestor(m_hWnd, GA_ROOT);
        noAccel = top && (::SendMessageA(top, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) != 0;
    }
    // The menu font is created for each paint and deleted at its end; items draw their text in it.
    HFONT font = CreateNonClientFont(&NONCLIENTMETRICSA::lfMenuFont);
    HGDIOBJ oldFont = font ? dc.SelectObject(font) : nullptr;
    BOOL vertical = IsVertical();
    for (CThemedBarItem* item : m_items) {
        // Refreshed on every paint, so each item's Draw, and through WM_DRAWITEM the frame, sees
        // the current access-key and orientation state.
        item->m_nFlags = noAccel ? (item->m_nFlags | ODS_NOACCEL) : (item->m_nFlags & ~ODS_NOACCEL);
        item->m_nFlags = vertical ? (item->m_nFlags | BARITEM_VERTICAL) : (item->m_nFlags & ~BARITEM_VERTICAL);
        item->Draw(frame, &dc);
    }
    if (font) {
        dc.SelectObject(oldFont);
        ::DeleteObject(font);
    }
}

// Uses the same orientation-aware rectangle as HitTest, and erasing brings FillBackground back
// under the item.
void CThemedMenuBar::RedrawItem(int nItem)
{
    CThemedBarItem* item = GetItem(nItem);
    if (!item || !m_hWnd)
        return;
    CRect rect;
    item->GetRect(rect, IsVertical());
    InvalidateRect(&rect, TRUE);
}

// ---- hot tracking

void CThemedMenuBar::SetHot(int nItem, int nMode)
{
    // A mode change on these systems updates the root window's UI state. Leaving idle initializes
    // it, and returning to idle hides focus and access keys again unless both are already hidden.
    // The whole bar repaints if the state changed, because every item's underlines depend on it.
    if (nMode != m_nMode && GetWindowsClass() >= WINCLASS_WIN2000) {
        HWND top = ::GetAncestor(m_hWnd, GA_ROOT);
        if (top) {
            LRESULT before = ::SendMessageA(top, WM_QUERYUISTATE, 0, 0);
            if (m_nMode == MODE_IDLE)
                ::SendMessageA(top, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEACCEL | UISF_HIDEFOCUS), 0);
            else if (nMode == MODE_IDLE && before != (UISF_HIDEFOCUS | UISF_HIDEACCEL))
                ::SendMessageA(top, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
            if (::SendMessageA(top, WM_QUERYUISTATE, 0, 0) != before)
                Invalidate();
        }
    }
    // Tracking gives pressed plus selected, hot gives hotlight, and idle gives nothing. Hot on a
    // vertical bar is ODS_HOTLIGHT|BARITEM_VERTICAL.
    int bits = nMode == MODE_TRACKING ? (BARITEM_PRESSED | ODS_SELECTED) : nMode == MODE_HOT ? ODS_HOTLIGHT : 0;
    if (bits && IsVertical())
        bits |= BARITEM_VERTICAL;
    // The previous item loses all its state bits and is redrawn, even when it is nItem itself; the
    // next block then sets the new bits again.
    if (CThemedBarItem* old = GetItem(m_nHotItem)) {
        if (old->m_nFlags & (BARITEM_PRESSED | ODS_SELECTED | ODS_HOTLIGHT)) {
            old->m_nFlags &= ~BARITEM_STATE_MASK;
            RedrawItem(m_nHotItem);
        }
    }
    if (CThemedBarItem* item = GetItem(nItem)) {
        int flags = (item->m_nFlags & ~BARITEM_STATE_MASK) | bits;
        // Redrawn only when the flags actually changed.
        if (flags != item->m_nFlags) {
            item->m_nFlags = flags;
            RedrawItem(nItem);
        }
    }
    // m_nHotItem remembers only an item that carries state bits, so idle leaves none.
    // m_nCurrentItem keeps nItem in every mode, and the keyboard code and TrackPopup start from
    // it.
    m_nHotItem = bits ? nItem : -1;
    m_nCurrentItem = nItem;
    m_nMode = nMode;
}

// At most one 100 ms timer, tracked by m_nHotTimer. OnTimer polls the cursor with it, because the
// bar gets no message when the mouse leaves.
void CThemedMenuBar::StartHotTimer()
{
    if (!m_nHotTimer && m_hWnd)
        m_nHotTimer = (UINT)::SetTimer(m_hWnd, THEMED_TIMER_BAR_HOT, 100, nullptr);
}

void CThemedMenuBar::StopHotTimer()
{
    if (m_nHotTimer && m_hWnd)
        ::KillTimer(m_hWnd, m_nHotTimer);
    m_nHotTimer = 0;
}

// True when focus is the root window or inside it; with the frame inactive, the bar drops its hot
// state.
BOOL CThemedMenuBar::IsFocusInFrame() const
{
    HWND top = ::GetAncestor(m_hWnd, GA_ROOT);
    HWND focus = ::GetFocus();
    return top && focus && (focus == top || ::IsChild(top, focus));
}

// The first item whose rectangle holds the point, or -1.
int CThemedMenuBar::HitTest(CPoint pt) const
{
    BOOL vertical = IsVertical();
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->HitTest(pt.x, pt.y, vertical))
            return (int)i;
    return -1;
}

// A move to the same point changes nothing. Any real move ends an Alt combination, so the next Alt
// release may activate the bar.
void CThemedMenuBar::OnMouseMove(UINT, CPoint point)
{
    if (point == m_ptLastMouse)
        return;
    m_ptLastMouse = point;
    if (!IsFocusInFrame()) {
        SetHot(-1, MODE_IDLE);
        StopHotTimer();
        return;
    }
    m_bOtherKeyWithAlt = FALSE;
    int item = HitTest(point);
    if (item < 0) {
        if (m_nMode == MODE_HOT) {
            SetHot(-1, MODE_IDLE);
            StopHotTimer();
        } else {
            Default();
        }
    } else if (m_nMode == MODE_TRACKING) {
        TrackPopup(item);
    } else {
        SetHot(item, MODE_HOT);
        StartHotTimer();
    }
}

// Timers other than the hot timer go to Default. The hot state is dropped when focus leaves the
// frame, or when the cursor leaves the bar in hot mode; the timer stops once the bar is idle.
void CThemedMenuBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != m_nHotTimer || !m_nHotTimer) {
        Default();
        return;
    }
    POINT cursor;
    ::GetCursorPos(&cursor);
    if (!IsFocusInFrame() || (m_nMode == MODE_HOT && ::WindowFromPoint(cursor) != m_hWnd)) {
        SetHot(-1, MODE_IDLE);
        StopHotTimer();
    } else if (m_nMode == MODE_IDLE) {
        StopHotTimer();
    }
}

// A click on an item runs its popup's modal loop inside this handler; a click off the items clears
// the highlight.
void CThemedMenuBar::OnLButtonDown(UINT, CPoint point)
{
    m_nPressedItem = -1;
    int item = HitTest(point);
    if (item >= 0) {
        TrackPopup(item);
    } else {
        SetHot(-1, MODE_IDLE);
        Default();
    }
}

// Only a command item fires, on release: it sends WM_COMMAND with the bar as lParam. Items with a
// sub-menu, and releases off any item, go to Default. The highlight is cleared before the command
// runs.
void CThemedMenuBar::OnLButtonUp(UINT, CPoint point)
{
    int item = HitTest(point);
    CThemedBarItem* pItem = GetItem(item);
    if (!pItem || pItem->GetSubMenu(Frame())) {
        Default();
        return;
    }
    UINT id = pItem->GetCommand();
    SetHot(m_nCurrentItem, MODE_IDLE);
    if (m_hFrame)
        ::SendMessageA(m_hFrame, WM_COMMAND, MAKEWPARAM(id, 0), (LPARAM)m_hWnd);
}

// ---- tracking

int CThemedMenuBar::NextItem(int nFrom, int nStep) const
{
    // Walks round the items starting one step from nFrom and skips system-command items; -1 means
    // every item was skipped. With 5 items, from 0 and step -1: ((0-1)%5+5)%5 = 4. With no items
    // the loop does not run, so there is no modulo by zero.
    int n = (int)m_items.size();
    for (int k = 1; k <= n; ++k) {
        int i = ((nFrom + k * nStep) % n + n) % n;
        if (!IsSystemCommand(m_items[i]->GetCommand()))
            return i;
    }
    return -1;
}

// Runs the modal loop of nItem's popup, and loops to open another item when the filter asked for a
// switch through m_bReopen. Returns 0 when nothing opened and 1 after a loop ran. A call made
// while a switch is pending does nothing.
int CThemedMenuBar::TrackPopup(int nItem, BOOL bFromKeyboard)
{
    if (m_bReopen || !GetItem(nItem))
        return 0;
    CWnd* frame = Frame();
    m_bSelectFirst = bFromKeyboard;
    for (;;) {
        m_nCurrentItem = nItem;
        CThemedBarItem* item = m_items[nItem];
        HMENU popup = item->GetSubMenu(frame);
        // An item without a popup is only highlighted, and stays in tracking mode if the bar was
        // tracking, so arrow keys can cross it between popups.
        if (!popup) {
            m_bSelectFirst = FALSE;
            SetHot(nItem, m_nMode == MODE_TRACKING ? MODE_TRACKING : MODE_HOT);
            StartHotTimer();
            return 0;
        }
        SetHot(nItem, MODE_TRACKING);
        // The pressed state is painted now, before the menu loop takes over.
        UpdateWindow();
        m_hPopupOwner = frame ? frame->m_hWnd : nullptr;
        m_hOpenPopup = popup;
        CRect rect;
        item->GetRect(rect, IsVertical());
        ClientToScreen(&rect);

        // What waits to be painted is painted before the menu loop starts.
        MSG msg;
        // PeekMessage returns WM_QUIT whatever the filter, so it is posted again for the
        // application's own loop to end on, and no popup opens.
        while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage((int)msg.wParam);
                return 0;
            }
            ::DispatchMessageA(&msg);
        }

        // The popup's window joins the bar item it hangs from.
        if (CThemedMenu* bar = CThemedMenu::FromHandleThemed(m_hMenu))
            bar->m_rectBarItem = rect;
        // Set before the hook, so the filter's first message finds its bar.
        g_pTrackingBar = this;
        m_bReopen = FALSE;
        m_bEscapedToBar = FALSE;
        // A thread-only message filter; the menu's modal loop passes its messages through it with
        // code MSGF_MENU.
        g_hMenuFilter =
            ::SetWindowsHookExA(WH_MSGFILTER, &CThemedMenuBar::MenuFilterProc, nullptr, ::GetCurrentThreadId());
        CThemedMenu::TrackPopupMenuOnMonitor(CMenu::FromHandle(popup), TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_VERTICAL,
                                             &rect, frame, (m_dwStyle & 0x5000) != 0 && IsVertical());
        // TrackPopupMenuOnMonitor has returned, so the popup is closed and the filter comes off.
        if (g_hMenuFilter)
            ::UnhookWindowsHookEx(g_hMenuFilter);
        g_hMenuFilter = nullptr;
        g_pTrackingBar = nullptr;
        m_hOpenPopup = nullptr;
        // The bar was destroyed during the loop, so nothing else is touched.
        if (!m_hWnd)
            return 1; // the frame went while the menu was open
        UpdateWindow();
        // A switch goes ahead only if its target exists and the bar is still tracking. The loop
        // then opens the new item with the m_bSelectFirst that SwitchTo set.
        if (m_bReopen && GetItem(m_nCurrentItem) && m_nMode == MODE_TRACKING) {
            m_bReopen = FALSE;
            nItem = m_nCurrentItem;
            continue;
        }
        // The final state depends on how the popup closed. After Escape the item stays hot for the
        // keyboard; after tracking the bar goes idle; any other mode is kept. MODE_HOT set by a
        // button-up on the open item leaves that item hot.
        m_bReopen = FALSE;
        m_bSelectFirst = FALSE;
        // Escape closed the popup: its bar item stays highlighted for the keyboard.
        SetHot(m_nCurrentItem, m_bEscapedToBar ? MODE_HOT : m_nMode == MODE_TRACKING ? MODE_IDLE : m_nMode);
        m_bEscapedToBar = FALSE;
        return 1;
    }
}

// Scans every position for MF_HILITE; a null menu has nothing highlighted.
BOOL CThemedMenuBar::HasHighlightedItem(HMENU hMenu)
{
    for (int i = 0, n = hMenu ? ::GetMenuItemCount(hMenu) : 0; i < n; ++i)
        if (::GetMenuState(hMenu, (UINT)i, MF_BYPOSITION) & MF_HILITE)
            return TRUE;
    return FALSE;
}

// The popup closes asynchronously through the posted WM_CANCELMODE; TrackPopup then sees m_bReopen
// and opens nItem. A -1 from NextItem is ignored.
void CThemedMenuBar::SwitchTo(int nItem, BOOL bFromKeyboard)
{
    if (nItem < 0)
        return;
    if (m_hPopupOwner)
        ::PostMessageA(m_hPopupOwner, WM_CANCELMODE, 0, 0);
    m_nCurrentItem = nItem;
    m_bReopen = TRUE;
    m_bSelectFirst = bFromKeyboard;
}

// Returning 1 drops the message from the menu loop; all others go on down the hook chain.
LRESULT CALLBACK CThemedMenuBar::MenuFilterProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == MSGF_MENU && g_pTrackingBar && g_pTrackingBar->OnMenuFilter((const MSG*)lParam))
        return 1;
    return ::CallNextHookEx(g_hMenuFilter, nCode, wParam, lParam);
}

// The point is converted to the bar's client coordinates, so HitTest works even though the
// messages belong to popup windows.
BOOL CThemedMenuBar::OnMenuFilter(const MSG* pMsg)
{
    CPoint pt = pMsg->pt;
    ScreenToClient(&pt);
    switch (pMsg->message) {
    // Right moves to the next bar item only when the highlighted popup item opens no sub-menu;
    // otherwise the menu loop opens the sub-menu.
    case WM_KEYDOWN:
        // Nothing highlighted yet (a popup the mouse opened) opens nothing either.
        if (pMsg->wParam == VK_RIGHT && (m_bSelectionHasNoPopup || !HasHighlightedItem(m_hOpenPopup))) {
            SwitchTo(NextItem(m_nCurrentItem, 1), TRUE);
            return TRUE;
        }
        // Only in the bar's own popup, as reported by WM_MENUSELECT; in a sub-menu, Left is left
        // to the menu to back out one level.
        if (pMsg->wParam == VK_LEFT && m_bPopupIsBarMenu) {
            SwitchTo(NextItem(m_nCurrentItem, -1), TRUE);
            return TRUE;
        }
        // Escape in the bar's popup itself (no sub-menu open) closes it.
        if (pMsg->wParam == VK_ESCAPE)
            m_bEscapedToBar = OpenPopupCount() == 1;
        // Keys not taken here, Escape included, still reach the menu loop.
        return FALSE;
    case WM_SYSKEYDOWN: m_bOtherKeyWithAlt = TRUE; return FALSE;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // Alt's release went to the popup, not to the frame: the Alt+letter
        // that opened it is over, and the next Alt or F10 starts afresh.
        if (pMsg->wParam == VK_MENU)
            m_bOtherKeyWithAlt = FALSE;
        return FALSE;
    case WM_MOUSEMOVE:
        // Moving onto a different bar item switches to it; the same item, or space off the bar,
        // changes nothing.
        if (pt != m_ptLastMouse) {
            m_ptLastMouse = pt;
            int item = HitTest(pt);
            if (item >= 0 && item != m_nCurrentItem)
                SwitchTo(item, FALSE);
        }
        return FALSE;
    case WM_LBUTTONDOWN: {
        int item = HitTest(pt);
        if (item < 0)
            return FALSE;
        if (item != m_nCurrentItem)
            SwitchTo(item, FALSE);
        // The message is swallowed, so the menu loop never sees the click on the bar; the
        // button-up is matched against this item.
        m_nPressedItem = m_nCurrentItem;
        return TRUE;
    }
    case WM_LBUTTONUP: {
        // Releasing on the pressed item closes the popup with no reopen, and hot mode makes
        // TrackPopup leave that item hot.
        int item = HitTest(pt);
        if (item < 0 || item != m_nPressedItem)
            return FALSE;
        if (m_hPopupOwner)
            ::PostMessageA(m_hPopupOwner, WM_CANCELMODE, 0, 0);
        m_bReopen = FALSE;
        m_nMode = MODE_HOT;
        return TRUE;
    }
    }
    return FALSE;
}

// ---- keyboard

BOOL CThemedMenuBar::TranslateFrameMessage(MSG* pMsg)
{
    // Returns TRUE when the bar has used a frame message. It handles ending keyboard mode on a
    // click elsewhere, Alt and F10 activation, arrow and Enter navigation, and access keys.
    UINT message = pMsg->message;
    // A click elsewhere ends the keyboard mode, as it ends the system's menu mode.
    if (m_nMode == MODE_HOT && pMsg->hwnd != m_hWnd &&
        (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
         message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN)) {
        SetHot(-1, MODE_IDLE);
        StopHotTimer();
        return FALSE;
    }
    // Only key-down, system key-down and system key-up are handled further.
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN && message != WM_SYSKEYUP)
        return FALSE;
    if (!m_hWnd || !(GetStyle() & WS_VISIBLE))
        return FALSE;
    UINT vk = (UINT)pMsg->wParam;
    // Bit 29 of lParam is the context code, set when Alt is held; bit 30 tested below is the
    // previous key state, set on auto-repeat.
    BOOL altHeld = (pMsg->lParam & (1 << 29)) != 0;
    BOOL shift = ::GetKeyState(VK_SHIFT) < 0, ctrl = ::GetKeyState(VK_CONTROL) < 0;

    // 1. Alt alone, or F10 alone: the bar's, never the system's menu activation.
    if (vk == VK_MENU || (vk == VK_F10 && !shift && !ctrl && !altHeld)) {
        // Only the first Alt press clears the flag; auto-repeats while Alt is held do not.
        if (message == WM_SYSKEYDOWN && vk == VK_MENU && !(pMsg->lParam & (1 << 30)))
            m_bOtherKeyWithAlt = FALSE;
        // On release, the bar leaves hot mode. If another key went with Alt, only the flag is
        // cleared; otherwise the first item becomes hot. Both down and up are swallowed.
        if (message == WM_SYSKEYUP) {
            if (m_nMode == MODE_HOT)
                SetHot(-1, MODE_IDLE);
            else if (m_bOtherKeyWithAlt)
                m_bOtherKeyWithAlt = FALSE;
            else if (!m_items.empty())
                SetHot(0, MODE_HOT);
        }
        return TRUE;
    }
    // Alt+F4 going down sets the flag, so the following Alt release does not highlight the bar.
    if (message == WM_SYSKEYUP)
        return FALSE;
    // Another key went down while Alt was held: the Alt release that follows
    // is part of that combination.
    if (message == WM_SYSKEYDOWN && altHeld)
        m_bOtherKeyWithAlt = TRUE;

    // 2. Moving and opening in keyboard mode.
    if (m_nMode != MODE_IDLE) {
        // The keys follow orientation. A horizontal bar opens with Up or Down and moves with Left
        // or Right; a vertical bar uses Left or Right to open and Up or Down to move.
        BOOL vertical = IsVertical();
        UINT open1 = vertical ? VK_LEFT : VK_UP, open2 = vertical ? VK_RIGHT : VK_DOWN;
        UINT prev = vertical ? VK_UP : VK_LEFT, next = vertical ? VK_DOWN : VK_RIGHT;
        CThemedBarItem* item = GetItem(m_nCurrentItem);
        BOOL hasPopup = item && item->GetSubMenu(Frame());
        // Enter or Space fires a command item like a click; a popup item opens with its first
        // entry selected.
        if (vk == VK_RETURN || vk == VK_SPACE) {
            if (item && !hasPopup) {
                UINT id = item->GetCommand();
                SetHot(m_nCurrentItem, MODE_IDLE);
                if (m_hFrame)
                    ::SendMessageA(m_hFrame, WM_COMMAND, MAKEWPARAM(id, 0), (LPARAM)m_hWnd);
            } else {
                TrackPopup(m_nCurrentItem, TRUE);
            }
            return TRUE;
        }
        if (vk == VK_ESCAPE) {
            SetHot(-1, MODE_IDLE);
            return TRUE;
        }
        if (vk == open1 || vk == open2) {
            TrackPopup(m_nCurrentItem, TRUE);
            return TRUE;
        }
        if (vk == prev || vk == next) {
            // In hot mode only the highlight moves; while tracking, the next item's popup opens.
            int k = NextItem(m_nCurrentItem, vk == next ? 1 : -1);
            if (m_nMode == MODE_HOT)
                SetHot(k, MODE_HOT);
            else
                TrackPopup(k, TRUE);
            return TRUE;
        }
    }

    // 3. Access keys.
    BOOL alnum = (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z');
    // Access keys are letters and digits, with Alt held or in hot keyboard mode.
    if (!alnum || !(altHeld || m_nMode == MODE_HOT))
        return FALSE;
    CThemedMenu* menu = CThemedMenu::FromHandleThemed(m_hMenu);
    // When m_bChildMaximised is set, bar indexes and the indexes FindAccessKey works in differ by
    // one: the start index is lowered by it and the result raised by it.
    const int offset = m_bChildMaximised ? 1 : 0;
    // OR with 0x20 turns 'A'..'Z' into the lowercase codes and leaves the digits as they are. In
    // idle mode -1 searches from the beginning.
    LRESULT found = menu ? CThemedMenu::FindAccessKey(menu, (UINT)(vk | 0x20),
                                                      m_nMode == MODE_IDLE ? -1 : m_nCurrentItem - offset)
                         : 0;
    // MNC_EXECUTE means a single match, which opens; MNC_SELECT means several items share the key.
    int index = (int)LOWORD(found) + offset;
    if (HIWORD(found) == MNC_EXECUTE && GetItem(index)) {
        m_nCurrentItem = index;
        TrackPopup(index, TRUE);
        return TRUE;
    }
    // Several items share the key: the next of them is highlighted.
    if (HIWORD(found) == MNC_SELECT && GetItem(index)) {
        SetHot(index, MODE_HOT);
        return TRUE;
    }
    // With no match, hot mode without Alt swallows the key; with Alt held or in idle mode it
    // passes on.
    return m_nMode == MODE_HOT && !altHeld;
}

// ---- the frame's procedure

LRESULT CALLBACK CThemedMenuBar::FrameProcThunk(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // An unknown handle gets default processing. The entry is copied because WM_NCDESTROY erases
    // it during this call.
    auto it = FrameHooks().find(hWnd);
    if (it == FrameHooks().end())
        return ::DefWindowProcA(hWnd, message, wParam, lParam);
    FrameHook hook = it->second;
    // The entry is erased even when another procedure sits above the thunk, since the window is
    // going; the last message still reaches pfnOld.
    if (message == WM_NCDESTROY) {
        // The frame's last message: the chain goes back to where it was.
        if ((WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == &CThemedMenuBar::FrameProcThunk)
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)hook.pfnOld);
        FrameHooks().erase(hWnd);
        return ::CallWindowProcA(hook.pfnOld, hWnd, message, wParam, lParam);
    }
    // The bar is gone but the thunk stays in the chain, so it only forwards.
    if (!hook.pBar)
        return ::CallWindowProcA(hook.pfnOld, hWnd, message, wParam, lParam);
    return hook.pBar->FrameWindowProc(hWnd, message, wParam, lParam);
}

// Forwards through m_pfnOldFrameProc, the procedure saved in OnCreate.
LRESULT CThemedMenuBar::FrameWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC old = m_pfnOldFrameProc;
    switch (message) {
    // The frame handles the change first. Then the bar's brush is applied again, the bar repaints,
    // and the layout is redone, since metrics may have changed.
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE: {
        LRESULT r = ::CallWindowProcA(old, hWnd, message, wParam, lParam);
        CThemedMenu::ApplyMenuBarBrush(m_hMenu);
        Invalidate();
        if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hWnd)))
            frame->RecalcLayout();
        return r;
    }
    // Menu measuring tries CThemedMenu's own handler, then the menu in the bar that holds the
    // item's ID; anything else falls through to the old procedure.
    case WM_MEASUREITEM: {
        LPMEASUREITEMSTRUCT measure = (LPMEASUREITEMSTRUCT)lParam;
        if (!measure || measure->CtlType != ODT_MENU)
            break;
        MSG msg = {hWnd, message, wParam, lParam, 0, {0, 0}};
        if (CThemedMenu::OnMeasureItem(&msg))
            return TRUE;
        if (CMenu* menu = CThemedMenu::FindMenuOfCommand(m_hMenu, measure->itemID)) {
            menu->MeasureItem(measure);
            return TRUE;
        }
        break;
    }
    // Forwarded first; the bar then notes its popup and returns 0 whatever the old procedure
    // returned.
    case WM_INITMENUPOPUP: {
        ::CallWindowProcA(old, hWnd, message, wParam, lParam);
        m_bPopupIsBarMenu = TRUE;
        // The open item now counts its popup: drawn open rather than hot.
        if ((HMENU)wParam == m_hOpenPopup) {
            RedrawItem(m_nCurrentItem);
            UpdateWindow();
            // Opened from the keyboard, it starts on its first item, as the
            // system's menus do: the menu loop takes the key first.
            if (m_bSelectFirst)
                ::PostMessageA(hWnd, WM_KEYDOWN, VK_DOWN, 0);
            // Cleared after one use, so only the opening that set it gets the posted VK_DOWN.
            m_bSelectFirst = FALSE;
        }
        return 0;
    }
    // A selection with no sub-menu lets Right move on to the next bar item. lParam is the menu
    // holding the selection, which is the bar's popup only at top level.
    case WM_MENUSELECT:
        m_bSelectionHasNoPopup = !(HIWORD(wParam) & MF_POPUP);
        m_bPopupIsBarMenu = (HMENU)lParam == m_hOpenPopup;
        break;
    // A themed menu gets its access-key match here; a zero result falls through to the old
    // procedure.
    case WM_MENUCHAR: {
        CMenu* menu = CMenu::FromHandlePermanent((HMENU)lParam);
        if (dynamic_cast<CThemedMenu*>(menu)) {
            LRESULT r = CThemedMenu::OnMenuChar(LOWORD(wParam), HIWORD(wParam), menu);
            if (r)
                return r;
        }
        break;
    }
    // The frame is being destroyed: the same unhooking as OnDestroy, after which the bar's own
    // OnDestroy finds nothing left to undo.
    case WM_DESTROY: {
        // The frame goes: its procedure is given back first.
        StopHotTimer();
        if ((WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == &CThemedMenuBar::FrameProcThunk) {
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)old);
            FrameHooks().erase(hWnd);
        } else {
            FrameHooks()[hWnd].pBar = nullptr;
        }
        m_hFrame = nullptr;
        return ::CallWindowProcA(old, hWnd, message, wParam, lParam);
    }
    default:
        // Registered messages: one returns the bar's menu handle, the other takes the frame's own
        // menu away.
        if (message == GetMenuMessage())
            return (LRESULT)m_hMenu;
        if (message == RemoveMenuMessage()) {
            ::SetMenu(hWnd, nullptr);
            return 0;
        }
        break;
    }
    return ::CallWindowProcA(old, hWnd, message, wParam, lParam);
}
