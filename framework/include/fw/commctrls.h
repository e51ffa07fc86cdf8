// Common controls: CListCtrl (report list), CHeaderCtrl and CProgressCtrl.
#pragma once
#include "fw/wnd.h"
#include "fw/imagelist.h"

class FW_API CHeaderCtrl : public CWnd
{
public:
    // HDM_GETITEMCOUNT gives -1 when it fails, so a caller that loops up to this count must treat
    // a negative result as no columns.
    int GetItemCount() const { return (int)::SendMessageA(m_hWnd, HDM_GETITEMCOUNT, 0, 0); }
    // The mask field of *pItem, set by the caller, chooses which fields the header fills; text
    // needs pszText and cchTextMax set to a buffer.
    BOOL GetItem(int nPos, HDITEMA* pItem) const
    {
        return (BOOL)::SendMessageA(m_hWnd, HDM_GETITEMA, (WPARAM)nPos, (LPARAM)pItem);
    }
    BOOL SetItem(int nPos, HDITEMA* pItem)
    {
        return (BOOL)::SendMessageA(m_hWnd, HDM_SETITEMA, (WPARAM)nPos, (LPARAM)pItem);
    }
    BOOL GetItemRect(int nIndex, LPRECT pRect) const
    {
        return (BOOL)::SendMessageA(m_hWnd, HDM_GETITEMRECT, (WPARAM)nIndex, (LPARAM)pRect);
    }
};

// Most members are single messages to the list-view window. The const getters send through
// ::SendMessageA on m_hWnd, while the setters use the member SendMessage.
class FW_API CListCtrl : public CWnd
{
public:
    CListCtrl() {}
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::CreateEx;

    // Columns.
    int InsertColumn(int nCol, const LVCOLUMNA* pColumn)
    {
        return (int)SendMessage(LVM_INSERTCOLUMNA, (WPARAM)nCol, (LPARAM)pColumn);
    }
    int InsertColumn(int nCol, const char* pszHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
    BOOL DeleteColumn(int nCol) { return (BOOL)SendMessage(LVM_DELETECOLUMN, (WPARAM)nCol, 0); }
    BOOL GetColumn(int nCol, LVCOLUMNA* pColumn) const
    {
        return (BOOL)::SendMessageA(m_hWnd, LVM_GETCOLUMNA, (WPARAM)nCol, (LPARAM)pColumn);
    }
    BOOL SetColumn(int nCol, const LVCOLUMNA* pColumn)
    {
        return (BOOL)SendMessage(LVM_SETCOLUMNA, (WPARAM)nCol, (LPARAM)pColumn);
    }
    int GetColumnWidth(int nCol) const { return (int)::SendMessageA(m_hWnd, LVM_GETCOLUMNWIDTH, (WPARAM)nCol, 0); }
    BOOL SetColumnWidth(int nCol, int cx)
    {
        return (BOOL)SendMessage(LVM_SETCOLUMNWIDTH, (WPARAM)nCol, MAKELPARAM(cx, 0));
    }
    CHeaderCtrl* GetHeaderCtrl() const
    {
        // LVM_GETHEADER returns the list's own header child; its handle is mapped through
        // CWnd::FromHandle and cast, so only the header's message wrappers apply to it.
        return (CHeaderCtrl*)CWnd::FromHandle((HWND)::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0));
    }

