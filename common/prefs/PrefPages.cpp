/*
 * Preference property pages for general switches, delete confirmation and the language file. Each
 * page reads its stored values in OnInitDialog and shows them with UpdateData(FALSE). A click or a
 * row change calls SetModified, and OnOK reads the controls back with UpdateData(TRUE) and writes
 * them out. The language page lists .lng files from the user's folder and the program folder,
 * keeping the file path in a hidden column, and stores a new choice in two config INI files.
 * m_bFilling keeps the page's own filling from counting as a change.
 */
#include "PrefPages.h"
#include "fw/handle.h"
#include "services.h"
#include "language.h"
#include "startupcleaner.h"

namespace {
// The section for every yes/no key these pages write; GetIniBool reads a key as 1 only when its
// text is exactly "yes".
const char* const kPreferences = "Preferences";

// Any nonzero on is written as "yes", so GetIniBool gives it back as 1; zero becomes "no" and
// reads as 0.
void WriteYesNoKey(const char* key, int on, int iniIndex)
{
    ::WritePrivateProfileStringA(kPreferences, key, on ? "yes" : "no", GetIniPath(iniIndex));
}

// [Information] key of a language file, "N/A" when absent.
CString LanguageFileText(const CString& path, const char* key)
{
    // Texts longer than the 254 characters that fit are cut by GetPrivateProfileStringA.
    char text[255] = "";
    ::GetPrivateProfileStringA("Information", key, "N/A", text, sizeof(text), path);
    // Stored texts have "%" doubled, so "100%%" is returned as "100%".
    return UnescapePercent(text);
}

// The folder pattern also matches short names: only real ".lng" names count.
BOOL IsLanguageFileName(const CString& name)
{
    // A name must be longer than ".lng" itself: "a.lng" (5 characters) passes, while ".lng" (4)
    // and a long name such as "x.lngold", found only through its short name, are skipped.
    return name.GetLength() > 4 && name.Right(4).CompareNoCase(".lng") == 0;
}
} // namespace

// ---- CGeneralPageBase ---------------------------------------------------------

BEGIN_MESSAGE_MAP(CGeneralPageBase, CPropertyPage)
    ON_BN_CLICKED(IDC_WINLAUNCH, OnChanged)
    ON_BN_CLICKED(IDC_CLOSEAFTERKILL, OnChanged)
    ON_BN_CLICKED(IDC_LOGGING, OnChanged)
END_MESSAGE_MAP()

CGeneralPageBase::CGeneralPageBase(UINT templateId, int iniIndex, const char* runValueName,
                                   const char* startTextSection, const char* startTextKey)
    : CPropertyPage(templateId), m_bStartWithWindows(0), m_bCloseAfterKill(0), m_loggingEnabled(0),
      m_iniIndex(iniIndex), m_runValueName(runValueName), m_startTextSection(startTextSection),
      m_startTextKey(startTextKey)
{
}

void CGeneralPageBase::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_WINLAUNCH, m_bStartWithWindows);
    DDX_Check(pDX, IDC_CLOSEAFTERKILL, m_bCloseAfterKill);
    DDX_Check(pDX, IDC_LOGGING, m_loggingEnabled);
}

BOOL CGeneralPageBase::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SetDlgItemLngText(m_hWnd, IDC_WINLAUNCH, m_startTextSection, m_startTextKey);
    SetDlgItemLngText(m_hWnd, IDC_CLOSEAFTERKILL, "General", "30410");
    SetDlgItemLngText(m_hWnd, IDC_LOGGING, "General", "30415");
    m_bStartWithWindows = IsRunSwitchOn(m_iniIndex, "StartWithWindows", m_runValueName);
    m_bCloseAfterKill = GetIniBool(kPreferences, "CloseAfterKill", m_iniIndex);
    m_loggingEnabled = ReadLogging();
    // The values were read after the base OnInitDialog exchanged data, so they reach the
    // checkboxes only with this second exchange.
    UpdateData(FALSE);
    return TRUE;
}

