/*
 * Adds hidden columns, sortable headers and saved column layouts to a list view, with a subclassed
 * header doing the column work. Each header item's lParam holds a ColumnRecord with the column's
 * inserted width and visibility. The list view's WindowProc creates these records on insert and
 * frees them on delete, and the header frees any left when it is destroyed. A hidden column has
 * width 0 and is kept behind every visible column in the header's display order. The header runs
 * divider drags itself, and the list view handles header clicks, the right-click column menu,
 * striped rows and profile storage; OnInitialUpdate must subclass the header before any of this
 * works.
 */
#include "ListViewEx.h"
#include "ChooseColsDlg.h"
#include "themedmenu.h"
#include <vector>

namespace {

// The colour treated as transparent when the sort bitmaps are added to the image list.
const COLORREF kSortMask = RGB(255, 255, 0);
// The background of odd-numbered rows; even rows stay white.
const COLORREF kOddRowColour = RGB(244, 244, 253);

// The header item's record, straight from a header window (the list view
// attaches records before its header object is subclassed).
ColumnRecord* RecordOf(HWND header, int column)
{
    // Returns nullptr when there is no header or the item can't be read.
    HDITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.mask = HDI_LPARAM;
    if (!header || !::SendMessageA(header, HDM_GETITEMA, (WPARAM)column, (LPARAM)&item))
        return nullptr;
    return (ColumnRecord*)item.lParam;
}

// FALSE on a null header or a failed set; WindowProc then frees the record itself.
BOOL StoreRecord(HWND header, int column, ColumnRecord* record)
{
    HDITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.mask = HDI_LPARAM;
    item.lParam = (LPARAM)record;
    return header && ::SendMessageA(header, HDM_SETITEMA, (WPARAM)column, (LPARAM)&item);
}

// A column title as a menu item's text: its ampersands kept as such, and an
// access key on the first of its letters or digits that no item before it
// took (taken collects them).
CString WithAccessKey(const char* title, CString& taken)
{
    CString text;
    BOOL keyed = FALSE;
    // For example, after "Name" has taken N, the title "Notes" becomes "N&otes", and "R&D" with R
    // free becomes "&R&&D".
    for (const char* p = title; *p; ++p) {
        char upper[2] = {*p, 0};
        ::CharUpperA(upper);
        if (!keyed && ::IsCharAlphaNumericA(*p) && taken.Find(upper[0]) < 0) {
            taken += upper[0];
            text += '&';
            keyed = TRUE;
        }
        text += *p;
        if (*p == '&')
            text += '&';
    }
    return text;
}

// The width an LVCOLUMN carries (0 when the mask has none).
int InsertWidth(UINT message, LPARAM lParam)
{
    if (!lParam)
        return 0;
    // The struct is read in the layout that matches the message's character set.
    if (message == LVM_INSERTCOLUMNW) {
        const LVCOLUMNW* col = (const LVCOLUMNW*)lParam;
        return (col->mask & LVCF_WIDTH) ? col->cx : 0;
    }
    const LVCOLUMNA* col = (const LVCOLUMNA*)lParam;
    return (col->mask & LVCF_WIDTH) ? col->cx : 0;
}

} // namespace

// ---------------------------------------------------------------- CHeaderCtrlEx

namespace {
// Registered once at start-up, before any header can receive it.
const UINT s_tidyOrderMessage = ::RegisterWindowMessageA("{8548F4AE-4A04-4c1e-9D0C-51CAEBEEA587}");
} // namespace

