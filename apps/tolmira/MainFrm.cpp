// The main frame of the recent-work cleaner.
#include "MainFrm.h"
#include "PreferencesDlg.h"
#include "TolmiraView.h"
#include "Settings.h"
#include "resource.h"
#include "smallicons.h"
#include "startprogram.h"
#include "startupcleaner.h"

namespace {

// Status-bar panes in order; pane 0, the first, is the one OnUpdateStatusCount overwrites with the
// row count.
const UINT kIndicators[] = {IDS_INDICATOR_PIRT, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
const UINT kMenuIconIds[] = {153, 161, 163, 152, 151, 147, 162, 154, 156, 150, 148, 149, 155, 160, 157, 158};

const SuiteButtonText kButtonTexts[] = {{0, "50000"}, {2, "50010"}, {3, "50020"}, {5, "50040"}};

// Six top-level menu keys, passed together with kMenuTexts and kMenuIconIds to SetMenuTexts in
// SetTexts.
const char* const kTopMenuKeys[] = {"10000", "12000", "14000", "15000", "16000", "18000"};

// Image -1: the item has none.
const SuiteMenuText kMenuTexts[] = {
    {ID_NEW, "General", "10010", 0},
    {ID_IMPORT, "General", "10110", 1},
    {ID_LOGGING, "General", "10050", -1},
    {ID_APP_EXIT, "General", "10100", 2},
    {ID_CHECK_ALL, "General", "12030", -1},
    {ID_UNCHECK_ALL, "General", "12040", -1},
    {ID_SEARCH, "General", "12090", 3},
    {ID_DELETE, "General", "12050", 4},
    {ID_PROPERTIES, "General", "12060", 5},
    {ID_VIEW_TOOLBAR, "General", "14050", -1},
    {ID_VIEW_STATUS_BAR, "General", "14060", -1},
    {ID_ARRANGE_NAME, "General", "14041", -1},
    {ID_ARRANGE_DESCRIPTION, "General", "14042", -1},
    {ID_ARRANGE_VERSION, "General", "14043", -1},
    {ID_ARRANGE_MANUFACTURER, "General", "14044", -1},
    {ID_ARRANGE_PATH, "General", "14045", -1},
    {ID_CHOOSE_COLS_ON_VIEW, "General", "14100", -1},
    {ID_ALL_PLUGINS, "General", "14090", -1},
    {ID_REFRESH, "General", "14070", 6},
    {ID_EXECUTE_ON_START, "General", "15050", -1},
    {ID_EXECUTE_PREVIEW, "General", "15060", 7},
    {ID_EXECUTE_NOW, "General", "15070", 8},
    {ID_PREFERENCES, "General", "16100", 12},
    {ID_HELPME, "General", "18010", 13},
    {ID_PIRT_WEBSITE, "General", "18020", 14},
    {ID_ABOUT, "General", "18100", 15},
};

// Searched by command id in ToolTipText; the keys come from the General section, as for the menus.
const SuiteToolTip kToolTips[] = {
    {ID_NEW, "General", "10010"},       {ID_DELETE, "General", "12050"},          {ID_PROPERTIES, "General", "12060"},
    {ID_CHECK_ALL, "General", "12030"}, {ID_UNCHECK_ALL, "General", "12040"},     {ID_EXECUTE_NOW, "General", "50040"},
    {ID_ABOUT, "General", "18100"},     {ID_EXECUTE_PREVIEW, "General", "15060"}, {ID_HELPME, "General", "18000"},
};

} // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CSuiteFrame)

BEGIN_MESSAGE_MAP(CMainFrame, CSuiteFrame)
    ON_WM_CREATE()
    ON_COMMAND(ID_NEW, OnNew)
    ON_COMMAND(ID_LOGGING, OnLogging)
    ON_UPDATE_COMMAND_UI(ID_LOGGING, OnUpdateLogging)
    ON_COMMAND(ID_REFRESH, OnRefresh)
    ON_COMMAND(ID_EXECUTE_ON_START, OnDeleteOnStartup)
    ON_UPDATE_COMMAND_UI(ID_EXECUTE_ON_START, OnUpdateDeleteOnStartup)
    ON_COMMAND(ID_PREFERENCES, OnPreferences)
    ON_COMMAND(ID_HELPME, OnHelp)
    ON_COMMAND(ID_PIRT_WEBSITE, OnWebSite)
    ON_COMMAND(ID_ABOUT, OnAbout)
    ON_MESSAGE(WM_STATUS_COUNT, OnUpdateStatusCount)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : CSuiteFrame(INI_FARNOCH, "Flags", "Farnoch") {}

CMainFrame::~CMainFrame() {}

// Null when there is no active view or it is not a CTolmiraView, so every caller below checks the
// result first.
CTolmiraView* CMainFrame::View() const { return dynamic_cast<CTolmiraView*>(GetActiveView()); }

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Short-circuit: the bars are made only once the base frame exists, and returning -1 makes
    // window creation fail.
    if (CSuiteFrame::OnCreate(lpCreateStruct) == -1 ||
        !CreateBars(IDR_MAINFRAME, kIndicators, (int)std::size(kIndicators), TRUE))
        return -1;
    // Texts are set once the bars and menu exist; the saved placement is restored last.
    SetTexts();
    RestorePlacement();
    return 0;
}

