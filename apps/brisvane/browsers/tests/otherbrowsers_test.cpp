// Opera, Chrome, Safari and the small browsers in seeded folders.
#include "BrowserTestEnv.h"
#include "HelpFunctions.h"

using namespace browsers_test;

namespace {
class OtherBrowsersTest : public BrowserTest
{
protected:
    // These match the HelpFolders paths: Opera and Safari have roaming and local folders, and
    // Chrome has its local Default profile.
    CString Opera() { return AppData() + "\\Opera"; }
    CString LocalOpera() { return LocalAppData() + "\\Opera"; }
    CString Chrome() { return LocalAppData() + "\\Google\\Chrome\\User Data\\Default"; }
    CString Safari() { return AppData() + "\\Apple Computer\\Safari"; }
    CString LocalSafari() { return LocalAppData() + "\\Apple Computer\\Safari"; }
};
} // namespace

TEST_F(OtherBrowsersTest, OperaFilesWithTheirWidgetInstallerCopies)
{
    Seed(Opera() + "\\Opera Widget Installer\\typed_history.xml");
    Seed(Opera() + "\\Opera\\global_history.dat");
    Seed(Opera() + "\\Opera Widget Installer\\global_history.dat");
    Seed(Opera() + "\\Opera\\speeddial.ini");
    CBrowserFunctions browsers;
    EXPECT_EQ(1, browsers.OperaDropList(host.List(), host.Progress()));
    // The row names the main Opera path even though only the widget installer copy was seeded, and
    // that copy is deleted.
    ExpectRow(0, "24070", Opera() + "\\Opera\\typed_history.xml", REPORT_IMAGE_DONE);
    EXPECT_FALSE(Exists(Opera() + "\\Opera Widget Installer\\typed_history.xml"));
    EXPECT_EQ(1, browsers.OperaHistory(host.List(), host.Progress()));
    EXPECT_FALSE(Exists(Opera() + "\\Opera\\global_history.dat"));
    EXPECT_FALSE(Exists(Opera() + "\\Opera Widget Installer\\global_history.dat"));
    // speeddial.ini is not one of the removed files and survives.
    EXPECT_TRUE(Exists(Opera() + "\\Opera\\speeddial.ini"));

    // An Opera that is not installed: the rows say there was nothing, done.
    EXPECT_EQ(1, browsers.OperaCookies(host.List(), host.Progress()));
    EXPECT_EQ(1, browsers.OperaVisitedLinks(host.List(), host.Progress()));
    EXPECT_EQ(1, browsers.OperaDLList(host.List(), host.Progress()));
    ExpectRow(4, "24070", Opera() + "\\Opera\\download.dat", REPORT_IMAGE_DONE);
}

TEST_F(OtherBrowsersTest, OperaPasswordsHeldOpenFail)
{
    Seed(Opera() + "\\Opera\\wand.dat");
    CHeldOpen held(Opera() + "\\Opera\\wand.dat");
    CBrowserFunctions browsers;
    // A held-open file makes the call return 0 and marks its row failed.
    EXPECT_EQ(0, browsers.OperaCompletePW(host.List(), host.Progress()));
    ExpectRow(0, "24050", Opera() + "\\Opera\\wand.dat", REPORT_IMAGE_FAILED);

    // A held widget-installer copy fails the row too: it is not gone.
    Seed(Opera() + "\\Opera Widget Installer\\vlink4.dat");
    CHeldOpen heldWidget(Opera() + "\\Opera Widget Installer\\vlink4.dat");
    // Only the widget copy is held this time, and the failed row names that copy rather than the
    // main path.
    EXPECT_EQ(0, browsers.OperaVisitedLinks(host.List(), host.Progress()));
    ExpectRow(1, "24050", Opera() + "\\Opera Widget Installer\\vlink4.dat", REPORT_IMAGE_FAILED);
}

TEST_F(OtherBrowsersTest, OperaBookmarksBothFiles)
{
    Seed(Opera() + "\\opera6.adr");
    Seed(Opera() + "\\opera6.adr.bak");
    CHeldOpen held(Opera() + "\\opera6.adr");
    CBrowserFunctions browsers;
    // The backup is still deleted after the first file fails, but the call returns 0. There are
    // two rows and two progress steps, one per file.
    EXPECT_EQ(0, browsers.OperaBookmarks(host.List(), host.Progress()));
    ASSERT_EQ(2, host.RowCount());
    ExpectRow(0, "24050", Opera() + "\\opera6.adr", REPORT_IMAGE_FAILED);
    ExpectRow(1, "24070", Opera() + "\\opera6.adr.bak", REPORT_IMAGE_DONE);
    EXPECT_EQ(2, host.ProgressHigh());
    EXPECT_EQ(2, host.ProgressPos());
}

