// CFrameWnd: creation from resources, layout, command routing and menu
// item updates.
#include "fw/frame.h"
#include "fw/app.h"
#include "fw/cmdui.h"
#include "fw/docview.h"
#include <vector>

// The toolbar and status bar commands share handlers that look the bar up by using the command ID
// as its child ID.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ACTIVATE()
    ON_WM_DROPFILES()
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

const RECT CFrameWnd::rectDefault = {(LONG)CW_USEDEFAULT, (LONG)CW_USEDEFAULT, 0, 0};

CFrameWnd::CFrameWnd()
    : m_bAutoMenuEnable(TRUE), m_hAccelTable(nullptr), m_hMenuDefault(nullptr), m_pViewActive(nullptr), m_nIDResource(0),
      m_hWndFocus(nullptr)
{
}

CFrameWnd::~CFrameWnd()
{
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

// Without a class name, a default class is registered with double-clicks, an arrow cursor and the
// window colour as background.
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass =
            AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1), nullptr);
    return TRUE;
}

// The menu is looked up in the resource module first, then in the program's own module, and a
// named menu that cannot be found fails creation. When rect's left is CW_USEDEFAULT, the width and
// height become CW_USEDEFAULT too, so the system picks the size. On success the frame keeps the
// menu in m_hMenuDefault; on failure the menu is destroyed here.
BOOL CFrameWnd::Create(const char* pszClassName, const char* pszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, const char* pszMenuName, DWORD dwExStyle, CCreateContext*)
{
    HMENU hMenu = nullptr;
    if (pszMenuName) {
        hMenu = ::LoadMenuA(AfxGetResourceHandle(), pszMenuName);
        if (!hMenu)
            hMenu = ::LoadMenuA(::GetModuleHandleA(nullptr), pszMenuName);
        if (!hMenu)
            return FALSE;
    }
    m_strTitle = pszWindowName;
    int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    if (rect.left == (LONG)CW_USEDEFAULT) {
        cx = CW_USEDEFAULT;
        cy = CW_USEDEFAULT;
    }
    if (!CWnd::CreateEx(dwExStyle, pszClassName, pszWindowName, dwStyle, rect.left, rect.top, cx, cy,
                        SafeHwnd(pParentWnd), hMenu, nullptr)) {
        if (hMenu)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    m_hMenuDefault = hMenu;
    return TRUE;
}

// Loads at most once: a second call returns FALSE and keeps the first table. The resource module
// is searched before the program's module.
BOOL CFrameWnd::LoadAccelTable(const char* pszResourceName)
{
    if (m_hAccelTable)
        return FALSE;
    m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), pszResourceName);
    if (!m_hAccelTable)
        m_hAccelTable = ::LoadAcceleratorsA(::GetModuleHandleA(nullptr), pszResourceName);
    return m_hAccelTable != nullptr;
}

// One ID names the title string, icon, menu and accelerators. The title is the text before the
// first '\n', so "Notes\nNotes\n..." gives "Notes". The icon goes into the window class and is
// also set on the window as both big and small icon.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDResource = nIDResource;
    CString title;
    if (title.LoadString(nIDResource)) {
        int nl = title.Find('\n');
        if (nl >= 0)
            title = title.Left(nl);
    }
    HICON hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
    if (!hIcon)
        hIcon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nIDResource));
    const char* pszClass =
        AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1), hIcon);

    // The menu is optional: a frame without a menu resource still opens.
    const char* pszMenu = MAKEINTRESOURCEA(nIDResource);
    // The menu is loaded only to see whether it exists and is freed at once; Create loads it again
    // by name.
    HMENU hProbe = ::LoadMenuA(AfxGetResourceHandle(), pszMenu);
    if (!hProbe)
        hProbe = ::LoadMenuA(::GetModuleHandleA(nullptr), pszMenu);
    if (hProbe)
        ::DestroyMenu(hProbe);
    if (!Create(pszClass, title, dwDefaultStyle, rectDefault, pParentWnd, hProbe ? pszMenu : nullptr, 0, pContext))
        return FALSE;
    // A missing accelerator table does not fail the frame.
    LoadAccelTable(MAKEINTRESOURCEA(nIDResource));
    if (hIcon) {
        SetIcon(hIcon, TRUE);
        SetIcon(hIcon, FALSE);
    }
    return TRUE;
}

