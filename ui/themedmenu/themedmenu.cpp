// The themed menu: records, conversion to owner-drawn items, item
// operations, shortcut texts, measuring, access characters, the background
// brush and popup placement.
#include "themedmenu.h"
#include "menutheme.h"
#include "menubar.h"
#include <algorithm>

namespace {
// The popup most recently passed to OnInitMenuPopup, recorded even when it is not a menu or not
// themed; OnMeasureItem searches it first for the item being measured.
HMENU g_hLastPopup = nullptr;
// A menu-bar item's record; DrawItem clears it when that item is drawn without the hot-light
// state, and the record's destructor clears it, so it never points to a deleted record.
CThemedMenuItemData* g_pPaintingBarItem = nullptr;
// Tick count of the last icon-set refresh; together with g_bRefreshedOnce it lets OnSysColorChange
// hold refreshes to one per 2000 ms. The unsigned subtraction there still gives the right
// difference across a GetTickCount wrap.
DWORD g_dwLastRefresh = 0;
BOOL g_bRefreshedOnce = FALSE;
// Id of the thread timer of a deferred refresh, 0 when none is pending, so at most one such timer
// is queued at a time.
UINT_PTR g_nPendingRefresh = 0;

// The low four bits are masked off before the comparison: 0xF063 becomes 0xF060 and falls in the
// range, 0xF145 becomes 0xF140 and still does, and 0xF150 matches the single extra value.
// MeasureByRule uses this to give such items a common width.
BOOL IsSystemCommand(UINT_PTR nID)
{
    UINT id = (UINT)nID & 0xFFF0;
    return (id >= 0xF000 && id <= 0xF140) || id == 0xF150;
}

// The menu font of the non-client metrics, bold when asked.
BOOL GetMenuFont(LOGFONTA& lf, BOOL bBold)
{
    // With no cached metrics, lf is left untouched and FALSE is returned; the measure lambda then
    // leaves the item's width and height at zero.
    const NONCLIENTMETRICSA* ncm = GetMenuSettings().pMetrics;
    if (!ncm)
        return FALSE;
    lf = ncm->lfMenuFont;
    if (bBold)
        lf.lfWeight = FW_BOLD;
    return TRUE;
}

} // namespace

// ---------------------------------------------------------------- records

CThemedMenuItemData::CThemedMenuItemData()
    : m_nTitleFlags(0), m_nFlags(0), m_nID(0), m_bInUse(FALSE), m_pIcons(nullptr), m_nImageIndex(-1)
{
}

// The global pointer is cleared before the record goes; SetImage(nullptr, -1) then drops the
// record's reference to its icon set.
CThemedMenuItemData::~CThemedMenuItemData()
{
    if (g_pPaintingBarItem == this)
        g_pPaintingBarItem = nullptr;
    SetImage(nullptr, -1);
}

// The new set gains its reference before the old one loses its own, so assigning the set the
// record already holds never lets its count fall to zero in between. Without a set the index is
// forced to -1.
void CThemedMenuItemData::SetImage(CThemedMenuIcons* pIcons, int nImageIndex)
{
    if (pIcons)
        pIcons->AddRef();
    CThemedMenuIcons::Release(m_pIcons);
    m_pIcons = pIcons;
    m_nImageIndex = pIcons ? nImageIndex : -1;
}

// Builds the lParam that GetKeyNameTextA expects: the scan code from MapVirtualKeyA (map type 0,
// virtual key to scan code) goes in bits 16 to 23, and bit 24 is the extended-key flag. The buffer
// holds 65 chars and 64 are offered; if the call fails, the name stays empty.
CString GetShortcutKeyName(WORD vk)
{
    LONG lParam = (LONG)(::MapVirtualKeyA(vk, 0) << 16);
    switch (vk) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        lParam |= 1 << 24; // the extended keys, not their number-pad twins
        break;
    }
    char name[65] = "";
    ::GetKeyNameTextA(lParam, name, 64);
    return CString(name);
}

// The result depends on hAccel: a popup never gets a shortcut, null gives the text before any tab,
// a text that already has a tab is kept whole, and otherwise the table's keys for m_nID are
// appended. Example: text "&Open", id 100, one entry FCONTROL|FVIRTKEY with key 'O' gives
// "&Open\tCtrl+O"; two entries for the same id are joined by ", ".
CString CThemedMenuItemData::GetString(HACCEL hAccel) const
{
    if (IsPopup())
        hAccel = nullptr;
    int tab = m_strText.Find('\t');
    if (!hAccel)
        return tab >= 0 ? m_strText.Left(tab) : m_strText;
    if (tab >= 0)
        return m_strText;
    // (HACCEL)-1 is the value the constructor gives m_hAccel and means the main frame's table;
    // without such a frame or table, the text comes back unchanged.
    if (hAccel == (HACCEL)-1) {
        CFrameWnd* pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
        if (!pFrame)
            return m_strText;
        hAccel = pFrame->m_hAccelTable;
        if (!hAccel)
            return m_strText;
    }
    // Called with a null buffer, CopyAcceleratorTableA returns the number of entries; with none,
    // there is nothing to append.
    int n = ::CopyAcceleratorTableA(hAccel, nullptr, 0);
    if (n <= 0)
        return m_strText;
    std::vector<ACCEL> table((size_t)n);
    ::CopyAcceleratorTableA(hAccel, table.data(), n);
    CString keys;
    for (const ACCEL& a : table) {
        // ACCEL::cmd holds 16 bits, so the id is compared in its low word.
        if (a.cmd != (WORD)m_nID)
            continue;
        if (!keys.IsEmpty())
            keys += ", ";
        if (a.fVirt & FALT)
            keys += "Alt+";
        if (a.fVirt & FCONTROL)
            keys += "Ctrl+";
        if (a.fVirt & FSHIFT)
            keys += "Shift+";
        // A non-virtual entry's key is a character code and is appended as it stands.
        if (a.fVirt & FVIRTKEY)
            keys += GetShortcutKeyName(a.key);
        else
            keys += (char)a.key;
    }
    if (keys.IsEmpty())
        return m_strText;
    return m_strText + "\t" + keys;
}

// ---------------------------------------------------------------- process-wide

CThemedMenuOptions& CThemedMenu::Options()
{
    // Built once, on the first call, by the lambda (a function-local static); every field not set
    // here is zero.
    static CThemedMenuOptions options = [] {
        CThemedMenuOptions o = {};
        o.titleFont.lfHeight = 16;
        o.titleFont.lfWeight = 700;
        o.titleFont.lfCharSet = DEFAULT_CHARSET;
        lstrcpyA(o.titleFont.lfFaceName, "Arial");
        o.bDimmedIcons = TRUE;
        o.bDecorateEveryPopup = TRUE;
        o.nIconDimming = 50;
        o.bShortcutText = TRUE;
        o.nPopupTransparency = 255;
        return o;
    }();
    return options;
}

// Returns the previous setting so that a caller can restore it.
BOOL CThemedMenu::SetDimmedIcons(BOOL bOn)
{
    BOOL bOld = Options().bDimmedIcons;
    Options().bDimmedIcons = bOn;
    return bOld;
}