TEST_F(OtherBrowsersTest, OperaCachesNineStepsOnOneRow)
{
    Seed(LocalOpera() + "\\Opera\\cache\\sesn\\opr0001.tmp");
    Seed(LocalOpera() + "\\Opera\\speeddial.ini");
    CBrowserFunctions browsers;
    // Nine caches are emptied with one progress step each, yet the host gets a single row naming
    // the widget installer opcache folder.
    EXPECT_EQ(1, browsers.OperaTemp(host.List(), host.Progress()));
    ASSERT_EQ(1, host.RowCount());
    ExpectRow(0, "24060", LocalOpera() + "\\Opera Widget Installer\\opcache", REPORT_IMAGE_DONE);
    EXPECT_EQ(9, host.ProgressHigh());
    EXPECT_EQ(9, host.ProgressPos());
    // The sesn cache folder itself goes, while speeddial.ini beside the caches stays.
    EXPECT_FALSE(Exists(LocalOpera() + "\\Opera\\cache\\sesn"));
    EXPECT_TRUE(Exists(LocalOpera() + "\\Opera\\speeddial.ini"));

    // One cache that cannot be emptied fails the operation.
    Seed(LocalOpera() + "\\Opera\\thumbnails\\t.png");
    CHeldOpen held(LocalOpera() + "\\Opera\\thumbnails\\t.png");
    // One held thumbnail leaves a cache that cannot be emptied, and the whole call returns 0.
    EXPECT_EQ(0, browsers.OperaTemp(host.List(), host.Progress()));
}