// The mouse messages drive the divider drag, and the registered message tidies the order after a
// header drop.
BEGIN_MESSAGE_MAP(CHeaderCtrlEx, CHeaderCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    FW_MSG_ENTRY(WM_CAPTURECHANGED, pThis->OnCaptureChanged())
    ON_WM_SETCURSOR()
    ON_REGISTERED_MESSAGE(s_tidyOrderMessage, OnTidyOrder)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

UINT CHeaderCtrlEx::TidyOrderMessage() { return s_tidyOrderMessage; }

// A negative m_trackColumn means no divider drag is in progress.
CHeaderCtrlEx::CHeaderCtrlEx() : m_trackColumn(-1), m_startWidth(0), m_fullDrag(FALSE) {}

CHeaderCtrlEx::~CHeaderCtrlEx() {}

ColumnRecord* CHeaderCtrlEx::GetRecord(int column) const { return RecordOf(m_hWnd, column); }

BOOL CHeaderCtrlEx::SetRecord(int column, ColumnRecord* record) { return StoreRecord(m_hWnd, column, record); }

// A title longer than the 64-byte buffer comes back cut short.
CString CHeaderCtrlEx::GetItemText(int column) const
{
    char text[64] = "";
    HDITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    if (!GetItem(column, &item))
        return CString();
    return CString(text);
}

int CHeaderCtrlEx::HitTest(POINT pt, UINT* flags) const
{
    HDHITTESTINFO info;
    ZeroMemory(&info, sizeof(info));
    info.pt = pt;
    int item = (int)::SendMessageA(m_hWnd, HDM_HITTEST, 0, (LPARAM)&info);
    if (flags)
        *flags = info.flags;
    return item;
}

// A column with no record counts as hidden.
BOOL CHeaderCtrlEx::IsColumnVisible(int column) const
{
    ColumnRecord* record = GetRecord(column);
    return record ? record->visible : FALSE;
}

int CHeaderCtrlEx::GetVisibleCount() const
{
    int n = 0;
    for (int i = 0; i < GetItemCount(); ++i)
        if (IsColumnVisible(i))
            ++n;
    return n;
}

// Gives the column's position in display order, or -1 when the column is absent or the order can't
// be read.
int CHeaderCtrlEx::OrderOfColumn(int column) const
{
    int count = GetItemCount();
    if (count <= 0)
        return -1;
    std::vector<int> order(count);
    if (!GetOrderArray(&order[0], count))
        return -1;
    for (int k = 0; k < count; ++k)
        if (order[k] == column)
            return k;
    return -1;
}

// For a hidden column, walks left in display order to the nearest visible one; with order
// [2,1,3,0] and column 3 hidden, it returns 1.
int CHeaderCtrlEx::VisibleColumnAt(int column) const
{
    if (IsColumnVisible(column))
        return column;
    int count = GetItemCount();
    int pos = OrderOfColumn(column);
    if (pos < 0)
        return -1;
    std::vector<int> order(count);
    GetOrderArray(&order[0], count);
    for (int k = pos - 1; k >= 0; --k)
        if (IsColumnVisible(order[k]))
            return order[k];
    return -1;
}

// Visible columns keep their order at the front, and hidden ones fill from the back, so their
// order reverses: [2,0,3,1] with 0 and 3 hidden becomes [2,1,3,0].
BOOL CHeaderCtrlEx::ApplyOrder(int count, const int* order)
{
    ASSERT(count >= 0);
    if (count <= 0)
        return FALSE;
    std::vector<int> tidy(count);
    int front = 0, back = count - 1;
    for (int k = 0; k < count; ++k) {
        if (IsColumnVisible(order[k]))
            tidy[front++] = order[k];
        else
            tidy[back--] = order[k];
    }
    BOOL result = SetOrderArray(count, &tidy[0]);
    ::InvalidateRect(::GetParent(m_hWnd), nullptr, TRUE);
    return result;
}

void CHeaderCtrlEx::ShowColumn(int column, BOOL show)
{
    ColumnRecord* record = GetRecord(column);
    // Nothing happens without a record or when the state would not change; both sides are
    // normalised so any nonzero BOOL counts as TRUE.
    if (!record || (record->visible ? TRUE : FALSE) == (show ? TRUE : FALSE))
        return;
    record->visible = show ? TRUE : FALSE;
    int count = GetItemCount();
    int pos = OrderOfColumn(column);
    if (count <= 0 || pos < 0)
        return;
    std::vector<int> order(count);
    GetOrderArray(&order[0], count);
    if (show) {
        // A shown column gets back the width it was inserted with, not the width it had before it
        // was hidden.
        SetColumnWidth(column, record->insertWidth);
        // It comes back at its own index among the visible columns, or last
        // when fewer columns are visible.
        int k = GetVisibleCount() - 1;
        if (column < k)
            k = column;
        if (k < pos) {
            for (int i = pos; i > k; --i)
                order[i] = order[i - 1];
            order[k] = column;
        }
    } else {
        SetColumnWidth(column, 0);
    }
    // ApplyOrder then moves a newly hidden column behind the visible ones.
    ApplyOrder(count, &order[0]);
}

BOOL CHeaderCtrlEx::SetColumnWidth(int column, int width)
{
    ASSERT(width >= 0); // the list reads negative widths as its autosize requests
    // The width goes through the owning list view rather than straight to the header.
    return (BOOL)::SendMessageA(::GetParent(m_hWnd), LVM_SETCOLUMNWIDTH, (WPARAM)column, MAKELPARAM(width, 0));
}

int CHeaderCtrlEx::GetColumnWidth(int column) const
{
    HDITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.mask = HDI_WIDTH;
    if (!GetItem(column, &item))
        return 0;
    return item.cxy;
}

// Stops at the first item it can't read and returns FALSE, leaving the earlier entries filled.
BOOL CHeaderCtrlEx::GetWidthArray(int* widths, int count) const
{
    for (int i = 0; i < count; ++i) {
        HDITEMA item;
        ZeroMemory(&item, sizeof(item));
        item.mask = HDI_WIDTH;
        if (!GetItem(i, &item))
            return FALSE;
        widths[i] = item.cxy;
    }
    return TRUE;
}

// Sets only widths; the visibility records are left as they are.
BOOL CHeaderCtrlEx::SetWidthArray(const int* widths, int count)
{
    for (int i = 0; i < count; ++i)
        if (!SetColumnWidth(i, widths[i]))
            return FALSE;
    return TRUE;
}

BOOL CHeaderCtrlEx::GetVisibleArray(int* visible, int count) const
{
    for (int i = 0; i < count; ++i)
        visible[i] = IsColumnVisible(i);
    return TRUE;
}

// Each ShowColumn call may reorder the header, and the result is always TRUE.
BOOL CHeaderCtrlEx::SetVisibleArray(const int* visible, int count)
{
    for (int i = 0; i < count; ++i)
        ShowColumn(i, visible[i]);
    return TRUE;
}

// A start width of 100 grabbed at x=50 and dragged to x=30 gives 80; a drag to x=-100 would give
// -50, which is clamped to 0.
int CHeaderCtrlEx::TrackedWidth(int x) const
{
    int width = m_startWidth + (x - m_startPoint.x);
    return width < 0 ? 0 : width;
}

// Drawn with R2_NOT, so drawing the same line a second time erases it; it needs m_trackColumn and
// m_currentPoint set.
void CHeaderCtrlEx::DrawTrackLine()
{
    HWND list = ::GetParent(m_hWnd);
    RECT rc;
    if (!list || !::SendMessageA(m_hWnd, HDM_GETITEMRECT, (WPARAM)m_trackColumn, (LPARAM)&rc))
        return;
    // The tracked column's right edge moved by the mouse offset, never left of the column's left
    // edge.
    int x = rc.right + m_currentPoint.x - m_startPoint.x;
    if (x < rc.left)
        x = rc.left;
    // Header client coordinates to the list view's window coordinates.
    POINT at = {x, 0};
    ::ClientToScreen(m_hWnd, &at);
    RECT window;
    ::GetWindowRect(list, &window);
    // Window coordinates are needed because the DC below is a whole-window DC of the list view.
    x = at.x - window.left;
    HDC dc = ::GetDCEx(list, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (!dc)
        return;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    int oldRop = ::SetROP2(dc, R2_NOT);
    ::MoveToEx(dc, x, 0, nullptr);
    ::LineTo(dc, x, window.bottom - window.top);
    ::SetROP2(dc, oldRop);
    ::SelectObject(dc, oldPen);
    ::ReleaseDC(list, dc);
}

// Only a hit on a divider starts a drag; any other click gets the header's default handling.
void CHeaderCtrlEx::OnLButtonDown(UINT, CPoint point)
{
    UINT flags = 0;
    int item = HitTest(point, &flags);
    int column = -1;
    if (flags & HHT_ONDIVIDER)
        column = item;
    else if (flags & HHT_ONDIVOPEN)
        column = VisibleColumnAt(item);
    else {
        Default();
        return;
    }
    ::ReleaseCapture();
    if (column < 0) {
        Default();
        return;
    }
    m_trackColumn = column;
    m_startPoint = point;
    SetCapture();
    // The start width and the system's full-window-drag setting are fixed for the whole drag.
    m_startWidth = GetColumnWidth(column);
    BOOL full = FALSE;
    ::SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
    m_fullDrag = full;
    m_currentPoint = m_startPoint;
    if (!m_fullDrag)
        DrawTrackLine();
}

void CHeaderCtrlEx::OnMouseMove(UINT, CPoint point)
{
    if (m_trackColumn < 0) {
        Default();
        return;
    }
    // With full drag the width follows the mouse live; otherwise the old line is erased and a new
    // one drawn.
    if (m_fullDrag) {
        SetColumnWidth(m_trackColumn, TrackedWidth(point.x));
    } else {
        DrawTrackLine();
        m_currentPoint = point;
        DrawTrackLine();
    }
}

void CHeaderCtrlEx::OnLButtonUp(UINT, CPoint point)
{
    if (m_trackColumn < 0) {
        Default();
        return;
    }
    m_endPoint = point;
    // The line is drawn with the tracked column still set.
    if (!m_fullDrag)
        DrawTrackLine();
    int column = m_trackColumn;
    // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED would otherwise cancel the drag that
    // is ending here.
    m_trackColumn = -1;
    if (!m_fullDrag)
        SetColumnWidth(column, TrackedWidth(m_endPoint.x));
    ::ReleaseCapture();
}

// Losing capture mid-drag cancels it: the line is erased, or with full drag the start width is
// restored.
void CHeaderCtrlEx::OnCaptureChanged()
{
    if (m_trackColumn >= 0) {
        int column = m_trackColumn;
        if (!m_fullDrag)
            DrawTrackLine();
        else
            SetColumnWidth(column, m_startWidth);
        m_trackColumn = -1;
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    Default();
}

void CHeaderCtrlEx::OnLButtonDblClk(UINT, CPoint point)
{
    UINT flags = 0;
    int item = HitTest(point, &flags);
    // Only an open divider is handled here, and the notification names the nearest visible column,
    // skipping one of width 0.
    if (flags & HHT_ONDIVOPEN) {
        int column = VisibleColumnAt(item);
        if (column >= 0 && GetColumnWidth(column) > 0) {
            NMHEADERA nm;
            ZeroMemory(&nm, sizeof(nm));
            nm.hdr.hwndFrom = m_hWnd;
            nm.hdr.idFrom = (UINT_PTR)GetDlgCtrlID();
            nm.hdr.code = HDN_DIVIDERDBLCLICKA;
            nm.iItem = column;
            nm.iButton = 0;
            ::SendMessageA(::GetParent(m_hWnd), WM_NOTIFY, nm.hdr.idFrom, (LPARAM)&nm);
        }
    }
    Default();
}

// The cursor is set on every call and the message counts as handled, with the arrow as the
// fallback.
BOOL CHeaderCtrlEx::OnSetCursor(CWnd*, UINT, UINT)
{
    POINT pt;
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWnd, &pt);
    UINT flags = 0;
    int item = HitTest(pt, &flags);
    HCURSOR cursor = nullptr;
    HINSTANCE module = AfxGetResourceHandle();
    if (flags & HHT_ONDIVIDER) {
        cursor = ::LoadCursorA(module, MAKEINTRESOURCEA(IDC_DIVIDER));
    } else if (flags & HHT_ONDIVOPEN) {
        int column = VisibleColumnAt(item);
        // The open-divider cursor shows when no visible column of nonzero width lies to the left.
        UINT id = (column < 0 || GetColumnWidth(column) <= 0) ? IDC_DIVIDER_OPEN : IDC_DIVIDER;
        cursor = ::LoadCursorA(module, MAKEINTRESOURCEA(id));
    }
    if (!cursor)
        cursor = ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    ::SetCursor(cursor);
    return TRUE;
}

// Posted after a header drop, so it reads the order the drop produced and pushes hidden columns
// back to the end.
LRESULT CHeaderCtrlEx::OnTidyOrder(WPARAM, LPARAM)
{
    int count = GetItemCount();
    if (count > 0) {
        std::vector<int> order(count);
        if (GetOrderArray(&order[0], count))
            ApplyOrder(count, &order[0]);
    }
    return 1;
}

// Each lParam is cleared before its record is deleted, so no item keeps a pointer to freed memory.
void CHeaderCtrlEx::OnDestroy()
{
    for (int i = 0; i < GetItemCount(); ++i) {
        ColumnRecord* record = GetRecord(i);
        if (record) {
            SetRecord(i, nullptr);
            delete record;
        }
    }
    Default();
}

// ---------------------------------------------------------------- CListViewEx

IMPLEMENT_DYNCREATE(CListViewEx, CListView)

BEGIN_MESSAGE_MAP(CListViewEx, CListView)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
    ON_COMMAND(ID_CHOOSE_COLS_ON_VIEW, OnChooseColumns)
END_MESSAGE_MAP()

CListViewEx::CListViewEx() : m_sortColumn(-1), m_sortAscending(TRUE), m_sorting(FALSE) {}

CListViewEx::~CListViewEx() {}

// A record is attached only after the list accepts the column, and it is freed if the header won't
// store it.
LRESULT CListViewEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == LVM_INSERTCOLUMNA || message == LVM_INSERTCOLUMNW) {
        LRESULT index = CListView::WindowProc(message, wParam, lParam);
        if (index >= 0) {
            ColumnRecord* record = new ColumnRecord;
            record->insertWidth = InsertWidth(message, lParam);
            record->visible = TRUE;
            HWND header = (HWND)::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0);
            if (!StoreRecord(header, (int)index, record))
                delete record;
        }
        return index;
    }
    // The record is fetched before the column is deleted, because its header item is gone
    // afterwards, and it is freed only when the delete succeeds.
    if (message == LVM_DELETECOLUMN) {
        HWND header = (HWND)::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0);
        ColumnRecord* record = RecordOf(header, (int)wParam);
        LRESULT deleted = CListView::WindowProc(message, wParam, lParam);
        if (deleted)
            delete record;
        return deleted;
    }
    return CListView::WindowProc(message, wParam, lParam);
}