    // Items.
    int InsertItem(const LVITEMA* pItem) { return (int)SendMessage(LVM_INSERTITEMA, 0, (LPARAM)pItem); }
    int InsertItem(int nItem, const char* pszItem);
    int InsertItem(int nItem, const char* pszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, const char* pszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    // iItem, iSubItem and mask in *pItem pick the cell and the fields to fill; with LVIF_TEXT the
    // caller supplies pszText and cchTextMax.
    BOOL GetItem(LVITEMA* pItem) const { return (BOOL)::SendMessageA(m_hWnd, LVM_GETITEMA, 0, (LPARAM)pItem); }
    BOOL SetItem(const LVITEMA* pItem) { return (BOOL)SendMessage(LVM_SETITEMA, 0, (LPARAM)pItem); }
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, const char* pszItem, int nImage, UINT nState, UINT nStateMask,
                 LPARAM lParam);
    BOOL SetItemText(int nItem, int nSubItem, const char* pszText);
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemText(int nItem, int nSubItem, char* pszText, int nLen) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    // As with LVM_SETITEMSTATE, an nItem of -1 applies the state to every item; only the bits in
    // pItem->stateMask change.
    BOOL SetItemState(int nItem, LVITEMA* pItem)
    {
        return (BOOL)SendMessage(LVM_SETITEMSTATE, (WPARAM)nItem, (LPARAM)pItem);
    }
    // Only the state bits in nMask are returned; all others read as zero.
    UINT GetItemState(int nItem, UINT nMask) const
    {
        return (UINT)::SendMessageA(m_hWnd, LVM_GETITEMSTATE, (WPARAM)nItem, (LPARAM)nMask);
    }
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    int GetItemCount() const { return (int)::SendMessageA(m_hWnd, LVM_GETITEMCOUNT, 0, 0); }
    void SetItemCount(int nItems) { SendMessage(LVM_SETITEMCOUNT, (WPARAM)nItems, 0); }
    // Items after nItem move down one index, so a loop that deletes by index should run from the
    // last item to the first.
    BOOL DeleteItem(int nItem) { return (BOOL)SendMessage(LVM_DELETEITEM, (WPARAM)nItem, 0); }
    BOOL DeleteAllItems() { return (BOOL)SendMessage(LVM_DELETEALLITEMS, 0, 0); }
    BOOL EnsureVisible(int nItem, BOOL bPartialOK)
    {
        return (BOOL)SendMessage(LVM_ENSUREVISIBLE, (WPARAM)nItem, MAKELPARAM(bPartialOK, 0));
    }
    BOOL GetItemRect(int nItem, LPRECT pRect, UINT nCode) const;
    int GetTopIndex() const { return (int)::SendMessageA(m_hWnd, LVM_GETTOPINDEX, 0, 0); }
    int GetCountPerPage() const { return (int)::SendMessageA(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0); }
    BOOL RedrawItems(int nFirst, int nLast)
    {
        // Items nFirst to nLast are only invalidated; they repaint when the window next handles
        // WM_PAINT.
        return (BOOL)SendMessage(LVM_REDRAWITEMS, (WPARAM)nFirst, (LPARAM)nLast);
    }
    BOOL Update(int nItem) { return (BOOL)SendMessage(LVM_UPDATE, (WPARAM)nItem, 0); }
    int HitTest(LVHITTESTINFO* pInfo) const { return (int)::SendMessageA(m_hWnd, LVM_HITTEST, 0, (LPARAM)pInfo); }
    int HitTest(POINT pt, UINT* pFlags = nullptr) const;

    // Image lists (nImageList LVSIL_NORMAL, LVSIL_SMALL or LVSIL_STATE).
    CImageList* SetImageList(CImageList* pImageList, int nImageList);
    CImageList* GetImageList(int nImageList) const;