BOOL CThemedMenu::GetDimmedIcons() { return Options().bDimmedIcons; }

// -1 when no theme is current.
int CThemedMenu::GetThemeId()
{
    CMenuTheme* p = GetCurrentTheme();
    return p ? p->m_nId : -1;
}

// These accessors work on the namespace-scope state, which all menus of the process share.
HMENU CThemedMenu::GetLastPopup() { return g_hLastPopup; }
void CThemedMenu::SetLastPopup(HMENU hMenu) { g_hLastPopup = hMenu; }
CThemedMenuItemData* CThemedMenu::GetPaintingBarItem() { return g_pPaintingBarItem; }
void CThemedMenu::SetPaintingBarItem(CThemedMenuItemData* pData) { g_pPaintingBarItem = pData; }

// Only objects permanently attached and of the themed class are found; a temporary CMenu wrapper
// or another class gives null, and so does a null handle.
CThemedMenu* CThemedMenu::FromHandleThemed(HMENU hMenu)
{
    return hMenu ? dynamic_cast<CThemedMenu*>(CMenu::FromHandlePermanent(hMenu)) : nullptr;
}

// ---------------------------------------------------------------- the menu

CThemedMenu::CThemedMenu(HMENU hParent)
    : m_nIconWidth(16), m_nIconHeight(15), m_hOwner(nullptr), m_crBitmapBackground(0xFF000000), m_pOwnIcons(nullptr),
      m_bIconsShared(FALSE), m_hParentMenu(hParent), m_bPopup(TRUE), m_nOpenPopups(0), m_hAccel((HACCEL)-1)
{
}

// Destroys the handle together with the objects; a menu whose handle a live window still holds
// must call ForgetHandles first, as the frame does.
CThemedMenu::~CThemedMenu() { DestroyMenu(); }

// Range-checked: a position outside the records gives null.
CThemedMenuItemData* CThemedMenu::GetRecord(int nPos) const
{
    if (nPos < 0 || nPos >= (int)m_items.size())
        return nullptr;
    return m_items[(size_t)nPos];
}

// Null when shortcut texts are switched off, so GetString then returns the text without its tab
// part.
HACCEL CThemedMenu::GetShortcutTable() const { return Options().bShortcutText ? m_hAccel : nullptr; }

namespace {
// Deletes the records and the sub-menu objects of a menu; with bForget the
// handles are left to whoever destroys the menu handle itself.
void FreeTree(CThemedMenu* pMenu, BOOL bForget)
{
    // Entries are popped from the back, so the vector shrinks on every pass, even when no object
    // is found for a handle.
    while (!pMenu->m_subMenus.empty()) {
        HMENU hSub = pMenu->m_subMenus.back();
        pMenu->m_subMenus.pop_back();
        CThemedMenu* pSub = CThemedMenu::FromHandleThemed(hSub);
        if (!pSub)
            continue;
        // A sub-menu still held by this menu goes with this menu's handle.
        BOOL bHeld = bForget;
        // Skipped entirely with bForget; otherwise the loop stops at the first position that still
        // holds hSub.
        for (int i = 0, n = ::GetMenuItemCount(pMenu->m_hMenu); !bHeld && i < n; ++i)
            if (::GetSubMenu(pMenu->m_hMenu, i) == hSub)
                bHeld = TRUE;
        // A sub-menu still held only lets go of its handle, because destroying the parent's handle
        // destroys the sub-menus it holds; a sub-menu no longer held is destroyed through its own
        // destructor.
        if (bHeld)
            pSub->ForgetHandles();
        delete pSub;
    }
    // Records are deleted only after the sub-menu objects, which may still read them while they
    // are freed.
    while (!pMenu->m_items.empty()) {
        delete pMenu->m_items.back();
        pMenu->m_items.pop_back();
    }
    // The icons are deleted only when they are not shared; the pointer is cleared either way.
    if (pMenu->m_pOwnIcons && !pMenu->m_bIconsShared)
        delete pMenu->m_pOwnIcons;
    pMenu->m_pOwnIcons = nullptr;
}
} // namespace

// Objects first, then the handle.
BOOL CThemedMenu::DestroyMenu()
{
    FreeTree(this, FALSE);
    return CMenu::DestroyMenu();
}

// Frees the objects but leaves the handle alive; Detach makes this object stop owning it.
void CThemedMenu::ForgetHandles()
{
    FreeTree(this, TRUE);
    Detach();
}

// The resource module is tried first, then the executable. When a handle loads but cannot be taken
// over, it is destroyed here so that it does not leak.
BOOL CThemedMenu::LoadMenu(const char* pszResource)
{
    HMENU h = ::LoadMenuA(AfxGetResourceHandle(), pszResource);
    if (!h)
        h = ::LoadMenuA(::GetModuleHandleA(nullptr), pszResource);
    if (!h)
        return FALSE;
    if (LoadMenu(h))
        return TRUE;
    ::DestroyMenu(h);
    return FALSE;
}

// Refuses a handle that another permanent object already wraps, and refuses to load while this
// object holds a handle. Each sub-menu not yet wrapped gets its own object, known afterwards only
// by its handle in m_subMenus and found through FromHandleThemed; conversion runs after the
// children are loaded.
BOOL CThemedMenu::LoadMenu(HMENU hMenu)
{
    if (!::IsMenu(hMenu) || m_hMenu || CMenu::FromHandlePermanent(hMenu))
        return FALSE;
    if (!Attach(hMenu))
        return FALSE;
    m_bPopup = FALSE;
    for (int i = 0, n = ::GetMenuItemCount(hMenu); i < n; ++i) {
        HMENU hSub = ::GetSubMenu(hMenu, i);
        if (!hSub || CMenu::FromHandlePermanent(hSub))
            continue;
        CThemedMenu* pSub = new CThemedMenu(hMenu);
        m_subMenus.push_back(hSub);
        pSub->LoadMenu(hSub);
        // The nested LoadMenu set the child's m_bPopup to FALSE; it is set back here because a
        // child is always a popup.
        pSub->m_bPopup = TRUE;
    }
    ConvertToOwnerDraw();
    return TRUE;
}

// Takes the first unused record with the id and marks it used, so two items with the same id end
// up with two different records.
CThemedMenuItemData* CThemedMenu::TakeRecord(UINT_PTR nID)
{
    for (CThemedMenuItemData* p : m_items)
        if (!p->m_bInUse && p->m_nID == nID) {
            p->m_bInUse = TRUE;
            return p;
        }
    return nullptr;
}