void CListViewEx::OnInitialUpdate()
{
    CListView::OnInitialUpdate();
    // The header is the list view's first child, and it is subclassed only once.
    HWND header = ::GetWindow(m_hWnd, GW_CHILD);
    if (header && !m_header.m_hWnd)
        m_header.SubclassWindow(header);
    if (!m_sortImages.GetSafeHandle()) {
        // The images are added in the order ascending, descending, blank, which gives the indices
        // 0, 1 and 2 that MarkSortColumn uses.
        m_sortImages.Create(9, 5, ILC_COLOR24 | ILC_MASK, 3, 0);
        static const UINT bitmaps[] = {IDB_SORT_ASCENDING, IDB_SORT_DESCENDING, IDB_SORT_BLANK};
        for (UINT id : bitmaps) {
            HBITMAP bmp = (HBITMAP)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, 0);
            m_sortImages.Add(bmp, kSortMask);
            // The image list keeps its own copy, so the loaded bitmap is released.
            if (bmp)
                ::DeleteObject(bmp);
        }
    }
    if (m_header.m_hWnd) {
        ::SendMessageA(m_header.m_hWnd, HDM_SETIMAGELIST, 0, (LPARAM)m_sortImages.GetSafeHandle());
        // A sort chosen before the view was set up gets its mark now.
        if (m_sortColumn >= 0)
            MarkSortColumn(m_sortColumn, m_sortAscending ? 0 : 1);
    }
}