void CGeneralPageBase::OnChanged() { SetModified(TRUE); }

void CGeneralPageBase::OnOK()
{
    // The checkbox states must be pulled into the members first, or the stored values written
    // below would be the ones read at start.
    UpdateData(TRUE);
    // Without the Run key neither the switch nor the value is touched.
    StoreStartWithWindows(m_iniIndex, m_runValueName, m_bStartWithWindows);
    WriteYesNoKey("CloseAfterKill", m_bCloseAfterKill, m_iniIndex);
    WriteLogging(m_loggingEnabled);
    CPropertyPage::OnOK();
}

// ---- CPropPageSecurity -----------------------------------------------------------

BEGIN_MESSAGE_MAP(CPropPageSecurity, CPropertyPage)
    ON_BN_CLICKED(IDC_CONFIRM_DELETE, OnChanged)
END_MESSAGE_MAP()

CPropPageSecurity::CPropPageSecurity(UINT templateId, int iniIndex)
    : CPropertyPage(templateId), m_bConfirmDelete(0), m_iniIndex(iniIndex)
{
}

void CPropPageSecurity::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_CONFIRM_DELETE, m_bConfirmDelete);
}

BOOL CPropPageSecurity::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SetDlgItemLngText(m_hWnd, IDC_CONFIRM_DELETE, "General", "30500");
    LoadSettings();
    return TRUE;
}

void CPropPageSecurity::LoadSettings()
{
    m_bConfirmDelete = GetIniBool(kPreferences, "SecurityDelConfirm", m_iniIndex);
    UpdateData(FALSE);
}

void CPropPageSecurity::OnChanged() { SetModified(TRUE); }

void CPropPageSecurity::OnOK()
{
    UpdateData(TRUE);
    WriteYesNoKey("SecurityDelConfirm", m_bConfirmDelete, m_iniIndex);
    CPropertyPage::OnOK();
}

// ---- CPropPageLanguage -----------------------------------------------------------

BEGIN_MESSAGE_MAP(CPropPageLanguage, CPropertyPage)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LANGUAGE_LIST, OnItemChanged)
END_MESSAGE_MAP()

CPropPageLanguage::CPropPageLanguage(UINT templateId) : CPropertyPage(templateId), m_bFilling(FALSE) {}

void CPropPageLanguage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LANGUAGE_LIST, m_list);
}

BOOL CPropPageLanguage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // Inserting and selecting rows sends LVN_ITEMCHANGED; without this flag the page would count
    // as changed before the user touched it.
    m_bFilling = TRUE;
    SetupColumns();
    FillLanguageList();
    SetDlgItemLngText(m_hWnd, IDC_PLZ_SEL_LNG, "General", "30710");
    SelectCurrentLanguage();
    m_bFilling = FALSE;
    return TRUE;
}

void CPropPageLanguage::SetupColumns()
{
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    m_list.InsertColumn(0, GetLngString("General", "30730"), LVCFMT_LEFT, 185);
    m_list.InsertColumn(1, GetLngString("General", "30230"), LVCFMT_LEFT, 185);
    // A zero-width column that holds each row's file path, read back by SelectCurrentLanguage and
    // OnOK.
    m_list.InsertColumn(2, "Path", LVCFMT_LEFT, 0);
}

void CPropPageLanguage::FillLanguageList()
{
    // The user's own files first: a name listed once is not listed again.
    AddLanguageFiles(GetUserDataFolder("\\Talvery\\Pirt\\languages"));
    AddLanguageFiles(GetProgramSubfolder("\\languages"));
}

