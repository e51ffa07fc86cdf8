// Document/view architecture and the command line.
#include "fw/framework.h"
#include "fw/docview.h"
#include <shellapi.h>
#include <string>
#include <vector>

// ---------------------------------------------------------------- CRuntimeClass

CCmdTarget* CRuntimeClass::CreateObject() const
{
    // In builds without assertions, a class with no factory gives null instead of calling through
    // a null pointer.
    ASSERT(m_pfnCreateObject != nullptr);
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

// These three classes have no factory, so CreateObject on them returns null.
const CRuntimeClass CDocument::classCDocument = {"CDocument", nullptr};
const CRuntimeClass CView::classCView = {"CView", nullptr};
const CRuntimeClass CListView::classCListView = {"CListView", nullptr};

// ---------------------------------------------------------------- CDocument

CDocument::CDocument() : m_bModified(FALSE), m_pDocTemplate(nullptr), m_bAutoDelete(TRUE) {}

CDocument::~CDocument()
{
    // Views still attached outlive us only as windows: they must not point here.
    for (size_t i = 0; i < m_views.size(); ++i)
        m_views[i]->m_pDocument = nullptr;
    // Only a single-document template keeps a pointer to its document, and it is cleared here so
    // it does not dangle.
    CSingleDocTemplate* single = dynamic_cast<CSingleDocTemplate*>(m_pDocTemplate);
    if (single)
        single->RemoveDocument(this);
}

void CDocument::SetTitle(const char* pszTitle) { m_strTitle = pszTitle ? pszTitle : ""; }

void CDocument::AddView(CView* pView)
{
    // A view belongs to at most one document; AddView and CView::OnCreate both rely on m_pDocument
    // being null first.
    ASSERT(pView && pView->m_pDocument == nullptr);
    m_views.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    // A view that is not in the list is ignored, and its pointer is left as it was.
    for (size_t i = 0; i < m_views.size(); ++i) {
        if (m_views[i] == pView) {
            m_views.erase(m_views.begin() + i);
            pView->m_pDocument = nullptr;
            return;
        }
    }
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CCmdTarget* pHint)
{
    // The sender is skipped because it made the change itself. A null sender updates every view.
    for (size_t i = 0; i < m_views.size(); ++i)
        if (m_views[i] != pSender)
            m_views[i]->OnUpdate(pSender, lHint, pHint);
}

BOOL CDocument::OnNewDocument()
{
    // The defaults only empty the contents and clear the modified flag; any reading of a file is
    // left to overrides.
    DeleteContents();
    m_bModified = FALSE;
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char*)
{
    DeleteContents();
    m_bModified = FALSE;
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    DeleteContents();
    // With auto-delete on, which is the default, the object is gone after this call, and the
    // caller must not touch it.
    if (m_bAutoDelete)
        delete this;
}

// ---------------------------------------------------------------- CView

CView::CView() : m_pDocument(nullptr) {}

CView::~CView()
{
    // Leaves the document's view list so UpdateAllViews never reaches a destroyed view.
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

// The first update goes through OnUpdate with no sender and no hint, so by default the view
// repaints.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CCmdTarget*)
{
    // Before the window exists there is nothing to invalidate.
    if (m_hWnd)
        Invalidate(TRUE);
}

void CView::OnDraw(CDC*) {}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    // Commands go to the view's own handlers first, then to its document, if it has one.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CView::OnSetFocus(CWnd*)
{
    // In a form, focus goes to the first tab-stop control. It must be a child of the view and
    // carry WS_TABSTOP; otherwise default handling takes over.
    HWND first = IsForm() ? ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE) : nullptr;
    if (first && ::IsChild(m_hWnd, first) && (::GetWindowLongPtrA(first, GWL_STYLE) & WS_TABSTOP))
        ::SetFocus(first);
    else
        Default();
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    // A class given by a derived view, such as the list view's, is kept; WS_CLIPSIBLINGS stops the
    // view painting over windows beside it in the frame.
    if (!cs.lpszClass)
        cs.lpszClass = GetDefaultClassName();
    cs.style |= WS_CLIPSIBLINGS;
    return CWnd::PreCreateWindow(cs);
}

int CView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // The create context arrives as lpCreateParams. The view joins the current document unless it
    // is already attached, since AddView asserts that it is not.
    CCreateContext* context = lpcs ? (CCreateContext*)lpcs->lpCreateParams : nullptr;
    if (context && context->m_pCurrentDoc && !m_pDocument)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    // The frame must not keep routing to a view that is going away.
    CFrameWnd* frame = GetParentFrame();
    // Clearing the active view first keeps the frame from holding a pointer to an object that
    // PostNcDestroy is about to delete.
    if (frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr);
    CWnd::OnDestroy();
}

