// The item list.
#include "CorvaletList.h"
#include "resource.h"
#include "pirt.h"
#include "smallicons.h"

IMPLEMENT_DYNCREATE(CCorvaletList, CListView)

BEGIN_MESSAGE_MAP(CCorvaletList, CListView)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
    ON_NOTIFY_REFLECT(LVN_DELETEITEM, OnDeleteItem)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CCorvaletList::CCorvaletList() : m_bColumnsMade(FALSE), m_nextReadEntry(0) {}

CCorvaletList::~CCorvaletList() {}

BOOL CCorvaletList::PreCreateWindow(CREATESTRUCT& cs)
{
    // Report view with one column per row field; LVS_SHOWSELALWAYS keeps the selection drawn while
    // focus is in the form or a dialog.
    cs.style |= WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
    return CListView::PreCreateWindow(cs);
}

void CCorvaletList::OnInitialUpdate()
{
    CListView::OnInitialUpdate();
    // m_bColumnsMade keeps a repeated OnInitialUpdate from inserting the four columns and building
    // the image list a second time.
    if (m_bColumnsMade)
        return;
    m_bColumnsMade = TRUE;
    CListCtrl& list = GetListCtrl();
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // The table's order is the column order, so it must match COL_PATH, COL_KIND, COL_ACTION and
    // COL_DETAIL; widths are in pixels.
    static const struct
    {
        const char* section;
        const char* key;
        int width;
    } columns[] = {
        {"General", "41000", 420}, {"General", "41010", 100}, {"Holberin", "21340", 100}, {"General", "41030", 150}};
    for (int i = 0; i < 4; ++i)
        list.InsertColumn(i, GetLngString(columns[i].section, columns[i].key), LVCFMT_LEFT, columns[i].width);
    // The order fixes the image indexes PrepareContextMenu uses: 0 add, 1 delete, 2 properties.
    static const UINT icons[] = {IDI_ADD, IDI_DELETE, IDI_PROPERTIES};
    CreateSmallIconList(m_images, icons);
}

CPluginRow CCorvaletList::GetRow(int nRow) const
{
    const CListCtrl& list = GetListCtrl();
    CPluginRow row;
    row.path = list.GetItemText(nRow, COL_PATH);
    row.kind = list.GetItemText(nRow, COL_KIND);
    row.action = list.GetItemText(nRow, COL_ACTION);
    row.detail = list.GetItemText(nRow, COL_DETAIL);
    // Rows without a read entry carry item data 0, and no map key is 0 because numbers are
    // pre-incremented from 0, so the lookup fails and row.read stays empty.
    auto read = m_readEntries.find(list.GetItemData(nRow));
    if (read != m_readEntries.end())
        row.read = read->second;
    return row;
}

std::vector<CPluginRow> CCorvaletList::GetRows() const
{
    std::vector<CPluginRow> rows;
    for (int i = 0; i < GetRowCount(); ++i)
        rows.push_back(GetRow(i));
    return rows;
}

int CCorvaletList::InsertRow(const CPluginRow& row, int nRow)
{
    CListCtrl& list = GetListCtrl();
    // A negative nRow appends after the last item; InsertItem gives -1 on failure, which is passed
    // on.
    int index = list.InsertItem(nRow < 0 ? list.GetItemCount() : nRow, row.path);
    if (index < 0)
        return -1;
    list.SetItemText(index, COL_KIND, row.kind);
    list.SetItemText(index, COL_ACTION, row.action);
    list.SetItemText(index, COL_DETAIL, row.detail);
    // Only rows with a read entry get a number, counting 1, 2, 3 and so on. A number is never
    // given out twice, so a deleted row's entry can't be picked up by a later row.
    if (!row.read.IsEmpty()) {
        m_readEntries[++m_nextReadEntry] = row.read;
        list.SetItemData(index, m_nextReadEntry);
    }
    return index;
}

