// The plug-in list: discovery, listing rules, ticks and the list commands.
#include "TolmiraView.h"
#include "PluginList.h"
#include "Settings.h"
#include "resource.h"
#include "pluginfile.h"
#include "handlewalk.h"
#include "pathlayer.h"
#include "progressdlg.h"
#include "multifiledialog.h"
#include "sortsettings.h"
#include "useradmin.h"
#include "smallicons.h"
#include "language.h"
#include "PreviewDlg.h"
#include "PropertiesDlg.h"
#include "SearchDlg.h"
#include "Tolmira.h"
#include <utility>

// Null unless set; a run calls it after each plug-in with the progress dialog and the plug-in's
// index.
PFN_TOLMIRA_RUN_OBSERVER g_pfnTolmiraRunObserver = nullptr;

namespace {

// One list column: its title as a language section and key, its default width in pixels and its
// alignment.
struct ColumnInfo
{
    const char* section;
    const char* key;
    int width;
    int format;
};

// Indexed by the COLUMN_ constants. SetupColumns inserts entry i at position i, so this order must
// follow them.
const ColumnInfo kColumns[COLUMN_COUNT] = {
    {"General", "40732", 200, LVCFMT_LEFT},  {"General", "40510", 350, LVCFMT_LEFT},
    {"General", "40741", 50, LVCFMT_CENTER}, {"Farnoch", "24030", 80, LVCFMT_LEFT},
    {"General", "30740", 400, LVCFMT_LEFT},
};

// The arrange commands and the column each sorts by.
const struct
{
    UINT id;
    int column;
} kArrange[] = {
    {ID_ARRANGE_NAME, COLUMN_NAME},       {ID_ARRANGE_DESCRIPTION, COLUMN_DESCRIPTION},
    {ID_ARRANGE_VERSION, COLUMN_VERSION}, {ID_ARRANGE_MANUFACTURER, COLUMN_PROVIDER},
    {ID_ARRANGE_PATH, COLUMN_PATH},
};

// Returns -1 for an id not in kArrange; OnArrangeBy then ignores the command and OnUpdateArrangeBy
// leaves it unchecked.
int ArrangeColumn(UINT id)
{
    for (const auto& a : kArrange)
        if (a.id == id)
            return a.column;
    return -1;
}

// Icon ids for the context menu's image list; PrepareContextMenu refers to each by its position
// here.
const UINT kContextImages[] = {153, 156, 154, 151, 147, 164};

BOOL HasExtension(const char* name, const char* extension)
{
    size_t n = strlen(name), e = strlen(extension);
    // A case-insensitive suffix test that needs at least one character before the extension:
    // "a.DORV" passes, while ".dorv" alone and "x.dorvx" do not.
    return n > e && lstrcmpiA(name + n - e, extension) == 0;
}

} // namespace

IMPLEMENT_DYNCREATE(CTolmiraView, CListViewEx)

BEGIN_MESSAGE_MAP(CTolmiraView, CListViewEx)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
    ON_COMMAND(ID_CHECK_ALL, OnCheckAll)
    ON_UPDATE_COMMAND_UI(ID_CHECK_ALL, OnUpdateCheckAll)
    ON_COMMAND(ID_UNCHECK_ALL, OnUncheckAll)
    ON_UPDATE_COMMAND_UI(ID_UNCHECK_ALL, OnUpdateUncheckAll)
    ON_COMMAND(ID_ALL_PLUGINS, OnAllPlugins)
    ON_UPDATE_COMMAND_UI(ID_ALL_PLUGINS, OnUpdateAllPlugins)
    ON_COMMAND(ID_INSTALLED, OnInstalled)
    ON_UPDATE_COMMAND_UI(ID_INSTALLED, OnUpdateInstalled)
    ON_COMMAND(ID_EXECUTE_NOW, OnExecuteNow)
    ON_UPDATE_COMMAND_UI(ID_EXECUTE_NOW, OnUpdateSomeTicked)
    ON_COMMAND(ID_EXECUTE_PREVIEW, OnExecutePreview)
    ON_UPDATE_COMMAND_UI(ID_EXECUTE_PREVIEW, OnUpdateSomeTicked)
    ON_COMMAND(ID_DELETE, OnDelete)
    ON_UPDATE_COMMAND_UI(ID_DELETE, OnUpdateDelete)
    ON_COMMAND(ID_PROPERTIES, OnProperties)
    ON_UPDATE_COMMAND_UI(ID_PROPERTIES, OnUpdateProperties)
    ON_COMMAND(ID_SEARCH, OnSearch)
    ON_COMMAND(ID_IMPORT, OnImport)
    ON_COMMAND_RANGE(ID_ARRANGE_NAME, ID_ARRANGE_PATH, OnArrangeBy)
    ON_UPDATE_COMMAND_UI_RANGE(ID_ARRANGE_NAME, ID_ARRANGE_PATH, OnUpdateArrangeBy)
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CTolmiraView::CTolmiraView()
    : m_firstUpdate(TRUE), m_englishDescription(TRUE), m_userIsAdmin(FALSE), m_filling(FALSE), m_running(FALSE),
      m_viewAll(FALSE), m_searchDialog(nullptr)
{
}