void CPropPageLanguage::AddLanguageFiles(const CString& folder)
{
    // An empty folder would make the pattern "\*.lng" and search the current drive's root.
    if (folder.IsEmpty())
        return; // no folder: nothing is listed from the root of the drive
    // A file whose name the code page cannot carry is not listed: its
    // look-alike would name another file.
    CFileFind finder;
    // FindNextFile must run before a file's name can be read; it returns FALSE for the last file,
    // and that file is still handled in the same pass.
    BOOL more = finder.FindFile(folder + "\\*.lng");
    while (more) {
        more = finder.FindNextFile();
        const CString name = finder.GetFileName();
        if (finder.IsDirectory() || !IsLanguageFileName(name))
            continue;
        CString path = folder + "\\" + name;
        CString english = LanguageFileText(path, "LngEnglish");
        LVFINDINFOA listed;
        ZeroMemory(&listed, sizeof(listed));
        listed.flags = LVFI_STRING;
        listed.psz = english;
        // A row with this English name already exists, e.g. the user's copy when the program's
        // file is reached, so the later file is not listed.
        if ((int)m_list.SendMessage(LVM_FINDITEMA, (WPARAM)-1, (LPARAM)&listed) >= 0)
            continue;
        // The sorted list places the row: its columns go where it landed.
        int row = m_list.InsertItem(m_list.GetItemCount(), english);
        // InsertItem gives -1 when the row could not be added; no texts are set then.
        if (row < 0)
            continue;
        m_list.SetItemText(row, 1, LanguageFileText(path, "Language"));
        m_list.SetItemText(row, 2, path);
    }
}

void CPropPageLanguage::SelectCurrentLanguage()
{
    CString current = GetChosenLanguage();
    if (current.IsEmpty())
        return;
    LVFINDINFOA find;
    ZeroMemory(&find, sizeof(find));
    find.flags = LVFI_STRING;
    find.psz = current;
    // Searching column 0 from the start (-1); a stored language with no listed row leaves nothing
    // selected.
    int row = (int)m_list.SendMessage(LVM_FINDITEMA, (WPARAM)-1, (LPARAM)&find);
    if (row < 0)
        return;
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(row, FALSE);
    // The starting row is remembered so that OnOK writes only when another row was chosen.
    m_shownName = m_list.GetItemText(row, 0);
    m_shownPath = m_list.GetItemText(row, 2);
}

void CPropPageLanguage::OnItemChanged(NMHDR*, LRESULT* pResult)
{
    // Only a change after the fill marks the page as modified.
    if (!m_bFilling)
        SetModified(TRUE);
    *pResult = 0;
}

void CPropPageLanguage::OnOK()
{
    // With no row selected, nothing is written.
    int row = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0) {
        CString name = m_list.GetItemText(row, 0);
        CString path = m_list.GetItemText(row, 2);
        // The row shown at the start may name another file of the same
        // language (the user's own copy): left alone, the choice stays as
        // it is stored. A row without a file would leave every text empty.
        if (!path.IsEmpty() && (name != m_shownName || path != m_shownPath)) {
            WriteLanguageChoice(name, path);
            m_shownName = name;
            m_shownPath = path;
        }
    }
    CPropertyPage::OnOK();
}

// ---- language choice ------------------------------------------------------------------

void WriteLanguageChoice(const CString& language, const CString& lngPath)
{
    // The same choice is written to both config folders; an empty folder, meaning no
    // application-data folder, ends the loop.
    static const char* const kConfigFolders[] = {"\\Zex\\Ulmoro\\config", "\\Talvery\\Pirt\\config"};
    for (const char* config : kConfigFolders) {
        CString folder = GetUserDataFolder(config);
        if (folder.IsEmpty())
            return;
        // The folder is made first, so the INI file can be created inside it when it is missing.
        CreateFullPath(folder);
        CString ini = folder + "\\Pirt.ini";
        ::WritePrivateProfileStringA("Pirt", "Language", EscapePercent(language), ini);
        ::WritePrivateProfileStringA("Pirt", "LngPath", EscapePercent(lngPath), ini);
    }
}
