// The column kit in-process: a CListViewEx child of a plain window, with the
// profile of the test program's application object.
#include <gtest/gtest.h>
#include "ListViewEx.h"
#include "tolmira_test.h"
#include <string>
#include <vector>

using namespace pirt_test;

namespace {

// Each test gets a fresh host window holding a five-column report view with a single row, and the
// "KitTest" profile section is cleared both before and after. Stored column state from one test
// therefore never reaches the next.
class ListViewExTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The profile is chosen and the section deleted before the view exists, so nothing stored
        // earlier can be applied to the new columns.
        UseTolmiraProfile();
        DeleteProfileSection("KitTest");
        // The host is 900 by 300 pixels, so the 880 by 260 view created below fits wholly inside
        // it.
        m_host = ::CreateWindowExA(0, CWnd::GetDefaultClassName(), "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900,
                                   300, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_host != nullptr);
        m_view = static_cast<CListViewEx*>(RUNTIME_CLASS(CListViewEx)->CreateObject());
        CWnd* host = CWnd::FromHandle(m_host);
        ASSERT_TRUE(m_view->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(0, 0, 880, 260),
                                   host, AFX_IDW_PANE_FIRST));
        // There is no frame or document here to make this call, so the test calls it itself.
        m_view->OnInitialUpdate();
        const char* titles[] = {"Name", "Description", "Version", "Provider", "Path"};
        // These widths are the ones the tests expect back when a hidden column is shown again, for
        // example 80 for column 3 and 50 for column 2.
        const int widths[] = {200, 350, 50, 80, 400};
        // The last argument is the subitem, so column i shows subitem i. Row 0 then holds "Name"
        // in column 0 and "text" in columns 1 to 4.
        for (int i = 0; i < 5; ++i)
            m_view->GetListCtrl().InsertColumn(i, titles[i], LVCFMT_LEFT, widths[i], i);
        // LoadColumnState and SaveColumnState in the tests below read and write this section, the
        // same one that StoreArray fills.
        m_view->SetSectionName("KitTest");
        m_view->GetListCtrl().InsertItem(0, "Name");
        for (int c = 1; c < 5; ++c)
            m_view->GetListCtrl().SetItemText(0, c, "text");
    }
    void TearDown() override
    {
        ::DestroyWindow(m_host); // the view deletes itself with its window
        // Messages still queued for the destroyed windows are handled here, before the section is
        // removed and the next test starts.
        PumpMessages();
        DeleteProfileSection("KitTest");
    }
    CHeaderCtrlEx& Header() { return m_view->Header(); }
    // Entry p of the result is the column index shown at position p, e.g. {0, 1, 3, 4, 2} puts
    // column 2 last.
    std::vector<int> Order()
    {
        std::vector<int> order(Header().GetItemCount());
        Header().GetOrderArray(&order[0], (int)order.size());
        return order;
    }
    // Entry i is the width of column i, in index order rather than display order.
    std::vector<int> Widths()
    {
        std::vector<int> widths(Header().GetItemCount());
        Header().GetWidthArray(&widths[0], (int)widths.size());
        return widths;
    }
    // The ints are stored as raw bytes, so five values make 20 bytes when int is four bytes wide,
    // in the binary layout the load reads back.
    void StoreArray(const char* name, const std::vector<int>& values)
    {
        AfxGetApp()->WriteProfileBinary("KitTest", name, (const BYTE*)values.data(),
                                        (UINT)(values.size() * sizeof(int)));
    }

    HWND m_host = nullptr;
    CListViewEx* m_view = nullptr;
};

typedef std::vector<int> Ints;

} // namespace

