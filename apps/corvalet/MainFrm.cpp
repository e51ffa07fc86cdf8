// The builder's main frame.
#include "MainFrm.h"
#include "CorvaletDoc.h"
#include "CorvaletView.h"
#include "CorvaletList.h"
#include "EditorDlg.h"
#include "Asker.h"
#include "resource.h"
#include "pirt.h"
#include "smallicons.h"
#include <ole2.h>

namespace {

// The status bar panes; the first one, IDS_INDICATOR_COUNT, is found through CommandToIndex by
// UpdateStatusCount and shows the row count.
const UINT kIndicators[] = {IDS_INDICATOR_COUNT, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
// Ordered by image index as kMenuTexts uses it: image 0 is IDI_NEW, image 3 is IDI_SAVE_AS and
// image 11 is IDI_ABOUT.
const UINT kImageIcons[] = {IDI_NEW,    IDI_OPEN,       IDI_SAVE,  IDI_SAVE_AS, IDI_EXIT,    IDI_ADD,
                            IDI_DELETE, IDI_PROPERTIES, IDI_SPLIT, IDI_HELP,    IDI_WEBSITE, IDI_ABOUT};

const SuiteButtonText kButtonTexts[] = {{0, "50000"}, {2, "50023"}, {3, "40900"},
                                        {5, "50010"}, {6, "50020"}, {8, "18000"}};

// Passed with kMenuTexts and kImageIcons to SetMenuTexts in SetTexts.
const char* const kTopMenuKeys[] = {"10000", "12000", "14000", "18000"};

// Image: index in the frame's image list, -1 for none.
const SuiteMenuText kMenuTexts[] = {
    {ID_NEW, "General", "10010", 0},           {ID_OPEN, "General", "10060", 1},
    {ID_SAVE, "General", "10070", 2},          {ID_SAVE_AS, "General", "10080", 3},
    {ID_APP_EXIT, "General", "10100", 4},      {ID_ADD, "General", "82100", 5},
    {ID_DELETE, "General", "12050", 6},        {ID_PROPERTIES, "General", "12060", 7},
    {ID_VIEW_TOOLBAR, "General", "14050", -1}, {ID_VIEW_STATUS_BAR, "General", "14060", -1},
    {ID_WINDOW_SPLIT, "General", "14080", 8},  {ID_HELPME, "General", "18010", 9},
    {ID_PIRT_WEBSITE, "General", "18020", 10}, {ID_ABOUT, "General", "18100", 11}};

// Looked up by ToolTipText through ToolTipFrom.
const SuiteToolTip kToolTips[] = {
    {ID_PROPERTIES, "Holberin", "23020"}, {ID_DELETE, "Holberin", "23010"}, {ID_ABOUT, "General", "18100"},
    {ID_NEW, "Holberin", "23000"},        {ID_OPEN, "Holberin", "23030"},   {ID_SAVE, "Holberin", "23040"},
    {ID_HELPME, "General", "18000"},
};

// Is the window an edit control (where Delete and Ctrl+A edit text)?
BOOL IsEditWindow(HWND h)
{
    // "Edit" fits the buffer; a longer class name is cut short by GetClassNameA and so never
    // compares equal.
    char name[16] = "";
    ::GetClassNameA(h, name, sizeof(name));
    // Case-insensitive and exact, so only the plain edit class counts.
    return lstrcmpiA(name, "Edit") == 0;
}

} // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CSuiteFrame)

BEGIN_MESSAGE_MAP(CMainFrame, CSuiteFrame)
    ON_WM_CREATE()
    ON_WM_DROPFILES()
    ON_WM_QUERYENDSESSION()
    ON_MESSAGE(WM_PLUGIN_COUNT, OnPlugInCount)
    ON_MESSAGE(WM_PLUGIN_MODIFIED, OnPlugInModified)
    ON_COMMAND(ID_ADD, OnAdd)
    ON_COMMAND(ID_PROPERTIES, OnProperties)
    ON_COMMAND(ID_DELETE, OnDelete)
    ON_UPDATE_COMMAND_UI(ID_PROPERTIES, OnUpdateProperties)
    ON_UPDATE_COMMAND_UI(ID_DELETE, OnUpdateDelete)
    ON_COMMAND(ID_ABOUT, OnAbout)
    ON_COMMAND(ID_HELPME, OnHelp)
    ON_COMMAND(ID_PIRT_WEBSITE, OnWebSite)
    ON_COMMAND(ID_WINDOW_SPLIT, OnWindowSplit)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
    : CSuiteFrame(INI_HOLBERIN, "Flag", "Holberin"), m_pList(nullptr), m_pForm(nullptr), m_bModified(FALSE),
      m_bItemsLoaded(FALSE)
{
}

CMainFrame::~CMainFrame() {}

CCorvaletDoc* CMainFrame::GetDoc() const
{
    // Null until OnCreateClient has set m_pForm, or when the form's document is not a
    // CCorvaletDoc.
    return m_pForm ? dynamic_cast<CCorvaletDoc*>(m_pForm->GetDocument()) : nullptr;
}

BOOL CMainFrame::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    CRect client;
    GetClientRect(&client);
    // One row with two panes; any failed step returns FALSE, and the frame is not created.
    if (!m_wndSplitter.CreateStatic(this, 1, 2, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST) ||
        !m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CCorvaletView), CSize(170, client.Height()), pContext) ||
        !m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CCorvaletList), CSize(170, client.Height()), pContext))
        return FALSE;
    m_pForm = dynamic_cast<CCorvaletView*>(m_wndSplitter.GetPane(0, 0));
    m_pList = dynamic_cast<CCorvaletList*>(m_wndSplitter.GetPane(0, 1));
    // Both panes must be of the expected classes before the form is given the list.
    if (!m_pForm || !m_pList)
        return FALSE;
    m_pForm->SetList(m_pList);
    // The form becomes the active view.
    SetActiveView(m_pForm);
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    // A failing base create or bar creation aborts the window with -1.
    if (CSuiteFrame::OnCreate(lpcs) == -1 ||
        !CreateBars(IDR_MAINFRAME, kIndicators, (int)std::size(kIndicators), FALSE))
        return -1;
    SetTexts();
    UpdateTitle();
    RestorePlacement();
    // Dropping and the clipboard need the window first: OLE starts (and its
    // library loads) once the placement has shown it.
    if (auto oleInitialize = FwLateProc<decltype(&::OleInitialize)>("ole32.dll", "OleInitialize"))
        oleInitialize(nullptr);
    return 0;
}