// The object is deleted after its window's last message, so views must be made with new, and no
// pointer to one may be used after DestroyWindow.
void CView::PostNcDestroy() { delete this; }

// ---------------------------------------------------------------- CListView

CListView::CListView() {}

CListView::~CListView() {}

CListCtrl& CListView::GetListCtrl() const
{
    // The view is reinterpreted as a CListCtrl. This holds only while CListCtrl adds no data to
    // CWnd, which the assertion checks; PreCreateWindow makes the window a list view.
    static_assert(sizeof(CListCtrl) == sizeof(CWnd), "CListCtrl must add no data to CWnd");
    return *(CListCtrl*)static_cast<const CWnd*>(this);
}

BOOL CListView::PreCreateWindow(CREATESTRUCT& cs)
{
    // Any class asked for by the caller is replaced, so the window is always a list view.
    cs.lpszClass = WC_LISTVIEWA;
    return CView::PreCreateWindow(cs);
}

void CListView::OnDraw(CDC*) {}

// ---------------------------------------------------------------- CDocTemplate

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
    // All the document strings live in one resource string, as fields separated by '\n'.
    m_strDocStrings.LoadString(nIDResource);
}

CDocTemplate::~CDocTemplate() {}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString = "";
    const char* p = m_strDocStrings;
    // The loop skips one '\n' per index step. For "A\nB\nC", index 1 gives "B" and index 2 gives
    // "C". An index past the last field returns FALSE, and so does an empty field.
    for (int i = 0; i < (int)index; ++i) {
        p = strchr(p, '\n');
        if (!p)
            return FALSE;
        ++p;
    }
    const char* end = strchr(p, '\n');
    rString = end ? CString(p).Left((int)(end - p)) : CString(p);
    return !rString.IsEmpty();
}

CDocument* CDocTemplate::CreateNewDocument()
{
    // The document records its template so its destructor can leave a single-document template.
    ASSERT(m_pDocClass && m_pDocClass->m_pfnCreateObject);
    CDocument* doc = dynamic_cast<CDocument*>(m_pDocClass->CreateObject());
    if (doc)
        doc->m_pDocTemplate = this;
    return doc;
}

