// CCmdTarget and CWnd: handle maps, creation hook, window procedure and the
// message-map dispatch.
#include "fw/wnd.h"
#include "fw/menu.h"
#include "fw/cmdui.h"
#include "fw/app.h"
#include "fw/controls.h"
#include "handlemap.h"

// Symbol the linker places at the base address of the module this code is linked into.
// FwFrameworkInstance therefore names that module rather than the executable, and the default
// window class is registered under it.
extern "C" IMAGE_DOS_HEADER __ImageBase;
HINSTANCE FwFrameworkInstance() { return (HINSTANCE)&__ImageBase; }

FwLock::FwLock() { ::EnterCriticalSection(&Section()); }
FwLock::~FwLock() { ::LeaveCriticalSection(&Section()); }
// The critical section is built on first use by a function-local static and is never deleted.
// FwLock holds it for the lock object's lifetime, and the same thread may enter again while
// holding it.
CRITICAL_SECTION& FwLock::Section()
{
    struct Holder
    {
        CRITICAL_SECTION cs;
        Holder() { ::InitializeCriticalSection(&cs); }
    };
    static Holder h;
    return h.cs;
}

namespace {
// One map per process from window handle to object, shared by every thread. FromHandle,
// FromHandlePermanent, Attach, Detach and DeleteTempMap all go through it.
FwHandleMap<HWND, CWnd, &CWnd::m_hWnd>& WndMap()
{
    static FwHandleMap<HWND, CWnd, &CWnd::m_hWnd> m;
    return m;
}

// Offers a message to the object of the control hWndControl, for the control
// to handle itself (a reflected message); TRUE when it did. A window is never
// its own control.
BOOL ReflectToControl(CWnd* self, HWND hWndControl, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    CWnd* pChild = CWnd::FromHandlePermanent(hWndControl);
    // Only a control with a permanent object can take the message; the result of OnChildNotify
    // says whether it was handled.
    return pChild && pChild != self && pChild->OnChildNotify(message, wParam, lParam, pResult);
}

// The same for the message being handled.
BOOL ReflectCurrentMessage(CWnd* self, CWnd* pControl, LRESULT* pResult)
{
    const MSG* pMsg = CWnd::GetCurrentMessage();
    // Reads the current message of this thread, so the result is meaningful only while FwWndProc
    // is dispatching.
    return ReflectToControl(self, SafeHwnd(pControl), pMsg->message, pMsg->wParam, pMsg->lParam, pResult);
}

// Per-thread state: the window object waiting for its HWND, the creation
// hook, and the message being handled (for Default()).
thread_local CWnd* t_pWndInit = nullptr;
// Installed by the first creation on a thread, and removed again after each CreateWindowEx.
thread_local HHOOK t_hHookCbt = nullptr;
// Saved and restored around each dispatch. A message sent from inside a handler therefore cannot
// leave the outer handler's Default() replaying the wrong message.
thread_local MSG t_lastMsg = {};

LRESULT CALLBACK CbtHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // HCBT_CREATEWND arrives before the new window gets any creation message, so the object is
    // subclassed in time to handle WM_NCCREATE and WM_CREATE. The pending object is cleared at
    // once, so a window created during that creation, such as a child made in WM_CREATE, is not
    // taken for it.
    if (nCode == HCBT_CREATEWND && t_pWndInit) {
        CWnd* pWnd = t_pWndInit;
        t_pWndInit = nullptr;
        pWnd->SubclassWindow((HWND)wParam);
    }
    return ::CallNextHookEx(t_hHookCbt, nCode, wParam, lParam);
}

// A registered message is compared with the id stored at run time. WM_COMMAND and WM_NOTIFY need
// the code and an id inside the entry's range; an entry for 100 to 110 takes id 105. Their
// reflected forms match on code only, since reflection passes id 0. Any other message matches on
// its number alone.
BOOL MatchEntry(const AFX_MSGMAP_ENTRY* e, UINT nMsg, UINT nCode, UINT nID)
{
    UINT msg = e->nMessage;
    if (msg == FW_MSG_REGISTERED) {
        if (!e->pRegMsg || *e->pRegMsg != nMsg)
            return FALSE;
        return TRUE;
    }
    if (msg != nMsg)
        return FALSE;
    if (msg == WM_COMMAND || msg == WM_NOTIFY)
        return e->nCode == nCode && nID >= e->nID && nID <= e->nLastID;
    if (msg == WM_COMMAND + WM_REFLECT_BASE || msg == WM_NOTIFY + WM_REFLECT_BASE)
        return e->nCode == nCode;
    return TRUE;
}
} // namespace