// Reads the existing format first, so the column's other format bits survive the image flags added
// to them.
void CListViewEx::MarkSortColumn(int column, int image)
{
    if (!m_header.m_hWnd)
        return;
    ::SendMessageA(m_header.m_hWnd, HDM_SETIMAGELIST, 0, (LPARAM)m_sortImages.GetSafeHandle());
    HDITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.mask = HDI_FORMAT;
    if (!m_header.GetItem(column, &item))
        return;
    item.mask = HDI_FORMAT | HDI_IMAGE;
    item.fmt |= HDF_IMAGE | HDF_BITMAP_ON_RIGHT;
    item.iImage = image;
    m_header.SetItem(column, &item);
}

// Clicking the sorted column again toggles the direction, and a new column starts ascending; the
// old column's mark goes blank (image 2).
BOOL CListViewEx::SortByColumn(int column)
{
    if (m_sortColumn >= 0)
        MarkSortColumn(m_sortColumn, 2);
    if (column == m_sortColumn)
        m_sortAscending = !m_sortAscending;
    else
        m_sortAscending = TRUE;
    MarkSortColumn(column, m_sortAscending ? 0 : 1);
    m_sortColumn = column;
    // Sorts the whole list, since -1 means the last row.
    return SortRange(column, m_sortAscending, 0, -1);
}