TEST_F(OtherBrowsersTest, ChromeHistoryFilesOneRowPairEach)
{
    Seed(Chrome() + "\\History");
    Seed(Chrome() + "\\History-journal");
    Seed(Chrome() + "\\Archived History");
    Seed(Chrome() + "\\Bookmarks");
    CString folder = Chrome() + "\\History Provider Cache";
    CreateFullPath(folder);
    // "..\xFF3C" is best-fitted to "..\\" by the code page: the file beside
    // the profile must stay, the one in it goes under its own name.
    const CString beside = Chrome() + "\\..\\History";
    Seed(beside, "canary");
    CHandle hostile(CreateFileW((L"\\\\?\\" + WidenAnsi(Chrome()) + L"\\..\xFF3CHistory").c_str(), GENERIC_WRITE, 0,
                                nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(hostile.IsValid());
    hostile.Close();
    CBrowserFunctions browsers;
    EXPECT_EQ(1, browsers.ChromeHistory(host.List(), host.Progress()));
    // Four files are deleted, each with a done row and a progress step. The History Provider Cache
    // folder and Bookmarks are left alone.
    EXPECT_EQ(4, host.ProgressHigh());
    EXPECT_EQ(4, host.ProgressPos());
    ASSERT_EQ(4, host.RowCount());
    for (int row = 0; row < 4; row++)
        EXPECT_EQ(REPORT_IMAGE_DONE, host.RowImage(row));
    // Row 0 writes the fullwidth character as <U+FF3C>, so the name is shown without being
    // replaced by an ANSI look-alike.
    EXPECT_STREQ(Text("24060") + " " + Chrome() + "\\..<U+FF3C>History", host.RowText(0));
    EXPECT_FALSE(Exists(Chrome() + "\\History"));
    EXPECT_FALSE(Exists(Chrome() + "\\Archived History"));
    EXPECT_TRUE(Exists(Chrome() + "\\Bookmarks"));
    EXPECT_TRUE(Exists(folder));
    // The canary beside the profile proves nothing escaped the profile; the test then deletes it
    // itself.
    EXPECT_TRUE(Exists(beside));
    DeleteFileA(beside);

    pirt_test::CReportHost again;
    CBrowserFunctions second;
    // A fresh host and object: with nothing found, the download list gives one done row with the
    // same text the relative-folder test below expects.
    EXPECT_EQ(1, second.ChromeDLList(again.List(), again.Progress()));
    ASSERT_EQ(1, again.RowCount());
    EXPECT_STREQ((const char*)(Text("24060") + " " + BrisvaneText("10145")), (const char*)again.RowText(0));
}

TEST_F(OtherBrowsersTest, ChromeHistoryHeldOpen)
{
    Seed(Chrome() + "\\History");
    Seed(Chrome() + "\\Archived History");
    CHeldOpen held(Chrome() + "\\History");
    CBrowserFunctions browsers;
    EXPECT_EQ(0, browsers.ChromeDropList(host.List(), host.Progress()));
    ASSERT_EQ(2, host.RowCount());
    // Archived History is handled first and reported done at row 0. The held History fails at row
    // 1, and the call returns 0.
    ExpectRow(0, "24060", Chrome() + "\\Archived History", REPORT_IMAGE_DONE);
    ExpectRow(1, "24030", Chrome() + "\\History", REPORT_IMAGE_FAILED);
}

TEST_F(OtherBrowsersTest, ChromeSingleFiles)
{
    Seed(Chrome() + "\\Cookies");
    Seed(Chrome() + "\\Visited Links");
    Seed(Chrome() + "\\Login Data");
    Seed(Chrome() + "\\Web Data");
    CBrowserFunctions browsers;
    EXPECT_EQ(1, browsers.ChromeCookies(host.List(), host.Progress()));
    EXPECT_EQ(1, browsers.ChromeVisitedLinks(host.List(), host.Progress()));
    EXPECT_EQ(1, browsers.ChromeCompletePW(host.List(), host.Progress()));
    CHeldOpen held(Chrome() + "\\Web Data");
    // The three unheld single files go. The held Web Data fails the fourth call, which is row 3 on
    // the shared host.
    EXPECT_EQ(0, browsers.ChromeCompleteForms(host.List(), host.Progress()));
    ExpectRow(0, "24070", Chrome() + "\\Cookies", REPORT_IMAGE_DONE);
    ExpectRow(3, "24050", Chrome() + "\\Web Data", REPORT_IMAGE_FAILED);
    EXPECT_FALSE(Exists(Chrome() + "\\Cookies"));
    EXPECT_FALSE(Exists(Chrome() + "\\Visited Links"));
    EXPECT_FALSE(Exists(Chrome() + "\\Login Data"));
}

TEST_F(OtherBrowsersTest, ChromeCachesWithALockedCacheFile)
{
    Seed(Chrome() + "\\Cached Theme Images\\a.png");
    Seed(Chrome() + "\\JumpListIcons\\b.ico");
    Seed(Chrome() + "\\Last Session");
    Seed(Chrome() + "\\Thumbnails");
    Seed(Chrome() + "\\Cache\\data_1");
    CHeldOpen held(Chrome() + "\\Cache\\data_1");
    CBrowserFunctions browsers;
    // One locked file in Cache fails the single summary row and the call, yet the other caches and
    // session files are still deleted.
    EXPECT_EQ(0, browsers.ChromeTemp(host.List(), host.Progress()));
    ExpectRow(0, "24030", BrisvaneText("10140"), REPORT_IMAGE_FAILED);
    EXPECT_FALSE(Exists(Chrome() + "\\Cached Theme Images\\a.png"));
    EXPECT_FALSE(Exists(Chrome() + "\\JumpListIcons\\b.ico"));
    EXPECT_FALSE(Exists(Chrome() + "\\Last Session"));
    EXPECT_FALSE(Exists(Chrome() + "\\Thumbnails"));
}

TEST_F(OtherBrowsersTest, SafariCachesFiveStepsOnOneRow)
{
    Seed(LocalSafari() + "\\History\\h1");
    Seed(LocalSafari() + "\\Webpage Previews\\p.jpg");
    Seed(LocalSafari() + "\\Cache.db");
    CBrowserFunctions browsers;
    EXPECT_EQ(1, browsers.SafariTemp(host.List(), host.Progress()));
    ASSERT_EQ(1, host.RowCount());
    // Five steps are taken with one progress step each, and the single row names WebpageIcons.db.
    ExpectRow(0, "24070", LocalSafari() + "\\WebpageIcons.db", REPORT_IMAGE_DONE);
    EXPECT_EQ(5, host.ProgressHigh());
    EXPECT_EQ(5, host.ProgressPos());
    EXPECT_FALSE(Exists(LocalSafari() + "\\History\\h1"));
    EXPECT_FALSE(Exists(LocalSafari() + "\\Webpage Previews\\p.jpg"));
    EXPECT_FALSE(Exists(LocalSafari() + "\\Cache.db"));
}

TEST_F(OtherBrowsersTest, SafariFilesAndCookies)
{
    Seed(Safari() + "\\History.plist");
    Seed(Safari() + "\\LastSession.plist");
    Seed(Safari() + "\\TopSites.plist");
    Seed(Safari() + "\\Form Values.plist");
    Seed(Safari() + "\\Downloads.plist");
    Seed(Safari() + "\\Bookmarks.plist");
    Seed(Safari() + "\\Cookies\\Cookies.plist");
    CBrowserFunctions browsers;
    EXPECT_EQ(1, browsers.SafariVisitedLinks(host.List(), host.Progress()));
    ExpectRow(0, "24070", Safari() + "\\History.plist", REPORT_IMAGE_DONE);
    EXPECT_EQ(1, browsers.SafariCompletePW(host.List(), host.Progress()));
    EXPECT_EQ(1, browsers.SafariDLList(host.List(), host.Progress()));
    EXPECT_EQ(1, browsers.SafariCookies(host.List(), host.Progress()));
    // The cookie call adds the summary row at index 3, after one row each from the three file
    // calls.
    ExpectRow(3, "24060", BrisvaneText("10140"), REPORT_IMAGE_DONE);
    const char* const gone[] = {"\\History.plist",     "\\LastSession.plist", "\\TopSites.plist",
                                "\\Form Values.plist", "\\Downloads.plist",   "\\Cookies\\Cookies.plist"};
    for (const char* name : gone)
        EXPECT_FALSE(Exists(Safari() + name)) << name;
    // Of the seven seeded files, only Bookmarks.plist stays.
    EXPECT_TRUE(Exists(Safari() + "\\Bookmarks.plist"));
}

TEST_F(OtherBrowsersTest, SmallBrowsersRecentPages)
{
    CString enigma = AppData() + "\\Enigma Browser";
    Seed(enigma + "\\b4closeall.sgp");
    Seed(enigma + "\\lastsession.sgp");
    Seed(enigma + "\\recentclose.ini");
    Seed(AppData() + "\\Avant Browser\\recents.dat");
    CBrowserFunctions browsers;
    {
        // The handle is released at the end of this block, before the Avant and Slim calls run.
        CHeldOpen held(enigma + "\\b4closeall.sgp");
        EXPECT_EQ(0, browsers.EnigmaRecent(host.List(), host.Progress()));
    }
    // All three Enigma files get a row. The held one fails and makes the call return 0, while the
    // others are still deleted.
    ASSERT_EQ(3, host.RowCount());
    ExpectRow(0, "24050", enigma + "\\b4closeall.sgp", REPORT_IMAGE_FAILED);
    ExpectRow(2, "24070", enigma + "\\recentclose.ini", REPORT_IMAGE_DONE);
    EXPECT_EQ(3, host.ProgressPos());
    EXPECT_FALSE(Exists(enigma + "\\lastsession.sgp"));

    EXPECT_EQ(1, browsers.AvantRecent(host.List(), host.Progress()));
    EXPECT_FALSE(Exists(AppData() + "\\Avant Browser\\recents.dat"));
    EXPECT_EQ(1, browsers.SlimRecent(host.List(), host.Progress()));
    // The Slim folder was never seeded, yet the call gives a done row at index 4, after the three
    // Enigma rows and the Avant row.
    ExpectRow(4, "24070", AppData() + "\\SlimBrowser\\recentclose.ini", REPORT_IMAGE_DONE);
}

namespace {
// Points one of the user's shell folders (both registry lists that the
// lookups read) at another value for as long as the object lives.
class CShellFolderOverride
{
public:
    // For each list the key is opened, or created if missing, and the old value and its type are
    // read into a MAX_PATH buffer. The new value is then written as REG_SZ with its terminator.
    CShellFolderOverride(const char* name, const char* value) : m_name(name)
    {
        for (int i = 0; i < 2; i++) {
            m_key[i] = nullptr;
            m_had[i] = false;
            if (RegCreateKeyExA(HKEY_CURRENT_USER, kLists[i], 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key[i],
                                nullptr) != ERROR_SUCCESS)
                continue;
            char old[MAX_PATH] = "";
            DWORD size = sizeof(old);
            m_had[i] = RegQueryValueExA(m_key[i], name, nullptr, &m_type[i], (BYTE*)old, &size) == ERROR_SUCCESS;
            m_old[i] = old;
            RegSetValueExA(m_key[i], name, 0, REG_SZ, (const BYTE*)value, (DWORD)strlen(value) + 1);
        }
    }
    // Each old value is written back with its original type, and a value that did not exist is
    // deleted; then the key is closed.
    ~CShellFolderOverride()
    {
        for (int i = 0; i < 2; i++) {
            if (m_key[i] == nullptr)
                continue;
            if (m_had[i])
                RegSetValueExA(m_key[i], m_name, 0, m_type[i], (const BYTE*)(const char*)m_old[i],
                               (DWORD)m_old[i].GetLength() + 1);
            else
                RegDeleteValueA(m_key[i], m_name);
            RegCloseKey(m_key[i]);
        }
    }

private:
    static const char* const kLists[2];
    // Only the pointer is stored, so the name passed in must outlive the object.
    const char* m_name;
    HKEY m_key[2];
    bool m_had[2];
    CString m_old[2];
    DWORD m_type[2];
};
const char* const CShellFolderOverride::kLists[2] = {
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"};
} // namespace

// A shell folder that is empty or relative would lead an operation to the
// current folder: each operation built on one finds nothing to delete there.
TEST_F(OtherBrowsersTest, EmptyOrRelativeShellFolderLeavesNothingToDelete)
{
    // What a relative base would name, below the current folder.
    pirt_test::CScratchFolder here("relative_base");
    // The current folder becomes the scratch folder so an empty or relative base resolves to where
    // the traces are seeded. The program folder is restored at the end.
    SetCurrentDirectoryA(here.Path());
    // The traces copy each browser's layout relative to the current folder, plus loose files a
    // cookie or favorites operation would delete there.
    const char* const traces[] = {"Google\\Chrome\\User Data\\Default\\History",
                                  "Google\\Chrome\\User Data\\Default\\Cookies",
                                  "Opera\\Opera\\cache\\entry",
                                  "Apple Computer\\Safari\\History\\entry",
                                  "cookie.txt",
                                  "link.url"};
    for (const char* trace : traces)
        Seed(here.Path() + "\\" + trace);

    typedef int (CBrowserFunctions::*Op)(CListCtrl*, CProgressCtrl*);
    const struct
    {
        const char* folder;
        int csidl;
        const char* name;
        Op op;
    } cases[] = {
        {"Local AppData", CSIDL_LOCAL_APPDATA, "ChromeHistory", &CBrowserFunctions::ChromeHistory},
        {"Local AppData", CSIDL_LOCAL_APPDATA, "ChromeCookies", &CBrowserFunctions::ChromeCookies},
        {"Local AppData", CSIDL_LOCAL_APPDATA, "ChromeTemp", &CBrowserFunctions::ChromeTemp},
        {"Local AppData", CSIDL_LOCAL_APPDATA, "OperaTemp", &CBrowserFunctions::OperaTemp},
        {"Local AppData", CSIDL_LOCAL_APPDATA, "SafariTemp", &CBrowserFunctions::SafariTemp},
        {"Cookies", CSIDL_COOKIES, "IECookies", &CBrowserFunctions::IECookies},
        {"Cookies", CSIDL_COOKIES, "IEIndexDat", &CBrowserFunctions::IEIndexDat},
        {"Favorites", CSIDL_FAVORITES, "IEBookmarks", &CBrowserFunctions::IEBookmarks},
    };
    // There are three bad bases: empty, a dot, and the bare relative name Google, which would lead
    // into the seeded Google\Chrome tree.
    for (const char* base : {"", ".", "Google"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " with \"" << base << "\"");
            pirt_test::CReportHost fresh;
            {
                // The override lives in an inner block, so the registry is put back before the
                // rows are checked.
                CShellFolderOverride redirected(c.folder, base);
                // The lookup gives no usable folder while redirected.
                char lookedUp[MAX_PATH] = "";
                // A path from the shell lookup must be refused by IsUsableBaseFolder. When the
                // lookup fails, that check is skipped.
                if (SUCCEEDED(SHGetFolderPathA(nullptr, c.csidl, nullptr, 0, lookedUp))) {
                    EXPECT_FALSE(IsUsableBaseFolder(lookedUp)) << lookedUp;
                }
                CBrowserFunctions browsers;
                EXPECT_EQ(1, (browsers.*c.op)(fresh.List(), fresh.Progress()));
            }
            // Every case must give exactly one done row with the nothing-to-delete text.
            ASSERT_EQ(1, fresh.RowCount());
            EXPECT_STREQ((const char*)(Text("24060") + " " + BrisvaneText("10145")), (const char*)fresh.RowText(0));
            EXPECT_EQ(REPORT_IMAGE_DONE, fresh.RowImage(0));
        }
    }
    // After all cases have run, every trace is still present.
    for (const char* trace : traces)
        EXPECT_TRUE(Exists(here.Path() + "\\" + trace)) << trace;
    SetCurrentDirectoryA(pirt_test::ProgramFolder());
}