// Each child whose ID lies in nIDFirst..nIDLast gets WM_SIZEPARENT with the layout and takes its
// room out of layout.rect. The child with nIDLeftOver is then given whatever remains. With
// reposQuery nothing moves, and the remaining rectangle goes to lpRectParam.
void CFrameWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                               LPCRECT lpRectClient, BOOL bStretch)
{
    ASSERT(nFlag == reposDefault || (nFlag == reposQuery && lpRectParam != nullptr));
    const bool query = nFlag == reposQuery;
    AFX_SIZEPARENTPARAMS layout = {};
    layout.bStretch = bStretch;
    if (lpRectClient)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    // Without a deferred-position handle the bars only take their room out
    // of the rectangle and stay where they are.
    if (!query) {
        int nChildren = 0;
        for (HWND h = ::GetTopWindow(m_hWnd); h; h = ::GetWindow(h, GW_HWNDNEXT))
            ++nChildren;
        // BeginDeferWindowPos takes the number of windows to expect, and at least 1 is asked for
        // even when the frame has no children.
        layout.hDWP = ::BeginDeferWindowPos(nChildren > 0 ? nChildren : 1);
    }
    HWND hLeftOver = nullptr;
    for (HWND h = ::GetTopWindow(m_hWnd); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        UINT id = (UINT)::GetDlgCtrlID(h);
        if (id == nIDLeftOver)
            hLeftOver = h;
        else if (id >= nIDFirst && id <= nIDLast)
            ::SendMessageA(h, WM_SIZEPARENT, 0, (LPARAM)&layout);
    }
    if (query) {
        *lpRectParam = layout.rect;
        return;
    }
    // If a deferred move failed, hDWP is null and the leftover pane is not moved.
    if (hLeftOver && layout.hDWP) {
        RECT& r = layout.rect;
        layout.hDWP = ::DeferWindowPos(layout.hDWP, hLeftOver, nullptr, r.left, r.top, r.right - r.left,
                                       r.bottom - r.top, SWP_NOACTIVATE | SWP_NOZORDER);
    }
    if (layout.hDWP)
        ::EndDeferWindowPos(layout.hDWP);
}

// Every child ID up to 0xFFFF counts as a bar, except the first pane, which fills what is left.
void CFrameWnd::RecalcLayout(BOOL)
{
    if (m_hWnd)
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
}

// Layout is skipped while the frame is minimised.
void CFrameWnd::OnSize(UINT nType, int, int)
{
    Default();
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

// -1 means: restore an iconic frame, otherwise just show it.
void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1)
        nCmdShow = ::IsIconic(m_hWnd) ? SW_RESTORE : SW_SHOW;
    ::ShowWindow(m_hWnd, nCmdShow);
    ::BringWindowToTop(m_hWnd);
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL)
{
    // The active view is what OnCmdMsg tries first and what OnSetFocus hands the keyboard to.
    m_pViewActive = pViewNew;
    HWND focus = ::GetFocus();
    HWND view = pViewNew ? pViewNew->m_hWnd : nullptr;
    // A frame that does not have the keyboard does not take it.
    if (view && m_hWnd && focus && (focus == m_hWnd || ::IsChild(m_hWnd, focus)) && focus != view &&
        !::IsChild(view, focus))
        ::SetFocus(view);
}

void CFrameWnd::OnSetFocus(CWnd*)
{
    HWND view = m_pViewActive ? m_pViewActive->m_hWnd : nullptr;
    if (view && ::IsWindowVisible(view) && ::IsWindowEnabled(view))
        ::SetFocus(view);
    else
        Default();
}