CTolmiraView::~CTolmiraView() {}

BOOL CTolmiraView::PreCreateWindow(CREATESTRUCT& cs)
{
    // LVS_SHOWSELALWAYS keeps the selection visible while the search dialog has the focus.
    cs.style |= LVS_REPORT | LVS_SHOWSELALWAYS;
    return CListViewEx::PreCreateWindow(cs);
}

void CTolmiraView::OnInitialUpdate()
{
    CListViewEx::OnInitialUpdate();
    // Setup runs only once. m_firstUpdate stays TRUE through the first fill, so OnItemChanged
    // writes no ticks during it.
    if (m_firstUpdate) {
        // Read before the fill, which takes the description language from it.
        ReadLanguage();
        SetupColumns();
        CListCtrl& list = GetListCtrl();
        // Added after SetupColumns, because its SetExtendedStyle replaces all extended styles and
        // would drop these if it came later.
        list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT);
        SetSectionName("Rows");
        // The stored layout goes on while the list is empty: applied over
        // hundreds of rows it costs more than the rows themselves.
        LoadColumnState();
        RefreshPluginList();
        m_firstUpdate = FALSE;
    }
    SendStatusCount();
}

void CTolmiraView::ReadLanguage() { m_englishDescription = !IsGermanChosen(); }

void CTolmiraView::SetupColumns()
{
    CListCtrl& list = GetListCtrl();
    list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    for (int i = 0; i < COLUMN_COUNT; ++i)
        list.InsertColumn(i, TextOrNotFound(kColumns[i].section, kColumns[i].key), kColumns[i].format,
                          kColumns[i].width, i);
    // A first start shows the name and the description only; a stored
    // layout replaces this when it is loaded.
    CWinApp* app = AfxGetApp();
    // -1 comes back when no Column Count is stored under Rows, and that is taken as a first start.
    if (app && (int)app->GetProfileInt("Rows", "Column Count", -1) == -1) {
        for (int i = COLUMN_VERSION; i < COLUMN_COUNT; ++i)
            m_header.ShowColumn(i, FALSE);
    }
    int ascending = 0, column = -1;
    ReadSortSettings(INI_FARNOCH, &ascending, &column);
    m_sortAscending = ascending ? TRUE : FALSE;
    // A stored column outside 0..COLUMN_COUNT-1 means no sort, rather than an index past the
    // columns.
    m_sortColumn = column >= 0 && column < COLUMN_COUNT ? column : -1;
    // 0 marks ascending, 1 descending.
    if (m_sortColumn >= 0)
        MarkSortColumn(m_sortColumn, m_sortAscending ? 0 : 1);
}

void CTolmiraView::SendStatusCount()
{
    CFrameWnd* frame = GetParentFrame();
    // The count is sent only when the frame exists and has its window.
    if (frame && frame->m_hWnd)
        frame->SendMessage(WM_STATUS_COUNT);
}

// What a fill reads once for all its plug-ins.
struct CTolmiraView::CRefill
{
    // Both state sections of the file at statePath are opened once per fill, not once per plug-in.
    explicit CRefill(const CString& statePath) : overrides("Installed", statePath), ticks("Selection", statePath) {}
    CPluginStateSection overrides;
    CPluginStateSection ticks;
};