namespace {

// What moves with a row: every column's text, and the item's image, data and
// state (its tick among them).
const UINT kRowStateMask = 0xFF0F;
// A snapshot of one row, compared so that a row whose contents do not change is never rewritten.
struct CListRow
{
    std::vector<CString> texts;
    int image;
    LPARAM data;
    UINT state;
    bool operator==(const CListRow& other) const
    {
        return image == other.image && data == other.data && state == other.state && texts == other.texts;
    }
};

// Only the state bits in kRowStateMask are read and kept.
CListRow ReadRow(CListCtrl& list, int row, int columns)
{
    CListRow contents;
    for (int c = 0; c < columns; ++c)
        contents.texts.push_back(list.GetItemText(row, c));
    LVITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    item.stateMask = kRowStateMask;
    item.iItem = row;
    list.GetItem(&item);
    contents.image = item.iImage;
    contents.data = item.lParam;
    contents.state = item.state & kRowStateMask;
    return contents;
}

// Puts contents in the place of a row that holds was; a text that stays the
// same is not written again.
void WriteRow(CListCtrl& list, int row, const CListRow& contents, const CListRow& was)
{
    LVITEMA item;
    ZeroMemory(&item, sizeof(item));
    item.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    item.iItem = row;
    // Column 0's text goes through SetItem with the rest of the item; the other columns are
    // written only when their text differs.
    if (contents.texts[0] != was.texts[0]) {
        item.mask |= LVIF_TEXT;
        item.pszText = const_cast<char*>((const char*)contents.texts[0]);
    }
    item.iImage = contents.image;
    item.lParam = contents.data;
    item.state = contents.state;
    item.stateMask = kRowStateMask;
    list.SetItem(&item);
    for (size_t c = 1; c < contents.texts.size(); ++c)
        if (contents.texts[c] != was.texts[c])
            list.SetItemText(row, (int)c, contents.texts[c]);
}

} // namespace

