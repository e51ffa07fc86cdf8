// CCorvaletView: the header form in the left pane: the plug-in's name,
// version, provider and description, and the add, properties and delete
// buttons (which run the frame's commands).
#pragma once
#include "fw/framework.h"
#include "xStatic.h"
#include "pluginfile.h"

class CCorvaletList;

// Messages of the builder's windows.
#define WM_PLUGIN_COUNT    (WM_USER + 256) // frame: show the row count
#define WM_PLUGIN_CLEAR    (WM_USER + 261) // form: empty the four edits
#define WM_PLUGIN_MODIFIED (WM_USER + 272) // frame: the document changed

class CCorvaletView : public CView
{
    DECLARE_DYNCREATE(CCorvaletView)
public:
    CCorvaletView();
    virtual ~CCorvaletView();

    // The header's four fields.
    enum Field { FIELD_NAME = 0, FIELD_VERSION, FIELD_PROVIDER, FIELD_DESCRIPTION, FIELD_COUNT };
    // A field's text as it stands, read in UTF-16: never a best-fit look-alike.
    CProfileValue GetField(Field field) const;
    // Fills a field, as itself where the code page cannot carry it. Filling
    // the form is no change by the user: it does not mark the document
    // modified. A value the edit cannot hold as itself is shown read-only,
    // never offered for editing as its look-alike.
    void SetField(Field field, const CProfileValue& value);

    CString GetPlugInName() const { return GetField(FIELD_NAME).text; }
    CString GetPlugInVersion() const { return GetField(FIELD_VERSION).text; }
    CString GetPlugInProvider() const { return GetField(FIELD_PROVIDER).text; }
    CString GetPlugInDescription() const { return GetField(FIELD_DESCRIPTION).text; }
    void SetPlugInName(const char* psz) { SetFieldText(FIELD_NAME, psz); }
    void SetPlugInVersion(const char* psz) { SetFieldText(FIELD_VERSION, psz); }
    void SetPlugInProvider(const char* psz) { SetFieldText(FIELD_PROVIDER, psz); }
    void SetPlugInDescription(const char* psz) { SetFieldText(FIELD_DESCRIPTION, psz); }

    void SetList(CCorvaletList* pList) { m_pList = pList; }
    CCorvaletList* GetList() const { return m_pList; }
    CEdit& DescriptionEdit() { return m_description; }
    CButton& PropertiesButton() { return m_properties; }
    CButton& DeleteButton() { return m_delete; }

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void OnDraw(CDC* pDC);

protected:
    const CEdit& FieldEdit(Field field) const;
    void SetFieldText(Field field, const char* psz);

    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnEditChange(UINT nID);
    afx_msg LRESULT OnClear(WPARAM, LPARAM);

    CCorvaletList* m_pList;
    CButton m_add, m_properties, m_delete;
    CEdit m_name, m_version, m_provider, m_description;
    CxStatic m_labels[4];
    BOOL m_bFilling;

    DECLARE_MESSAGE_MAP()
};