// The record is not put into m_items here; the caller places it. A bitmap item keeps no text and
// is not modified. For an owner-drawn item, the pointer goes as the item data; for any other item,
// the text with its shortcut goes.
CThemedMenuItemData* CThemedMenu::NewRecord(int nPos, UINT nFlags, UINT_PTR nID, const CString& strText)
{
    CThemedMenuItemData* p = new CThemedMenuItemData;
    p->m_nFlags = nFlags;
    p->m_nID = nID;
    p->m_bInUse = TRUE;
    if (!(nFlags & MF_BITMAP))
        p->m_strText = strText;
    if (nFlags & MF_POPUP) {
        if (CThemedMenu* pSub = FromHandleThemed((HMENU)nID))
            pSub->m_hParentMenu = m_hMenu;
    }
    // MF_BYPOSITION is forced on, so nPos is read as a position.
    UINT f = (nFlags & ~MF_BYPOSITION) | MF_BYPOSITION;
    if (nFlags & MF_OWNERDRAW)
        ::ModifyMenuA(m_hMenu, (UINT)nPos, f, nID, (LPCSTR)p);
    else if (nFlags & MF_BITMAP) {
    } else if (nFlags & MF_SEPARATOR)
        ::ModifyMenuA(m_hMenu, (UINT)nPos, f, nID, nullptr);
    else
        ::ModifyMenuA(m_hMenu, (UINT)nPos, f, nID, p->GetString(GetShortcutTable()));
    return p;
}

// Rebuilds m_items so that m_items[i] is the record of the item at position i. Every record is
// first marked unused; each item then takes back an unused record with its id or gets a new one,
// and the records left unused are deleted. Runs after LoadMenu, at popup preparation and whenever
// FindAccessKey finds the counts differ.
void CThemedMenu::ConvertToOwnerDraw()
{
    for (CThemedMenuItemData* p : m_items)
        p->m_bInUse = FALSE;
    std::vector<CThemedMenuItemData*> list;
    for (int pos = 0; pos < (int)::GetMenuItemCount(m_hMenu); ++pos) {
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_STATE | MIIM_ID | MIIM_FTYPE | MIIM_SUBMENU;
        // A failed read ends the pass, so the items after it get no record.
        if (!::GetMenuItemInfoA(m_hMenu, (UINT)pos, TRUE, &mii))
            break;
        UINT state = ::GetMenuState(m_hMenu, (UINT)pos, MF_BYPOSITION);
        if (state == (UINT)-1)
            break;
        // A sub-menu item's state carries its item count in bits 8 to 15.
        if (mii.hSubMenu)
            state &= 0xFF;
        // Unless the state already has bit 0x2000, bit 0x4000 of fType is merged in, and bit
        // 0x2000 of fType as well, except for bitmap items.
        if (!(state & 0x2000)) {
            state |= mii.fType & 0x4000;
            if (!(mii.fType & MFT_BITMAP))
                state |= mii.fType & 0x2000;
        }
        CThemedMenuItemData* p = nullptr;
        // A bitmap item is never modified; it only keeps or gets a record carrying its state.
        if (mii.fType & MFT_BITMAP) {
            p = TakeRecord(mii.wID);
            if (!p) {
                p = new CThemedMenuItemData;
                p->m_nFlags = state;
                p->m_nID = mii.wID;
                p->m_bInUse = TRUE;
            }
        } else if (mii.hSubMenu) {
            // A sub-menu item's id is its sub-menu's handle, the same convention FindRecord and
            // NewRecord follow.
            UINT_PTR id = (UINT_PTR)mii.hSubMenu;
            CString text;
            GetMenuString((UINT)pos, text, MF_BYPOSITION);
            p = TakeRecord(id);
            if (p) {
                // An empty text does not overwrite the stored one, which stays as it was.
                if (!text.IsEmpty())
                    p->m_strText = text;
                if (!(mii.fType & MFT_OWNERDRAW))
                    ::ModifyMenuA(m_hMenu, (UINT)pos, MF_BYPOSITION | (p->m_nFlags & ~MF_BYPOSITION), id, (LPCSTR)p);
            } else {
                p = NewRecord(pos, (state & ~0xA00u) | 0x510, id, text);
            }
            // The parent link is set again, so that popup bookkeeping follows the menu that holds
            // the sub-menu now.
            CThemedMenu* pSub = FromHandleThemed(mii.hSubMenu);
            if (pSub && pSub->m_hParentMenu != m_hMenu)
                pSub->m_hParentMenu = m_hMenu;
        } else if (mii.fType & MFT_SEPARATOR) {
            UINT flags = state | 0x500;
            // All separators have id 0, so they take back the unused id-0 records in order.
            p = TakeRecord(0);
            if (p) {
                p->m_nFlags = flags;
                ::ModifyMenuA(m_hMenu, (UINT)pos, flags, 0, (LPCSTR)p);
            } else {
                p = NewRecord(pos, flags, 0, CString());
            }
        } else {
            UINT flags = state | 0x500;
            CString text;
            GetMenuString((UINT)pos, text, MF_BYPOSITION);
            p = TakeRecord(mii.wID);
            if (p) {
                p->m_nFlags = flags;
                if (!text.IsEmpty())
                    p->m_strText = text;
                ::ModifyMenuA(m_hMenu, (UINT)pos, flags, mii.wID, (LPCSTR)p);
            } else {
                p = NewRecord(pos, flags, mii.wID, text);
            }
        }
        list.push_back(p);
    }
    // Every record in list is in use, so the only ones deleted here are those that no item took
    // back.
    for (CThemedMenuItemData* p : m_items)
        if (!p->m_bInUse)
            delete p;
    m_items = list;
}

// Walks the tree depth-first in position order and returns the first match: a sub-menu item
// matches by its handle value, a command by its id. Only positions that have a record can match,
// and the owner and position are reported when asked for.
CThemedMenuItemData* CThemedMenu::FindRecord(UINT_PTR nID, CThemedMenu** ppOwner, int* pPos)
{
    for (int pos = 0, n = ::GetMenuItemCount(m_hMenu); pos < n; ++pos) {
        HMENU hSub = ::GetSubMenu(m_hMenu, pos);
        if (hSub) {
            if ((UINT_PTR)hSub == nID && pos < (int)m_items.size()) {
                if (ppOwner)
                    *ppOwner = this;
                if (pPos)
                    *pPos = pos;
                return m_items[(size_t)pos];
            }
            if (CThemedMenu* pSub = FromHandleThemed(hSub))
                if (CThemedMenuItemData* p = pSub->FindRecord(nID, ppOwner, pPos))
                    return p;
        } else if (::GetMenuItemID(m_hMenu, pos) == (UINT)nID && pos < (int)m_items.size()) {
            if (ppOwner)
                *ppOwner = this;
            if (pPos)
                *pPos = pos;
            return m_items[(size_t)pos];
        }
    }
    return nullptr;
}

