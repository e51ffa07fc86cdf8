/*
 * Runs a modeless find-next over a list control. Check boxes choose which columns are searched and
 * whether case counts, and each choice is stored at once in the [Farnoch] settings. The option
 * table ties each box to its settings key and its int member, so data exchange, start-up and
 * clicks all go through one list; the column table pairs each searched column with the same
 * members. Each search goes on from m_nextRow, selects only the matching row and moves past it.
 * Past the last row a message says whether anything was found, and the next search starts again at
 * row 0. Closing saves the placement and destroys the window, after which the object deletes
 * itself.
 */
#include "SearchDlg.h"
#include "Settings.h"
#include "TolmiraView.h"
#include "placement.h"
#include "progressdlg.h"

namespace {
// The option check boxes with their keys in [Farnoch] of Farnoch.ini.
struct SearchOption
{
    int id;
    const char* key;
    // Points at the int member the box's state is exchanged with, read and written as
    // this->*member.
    int CSearchDlg::*member;
};
const SearchOption kOptions[] = {
    {IDC_SEARCH_CASE, "SearchCaseSensitive", &CSearchDlg::m_caseSensitive},
    {IDC_SEARCH_NAME, "SearchName", &CSearchDlg::m_searchName},
    {IDC_SEARCH_DESCRIPTION, "SearchDescription", &CSearchDlg::m_searchDescription},
    {IDC_SEARCH_VERSION, "SearchVersion", &CSearchDlg::m_searchVersion},
    {IDC_SEARCH_PROVIDER, "SearchProvider", &CSearchDlg::m_searchProvider},
    {IDC_SEARCH_PATH, "SearchPath", &CSearchDlg::m_searchPath},
};

// The searched columns in the order they are tried, with their flags.
const struct
{
    int column;
    // A row match tries the columns in this order and stops at the first one that holds the
    // pattern; a column whose flag is 0 is skipped.
    int CSearchDlg::*flag;
} kColumns[] = {
    {COLUMN_NAME, &CSearchDlg::m_searchName},       {COLUMN_DESCRIPTION, &CSearchDlg::m_searchDescription},
    {COLUMN_VERSION, &CSearchDlg::m_searchVersion}, {COLUMN_PROVIDER, &CSearchDlg::m_searchProvider},
    {COLUMN_PATH, &CSearchDlg::m_searchPath},
};

const char* const kPlacementSection = "SearchPlacement";
} // namespace

BEGIN_MESSAGE_MAP(CSearchDlg, CThemedDialog)
    ON_BN_CLICKED(IDC_FIND_NEXT, OnSearch)
    ON_EN_CHANGE(IDC_SEARCH_TEXT, OnTextChanged)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_SEARCH_PROVIDER, IDC_SEARCH_PATH, OnOptionClicked)
    ON_WM_CLOSE()
    ON_WM_CTLCOLOR()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CSearchDlg::CSearchDlg(CListCtrl* list, CWnd* pParent)
    : CThemedDialog(IDD, pParent), m_caseSensitive(0), m_nextRow(0), m_foundSinceWrap(0), m_searchName(0),
      m_searchDescription(0), m_searchVersion(0), m_searchProvider(0), m_searchPath(0), m_rowMatched(0), m_searching(0),
      m_lastFoundRow(-1), m_list(list)
{
    // Every search reads the list through this pointer with no further check.
    ASSERT(list != nullptr);
}

void CSearchDlg::DoDataExchange(CDataExchange* pDX)
{
    CThemedDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SEARCH_TEXT, m_searchText);
    for (const SearchOption& option : kOptions)
        DDX_Check(pDX, option.id, this->*option.member);
}

BOOL CSearchDlg::OnInitDialog()
{
    CThemedDialog::OnInitDialog();
    // The stored settings go into the members before UpdateData(FALSE) shows them in the boxes.
    for (const SearchOption& option : kOptions)
        this->*option.member = FarnochYes("Farnoch", option.key);
    UpdateData(FALSE);
    SetWindowLngText(m_hWnd, "Farnoch", "24905");
    static const DlgItemLngText kTexts[] = {
        {IDC_SEARCH_LABEL, "Farnoch", "24900"},
        {IDC_SEARCH_CASE, "Farnoch", "24910"},
        {IDC_FIND_NEXT, "Farnoch", "24920"},
        {IDCANCEL, "General", "30060"},
        {IDC_SEARCH_COLUMNS, "Farnoch", "24940"},
        // The list's column titles, as the arrange-by menu has them.
        {IDC_SEARCH_NAME, "General", "14041"},
        {IDC_SEARCH_DESCRIPTION, "General", "14042"},
        {IDC_SEARCH_VERSION, "General", "14043"},
        {IDC_SEARCH_PROVIDER, "General", "14044"},
        {IDC_SEARCH_PATH, "General", "14045"},
    };
    SetDlgItemLngTexts(m_hWnd, kTexts);
    RestoreWindowPlacement(m_hWnd, INI_FARNOCH, kPlacementSection);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FIND_NEXT), FALSE);
    return TRUE;
}