TEST_F(ListViewExTest, ShowingAndHidingKeepsHiddenColumnsBehind)
{
    // Only column 0 visible, then column 3 shown: it comes back at position 1.
    for (int i = 1; i < 5; ++i)
        Header().ShowColumn(i, FALSE);
    EXPECT_EQ(1, Header().GetVisibleCount());
    EXPECT_EQ(0, Header().GetColumnWidth(3));
    Header().ShowColumn(3, TRUE);
    // With only column 0 visible, the shown column goes straight after it. Its width comes back as
    // 80, the width it was inserted with.
    EXPECT_EQ(1, Header().OrderOfColumn(3));
    EXPECT_EQ(80, Header().GetColumnWidth(3));
    ExpectTextsUnderTheirHeaders(*m_view);
    // Shown again among more visible columns it returns at its own index.
    Header().ShowColumn(1, TRUE);
    Header().ShowColumn(2, TRUE);
    EXPECT_EQ(2, Header().OrderOfColumn(2));
    ExpectTextsUnderTheirHeaders(*m_view);
    // Showing a shown column changes nothing.
    Ints before = Order();
    Header().ShowColumn(2, TRUE);
    EXPECT_EQ(before, Order());

    // Hiding every column, the last one too: nothing visible, all still listed.
    for (int i = 0; i < 5; ++i)
        Header().ShowColumn(i, FALSE);
    EXPECT_EQ(0, Header().GetVisibleCount());
    EXPECT_EQ(5, Header().GetItemCount());
    // With no column visible there is no visible column to report, so the result is -1.
    EXPECT_EQ(-1, Header().VisibleColumnAt(4));

    // A hidden column dragged between visible ones goes back behind them.
    for (int i = 0; i < 5; ++i)
        Header().ShowColumn(i, i != 2);
    Ints dragged = {0, 2, 1, 3, 4};
    Header().SetOrderArray(5, dragged.data());
    // The message makes the header put the hidden column 2 back behind the visible columns 1, 3
    // and 4, as the next check expects.
    Header().SendMessage(CHeaderCtrlEx::TidyOrderMessage());
    EXPECT_EQ(Ints({0, 1, 3, 4, 2}), Order());
    EXPECT_EQ(4, Header().VisibleColumnAt(2)); // nearest visible to its left

    // Shown behind a column of a higher index, its texts move there too.
    Header().ShowColumn(1, FALSE);
    Header().ShowColumn(3, FALSE);
    Header().ShowColumn(3, TRUE);
    // Columns 0 and 4 are the visible ones at this point, so column 3 lands at position 2, after
    // column 4.
    EXPECT_EQ(2, Header().OrderOfColumn(3));
    ExpectTextsUnderTheirHeaders(*m_view);
}