// Returns the upper-cased character after the first single ampersand, or 0. Save &As gives A,
// while R&&D gives 0 because the doubled ampersand is skipped as a pair. A trailing ampersand has
// no character after it and is ignored.
char FwAccessKeyOf(const char* pszText)
{
    for (const char* p = pszText; p && p[0] && p[1]; ++p) {
        if (p[0] != '&')
            continue;
        if (p[1] == '&') {
            ++p; // a literal ampersand
            continue;
        }
        char key[2] = {p[1], 0};
        ::CharUpperA(key);
        return key[0];
    }
    return 0;
}

// Every map entry is called through here; the handler's return value says whether the message was
// handled.
BOOL FwDispatch(CCmdTarget* pTarget, const AFX_MSGMAP_ENTRY* pEntry, FW_MSGCALL& call)
{
    return pEntry->pfn(pTarget, call);
}

// ---------------------------------------------------------------- CCmdTarget

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // An empty map. An entry with a null handler ends each table, and a null base function ends
    // the chain.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMsg, UINT nCode, UINT nID) const
{
    // Searches the most derived map first, then each base in turn, so a derived entry hides a base
    // entry for the same message.
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->pfn; ++e)
            if (MatchEntry(e, nMsg, nCode, nID))
                return e;
        if (pMap->pfnGetBaseMap == nullptr)
            break;
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    UINT nMsg = WM_COMMAND;
    UINT code = (UINT)nCode;
    // Notification codes arrive here packed by OnNotify, with WM_NOTIFY in the high word. The
    // update-UI code is excluded so that it stays a command.
    if (code != CN_UPDATE_COMMAND_UI && HIWORD(code) == WM_NOTIFY) {
        // Notification codes are matched in full; they come from the NMHDR.
        nMsg = WM_NOTIFY;
        AFX_NOTIFY* pNotify = (AFX_NOTIFY*)pExtra;
        // Without an NMHDR, the low word is sign-extended to recover the code: NM_CLICK, which is
        // -2, arrives as 0xFFFE and becomes 0xFFFFFFFE again.
        code = pNotify && pNotify->pNMHDR ? pNotify->pNMHDR->code : (UINT)(short)LOWORD(code);
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(nMsg, code, nID);
    if (!e)
        return FALSE;
    if (pHandlerInfo)
        return TRUE; // only asking whether a handler exists
    // A command has no result for the caller, so handlers write into a local.
    LRESULT dummy = 0;
    FW_MSGCALL call = {nMsg, 0, 0, nID, pExtra, &dummy};
    // Notify handlers see the NMHDR as lParam, and they write straight into the sender's result
    // when one was given.
    if (nMsg == WM_NOTIFY && pExtra) {
        AFX_NOTIFY* pNotify = (AFX_NOTIFY*)pExtra;
        call.lParam = (LPARAM)pNotify->pNMHDR;
        if (pNotify->pResult)
            call.pResult = pNotify->pResult;
    }
    return FwDispatch(this, e, call);
}

// ---------------------------------------------------------------------- CWnd

const AFX_MSGMAP* CWnd::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    // Chains to the map of CCmdTarget, which ends the search.
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr) {}

CWnd::~CWnd()
{
    // Cleanup runs only when the map records this object for its handle. The window is destroyed
    // only if this object subclassed it; a window that was merely attached is detached and left
    // alive.
    if (WndMap().LookupPermanent(m_hWnd) == this) {
        // The object goes before its window: the window must not outlive it.
        if (::IsWindow(m_hWnd) && m_pfnSuper)
            DestroyWindow();
        if (m_hWnd)
            Detach();
    }
}

CWnd* CWnd::FromHandle(HWND hWnd) { return WndMap().FromHandle(hWnd); }

CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return WndMap().LookupPermanent(hWnd); }

void CWnd::DeleteTempMap() { WndMap().DeleteTemporaries(); }

BOOL CWnd::Attach(HWND hWnd) { return WndMap().Attach(this, hWnd); }

HWND CWnd::Detach() { return WndMap().Detach(this); }

