// The menu hook: probes the system once, builds the twelve themes, and
// decorates every popup-menu window of the user-interface thread. The hook
// sees every message the thread sends: it is up only while a menu is being
// opened, until the popup's window is made.
#include "menutheme.h"

namespace {
// Name of the window property that holds a subclassed popup's original window procedure; a global
// atom of the same name is added for each subclassed window and deleted again when that window is
// released.
const char kOldProcProp[] = "OldMenuProc";
const UINT WM_MENU_SHOWN = 0x01E2; // sent by the system to a popup-menu window shown again
// The theme every themed popup is measured and painted with; it is null before the hook object is
// built and after it is destroyed, and each use checks for null.
CMenuTheme* g_pCurrentTheme = nullptr;
// Screen position (GetMessagePos) of the last WM_KEYDOWN a subclassed popup received, handed out
// by GetLastKeyPos.
DWORD g_dwLastKeyPos = 0;

// TRUE only when the query succeeds and the system drop shadow is on; a failed query counts as no
// shadow. The border, size and shadow metrics below switch on this: with it the theme keeps a
// one-pixel margin, without it the theme reserves room for its own four-pixel shadow.
BOOL SystemDropShadow()
{
    BOOL b = FALSE;
    return ::SystemParametersInfoA(SPI_GETDROPSHADOW, 0, &b, 0) && b;
}

CRect WindowRectOf(HWND hWnd)
{
    CRect r;
    ::GetWindowRect(hWnd, &r);
    return r;
}

// The client rectangle in window coordinates.
CRect ClientInWindow(HWND hWnd)
{
    // The client rectangle is mapped to the screen and then moved by the window's top-left corner,
    // giving coordinates a window DC uses; e.g. window at (100,50) with client at screen
    // (102,52)-(200,150) gives (2,2)-(100,100).
    CRect rc;
    ::GetClientRect(hWnd, &rc);
    ::MapWindowPoints(hWnd, nullptr, (LPPOINT)&rc, 2);
    CRect rw = WindowRectOf(hWnd);
    rc.OffsetRect(-rw.left, -rw.top);
    return rc;
}

// One-pixel frame just inside r, both edges in the same colour.
void FrameIn(CDC* pDC, const CRect& r, COLORREF c) { pDC->Draw3dRect(&r, c, c); }
} // namespace

// The one hook object of the program, built before the application object.
static CThemedMenuHook g_menuHook;

// Non-null exactly while the call-window-procedure hook is installed.
HHOOK CThemedMenuHook::s_hHook = nullptr;
// Keeps the failure handler to one call per run of failed installs; a successful install clears
// it.
BOOL CThemedMenuHook::s_bFailureTold = FALSE;
void (*CThemedMenuHook::s_pfnFailed)() = nullptr;
// Hook installation goes through this pointer, which starts as SetWindowsHookExA.
PFN_SETMENUHOOK g_pfnSetMenuHook = ::SetWindowsHookExA;

// ---------------------------------------------------------------- themes

CMenuTheme* CThemedMenu::GetCurrentTheme() { return g_pCurrentTheme; }

int CThemedMenu::SelectTheme(int nThemeId)
{
    // Under Wine an even id from 0 to 10 becomes the next odd one (4 becomes 5); the constructor
    // sets m_bBorder only for even ids, so the variant without it is chosen there.
    if (GetThemedSystemInfo().bWine && nThemeId >= 0 && nThemeId <= 10 && nThemeId % 2 == 0)
        ++nThemeId;
    // The first registered theme with the id wins. An unknown id leaves the current theme
    // unchanged and returns -1.
    for (CMenuTheme* p : CThemedMenuHook::Themes()) {
        if (p->m_nId != nThemeId)
            continue;
        // The returned value is the previous theme's id, or -1 when none was current.
        int old = g_pCurrentTheme ? g_pCurrentTheme->m_nId : -1;
        g_pCurrentTheme = p;
        return old;
    }
    return -1;
}

std::vector<CMenuTheme*>& CThemedMenuHook::Themes()
{
    // Built on first use and never freed, so the list exists when g_menuHook's constructor fills
    // it during static initialisation and still exists while the destructor empties it.
    static std::vector<CMenuTheme*>* pThemes = new std::vector<CMenuTheme*>;
    return *pThemes;
}

// Duplicates are found by pointer, not by id; on FALSE the caller keeps ownership and must delete
// the theme itself.
BOOL CThemedMenuHook::RegisterTheme(CMenuTheme* pTheme)
{
    std::vector<CMenuTheme*>& themes = Themes();
    for (CMenuTheme* p : themes)
        if (p == pTheme)
            return FALSE;
    themes.push_back(pTheme);
    return TRUE;
}

// Even ids get m_bBorder; the colours and metrics are read from the system at once.
CMenuTheme::CMenuTheme(int nId, ThemedMeasurePainter pfnMeasure, ThemedDrawPainter pfnDraw, ThemedTitlePainter pfnTitle)
    : m_nId(nId), m_bBorder(nId % 2 == 0), m_pfnMeasureItem(pfnMeasure), m_pfnDrawItem(pfnDraw),
      m_pfnDrawTitle(pfnTitle)
{
    UpdateSysColors();
    UpdateSysMetrics();
}

void CMenuTheme::UpdateSysColors()
{
    m_crBtnFace = ::GetSysColor(COLOR_BTNFACE);
    m_crBtnShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_crBtnHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    m_crBtnText = ::GetSysColor(COLOR_BTNTEXT);
    m_crWindowFrame = ::GetSysColor(COLOR_WINDOWFRAME);
}

void CMenuTheme::UpdateSysMetrics()
{
    // The border is always 2 pixels; without a system drop shadow the metrics reserve 5 by 6
    // pixels for the theme's own shadow, with one just 2 by 2.
    m_nBorderWidth = m_nBorderHeight = 2;
    BOOL bShadow = SystemDropShadow();
    m_nShadowWidth = bShadow ? 2 : 5;
    m_nShadowHeight = bShadow ? 2 : 6;
}

// ---------------------------------------------------------------- the hook