void CMainFrame::SetTexts()
{
    SetButtonTexts(kButtonTexts, std::size(kButtonTexts));
    SetWindowLngText(m_hWnd, "General", "20070");
    // The arrange-by popup: position 3 of the View menu.
    if (CMenu* view = m_defaultMenu.GetSubMenu(2))
        if (CThemedMenu* viewMenu = CThemedMenu::FromHandleThemed(view->m_hMenu))
            SetMenuLngText(viewMenu, 3, MF_BYPOSITION, "General", "14040", 0);
    // The top keys and the item texts go in one call, together with the icon ids, after the
    // arrange-by popup has its own text.
    SetMenuTexts(kTopMenuKeys, std::size(kTopMenuKeys), kMenuTexts, std::size(kMenuTexts), kMenuIconIds);
}

void CMainFrame::OnClose()
{
    // The run writes into its progress window until it ends; it shows or
    // closes the program itself afterwards.
    CTolmiraView* view = View();
    // Returning without calling the base drops the close request outright; it is not deferred
    // until the run ends.
    if (view && view->IsRunning())
        return;
    CSuiteFrame::OnClose();
}

LRESULT CMainFrame::OnUpdateStatusCount(WPARAM, LPARAM)
{
    // The pane reads count then text: 12 rows give "12 " followed by the language string, or "12
    // not found" when that string is missing.
    CString text = GetLngString("Farnoch", "24150");
    if (text.IsEmpty())
        text = "not found";
    CTolmiraView* view = View();
    int rows = view ? view->GetListCtrl().GetItemCount() : 0;
    CString pane;
    pane.Format("%d %s", rows, (const char*)text);
    // The message may arrive while the status bar has no window, and then nothing is written;
    // UpdateWindow paints the pane at once rather than waiting for the next paint.
    if (m_wndStatusBar.m_hWnd) {
        m_wndStatusBar.SetPaneText(0, pane);
        m_wndStatusBar.UpdateWindow();
    }
    return 0;
}

void CMainFrame::OnNew()
{
    // The frame stays hidden for the whole call and comes back only after the list has been
    // refreshed.
    ShowWindow(SW_HIDE);
    if (!RunProgramAndWait(SuiteProgramCommand("Holberin.exe", CString())))
        ::MessageBoxA(m_hWnd, GetLngString("Farnoch", "24140"), AppTitle(), MB_OK | MB_ICONEXCLAMATION);
    // Refreshed whether or not the program ran, so the list matches the plug-in files either way.
    CTolmiraView* view = View();
    if (view)
        view->RefreshPluginList();
    ShowWindow(SW_SHOW);
}

void CMainFrame::OnLogging()
{
    // The opposite of what the check mark shows: one click always flips it.
    WriteCustomLogging(!FarnochYes("Preferences", "CustomLogging"));
}

void CMainFrame::OnUpdateLogging(CCmdUI* pCmdUI) { pCmdUI->SetCheck(FarnochYes("Preferences", "CustomLogging")); }

void CMainFrame::OnRefresh()
{
    CTolmiraView* view = View();
    if (view)
        view->RefreshPluginList();
}

void CMainFrame::OnDeleteOnStartup()
{
    // The main cleaner may still want the start-up cleaner.
    ToggleStartupCleaning(INI_FARNOCH, INI_BRISVANE, m_hWnd);
}

void CMainFrame::OnUpdateDeleteOnStartup(CCmdUI* pCmdUI) { pCmdUI->SetCheck(IsStartupCleaningOn(INI_FARNOCH)); }

void CMainFrame::OnPreferences()
{
    // The sheet's caption is the General 30200 language string.
    CPreferencesDlg sheet(GetLngString("General", "30200"), nullptr, 0);
    RunPreferencesSheet(sheet, this);
}

CString CMainFrame::ToolTipText(UINT nID) const { return ToolTipFrom(kToolTips, std::size(kToolTips), nID); }

BOOL CMainFrame::HandleKey(UINT key)
{
    // A negative result (high bit set) means Ctrl was down when this key message was queued.
    BOOL ctrl = ::GetKeyState(VK_CONTROL) < 0;
    CTolmiraView* view = View();
    switch (key) {
    // Delete acts without any modifier and is consumed even when there is no view.
    case VK_DELETE:
        if (view)
            view->OnDelete();
        return TRUE;
    case 'A':
        if (ctrl && view)
            view->SelectAllRows();
        return TRUE;
    case 'F':
        if (ctrl && view)
            view->OnSearch();
        return TRUE;
    // Without Ctrl, N returns FALSE, so the key goes on to normal dispatch.
    case 'N':
        if (!ctrl)
            return FALSE;
        OnNew();
        return TRUE;
    // F5 refreshes the list the same way as the Refresh command.
    case VK_F5:
        if (view)
            view->RefreshPluginList();
        return TRUE;
    }
    return FALSE;
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    // Only keys meant for this window: typing in a dialog the program shows
    // beside it must not delete plug-ins.
    if (pMsg->message == WM_KEYDOWN && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)) &&
        HandleKey((UINT)pMsg->wParam))
        return TRUE;
    // Other messages, and keys for which HandleKey returns FALSE, take the frame's usual path.
    return CSuiteFrame::PreTranslateMessage(pMsg);
}