void CWnd::PreSubclassWindow() {}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // Attach comes first, so FwWndProc finds the object from the first message after the procedure
    // changes. PreSubclassWindow runs before the swap.
    if (!Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC old = (WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
    // A window that already uses FwWndProc keeps m_pfnSuper null, so DefWindowProc falls back to
    // DefWindowProcA instead of calling FwWndProc again.
    if (old != &CWnd::FwWndProc) {
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)&CWnd::FwWndProc);
        m_pfnSuper = old;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    ASSERT(pParent && pParent->m_hWnd);
    // Returns FALSE when there is no child with that id.
    HWND h = ::GetDlgItem(SafeHwnd(pParent), (int)nID);
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    // Another procedure may have subclassed the window after us (a menu bar
    // takes over its frame's): then ours stays in the chain and keeps
    // forwarding to the procedure it replaced.
    if (m_hWnd && m_pfnSuper && (WNDPROC)::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) != &CWnd::FwWndProc)
        return nullptr;
    // The saved procedure is put back before the handle is forgotten. When the procedure was left
    // in place above, the object stays attached.
    if (m_hWnd && m_pfnSuper) {
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
        m_pfnSuper = nullptr;
    }
    return Detach();
}

const char* CWnd::GetDefaultClassName()
{
    static const char* const kName = "FwWnd";
    static bool registered = false;
    // The class is registered once per process. A failed registration leaves the flag clear, so
    // the next call tries again. The class is global because CreateEx passes the executable's
    // instance rather than the one the class is registered under. Its procedure is DefWindowProcA
    // because the creation hook subclasses windows made through CreateEx to FwWndProc.
    if (!registered) {
        WNDCLASSA wc = {};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = FwFrameworkInstance();
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = kName;
        WNDCLASSA existing;
        if (::GetClassInfoA(FwFrameworkInstance(), kName, &existing) || ::RegisterClassA(&wc))
            registered = true;
    }
    return kName;
}

void CWnd::HookCreation()
{
    // The object must be pending before CreateWindowEx so that the hook can attach it; an
    // installed hook is reused.
    t_pWndInit = this;
    if (!t_hHookCbt)
        t_hHookCbt = ::SetWindowsHookExA(WH_CBT, CbtHookProc, nullptr, ::GetCurrentThreadId());
}

BOOL CWnd::AdoptCreatedWindow(HWND h)
{
    // If the hook already adopted the window, there is nothing to do. If the object holds some
    // other handle, this fails. Otherwise the hook did not see this creation, and the window is
    // subclassed now, after its creation messages have gone by.
    if (m_hWnd == h)
        return TRUE;
    if (m_hWnd)
        return FALSE;
    SubclassWindow(h);
    return TRUE;
}

void CWnd::UnhookCreation()
{
    // Clears the pending object even when the hook never fired, so a later, unrelated creation on
    // this thread is not attached to it.
    t_pWndInit = nullptr;
    if (t_hHookCbt) {
        ::UnhookWindowsHookEx(t_hHookCbt);
        t_hHookCbt = nullptr;
    }
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // A null class means the framework's default class.
    if (!cs.lpszClass)
        cs.lpszClass = GetDefaultClassName();
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, const char* pszClassName, const char* pszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    ASSERT(m_hWnd == nullptr);
    // An object that already holds a window cannot create another.
    if (m_hWnd)
        return FALSE;
    CREATESTRUCT cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = pszClassName;
    cs.lpszName = pszWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    // Creation uses the executable's instance, which works because the default class is global.
    cs.hInstance = ::GetModuleHandleA(nullptr);
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        // A refused creation is handled like a finished window, so objects that delete themselves
        // in PostNcDestroy do so here too.
        PostNcDestroy();
        return FALSE;
    }
    HookCreation();
    HWND h = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx, cs.cy,
                               cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // The hook is removed whether or not creation succeeded.
    UnhookCreation();
    return h != nullptr && AdoptCreatedWindow(h);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, const char* pszClassName, const char* pszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, pszClassName, pszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, SafeHwnd(pParentWnd), (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::Create(const char* pszClassName, const char* pszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // Create always makes a child window.
    return CreateEx(0, pszClassName, pszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, lpParam);
}

BOOL CWnd::DestroyWindow()
{
    // The handle is copied first, because handling WM_NCDESTROY may detach this object or delete
    // it.
    HWND h = m_hWnd;
    if (!h)
        return FALSE;
    BOOL ok = ::DestroyWindow(h);
    // A window we subclassed was detached in WM_NCDESTROY (and the object may
    // be gone); one we only attached is detached here.
    if (WndMap().LookupPermanent(h) == this)
        Detach();
    return ok;
}

void CWnd::PostNcDestroy() {}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CALLBACK CWnd::FwWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = FromHandlePermanent(hWnd);
    // A handle with no permanent object goes straight to DefWindowProcA.
    if (!pWnd)
        return ::DefWindowProcA(hWnd, msg, wParam, lParam);

    MSG saved = t_lastMsg;
    t_lastMsg.hwnd = hWnd;
    t_lastMsg.message = msg;
    t_lastMsg.wParam = wParam;
    t_lastMsg.lParam = lParam;
    LRESULT r = pWnd->WindowProc(msg, wParam, lParam);
    t_lastMsg = saved;

    // The object may have been detached while the message was handled; only an object that still
    // owns the handle is cleaned up.
    if (msg == WM_NCDESTROY && FromHandlePermanent(hWnd) == pWnd) {
        // The last message: give the window back its own procedure, forget
        // the handle, and let the object clean up (frames delete themselves).
        WNDPROC super = pWnd->m_pfnSuper;
        // The original procedure is restored only when ours is still on top of the chain.
        if (super && (WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == &CWnd::FwWndProc)
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)super);
        pWnd->m_pfnSuper = nullptr;
        pWnd->Detach();
        // The program ends with its main window.
        CWinApp* pApp = AfxGetApp();
        // m_pMainWnd is cleared before PostNcDestroy, which may delete the object.
        if (pApp && pApp->m_pMainWnd == pWnd) {
            pApp->m_pMainWnd = nullptr;
            ::PostQuitMessage(0);
        }
        // This is the last step because it may delete the object; pWnd is not used after it.
        pWnd->PostNcDestroy();
    }
    return r;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    // Whatever OnWndMsg leaves unhandled goes to the saved or default procedure.
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A subclassed window forwards to the procedure it had before.
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Replays the message that FwWndProc is currently dispatching on this thread. Called outside a
// dispatch, it uses whatever t_lastMsg holds.
LRESULT CWnd::Default() { return DefWindowProc(t_lastMsg.message, t_lastMsg.wParam, t_lastMsg.lParam); }