// By command, the item is first located in the whole tree and then changed by position in the menu
// that holds it. The item is set to the new text as a string item, then turned back into an
// owner-drawn item with the record as its data.
BOOL CThemedMenu::SetItemText(UINT nItem, CString strText, UINT nFlags)
{
    if (!(nFlags & MF_BYPOSITION)) {
        CThemedMenu* pOwner = nullptr;
        int pos = -1;
        if (!FindRecord(nItem, &pOwner, &pos))
            return FALSE;
        return pOwner->SetItemText((UINT)pos, strText, MF_BYPOSITION);
    }
    CThemedMenuItemData* p = GetRecord((int)nItem);
    if (!p)
        return FALSE;
    p->m_strText = strText;
    UINT state = ::GetMenuState(m_hMenu, nItem, MF_BYPOSITION);
    // The same masking of the count bits as in ConvertToOwnerDraw.
    if (::GetSubMenu(m_hMenu, (int)nItem))
        state &= 0xFF;
    // The 0x904 bits are cleared from the state before it is reused for both ModifyMenuA calls.
    UINT keep = state & ~0x904u;
    if (!::ModifyMenuA(m_hMenu, nItem, keep | MF_BYPOSITION, p->m_nID, strText))
        return FALSE;
    return ::ModifyMenuA(m_hMenu, nItem, keep | MF_BYPOSITION | MF_OWNERDRAW, p->m_nID, (LPCSTR)p);
}

// The text comes from the record, with its shortcut according to the table, not from the system's
// string.
BOOL CThemedMenu::GetMenuText(UINT nItem, CString& strText, UINT nFlags)
{
    if (!(nFlags & MF_BYPOSITION)) {
        CThemedMenu* pOwner = nullptr;
        int pos = -1;
        if (!FindRecord(nItem, &pOwner, &pos))
            return FALSE;
        return pOwner->GetMenuText((UINT)pos, strText, MF_BYPOSITION);
    }
    CThemedMenuItemData* p = GetRecord((int)nItem);
    if (!p)
        return FALSE;
    strText = p->GetString(GetShortcutTable());
    return TRUE;
}

// A command that is not found in the tree is passed to CMenu unchanged. By position, the
// sub-menu's object is deleted only when this menu loaded it (it is listed in m_subMenus).
BOOL CThemedMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    if (!(nFlags & MF_BYPOSITION)) {
        CThemedMenu* pOwner = nullptr;
        int pos = -1;
        if (!FindRecord(nPosition, &pOwner, &pos))
            return CMenu::DeleteMenu(nPosition, nFlags);
        return pOwner->DeleteMenu((UINT)pos, MF_BYPOSITION);
    }
    int pos = (int)nPosition;
    HMENU hSub = ::GetSubMenu(m_hMenu, pos);
    if (hSub) {
        auto it = std::find(m_subMenus.begin(), m_subMenus.end(), hSub);
        BOOL bOwned = it != m_subMenus.end();
        // Every entry of that handle is erased from the list.
        m_subMenus.erase(std::remove(m_subMenus.begin(), m_subMenus.end(), hSub), m_subMenus.end());
        if (bOwned) {
            // The system destroys the sub-menu's handle with the item.
            if (CThemedMenu* pSub = FromHandleThemed(hSub)) {
                pSub->ForgetHandles();
                delete pSub;
            }
        }
    }
    // Only the record of the item that goes: another item may share its id.
    if (pos >= 0 && pos < (int)m_items.size()) {
        delete m_items[(size_t)pos];
        m_items.erase(m_items.begin() + pos);
    }
    return CMenu::DeleteMenu(nPosition, MF_BYPOSITION);
}

// Sub-menu items are refused, since their id is their handle. The record's id changes before the
// item does, so a later FindRecord by the new id finds the item.
BOOL CThemedMenu::ChangeItemCommand(UINT nOldID, UINT nNewID)
{
    CThemedMenu* pOwner = nullptr;
    int pos = -1;
    CThemedMenuItemData* p = FindRecord(nOldID, &pOwner, &pos);
    if (!p || p->IsPopup())
        return FALSE;
    p->m_nID = nNewID;
    UINT state = ::GetMenuState(pOwner->m_hMenu, (UINT)pos, MF_BYPOSITION) & ~0x904u;
    return ::ModifyMenuA(pOwner->m_hMenu, (UINT)pos, state | MF_BYPOSITION | MF_OWNERDRAW, nNewID, (LPCSTR)p);
}

// An id of 0 turns the item into a separator, whatever the flags, keeping only MF_BYPOSITION. The
// record is pushed at the end to match the new last position; the item is appended as a plain item
// and then made owner-drawn with the record as its data.
BOOL CThemedMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, const char* pszText, int nIconIndex)
{
    (void)nIconIndex; // no image list: the item gets no image
    if (nIDNewItem == 0)
        nFlags = (nFlags & MF_BYPOSITION) | MF_SEPARATOR | MF_OWNERDRAW;
    else
        nFlags |= MF_OWNERDRAW;
    if (nFlags & MF_POPUP) {
        if (CThemedMenu* pSub = FromHandleThemed((HMENU)nIDNewItem))
            pSub->m_hParentMenu = m_hMenu;
    }
    CThemedMenuItemData* p = new CThemedMenuItemData;
    p->m_strText = pszText ? pszText : "";
    p->m_nFlags = nFlags | MF_BYPOSITION;
    p->m_nID = nIDNewItem;
    p->m_bInUse = TRUE;
    m_items.push_back(p);
    UINT plain = nFlags & ~(UINT)(MF_OWNERDRAW | MF_BYPOSITION);
    if (!::AppendMenuA(m_hMenu, plain, nIDNewItem, (plain & MF_SEPARATOR) ? nullptr : p->m_strText.GetString()))
        return FALSE;
    UINT last = (UINT)::GetMenuItemCount(m_hMenu) - 1;
    return ::ModifyMenuA(m_hMenu, last, (nFlags & ~(UINT)MF_BYPOSITION) | MF_BYPOSITION, nIDNewItem, (LPCSTR)p);
}

// The icon extracted here is destroyed once SetItemIcon returns; the +1 and -1 calls bracket its
// lifetime.
BOOL CThemedMenu::SetItemImage(UINT nID, CImageList* pImageList, int nImage)
{
    if (!pImageList || !pImageList->m_hImageList || nImage < 0)
        return FALSE;
    HICON hIcon = pImageList->ExtractIcon(nImage);
    if (!hIcon)
        return FALSE;
    FwCountGdiObject(1);
    int cx = 0, cy = 0;
    pImageList->GetIconSize(&cx, &cy);
    BOOL bSet = SetItemIcon(nID, hIcon, CSize(cx, cy));
    ::DestroyIcon(hIcon);
    FwCountGdiObject(-1);
    return bSet;
}

// GetIconInfo creates the colour and mask bitmaps, which are deleted here; the size is taken from
// the colour bitmap before it goes.
BOOL CThemedMenu::SetItemIcon(UINT nID, HICON hIcon)
{
    ICONINFO ii = {};
    if (!hIcon || !::GetIconInfo(hIcon, &ii))
        return FALSE;
    BITMAP bm = {};
    BOOL bKnown = ii.hbmColor && ::GetObjectA(ii.hbmColor, sizeof(bm), &bm);
    if (ii.hbmColor)
        ::DeleteObject(ii.hbmColor);
    if (ii.hbmMask)
        ::DeleteObject(ii.hbmMask);
    // A monochrome icon has no colour bitmap: the image lists here hold
    // colour images only.
    return bKnown && SetItemIcon(nID, hIcon, CSize(bm.bmWidth, bm.bmHeight));
}

