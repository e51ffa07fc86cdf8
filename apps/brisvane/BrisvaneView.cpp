// The trace list and the cleaning run.
#include "BrisvaneView.h"
#include "fw/handle.h"
#include "BrisvaneDoc.h"
#include "Settings.h"
#include "resource.h"
#include "checkmessagebox.h"
#include "progressdlg.h"
#include "BrowserFunctions.h"
#include "SystemFunctions.h"
#include "smallicons.h"
#include "listcolumns.h"
#include "pathlayer.h"
#include "reportrows.h"

// OfferRestart calls the restart through this pointer, not through ExitWindowsEx directly, so
// replacing it changes what the restart does.
PFN_EXITWINDOWSEX g_pfnExitWindowsEx = ::ExitWindowsEx;
// While this stays null, the row loop in OnClean makes no call after each cleaned row.
PFN_RUNOBSERVER g_pfnRunObserver = nullptr;

namespace {

// The member-function pointer types let one table row name the operation for each browser;
// CleanItem calls them on a local CBrowserFunctions object, passing the report list and the
// per-operation bar of the run.
typedef int (CBrowserFunctions::*BrowserCall)(CListCtrl* list, CProgressCtrl* progress);
// Firefox operations take two more arguments, a browser number and a profile name; CleanItem
// passes 0 and an empty name.
typedef int (CBrowserFunctions::*FirefoxCall)(CListCtrl* list, CProgressCtrl* progress, unsigned int browser,
                                              CString profileName);
// System operations share the browser signature but are members of CSystemFunctions, so they need
// their own pointer type.
typedef int (CSystemFunctions::*SystemCall)(CListCtrl* list, CProgressCtrl* progress);

// What a browser row cleans in each browser, in the order the run calls
// them; nullptr where a browser keeps no such trace.
struct BrowserCalls
{
    // Each member runs only when it is not nullptr and the matching Delete…Traces preference is
    // on.
    BrowserCall ie;
    BrowserCall opera;
    // Firefox has its own pointer type because of its two extra arguments.
    FirefoxCall firefox;
    BrowserCall chrome;
    BrowserCall safari;
};

// One row of the trace list and the operations it stands for: the row and
// its operations cannot come apart.
struct TraceRow
{
    const char* itemKey; // [General] key of Brisvane.ini holding the tick
    const char* nameKey; // [Brisvane] language keys
    const char* descKey;
    int icon;              // index in the row icon list
    BrowserCalls browsers; // browser rows
    // A non-null value marks a system row: CleanItem then calls it alone and ignores the browser
    // members and the preferences.
    SystemCall system;     // system rows
    // When this is non-zero and the Internet Explorer preference is on, CleanItem writes the
    // start-up entry and sets m_restartPending, which OnClean turns into the restart offer.
    int ieAtRestart;       // Internet Explorer's part runs at the next start-up
};

// The short aliases keep each table row readable on one or two lines.
typedef CBrowserFunctions B;
typedef CSystemFunctions S;

// One row per line: the table reads as the list the user sees.
// clang-format off
const TraceRow kBrowserRows[BROWSER_ROW_COUNT] = {
    {"DropList", "20500", "20510", 11,
     {&B::IEDropList, &B::OperaDropList, &B::FirefoxDropList, &B::ChromeDropList, &B::SafariHistory}, nullptr, 0},
    {"History", "20520", "20530", 12,
     {&B::IEHistory, &B::OperaHistory, &B::FirefoxHistory, &B::ChromeHistory, &B::SafariHistory}, nullptr, 0},
    {"VisitedLinks", "20540", "20550", 13,
     {&B::IEHistory, &B::OperaVisitedLinks, &B::FirefoxHistory, &B::ChromeVisitedLinks, &B::SafariVisitedLinks},
     nullptr, 0},
    {"CompleteForms", "20560", "20570", 14,
     {&B::IECompleteForms, nullptr, &B::FirefoxCompleteForms, &B::ChromeCompleteForms, &B::SafariCompleteForms},
     nullptr, 0},
    {"CompletePW", "20580", "20590", 15,
     {&B::IECompletePW, &B::OperaCompletePW, &B::FirefoxCompletePW, &B::ChromeCompletePW, &B::SafariCompletePW},
     nullptr, 0},
    {"INetTempFiles", "20600", "20610", 17,
     {&B::IETemp, &B::OperaTemp, &B::FirefoxTemp, &B::ChromeTemp, &B::SafariTemp}, nullptr, 0},
    {"Cookies", "20620", "20630", 18,
     {&B::IECookies, &B::OperaCookies, &B::FirefoxCookies, &B::ChromeCookies, &B::SafariCookies}, nullptr, 0},
    {"IndexDat", "20640", "20650", 16, {nullptr, nullptr, nullptr, nullptr, nullptr}, nullptr, 1},
    {"DownloadHistory", "20660", "20670", 12,
     {nullptr, &B::OperaDLList, &B::FirefoxDLList, &B::ChromeDLList, &B::SafariDLList}, nullptr, 0},
};

// System rows leave the browser members value-initialised by {}, so all of them are nullptr and
// CleanItem takes the system branch.
const TraceRow kSystemRows[SYSTEM_ROW_COUNT] = {
    {"RecycleBin", "10100", "10110", 0, {}, &S::EmptyRecycleBin, 0},
    {"Clipboard", "10120", "10130", 1, {}, &S::EmptyClipboardContent, 0},
    {"TempFiles", "10140", "10150", 2, {}, &S::DeleteWinTempFiles, 0},
    {"LogFiles", "10160", "10170", 3, {}, &S::DeleteWindowsLogFiles, 0},
    {"MemoryDump", "10180", "10190", 4, {}, &S::DeleteMemoryDump, 0},
    {"SwapFile", "10200", "10210", 5, {}, &S::DeleteSwapFile, 0},
    {"FileFragments", "10220", "10230", 6, {}, &S::DeleteFileFragments, 0},
    {"Prefetcher", "10240", "10250", 7, {}, &S::EmptyWindowsPrefetcher, 0},
    {"MRULists", "10500", "10510", 8, {}, &S::DeleteMRULists, 0},
    {"MFUList", "10520", "10530", 8, {}, &S::DeleteMFUList, 0},
    {"LocalSearch", "10540", "10550", 9, {}, &S::DeleteLocalSearch, 0},
    {"Search4Computers", "10560", "10570", 9, {}, &S::DeleteSearch4Computers, 0},
    {"RunMRU", "10580", "10590", 10, {}, &S::DeleteRunMRU, 0},
};

// clang-format on

const UINT kRowIconIds[] = {164, 155, 160, 161, 154, 158, 156, 163, 166, 162,
                            165, 172, 178, 179, 177, 180, 175, 174, 173, 173};

// Handed to SetUpReportList in OnClean, which receives the three IDs in this order.
const UINT kReportIconIds[3] = {IDI_REPORT_DONE, IDI_REPORT_FAILED, IDI_REPORT_WORKING};

// The table row a list row stands for under the groups shown; nullptr
// beyond the last row.
const TraceRow* RowAt(int row, int browserShown, int systemShown)
{
    // A negative index has no row.
    if (row < 0)
        return nullptr;
    // Browser rows, when shown, take list indices 0 to 8, and system rows follow at 9. When
    // browser rows are hidden, system rows start at 0. Example: row 10 with both groups shown
    // becomes 10 - 9 = 1, the Clipboard row.
    if (browserShown) {
        if (row < BROWSER_ROW_COUNT)
            return &kBrowserRows[row];
        row -= BROWSER_ROW_COUNT;
    }
    // When system rows are hidden, or the index lies past their end, there is no row. Example: row
    // 22 with both groups shown becomes 13, one past the last system row.
    if (systemShown && row < SYSTEM_ROW_COUNT)
        return &kSystemRows[row];
    return nullptr;
}

} // namespace

