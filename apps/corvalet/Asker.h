// Every question, message and file dialog of the plug-in builder goes
// through one asker, so the tests can answer them from a script.
#pragma once
#include "fw/framework.h"
#include <string>

class CAsker
{
public:
    virtual ~CAsker() {}
    // A message box on owner (may be NULL); returns IDYES, IDNO, IDCANCEL, IDOK.
    virtual int Ask(HWND owner, const CString& text, const CString& caption, UINT type);
    // The dialogs below give the chosen path in UTF-16 exactly as picked;
    // FALSE when cancelled.
    // The open dialog.
    virtual BOOL ChooseOpenFile(HWND owner, const CString& filter, std::wstring& path);
    // An open dialog for any file (the item editor's browse).
    virtual BOOL ChooseAnyFile(HWND owner, const CString& filter, std::wstring& path);
    // The save dialog starting in folder.
    virtual BOOL ChooseSaveFile(HWND owner, const CString& filter, const CString& folder, std::wstring& path);
    // The folder browser (the item editor's browse), title above its tree.
    virtual BOOL ChooseFolder(HWND owner, const CString& title, std::wstring& path);
};

// The asker in use (the real dialogs unless a test set another).
CAsker& GetAsker();
// Sets the asker; NULL goes back to the real dialogs.
void SetAsker(CAsker* asker);

// A language text shown in a message box through the asker, captioned with
// the program's name unless another caption is given.
int AskLng(HWND owner, const char* section, const char* key, UINT type, const CString& caption = CString());

// A picked path as the builder's text. FALSE, after telling the user, when
// the code page cannot carry it exactly: its look-alike would name another
// file or folder.
BOOL TakePickedPath(HWND owner, const std::wstring& picked, CString& path);
