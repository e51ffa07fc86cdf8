// CListCtrl, CProgressCtrl and CImageList.
#include "fw/commctrls.h"
#include <algorithm>
#include "handlemap.h"

namespace {
void EnsureCommonControls()
{
    static bool done = false;
    if (!done) {
        // The first member is the structure size, so the initializer fills it with sizeof before
        // naming the control classes to register.
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES |
                                                     ICC_TAB_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&icc);
        done = true;
    }
}

// Copies every argument into a zeroed LVITEMA. The control reads only the fields that nMask names,
// so the unused arguments may hold anything. The text pointer loses its const because the
// structure's field is not const.
LVITEMA MakeListItem(UINT nMask, int nItem, int nSubItem, const char* pszItem, int nImage, UINT nState, UINT nStateMask,
                     LPARAM lParam)
{
    LVITEMA item = {};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = (LPSTR)pszItem;
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return item;
}

// Holds the single process-wide map between HIMAGELIST handles and CImageList objects, built on
// first use. FromHandle, Attach, Detach, DeleteTempMap and the destructor all go through it.
FwHandleMap<HIMAGELIST, CImageList, &CImageList::m_hImageList>& ImageListMap()
{
    static FwHandleMap<HIMAGELIST, CImageList, &CImageList::m_hImageList> m;
    return m;
}
} // namespace

// ----------------------------------------------------------------- CListCtrl

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // No extended style is passed; CreateEx below is the single place where the list view window
    // is made.
    return CreateEx(0, dwStyle, rect, pParentWnd, nID);
}

BOOL CListCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Registers the common-control window classes before the first list view, progress bar or
    // image list is made. The static flag makes every later call return at once.
    EnsureCommonControls();
    // WS_CHILD is always added, so the list view is a child of pParentWnd whatever dwStyle holds.
    return CWnd::CreateEx(dwExStyle, WC_LISTVIEWA, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, const char* pszHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMNA col = {};
    // Text and format are always sent; a null heading becomes an empty string.
    col.mask = LVCF_TEXT | LVCF_FMT;
    col.pszText = (LPSTR)(pszHeading ? pszHeading : "");
    col.fmt = nFormat;
    // -1 for the width or the sub-item leaves that field out of the mask, so the control chooses
    // it itself.
    if (nWidth != -1) {
        col.mask |= LVCF_WIDTH;
        col.cx = nWidth;
    }
    if (nSubItem != -1) {
        col.mask |= LVCF_SUBITEM;
        col.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &col);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, const char* pszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam)
{
    // Sub-item 0 is fixed because an insert places only the item's first column; other columns are
    // filled later with SetItem or SetItemText.
    LVITEMA item = MakeListItem(nMask, nItem, 0, pszItem, nImage, nState, nStateMask, lParam);
    return InsertItem(&item);
}

// Only LVIF_TEXT is in the mask, so the zeros passed for state, image and lParam are ignored.
int CListCtrl::InsertItem(int nItem, const char* pszItem) { return InsertItem(LVIF_TEXT, nItem, pszItem, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int nItem, const char* pszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, pszItem, 0, 0, nImage, 0);
}

BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, const char* pszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    LVITEMA item = MakeListItem(nMask, nItem, nSubItem, pszItem, nImage, nState, nStateMask, lParam);
    return SetItem(&item);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, const char* pszText)
{
    LVITEMA item = {};
    item.iSubItem = nSubItem;
    // A null text becomes "", so the control always gets a valid pointer and the cell is emptied.
    item.pszText = (LPSTR)(pszText ? pszText : "");
    return (BOOL)SendMessage(LVM_SETITEMTEXTA, (WPARAM)nItem, (LPARAM)&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // The control copies at most the buffer size; grow until the text fits.
    CString s;
    // The message returns the number of characters copied, without the terminator. A result of
    // size - 1 may mean the text was cut short, so the buffer is doubled. For a 300-character
    // text, size 256 gives 255, which is not below 255, so the loop retries; size 512 gives 300
    // and stops. After the 65536 try the loop ends even if the text is still cut.
    for (int size = 256; size <= 65536; size *= 2) {
        LVITEMA item = {};
        item.iSubItem = nSubItem;
        item.cchTextMax = size;
        item.pszText = s.GetBuffer(size);
        int n = (int)::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, (WPARAM)nItem, (LPARAM)&item);
        // Sets the string length to the copied count; a negative result is treated as 0.
        s.ReleaseBuffer(n > 0 ? n : 0);
        if (n < size - 1)
            break;
    }
    return s;
}

int CListCtrl::GetItemText(int nItem, int nSubItem, char* pszText, int nLen) const
{
    LVITEMA item = {};
    item.iSubItem = nSubItem;
    item.cchTextMax = nLen;
    item.pszText = pszText;
    // nLen bounds the copy including the terminator; the return value is the count copied.
    return (int)::SendMessageA(m_hWnd, LVM_GETITEMTEXTA, (WPARAM)nItem, (LPARAM)&item);
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    // The item index travels in wParam, not in iItem. By the list view's rules, -1 there applies
    // the state to all items.
    LVITEMA item = {};
    item.state = nState;
    item.stateMask = nMask;
    return (BOOL)SendMessage(LVM_SETITEMSTATE, (WPARAM)nItem, (LPARAM)&item);
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    // Only LVIF_PARAM is in the mask, so the text, image and state of item nItem are left as they
    // are.
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, (LPARAM)dwData);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    LVITEMA item = {};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    // GetItem's result is ignored. If it fails, lParam keeps its zero from the initializer and 0
    // is returned.
    GetItem(&item);
    return (DWORD_PTR)item.lParam;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT pRect, UINT nCode) const
{
    // On input, LVM_GETITEMRECT reads which part of the item to measure from rect.left; it then
    // overwrites the whole rectangle.
    pRect->left = (LONG)nCode;
    return (BOOL)::SendMessageA(m_hWnd, LVM_GETITEMRECT, (WPARAM)nItem, (LPARAM)pRect);
}