IMPLEMENT_DYNCREATE(CBrisvaneView, CListView)

BEGIN_MESSAGE_MAP(CBrisvaneView, CListView)
    ON_COMMAND(ID_CHECK_ALL, OnSelectAll)
    ON_UPDATE_COMMAND_UI(ID_CHECK_ALL, OnUpdateSelectAll)
    ON_COMMAND(ID_UNCHECK_ALL, OnSelectNone)
    ON_UPDATE_COMMAND_UI(ID_UNCHECK_ALL, OnUpdateSelectNone)
    ON_COMMAND(ID_EXECUTE_NOW, OnClean)
    ON_UPDATE_COMMAND_UI(ID_EXECUTE_NOW, OnUpdateClean)
    ON_COMMAND(ID_SHOW_BROWSER_TRACES, OnShowBrowserTraces)
    ON_UPDATE_COMMAND_UI(ID_SHOW_BROWSER_TRACES, OnUpdateShowBrowserTraces)
    ON_COMMAND(ID_SHOW_SYSTEM_TRACES, OnShowSystemTraces)
    ON_UPDATE_COMMAND_UI(ID_SHOW_SYSTEM_TRACES, OnUpdateShowSystemTraces)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

CBrisvaneView::CBrisvaneView() : m_initialising(1), m_browserRowsShown(0), m_systemRowsShown(0), m_restartPending(0) {}