// Returns FALSE for a column outside the header or a range of fewer than two rows; a last of -1
// means the end of the list.
BOOL CListViewEx::SortRange(int column, BOOL ascending, int first, int last)
{
    CListCtrl& list = GetListCtrl();
    HWND header = (HWND)::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0);
    const int columns = Header_GetItemCount(header);
    if (column < 0 || column >= columns)
        return FALSE;
    if (last == -1)
        last = list.GetItemCount() - 1;
    if (first >= last)
        return FALSE;
    // The quicksort runs over a copy of the rows: the list hears only of the
    // rows that end somewhere else, each written once.
    std::vector<CListRow> rows;
    rows.reserve(last - first + 1);
    for (int row = first; row <= last; ++row)
        rows.push_back(ReadRow(list, row, columns));
    std::vector<int> from(rows.size()); // the row that ends at each place
    for (size_t k = 0; k < from.size(); ++k)
        from[k] = (int)k;
    // The sort compares and swaps only indices in from, so the copied rows never move during the
    // sort.
    QuickSortRows(
        first, last, ascending, [&](int row) -> const CString& { return rows[from[row - first]].texts[column]; },
        [&](int a, int b) { std::swap(from[a - first], from[b - first]); });
    // Rows change places by their contents: the ticks travel with them, and
    // no one must take those moves for the user's tick changes.
    BOOL wasSorting = m_sorting;
    // The previous flag is restored rather than cleared, so a sort running inside another sort
    // leaves the outer one's flag set.
    m_sorting = TRUE;
    list.SetRedraw(FALSE);
    for (size_t k = 0; k < rows.size(); ++k)
        if (from[k] != (int)k && !(rows[from[k]] == rows[k]))
            WriteRow(list, first + (int)k, rows[from[k]], rows[k]);
    list.SetRedraw(TRUE);
    list.Invalidate();
    m_sorting = wasSorting;
    return TRUE;
}