// Walks each folder for .dorv files and lets AddPlugin decide which are listed and fill their
// rows. Each listed row then gets a fingerprint from its size and write time, along with the
// fingerprint already shown for that path if there is one. It is static, so the reader thread can
// call it.
std::vector<CListedPlugin> CTolmiraView::ReadListedPlugins(const CPluginListQuery& query,
                                                           const std::map<CString, CPluginFingerprint>& shown)
{
    const CRefill refill(query.statePath);
    std::vector<CListedPlugin> rows;
    // One row is reused for every file; it is moved out only after AddPlugin has filled it.
    CListedPlugin row;
    for (const CString& folder : query.folders) {
        if (folder.IsEmpty())
            continue; // no folder: nothing is listed from the root of the drive
        CFileFind finder;
        BOOL more = finder.FindFile(folder + "\\*.dorv");
        while (more) {
            // FindNextFile returns FALSE for the last file but still selects it, so the last file
            // is handled before the loop ends.
            more = finder.FindNextFile();
            // The pattern also matches short names ("x.dorvx"): the long name decides.
            if (!finder.IsDirectory() && HasExtension(finder.GetFileName(), ".dorv") &&
                AddPlugin(finder.GetFilePath(), query, refill, row)) {
                FILETIME written = {};
                finder.GetLastWriteTime(&written);
                const auto before = shown.find(row.texts[COLUMN_PATH]);
                row.fingerprint =
                    FilledPluginFingerprint(row.texts[COLUMN_PATH], ListedPluginFingerprint(finder.GetLength(), written),
                                            row.ticked != FALSE, before != shown.end() ? &before->second : nullptr);
                rows.push_back(std::move(row));
            }
        }
    }
    return rows;
}