CBrisvaneView::~CBrisvaneView() {}

BOOL CBrisvaneView::PreCreateWindow(CREATESTRUCT& cs)
{
    // The report style gives the two columns used below; LVS_SHOWSELALWAYS keeps the selection
    // visible while another window has the focus.
    cs.style |= LVS_REPORT | LVS_SHOWSELALWAYS;
    return CListView::PreCreateWindow(cs);
}

void CBrisvaneView::OnInitialUpdate()
{
    CListView::OnInitialUpdate();
    // m_initialising is 1 from construction, so columns and rows are built on the first call only;
    // a second pass would insert a second pair of columns.
    if (!m_initialising)
        return;
    SetupColumns();
    FillList();
    // From here on, tick changes reach OnItemChanged and are stored in the settings.
    m_initialising = 0;
}

void CBrisvaneView::SetupColumns()
{
    CListCtrl& list = GetListCtrl();
    // Headings come from the language file; 170 and 550 are only starting widths, because FillList
    // widens the columns to their content.
    list.InsertColumn(0, GetLngString("General", "40500"), LVCFMT_LEFT, 170);
    list.InsertColumn(1, GetLngString("General", "40510"), LVCFMT_LEFT, 550);
    // With check boxes, every row carries state image 1 (unticked) or 2 (ticked). ReadItemCheck,
    // IsRowChecked, CountRows and OnItemChanged all work with these two values.
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    // The icon field of each table row indexes this list, built from the 20 IDs of kRowIconIds.
    // The list is a member, so it outlives this call while the control uses it.
    CreateSmallIconList(m_rowIcons, kRowIconIds);
    list.SetImageList(&m_rowIcons, LVSIL_SMALL);
}