// Once the window is destroyed the object frees itself, so nothing may touch it after
// DestroyWindow.
void CSearchDlg::PostNcDestroy() { delete this; }

int CSearchDlg::ShowMessage(const CString& text, UINT type) { return MessageBox(text, AppTitle(), type); }

void CSearchDlg::OnTextChanged()
{
    // The text alone: the change also comes while the dialog's own data
    // exchange fills the field, before the boxes show their settings.
    GetDlgItemText(IDC_SEARCH_TEXT, m_searchText);
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FIND_NEXT), !m_searchText.IsEmpty());
    // A new text searches from the first row again.
    m_nextRow = 0;
}

void CSearchDlg::OnOptionClicked(UINT nID)
{
    for (const SearchOption& option : kOptions) {
        if (option.id != (int)nID)
            continue;
        // UpdateData(TRUE) reads every box, but only the clicked box's key is written.
        UpdateData(TRUE);
        FarnochWriteYesNo("Farnoch", option.key, this->*option.member);
    }
}

// Enter does nothing; a search runs only through the find button.
void CSearchDlg::OnOK() {}

// Escape and the close button end the same way, with the placement saved.
void CSearchDlg::OnCancel() { OnClose(); }

void CSearchDlg::OnClose()
{
    SaveWindowPlacement(m_hWnd, INI_FARNOCH, kPlacementSection);
    // Gone for good: a hidden dialog would stay until the program ends.
    DestroyWindow();
}

BOOL CSearchDlg::RowContains(int row, const CString& pattern) const
{
    for (const auto& column : kColumns) {
        if (!(this->*column.flag))
            continue;
        CString text = m_list->GetItemText(row, column.column);
        // The cell is lower-cased as well, so both sides are compared in lower case.
        if (!m_caseSensitive)
            text.MakeLower();
        if (text.Find(pattern) >= 0)
            return TRUE;
    }
    return FALSE;
}

void CSearchDlg::OnSearch()
{
    UpdateData(TRUE);
    CString pattern = m_searchText;
    BOOL anyColumn = FALSE;
    for (const auto& column : kColumns)
        anyColumn = anyColumn || this->*column.flag;
    // With no column chosen and nothing found since the last wrap, only a message shows and no row
    // is searched.
    if (!m_foundSinceWrap && !anyColumn) {
        ShowMessage(GetLngString("Farnoch", "24720"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!m_caseSensitive)
        pattern.MakeLower();

    // The list may have changed under the open dialog: positions past its
    // end wrap, and a remembered row past it is forgotten.
    const int count = m_list->GetItemCount();
    // Example: a match at row 7, then the list cut to 5 rows: the remembered row becomes -1.
    if (m_lastFoundRow >= count)
        m_lastFoundRow = -1;
    m_searching = 1;
    while (m_searching) {
        if (m_nextRow >= count) {
            ShowMessage(GetLngString("Farnoch", m_foundSinceWrap ? "24700" : "24710"), MB_OK | MB_ICONINFORMATION);
            m_nextRow = 0;
            m_lastFoundRow = -1;
            m_searching = 0;
            m_foundSinceWrap = 0;
            break;
        }
        // Example: 3 rows with a match in row 1. The first call tests rows 0 and 1, selects row 1
        // and leaves m_nextRow at 2. The next call tests row 2, reaches 3, shows the message for
        // m_foundSinceWrap set, and starts over at 0.
        m_rowMatched = RowContains(m_nextRow, pattern);
        if (m_rowMatched) {
            // The match alone is selected; the keyboard stays in the dialog
            // for the next search (the list shows its selection unfocused).
            m_list->SetItemState(-1, 0, LVIS_SELECTED);
            m_list->SetItemState(m_nextRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_list->EnsureVisible(m_nextRow, FALSE);
            m_lastFoundRow = m_nextRow;
            m_searching = 0;
            m_foundSinceWrap = 1;
        }
        ++m_nextRow;
    }
}

HBRUSH CSearchDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor != CTLCOLOR_STATIC)
        return CThemedDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // Static controls get a transparent brush, so the gradient painted by OnEraseBkgnd shows
    // behind their text.
    return TransparentStaticBrush(pDC, pWnd, TRUE);
}

BOOL CSearchDlg::OnEraseBkgnd(CDC* pDC) { return EraseWithGradient(this, pDC); }