void CMainFrame::SetTexts()
{
    SetButtonTexts(kButtonTexts, std::size(kButtonTexts));
    SetMenuTexts(kTopMenuKeys, std::size(kTopMenuKeys), kMenuTexts, std::size(kMenuTexts), kImageIcons);
}

void CMainFrame::UpdateTitle()
{
    CCorvaletDoc* doc = GetDoc();
    // Without a document path the language text is shown, so the title reads like "<title> -
    // <text>", with "*" added while modified.
    CString name =
        doc && !doc->m_strPlugInPath.IsEmpty() ? doc->m_strPlugInPath : GetLngString("Holberin", "22690", "not found");
    CString title = GetLngString("General", "20080") + " - " + name;
    if (m_bModified)
        title += "*";
    SetWindowText(title);
}

void CMainFrame::SetModified(BOOL bModified)
{
    m_bModified = bModified;
    UpdateTitle();
}

void CMainFrame::UpdateStatusCount()
{
    CString text;
    // The CString is cast for the variadic Format; with no list the count shows as 0.
    text.Format("%s %d", (const char*)GetLngString("Holberin", "22000"), m_pList ? m_pList->GetRowCount() : 0);
    // The status bar may not exist yet, and CommandToIndex gives -1 for a missing pane; in either
    // case nothing is set.
    int pane = m_wndStatusBar.m_hWnd ? m_wndStatusBar.CommandToIndex(IDS_INDICATOR_COUNT) : -1;
    if (pane >= 0)
        m_wndStatusBar.SetPaneText(pane, text);
}

LRESULT CMainFrame::OnPlugInCount(WPARAM, LPARAM)
{
    UpdateStatusCount();
    return 0;
}

LRESULT CMainFrame::OnPlugInModified(WPARAM, LPARAM)
{
    SetModified(TRUE);
    return 0;
}

// A row of -1 opens the editor in add mode; a row of 0 or more opens it in edit mode with that
// row's four fields copied in. The dialog changes the list itself through m_pList.
void CMainFrame::RunEditor(int nRow)
{
    if (!m_pList)
        return;
    CEditorDlg editor(this);
    editor.m_pList = m_pList;
    editor.m_nRow = nRow;
    if (nRow >= 0) {
        editor.m_bEditMode = TRUE;
        CPluginRow row = m_pList->GetRow(nRow);
        editor.m_strRowPath = row.path;
        editor.m_strRowKind = row.kind;
        editor.m_strRowAction = row.action;
        editor.m_strRowDetail = row.detail;
    }
    editor.DoModal();
}

void CMainFrame::OnAdd() { RunEditor(-1); }

void CMainFrame::OnProperties()
{
    // Does nothing unless a row is selected.
    if (m_pList && m_pList->GetSelectedRow() >= 0)
        RunEditor(m_pList->GetSelectedRow());
}

