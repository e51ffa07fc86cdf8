// The header form.
#include "CorvaletView.h"
#include "CorvaletList.h"
#include "resource.h"
#include "pirt.h"

IMPLEMENT_DYNCREATE(CCorvaletView, CView)

BEGIN_MESSAGE_MAP(CCorvaletView, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_CONTROL_RANGE(EN_CHANGE, IDC_PLUGIN_NAME, IDC_PLUGIN_DESCRIPTION, OnEditChange)
    ON_MESSAGE(WM_PLUGIN_CLEAR, OnClear)
END_MESSAGE_MAP()

namespace {
// kLeft is both the left inset and the bottom margin of the description in OnSize. kMargin is the
// width the controls give up (cx - 40). kDescriptionTop is shared by OnCreate and OnSize.
const int kLeft = 20;
const int kMargin = 40;
const int kDescriptionTop = 295;

// The height of a one-line edit with a border that shows a whole line of the
// font, descenders included.
int EditHeight(HFONT font)
{
    // A screen DC is enough, since only the font's metrics are read; the old object is selected
    // back before returning.
    CClientDC dc(static_cast<HWND>(nullptr));
    HGDIOBJ old = dc.SelectObject(font);
    TEXTMETRICA tm;
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    // The border and the edit's own inner margin, above and below.
    return tm.tmHeight + 4 * ::GetSystemMetrics(SM_CYBORDER) + 2;
}
} // namespace

CCorvaletView::CCorvaletView() : m_pList(nullptr), m_bFilling(FALSE) {}

CCorvaletView::~CCorvaletView() {}

BOOL CCorvaletView::PreCreateWindow(CREATESTRUCT& cs)
{
    // Arrow cursor and button-face background, so the form looks like a dialog behind its
    // controls.
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
    cs.dwExStyle |= WS_EX_CONTROLPARENT; // a form: Tab walks the header's controls
    return CView::PreCreateWindow(cs);
}

// Nothing to paint: the child controls draw themselves over the class background.
void CCorvaletView::OnDraw(CDC*) {}

int CCorvaletView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CView::OnCreate(lpcs) == -1)
        return -1;
    HFONT font = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    const struct
    {
        CButton* button;
        UINT id;
        const char* key;
        int top;
    } buttons[] = {{&m_add, ID_ADD, "82100", 20},
                   {&m_properties, ID_PROPERTIES, "12060", 60},
                   {&m_delete, ID_DELETE, "12050", 100}};
    for (const auto& b : buttons) {
        if (!b.button->Create(GetLngString("General", b.key), WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                              CRect(kLeft, b.top, 150, b.top + 25), this, b.id))
            return -1;
        b.button->SetFont(font);
    }
    // Each label just before its field, so that the label's access key
    // reaches the field.
    const struct
    {
        const char* labelKey;
        int labelTop;
        CEdit* edit;
        UINT id;
        int top;
    } fields[] = {{"40730", 140, &m_name, IDC_PLUGIN_NAME, 160},
                  {"40740", 185, &m_version, IDC_PLUGIN_VERSION, 205},
                  {"40750", 230, &m_provider, IDC_PLUGIN_PROVIDER, 250},
                  {"40760", 275, &m_description, IDC_PLUGIN_DESCRIPTION, kDescriptionTop}};
    // Computed once and used for all three one-line edits; the description uses a fixed 62
    // instead.
    const int editHeight = EditHeight(font);
    for (int i = 0; i < 4; ++i) {
        const auto& f = fields[i];
        // Labels are plain STATIC windows sharing IDC_FORM_LABEL and are then subclassed into
        // CxStatic; any failure returns -1 and the view is not created.
        HWND h = ::CreateWindowExA(0, "STATIC", GetLngString("General", f.labelKey), WS_CHILD | WS_VISIBLE, kLeft,
                                   f.labelTop, 130, 18, m_hWnd, (HMENU)(UINT_PTR)IDC_FORM_LABEL,
                                   ::GetModuleHandleA(nullptr), nullptr);
        if (!h || !m_labels[i].SubclassWindow(h))
            return -1;
        m_labels[i].SetTransparent(TRUE);
        m_labels[i].SetFont("MS Sans Sarif", 14, FW_NORMAL, TRUE);
        // The description takes several lines.
        const BOOL description = f.edit == &m_description;
        const DWORD style = WS_VISIBLE | WS_BORDER | WS_TABSTOP |
                            (description ? WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN : ES_AUTOHSCROLL);
        // Unicode edits: a value the code page cannot carry is shown, edited
        // and read as itself.
        const HWND edit = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | style, kLeft, f.top, 150 - kLeft,
                                            description ? 62 : editHeight, m_hWnd, (HMENU)(UINT_PTR)f.id,
                                            ::GetModuleHandleW(nullptr), nullptr);
        // Attach, not Create: the window is already made by CreateWindowExW, which keeps it a
        // Unicode edit.
        if (!edit || !f.edit->Attach(edit))
            return -1;
        f.edit->SetFont(font);
    }
    return 0;
}