const MSG* CWnd::GetCurrentMessage() { return &t_lastMsg; }

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        // A handled command returns 1 to the sender.
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        // A null NMHDR is left to the default procedure.
        if (!pNMHDR || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
        *pResult = lResult;
        return TRUE;
    }

    // Map entries come before the virtual fallbacks below. If an entry's handler declines, the
    // message goes to the default procedure without reaching those fallbacks.
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(message, 0, 0);
    if (e) {
        FW_MSGCALL call = {message, wParam, lParam, 0, nullptr, &lResult};
        if (FwDispatch(this, e, call)) {
            *pResult = lResult;
            return TRUE;
        }
        return FALSE;
    }

    // No entry: the messages below still reach virtual handlers, so a derived
    // class (the themed layer among them) can take them over without a map.
    switch (message) {
    case WM_CREATE: *pResult = OnCreate((LPCREATESTRUCT)lParam); return TRUE;
    case WM_DESTROY: OnDestroy(); return TRUE;
    case WM_NCDESTROY: OnNcDestroy(); return TRUE;
    case WM_CLOSE: OnClose(); return TRUE;
    case WM_MEASUREITEM:
        OnMeasureItem((int)wParam, (LPMEASUREITEMSTRUCT)lParam);
        *pResult = TRUE;
        return TRUE;
    case WM_DRAWITEM:
        OnDrawItem((int)wParam, (LPDRAWITEMSTRUCT)lParam);
        *pResult = TRUE;
        return TRUE;
    case WM_MENUCHAR:
        *pResult = OnMenuChar(LOWORD(wParam), HIWORD(wParam), CMenu::FromHandle((HMENU)lParam));
        return TRUE;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(CMenu::FromHandle((HMENU)wParam), LOWORD(lParam), (BOOL)HIWORD(lParam));
        return TRUE;
    case WM_INITMENU: OnInitMenu(CMenu::FromHandle((HMENU)wParam)); return TRUE;
    case WM_SYSCOLORCHANGE: OnSysColorChange(); return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // For these messages lParam is the control's handle, so the control's own object may
        // answer; otherwise the default procedure does.
        if (!ReflectToControl(this, (HWND)lParam, message, wParam, lParam, &lResult))
            return FALSE;
        *pResult = lResult;
        return TRUE;
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    // Control notifications are offered to the control first, by reflection.
    if (hWndCtrl) {
        LRESULT lResult = 0;
        if (ReflectToControl(this, hWndCtrl, WM_COMMAND, wParam, lParam, &lResult))
            return TRUE;
    } else {
        // Menu and accelerator commands: a command whose update handler
        // disables it is not carried out.
        nCode = CN_COMMAND;
        // A disabled command returns TRUE, so it is swallowed instead of being passed to the
        // default procedure.
        if (!FwIsCommandEnabled(this, nID))
            return TRUE;
    }
    // Control notifications keep their code from the high word, for example BN_CLICKED.
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = (NMHDR*)lParam;
    // pNMHDR is not null here, because OnWndMsg checks it.
    if (ReflectToControl(this, pNMHDR->hwndFrom, WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify = {pResult, pNMHDR};
    // Only the low word of the code fits beside WM_NOTIFY; OnCmdMsg takes the full code back from
    // the NMHDR in notify.
    return OnCmdMsg((UINT)pNMHDR->idFrom, (int)MAKELONG(LOWORD(pNMHDR->code), WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    UINT nCode = 0;
    if (message == WM_NOTIFY)
        nCode = ((NMHDR*)lParam)->code;
    else if (message == WM_COMMAND)
        nCode = HIWORD(wParam);
    UINT reflected = message + WM_REFLECT_BASE;
    // The control's own map is searched with the reflected message number. Id 0 is passed because
    // reflected entries match on code only.
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(reflected, nCode, 0);
    if (!e)
        return FALSE;
    LRESULT lResult = 0;
    // A null pResult gets a local, so handlers can always write a result.
    FW_MSGCALL call = {reflected, wParam, lParam, 0, nullptr, pResult ? pResult : &lResult};
    return FwDispatch(this, e, call);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep)
{
    // Children are visited in Z order, and each is sent the message before its own children.
    for (HWND h = ::GetTopWindow(m_hWnd); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        ::SendMessageA(h, message, wParam, lParam);
        if (bDeep && ::GetTopWindow(h)) {
            // The temporary is never entered in the handle map. Its handle is set for the
            // recursive call and cleared before its destructor runs, so the child is neither
            // destroyed nor detached.
            CWnd tmp;
            tmp.m_hWnd = h;
            tmp.SendMessageToDescendants(message, wParam, lParam, bDeep);
            tmp.m_hWnd = nullptr;
        }
    }
}

void CWnd::GetWindowText(CString& rString) const
{
    // One extra character is allowed for the terminator. GetWindowTextLengthA may report more than
    // is copied, so the buffer is released at the count actually returned, and a failure leaves an
    // empty string.
    int n = ::GetWindowTextLengthA(m_hWnd);
    char* p = rString.GetBuffer(n + 1);
    int got = ::GetWindowTextA(m_hWnd, p, n + 1);
    rString.ReleaseBuffer(got > 0 ? got : 0);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // The string is emptied first, so a missing item returns 0 with an empty string.
    rString.Empty();
    HWND h = ::GetDlgItem(m_hWnd, nID);
    if (!h)
        return 0;
    int n = ::GetWindowTextLengthA(h);
    char* p = rString.GetBuffer(n + 1);
    int got = ::GetWindowTextA(h, p, n + 1);
    rString.ReleaseBuffer(got > 0 ? got : 0);
    return rString.GetLength();
}

namespace {
// The style or extended style (index GWL_STYLE or GWL_EXSTYLE) with bits taken
// off and put on; nFlags, when set, go to SetWindowPos so the frame follows.
BOOL ModifyStyleBits(HWND hWnd, int index, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD old = (DWORD)::GetWindowLongPtrA(hWnd, index);
    // Example: style 0x30, with 0x10 removed and 0x40 added, gives 0x60. An unchanged value writes
    // nothing and skips SetWindowPos.
    DWORD style = (old & ~dwRemove) | dwAdd;
    if (style == old)
        return FALSE;
    ::SetWindowLongPtrA(hWnd, index, (LONG_PTR)style);
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}
} // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleBits(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleBits(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

CWnd* CWnd::GetTopLevelParent() const
{
    HWND h = m_hWnd, parent;
    // Climbs while the window is a child. A popup or top-level window stops the climb even if it
    // has an owner.
    while ((::GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD) && (parent = ::GetParent(h)) != nullptr)
        h = parent;
    return FromHandle(h);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    RECT rc, rcOwner;
    ::GetWindowRect(m_hWnd, &rc);
    // The reference for centering is the given owner, else the parent of a child window, else the
    // owner of a top-level window.
    HWND hOwner = pAlternateOwner           ? pAlternateOwner->m_hWnd
                  : (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd)
                                            : ::GetWindow(m_hWnd, GW_OWNER);
    // A missing, hidden or minimized reference falls back to the work area of the primary monitor.
    if (hOwner && ::IsWindowVisible(hOwner) && !::IsIconic(hOwner)) {
        ::GetWindowRect(hOwner, &rcOwner);
    } else {
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcOwner, 0);
        hOwner = nullptr;
    }
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // Computes the top-left corner that gives equal margins: a 200-wide window over an owner
    // spanning x 100 to 900 goes to x 400.
    POINT pt = {(rcOwner.left + rcOwner.right - w) / 2, (rcOwner.top + rcOwner.bottom - h) / 2};
    // A child window is placed in its parent's client coordinates.
    if (GetStyle() & WS_CHILD)
        ::ScreenToClient(::GetParent(m_hWnd), &pt);
    ::SetWindowPos(m_hWnd, nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, SafeHmenu(pMenu)); }
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

int CWnd::MessageBox(const char* pszText, const char* pszCaption, UINT nType)
{
    CString title;
    // A null caption takes the title of the top-level window; title lives until MessageBoxA
    // returns.
    if (!pszCaption) {
        GetTopLevelParent()->GetWindowText(title);
        pszCaption = title;
    }
    return ::MessageBoxA(m_hWnd, pszText, pszCaption, nType);
}

// ---- default handlers

int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
// These default handlers pass the current message to the saved or default procedure.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnInitMenu(CMenu*) { Default(); }
void CWnd::OnSysColorChange() { Default(); }

namespace {
// The menu object owning a command id, searched in a menu tree.
CMenu* FindMenuWithItem(HMENU hMenu, UINT nID, int depth = 0)
{
    // Depth is capped at 8 nested submenus. An item that opens a submenu is searched inside
    // instead of being compared by id, and only a menu with a permanent object is returned.
    if (!hMenu || depth > 8)
        return nullptr;
    int n = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < n; ++i) {
        HMENU hSub = ::GetSubMenu(hMenu, i);
        if (hSub) {
            if (CMenu* p = FindMenuWithItem(hSub, nID, depth + 1))
                return p;
        } else if (::GetMenuItemID(hMenu, i) == nID) {
            return CMenu::FromHandlePermanent(hMenu);
        }
    }
    return nullptr;
}
} // namespace

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpmis)
{
    // A menu item is measured by the menu object that holds its id. An owner-drawn control is
    // offered the message by reflection through its dialog id. Anything left over goes to Default.
    if (lpmis && lpmis->CtlType == ODT_MENU) {
        // The window's menu bar first, then any menu object (popups opened
        // with TrackPopupMenu belong to no window).
        CMenu* pMenu = FindMenuWithItem(::GetMenu(m_hWnd), lpmis->itemID);
        if (!pMenu)
            pMenu = FwFindPermanentMenuWithItem(lpmis->itemID);
        if (pMenu) {
            pMenu->MeasureItem(lpmis);
            return;
        }
    } else if (lpmis && nIDCtl) {
        LRESULT r = 0;
        if (ReflectToControl(this, ::GetDlgItem(m_hWnd, nIDCtl), WM_MEASUREITEM, (WPARAM)nIDCtl, (LPARAM)lpmis, &r))
            return;
    }
    Default();
}

void CWnd::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpdis)
{
    if (lpdis && lpdis->CtlType == ODT_MENU) {
        // For menu items, hwndItem carries the menu handle, so the owning menu object is found
        // directly.
        CMenu* pMenu = CMenu::FromHandlePermanent((HMENU)lpdis->hwndItem);
        if (pMenu) {
            pMenu->DrawItem(lpdis);
            return;
        }
    } else if (lpdis) {
        LRESULT r = 0;
        if (ReflectToControl(this, lpdis->hwndItem, WM_DRAWITEM, (WPARAM)nIDCtl, (LPARAM)lpdis, &r))
            return;
    }
    Default();
}

LRESULT CWnd::OnMenuChar(UINT, UINT, CMenu*) { return Default(); }

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT lResult = 0;
    // A control that answers the reflected message supplies the brush as its result.
    if (ReflectCurrentMessage(this, pWnd, &lResult))
        return (HBRUSH)lResult;
    return (HBRUSH)Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    LRESULT lResult = 0;
    // A scroll bar control may handle its own scroll message; otherwise the default procedure
    // does.
    if (!ReflectCurrentMessage(this, pScrollBar, &lResult))
        Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    LRESULT lResult = 0;
    if (!ReflectCurrentMessage(this, pScrollBar, &lResult))
        Default();
}
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