// Chooses the set: first one that already holds an image for nID, else one with the same icon
// size, else a new set taking m_crBitmapBackground as its transparent colour, which joins the
// process list only when the add succeeds. Returns TRUE only when a record for nID exists.
template <class TAdd>
BOOL CThemedMenu::SetItemIconBy(UINT nID, CSize size, TAdd add)
{
    std::vector<CThemedMenuIcons*>& sets = CThemedMenuIcons::List();
    CThemedMenuBitmaps* pSet = nullptr;
    for (CThemedMenuIcons* p : sets) {
        CThemedMenuBitmaps* pb = dynamic_cast<CThemedMenuBitmaps*>(p);
        if (pb && pb->FindIndex(nID) >= 0) {
            pSet = pb;
            break;
        }
    }
    if (!pSet) {
        for (CThemedMenuIcons* p : sets) {
            CThemedMenuBitmaps* pb = dynamic_cast<CThemedMenuBitmaps*>(p);
            if (pb && pb->GetIconSize() == size) {
                pSet = pb;
                break;
            }
        }
    }
    int index = -1;
    if (pSet) {
        index = add(pSet);
    } else {
        pSet = new CThemedMenuBitmaps;
        pSet->m_crTransparent = m_crBitmapBackground;
        index = add(pSet);
        if (index < 0)
            delete pSet;
        else
            sets.push_back(pSet);
    }
    if (index < 0)
        return FALSE;
    // The extra reference keeps pSet alive through SetImage, which releases the record's old set,
    // and that may be pSet itself.
    pSet->AddRef();
    CThemedMenuItemData* pRecord = FindRecord(nID);
    if (pRecord)
        pRecord->SetImage(pSet, index);
    CThemedMenuIcons::Release(pSet);
    return pRecord != nullptr;
}

BOOL CThemedMenu::SetItemIcon(UINT nID, HICON hIcon, CSize size)
{
    return SetItemIconBy(nID, size, [&](CThemedMenuBitmaps* pSet) { return pSet->AddIcon(hIcon, nID); });
}

// No set is touched when the icon group resource is absent; the image is always added at 16x16.
BOOL CThemedMenu::SetItemIcon(UINT nID, HINSTANCE hModule, UINT nIconId)
{
    if (!::FindResourceA(hModule, MAKEINTRESOURCEA(nIconId), RT_GROUP_ICON))
        return FALSE;
    return SetItemIconBy(nID, CSize(16, 16), [&](CThemedMenuBitmaps* pSet) {
        return pSet->AddIconResource(hModule, nIconId, CSize(16, 16), nID);
    });
}

// ---------------------------------------------------------------- popups