void CBrisvaneView::FillList()
{
    // The group switches are reread here on every fill, so RowAt and ItemKeyOf map indices exactly
    // as the rows are inserted below.
    m_browserRowsShown = ReadYes("Brisvane", "ShowBrowserTraces");
    m_systemRowsShown = ReadYes("Brisvane", "ShowSystemTraces");
    CListCtrl& list = GetListCtrl();
    // One repaint for the whole list instead of one per row and tick.
    list.SetRedraw(FALSE);
    // The list is rebuilt from scratch, so toggling a group leaves no stale rows.
    list.DeleteAllItems();
    int index = 0;
    // The stored ticks are applied afterwards: filling must not store them.
    int wasInitialising = m_initialising;
    // The old value is saved and restored, not cleared. OnInitialUpdate calls this while still
    // initialising, and that state must survive until it resets the flag itself.
    m_initialising = 1;
    if (m_browserRowsShown) {
        // index runs on across both groups, so system rows follow the browser rows without a gap,
        // matching RowAt.
        for (int i = 0; i < BROWSER_ROW_COUNT; ++i, ++index) {
            list.InsertItem(index, GetLngString("Brisvane", kBrowserRows[i].nameKey), kBrowserRows[i].icon);
            list.SetItemText(index, 1, GetLngString("Brisvane", kBrowserRows[i].descKey));
        }
    }
    if (m_systemRowsShown) {
        for (int i = 0; i < SYSTEM_ROW_COUNT; ++i, ++index) {
            list.InsertItem(index, GetLngString("Brisvane", kSystemRows[i].nameKey), kSystemRows[i].icon);
            list.SetItemText(index, 1, GetLngString("Brisvane", kSystemRows[i].descKey));
        }
    }
    m_initialising = wasInitialising;
    // Ticks are applied after every row exists, each read from the row's [General] key.
    ApplyStoredChecks();
    // Names and descriptions are shown whole in every language.
    WidenColumnsToContent(list);
    list.SetRedraw(TRUE);
    // With redrawing back on, Invalidate triggers the one repaint that was held back during the
    // fill.
    list.Invalidate();
}

const char* CBrisvaneView::ItemKeyOf(int row) const
{
    // Example: with browser rows hidden, row 0 maps to RecycleBin, and the key returned is
    // "RecycleBin".
    const TraceRow* traceRow = RowAt(row, m_browserRowsShown, m_systemRowsShown);
    return traceRow ? traceRow->itemKey : nullptr;
}

int CBrisvaneView::ReadItemCheck(int row)
{
    const char* key = ItemKeyOf(row);
    // The result is a state image index, not a boolean: 2 when the row's key reads yes, else 1. A
    // row without a key counts as unticked.
    return (key && ReadYes("General", key)) ? 2 : 1;
}

void CBrisvaneView::WriteItemCheck(int row, int checked)
{
    const char* key = ItemKeyOf(row);
    // Indices past the last row have no key and write nothing.
    if (key)
        WriteYesNo("General", key, checked);
}

void CBrisvaneView::ApplyStoredChecks()
{
    CListCtrl& list = GetListCtrl();
    int wasInitialising = m_initialising;
    // Raising the flag keeps OnItemChanged from writing each applied tick straight back to the
    // file. The earlier value is restored, so a call made during start-up leaves start-up state in
    // place.
    m_initialising = 1;
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemState(i, INDEXTOSTATEIMAGEMASK(ReadItemCheck(i)), LVIS_STATEIMAGEMASK);
    m_initialising = wasInitialising;
}

// Bits 12 to 15 of the item state hold the state image index; only 2, the ticked box, counts.
int CBrisvaneView::IsRowChecked(int row) { return (GetListCtrl().GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) == 2; }

int CBrisvaneView::CountRows(int stateImage)
{
    CListCtrl& list = GetListCtrl();
    int n = 0;
    for (int i = 0; i < list.GetItemCount(); ++i)
        if ((int)(list.GetItemState(i, LVIS_STATEIMAGEMASK) >> 12) == stateImage)
            ++n;
    return n;
}

void CBrisvaneView::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    NMLISTVIEW* nm = (NMLISTVIEW*)pNMHDR;
    // Notifications that carry no state at all are dropped, as is everything raised while filling
    // or applying stored ticks.
    if ((nm->uOldState == 0 && nm->uNewState == 0) || m_initialising)
        return;
    // Example: a uNewState of 0x2000 gives image 2 (ticked), and 0x1000 gives image 1 (unticked).
    UINT oldImage = (nm->uOldState & LVIS_STATEIMAGEMASK) >> 12;
    UINT newImage = (nm->uNewState & LVIS_STATEIMAGEMASK) >> 12;
    // An absent image counts as unchecked.
    int oldChecked = oldImage == 2;
    int newChecked = newImage == 2;
    // Selection and focus changes arrive here too; they leave the tick unchanged and write
    // nothing.
    if (oldChecked == newChecked)
        return;
    // Only a real tick change reaches the settings, under the key RowAt finds for the row.
    WriteItemCheck(nm->iItem, newChecked);
}