    // With wParam 0, every bit of dwNewStyle is applied, so the whole extended style is replaced
    // rather than merged; the previous style is returned.
    DWORD SetExtendedStyle(DWORD dwNewStyle)
    {
        return (DWORD)SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)dwNewStyle);
    }
    DWORD GetExtendedStyle() const { return (DWORD)::SendMessageA(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0); }
    COLORREF GetBkColor() const { return (COLORREF)::SendMessageA(m_hWnd, LVM_GETBKCOLOR, 0, 0); }
    BOOL SetBkColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETBKCOLOR, 0, (LPARAM)cr); }
    BOOL SetTextColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETTEXTCOLOR, 0, (LPARAM)cr); }
    BOOL SetTextBkColor(COLORREF cr) { return (BOOL)SendMessage(LVM_SETTEXTBKCOLOR, 0, (LPARAM)cr); }

    // Check boxes (LVS_EX_CHECKBOXES): state image 2 is checked, 1 unchecked.
    BOOL SetCheck(int nItem, BOOL bCheck = TRUE)
    {
        // INDEXTOSTATEIMAGEMASK shifts the image index into bits 12-15: 2 gives 0x2000, 1 gives
        // 0x1000. The LVIS_STATEIMAGEMASK mask leaves selection and focus bits unchanged.
        return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(bCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
    }
    // The state bits are shifted down to the image index and one is subtracted: index 2 gives 1
    // (TRUE), index 1 gives 0 (FALSE).
    BOOL GetCheck(int nItem) const { return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) > 0 ? TRUE : FALSE; }

    // Selection.
    int GetNextItem(int nItem, int nFlags) const
    {
        // An nItem of -1 searches from the start; the result is -1 when no further item matches
        // nFlags.
        return (int)::SendMessageA(m_hWnd, LVM_GETNEXTITEM, (WPARAM)nItem, MAKELPARAM(nFlags, 0));
    }
    UINT GetSelectedCount() const { return (UINT)::SendMessageA(m_hWnd, LVM_GETSELECTEDCOUNT, 0, 0); }
    int GetSelectionMark() const { return (int)::SendMessageA(m_hWnd, LVM_GETSELECTIONMARK, 0, 0); }
    int SetSelectionMark(int nIndex) { return (int)SendMessage(LVM_SETSELECTIONMARK, 0, (LPARAM)nIndex); }
    // POSITION is the item index plus one, so that null ends the walk.
    POSITION GetFirstSelectedItemPosition() const { return (POSITION)(INT_PTR)(1 + GetNextItem(-1, LVNI_SELECTED)); }
    int GetNextSelectedItem(POSITION& pos) const
    {
        // Turns the position back into an index, and then advances. With items 3 and 7 selected,
        // the first position is 4: this returns 3 and leaves pos 8, the next call returns 7 and
        // leaves pos 0, which is 1 + (-1) when no selected item follows.
        int nItem = (int)(INT_PTR)pos - 1;
        pos = (POSITION)(INT_PTR)(1 + GetNextItem(nItem, LVNI_SELECTED));
        return nItem;
    }

    // Where the list's context menu opens (screen coordinates): at pt, or,
    // when the keyboard asked for it (pt -1,-1: Shift+F10, the Menu key), at
    // the focused row (else the first selected one) when it is in view, else
    // at the top of the rows, below the header.
    CPoint GetContextMenuPoint(CPoint pt) const;

    // Sorting: pfnCompare(lParam1, lParam2, lParamSort) on the items' data.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData)
    {
        // wParam carries dwData, which reaches the callback as lParamSort; the callback compares
        // the items' lParam data, not their indices, and returns negative, zero or positive.
        return (BOOL)SendMessage(LVM_SORTITEMS, (WPARAM)dwData, (LPARAM)pfnCompare);
    }
};

class FW_API CProgressCtrl : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // MAKELPARAM packs nLower into the low word and nUpper into the high word, so both are limited
    // to 16 bits; wider ranges need SetRange32.
    void SetRange(short nLower, short nUpper) { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
    void SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, (WPARAM)nLower, (LPARAM)nUpper); }
    void GetRange(int& nLower, int& nUpper) const;
    int GetPos() const { return (int)::SendMessageA(m_hWnd, PBM_GETPOS, 0, 0); }
    // PBM_SETPOS returns the previous position; a value outside the range is clamped by the
    // control.
    int SetPos(int nPos) { return (int)SendMessage(PBM_SETPOS, (WPARAM)nPos, 0); }
    // PBM_DELTAPOS adds nPos to the current position and returns the position before the change.
    int OffsetPos(int nPos) { return (int)SendMessage(PBM_DELTAPOS, (WPARAM)nPos, 0); }
    int SetStep(int nStep) { return (int)SendMessage(PBM_SETSTEP, (WPARAM)nStep, 0); }
    // Advances by the step set with SetStep; when the position passes the maximum, the control
    // starts again from the minimum. Returns the previous position.
    int StepIt() { return (int)SendMessage(PBM_STEPIT, 0, 0); }
    // Returns the previous bar color; CLR_DEFAULT restores the system color.
    COLORREF SetBarColor(COLORREF clr) { return (COLORREF)SendMessage(PBM_SETBARCOLOR, 0, (LPARAM)clr); }
    COLORREF SetBkColor(COLORREF clr) { return (COLORREF)SendMessage(PBM_SETBKCOLOR, 0, (LPARAM)clr); }
};