void CTolmiraView::RefreshPluginList()
{
    CListCtrl& list = GetListCtrl();
    // The old value is put back at the end, so a fill inside another fill keeps OnItemChanged
    // quiet until the outer fill ends.
    BOOL wasFilling = m_filling;
    m_filling = TRUE;
    const CPluginListQuery query = CurrentPluginListQuery(m_englishDescription);
    m_userIsAdmin = query.userIsAdmin;
    m_viewAll = query.viewAll;
    m_statePath = query.statePath;
    // A start has had them read while it made its window.
    std::vector<CListedPlugin> rows;
    CTolmiraApp* app = dynamic_cast<CTolmiraApp*>(AfxGetApp());
    // Rows read at start-up are used when the app hands them over for this same query; otherwise
    // they are read now.
    if (!app || !app->TakeFirstPlugins(query, rows))
        rows = ReadListedPlugins(query, m_shown);
    // The rows follow the sort that the header's arrow shows; sorted before
    // they go in, in the order a sort of the list would give them.
    if (m_sortColumn >= 0 && m_sortColumn < COLUMN_COUNT)
        QuickSortRows(
            0, (int)rows.size() - 1, m_sortAscending,
            [&](int row) -> const CString& { return rows[row].texts[m_sortColumn]; },
            [&](int a, int b) { std::swap(rows[a], rows[b]); });
    // One repaint at the end instead of one per row.
    list.SetRedraw(FALSE);
    // m_shown is rebuilt from the new rows, so plug-ins that are no longer listed lose their shown
    // fingerprint.
    list.DeleteAllItems();
    m_shown.clear();
    for (const CListedPlugin& row : rows) {
        m_shown[row.texts[COLUMN_PATH]] = row.fingerprint;
        const int at = list.InsertItem(list.GetItemCount(), row.texts[COLUMN_NAME]);
        // A row the list refused is left out, though its fingerprint is already in m_shown.
        if (at < 0)
            continue;
        // The name went in with InsertItem; the other columns follow it.
        for (int column = COLUMN_NAME + 1; column < COLUMN_COUNT; ++column)
            list.SetItemText(at, column, row.texts[column]);
        // Set once the row is in: the check boxes give every new row its
        // unticked image, so only a tick is set.
        if (row.ticked)
            list.SetItemState(at, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
    }
    list.SetRedraw(TRUE);
    list.Invalidate();
    m_filling = wasFilling;
    SendStatusCount();
}

// Reads the plug-in's General section and returns FALSE for a plug-in that is not listed;
// otherwise it fills the row's text columns and its tick.
BOOL CTolmiraView::AddPlugin(const CString& path, const CPluginListQuery& query, const CRefill& refill,
                             CListedPlugin& row)
{
    const CProfileSection general(path, "General");
    CString name = general.Value("Name", "not found");
    // Only an Admin value of exactly "yes" counts; a missing one reads as "not found".
    BOOL adminOnly = general.Value("Admin", "not found") == "yes";
    // An admin-only plug-in is dropped for a user who is not an administrator, before any state is
    // read.
    if (adminOnly && !query.userIsAdmin)
        return FALSE;
    // "NA" when no override is stored for this name.
    CString override = refill.overrides.Read(name, "NA");
    // The installed probe is handed over as a callable, so IsPluginListed decides whether it runs
    // at all.
    if (!IsPluginListed(adminOnly, query.userIsAdmin, override, query.viewAll,
                        [&] { return InstalledTest(general.Read("Installed", ""), query.placeholders); }))
        return FALSE;
    row.texts[COLUMN_NAME] = name;
    row.texts[COLUMN_DESCRIPTION] = ReadPluginDescription(general, query.englishDescription);
    row.texts[COLUMN_VERSION] = general.Value("Version", "not found");
    row.texts[COLUMN_PROVIDER] = general.Value("Provider", "not found");
    row.texts[COLUMN_PATH] = path;
    // Ticks and overrides are keyed by the plug-in's Name, so two files with the same Name share
    // them.
    row.ticked = refill.ticks.Read(name, "no") == "yes";
    return TRUE;
}

// The thread starts suspended so m_bAutoDelete can be cleared first. The thread object then
// outlives its thread, and Wait can still use its handle and delete it.
CListedPluginsReader::CListedPluginsReader(const CPluginListQuery& query)
    : m_query(query), m_thread(AfxBeginThread(Read, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED)), m_taken(FALSE)
{
    // Without a thread the rows are read at once on this thread, and m_thread stays null, so Wait
    // returns immediately.
    if (!m_thread) {
        // No thread: read now, on this one.
        Read(this);
        return;
    }
    m_thread->m_bAutoDelete = FALSE;
    m_thread->ResumeThread();
}

// The thread writes m_rows into this object, so it must finish before the object goes.
CListedPluginsReader::~CListedPluginsReader() { Wait(); }

UINT CListedPluginsReader::Read(LPVOID self)
{
    CListedPluginsReader* reader = static_cast<CListedPluginsReader*>(self);
    reader->m_rows = CTolmiraView::ReadListedPlugins(reader->m_query);
    return 0;
}

void CListedPluginsReader::Wait()
{
    // A second call returns here, since the first one cleared m_thread.
    if (!m_thread)
        return;
    ::WaitForSingleObject(m_thread->m_hThread, INFINITE);
    delete m_thread;
    m_thread = nullptr;
}

BOOL CListedPluginsReader::Take(const CPluginListQuery& query, std::vector<CListedPlugin>& rows)
{
    Wait();
    // The rows go out once, and only to a caller asking with the query they were read for; any
    // other caller reads its own.
    if (m_taken || !(query == m_query))
        return FALSE;
    m_taken = TRUE;
    rows = std::move(m_rows);
    return TRUE;
}

// Stored under the row's name in the Selection section, where AddPlugin reads it back.
void CTolmiraView::WriteSelectionYes(int row)
{
    WritePluginState("Selection", GetListCtrl().GetItemText(row, COLUMN_NAME), "yes");
}

void CTolmiraView::WriteSelectionNo(int row)
{
    WritePluginState("Selection", GetListCtrl().GetItemText(row, COLUMN_NAME), "no");
}

// State image 1 is an unticked box and 2 a ticked one. The index sits in bits 12 to 15, so a
// ticked row's 0x2000 shifts to 2.
BOOL CTolmiraView::HasRowWithState(int stateImage) const
{
    // Asked at every idle moment by the menu and toolbar updates: stop at
    // the first such row rather than walk hundreds each time.
    CListCtrl& list = GetListCtrl();
    const int count = list.GetItemCount();
    for (int i = 0; i < count; ++i)
        if ((int)(list.GetItemState(i, LVIS_STATEIMAGEMASK) >> 12) == stateImage)
            return TRUE;
    return FALSE;
}

BOOL CTolmiraView::IsRowTicked(int row) const
{
    return (GetListCtrl().GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) == 2;
}

// A stored "yes" or "no" override decides. Only without one is the plug-in file's Installed line
// tested.
BOOL CTolmiraView::IsRowInstalled(int row) const
{
    CListCtrl& list = GetListCtrl();
    CString override = ReadPluginState("Installed", list.GetItemText(row, COLUMN_NAME), "NA");
    if (override == "yes")
        return TRUE;
    if (override == "no")
        return FALSE;
    CString file = list.GetItemText(row, COLUMN_PATH);
    return InstalledTest(CProfileSection(file, "General").Read("Installed", "")) == INSTALLED_PRESENT;
}

void CTolmiraView::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    NMLISTVIEW* nm = (NMLISTVIEW*)pNMHDR;
    // A change of text alone, with no state before or after, carries no tick.
    if (nm->uOldState == 0 && nm->uNewState == 0)
        return;
    // Image 0 (no box) gives -1, which is clamped to 0 below; image 1 (unticked) gives 0 and image
    // 2 (ticked) gives 1.
    int oldTick = (int)((nm->uOldState >> 12) & 0xF) - 1;
    int newTick = (int)((nm->uNewState >> 12) & 0xF) - 1;
    if (oldTick < 0)
        oldTick = 0;
    if (newTick < 0)
        newTick = 0;
    // Filling and sorting move ticks that are already stored; only the
    // user's own changes are written.
    if (oldTick == newTick || m_firstUpdate || m_filling || IsSorting())
        return;
    if (!newTick) {
        WriteSelectionNo(nm->iItem);
        return;
    }
    WriteSelectionYes(nm->iItem);
    // A ticked plug-in will run: from now on a change of any byte counts,
    // not only of its size and time (it is hashed here, not at every fill).
    auto shown = m_shown.find(GetListCtrl().GetItemText(nm->iItem, COLUMN_PATH));
    // Replaced only if the file still matches what was shown. A file that has already changed
    // keeps its old fingerprint, so the run still sees the change.
    if (shown != m_shown.end() && !shown->second.hashed) {
        const CPluginFingerprint now = TakePluginFingerprint(shown->first);
        if (IsSameAsShown(shown->second, now))
            shown->second = now;
    }
}