CPoint CListCtrl::GetContextMenuPoint(CPoint pt) const
{
    // (-1, -1) is what WM_CONTEXTMENU gives when the menu is asked for from the keyboard. Any
    // other point is returned unchanged.
    if (pt.x != -1 || pt.y != -1)
        return pt;
    // The rows' area: the client area below a visible header.
    CRect rows;
    GetClientRect(&rows);
    HWND header = (HWND)::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0);
    if (header && ::IsWindowVisible(header)) {
        CRect rh;
        ::GetWindowRect(header, &rh);
        // The header's screen rectangle is brought into the list's client coordinates, so its
        // bottom edge can lower the top of the rows.
        ScreenToClient(&rh);
        rows.top = std::max(rows.top, rh.bottom);
    }
    // The fallback spot is 5 pixels inside the top-left corner of the rows.
    CPoint at(rows.left + 5, rows.top + 5);
    // The focused row is preferred; if there is none, the first selected row is used.
    int row = GetNextItem(-1, LVNI_FOCUSED);
    if (row < 0)
        row = GetNextItem(-1, LVNI_SELECTED);
    CRect label;
    // The point moves onto the row only when its label lies wholly inside the rows. For a label
    // spanning 40 to 56 it lands at y 48. A row that is scrolled away or hidden under the header
    // keeps the fallback spot.
    if (row >= 0 && GetItemRect(row, &label, LVIR_LABEL) && label.top >= rows.top && label.bottom <= rows.bottom)
        at = CPoint(label.left + 5, (label.top + label.bottom) / 2);
    // The result is in screen coordinates, like the point that came in.
    ClientToScreen(&at);
    return at;
}

int CListCtrl::HitTest(POINT pt, UINT* pFlags) const
{
    LVHITTESTINFO info = {};
    info.pt = pt;
    // The item index, or -1 for no item, is returned whether or not the caller asked for the
    // flags.
    int n = HitTest(&info);
    if (pFlags)
        *pFlags = info.flags;
    return n;
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageList)
{
    // The list that was set before is handed back through the handle map, not as an object the
    // caller made.
    HIMAGELIST old = (HIMAGELIST)SendMessage(LVM_SETIMAGELIST, (WPARAM)nImageList, (LPARAM)SafeHandle(pImageList));
    return CImageList::FromHandle(old);
}

CImageList* CListCtrl::GetImageList(int nImageList) const
{
    return CImageList::FromHandle((HIMAGELIST)::SendMessageA(m_hWnd, LVM_GETIMAGELIST, (WPARAM)nImageList, 0));
}

// ------------------------------------------------------------- CProgressCtrl

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    EnsureCommonControls();
    // As with the list view, WS_CHILD is forced on and the classes are registered first.
    return CWnd::CreateEx(0, PROGRESS_CLASSA, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    PBRANGE range = {};
    ::SendMessageA(m_hWnd, PBM_GETRANGE, FALSE, (LPARAM)&range);
    nLower = range.iLow;
    nUpper = range.iHigh;
}

// ---------------------------------------------------------------- CImageList

CImageList::CImageList() : m_hImageList(nullptr) {}

CImageList::~CImageList()
{
    // The handle is destroyed only when the map records this object as the permanent owner of
    // m_hImageList. An object without a handle, or one that does not own its handle, destroys
    // nothing.
    if (ImageListMap().LookupPermanent(m_hImageList) == this)
        DeleteImageList();
}

CImageList* CImageList::FromHandle(HIMAGELIST h) { return ImageListMap().FromHandle(h); }

CImageList* CImageList::FromHandlePermanent(HIMAGELIST h) { return ImageListMap().LookupPermanent(h); }

void CImageList::DeleteTempMap() { ImageListMap().DeleteTemporaries(); }

BOOL CImageList::Attach(HIMAGELIST h)
{
    // When the map refuses the handle, the count below is left unchanged, so counting happens only
    // for handles this object now holds.
    if (!ImageListMap().Attach(this, h))
        return FALSE;
    // Each successful Attach adds one to the object count, and each Detach that returns a handle
    // takes one away, so the two stay paired.
    FwCountGdiObject(1);
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST h = ImageListMap().Detach(this);
    if (h)
        FwCountGdiObject(-1);
    return h;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    // Detach first removes the handle from the map and the count; only then is the handle
    // destroyed. The result is that of ImageList_Destroy.
    return ImageList_Destroy(Detach());
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    EnsureCommonControls();
    // The handle from ImageList_Create goes straight to Attach, so this object becomes its
    // permanent owner.
    return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(const char* pszBitmapID, int cx, int nGrow, COLORREF crMask)
{
    EnsureCommonControls();
    extern HINSTANCE FwGetResourceHandleInternal();
    // The bitmap is looked for first in the module that resources come from, then in the program's
    // own module.
    HIMAGELIST h = ImageList_LoadImageA(FwGetResourceHandleInternal(), pszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP,
                                        LR_CREATEDIBSECTION);
    if (!h)
        h = ImageList_LoadImageA(::GetModuleHandleA(nullptr), pszBitmapID, cx, nGrow, crMask, IMAGE_BITMAP,
                                 LR_CREATEDIBSECTION);
    return Attach(h);
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    // MAKEINTRESOURCEA turns the numeric ID into the pointer form, so the same lookup and fallback
    // apply.
    return Create(MAKEINTRESOURCEA(nBitmapID), cx, nGrow, crMask);
}