CView* CDocTemplate::CreateView(CFrameWnd* pFrame, CDocument* pDoc)
{
    ASSERT(m_pViewClass && m_pViewClass->m_pfnCreateObject);
    CView* view = dynamic_cast<CView*>(m_pViewClass->CreateObject());
    if (!view)
        return nullptr;
    // The context carries the view class, the document, this template and the frame; OnCreate uses
    // the document to attach the view.
    CCreateContext context = {m_pViewClass, pDoc, this, nullptr, pFrame};
    RECT rc = {0, 0, 0, 0};
    // The view starts with an empty rectangle and takes its size from the frame's layout. The pane
    // ID lets CreateNewFrame find it later with GetDlgItem.
    if (!view->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, rc, pFrame, AFX_IDW_PANE_FIRST, &context)) {
        // A window that never existed sends no WM_NCDESTROY: delete it here.
        if (!view->m_hWnd)
            delete view;
        return nullptr;
    }
    // This attaches the view when OnCreate did not, for example because no document came through
    // the context.
    if (pDoc && !view->GetDocument())
        pDoc->AddView(view);
    return view;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd*)
{
    ASSERT(m_pFrameClass && m_pFrameClass->m_pfnCreateObject);
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
    if (!frame)
        return nullptr;
    CCreateContext context = {m_pViewClass, pDoc, this, nullptr, frame};
    // A frame whose window failed in WM_CREATE has already deleted itself
    // (PostNcDestroy), so the object is not touched after a failure.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    // After DestroyWindow the frame object goes with its window, so only null is returned.
    if (!frame->OnCreateClient(nullptr, &context)) {
        frame->DestroyWindow();
        return nullptr;
    }
    if (!frame->GetActiveView()) {
        // The first view of the document inside this frame becomes active.
        for (int i = 0; pDoc && i < pDoc->GetViewCount(); ++i) {
            CView* view = pDoc->GetView(i);
            if (view->m_hWnd && ::IsChild(frame->m_hWnd, view->m_hWnd)) {
                frame->SetActiveView(view);
                break;
            }
        }
        // As a last resort, the child with the first pane ID becomes active, but only if it is a
        // permanent CView object.
        if (!frame->GetActiveView())
            frame->SetActiveView(
                dynamic_cast<CView*>(CWnd::FromHandlePermanent(::GetDlgItem(frame->m_hWnd, AFX_IDW_PANE_FIRST))));
    }
    frame->RecalcLayout();
    return frame;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // Without a template or a view class there is nothing to create, so TRUE is returned and frame
    // creation goes on.
    if (!pContext || !pContext->m_pNewDocTemplate || !pContext->m_pNewViewClass)
        return TRUE;
    CView* view = pContext->m_pNewDocTemplate->CreateView(this, pContext->m_pCurrentDoc);
    if (!view)
        return FALSE;
    // The new view becomes active, so CreateNewFrame skips its own search.
    SetActiveView(view);
    return TRUE;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    ASSERT(pFrame);
    if (pDoc) {
        // Only the views whose windows lie inside this frame get their first update.
        for (int i = 0; i < pDoc->GetViewCount(); ++i) {
            CView* view = pDoc->GetView(i);
            if (view->m_hWnd && ::IsChild(pFrame->m_hWnd, view->m_hWnd))
                view->OnInitialUpdate();
        }
    }
    // The frame keeps the title it gave itself at creation.
    pFrame->RecalcLayout();
    if (bMakeVisible)
        pFrame->ActivateFrame();
}

// The base template keeps no documents, so there is nothing to close.
void CDocTemplate::CloseAllDocuments() {}

// ---------------------------------------------------------------- CSingleDocTemplate

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                       const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_pOnlyDoc(nullptr), m_pFrame(nullptr),
      m_hFrameWnd(nullptr)
{
}

// The handle is checked as well, because a destroyed frame's handle may be reused and its object
// is already deleted.
CFrameWnd* CSingleDocTemplate::GetFrame() const
{
    // The frame deletes itself with its window: only a live window's object counts.
    if (m_hFrameWnd && ::IsWindow(m_hFrameWnd) && CWnd::FromHandlePermanent(m_hFrameWnd) == m_pFrame)
        return m_pFrame;
    return nullptr;
}

CSingleDocTemplate::~CSingleDocTemplate() { CloseAllDocuments(); }

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* pszPathName, BOOL bMakeVisible)
{
    // When a document and a live frame exist, they are reused: the file is reloaded or the
    // document reset, and every view is refreshed.
    if (m_pOnlyDoc && GetFrame()) {
        if (pszPathName) {
            if (!m_pOnlyDoc->OnOpenDocument(pszPathName))
                return nullptr;
        } else {
            if (!m_pOnlyDoc->OnNewDocument())
                return nullptr;
        }
        m_pOnlyDoc->UpdateAllViews(nullptr);
        return m_pOnlyDoc;
    }
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    m_pOnlyDoc = doc;
    CFrameWnd* frame = CreateNewFrame(doc, nullptr);
    if (!frame) {
        // The pointer is cleared before delete, so the destructor's RemoveDocument finds nothing
        // to change.
        m_pOnlyDoc = nullptr;
        delete doc;
        return nullptr;
    }
    m_pFrame = frame;
    // The handle is kept so GetFrame can tell later whether the frame still lives.
    m_hFrameWnd = frame->m_hWnd;
    CString title;
    GetDocString(title, docName);
    doc->SetTitle(title);
    CWinApp* app = AfxGetApp();
    // The first frame made becomes the main window if the application has none.
    if (app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    BOOL ok = doc->OnNewDocument();
    // With a path, OnNewDocument runs first and the views are set up hidden. Then the file is
    // read, and only then is the frame shown.
    if (ok && pszPathName) {
        // The file is read once the views are complete.
        InitialUpdateFrame(frame, doc, FALSE);
        ok = doc->OnOpenDocument(pszPathName);
        if (ok && bMakeVisible)
            frame->ActivateFrame();
    } else if (ok) {
        InitialUpdateFrame(frame, doc, bMakeVisible);
    }
    if (!ok) {
        // On failure the main-window pointer is dropped before the frame is destroyed, so it never
        // points at a deleted frame.
        if (app && app->m_pMainWnd == frame)
            app->m_pMainWnd = nullptr;
        frame->DestroyWindow();
        m_pFrame = nullptr;
        m_hFrameWnd = nullptr;
        return nullptr;
    }
    return doc;
}

void CSingleDocTemplate::CloseAllDocuments()
{
    // The frame, and with it its views, goes first; then the document is deleted. m_pOnlyDoc is
    // cleared beforehand so the destructor's RemoveDocument is a no-op.
    CFrameWnd* frame = GetFrame();
    if (frame)
        frame->DestroyWindow();
    m_pFrame = nullptr;
    m_hFrameWnd = nullptr;
    CDocument* doc = m_pOnlyDoc;
    m_pOnlyDoc = nullptr;
    delete doc;
}

// ---------------------------------------------------------------- CCommandLineInfo

CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE), m_nShellCommand(FileNew)
{
}