void CCorvaletView::OnSize(UINT, int cx, int cy)
{
    // Default runs first, then each control keeps its left and top and gets a width of cx - 40,
    // never below 0.
    Default();
    CWnd* controls[] = {&m_add, &m_properties, &m_delete, &m_name, &m_version, &m_provider, &m_description};
    for (CWnd* control : controls) {
        // Controls not yet created, or left uncreated by a failed OnCreate, are skipped.
        if (!control->m_hWnd)
            continue;
        CRect rect;
        control->GetWindowRect(&rect);
        ScreenToClient(&rect);
        int height = rect.Height();
        // The description reaches down to the form's bottom margin, whatever
        // size the window came back with.
        if (control == &m_description)
            height = cy - kDescriptionTop - kLeft > 20 ? cy - kDescriptionTop - kLeft : 20;
        control->MoveWindow(rect.left, rect.top, cx - kMargin > 0 ? cx - kMargin : 0, height);
    }
}

BOOL CCorvaletView::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(wParam);
    // A nonzero lParam marks a click from a child control; menu and accelerator commands fall
    // through to CView routing. The forwarded message has lParam 0, so the frame treats it like a
    // menu command.
    if (lParam && HIWORD(wParam) == BN_CLICKED && (id == ID_ADD || id == ID_PROPERTIES || id == ID_DELETE)) {
        // The buttons run the frame's commands, as the menu does.
        CFrameWnd* frame = GetParentFrame();
        if (frame)
            frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        // The click counts as handled even when there is no parent frame.
        return TRUE;
    }
    return CView::OnCommand(wParam, lParam);
}

void CCorvaletView::OnEditChange(UINT)
{
    // SetField raises m_bFilling around its SetWindowTextW, so the EN_CHANGE that call triggers
    // does not mark the document modified.
    if (m_bFilling)
        return;
    CFrameWnd* frame = GetParentFrame();
    if (frame)
        frame->SendMessage(WM_PLUGIN_MODIFIED);
}

const CEdit& CCorvaletView::FieldEdit(Field field) const
{
    ASSERT(field >= 0 && field < FIELD_COUNT);
    // The array order must match the Field enum.
    const CEdit* edits[FIELD_COUNT] = {&m_name, &m_version, &m_provider, &m_description};
    return *edits[field];
}

CProfileValue CCorvaletView::GetField(Field field) const
{
    const HWND edit = FieldEdit(field).m_hWnd;
    std::wstring text;
    if (edit) {
        // One extra character for the terminator; the second resize trims to the count actually
        // copied. A missing edit gives an empty value.
        text.resize((size_t)::GetWindowTextLengthW(edit) + 1);
        text.resize((size_t)::GetWindowTextW(edit, &text[0], (int)text.size()));
    }
    return ProfileValueOf(text);
}

void CCorvaletView::SetField(Field field, const CProfileValue& value)
{
    const HWND edit = FieldEdit(field).m_hWnd;
    if (!edit)
        return;
    m_bFilling = TRUE;
    ::SetWindowTextW(edit, value.Wide().c_str());
    m_bFilling = FALSE;
    ::SendMessageW(edit, EM_SETREADONLY, GetField(field) != value, 0);
}

void CCorvaletView::SetFieldText(Field field, const char* psz)
{
    CProfileValue value;
    // A null pointer fills the field with an empty text.
    value.text = psz ? psz : "";
    SetField(field, value);
}

LRESULT CCorvaletView::OnClear(WPARAM, LPARAM)
{
    // Each field is cleared through SetField, so clearing does not mark the document modified.
    SetPlugInName("");
    SetPlugInVersion("");
    SetPlugInProvider("");
    SetPlugInDescription("");
    return 0;
}
