// Every text of the main cleaner's windows is shown whole, in each shipped
// language: the trace list, the preferences pages, the question before a
// run, a cleaning run's progress window, the cookie manager and the about
// box. Every menu item and control has an access key of its own.
#include <gtest/gtest.h>
#include "pirt.h"
#include "appdriver.h"
#include "textfit.h"
#include "themedmenutext.h"
#include "Brisvane.h"
#include "MainFrm.h"
#include "Settings.h"
#include "BrisvaneView.h"
#include "progressdlg.h"
#include "ManageCookies.h"
#include "aboutdlg.h"
#include "resource.h"

using namespace pirt_test;

extern CBrisvaneApp g_app;

namespace {
typedef std::vector<std::string> Cut;

// The progress window as the run's last row is reported.
Cut g_runCut;
void NoteRunCut(CProgressDlg* dlg, int) { g_runCut = CutTexts(dlg->m_hWnd); }

class BrisvaneTextFitTest : public ::testing::Test, public CAppDriver<CMainFrame>
{
protected:
    BrisvaneTextFitTest() : CAppDriver(g_app, false) {}
    void TearDown() override
    {
        g_pfnRunObserver = nullptr;
        CloseApp();
        ResetDataRoots();
    }
};
} // namespace

TEST_F(BrisvaneTextFitTest, EveryWindowShowsItsTextsWhole)
{
    for (const char* language : kShippedLanguages) {
        SCOPED_TRACE(language);
        ResetDataRoots();
        ChooseLanguage(GetIniPath(INI_PIRT), language);
        CString ini = GetIniPath(INI_BRISVANE);
        WritePrivateProfileStringA("Preferences", "AllBrowsersFoundOnStartUp", "no", ini);
        WritePrivateProfileStringA("Brisvane", "ShowBrowserTraces", "yes", ini);
        WritePrivateProfileStringA("Brisvane", "ShowSystemTraces", "yes", ini);
        // A short run: the clipboard and the Run history, without a question.
        WritePrivateProfileStringA("General", "Clipboard", "yes", ini);
        WritePrivateProfileStringA("General", "RunMRU", "yes", ini);
        WritePrivateProfileStringA("Preferences", "SecurityDelConfirm", "no", ini);
        WritePrivateProfileStringA("Preferences", "CloseAfterKill", "no", ini);
        ASSERT_TRUE(StartApp());
        EXPECT_EQ(Cut(), CutTexts(m_frame->m_hWnd)) << "main window";
        EXPECT_EQ(Cut(), ThemedMenuAccessKeyFaults(m_frame->Menu().m_hMenu)) << "main menu";
        m_frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        SaveWindowPicture(m_frame->m_hWnd, ScreenshotPath((std::string("brisvane-main-") + language + ".bmp").c_str()));

        const std::vector<Cut> pages = TextFaultsOfSheetPages(
            GetLngString("General", "30200"), [&] { Command(ID_PREFERENCES); }, 4);
        for (size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ(Cut(), pages[i]) << "preferences page " << i;
        // The question before the run, answered No; then the run.
        WritePrivateProfileStringA("Preferences", "SecurityDelConfirm", "yes", ini);
        Cut question = {"<not shown>"};
        DriveModal(
            AppTitle(), [&] { Command(ID_EXECUTE_NOW); },
            [&](HWND box) {
                question = TextFaults(box);
                PostMessageA(box, WM_COMMAND, IDNO, 0);
            });
        EXPECT_EQ(Cut(), question) << "question before a run";
        WritePrivateProfileStringA("Preferences", "SecurityDelConfirm", "no", ini);
        g_runCut = {"<no run>"};
        g_pfnRunObserver = NoteRunCut;
        Command(ID_EXECUTE_NOW);
        g_pfnRunObserver = nullptr;
        EXPECT_EQ(Cut(), g_runCut) << "progress window";
        CloseApp();

        CManageCookies cookies;
        ASSERT_TRUE(cookies.Create(CManageCookies::IDD, nullptr));
        EXPECT_EQ(Cut(), TextFaults(cookies.m_hWnd)) << "cookie manager";
        cookies.DestroyWindow();
        CAboutDlg about;
        ASSERT_TRUE(about.Create(CAboutDlg::IDD, nullptr));
        EXPECT_EQ(Cut(), TextFaults(about.m_hWnd)) << "about box";
        about.DestroyWindow();
    }
}