TEST_F(ListViewExTest, StoredStateIsAppliedOnlyWhenItFitsTheList)
{
    for (int i = 2; i < 5; ++i)
        Header().ShowColumn(i, FALSE);
    // This order and these widths, with columns 2 to 4 hidden, are the baseline that every
    // rejected load must leave untouched.
    Ints order = Order(), widths = Widths();

    struct Case
    {
        const char* what;
        int count;
        Ints order;
        Ints widths;
    } cases[] = {
        {"four columns stored for five", 4, {1, 0, 2, 3}, {10, 20, 30, 40}},
        {"order of the wrong length", 5, {1, 0, 2, 3}, {10, 20, 30, 40, 50}},
        {"repeated index", 5, {1, 1, 2, 3, 4}, {10, 20, 30, 40, 50}},
        {"index out of range", 5, {1, 0, 2, 3, 5}, {10, 20, 30, 40, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the first case the stored count of 4 differs from the list's five columns. The other
        // cases store 5 but break the order array.
        AfxGetApp()->WriteProfileInt("KitTest", "Column Count", c.count);
        StoreArray("Column Order", c.order);
        StoreArray("Column Width", c.widths);
        // Every visibility flag is set to 1, sized like the widths, so each case differs from a
        // good state only in its named fault.
        StoreArray("Column Visible", Ints(c.widths.size(), 1));
        EXPECT_FALSE(m_view->LoadColumnState());
        EXPECT_EQ(order, Order());
        EXPECT_EQ(widths, Widths());
        EXPECT_EQ(2, Header().GetVisibleCount());
    }

    // Widths of the wrong length: the order stays applied, nothing else.
    AfxGetApp()->WriteProfileInt("KitTest", "Column Count", 5);
    StoreArray("Column Order", {1, 0, 2, 3, 4});
    StoreArray("Column Width", {10, 20});
    EXPECT_FALSE(m_view->LoadColumnState());
    // Only the stored order is taken here. Widths and visibility are not, so columns 2 to 4 stay
    // hidden with width 0 and sit behind columns 1 and 0.
    EXPECT_EQ(Ints({1, 0, 4, 3, 2}), Order());
    EXPECT_EQ(widths, Widths());

    // A fitting state: saved, changed, loaded back.
    Header().ShowColumn(4, TRUE);
    ASSERT_TRUE(m_view->SaveColumnState());
    Ints saved = Order();
    // As at the next start: the columns inserted anew, all visible.
    for (int i = 0; i < 5; ++i)
        Header().ShowColumn(i, TRUE);
    Ints identity = {0, 1, 2, 3, 4};
    Header().SetOrderArray(5, identity.data());
    // The load returns true and restores the saved order. Only columns 0, 1 and 4 are visible
    // again, and column 2 is back to width 0.
    EXPECT_TRUE(m_view->LoadColumnState());
    EXPECT_EQ(saved, Order());
    EXPECT_EQ(3, Header().GetVisibleCount());
    EXPECT_EQ(0, Header().GetColumnWidth(2));
    ExpectTextsUnderTheirHeaders(*m_view);

    // A valid order is a permutation of 0 to n-1. With n = 3, {2, 0, 1} passes, while -1 is
    // outside the range.
    EXPECT_TRUE(CListViewEx::IsValidOrder(Ints({2, 0, 1}).data(), 3));
    EXPECT_FALSE(CListViewEx::IsValidOrder(Ints({2, 0, -1}).data(), 3));
}

TEST_F(ListViewExTest, DividerDragNeverOpensAHiddenColumn)
{
    for (int i = 2; i < 5; ++i)
        Header().ShowColumn(i, FALSE);
    // Full-window drag is a system-wide setting. It is read here and written back after both modes
    // have been tried.
    BOOL oldFull = FALSE;
    ::SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &oldFull, 0);
    for (BOOL full : {TRUE, FALSE}) {
        SCOPED_TRACE(full ? "full drag" : "outline drag");
        ::SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, full, nullptr, 0);
        // Just left of the divider after column 1 and just right of it, where
        // the zero-width columns' dividers lie.
        for (int offset : {-1, 1}) {
            SCOPED_TRACE(offset);
            // The width is reset before each press, so a 60-pixel drag always expects 350 + 60 =
            // 410.
            Header().SetColumnWidth(1, 350);
            RECT rc;
            Header().SendMessage(HDM_GETITEMRECT, 1, (LPARAM)&rc);
            int x = rc.right + offset, y = (rc.top + rc.bottom) / 2;
            Header().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
            // The press is taken as tracking column 1, not one of the hidden zero-width columns
            // whose dividers share its right edge.
            EXPECT_EQ(1, Header().TrackColumn());
            Header().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 40, y));
            Header().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 60, y));
            Header().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x + 60, y));
            EXPECT_EQ(-1, Header().TrackColumn());
            EXPECT_EQ(410, Header().GetColumnWidth(1));
            for (int i = 2; i < 5; ++i)
                EXPECT_EQ(0, Header().GetColumnWidth(i));
        }
        // Dragging far left never gives a negative width.
        RECT rc;
        Header().SendMessage(HDM_GETITEMRECT, 1, (LPARAM)&rc);
        int y = (rc.top + rc.bottom) / 2;
        Header().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.right - 1, y));
        // Dragging to x = -2000 would give a negative width. The check below expects it held at 0.
        Header().SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-2000, y));
        Header().SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(-2000, y));
        EXPECT_EQ(0, Header().GetColumnWidth(1));
    }
    ::SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, oldFull, nullptr, 0);
}

namespace {

// Ticks the chooser's row 2, unticks row 0, and presses OK.
DWORD WINAPI EditChooser(LPVOID seen)
{
    // This polls up to 500 times at 10 ms intervals, about five seconds, which matches the test's
    // 5000 ms wait for this thread.
    for (int i = 0; i < 500; ++i) {
        // "#32770" is the dialog window class. The first dialog that has the chooser's list
        // control is taken.
        HWND dlg = FindWindowA("#32770", nullptr);
        HWND list = dlg ? GetDlgItem(dlg, IDC_CHOOSE_COLS_LIST) : nullptr;
        if (list && IsWindowVisible(dlg)) {
            std::vector<std::string>* texts = (std::vector<std::string>*)seen;
            for (int row = 0; row < (int)SendMessageA(list, LVM_GETITEMCOUNT, 0, 0); ++row) {
                char text[64] = "";
                LVITEMA item = {};
                item.iSubItem = 0;
                item.pszText = text;
                item.cchTextMax = sizeof(text);
                SendMessageA(list, LVM_GETITEMTEXTA, row, (LPARAM)&item);
                UINT state = (UINT)SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK);
                // Shifting the state by 12 gives the state-image index, and 2 is the ticked image,
                // the same one Tick and INDEXTOSTATEIMAGEMASK(2) set.
                texts->push_back(std::string(text) + ((state >> 12) == 2 ? "+" : "-"));
            }
            LVITEMA tick = {};
            tick.stateMask = LVIS_STATEIMAGEMASK;
            tick.state = INDEXTOSTATEIMAGEMASK(2);
            SendMessageA(list, LVM_SETITEMSTATE, 2, (LPARAM)&tick);
            tick.state = INDEXTOSTATEIMAGEMASK(1);
            SendMessageA(list, LVM_SETITEMSTATE, 0, (LPARAM)&tick);
            // Posting rather than sending lets this thread return without waiting for the dialog's
            // own thread to handle OK.
            PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            return 0;
        }
        Sleep(10);
    }
    return 0;
}

} // namespace