// Accepts only a permutation of 0..count-1: [1,0,2] passes, while [1,1,2] and [0,3,1] fail.
BOOL CListViewEx::IsValidOrder(const int* order, int count)
{
    if (count < 0 || (count > 0 && !order))
        return FALSE;
    std::vector<bool> seen(count, false);
    for (int k = 0; k < count; ++k) {
        if (order[k] < 0 || order[k] >= count || seen[order[k]])
            return FALSE;
        seen[order[k]] = true;
    }
    return TRUE;
}

// Hidden columns are stored with width 0, and each array is stored as the raw bytes of count ints.
BOOL CListViewEx::SaveColumnState()
{
    CWinApp* app = AfxGetApp();
    if (m_sectionName.IsEmpty() || !app || !m_header.m_hWnd)
        return FALSE;
    int count = m_header.GetItemCount();
    app->WriteProfileInt(m_sectionName, "Column Count", count);
    // With no columns, only the count is written.
    if (count <= 0)
        return TRUE;
    std::vector<int> order(count), widths(count), visible(count);
    m_header.GetOrderArray(&order[0], count);
    m_header.GetWidthArray(&widths[0], count);
    m_header.GetVisibleArray(&visible[0], count);
    for (int i = 0; i < count; ++i)
        if (!visible[i])
            widths[i] = 0;
    UINT bytes = (UINT)(count * sizeof(int));
    app->WriteProfileBinary(m_sectionName, "Column Order", (const BYTE*)&order[0], bytes);
    app->WriteProfileBinary(m_sectionName, "Column Width", (const BYTE*)&widths[0], bytes);
    app->WriteProfileBinary(m_sectionName, "Column Visible", (const BYTE*)&visible[0], bytes);
    return TRUE;
}

namespace {

// One stored array of exactly count 32-bit entries; empty when absent or of
// another length.
std::vector<int> ReadStoredArray(CWinApp* app, const CString& section, const char* name, int count)
{
    std::vector<int> values;
    BYTE* data = nullptr;
    UINT bytes = 0;
    // The buffer GetProfileBinary allocates belongs to the caller and is freed with delete[].
    if (app->GetProfileBinary(section, name, &data, &bytes)) {
        if (bytes == (UINT)count * sizeof(int))
            values.assign((const int*)data, (const int*)data + count);
        delete[] data;
    }
    return values;
}

} // namespace

// Order, then widths, then visibility, stopping at the first failure and leaving the earlier steps
// applied.
BOOL CListViewEx::LoadColumnState()
{
    CWinApp* app = AfxGetApp();
    if (m_sectionName.IsEmpty() || !app || !m_header.m_hWnd)
        return FALSE;
    int count = m_header.GetItemCount();
    // A list whose columns changed ignores what was stored for the old ones.
    if ((int)app->GetProfileInt(m_sectionName, "Column Count", 0) != count || count <= 0)
        return FALSE;
    std::vector<int> order = ReadStoredArray(app, m_sectionName, "Column Order", count);
    if (order.empty() || !IsValidOrder(&order[0], count) || !m_header.ApplyOrder(count, &order[0]))
        return FALSE;
    std::vector<int> widths = ReadStoredArray(app, m_sectionName, "Column Width", count);
    if (widths.empty() || !m_header.SetWidthArray(&widths[0], count))
        return FALSE;
    std::vector<int> visible = ReadStoredArray(app, m_sectionName, "Column Visible", count);
    if (visible.empty())
        return FALSE;
    // A column stored as hidden has width 0 and is hidden here; for a visible one ShowColumn
    // changes nothing, so its stored width stays.
    return m_header.SetVisibleArray(&visible[0], count);
}