CThemedMenuHook::CThemedMenuHook() : m_hUxTheme(nullptr), m_hMsimg(nullptr)
{
    // The shared system information is filled in before any theme exists, since themes and
    // SelectTheme read it.
    ThemedSystemInfo& info = GetThemedSystemInfo();
    info.nWindowsClass = GetWindowsClass();
    if (info.nWindowsClass >= WINCLASS_WIN2000 && ::GetSystemMetrics(SM_REMOTESESSION))
        info.bRemoteSession = TRUE;
    HMODULE hKernel = ::GetModuleHandleA("kernel32.dll");
    // Wine is recognised by an export that only its kernel32 has.
    info.bWine = hKernel && ::GetProcAddress(hKernel, "wine_get_unix_file_name") != nullptr;
    HIGHCONTRASTA hc = {};
    hc.cbSize = sizeof(hc);
    // If the query fails bHighContrast keeps its earlier value.
    if (::SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof(hc), &hc, 0))
        info.bHighContrast = (hc.dwFlags & HCF_HIGHCONTRASTON) != 0;
    // Both libraries stay loaded until the destructor; any function pointer stays null when its
    // library or export is missing.
    m_hUxTheme = ::LoadLibraryA("uxtheme.dll");
    if (m_hUxTheme) {
        info.pfnIsThemeActive =
            reinterpret_cast<PFN_ISTHEMEACTIVE>(reinterpret_cast<void*>(::GetProcAddress(m_hUxTheme, "IsThemeActive")));
        info.pfnSetWindowTheme = reinterpret_cast<PFN_SETWINDOWTHEME>(
            reinterpret_cast<void*>(::GetProcAddress(m_hUxTheme, "SetWindowTheme")));
    }
    m_hMsimg = ::LoadLibraryA("Msimg32.dll");
    // On the WIN98 class GradientFill is never looked up, even when the library loads.
    if (m_hMsimg && info.nWindowsClass != WINCLASS_WIN98)
        info.pfnGradientFill =
            reinterpret_cast<PFN_GRADIENTFILL>(reinterpret_cast<void*>(::GetProcAddress(m_hMsimg, "GradientFill")));

    // kind picks the class built: 0 CMenuTheme, 1 CMenuThemeXP, 2 CMenuTheme2003; every row shares
    // PaintMenuTitle for titles.
    struct Row
    {
        int id;
        int kind;
        ThemedMeasurePainter measure;
        ThemedDrawPainter draw;
    };
    // Ids 0 to 11 each appear once, in pairs that differ only in parity; the table order becomes
    // the order of the theme list.
    const Row rows[] = {
        {6, 0, &CThemedMenu::MeasureItemClassic, &CThemedMenu::DrawItemGradient},
        {7, 0, &CThemedMenu::MeasureItemClassic, &CThemedMenu::DrawItemGradient},
        {0, 0, &CThemedMenu::MeasureItemClassic, &CThemedMenu::DrawItemClassic},
        {1, 0, &CThemedMenu::MeasureItemClassic, &CThemedMenu::DrawItemClassic},
        {2, 1, &CThemedMenu::MeasureItemXP, &CThemedMenu::DrawItemXP},
        {3, 1, &CThemedMenu::MeasureItemXP, &CThemedMenu::DrawItemXP},
        {8, 2, &CThemedMenu::MeasureItemXP, &CThemedMenu::DrawItem2003},
        {9, 2, &CThemedMenu::MeasureItemXP, &CThemedMenu::DrawItem2003},
        {10, 1, &CThemedMenu::MeasureItemXP, &CThemedMenu::DrawItem2003},
        {11, 1, &CThemedMenu::MeasureItemXP, &CThemedMenu::DrawItem2003},
        {4, 0, &CThemedMenu::MeasureItemClassic, &CThemedMenu::DrawItemFlatBar},
        {5, 0, &CThemedMenu::MeasureItemClassic, &CThemedMenu::DrawItemFlatBar},
    };
    for (const Row& r : rows) {
        CMenuTheme* p = r.kind == 0   ? new CMenuTheme(r.id, r.measure, r.draw, &CThemedMenu::PaintMenuTitle)
                        : r.kind == 1 ? new CMenuThemeXP(r.id, r.measure, r.draw, &CThemedMenu::PaintMenuTitle)
                                      : new CMenuTheme2003(r.id, r.measure, r.draw, &CThemedMenu::PaintMenuTitle);
        // Each object is new, so the pointer check always passes here; the delete covers a
        // rejected one.
        if (!RegisterTheme(p))
            delete p;
    }
    // The starting theme is id 2; the Wine adjustment of SelectTheme is not applied to it.
    for (CMenuTheme* p : Themes())
        if (p->m_nId == 2) {
            g_pCurrentTheme = p;
            break;
        }
}

// Installs a WH_CALLWNDPROC hook for this thread only, trying up to three times; it does nothing
// when a hook is already up and returns TRUE when one is.
BOOL CThemedMenuHook::AwaitMenuWindow()
{
    if (s_hHook)
        return TRUE;
    const int kTries = 3;
    for (int i = 0; i < kTries && !s_hHook; ++i)
        s_hHook = g_pfnSetMenuHook(WH_CALLWNDPROC, CallWndProcHook, nullptr, ::GetCurrentThreadId());
    if (!s_hHook) {
        // This popup keeps the system's look; the next one tries again. The
        // program hears of it once, when it first happens.
        if (!s_bFailureTold && s_pfnFailed)
            s_pfnFailed();
        // The flag is set even when no handler is registered, so a handler set later is not called
        // until an install has succeeded and failed again.
        s_bFailureTold = TRUE;
        return FALSE;
    }
    s_bFailureTold = FALSE;
    return TRUE;
}

void CThemedMenuHook::StopAwaiting()
{
    // Does nothing when no hook is up, so both the end of the menu loop and the hook's own
    // callbacks may call it.
    if (s_hHook) {
        ::UnhookWindowsHookEx(s_hHook);
        s_hHook = nullptr;
    }
}

BOOL CThemedMenuHook::IsShown(HMENU hMenu)
{
    // Linear scan of the subclassed popup windows for one currently showing the menu.
    for (const auto& entry : Map())
        if (entry.second->hMenu == hMenu)
            return TRUE;
    return FALSE;
}

void CThemedMenu::OnEnterMenuLoop()
{
    // A popup is measured and drawn with the settings as they are now.
    ForgetMenuSettings();
    // A popup window the system made before its menu loop began (a tracked
    // popup's, under Wine) is taken over now.
    ::EnumThreadWindows(::GetCurrentThreadId(), CThemedMenuHook::AdoptMenuWindow, 0);
}

void CThemedMenu::OnExitMenuLoop()
{
    // Clears the recorded popup and removes a hook still waiting, for instance when no popup
    // window was made during the loop.
    SetLastPopup(nullptr);
    CThemedMenuHook::StopAwaiting();
}

BOOL CThemedMenuHook::IsHookInstalled() { return s_hHook != nullptr; }

void CThemedMenu::SetMenuHookFailureHandler(void (*pfnFailed)()) { CThemedMenuHook::s_pfnFailed = pfnFailed; }