BOOL CCorvaletList::ReplaceRow(int nRow, const CPluginRow& row)
{
    CPluginRow old = GetRow(nRow);
    // Only the four visible columns are compared; row.read takes no part in deciding whether
    // anything changed.
    if (old.path == row.path && old.kind == row.kind && old.action == row.action && old.detail == row.detail)
        return FALSE;
    CListCtrl& list = GetListCtrl();
    // Delete and reinsert would lose selection and focus, so both are saved here and put back on
    // the new item. The delete drops the old read entry through OnDeleteItem, and InsertRow files
    // row.read under a new number.
    UINT state = list.GetItemState(nRow, LVIS_SELECTED | LVIS_FOCUSED);
    list.DeleteItem(nRow);
    int index = InsertRow(row, nRow);
    list.SetItemState(index, state, LVIS_SELECTED | LVIS_FOCUSED);
    return TRUE;
}

int CCorvaletList::DeleteSelectedRows()
{
    CListCtrl& list = GetListCtrl();
    int deleted = 0;
    // The search restarts from -1 after each delete because the indexes of the following items
    // shift down by one.
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(-1, LVNI_SELECTED)) {
        list.DeleteItem(row);
        ++deleted;
    }
    if (list.GetItemCount() > 0)
        list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    return deleted;
}

void CCorvaletList::SelectAllRows()
{
    CListCtrl& list = GetListCtrl();
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
}

void CCorvaletList::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult)
{
    // Runs once for every item removed, so m_readEntries keeps no entry of a gone row; erasing key
    // 0 for rows without one does nothing.
    m_readEntries.erase(((NMLISTVIEW*)pNMHDR)->lParam);
    *pResult = 0;
}

void CCorvaletList::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLVCUSTOMDRAW* draw = (NMLVCUSTOMDRAW*)pNMHDR;
    *pResult = CDRF_DODEFAULT;
    // At the prepaint stage the control is asked for per-item notifications; only the item stage
    // then sets the background.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *pResult = CDRF_NOTIFYITEMDRAW;
    } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        // Alternate rows are tinted, so long lists stay readable.
        draw->clrTextBk = (draw->nmcd.dwItemSpec % 2) ? RGB(244, 244, 253) : RGB(255, 255, 255);
    }
}

HMENU CCorvaletList::PrepareContextMenu(CThemedMenu& menu)
{
    // A null return makes OnContextMenu show nothing.
    if (!menu.LoadMenu(IDR_LISTMENU))
        return nullptr;
    CMenu* sub = menu.GetSubMenu(0);
    CThemedMenu* popup = sub ? CThemedMenu::FromHandleThemed(sub->m_hMenu) : nullptr;
    if (!popup)
        return nullptr;
    // Image: index in the list's image list.
    static const struct
    {
        UINT id;
        const char* key;
        int image;
    } items[] = {{ID_ADD, "82100", 0}, {ID_DELETE, "12050", 1}, {ID_PROPERTIES, "12060", 2}};
    for (const auto& item : items) {
        SetMenuLngText(popup, item.id, MF_BYCOMMAND, "General", item.key, 0);
        popup->SetItemImage(item.id, &m_images, item.image);
    }
    // With no selection, delete and properties are removed, and then whatever stands second is
    // removed, leaving only the add item.
    if (GetListCtrl().GetSelectedCount() == 0) {
        popup->DeleteMenu(ID_DELETE, MF_BYCOMMAND);
        popup->DeleteMenu(ID_PROPERTIES, MF_BYCOMMAND);
        popup->DeleteMenu(1, MF_BYPOSITION);
    }
    return popup->m_hMenu;
}

void CCorvaletList::OnContextMenu(CWnd*, CPoint point)
{
    CThemedMenu menu;
    HMENU popup = PrepareContextMenu(menu);
    if (!popup)
        return;
    point = GetListCtrl().GetContextMenuPoint(point);
    // Tracked for the main window, so the commands reach the frame.
    CWnd* frame = AfxGetMainWnd();
    // The list's own window is the owner only when there is no main window.
    CThemedMenu::TrackPopup(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, frame ? frame->m_hWnd : m_hWnd);
}