BOOL CListViewEx::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* nm = (NMHDR*)lParam;
    // Only notifications from the header are handled here; everything else goes to the base class.
    if (!nm || !m_header.m_hWnd || nm->hwndFrom != m_header.m_hWnd)
        return CListView::OnNotify(wParam, lParam, pResult);
    switch (nm->code) {
    case HDN_ITEMCLICKA:
    case HDN_ITEMCLICKW:
        // Only the left button (iButton 0) sorts.
        if (((NMHEADERA*)nm)->iButton == 0)
            SortByColumn(((NMHEADERA*)nm)->iItem);
        *pResult = 0;
        return TRUE;
    // The result is 0 after the column menu is shown.
    case NM_RCLICK:
        ShowColumnMenu();
        *pResult = 0;
        return TRUE;
    case HDN_DIVIDERDBLCLICKA:
    case HDN_DIVIDERDBLCLICKW:
        // The result is 1 after the column has been fitted.
        FitColumn(((NMHEADERA*)nm)->iItem);
        *pResult = 1;
        return TRUE;
    case HDN_ENDDRAG:
        // The list view still learns of the drop; the drop itself is allowed
        // and tidied afterwards, when the header has its new order.
        Default();
        m_header.PostMessage(CHeaderCtrlEx::TidyOrderMessage());
        *pResult = 0;
        return TRUE;
    }
    return CListView::OnNotify(wParam, lParam, pResult);
}

void CListViewEx::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLVCUSTOMDRAW* cd = (NMLVCUSTOMDRAW*)pNMHDR;
    *pResult = 0;
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *pResult = CDRF_NOTIFYITEMDRAW;
    } else if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        // dwItemSpec is the row index, so rows 1, 3, 5 and so on get the tint.
        cd->clrTextBk = (cd->nmcd.dwItemSpec & 1) ? kOddRowColour : RGB(255, 255, 255);
        *pResult = CDRF_DODEFAULT;
    }
}

// Command ids are the column index plus one, so 0 from TPM_RETURNCMD means nothing was chosen; a
// failure while building the menu leaves it unshown.
void CListViewEx::ShowColumnMenu()
{
    POINT pt;
    ::GetCursorPos(&pt);
    CThemedMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    // Collects the access keys already taken, so that no two items share one.
    CString keys;
    for (int i = 0; i < m_header.GetItemCount(); ++i) {
        HDITEMA item;
        char text[64] = "";
        ZeroMemory(&item, sizeof(item));
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        UINT flags = MF_STRING | (m_header.IsColumnVisible(i) ? MF_CHECKED : MF_UNCHECKED);
        if (!m_header.GetItem(i, &item) || !menu.AppendMenu(flags, (UINT_PTR)(i + 1), WithAccessKey(text, keys), -1))
            return;
    }
    // Owner-drawn items: the list view measures and draws them through the menu.
    int chosen = CThemedMenu::TrackPopup(menu.m_hMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, pt.x, pt.y, m_hWnd);
    if (chosen > 0)
        m_header.ShowColumn(chosen - 1, !m_header.IsColumnVisible(chosen - 1));
}

// The widest text plus 12, plus the small-icon width for column 0: widest 80 with 16-pixel icons
// gives 108. Nothing is done when there are no rows.
void CListViewEx::FitColumn(int item)
{
    int column = m_header.VisibleColumnAt(item);
    CListCtrl& list = GetListCtrl();
    int rows = list.GetItemCount();
    if (column < 0 || rows <= 0)
        return;
    CClientDC dc(m_hWnd);
    HGDIOBJ oldFont = dc.SelectObject((HGDIOBJ)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    int widest = 0;
    for (int r = 0; r < rows; ++r) {
        CString text = list.GetItemText(r, column);
        int w = (int)::SendMessageA(m_hWnd, LVM_GETSTRINGWIDTHA, 0, (LPARAM)(const char*)text);
        if (w > widest)
            widest = w;
    }
    dc.SelectObject(oldFont);
    int width = widest + 12;
    HIMAGELIST small = (HIMAGELIST)::SendMessageA(m_hWnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0);
    if (column == 0 && small) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(small, &cx, &cy);
        width += cx;
    }
    list.SetColumnWidth(column, width);
}

void CListViewEx::OnChooseColumns()
{
    // The dialog works directly on this view's header.
    CChooseColsDlg dlg(this);
    dlg.m_pHeader = &m_header;
    dlg.DoModal();
}