void CTolmiraView::OnCheckAll()
{
    CListCtrl& list = GetListCtrl();
    for (int i = 0; i < list.GetItemCount(); ++i) {
        list.SetItemState(i, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
        // Written for every row, including rows already ticked, whose item change OnItemChanged
        // ignores.
        WriteSelectionYes(i);
    }
}

void CTolmiraView::OnUncheckAll()
{
    CListCtrl& list = GetListCtrl();
    for (int i = 0; i < list.GetItemCount(); ++i) {
        list.SetItemState(i, INDEXTOSTATEIMAGEMASK(1), LVIS_STATEIMAGEMASK);
        WriteSelectionNo(i);
    }
}

// Check all needs at least one unticked row; uncheck all needs at least one ticked row.
void CTolmiraView::OnUpdateCheckAll(CCmdUI* pCmdUI) { pCmdUI->Enable(HasRowWithState(1)); }

void CTolmiraView::OnUpdateUncheckAll(CCmdUI* pCmdUI) { pCmdUI->Enable(HasRowWithState(2)); }

// Run and preview need a ticked row and no run under way.
void CTolmiraView::OnUpdateSomeTicked(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_running && HasRowWithState(2)); }

void CTolmiraView::OnAllPlugins()
{
    // Flips the stored setting; the fill reads it back through its query.
    FarnochWriteYesNo("Farnoch", "ViewAll", !FarnochYes("Farnoch", "ViewAll"));
    RefreshPluginList();
}

void CTolmiraView::OnUpdateAllPlugins(CCmdUI* pCmdUI) { pCmdUI->SetCheck(FarnochYes("Farnoch", "ViewAll")); }