CThemedMenuHook::~CThemedMenuHook()
{
    // Unhooks before the themes are deleted, so no callback can reach a deleted theme.
    if (s_hHook) {
        ::UnhookWindowsHookEx(s_hHook);
        s_hHook = nullptr;
    }
    std::vector<CMenuTheme*>& themes = Themes();
    while (!themes.empty()) {
        delete themes.back();
        themes.pop_back();
    }
    // The system function pointers are cleared before their libraries are freed, so none points
    // into an unloaded module.
    g_pCurrentTheme = nullptr;
    ThemedSystemInfo& info = GetThemedSystemInfo();
    info.pfnIsThemeActive = nullptr;
    info.pfnSetWindowTheme = nullptr;
    if (m_hUxTheme)
        ::FreeLibrary(m_hUxTheme);
    info.pfnGradientFill = nullptr;
    if (m_hMsimg)
        ::FreeLibrary(m_hMsimg);
    // Shared icon lists, brushes, fonts and drawing surface are freed last, after every theme is
    // gone.
    CThemedMenuIcons::DeleteList();
    DeleteMenuBarBrushes();
    DeleteThemedFonts();
    DeleteThemedSurface();
}

LRESULT CALLBACK CThemedMenuHook::CallWndProcHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    // Only HC_ACTION calls carry a message to inspect; the chain is always continued below.
    if (nCode == HC_ACTION) {
        const CWPSTRUCT* p = (const CWPSTRUCT*)lParam;
        switch (p->message) {
        // At WM_CREATE the window cannot name its menu yet, so it is only subclassed; the menu is
        // resolved in MenuWindowProc once the original creation has run.
        case WM_CREATE: SubclassMenuWindow(p->hwnd, FALSE); break;
        case WM_MENU_SHOWN:
            // A popup window the system shows again: the one the hook waited for.
            SubclassMenuWindow(p->hwnd, TRUE);
            StopAwaiting();
            break;
        }
    }
    return ::CallNextHookEx(s_hHook, nCode, wParam, lParam);
}

BOOL CALLBACK CThemedMenuHook::AdoptMenuWindow(HWND hWnd, LPARAM)
{
    // Windows already in the map are skipped; a visible one is recorded as WAS_VISIBLE, and since
    // it is already made its menu is resolved at once. Returning TRUE keeps the enumeration going;
    // non-menu windows are dropped by the class check in Subclass.
    if (!FindData(hWnd))
        Subclass(hWnd, ::IsWindowVisible(hWnd), TRUE);
    return TRUE;
}

std::map<HWND, CMenuHookData*>& CThemedMenuHook::Map()
{
    // Heap-allocated and never freed, for the same reason as the theme list.
    static std::map<HWND, CMenuHookData*>* pMap = new std::map<HWND, CMenuHookData*>;
    return *pMap;
}

CMenuHookData* CThemedMenuHook::FindData(HWND hWnd)
{
    auto it = Map().find(hWnd);
    return it == Map().end() ? nullptr : it->second;
}

DWORD CThemedMenuHook::GetLastKeyPos() { return g_dwLastKeyPos; }

void CThemedMenuHook::ResolveMenu(HWND hWnd, CMenuHookData* pData)
{
    // The window is asked for its menu; when it gives none, the last popup recorded by CThemedMenu
    // is used.
    HMENU hMenu = (HMENU)::SendMessageA(hWnd, MN_GETHMENU, 0, 0);
    if (!hMenu)
        hMenu = CThemedMenu::GetLastPopup();
    // A menu counts as themed when it has a themed wrapper. For a window shown again with an
    // unthemed menu, it stays themed only if it was themed before and bDecorateEveryPopup is set;
    // on the first resolution hMenu is still null and only the wrapper decides.
    BOOL bThemed = CThemedMenu::FromHandleThemed(hMenu) != nullptr;
    if (pData->hMenu && !bThemed)
        bThemed = pData->bThemed && CThemedMenu::Options().bDecorateEveryPopup;
    pData->hMenu = hMenu;
    pData->bThemed = bThemed;
}

// A visible window has already been made, so bVisible also serves as bMade.
BOOL CThemedMenuHook::SubclassMenuWindow(HWND hWnd, BOOL bVisible) { return Subclass(hWnd, bVisible, bVisible); }

BOOL CThemedMenuHook::Subclass(HWND hWnd, BOOL bVisible, BOOL bMade)
{
    // Only the system popup-menu class "#32768" is taken; a longer class name is cut by the
    // 16-byte buffer and fails the comparison.
    char cls[16] = "";
    if (!::GetClassNameA(hWnd, cls, sizeof(cls)) || lstrcmpA(cls, "#32768") != 0)
        return FALSE;
    CMenuHookData* pData = FindData(hWnd);
    // A window already subclassed is only re-resolved and re-initialised; FALSE means nothing new
    // was subclassed.
    if (pData) {
        // A popup window the system shows again, maybe for another menu.
        ResolveMenu(hWnd, pData);
        if (g_pCurrentTheme)
            g_pCurrentTheme->OnInitWnd(hWnd);
        return FALSE;
    }
    WNDPROC proc = (WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
    if (!proc)
        return FALSE;
    // The current procedure is stored only when no property exists; if a stored one differs from
    // the current procedure, something else has replaced it and the window is left alone.
    if (!::GetPropA(hWnd, kOldProcProp))
        ::SetPropA(hWnd, kOldProcProp, (HANDLE)proc);
    if ((WNDPROC)::GetPropA(hWnd, kOldProcProp) != proc)
        return FALSE;
    pData = new CMenuHookData;
    pData->dwStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_STYLE);
    pData->dwExStyle = (DWORD)::GetWindowLongPtrA(hWnd, GWL_EXSTYLE);
    pData->bHasPosition = FALSE;
    pData->nFlags = bVisible ? CMenuHookData::WAS_VISIBLE : 0;
    pData->bNcPainted = FALSE;
    pData->hMenu = nullptr;
    // (HRGN)1 is the WM_NCPAINT value meaning the whole window; it marks "no region kept" and is
    // never passed to DeleteObject.
    pData->hUpdateRgn = (HRGN)1;
    pData->bThemed = FALSE;
    // Remembered so UnsubclassMenuWindow deletes the atom only when this call added it.
    pData->bAtomAdded = ::GlobalAddAtomA(kOldProcProp) != 0;
    // The data enters the map before the procedure is swapped, so MenuWindowProc finds it from the
    // first message on.
    Map()[hWnd] = pData;
    ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)&MenuWindowProc);
    // While the system creates the window it cannot name its menu yet: the
    // menu is asked once the original WM_CREATE has run.
    if (bMade) {
        // For a window already made the menu is resolved now; an unthemed popup is released at
        // once and keeps the system look.
        ResolveMenu(hWnd, pData);
        if (!pData->bThemed) {
            UnsubclassMenuWindow(hWnd);
            return FALSE;
        }
        if (g_pCurrentTheme)
            g_pCurrentTheme->OnInitWnd(hWnd);
    }
    return TRUE;
}