CCommandLineInfo::~CCommandLineInfo() {}

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL)
{
    // Flags are compared without regard to case; unknown flags are ignored.
    if (bFlag) {
        if (lstrcmpiA(pszParam, "nologo") == 0)
            m_bShowSplash = FALSE;
        else if (lstrcmpiA(pszParam, "embedding") == 0)
            m_bRunEmbedded = TRUE;
        else if (lstrcmpiA(pszParam, "automation") == 0)
            m_bRunAutomated = TRUE;
        return;
    }
    // Only the first plain parameter becomes the file name; later ones are ignored.
    if (m_strFileName.IsEmpty()) {
        // Made absolute now, against the folder the program was started in:
        // a relative name would later be resolved against whatever folder a
        // file dialog moved to, or read by the profile calls from the
        // Windows folder.
        // In UTF-16, as the folder may hold a name the code page cannot
        // carry: "?" then stands where it cannot, never a look-alike.
        const int length = (int)strlen(pszParam);
        // A code-page string never becomes more UTF-16 units than it has bytes, so length is
        // enough room. The resize keeps the count actually converted, or 0 if the conversion
        // fails.
        std::wstring param((size_t)length, L'\0');
        param.resize((size_t)::MultiByteToWideChar(CP_ACP, 0, pszParam, length, &param[0], length));
        wchar_t full[MAX_PATH];
        const DWORD n = ::GetFullPathNameW(param.c_str(), MAX_PATH, full, nullptr);
        // A result of MAX_PATH or more is the size that would have been needed; then, and on
        // failure, the parameter is kept as given.
        if (n > 0 && n < MAX_PATH)
            ExactAnsiText(full, (int)n, m_strFileName);
        else
            m_strFileName = pszParam;
        m_nShellCommand = FileOpen;
    }
}

// ---------------------------------------------------------------- templates of the process

namespace {

// Holds the templates registered for the process, in the order they were added; the first one
// serves every new and opened document below.
std::vector<CDocTemplate*>& Templates()
{
    static std::vector<CDocTemplate*> templates;
    return templates;
}

} // namespace

void FwAddDocTemplate(CDocTemplate* pTemplate)
{
    ASSERT(pTemplate);
    Templates().push_back(pTemplate);
}

int FwGetDocTemplateCount() { return (int)Templates().size(); }

// nIndex must lie between 0 and FwGetDocTemplateCount() - 1.
CDocTemplate* FwGetDocTemplate(int nIndex) { return Templates()[nIndex]; }

void FwFreeDocTemplates()
{
    std::vector<CDocTemplate*>& t = Templates();
    for (size_t i = 0; i < t.size(); ++i) {
        // Each template closes its documents before it is deleted; the list is emptied afterwards
        // so no deleted pointer stays behind.
        t[i]->CloseAllDocuments();
        delete t[i];
    }
    t.clear();
}

void FwParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    // The arguments are read in UTF-16: the ANSI ones give a name the code
    // page cannot carry as its look-alike, another file. Such a name comes
    // with "?" where a character cannot be carried, which names no file.
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr)
        return;
    // Every argument is converted before the UTF-16 array is freed with LocalFree, as
    // CommandLineToArgvW requires.
    std::vector<CString> args((size_t)count);
    for (int i = 0; i < count; ++i)
        ExactAnsiText(wide[i], (int)wcslen(wide[i]), args[(size_t)i]);
    ::LocalFree(wide);
    // Index 0 is the program itself. A leading '-' or '/' marks a flag and is removed, and the
    // last argument is passed as the final one.
    for (int i = 1; i < count; ++i) {
        const char* param = args[(size_t)i];
        BOOL flag = FALSE;
        if (param[0] == '-' || param[0] == '/') {
            flag = TRUE;
            ++param;
        }
        rCmdInfo.ParseParam(param, flag, i == count - 1);
    }
}

BOOL FwOnFileNew()
{
    if (Templates().empty())
        return FALSE;
    // A new document always comes from the first template.
    return Templates()[0]->OpenDocumentFile(nullptr) != nullptr;
}

BOOL FwProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    // FileNothing does nothing, FileOpen opens the parsed name, and any other value makes a new
    // document.
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNothing: return TRUE;
    case CCommandLineInfo::FileOpen:
        if (Templates().empty())
            return FALSE;
        return Templates()[0]->OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    default: return FwOnFileNew();
    }
}

// ---------------------------------------------------------------- the application's document members

CDocument* CWinApp::OpenDocumentFile(const char* pszFileName)
{
    // A null name, or no template at all, gives null without opening anything.
    if (Templates().empty() || !pszFileName)
        return nullptr;
    return Templates()[0]->OpenDocumentFile(pszFileName);
}

namespace {

// Sets the default value of a key below the root; FALSE when refused.
BOOL SetClassesValue(HKEY root, const CString& subKey, const CString& value)
{
    // The key is created if it is missing and opened only for setting values.
    CRegKeyHandle key;
    if (::RegCreateKeyExA(root, subKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Receive(), nullptr) != ERROR_SUCCESS)
        return FALSE;
    // The size counts the terminating null, as REG_SZ data needs.
    LONG r = ::RegSetValueExA(key, nullptr, 0, REG_SZ, (const BYTE*)(const char*)value, (DWORD)value.GetLength() + 1);
    return r == ERROR_SUCCESS;
}

BOOL RegisterFileType(HKEY root, const char* prefix, const CString& ext, const CString& typeId, const CString& typeName,
                      const CString& command)
{
    // The type's name is written first, then its open command, and last the extension that points
    // to the type ID. The first refusal stops the rest.
    return SetClassesValue(root, CString(prefix) + typeId, typeName) &&
           SetClassesValue(root, CString(prefix) + typeId + "\\shell\\open\\command", command) &&
           SetClassesValue(root, CString(prefix) + ext, typeId);
}

} // namespace

BOOL CWinApp::RegisterShellFileTypes(BOOL)
{
    // The program as Windows names it: a look-alike of its name would have
    // the shell start another program, or none.
    wchar_t module[MAX_PATH + 1] = L"";
    // The buffer holds MAX_PATH + 1 characters, but only MAX_PATH is offered. A result of MAX_PATH
    // therefore means the name was cut, and registration stops.
    const DWORD n = ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    CString exe;
    if (n == 0 || n >= MAX_PATH || !ExactAnsiText(module, (int)n, exe))
        return FALSE;
    // Quoted, so a program folder or a file name with blanks arrives whole.
    CString command = CString("\"") + exe + "\" \"%1\"";
    BOOL all = TRUE;
    for (size_t i = 0; i < Templates().size(); ++i) {
        CString ext, typeId, typeName;
        // A template without an extension or a type ID is skipped; the type name may be empty.
        if (!Templates()[i]->GetDocString(ext, CDocTemplate::filterExt) ||
            !Templates()[i]->GetDocString(typeId, CDocTemplate::regFileTypeId))
            continue;
        Templates()[i]->GetDocString(typeName, CDocTemplate::regFileTypeName);
        // The entries are written machine-wide first, and under the user's Software\Classes when
        // that is refused. FALSE comes back if any template failed in both places.
        if (!RegisterFileType(HKEY_CLASSES_ROOT, "", ext, typeId, typeName, command) &&
            !RegisterFileType(HKEY_CURRENT_USER, "Software\\Classes\\", ext, typeId, typeName, command))
            all = FALSE;
    }
    return all;
}