void CTolmiraView::OnInstalled()
{
    CListCtrl& list = GetListCtrl();
    int row = list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    // The opposite of what the check mark shows, so one click always flips it.
    BOOL installed = IsRowInstalled(row);
    WritePluginState("Installed", list.GetItemText(row, COLUMN_NAME), installed ? "no" : "yes");
    // With every plug-in shown the row stays in the list, so no fill is needed.
    if (FarnochYes("Farnoch", "ViewAll"))
        return;
    RefreshPluginList();
    int count = list.GetItemCount();
    // The same index is selected again, or the last row if the fill shortened the list: 10 rows
    // with row 9 selected and one row gone gives row 8.
    if (count > 0)
        SelectRow(row < count ? row : count - 1);
}

void CTolmiraView::OnUpdateInstalled(CCmdUI* pCmdUI)
{
    int row = GetListCtrl().GetNextItem(-1, LVNI_SELECTED);
    pCmdUI->SetCheck(row >= 0 && IsRowInstalled(row));
}

void CTolmiraView::SelectRow(int row)
{
    // Adds the row to the selection without clearing any other.
    GetListCtrl().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CTolmiraView::SelectAllRows()
{
    CListCtrl& list = GetListCtrl();
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
}

void CTolmiraView::OnDelete()
{
    CListCtrl& list = GetListCtrl();
    int row = list.GetNextItem(-1, LVNI_SELECTED);
    int lastDeleted = -1;
    if (row >= 0) {
        if (::MessageBoxA(m_hWnd, GetLngString("Farnoch", "24100"), AppTitle(), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // The first selected row is asked for again each time, because each deletion moves the
        // rows below it up by one.
        while ((row = list.GetNextItem(-1, LVNI_SELECTED)) >= 0) {
            // Deleted as every file of the suite is: in the canonical form,
            // judged by the handle it is deleted through.
            const FileVerdict deleted = DeleteFileJudged(CanonicalPath(list.GetItemText(row, COLUMN_PATH)));
            // A missing file still leaves the list. Any other failure stops the loop, and that row
            // and the ones after it are kept.
            if (deleted != FILE_OK && deleted != FILE_MISSING)
                break;
            list.DeleteItem(row);
            lastDeleted = row;
        }
    }
    int count = list.GetItemCount();
    // Example: rows 2 and 3 of 6 are selected. Both go, each at index 2, so lastDeleted is 2 and
    // row 2 of the 4 left is selected. With nothing deleted, row 0 is selected.
    int index = lastDeleted >= 0 ? lastDeleted : 0;
    if (index >= count)
        index = count - 1;
    if (index >= 0)
        SelectRow(index);
    SendStatusCount();
}

void CTolmiraView::OnUpdateDelete(CCmdUI* pCmdUI) { pCmdUI->Enable(GetListCtrl().GetSelectedCount() >= 1); }

void CTolmiraView::OnImport()
{
    CString filter = GetLngString("General", "40120");
    CMultiFileDialog dlg(TRUE, "*.dorv", nullptr,
                         OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_NODEREFERENCELINKS, filter,
                         nullptr);
    if (dlg.DoModal() != IDOK)
        return;
    std::vector<CString> chosen;
    // Every chosen file's full path, in the order the dialog gives them.
    POSITION pos = dlg.GetStartPosition();
    while (pos)
        chosen.push_back(dlg.GetNextPathName(pos));
    ImportFiles(chosen);
}

void CTolmiraView::ImportFiles(const std::vector<CString>& chosen)
{
    // What could not be copied, each with the system's reason: one message
    // after the import, not one per file.
    CString failures;
    const CString folder = ProgramPluginFolder();
    if (folder.IsEmpty())
        failures = "\n\n" + GetLngString("Farnoch", "24620");
    else if (!CreateFullPath(folder))
        failures = "\n\n" + folder + "\n" + SystemErrorText(::GetLastError());
    else {
        for (const CString& source : chosen) {
            int slash = source.ReverseFind('\\');
            // The destination keeps the name from the last backslash on: C:\in\x.dorv gives the
            // folder followed by \x.dorv. A bare name gets a backslash added.
            CString destination = folder + source.Mid(slash < 0 ? 0 : slash);
            if (slash < 0)
                destination = folder + "\\" + source;
            CFileFind existing;
            // Closed at once, since the finder only tells whether the destination exists.
            BOOL exists = existing.FindFile(destination);
            existing.Close();
            // Answering No skips the file. Yes lets CopyFileA overwrite it, as its last argument
            // is FALSE.
            if (exists && ::MessageBoxA(m_hWnd, GetLngString("Farnoch", "24600"), destination,
                                        MB_YESNO | MB_ICONQUESTION) != IDYES)
                continue;
            if (!::CopyFileA(source, destination, FALSE))
                failures += "\n\n" + destination + "\n" + SystemErrorText(::GetLastError());
        }
    }
    if (!failures.IsEmpty())
        ::MessageBoxA(m_hWnd, GetLngString("Farnoch", "24610") + failures, AppTitle(), MB_OK | MB_ICONEXCLAMATION);
    // The list is refilled in every case, even when nothing could be copied.
    RefreshPluginList();
}

void CTolmiraView::OnArrangeBy(UINT nID)
{
    int column = ArrangeColumn(nID);
    if (column >= 0)
        SortByColumn(column);
}

void CTolmiraView::OnUpdateArrangeBy(CCmdUI* pCmdUI)
{
    int column = ArrangeColumn(pCmdUI->m_nID);
    pCmdUI->SetCheck(column >= 0 && column == m_sortColumn);
}

std::vector<CString> CTolmiraView::TickedPluginFiles() const
{
    CListCtrl& list = GetListCtrl();
    std::vector<CString> ticked;
    // Collected in list order, which is the order the preview shows them and a run cleans them.
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (IsRowTicked(row))
            ticked.push_back(list.GetItemText(row, COLUMN_PATH));
    return ticked;
}

void CTolmiraView::RunPreview(const std::vector<CString>& pluginFiles)
{
    CPreviewDlg preview(pluginFiles, nullptr);
    // The preview takes one fingerprint per file as it starts. If that count differs from the
    // number of files, as when the dialog never started, m_shown is left as it was.
    preview.DoModal();
    // A run compares each file with what the preview read.
    if (preview.m_fingerprints.size() == pluginFiles.size())
        for (size_t i = 0; i < pluginFiles.size(); ++i)
            m_shown[pluginFiles[i]] = preview.m_fingerprints[i];
}

CPluginFingerprint CTolmiraView::ShownFingerprint(const CString& pluginFile) const
{
    auto shown = m_shown.find(pluginFile);
    // A file that is not listed gets a default-constructed fingerprint.
    return shown != m_shown.end() ? shown->second : CPluginFingerprint();
}

void CTolmiraView::OnExecutePreview() { RunPreview(TickedPluginFiles()); }

void CTolmiraView::OnProperties()
{
    CListCtrl& list = GetListCtrl();
    int row = list.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    // The dialog shows the list's texts, not a fresh read of the file.
    CPropertiesDlg properties(nullptr);
    properties.m_name = list.GetItemText(row, COLUMN_NAME);
    properties.m_description = list.GetItemText(row, COLUMN_DESCRIPTION);
    properties.m_version = list.GetItemText(row, COLUMN_VERSION);
    properties.m_provider = list.GetItemText(row, COLUMN_PROVIDER);
    properties.m_path = list.GetItemText(row, COLUMN_PATH);
    properties.DoModal();
}

// Properties need exactly one selected row.
void CTolmiraView::OnUpdateProperties(CCmdUI* pCmdUI) { pCmdUI->Enable(GetListCtrl().GetSelectedCount() == 1); }

void CTolmiraView::OnSearch()
{
    // One dialog at a time: an open one comes forward, ready for a new text.
    if (CSearchDlg* open = SearchDialog()) {
        open->ShowWindow(SW_SHOW);
        open->SetActiveWindow();
        open->GotoDlgCtrl(open->GetDlgItem(IDC_SEARCH_TEXT));
        return;
    }
    // The dialog deletes itself when its window is gone; the view only
    // remembers its window.
    CSearchDlg* search = new CSearchDlg(&GetListCtrl(), this);
    if (!search->Create(CSearchDlg::IDD, this)) {
        delete search;
        return;
    }
    // Only the handle is kept: a pointer would dangle once the dialog deletes itself, while the
    // handle can still be tested with IsWindow.
    m_searchDialog = search->m_hWnd;
    search->ShowWindow(SW_SHOW);
}

CSearchDlg* CTolmiraView::SearchDialog() const
{
    if (m_searchDialog == nullptr || !::IsWindow(m_searchDialog))
        return nullptr;
    // FromHandlePermanent gives only an object MFC already maps to the window, and null otherwise;
    // dynamic_cast then checks its type.
    return dynamic_cast<CSearchDlg*>(CWnd::FromHandlePermanent(m_searchDialog));
}

// Returns the popup to show, or null when the menu or its first submenu is missing. With rows
// selected, the New item goes and the row commands get their texts and images; with none selected,
// the row commands go and New remains.
HMENU CTolmiraView::PrepareContextMenu(CThemedMenu& menu)
{
    if (!menu.LoadMenu(IDR_CONTEXT_MENU))
        return nullptr;
    CMenu* sub = menu.GetSubMenu(0);
    CThemedMenu* popup = sub ? CThemedMenu::FromHandleThemed(sub->m_hMenu) : nullptr;
    if (!popup)
        return nullptr;
    // Made at the first menu rather than at every start.
    if (!m_menuImages.GetSafeHandle())
        CreateSmallIconList(m_menuImages, kContextImages);
    // Image -1: the item has none.
    struct Item
    {
        UINT id;
        const char* key;
        int image;
    };
    if (GetListCtrl().GetSelectedCount() > 0) {
        popup->DeleteMenu(ID_NEW, MF_BYCOMMAND);
        static const Item items[] = {
            {ID_EXECUTE_NOW, "15070", 1}, {ID_CHECK_ALL, "12030", -1}, {ID_UNCHECK_ALL, "12040", -1},
            {ID_INSTALLED, "12100", -1},  {ID_DELETE, "12050", 3},     {ID_PROPERTIES, "12060", 4},
        };
        for (const auto& item : items) {
            SetMenuLngText(popup, item.id, MF_BYCOMMAND, "General", item.key, 0);
            // The image index counts positions in kContextImages.
            if (item.image >= 0)
                popup->SetItemImage(item.id, &m_menuImages, item.image);
        }
    } else {
        static const UINT removed[] = {ID_EXECUTE_NOW, ID_DELETE,      ID_PROPERTIES,
                                       ID_CHECK_ALL,   ID_UNCHECK_ALL, ID_INSTALLED};
        for (UINT id : removed)
            popup->DeleteMenu(id, MF_BYCOMMAND);
        SetMenuLngText(popup, ID_NEW, MF_BYCOMMAND, "General", "10010", 0);
        popup->SetItemImage(ID_NEW, &m_menuImages, 0);
    }
    // Separators left at either end or next to each other go too.
    HMENU h = popup->m_hMenu;
    // Walked from the end, so deleting item i moves no item still to be checked; the count is read
    // again each time because it shrinks. GetMenuItemID gives 0 for a separator. Example: A, sep,
    // sep, B, sep first loses the last separator, then the first of the pair, leaving A, sep, B.
    for (int i = ::GetMenuItemCount(h) - 1; i >= 0; --i) {
        if (::GetMenuItemID(h, i) != 0)
            continue;
        int count = ::GetMenuItemCount(h);
        BOOL atEnd = i == 0 || i == count - 1;
        BOOL doubled = i + 1 < count && ::GetMenuItemID(h, i + 1) == 0;
        if (atEnd || doubled)
            popup->DeleteMenu((UINT)i, MF_BYPOSITION);
    }
    return h;
}

void CTolmiraView::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // The header has its own menu of columns.
    if (pWnd && m_header.m_hWnd && pWnd->m_hWnd == m_header.m_hWnd)
        return;
    point = GetListCtrl().GetContextMenuPoint(point);
    CThemedMenu menu;
    HMENU popup = PrepareContextMenu(menu);
    CFrameWnd* frame = GetParentFrame();
    if (popup && frame)
        CThemedMenu::TrackPopup(popup, 0, point.x, point.y, frame->m_hWnd);
}

void CTolmiraView::OnDestroy()
{
    CListViewEx::OnDestroy();
    // The sort and column layout are stored for the next start, where SetupColumns and
    // LoadColumnState read them back.
    WriteSortSettings(INI_FARNOCH, m_sortAscending, m_sortColumn);
    SaveColumnState();
    // Releases the progress dialogs kept after runs.
    m_progressDialogs.clear();
}