void CThemedMenuHook::UnsubclassMenuWindow(HWND hWnd)
{
    // The original procedure goes back first; the theme then restores the styles while the data
    // can still be found, and only then is the data removed and freed.
    WNDPROC saved = (WNDPROC)::GetPropA(hWnd, kOldProcProp);
    if (saved) {
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)saved);
        ::RemovePropA(hWnd, kOldProcProp);
    }
    CMenuHookData* pData = FindData(hWnd);
    if (!pData)
        return;
    if (g_pCurrentTheme)
        g_pCurrentTheme->OnUnInitWnd(hWnd);
    Map().erase(hWnd);
    if (pData->bAtomAdded) {
        ATOM atom = ::GlobalFindAtomA(kOldProcProp);
        if (atom)
            ::GlobalDeleteAtom(atom);
    }
    // A kept update region is freed; the (HRGN)1 marker is not.
    if (pData->hUpdateRgn && pData->hUpdateRgn != (HRGN)1)
        ::DeleteObject(pData->hUpdateRgn);
    delete pData;
}

void CThemedMenuHook::GetScreenBackground(HWND hWnd)
{
    // Captured once per window; a move that keeps the size deletes the bitmap so the next call
    // captures again.
    CMenuHookData* pData = FindData(hWnd);
    if (!pData || pData->background.m_hObject)
        return;
    CRect r = WindowRectOf(hWnd);
    // The last tracked position is used because the window may not yet stand where WINDOWPOS
    // placed it.
    CPoint pos = pData->bHasPosition ? pData->ptLast : r.TopLeft();
    // The capture is 10 pixels larger than the window each way, covering the strips DrawShadow
    // reads.
    int cx = r.Width() + 10, cy = r.Height() + 10;
    CClientDC screen((HWND) nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    pData->background.CreateCompatibleBitmap(screen.m_hDC, cx, cy);
    HGDIOBJ hOld = dc.SelectObject(&pData->background);
    dc.BitBlt(0, 0, cx, cy, &screen, pos.x, pos.y, SRCCOPY);
    dc.SelectObject(hOld);
}

LRESULT CALLBACK CThemedMenuHook::MenuWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC saved = (WNDPROC)::GetPropA(hWnd, kOldProcProp);
    CMenuHookData* pData = FindData(hWnd);
    // Without the property the original procedure cannot be reached, so default processing is the
    // only choice; without data the message goes straight to the original.
    if (!saved)
        return ::DefWindowProcA(hWnd, msg, wParam, lParam);
    if (!pData)
        return ::CallWindowProcA(saved, hWnd, msg, wParam, lParam);
    CMenuTheme* pTheme = g_pCurrentTheme;
    switch (msg) {
    case WM_CREATE: {
        // The original WM_CREATE runs first so the window can answer MN_GETHMENU; the hook is then
        // removed because the window it waited for exists.
        LRESULT r = ::CallWindowProcA(saved, hWnd, msg, wParam, lParam);
        ResolveMenu(hWnd, pData);
        // The window the hook waited for is made.
        StopAwaiting();
        if (!pData->bThemed)
            UnsubclassMenuWindow(hWnd);
        else if (pTheme)
            pTheme->OnInitWnd(hWnd);
        return r;
    }
    case WM_ERASEBKGND:
        if (pData->bThemed && pTheme) {
            // The first themed erase, outside WM_PRINT, sets bNcPainted and then asks for a
            // whole-window non-client paint, which now takes the border branch of WM_NCPAINT.
            if (pTheme->DoDrawBorder() && !(pData->nFlags & CMenuHookData::PRINTING) && !pData->bNcPainted) {
                pData->bNcPainted = TRUE;
                ::SendMessageA(hWnd, WM_NCPAINT, 1, 0);
            }
            if (pTheme->EraseBkgnd(hWnd, (HDC)wParam))
                return 1;
        }
        break;
    case WM_SHOWWINDOW:
        // Only hiding matters: the window is released before the original handles the hide.
        if (wParam)
            break;
        UnsubclassMenuWindow(hWnd);
        return ::CallWindowProcA(saved, hWnd, msg, wParam, lParam);
    case WM_NCDESTROY: UnsubclassMenuWindow(hWnd); return ::CallWindowProcA(saved, hWnd, msg, wParam, lParam);
    case WM_WINDOWPOSCHANGING:
        // The theme resizes or moves the window, then the position is tracked as for
        // WM_WINDOWPOSCHANGED.
        if (pData->bThemed && pTheme)
            pTheme->WindowPosChanging(hWnd, (LPWINDOWPOS)lParam);
        // fall through: a position change is tracked as it happens
    case WM_WINDOWPOSCHANGED: {
        const WINDOWPOS* pPos = (const WINDOWPOS*)lParam;
        // The first move is recorded. A later move that keeps the size records the new place and
        // drops the captured background; a move that also resizes releases the window entirely.
        if (!(pPos->flags & SWP_NOMOVE)) {
            CPoint pt(pPos->x, pPos->y);
            if (!pData->bHasPosition) {
                pData->ptLast = pt;
                pData->bHasPosition = TRUE;
            } else if (pt != pData->ptLast) {
                if (pPos->flags & SWP_NOSIZE) {
                    pData->ptLast = pt;
                    pData->background.DeleteObject();
                } else {
                    UnsubclassMenuWindow(hWnd);
                }
            }
        }
        return ::CallWindowProcA(saved, hWnd, msg, wParam, lParam);
    }
    case WM_NCCALCSIZE:
        if (pData->bThemed && pTheme) {
            // A non-zero result is returned as is; the base theme returns 0 after shrinking
            // rgrc[0], so the original then works on the shrunk rectangle.
            LRESULT r = pTheme->NcCalcSize(hWnd, (NCCALCSIZE_PARAMS*)lParam);
            if (r)
                return r;
        }
        break;
    case WM_NCPAINT:
        if (pData->bThemed && pTheme) {
            // Before the first border paint, each new update region is copied and kept, freeing
            // the previous copy; wParam 1 keeps the whole-window marker.
            if (!pData->bNcPainted && (HRGN)wParam != pData->hUpdateRgn) {
                if (pData->hUpdateRgn != (HRGN)1)
                    ::DeleteObject(pData->hUpdateRgn);
                pData->hUpdateRgn = (HRGN)1;
                if (wParam != 1) {
                    pData->hUpdateRgn = ::CreateRectRgn(0, 0, 0, 0);
                    ::CombineRgn(pData->hUpdateRgn, (HRGN)wParam, nullptr, RGN_COPY);
                }
            }
            BOOL bPrinting = (pData->nFlags & CMenuHookData::PRINTING) != 0;
            // After the first erase: the theme paints its border, the original paints only inside
            // the border rectangle shrunk by 1 pixel (skipped while printing), and the border is
            // drawn once more on top without refilling.
            if (pData->bNcPainted && pTheme->DoDrawBorder()) {
                HDC hdc = ::GetWindowDC(hWnd);
                LRESULT r = 0;
                CRect inner;
                if (pTheme->PaintBorder(hWnd, hdc, FALSE) && pTheme->GetBorderRect(hWnd, &inner)) {
                    inner.DeflateRect(1, 1);
                    HRGN hRgn = ::CreateRectRgnIndirect(&inner);
                    if (!bPrinting)
                        r = ::CallWindowProcA(saved, hWnd, msg, (WPARAM)hRgn, lParam);
                    ::DeleteObject(hRgn);
                    pTheme->PaintBorder(hWnd, hdc, TRUE);
                }
                ::ReleaseDC(hWnd, hdc);
                return r;
            }
            // Before the first erase only the screen background is captured, so the shadow can be
            // drawn later.
            if (pTheme->DoDrawBorder())
                GetScreenBackground(hWnd);
            if (bPrinting)
                return 0;
        }
        break;
    // Recorded, then handled by the original as usual.
    case WM_KEYDOWN: g_dwLastKeyPos = ::GetMessagePos(); break;
    case WM_TIMER:
        // The timer acts only once the window has lost WS_EX_LAYERED: it sets the style and alpha
        // again and stops itself; while the style is still there it keeps firing.
        if (wParam == THEMED_TIMER_POPUP_LAYERED && GetWindowsClass() >= WINCLASS_WIN2000 &&
            !(::GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED)) {
            ::SetWindowLongPtrA(hWnd, GWL_EXSTYLE, ::GetWindowLongPtrA(hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
            ThemedSetLayeredWindowAttributes(hWnd, 0, (BYTE)CThemedMenu::Options().nPopupTransparency, LWA_ALPHA);
            pData->nFlags &= ~CMenuHookData::TIMER_RUNNING;
            ::KillTimer(hWnd, THEMED_TIMER_POPUP_LAYERED);
        }
        break;
    case WM_PRINT:
        // The non-client part is composed in a memory bitmap: border first, then the original's
        // output without PRF_CLIENT clipped inside the border. PRINTING is set meanwhile so the
        // erase and non-client handlers reached from here skip their extra work.
        if (pData->bThemed && pTheme && pTheme->DoDrawBorder()) {
            pData->nFlags |= CMenuHookData::PRINTING;
            CRect rw = WindowRectOf(hWnd);
            CDC* pTarget = CDC::FromHandle((HDC)wParam);
            CDC mem;
            mem.CreateCompatibleDC(pTarget);
            CBitmap bmp;
            bmp.CreateCompatibleBitmap(pTarget->m_hDC, rw.Width(), rw.Height());
            HGDIOBJ hOld = mem.SelectObject(&bmp);
            pTheme->PaintBorder(hWnd, mem.m_hDC, FALSE);
            CRect inner;
            LRESULT r = 0;
            if (pTheme->GetBorderRect(hWnd, &inner)) {
                inner.OffsetRect(-rw.left, -rw.top);
                inner.DeflateRect(1, 1);
                int saveId = mem.SaveDC();
                mem.IntersectClipRect(inner.left, inner.top, inner.right, inner.bottom);
                r = ::CallWindowProcA(saved, hWnd, msg, (WPARAM)mem.m_hDC, lParam & ~PRF_CLIENT);
                mem.RestoreDC(saveId);
            }
            pTarget->BitBlt(0, 0, rw.Width(), rw.Height(), &mem, 0, 0, SRCCOPY);
            // The client part is drawn through erase and WM_PRINTCLIENT into the same bitmap at
            // the client offset, then copied to the target one column narrower than the client
            // area.
            CRect rc = ClientInWindow(hWnd);
            int saveId = mem.SaveDC();
            mem.IntersectClipRect(rc.left, rc.top, rc.right, rc.bottom);
            mem.SetViewportOrg(rc.left, rc.top);
            ::SendMessageA(hWnd, WM_ERASEBKGND, (WPARAM)mem.m_hDC, 0);
            ::SendMessageA(hWnd, WM_PRINTCLIENT, (WPARAM)mem.m_hDC, PRF_CLIENT);
            mem.RestoreDC(saveId);
            pTarget->BitBlt(rc.left, rc.top, rc.Width() - 1, rc.Height(), &mem, rc.left, rc.top, SRCCOPY);
            mem.SelectObject(hOld);
            pData->nFlags &= ~CMenuHookData::PRINTING;
            return r;
        }
        break;
    }
    return ::CallWindowProcA(saved, hWnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------- popup windows

BOOL CMenuTheme::OnInitWnd(HWND hWnd)
{
    CMenuHookData* pData = CThemedMenuHook::FindData(hWnd);
    // Only themed windows are changed. Below alpha 255 on the Win2000 class or later the window is
    // made layered, with a 50 ms timer that watches the style.
    if (!pData || !pData->bThemed)
        return FALSE;
    int alpha = CThemedMenu::Options().nPopupTransparency;
    BOOL bLayer = GetWindowsClass() >= WINCLASS_WIN2000 && alpha < 255;
    auto layer = [&]() {
        ::SetWindowLongPtrA(hWnd, GWL_EXSTYLE, ::GetWindowLongPtrA(hWnd, GWL_EXSTYLE) | WS_EX_LAYERED);
        ThemedSetLayeredWindowAttributes(hWnd, 0, (BYTE)alpha, LWA_ALPHA);
        ::SetTimer(hWnd, THEMED_TIMER_POPUP_LAYERED, 50, nullptr);
        pData->nFlags |= CMenuHookData::TIMER_RUNNING;
    };
    // Without a theme border only layering is done, and STYLE_CHANGED is set only if it was.
    if (!DoDrawBorder()) {
        if (bLayer) {
            pData->nFlags |= CMenuHookData::STYLE_CHANGED;
            layer();
        }
        return FALSE;
    }
    // The system border and edge styles are removed so only the theme's border shows; TRUE reports
    // that styles changed.
    pData->nFlags |= CMenuHookData::STYLE_CHANGED;
    ::SetWindowLongPtrA(hWnd, GWL_STYLE, ::GetWindowLongPtrA(hWnd, GWL_STYLE) & ~WS_BORDER);
    ::SetWindowLongPtrA(hWnd, GWL_EXSTYLE,
                        ::GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE));
    if (bLayer)
        layer();
    return TRUE;
}

BOOL CMenuTheme::OnUnInitWnd(HWND hWnd)
{
    CMenuHookData* pData = CThemedMenuHook::FindData(hWnd);
    if (!pData)
        return FALSE;
    // Stops the layering timer if OnInitWnd or WM_TIMER left it running.
    if (pData->nFlags & CMenuHookData::TIMER_RUNNING) {
        ::KillTimer(hWnd, THEMED_TIMER_POPUP_LAYERED);
        pData->nFlags &= ~CMenuHookData::TIMER_RUNNING;
    }
    if (pData->nFlags & CMenuHookData::STYLE_CHANGED) {
        // The styles saved at subclassing come back. A window that was visible then is kept
        // visible; otherwise WS_VISIBLE is taken from the current style, so a show since then is
        // not undone.
        DWORD style = pData->dwStyle;
        if (pData->nFlags & CMenuHookData::WAS_VISIBLE)
            style |= WS_VISIBLE;
        else
            style = (style & ~WS_VISIBLE) | ((DWORD)::GetWindowLongPtrA(hWnd, GWL_STYLE) & WS_VISIBLE);
        ::SetWindowLongPtrA(hWnd, GWL_STYLE, (LONG_PTR)style);
        ::SetWindowLongPtrA(hWnd, GWL_EXSTYLE, (LONG_PTR)pData->dwExStyle);
    }
    return TRUE;
}

BOOL CMenuTheme::EraseBkgnd(HWND hWnd, HDC hDC)
{
    CRect r;
    ::GetClientRect(hWnd, &r);
    // The fill starts 2 pixels left of the client origin and, with a theme border, stops 1 pixel
    // short of the right edge; the colour is COLOR_MENUBAR for flat menus, else COLOR_MENU.
    r.left -= 2;
    if (DoDrawBorder())
        r.right -= 1;
    CDC::FromHandle(hDC)->FillSolidRect(&r, ::GetSysColor(IsFlatMenu() ? COLOR_MENUBAR : COLOR_MENU));
    return TRUE;
}

BOOL CMenuThemeXP::EraseBkgnd(HWND hWnd, HDC hDC)
{
    CMenuHookData* pData = CThemedMenuHook::FindData(hWnd);
    // Without data or a resolved menu the base fill is used; otherwise the same rectangle is
    // filled in the menu's own themed colour.
    if (!pData || !pData->hMenu)
        return CMenuTheme::EraseBkgnd(hWnd, hDC);
    CRect r;
    ::GetClientRect(hWnd, &r);
    r.left -= 2;
    if (DoDrawBorder())
        r.right -= 1;
    CDC::FromHandle(hDC)->FillSolidRect(&r, GetMenuBarColorThemed(pData->hMenu));
    return TRUE;
}

LRESULT CMenuTheme::NcCalcSize(HWND, NCCALCSIZE_PARAMS* pParams)
{
    if (!DoDrawBorder() || !pParams)
        return 0;
    // Client area shrinks 2 pixels at left and top and s at the right, s+1 at the bottom. Without
    // a system shadow a (0,0,100,80) window gets client (2,2,95,74); with one, (2,2,99,78).
    int s = SystemDropShadow() ? 1 : 5;
    RECT& r = pParams->rgrc[0];
    r.left += 2;
    r.top += 2;
    r.right -= s;
    r.bottom -= s + 1;
    return 0;
}

BOOL CMenuTheme::WindowPosChanging(HWND, LPWINDOWPOS pPos)
{
    if (!DoDrawBorder() || !pPos)
        return FALSE;
    // The window grows by 2 each way without a system shadow (100x80 becomes 102x82) and shrinks
    // by 2 with one; any move is also shifted 1 pixel up.
    int d = SystemDropShadow() ? -2 : 2;
    if (!(pPos->flags & SWP_NOSIZE)) {
        pPos->cx += d;
        pPos->cy += d;
    }
    if (!(pPos->flags & SWP_NOMOVE))
        pPos->y -= 1;
    return TRUE;
}

BOOL CMenuTheme::GetBorderRect(HWND hWnd, LPRECT pRect)
{
    // Screen coordinates. Without a system shadow the inset is 2 at left and top and 7 at right
    // and bottom: (100,100,200,180) gives (102,102,193,173). Callers shrink it 1 more before
    // clipping.
    if (!::GetWindowRect(hWnd, pRect))
        return FALSE;
    if (DoDrawBorder()) {
        int d = SystemDropShadow() ? 3 : 7;
        pRect->left += 2;
        pRect->top += 2;
        pRect->right -= d;
        pRect->bottom -= d;
    }
    return TRUE;
}

void CMenuTheme::FillRing(HWND hWnd, HDC hDC, const CRect& outer, COLORREF color)
{
    // Fills outer except the client area, leaving the client's own drawing untouched; the DC state
    // is restored afterwards.
    CDC* pDC = CDC::FromHandle(hDC);
    CRect client = ClientInWindow(hWnd);
    int saveId = pDC->SaveDC();
    pDC->ExcludeClipRect(client.left, client.top, client.right, client.bottom);
    pDC->FillSolidRect(&outer, color);
    pDC->RestoreDC(saveId);
}

CMenuHookData* CMenuTheme::BeginBorder(HWND hWnd, int& W, int& H)
{
    CMenuHookData* pData = CThemedMenuHook::FindData(hWnd);
    if (!DoDrawBorder() || !pData)
        return nullptr;
    // The background is captured before any border is drawn, so DrawShadow has screen pixels to
    // darken; W and H are the window's size.
    CThemedMenuHook::GetScreenBackground(hWnd);
    CRect rw = WindowRectOf(hWnd);
    W = rw.Width();
    H = rw.Height();
    return pData;
}

BOOL CMenuTheme::PaintBorder(HWND hWnd, HDC hDC, BOOL bBorderOnly)
{
    int W = 0, H = 0;
    CMenuHookData* pData = BeginBorder(hWnd, W, H);
    if (!pData)
        return FALSE;
    CDC* pDC = CDC::FromHandle(hDC);
    BOOL hc = GetThemedSystemInfo().bHighContrast;
    COLORREF frame = ::GetSysColor(hc ? COLOR_BTNTEXT : COLOR_HIGHLIGHT);
    // With a system shadow the frame runs round the whole window; without one it stops 4 pixels
    // short at right and bottom, leaving strips for DrawShadow, which is skipped in high contrast.
    // bBorderOnly skips the fill so output painted inside is kept.
    if (SystemDropShadow()) {
        if (!bBorderOnly)
            FillRing(hWnd, hDC, CRect(1, 1, W - 1, H - 1), GetMenuBarColor(pData->hMenu));
        FrameIn(pDC, CRect(0, 0, W, H), frame);
    } else {
        if (!bBorderOnly)
            FillRing(hWnd, hDC, CRect(1, 1, W - 5, H - 5), GetMenuBarColor(pData->hMenu));
        FrameIn(pDC, CRect(0, 0, W - 4, H - 4), frame);
        if (!hc)
            DrawShadow(hWnd, hDC);
    }
    return TRUE;
}

BOOL CMenuThemeXP::PaintBorder(HWND hWnd, HDC hDC, BOOL bBorderOnly)
{
    int W = 0, H = 0;
    CMenuHookData* pData = BeginBorder(hWnd, W, H);
    if (!pData)
        return FALSE;
    CDC* pDC = CDC::FromHandle(hDC);
    COLORREF m = GetMenuBarColor(pData->hMenu), wn = ::GetSysColor(COLOR_WINDOW);
    COLORREF light = MixColor86(wn, m), dark = DarkenColor(m, 128);
    COLORREF band = GetDisplayColorCount() <= 256 ? ::GetSysColor(COLOR_BTNFACE) : MixColor86(m, wn);
    // If light and band would show as the same screen colour, window and menu colours are used
    // instead so the two stay apart.
    if (NearestScreenColor(light) == NearestScreenColor(band)) {
        light = wn;
        band = m;
    }
    BOOL shadow = SystemDropShadow();
    int inset = shadow ? 1 : 5;
    // High contrast draws only a plain frame in COLOR_BTNTEXT, without fill, inner column or own
    // shadow.
    if (GetThemedSystemInfo().bHighContrast) {
        FrameIn(pDC, shadow ? CRect(0, 0, W, H) : CRect(0, 0, W - 4, H - 4), ::GetSysColor(COLOR_BTNTEXT));
    } else {
        if (!bBorderOnly)
            FillRing(hWnd, hDC, CRect(1, 1, W - inset, H - inset), light);
        FrameIn(pDC, CRect(1, 1, W - inset, H - inset), light);
        // A one-pixel column at x=1 inside the frame; for ids 8 and 9 with a system shadow it
        // takes the window colour instead of the band.
        COLORREF column = (shadow && (m_nId == 8 || m_nId == 9)) ? wn : band;
        pDC->FillSolidRect(1, 2, 1, shadow ? H - 4 : H - 8, column);
        FrameIn(pDC, shadow ? CRect(0, 0, W, H) : CRect(0, 0, W - 4, H - 4), dark);
        if (!shadow)
            DrawShadow(hWnd, hDC);
    }
    PaintBarJoint(hWnd, hDC);
    return TRUE;
}

void CMenuTheme::PaintBarJoint(HWND hWnd, HDC hDC)
{
    CMenuHookData* pData = CThemedMenuHook::FindData(hWnd);
    CThemedMenu* pMenu = pData ? CThemedMenu::FromHandleThemed(pData->hMenu) : nullptr;
    CThemedMenu* pParent = pMenu ? CThemedMenu::FromHandleThemed(pMenu->m_hParentMenu) : nullptr;
    // Only for a popup whose themed parent menu is not itself a popup, that is one dropped from a
    // bar item.
    if (!pParent || pParent->m_bPopup)
        return;
    CRect rw = WindowRectOf(hWnd);
    if (pData->bHasPosition)
        rw.MoveToXY(pData->ptLast.x, pData->ptLast.y);
    CRect joint;
    // The window, placed at its last tracked position, is intersected with the parent's bar item;
    // with no overlap nothing is drawn.
    if (!joint.IntersectRect(&rw, &pParent->m_rectBarItem))
        return;
    // The overlap is shortened 1 pixel at each end of its longer side (an 80x1 overlap becomes
    // 78x1) and moved into window coordinates, then filled in the band colour over the frame.
    if (joint.Width() > joint.Height())
        joint.DeflateRect(1, 0);
    else
        joint.DeflateRect(0, 1);
    joint.OffsetRect(-rw.left, -rw.top);
    COLORREF c = GetDisplayColorCount() <= 256 ? ::GetSysColor(COLOR_BTNFACE)
                                               : MixColor86(GetMenuBarColorThemed(), ::GetSysColor(COLOR_WINDOW));
    CDC::FromHandle(hDC)->FillSolidRect(&joint, c);
}

void CMenuTheme::DrawShadow(HWND hWnd, HDC hDC)
{
    // Only when the theme draws the shadow itself and a background was captured; windows under 8
    // pixels either way get none.
    if (SystemDropShadow())
        return;
    CMenuHookData* pData = CThemedMenuHook::FindData(hWnd);
    if (!pData || !pData->background.m_hObject)
        return;
    CRect rw = WindowRectOf(hWnd);
    int W = rw.Width(), H = rw.Height();
    if (W < 8 || H < 8)
        return;
    CDC* pDC = CDC::FromHandle(hDC);
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    HGDIOBJ hOld = mem.SelectObject(&pData->background);
    // Start from the captured background in the two shadow strips.
    pDC->BitBlt(W - 4, 0, 4, H, &mem, W - 4, 0, SRCCOPY);
    pDC->BitBlt(0, H - 4, W - 4, 4, &mem, 0, H - 4, SRCCOPY);
    if (GetDisplayColorCount() > 256) {
        auto darken = [&](int x, int y, int f) {
            if (f >= 255)
                return;
            COLORREF c = mem.GetPixel(x, y);
            pDC->SetPixel(x, y, RGB(GetRValue(c) * f / 255, GetGValue(c) * f / 255, GetBValue(c) * f / 255));
        };
        // Column x = W-k, with k=1 the outermost: its middle is scaled by (255-30k)/255, so 225
        // for k=1 and 135 for k=4. The top 4 rows ramp in (k=4: 231 at y=4 to 159 at y=7) and the
        // last 4 ramp out (159 at H-4 to 231 at H-1).
        for (int k = 1; k <= 4; ++k) {
            int x = W - k;
            for (int y = 4; y < H; ++y) {
                int f = y <= 7       ? 255 - 6 * k - 6 * k * (y - 4)
                        : y <= H - 5 ? 255 - 30 * k
                                     : 255 - 24 * k + 6 * k * (y - (H - 4));
                darken(x, y, f);
            }
            // Row y = H-k uses the same factors from x=4 to W-5, ramping in over its first 4
            // pixels.
            int yb = H - k;
            for (int xb = 4; xb <= W - 5; ++xb) {
                int f = xb <= 7 ? 255 - 6 * k - 6 * k * (xb - 4) : 255 - 30 * k;
                darken(xb, yb, f);
            }
        }
    } else {
        // With 256 colours or fewer, two-pixel solid strips replace the gradient.
        COLORREF s = ::GetSysColor(COLOR_BTNSHADOW);
        pDC->FillSolidRect(W - 4, 4, 2, H - 3 - 4 + 1, s);
        pDC->FillSolidRect(4, H - 4, W - 5 - 4 + 1, 2, s);
    }
    mem.SelectObject(hOld);
}

// ---------------------------------------------------------------- docked bars

void CMenuTheme::GetBarColors(COLORREF& light, COLORREF& middle, COLORREF& dark, COLORREF& darkest)
{
    COLORREF a, b;
    // Without a visual theme the four shades come from the 2003 colour pair.
    if (!IsVisualThemeActive()) {
        Get2003Colors(a, b, FALSE);
        light = b;
        middle = BlendColor(a, b, 100);
        dark = a;
        darkest = DarkenColor(a, 50);
        return;
    }
    Get2003Colors(a, b, TRUE);
    // Three particular base colours get fixed sets of shades; any other base is lightened and
    // darkened by fixed amounts.
    switch (a) {
    case 0xAADADA:
        light = 0xDEF7F4;
        middle = 0xACDED1;
        dark = 0x91C6B7;
        darkest = 0x588060;
        return;
    case 0xE5D7D7:
        light = 0xFAF4F3;
        middle = 0xECE2E1;
        dark = 0xB59799;
        darkest = 0x947C7C;
        return;
    case 0xF5C2A3:
        light = 0xFEECDD;
        middle = 0xF9DBC4;
        dark = 0xE2A981;
        darkest = 0x9C613B;
        return;
    }
    light = LightenColor(a, 140);
    middle = LightenColor(a, 115);
    dark = DarkenColor(a, 40);
    darkest = DarkenColor(a, 110);
}

void CMenuTheme::DrawGripper(CDC* pDC, LPCRECT pRect, DWORD dwStyle, int L, int R, int T, int B)
{
    // Nothing is drawn unless dwStyle has 0x400000 and lacks 0x1; bSide holds when none of the
    // 0xA000 bits are set.
    if (!(dwStyle & 0x400000) || (dwStyle & 0x1))
        return;
    int W = pRect->right - pRect->left, H = pRect->bottom - pRect->top;
    BOOL bSide = !(dwStyle & 0xA000);
    int id = m_nId;
    if (id == 2 || id == 3) {
        CPen pen(PS_SOLID, 1, ShadowColor(GetMenuColor()));
        HGDIOBJ hOld = pDC->SelectObject(&pen);
        if (bSide) {
            for (int x = L + 4; x < W - L - R - 4; x += 2) {
                pDC->MoveTo(x, 4);
                pDC->LineTo(x, 7);
            }
        } else {
            for (int y = T + 4; y < H - T - B - 8; y += 2) {
                pDC->MoveTo(4, y);
                pDC->LineTo(7, y);
            }
        }
        pDC->SelectObject(hOld);
        return;
    }
    // Themes 6 to 11 draw 2x2 squares every 4 pixels; from id 8 on each sits on a window-coloured
    // square offset by 1 pixel, and the dark colour comes from GetBarColors.
    if ((id >= 6 && id <= 11)) {
        COLORREF dark;
        BOOL b2003 = id >= 8;
        if (b2003) {
            COLORREF l, m, d;
            GetBarColors(l, m, d, dark);
        } else {
            dark = DarkenColor(GetMenuBarColor(), 100);
        }
        auto square = [&](int x, int y) {
            if (b2003)
                pDC->FillSolidRect(x + 1, y + 1, 2, 2, ::GetSysColor(COLOR_WINDOW));
            pDC->FillSolidRect(x, y, 2, 2, dark);
        };
        if (bSide) {
            for (int x = L + 4; x < W - R - 4; x += 4)
                square(x, L + 4);
        } else {
            for (int y = T + 4; y < H - T - B - 8; y += 4)
                square(L + 4, y + 1);
        }
        return;
    }
    // Every other theme draws a 3-pixel raised bar and refreshes the stored shadow and highlight
    // colours first.
    m_crBtnShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_crBtnHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    if (bSide)
        pDC->Draw3dRect(T, 2, W - T - B, 3, m_crBtnHighlight, m_crBtnShadow);
    else
        pDC->Draw3dRect(L + 2, T, 3, H - T - B, m_crBtnHighlight, m_crBtnShadow);
}

void CMenuTheme::DrawCorner(CDC* pDC, LPCRECT pRect, DWORD dwStyle)
{
    // Uses the same style test as DrawGripper; only themes 6 to 11 round corners, 6 and 7 with
    // COLOR_3DLIGHT and 8 to 11 with the first 2003 colour.
    if (!(dwStyle & 0x400000) || (dwStyle & 0x1))
        return;
    COLORREF c;
    if (m_nId == 6 || m_nId == 7) {
        c = ::GetSysColor(COLOR_3DLIGHT);
    } else if (m_nId >= 8 && m_nId <= 11) {
        COLORREF b;
        Get2003Colors(c, b, TRUE);
    } else {
        return;
    }
    const RECT& r = *pRect;
    // Each corner pixel and its two neighbours along the edges are painted, e.g. (l,t), (l+1,t)
    // and (l,t+1) at the top left.
    POINT corners[4][3] = {
        {{r.left, r.top}, {r.left + 1, r.top}, {r.left, r.top + 1}},
        {{r.right - 1, r.top}, {r.right - 2, r.top}, {r.right - 1, r.top + 1}},
        {{r.left, r.bottom - 1}, {r.left + 1, r.bottom - 1}, {r.left, r.bottom - 2}},
        {{r.right - 1, r.bottom - 1}, {r.right - 2, r.bottom - 1}, {r.right - 1, r.bottom - 2}},
    };
    for (auto& corner : corners)
        for (POINT& p : corner)
            pDC->SetPixel(p.x, p.y, c);
}