void CBrisvaneView::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMLVCUSTOMDRAW* cd = (NMLVCUSTOMDRAW*)pNMHDR;
    *pResult = CDRF_DODEFAULT;
    // Asking for item notifications at the prepaint stage is what makes the control send
    // CDDS_ITEMPREPAINT for each row.
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *pResult = CDRF_NOTIFYITEMDRAW;
    } else if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        // Odd rows get a light tint and even rows stay white: row 0 is white, row 1 tinted, row 2
        // white.
        cd->clrTextBk = (cd->nmcd.dwItemSpec & 1) ? RGB(244, 244, 253) : RGB(255, 255, 255);
        *pResult = CDRF_DODEFAULT;
    }
}

void CBrisvaneView::OnSelectAll()
{
    CListCtrl& list = GetListCtrl();
    for (int i = 0; i < list.GetItemCount(); ++i) {
        list.SetItemState(i, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
        // The tick is also stored directly, because a row that already showed a tick raises no
        // change in OnItemChanged, and its key would otherwise keep whatever it held.
        WriteItemCheck(i, 1);
    }
}

// Enabled while at least one row shows the unticked image.
void CBrisvaneView::OnUpdateSelectAll(CCmdUI* pCmdUI) { pCmdUI->Enable(CountRows(1) > 0); }

void CBrisvaneView::OnSelectNone()
{
    CListCtrl& list = GetListCtrl();
    for (int i = 0; i < list.GetItemCount(); ++i) {
        list.SetItemState(i, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK);
        // Stored directly for the same reason as in OnSelectAll.
        WriteItemCheck(i, 0);
    }
}

// Enabled while at least one row is ticked.
void CBrisvaneView::OnUpdateSelectNone(CCmdUI* pCmdUI) { pCmdUI->Enable(CountRows(2) > 0); }

// A run needs at least one ticked row; the same count sets the range of the overall bar in
// OnClean.
void CBrisvaneView::OnUpdateClean(CCmdUI* pCmdUI) { pCmdUI->Enable(CountRows(2) > 0); }

void CBrisvaneView::OnShowBrowserTraces()
{
    // The switch is flipped in the file, and FillList rereads it, so the rows shown follow the
    // stored value.
    WriteYesNo("Brisvane", "ShowBrowserTraces", !ReadYes("Brisvane", "ShowBrowserTraces"));
    FillList();
}

void CBrisvaneView::OnUpdateShowBrowserTraces(CCmdUI* pCmdUI)
{
    // The check mark is read from the file, not from m_browserRowsShown.
    pCmdUI->SetCheck(ReadYes("Brisvane", "ShowBrowserTraces"));
}

void CBrisvaneView::OnShowSystemTraces()
{
    WriteYesNo("Brisvane", "ShowSystemTraces", !ReadYes("Brisvane", "ShowSystemTraces"));
    FillList();
}

void CBrisvaneView::OnUpdateShowSystemTraces(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(ReadYes("Brisvane", "ShowSystemTraces"));
}

void CBrisvaneView::OnClean()
{
    // With the confirmation preference off, the run starts at once.
    if (ReadYes("Preferences", "SecurityDelConfirm")) {
        int answer = CheckMessageBox(m_hWnd, GetLngString("Brisvane", "50000"), AppTitle(),
                                     MB_YESNO | MB_ICONQUESTION | MB_DONT_ASK_AGAIN);
        // The low word holds the button pressed; the don't-ask state is tested separately as a
        // flag bit of the same result.
        if (LOWORD(answer) != IDYES)
            return;
        // Ticking the don't-ask box turns the preference off, so later runs skip the question.
        if (answer & MB_DONT_ASK_AGAIN)
            WriteYesNo("Preferences", "SecurityDelConfirm", 0);
    }

    CWnd* mainWnd = AfxGetMainWnd();
    // The main window stays hidden for the run. Each exit below shows it again, posts it WM_CLOSE,
    // or leaves it to the restart.
    if (mainWnd)
        mainWnd->ShowWindow(SW_HIDE);

    CProgressDlg progress(nullptr, IDD_PROGRESS);
    if (!progress.CreateModeless(nullptr)) {
        // Without the dialog there is nowhere to report: nothing is cleaned.
        if (mainWnd)
            mainWnd->ShowWindow(SW_SHOW);
        return;
    }
    progress.ShowWindow(SW_SHOW);
    progress.CenterWindow(CWnd::GetDesktopWindow());
    // RDW_UPDATENOW paints the dialog before the first row is cleaned, instead of waiting for
    // message processing.
    progress.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CListCtrl* report = progress.GetReportList();
    CProgressCtrl* overall = progress.GetOverallBar();
    CProgressCtrl* perOperation = progress.GetOperationBar();
    progress.SetUpReportList(kReportIconIds);

    // There is one step per ticked row. Example: with 5 ticked rows the range is 0 to 5, and each
    // StepIt after a row moves the bar by 1.
    overall->SetRange32(0, CountRows(2));
    overall->SetStep(1);
    overall->SetPos(0);

    CListCtrl& list = GetListCtrl();
    {
        // The folders of every row are judged against one list of protected
        // folders, found once for the run, and the rows' texts come from a
        // language file checked once.
        CRunPass run;
        // Rows are cleaned in list order, browser rows before system rows, and unticked rows are
        // skipped.
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (!IsRowChecked(row))
                continue;
            // CleanItem resolves the row through RowAt under the current group switches, the same
            // mapping used when the rows were filled.
            CleanItem(row, report, perOperation);
            overall->StepIt();
            if (g_pfnRunObserver)
                g_pfnRunObserver(&progress, row);
        }
    }

    progress.ShowWindow(SW_HIDE);
    // The progress dialog is gone before the restart question or the return of the main window.
    progress.DestroyWindow();

    if (m_restartPending) {
        // The flag is cleared before asking, so a declined or failed restart is not offered again
        // unless a later run schedules one.
        m_restartPending = 0;
        // When the restart was started, OfferRestart has already posted WM_CLOSE to the frame, so
        // nothing is shown again.
        if (OfferRestart())
            return;
    }

    if (!mainWnd)
        return;
    // The frame is closed through the queue: it must not be destroyed while
    // this handler still runs on it.
    if (ReadYes("Preferences", "CloseAfterKill"))
        mainWnd->PostMessage(WM_CLOSE);
    else
        mainWnd->ShowWindow(SW_SHOW);
}