TEST_F(ListViewExTest, ChooserListsEveryColumnAndAppliesItsTicks)
{
    for (int i = 2; i < 5; ++i)
        Header().ShowColumn(i, FALSE);
    std::vector<std::string> seen;
    // The thread must exist before the command is sent, because the command runs the dialog
    // modally and returns only once it closes. The vector is read only after the thread has ended.
    HANDLE editor = CreateThread(nullptr, 0, EditChooser, &seen, 0, nullptr);
    m_view->SendMessage(WM_COMMAND, ID_CHOOSE_COLS_ON_VIEW);
    WaitForSingleObject(editor, 5000);
    CloseHandle(editor);
    // In index order, hidden ones too, ticked as they were visible.
    EXPECT_EQ(std::vector<std::string>({"Name+", "Description+", "Version-", "Provider-", "Path-"}), seen);
    EXPECT_FALSE(Header().IsColumnVisible(0));
    EXPECT_TRUE(Header().IsColumnVisible(2));
    // Column 0 now hidden goes behind the visible ones, and column 2 follows column 1. Column 2
    // regains its inserted width of 50.
    EXPECT_EQ(Ints({1, 2, 0, 3, 4}), Order());
    EXPECT_EQ(50, Header().GetColumnWidth(2));
    ExpectTextsUnderTheirHeaders(*m_view);
}