void CThemedMenu::RedrawBarItem()
{
    // m_rectBarItem is in screen coordinates: it is grown 10 px right and down, mapped into the
    // owner window and invalidated with RDW_FRAME, since the bar lies in the non-client area.
    // Nothing is done for an empty rectangle or a window that is gone.
    if (m_rectBarItem.IsRectEmpty() || !::IsWindow(m_hOwner))
        return;
    CRect r(m_rectBarItem);
    r.right += 10;
    r.bottom += 10;
    ::MapWindowPoints(nullptr, m_hOwner, (LPPOINT)&r, 2);
    ::RedrawWindow(m_hOwner, &r, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

// Records the popup even when it is not themed, then sets the popup's owner and converts its
// items.
void CThemedMenu::OnInitMenuPopup(HWND hOwner, HMENU hPopup, UINT, BOOL)
{
    SetLastPopup(hPopup);
    if (!::IsMenu(hPopup))
        return;
    CThemedMenu* p = FromHandleThemed(hPopup);
    if (!p)
        return;
    p->m_hOwner = hOwner;
    p->PrepareOwnerDraw();
    // Its window is made next, unless the system made it already.
    if (!CThemedMenuHook::IsShown(hPopup))
        CThemedMenuHook::AwaitMenuWindow();
    CThemedMenu* pParent = FromHandleThemed(p->m_hParentMenu);
    if (!pParent)
        return;
    // The post-increment makes only the first open child of a bar menu (m_bPopup FALSE) redraw the
    // bar item; later children only raise the count.
    if (pParent->m_nOpenPopups++ == 0 && !pParent->m_bPopup) {
        if (!pParent->m_hOwner)
            pParent->m_hOwner = hOwner;
        pParent->RedrawBarItem();
    }
}

// Only themed popups get the closing bookkeeping.
void CThemedMenu::OnUnInitMenuPopup(HMENU hPopup)
{
    if (CThemedMenu* p = FromHandleThemed(hPopup))
        p->OnUnInitPopupMenu();
}

// The three ids are shifted by one while the popup is open; OnUnInitPopupMenu shifts them back.
// ChangeItemCommand returns FALSE when an id is absent, so menus without these items are left as
// they are.
void CThemedMenu::PrepareOwnerDraw()
{
    m_bPopup = TRUE;
    ConvertToOwnerDraw();
    if (GetWindowsClass() >= WINCLASS_XP) {
        // The system paints no glyph of its own for ids it does not know.
        ChangeItemCommand(SC_RESTORE, SC_RESTORE + 1);
        ChangeItemCommand(SC_CLOSE, SC_CLOSE + 1);
        ChangeItemCommand(SC_MINIMIZE, SC_MINIMIZE + 1);
    }
}

// Once the close item has its id back, SWP_FRAMECHANGED makes the owner's frame recomputed and
// redrawn. The parent's count is then lowered, never below zero; a popup parent stops there with
// FALSE, while a bar parent has its count reset to 0, its item redrawn, and TRUE returned.
BOOL CThemedMenu::OnUnInitPopupMenu()
{
    if (GetWindowsClass() >= WINCLASS_XP) {
        ChangeItemCommand(SC_MINIMIZE + 1, SC_MINIMIZE);
        ChangeItemCommand(SC_RESTORE + 1, SC_RESTORE);
        if (ChangeItemCommand(SC_CLOSE + 1, SC_CLOSE) && ::IsWindow(m_hOwner))
            ::SetWindowPos(m_hOwner, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    }
    CThemedMenu* pParent = FromHandleThemed(m_hParentMenu);
    if (!pParent)
        return FALSE;
    if (pParent->m_nOpenPopups > 0)
        --pParent->m_nOpenPopups;
    if (pParent->m_bPopup)
        return FALSE;
    pParent->m_nOpenPopups = 0;
    pParent->RedrawBarItem();
    return TRUE;
}

// ---------------------------------------------------------------- drawing

void CThemedMenu::DrawItem(LPDRAWITEMSTRUCT lpdis)
{
    // Only menu items are drawn. A menu with a parent always draws popup items; a top-level menu
    // draws bar items while m_bPopup is FALSE.
    if (!lpdis || lpdis->CtlType != ODT_MENU)
        return;
    if (m_hParentMenu) {
        DrawByPainter(lpdis, FALSE);
        return;
    }
    if (!m_bPopup && g_pPaintingBarItem && (CThemedMenuItemData*)lpdis->itemData == g_pPaintingBarItem &&
        !(lpdis->itemState & ODS_HOTLIGHT))
        g_pPaintingBarItem = nullptr;
    DrawByPainter(lpdis, !m_bPopup);
}

// The theme's member-function pointer is called on this menu; without a theme or a function,
// nothing is drawn.
void CThemedMenu::DrawByPainter(LPDRAWITEMSTRUCT lpdis, BOOL bBar)
{
    CMenuTheme* pTheme = GetCurrentTheme();
    if (pTheme && pTheme->m_pfnDrawItem)
        (this->*pTheme->m_pfnDrawItem)(lpdis, bBar);
}

void CThemedMenu::DrawMenuTitle(LPDRAWITEMSTRUCT lpdis)
{
    CMenuTheme* pTheme = GetCurrentTheme();
    if (pTheme && pTheme->m_pfnDrawTitle)
        (this->*pTheme->m_pfnDrawTitle)(lpdis);
}

// The whole client area is filled with COLOR_MENUBAR under flat menus and with COLOR_MENU
// otherwise; TRUE reports the background as erased.
BOOL CThemedMenu::EraseBkgnd(HWND hWnd, HDC hDC)
{
    CRect r;
    ::GetClientRect(hWnd, &r);
    CDC* pDC = CDC::FromHandle(hDC);
    pDC->FillSolidRect(&r, ::GetSysColor(IsFlatMenu() ? COLOR_MENUBAR : COLOR_MENU));
    return TRUE;
}

// ---------------------------------------------------------------- measuring

void CThemedMenu::MeasureItem(LPMEASUREITEMSTRUCT lpmis)
{
    // An item this menu knows (found by id in the tree, or by its data among the own records) is a
    // bar item when this is a top-level non-popup menu. Any other item counts as a bar item when
    // this menu or its parent is a bar; otherwise the parent measures it.
    if (!lpmis || lpmis->CtlType != ODT_MENU)
        return;
    CMenuTheme* pTheme = GetCurrentTheme();
    if (!pTheme || !pTheme->m_pfnMeasureItem)
        return;
    BOOL bHasRecord = FindRecord(lpmis->itemID) != nullptr;
    if (!bHasRecord)
        for (CThemedMenuItemData* p : m_items)
            if ((ULONG_PTR)p == lpmis->itemData)
                bHasRecord = TRUE;
    BOOL bBar;
    if (bHasRecord) {
        bBar = !m_hParentMenu && !m_bPopup;
    } else {
        CThemedMenu* pParent = FromHandleThemed(m_hParentMenu);
        bBar = (!m_hParentMenu && !m_bPopup) || (pParent && !pParent->m_bPopup);
        if (!bBar && pParent) {
            pParent->MeasureItem(lpmis);
            return;
        }
    }
    (this->*pTheme->m_pfnMeasureItem)(lpmis, bBar);
}

void CThemedMenu::MeasureItemClassic(LPMEASUREITEMSTRUCT lpmis, BOOL bBarItem)
{
    MeasureByRule(lpmis, bBarItem, FALSE);
}
void CThemedMenu::MeasureItemXP(LPMEASUREITEMSTRUCT lpmis, BOOL bBarItem) { MeasureByRule(lpmis, bBarItem, TRUE); }

namespace {
// A zero size comes back without a measuring DC.
SIZE TextSize(const LOGFONTA& lf, const CString& text)
{
    SIZE size = {0, 0};
    HDC hDC = GetMeasureDC();
    HFONT hFont = GetThemedFont(lf);
    if (!hDC)
        return size;
    // The measuring DC is this layer's own: the font stays selected for the
    // next item, which mostly has the same (every selection of a font costs
    // the display driver a look at its settings).
    if (hFont && ::GetCurrentObject(hDC, OBJ_FONT) != hFont)
        ::SelectObject(hDC, hFont);
    ::GetTextExtentPoint32A(hDC, text, text.GetLength(), &size);
    // An empty text has no width but takes the font's height, so such items still get a line.
    if (text.IsEmpty()) {
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(hDC, &tm);
        size.cy = tm.tmHeight;
    }
    return size;
}
} // namespace

void CThemedMenu::MeasureByRule(LPMEASUREITEMSTRUCT lpmis, BOOL bBarItem, BOOL bXP)
{
    // The record is the item's data: one of this menu's, or, for the item
    // that opens this menu, one of the parent's.
    CThemedMenuItemData* pRecord = nullptr;
    const std::vector<CThemedMenuItemData*>* pList = &m_items;
    size_t index = 0;
    CThemedMenu* pParent = FromHandleThemed(m_hParentMenu);
    // The own records and then the parent's; without a parent, the second entry is null and the
    // inner loop skips it.
    for (const std::vector<CThemedMenuItemData*>* list : {&m_items, pParent ? &pParent->m_items : nullptr}) {
        for (size_t i = 0; list && !pRecord && i < list->size(); ++i)
            if ((ULONG_PTR)(*list)[i] == lpmis->itemData) {
                pRecord = (*list)[i];
                pList = list;
                index = i;
            }
    }
    // Fallback by id: when another menu holds the item, that menu measures it, so that the list
    // and index below refer to the menu that holds it.
    if (!pRecord) {
        int pos = -1;
        CThemedMenu* pOwner = nullptr;
        pRecord = FindRecord(lpmis->itemID, &pOwner, &pos);
        if (pRecord && pOwner != this) {
            pOwner->MeasureByRule(lpmis, bBarItem, bXP);
            return;
        }
        if (!pRecord)
            return;
        index = (size_t)pos;
    }
    auto measure = [&](CThemedMenuItemData* r, UINT& width, UINT& height) {
        int cyMenu = GetMenuSettings().cyMenu;
        // A vertical title's width is the larger of the image width and the text height, minus
        // cxMenuCheck except under Wine; its height is 0. A horizontal title adds the widths,
        // takes the larger height and adds 8 with TITLE_LINE. Example: image 16+4=20 and text
        // height 18 give 20 before the adjustments.
        if (r->IsSeparator() && (r->m_nTitleFlags & TITLE_ITEM)) {
            SIZE text = TextSize(Options().titleFont, r->GetString(GetShortcutTable()));
            CSize image(0, 0);
            if (r->m_nImageIndex >= 0 && r->m_pIcons) {
                image = r->m_pIcons->GetIconSize();
                image.cx += 4;
                image.cy += 4;
            }
            if (r->m_nTitleFlags & TITLE_VERTICAL) {
                int w = image.cx > text.cy ? image.cx : text.cy;
                if (!GetThemedSystemInfo().bWine)
                    w -= GetMenuSettings().cxMenuCheck;
                if (r->m_nTitleFlags & TITLE_LINE)
                    w += 8;
                else if (r->m_nTitleFlags & TITLE_ROUNDED)
                    w += 4;
                width = (UINT)w;
                height = 0;
            } else {
                width = (UINT)(image.cx + text.cx);
                int h = image.cy > text.cy ? image.cy : text.cy;
                if (r->m_nTitleFlags & TITLE_LINE)
                    h += 8;
                height = (UINT)h;
            }
            return;
        }
        // A plain separator is 3 by 3.
        if (r->IsSeparator()) {
            width = height = 3;
            return;
        }
        LOGFONTA lf;
        // The default item is measured in bold; GetMenuDefaultItem returns -1 when there is none,
        // which matches no record.
        if (!GetMenuFont(lf, (UINT)::GetMenuDefaultItem(m_hMenu, FALSE, 0) == (UINT)r->m_nID))
            return;
        CString text = r->GetString(GetShortcutTable());
        CString measured = text;
        // Replacing the tab with "nnn" makes the gap between the text and its shortcut count as
        // three n widths.
        if (bXP)
            measured.Replace("\t", "nnn");
        SIZE ts = TextSize(lf, measured);
        BOOL bAmp = text.Find('&') >= 0;
        int w, h;
        // Classic: a bar item is the text width, less half of cxMenuCheck when it has an '&'; a
        // popup item adds two icon widths and 2. The height is the larger of the icon height plus
        // 4 and cyMenu. XP popups reserve cyMenu for a sub-menu item and cyMenu/2 for a command.
        // Example: icon height 15 and cyMenu 19 give height 22, while cyMenu 24 gives 24.
        if (!bXP) {
            if (bBarItem)
                w = ts.cx - (bAmp ? GetMenuSettings().cxMenuCheck / 2 : 0);
            else
                w = ts.cx + 2 * m_nIconWidth + 2;
            h = m_nIconHeight + 4 > cyMenu ? m_nIconHeight + 4 : cyMenu;
        } else if (bBarItem) {
            w = ts.cx - (bAmp ? 6 : 0);
            h = m_nIconHeight + 2 > cyMenu ? m_nIconHeight + 2 : cyMenu;
        } else {
            w = (r->IsPopup() ? cyMenu : cyMenu / 2) + m_nIconWidth + ts.cx + 6;
            h = m_nIconHeight + 8 < cyMenu ? cyMenu : m_nIconHeight + 7;
        }
        // The item is never lower than its text.
        if (h < ts.cy)
            h = ts.cy;
        width = (UINT)w;
        height = (UINT)h;
    };
    UINT w = 0, h = 0;
    measure(pRecord, w, h);
    // A system command item takes the width of the first later item with a non-zero id, when that
    // is wider (items with id 0 are skipped), and its height is fixed at cyMenu.
    if (IsSystemCommand(pRecord->m_nID) && !pRecord->IsPopup() && !pRecord->IsSeparator()) {
        for (size_t i = index + 1; i < pList->size(); ++i) {
            if ((*pList)[i]->m_nID == 0)
                continue;
            UINT w2 = 0, h2 = 0;
            measure((*pList)[i], w2, h2);
            if (w2 > w)
                w = w2;
            break;
        }
        h = (UINT)GetMenuSettings().cyMenu;
    }
    lpmis->itemWidth = w;
    lpmis->itemHeight = h;
}

// Searches depth-first, recursing into each sub-menu at its position. With pData, the item's data
// must match too, so that duplicate ids in one tree resolve to the right item. The CMenu returned
// may be a temporary wrapper, which callers test with FromHandleThemed.
CMenu* CThemedMenu::FindMenuOfItem(HMENU hMenu, UINT nID, CThemedMenuItemData* pData)
{
    if (!::IsMenu(hMenu))
        return nullptr;
    for (int i = 0, n = ::GetMenuItemCount(hMenu); i < n; ++i) {
        HMENU hSub = ::GetSubMenu(hMenu, i);
        if (hSub) {
            if (CMenu* p = FindMenuOfItem(hSub, nID, pData))
                return p;
            continue;
        }
        if (::GetMenuItemID(hMenu, i) != nID)
            continue;
        if (pData) {
            MENUITEMINFOA mii = {};
            mii.cbSize = sizeof(mii);
            mii.fMask = MIIM_DATA;
            if (!::GetMenuItemInfoA(hMenu, (UINT)i, TRUE, &mii) || mii.dwItemData != (ULONG_PTR)pData)
                continue;
        }
        return CMenu::FromHandle(hMenu);
    }
    return nullptr;
}

CMenu* CThemedMenu::FindMenuOfCommand(HMENU hMenu, UINT nID) { return FindMenuOfItem(hMenu, nID, nullptr); }

// Tries in order: the item's id as a themed menu's handle (a sub-menu item, measured by its
// sub-menu through the parent's records), then the last popup, the window menu and the system
// menu, then, if enabled, the menu the bar returns. FALSE lets the caller fall back to its base
// class.
BOOL CThemedMenu::OnMeasureItem(const MSG* pMsg)
{
    if (!pMsg || pMsg->message != WM_MEASUREITEM)
        return FALSE;
    LPMEASUREITEMSTRUCT lpmis = (LPMEASUREITEMSTRUCT)pMsg->lParam;
    if (!lpmis || lpmis->CtlType != ODT_MENU)
        return FALSE;
    HMENU hItemMenu = (HMENU)(UINT_PTR)lpmis->itemID;
    if (lpmis->itemID && ::IsMenu(hItemMenu)) {
        if (CThemedMenu* p = FromHandleThemed(hItemMenu)) {
            p->MeasureItem(lpmis);
            return TRUE;
        }
    }
    CThemedMenuItemData* pData = (CThemedMenuItemData*)lpmis->itemData;
    HMENU places[] = {g_hLastPopup, ::GetMenu(pMsg->hwnd), ::GetSystemMenu(pMsg->hwnd, FALSE)};
    for (HMENU h : places) {
        if (!h)
            continue;
        CMenu* pFound = FindMenuOfItem(h, lpmis->itemID, pData);
        if (CThemedMenu* p = pFound ? FromHandleThemed(pFound->m_hMenu) : nullptr) {
            p->MeasureItem(lpmis);
            return TRUE;
        }
    }
    if (Options().bMeasureBarMenu && pMsg->hwnd) {
        // The bar took the window's menu: it answers with it.
        HMENU hBarMenu = (HMENU)::SendMessageA(pMsg->hwnd, CThemedMenuBar::GetMenuMessage(), 0, 0);
        CMenu* pFound = hBarMenu && ::IsMenu(hBarMenu) ? FindMenuOfItem(hBarMenu, lpmis->itemID, pData) : nullptr;
        if (CThemedMenu* p = pFound ? FromHandleThemed(pFound->m_hMenu) : nullptr) {
            p->MeasureItem(lpmis);
            return TRUE;
        }
    }
    return FALSE;
}

// The first highlighted position, or -1 when none is, is where the search for the next match
// starts.
LRESULT CThemedMenu::OnMenuChar(UINT nChar, UINT, CMenu* pMenu)
{
    if (!dynamic_cast<CThemedMenu*>(pMenu))
        return 0;
    int highlighted = -1;
    for (int i = 0, n = ::GetMenuItemCount(pMenu->m_hMenu); i < n && highlighted < 0; ++i)
        if (::GetMenuState(pMenu->m_hMenu, (UINT)i, MF_BYPOSITION) & MF_HILITE)
            highlighted = i;
    return FindAccessKey(pMenu, nChar, highlighted);
}

// The character is upper-cased and compared with the key FwAccessKeyOf gives for each item's
// string, after reconverting when the item count and record count differ. No match returns 0; one
// match executes it; several select the first one after nCurrent, wrapping to the first. Example:
// "&Save" and "&Select" with nCurrent 0 select position 1.
LRESULT CThemedMenu::FindAccessKey(CMenu* pMenu, UINT nChar, int nCurrent)
{
    CThemedMenu* p = dynamic_cast<CThemedMenu*>(pMenu);
    if (!p)
        return 0;
    char key[2] = {(char)nChar, 0};
    ::CharUpperA(key);
    if ((int)p->GetMenuItemCount() != (int)p->m_items.size())
        p->ConvertToOwnerDraw();
    const int count = (int)p->m_items.size();
    int first = -1, next = -1, matches = 0;
    for (int pos = 0; pos < count; ++pos) {
        if (!key[0] || FwAccessKeyOf(p->m_items[pos]->GetString(p->GetShortcutTable())) != key[0])
            continue;
        ++matches;
        if (first < 0)
            first = pos;
        if (next < 0 && pos > nCurrent)
            next = pos;
    }
    if (matches == 0)
        return 0;
    if (matches == 1)
        return MAKELRESULT(first, MNC_EXECUTE);
    return MAKELRESULT(next >= 0 ? next : first, MNC_SELECT);
}

namespace {
// The time and flag are stamped before each set refreshes.
void RefreshIconSets()
{
    g_dwLastRefresh = ::GetTickCount();
    g_bRefreshedOnce = TRUE;
    for (CThemedMenuIcons* p : CThemedMenuIcons::List())
        p->OnSysColorChange();
}

// The thread timer (null window) kills itself and clears the pending id, so a later change can
// schedule again.
void CALLBACK PendingRefresh(HWND, UINT, UINT_PTR nID, DWORD)
{
    ::KillTimer(nullptr, nID);
    g_nPendingRefresh = 0;
    RefreshIconSets();
}
} // namespace

// Example: a change 500 ms after the last refresh sets a timer of 1501 ms; the +1 puts the refresh
// strictly past the 2000 ms mark.
void CThemedMenu::OnSysColorChange()
{
    DWORD elapsed = ::GetTickCount() - g_dwLastRefresh;
    if (!g_bRefreshedOnce || elapsed > 2000) {
        RefreshIconSets();
        return;
    }
    // Too soon after the last refresh: done once the 2000 ms are over, so
    // that the icons take the newest colours.
    if (!g_nPendingRefresh)
        g_nPendingRefresh = ::SetTimer(nullptr, 0, 2000 - elapsed + 1, PendingRefresh);
}

// Only themed menus get the brush, and only when one exists; it is set as the menu's background
// through MENUINFO with MIM_BACKGROUND.
void CThemedMenu::ApplyMenuBarBrush(HMENU hMenu)
{
    if (!FromHandleThemed(hMenu))
        return;
    CThemedBrush* pBrush = GetMenuBarBrush();
    if (!pBrush)
        return;
    MENUINFO mi = {};
    mi.cbSize = sizeof(mi);
    mi.fMask = MIM_BACKGROUND;
    mi.hbrBack = (HBRUSH)pBrush->m_hObject;
    ThemedSetMenuInfo(hMenu, &mi);
    // The framework has no multi-document templates whose shared menus
    // would take the brush as well.
}

// On a vertical bar, an anchor right of the monitor's middle opens to its left with TPM_RIGHTALIGN
// (unless right-to-left); otherwise it opens to the right, with y at the anchor's top plus 1,
// clamped to the monitor. Horizontally, the menu opens upward, bottom-aligned at the anchor's top,
// when the anchor is in the lower half and the expected height is 0 or would pass the bottom.
// Example: monitor 0-1080, anchor 900-920 and height 300 give 1220 >= 1080, so it opens up at y
// 900.
UINT CThemedMenu::GetPopupPlacement(UINT nFlags, LPCRECT pAnchor, LPCRECT pMonitor, int nExpectedHeight, BOOL bRtl,
                                    BOOL bVertical, POINT& pt)
{
    CRect anchor(*pAnchor), monitor(*pMonitor);
    if (bVertical) {
        if (anchor.right > (monitor.left + monitor.right) / 2) {
            if (anchor.left <= monitor.left)
                anchor.left = monitor.left + 1;
            pt.x = anchor.left - 1;
            if (!bRtl)
                nFlags |= TPM_RIGHTALIGN;
        } else {
            if (anchor.right <= monitor.left)
                anchor.right = monitor.left + 1;
            pt.x = anchor.right - 1;
        }
        pt.y = anchor.top + 1 < monitor.top ? monitor.top : anchor.top + 1;
        return nFlags;
    }
    pt.x = anchor.left < monitor.left ? monitor.left : anchor.left;
    if (anchor.top > (monitor.top + monitor.bottom) / 2 &&
        (nExpectedHeight == 0 || nExpectedHeight + anchor.bottom >= monitor.bottom)) {
        pt.y = anchor.top > monitor.bottom ? monitor.bottom : anchor.top;
        nFlags |= TPM_BOTTOMALIGN;
    } else {
        pt.y = anchor.bottom < monitor.top ? monitor.top : anchor.bottom;
    }
    if (bRtl)
        nFlags |= TPM_RIGHTALIGN;
    return nFlags;
}

BOOL CThemedMenu::TrackPopupMenuOnMonitor(CMenu* pMenu, UINT nFlags, LPCRECT pAnchor, CWnd* pOwner, BOOL bVertical)
{
    if (!pMenu || !pAnchor)
        return FALSE;
    CRect monitor = GetMonitorRect(pAnchor);
    BOOL bRtl = pOwner && (pOwner->GetExStyle() & WS_EX_LAYOUTRTL);
    // The height a themed popup will have, roughly: one icon row per item.
    CThemedMenu* pThemed = dynamic_cast<CThemedMenu*>(pMenu);
    // The item count times icon height plus 7; a menu that is not themed gives 0, so it opens
    // upward whenever its anchor is in the lower half.
    int expected = pThemed ? (int)pThemed->GetMenuItemCount() * (pThemed->m_nIconHeight + 7) : 0;
    POINT pt;
    nFlags = GetPopupPlacement(nFlags, pAnchor, &monitor, expected, bRtl, bVertical, pt);
    return TrackPopup(pMenu->m_hMenu, nFlags, pt.x, pt.y, SafeHwnd(pOwner), pAnchor);
}

// The menu loop is entered and the hook is told to await the popup's window before TrackPopupMenu
// runs, and the loop is left after it returns.
BOOL CThemedMenu::TrackPopup(HMENU hMenu, UINT nFlags, int x, int y, HWND hOwner, LPCRECT pExclude)
{
    // The system may make the popup's window before the owner hears of
    // the menu, and a window of no themed class hears of it for no one.
    OnEnterMenuLoop();
    CThemedMenuHook::AwaitMenuWindow();
    BOOL result = ::TrackPopupMenu(hMenu, nFlags, x, y, 0, hOwner, pExclude);
    OnExitMenuLoop();
    return result;
}