BOOL CBrisvaneView::OfferRestart()
{
    CString title = AppTitle();
    // A declined offer returns FALSE, and OnClean goes on to show or close the main window.
    if (::MessageBoxA(m_hWnd, GetLngString("General", "40810"), title, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;

    CHandle token;
    // If the token or the privilege lookup fails, the restart is still attempted, and its own
    // result decides what the user is told.
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Receive())) {
        TOKEN_PRIVILEGES tp;
        // Zeroing leaves every field not set below at 0.
        ZeroMemory(&tp, sizeof(tp));
        if (LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &tp.Privileges[0].Luid)) {
            tp.PrivilegeCount = 1;
            tp.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
            // Only the shutdown privilege is changed; no previous state is requested (zero length,
            // null buffers).
            AdjustTokenPrivileges(token, FALSE, &tp, 0, nullptr, nullptr);
        }
    }
    // One ordinary restart: forcing it would end other programs without
    // letting them save their work.
    if (!g_pfnExitWindowsEx(EWX_REBOOT, SHTDN_REASON_MAJOR_APPLICATION | SHTDN_REASON_FLAG_PLANNED)) {
        ::MessageBoxA(m_hWnd, GetLngString("Brisvane", "50010"), title, MB_OK | MB_ICONEXCLAMATION);
        // FALSE lets OnClean show the main window again after the failure message.
        return FALSE;
    }
    CWnd* mainWnd = AfxGetMainWnd();
    if (mainWnd)
        mainWnd->PostMessage(WM_CLOSE);
    return TRUE;
}