namespace {

// The rows' writes that reach the list while a sort runs: which row and
// column each one names, and whether the list was drawing at the time.
struct SortWrites
{
    HWND list = nullptr;
    BOOL redraw = TRUE;
    std::vector<std::string> seen;
};
// A hook procedure has no user pointer, so the record it fills is reached through this global. It
// is set only while a sort runs.
SortWrites* g_writes = nullptr;

LRESULT CALLBACK CountWrites(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* p = (const CWPSTRUCT*)lParam;
    // A WH_CALLWNDPROC hook sees every message sent on this thread, so only those sent to the list
    // under test are recorded.
    if (code == HC_ACTION && g_writes && p->hwnd == g_writes->list) {
        const LVITEMA* item = (const LVITEMA*)p->lParam;
        std::string what;
        switch (p->message) {
        // The redraw flag follows WM_SETREDRAW. A write recorded while it is on gets the "
        // drawing" suffix, and the expected writes never carry it.
        case WM_SETREDRAW: g_writes->redraw = p->wParam != 0; break;
        case LVM_SETITEMA:
        case LVM_SETITEMW: what = std::to_string(item->iItem) + ":" + std::to_string(item->iSubItem); break;
        case LVM_SETITEMTEXTA:
        case LVM_SETITEMTEXTW: what = std::to_string(p->wParam) + ":" + std::to_string(item->iSubItem); break;
        // State writes are recorded too. No expected entry has this form, so the sort must move
        // ticks and selection without LVM_SETITEMSTATE.
        case LVM_SETITEMSTATE: what = std::to_string(p->wParam) + ":state"; break;
        }
        if (!what.empty())
            g_writes->seen.push_back(what + (g_writes->redraw ? " drawing" : ""));
    }
    // Passing the message on keeps any other hooks on this thread working.
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

// A sort puts equal texts where the quicksort always put them, moves every
// column, image, item data, tick and selection with its row, and writes each
// row that changed once, with the list not drawing.
TEST_F(ListViewExTest, SortMovesWholeRowsAndWritesEachChangedRowOnce)
{
    CListCtrl& list = m_view->GetListCtrl();
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    struct Case
    {
        const char* what;
        std::vector<const char*> names;
        int column; // sorted by; column 1 holds "r<row>"
        BOOL ascending;
        int first, last;
        std::vector<int> order; // the rows as they were, in their new order
    } cases[] = {
        {"ties ascending", {"B", "A", "B", "A", "C", "A", "B", "C", "A"}, 0, TRUE, 0, -1, {5, 1, 3, 8, 2, 0, 6, 7, 4}},
        {"ties descending", {"B", "A", "B", "A", "C", "A", "B", "C", "A"}, 0, FALSE, 0, -1, {7, 4, 2, 6, 0, 3, 5, 1, 8}},
        {"case counts, upper first", {"b", "B", "a", "A", "ab", "Ab", "aB"}, 0, TRUE, 0, -1, {3, 5, 1, 2, 6, 4, 0}},
        {"all equal", {"X", "X", "X", "X", "X"}, 0, TRUE, 0, -1, {0, 1, 2, 3, 4}},
        {"reversed", {"E", "D", "C", "B", "A"}, 0, TRUE, 0, -1, {4, 3, 2, 1, 0}},
        {"already sorted, descending", {"A", "B", "C", "D", "E"}, 0, FALSE, 0, -1, {4, 3, 2, 1, 0}},
        {"by another column", {"B", "A", "B", "A"}, 1, FALSE, 0, -1, {3, 2, 1, 0}},
        {"a range only", {"F", "E", "D", "C", "B", "A", "Z"}, 0, TRUE, 2, 5, {0, 1, 5, 4, 3, 2, 6}},
    };
    auto rows = [&] {
        std::vector<std::string> shown;
        for (int i = 0; i < list.GetItemCount(); ++i) {
            LVITEMA item = {};
            item.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
            // The mask takes the state-image, overlay and low selection and focus bits, so ticks
            // and selection are part of each row's snapshot.
            item.stateMask = 0xFF0F;
            item.iItem = i;
            list.GetItem(&item);
            std::string row;
            for (int col = 0; col < 5; ++col)
                row += std::string((const char*)list.GetItemText(i, col)) + " ";
            shown.push_back(row + std::to_string(item.iImage) + " " + std::to_string((int)item.lParam) + " " +
                            std::to_string(item.state));
        }
        return shown;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list.DeleteAllItems();
        for (int i = 0; i < (int)c.names.size(); ++i) {
            list.InsertItem(i, c.names[i]);
            list.SetItemText(i, 1, ("r" + std::to_string(i)).c_str());
            for (int col = 2; col < 5; ++col)
                list.SetItemText(i, col, (std::string(c.names[i]) + std::to_string(i * 10 + col)).c_str());
            LVITEMA item = {};
            item.mask = LVIF_IMAGE | LVIF_PARAM;
            item.iItem = i;
            item.iImage = 100 + i;
            item.lParam = 1000 + i;
            list.SetItem(&item);
            // Rows 0, 3 and 6 are ticked and the rest unticked, so a tick that fails to follow its
            // row changes the snapshot.
            list.SetItemState(i, INDEXTOSTATEIMAGEMASK(i % 3 == 0 ? 2 : 1), LVIS_STATEIMAGEMASK);
        }
        list.SetItemState(4, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        const std::vector<std::string> before = rows();
        SortWrites writes;
        writes.list = list.m_hWnd;
        g_writes = &writes;
        // The hook is installed for this thread only and just around SortRange, so the fill writes
        // above are not counted.
        HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, CountWrites, nullptr, ::GetCurrentThreadId());
        EXPECT_TRUE(m_view->SortRange(c.column, c.ascending, c.first, c.last));
        ::UnhookWindowsHookEx(hook);
        g_writes = nullptr;
        const std::vector<std::string> after = rows();
        std::vector<std::string> expected, expectedWrites;
        // Each position whose row changed expects one write for each of the five columns, and
        // unchanged positions expect none. "All equal" therefore expects no writes, while
        // "reversed" keeps row 2 in place and expects 20.
        for (size_t i = 0; i < c.order.size(); ++i) {
            expected.push_back(before[c.order[i]]);
            if (c.order[i] != (int)i)
                for (int col = 0; col < 5; ++col)
                    expectedWrites.push_back(std::to_string(i) + ":" + std::to_string(col));
        }
        EXPECT_EQ(expected, after);
        EXPECT_EQ(expectedWrites, writes.seen);
    }
    // The list has columns 0 to 4 only, so column 5 is rejected and the sort returns false.
    EXPECT_FALSE(m_view->SortRange(5, TRUE, 0, -1)); // no such column
}