// On deactivation the focused child is saved. On activation it gets the focus back if it is still
// a visible, enabled child, so switching away and back returns to the same control.
void CFrameWnd::OnActivate(UINT nState, CWnd*, BOOL bMinimized)
{
    HWND focus = ::GetFocus();
    if (nState == WA_INACTIVE) {
        if (focus && ::IsChild(m_hWnd, focus))
            m_hWndFocus = focus;
        Default();
        return;
    }
    HWND back = m_hWndFocus;
    m_hWndFocus = nullptr;
    if (!bMinimized && back && ::IsChild(m_hWnd, back) && ::IsWindowVisible(back) && ::IsWindowEnabled(back))
        ::SetFocus(back);
    else
        Default(); // the frame takes the focus and hands it to the view
}

namespace {
// Only windows with a permanent CWnd that is a CView count; others give null.
CView* ViewOf(HWND h) { return dynamic_cast<CView*>(CWnd::FromHandlePermanent(h)); }

BOOL CanTakeFocus(HWND h) { return ::IsWindowVisible(h) && ::IsWindowEnabled(h); }

// The stops in the order of the windows: each form's tab-stop controls, each
// other view itself; and the forms.
void CollectTabStops(HWND parent, std::vector<HWND>& stops, std::vector<HWND>& forms)
{
    // A hidden or disabled window is skipped together with all its children.
    for (HWND h = ::GetWindow(parent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (!CanTakeFocus(h))
            continue;
        CView* view = ViewOf(h);
        if (view && view->IsForm()) {
            forms.push_back(h);
            for (HWND c = ::GetWindow(h, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
                if ((::GetWindowLongPtrA(c, GWL_STYLE) & WS_TABSTOP) && CanTakeFocus(c))
                    stops.push_back(c);
        } else if (view) {
            stops.push_back(h);
        } else {
            CollectTabStops(h, stops, forms); // a splitter holding panes
        }
    }
}
} // namespace

// Handles plain Tab and Shift+Tab, not with Ctrl or Alt, and only when the frame holds at least
// one form view and the focus is inside the frame. Otherwise it returns FALSE so the key goes on.
// The stops form a ring: with 3 stops and the focus on stop 0, Tab gives 1 and Shift+Tab gives
// (0+2)%3 = 2. Focus outside every stop starts at the first stop, or at the last for Shift+Tab.
BOOL CFrameWnd::MoveTabFocus(const MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN || pMsg->wParam != VK_TAB || ::GetKeyState(VK_CONTROL) < 0 ||
        ::GetKeyState(VK_MENU) < 0)
        return FALSE;
    std::vector<HWND> stops, forms;
    CollectTabStops(m_hWnd, stops, forms);
    HWND focus = ::GetFocus();
    if (forms.empty() || stops.empty() || !focus || (focus != m_hWnd && !::IsChild(m_hWnd, focus)))
        return FALSE;
    int at = -1;
    for (int i = 0; i < (int)stops.size() && at < 0; ++i)
        if (focus == stops[i] || ::IsChild(stops[i], focus))
            at = i;
    const int n = (int)stops.size();
    BOOL back = ::GetKeyState(VK_SHIFT) < 0;
    int next = at < 0 ? (back ? n - 1 : 0) : (at + (back ? n - 1 : 1)) % n;
    HWND target = stops[next];
    ::SetFocus(target);
    // Edit-like controls get all their text selected, as in a dialog.
    if (::SendMessageA(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        ::SendMessageA(target, EM_SETSEL, 0, -1);
    // Commands follow the pane the keyboard is in.
    for (HWND h = target; h && h != m_hWnd; h = ::GetParent(h))
        if (CView* view = ViewOf(h)) {
            m_pViewActive = view;
            break;
        }
    return TRUE;
}

namespace {
// Window text beyond 255 characters is cut off before FwAccessKeyOf looks at it.
char AccessKeyOfWindow(HWND h)
{
    char text[256] = "";
    ::GetWindowTextA(h, text, sizeof(text));
    return FwAccessKeyOf(text);
}

// What a form control's access key does; FALSE for a control that takes none.
BOOL PressAccessKeyOf(HWND control)
{
    // Longer class names are cut to 15 characters and then match neither "Static" nor "Button".
    char cls[16] = "";
    ::GetClassNameA(control, cls, sizeof(cls));
    const LONG_PTR style = ::GetWindowLongPtrA(control, GWL_STYLE);
    if (lstrcmpiA(cls, "Static") == 0) {
        if (style & SS_NOPREFIX)
            return FALSE;
        // A label: the control it labels is the next tab stop after it.
        for (HWND next = ::GetWindow(control, GW_HWNDNEXT); next; next = ::GetWindow(next, GW_HWNDNEXT))
            if ((::GetWindowLongPtrA(next, GWL_STYLE) & WS_TABSTOP) && CanTakeFocus(next)) {
                ::SetFocus(next);
                if (::SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                    ::SendMessageA(next, EM_SETSEL, 0, -1);
                return TRUE;
            }
        return FALSE;
    }
    if (lstrcmpiA(cls, "Button") != 0)
        return FALSE;
    const LONG_PTR type = style & BS_TYPEMASK;
    if (type == BS_GROUPBOX)
        return FALSE;
    // A push button is pressed by sending its parent the BN_CLICKED command directly, without
    // moving the focus. Check boxes, radio buttons and the other types get the focus and BM_CLICK.
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
        ::SendMessageA(::GetParent(control), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(control), BN_CLICKED),
                       (LPARAM)control);
        return TRUE;
    }
    ::SetFocus(control);
    ::SendMessageA(control, BM_CLICK, 0, 0);
    return TRUE;
}
} // namespace

// Acts on Alt with a digit or letter, not with Ctrl; bit 29 of lParam is set when Alt is down.
// Only controls of form views are searched, and the first visible, enabled control whose key
// matches and whose press succeeds ends the search.
BOOL CFrameWnd::PressFormAccessKey(const MSG* pMsg)
{
    const UINT vk = (UINT)pMsg->wParam;
    const BOOL altHeld = (pMsg->lParam & (1 << 29)) != 0;
    if (pMsg->message != WM_SYSKEYDOWN || !altHeld || ::GetKeyState(VK_CONTROL) < 0 ||
        !((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')))
        return FALSE;
    HWND focus = ::GetFocus();
    if (!focus || (focus != m_hWnd && !::IsChild(m_hWnd, focus)))
        return FALSE;
    std::vector<HWND> stops, forms;
    CollectTabStops(m_hWnd, stops, forms);
    for (HWND view : forms)
        for (HWND c = ::GetWindow(view, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT))
            if (CanTakeFocus(c) && AccessKeyOfWindow(c) == (char)vk && PressAccessKeyOf(c))
                return TRUE;
    return FALSE;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL)
{
    if (m_hWnd)
        ::SetWindowTextA(m_hWnd, m_strTitle);
}

// Form tab and access keys are handled first, then the accelerator table for keyboard messages.
// TRUE means the message was used up.
BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (MoveTabFocus(pMsg) || PressFormAccessKey(pMsg))
        return TRUE;
    if (m_hAccelTable && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg);
    return FALSE;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // The view first (the active one, else the pane), then the frame
    // itself, then the application.
    CWnd* pView =
        m_pViewActive ? (CWnd*)m_pViewActive : CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST));
    if (pView && pView != this && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// DestroyWindow ends in PostNcDestroy, which deletes the frame, so a frame must be created with
// new and must not be used after it closes.
void CFrameWnd::OnClose() { DestroyWindow(); }

void CFrameWnd::PostNcDestroy() { delete this; }

// Updates each command item through CCmdUI::DoUpdate before the popup shows. Auto-disabling is
// asked for only when m_bAutoMenuEnable is set and the ID lies below 0xF000, where system command
// IDs begin.
void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    if (bSysMenu || !pPopupMenu)
        return;
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pPopupMenu->GetMenuItemID((int)state.m_nIndex);
        if (state.m_nID == 0)
            continue; // separator
        if (state.m_nID == (UINT)-1)
            continue; // a popup: its items update when it opens
        state.m_pSubMenu = nullptr;
        state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        // The handler may have removed items.
        UINT nCount = pPopupMenu->GetMenuItemCount();
        // With 5 items, if the handler at index 2 removes 2 items, the count becomes 3, the index
        // is set to 0 and the loop's ++ resumes at 1.
        if (nCount < state.m_nIndexMax) {
            state.m_nIndex -= (state.m_nIndexMax - nCount);
            state.m_nIndexMax = nCount;
        }
    }
}

CString CFrameWnd::ToolTipText(UINT) const { return CString(); }

// With TTF_IDISHWND, idFrom is the tool's window handle, so that window's control ID is passed to
// ToolTipText instead.
BOOL CFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* nm = (NMHDR*)lParam;
    if (nm && nm->code == TTN_NEEDTEXTA) {
        NMTTDISPINFOA* info = (NMTTDISPINFOA*)nm;
        UINT id = (UINT)nm->idFrom;
        if (info->uFlags & TTF_IDISHWND)
            id = (UINT)::GetDlgCtrlID((HWND)nm->idFrom);
        // The text must outlive this notification: it is kept in the frame.
        m_strToolTip = ToolTipText(id);
        info->lpszText = (char*)(const char*)m_strToolTip;
        info->hinst = nullptr;
        *pResult = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

// Returns FALSE when the frame has no child with this ID; otherwise it toggles the bar and lays
// the frame out again.
BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    HWND bar = ::GetDlgItem(m_hWnd, (int)nID);
    if (!bar)
        return FALSE;
    ::ShowWindow(bar, ::IsWindowVisible(bar) ? SW_HIDE : SW_SHOW);
    RecalcLayout();
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    HWND bar = ::GetDlgItem(m_hWnd, (int)pCmdUI->m_nID);
    pCmdUI->SetCheck(bar && ::IsWindowVisible(bar));
}

// Only the first dropped file is opened; 0xFFFFFFFF asks DragQueryFileA for the count. The path is
// copied out before DragFinish frees the drop data.
void CFrameWnd::OnDropFiles(HDROP hDropInfo)
{
    char path[MAX_PATH] = "";
    UINT count = ::DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    BOOL got = count > 0 && ::DragQueryFileA(hDropInfo, 0, path, MAX_PATH) > 0;
    ::DragFinish(hDropInfo);
    CWinApp* app = AfxGetApp();
    if (got && app) {
        ::SetActiveWindow(m_hWnd);
        app->OpenDocumentFile(path);
    }
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) { return 0; }

// ---------------------------------------------------------------- CWnd bits

CFrameWnd* CWnd::GetParentFrame() const
{
    // Walks up the parent chain past windows that have no permanent CFrameWnd; a window with no
    // frame above it gets null.
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        CFrameWnd* p = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(h));
        if (p)
            return p;
    }
    return nullptr;
}

// Starts at this window if it is itself a frame, otherwise at its nearest parent frame, then
// climbs frame by frame to the outermost.
CFrameWnd* CWnd::GetTopLevelFrame() const
{
    CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(m_hWnd));
    if (!pFrame)
        pFrame = GetParentFrame();
    while (pFrame) {
        CFrameWnd* pNext = pFrame->GetParentFrame();
        if (!pNext)
            break;
        pFrame = pNext;
    }
    return pFrame;
}