LONG CBrisvaneView::ScheduleIndexDatCleaning()
{
    CRegistryKey key;
    key.SetRootKey(HKEY_CURRENT_USER);
    // The first failing step ends the call. It returns the key's last result, or ERROR_WRITE_FAULT
    // when that result reads success, so a failure never comes back as ERROR_SUCCESS.
    if (!key.SetKey(CString(RUNONCE_KEY), TRUE) ||
        !key.WriteString(CString(STARTUP_VALUE_NAME), StartupCleanerCommand()))
        return key.GetLastResult() != ERROR_SUCCESS ? key.GetLastResult() : ERROR_WRITE_FAULT;
    return ERROR_SUCCESS;
}

void CBrisvaneView::CleanItem(int row, CListCtrl* list, CProgressCtrl* progress)
{
    const TraceRow* traceRow = RowAt(row, m_browserRowsShown, m_systemRowsShown);
    // An index with no table row cleans nothing.
    if (!traceRow)
        return;

    // A system row runs only its own operation, on a fresh CSystemFunctions; the browser
    // preferences do not apply to it.
    if (traceRow->system) {
        CSystemFunctions sys;
        (sys.*traceRow->system)(list, progress);
        return;
    }

    // These are the five switches DetectBrowsers may overwrite at start-up. Together with the
    // row's members, they decide which browser operations run.
    const int ie = ReadYes("Preferences", "DeleteIETraces");
    const int opera = ReadYes("Preferences", "DeleteOperaTraces");
    const int firefox = ReadYes("Preferences", "DeleteFirefoxTraces");
    const int chrome = ReadYes("Preferences", "DeleteChromeTraces");
    const int safari = ReadYes("Preferences", "DeleteSafariTraces");

    // With the Internet Explorer switch off, nothing is scheduled. The three outcomes are: no
    // cleaner installed, a report row saying the files were kept; a failed registry write, the
    // same row carrying the error code; success, a restart to offer after the run.
    if (traceRow->ieAtRestart && ie) {
        // A restart helps only where the start-up cleaner will run after it.
        LONG scheduled = ERROR_SUCCESS;
        if (!IsStartupCleanerInstalled())
            ReportRowIndexFilesKept(list);
        else if ((scheduled = ScheduleIndexDatCleaning()) != ERROR_SUCCESS)
            ReportRowIndexFilesKept(list, (DWORD)scheduled);
        else
            m_restartPending = 1;
    }
    // One object serves every browser of the row. Its destructor shows the pending report rows
    // when CleanItem returns.
    CBrowserFunctions browser;
    const BrowserCalls& calls = traceRow->browsers;
    // The order Internet Explorer, Opera, Firefox, Chrome, Safari is the order of the report rows.
    // A nullptr member skips that browser even when its switch is on, such as Opera on the
    // CompleteForms row.
    if (ie && calls.ie)
        (browser.*calls.ie)(list, progress);
    if (opera && calls.opera)
        (browser.*calls.opera)(list, progress);
    if (firefox && calls.firefox)
        (browser.*calls.firefox)(list, progress, 0, CString(""));
    if (chrome && calls.chrome)
        (browser.*calls.chrome)(list, progress);
    if (safari && calls.safari)
        (browser.*calls.safari)(list, progress);
}