void CMainFrame::OnDelete()
{
    if (!m_pList)
        return;
    // Nothing is deleted unless the user answers Yes.
    if (AskLng(m_hWnd, "Holberin", "22670", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The mark is set only when at least one row went away; the count is refreshed in every case.
    if (m_pList->DeleteSelectedRows() > 0)
        SetModified(TRUE);
    UpdateStatusCount();
}

void CMainFrame::OnUpdateProperties(CCmdUI* pCmdUI)
{
    // Properties needs exactly one selected row; the form's own button follows the same state.
    BOOL one = m_pList && m_pList->m_hWnd && m_pList->GetListCtrl().GetSelectedCount() == 1;
    pCmdUI->Enable(one);
    if (m_pForm && m_pForm->PropertiesButton().m_hWnd)
        m_pForm->PropertiesButton().EnableWindow(one);
    // Only on the first call of this update handler is the status count filled in; m_bItemsLoaded
    // keeps it from happening again.
    if (!m_bItemsLoaded) {
        m_bItemsLoaded = TRUE;
        UpdateStatusCount();
    }
}

void CMainFrame::OnUpdateDelete(CCmdUI* pCmdUI)
{
    BOOL any = m_pList && m_pList->m_hWnd && m_pList->GetListCtrl().GetSelectedCount() > 0;
    pCmdUI->Enable(any);
    if (m_pForm && m_pForm->DeleteButton().m_hWnd)
        m_pForm->DeleteButton().EnableWindow(any);
}

void CMainFrame::OnWindowSplit() { m_wndSplitter.DoKeyboardSplit(); }

CString CMainFrame::ToolTipText(UINT nID) const { return ToolTipFrom(kToolTips, std::size(kToolTips), nID); }

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    // Only keys aimed at the frame or one of its child windows are taken here.
    if (pMsg->message == WM_KEYDOWN && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
        BOOL ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
        BOOL inEdit = IsEditWindow(pMsg->hwnd);
        CCorvaletDoc* doc = GetDoc();
        switch (pMsg->wParam) {
        case VK_DELETE:
            // Delete deletes rows only outside an edit control and without Ctrl; otherwise it
            // passes on to the focused window.
            if (!ctrl && !inEdit) {
                OnDelete();
                return TRUE;
            }
            break;
        case 'A':
            // Inside an edit it is the edit's own select-all.
            if (ctrl && inEdit) {
                ::SendMessageA(pMsg->hwnd, EM_SETSEL, 0, -1);
                return TRUE;
            }
            // Outside an edit control, Ctrl+A selects every row and refreshes the count.
            if (ctrl && m_pList) {
                m_pList->SelectAllRows();
                UpdateStatusCount();
                return TRUE;
            }
            break;
        case 'N':
            // Ctrl+N, Ctrl+O and Ctrl+S go straight to the document, and only when there is one.
            if (ctrl && doc) {
                doc->OnFileNew();
                return TRUE;
            }
            break;
        case 'O':
            if (ctrl && doc) {
                doc->OnFileOpen();
                return TRUE;
            }
            break;
        case 'S':
            if (ctrl && doc) {
                doc->OnFileSave();
                return TRUE;
            }
            break;
        default: break;
        }
    }
    // Every key not handled above goes on to the base frame.
    return CSuiteFrame::PreTranslateMessage(pMsg);
}

void CMainFrame::OnDropFiles(HDROP hDropInfo)
{
    // Read in UTF-16: a name the code page cannot carry is refused, never
    // opened (and later saved) as its look-alike.
    std::wstring dropped((size_t)::DragQueryFileW(hDropInfo, 0, nullptr, 0) + 1, L'\0');
    // The first call gives the length without the terminator, hence the +1. The second call
    // returns the count of characters copied, and resizing to it drops the trailing null. Only the
    // first dropped file is looked at.
    dropped.resize(::DragQueryFileW(hDropInfo, 0, &dropped[0], (UINT)dropped.size()));
    CString file;
    // The name must convert through TakePickedPath and end in ".dorv" after at least one
    // character. For example, ".dorv" alone (length 5) is refused, while "a.dorv" (length 6) is
    // taken.
    const BOOL plugIn = !dropped.empty() && TakePickedPath(m_hWnd, dropped, file) && file.GetLength() > 5 &&
                        file.Right(5).CompareNoCase(".dorv") == 0;
    if (!plugIn) {
        // Any other file would become the path that the next save overwrites.
        ::DragFinish(hDropInfo);
        return;
    }
    // The base frame handles the accepted drop.
    CSuiteFrame::OnDropFiles(hDropInfo);
}

BOOL CMainFrame::QuerySaveBeforeLeaving()
{
    CCorvaletDoc* doc = GetDoc();
    // With no document there is nothing to save, so leaving is allowed.
    return !doc || doc->QuerySaveChanges();
}

void CMainFrame::OnClose()
{
    // The window closes only if the save question allows it.
    if (QuerySaveBeforeLeaving())
        CSuiteFrame::OnClose();
}

// Returning FALSE holds up the logoff or shutdown.
BOOL CMainFrame::OnQueryEndSession() { return QuerySaveBeforeLeaving(); }
