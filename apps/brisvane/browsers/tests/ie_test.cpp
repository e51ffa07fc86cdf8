// Internet Explorer traces: cookies with the keep list, registry lists,
// history and cache through the platform.
#include "BrowserTestEnv.h"
#include "fw/handle.h"
#include "CookieKeepList.h"
#include <wininet.h>

using namespace browsers_test;

namespace {
// TearDown removes only the two lists the tests create below this key; the key itself must stay.
const char* const kIeKey = "Software\\Microsoft\\Internet Explorer";

class IETest : public BrowserTest
{
protected:
    // The test-made subkeys are deleted before the base teardown, so a failing test leaves no list
    // behind for the next one.
    void TearDown() override
    {
        pirt_test::DeleteTestKey(HKEY_CURRENT_USER, CString(kIeKey) + "\\TypedURLs");
        pirt_test::DeleteTestKey(HKEY_CURRENT_USER, CString(kIeKey) + "\\IntelliForms");
        BrowserTest::TearDown();
    }

    CString Cookie(const char* name) { return CookieFolder() + "\\" + name; }

    // Cookie files in the cookie folder, and the keep list naming kept.
    void SeedCookies(std::initializer_list<const char*> files, std::initializer_list<const char*> kept)
    {
        for (const char* name : files)
            Seed(Cookie(name));
        ASSERT_EQ(1, WriteCookieKeepList(std::vector<CString>(kept.begin(), kept.end())));
    }

    void SeedKey(const CString& path, const char* value)
    {
        CRegKeyHandle key;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                                 key.Receive(), nullptr));
        // The data is the one-character string with its terminator, two bytes.
        RegSetValueExA(key, value, 0, REG_SZ, (const BYTE*)"x", 2);
        key.Close();
    }

    bool KeyExists(const CString& path)
    {
        CRegKeyHandle key;
        // The handle closes when key leaves scope, so probing leaves nothing open.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
            return false;
        return true;
    }
};
} // namespace

TEST_F(IETest, KeepListIsOneFileInTheDataRootReadWithoutRegardToCase)
{
    // The keep list lives at a fixed path below the roaming data root, not in the cookie folder.
    EXPECT_STREQ((const char*)(AppData() + "\\Zex\\Ulmoro\\organize\\IECookies.keep"),
                 (const char*)GetCookieKeepListPath());
    std::vector<CString> names;
    // A missing list reads as empty and is created with its folder.
    EXPECT_EQ(1, ReadCookieKeepList(names));
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(Exists(GetCookieKeepListPath()));

    std::vector<CString> written;
    written.push_back("me@site[1].txt");
    written.push_back("me@other[2].txt");
    EXPECT_EQ(1, WriteCookieKeepList(written));
    std::vector<char> bytes = pirt_test::ReadFileBytes(GetCookieKeepListPath());
    // Names are written one per line, each ending in CRLF, the last included.
    EXPECT_EQ("me@site[1].txt\r\nme@other[2].txt\r\n", std::string(bytes.begin(), bytes.end()));

    // Blank lines are skipped, a bare LF also ends a line, and an unterminated last line still
    // counts: a.txt, b.txt and c.txt give three names.
    pirt_test::WriteFileText(GetCookieKeepListPath(), "a.txt\r\n\r\nb.txt\nc.txt");
    EXPECT_EQ(1, ReadCookieKeepList(names));
    ASSERT_EQ(3u, names.size());
    EXPECT_STREQ("c.txt", (const char*)names[2]);
    // IsCookieKept compares whole names ignoring case: B.TXT matches, but a longer or shorter name
    // does not.
    EXPECT_TRUE(IsCookieKept(names, "B.TXT"));
    EXPECT_FALSE(IsCookieKept(names, "b.txt2"));
    EXPECT_FALSE(IsCookieKept(names, "b"));
}

TEST_F(IETest, CookiesDeletedExceptTheKeptOnes)
{
    // Kept names differ from the files in case only; one names no file.
    SeedCookies({"me@a[1].txt", "me@b[1].txt", "me@c[1].txt", "me@d[1].txt", "me@e[1].txt", "index.dat"},
                {"ME@B[1].TXT", "me@D[1].txt", "gone@x[1].txt"});

    CBrowserFunctions browsers;
    // Only the three deletions are counted: the progress range is 3 and there is one row each, in
    // file order a, c, e. The two kept cookies and index.dat are neither deleted nor counted.
    EXPECT_EQ(1, browsers.IECookies(host.List(), host.Progress()));
    EXPECT_EQ(3, host.ProgressHigh());
    EXPECT_EQ(3, host.ProgressPos());
    ASSERT_EQ(3, host.RowCount());
    ExpectRow(0, "24060", Cookie("me@a[1].txt"), REPORT_IMAGE_DONE);
    ExpectRow(2, "24060", Cookie("me@e[1].txt"), REPORT_IMAGE_DONE);
    EXPECT_TRUE(Exists(Cookie("me@b[1].txt")));
    EXPECT_TRUE(Exists(Cookie("me@d[1].txt")));
    EXPECT_TRUE(Exists(Cookie("index.dat")));
    EXPECT_FALSE(Exists(Cookie("me@a[1].txt")));
    EXPECT_FALSE(Exists(Cookie("me@c[1].txt")));
    EXPECT_FALSE(Exists(Cookie("me@e[1].txt")));
}

TEST_F(IETest, MoreKeptNamesThanCookiesStillDeletesTheOthers)
{
    // None of the three kept names matches, and having more kept names than cookies must not cut
    // the deletion short.
    SeedCookies({"me@a[1].txt", "me@b[1].txt"}, {"x.txt", "y.txt", "z.txt"});
    CBrowserFunctions browsers;
    EXPECT_EQ(1, browsers.IECookies(host.List(), host.Progress()));
    EXPECT_EQ(2, host.RowCount());
    EXPECT_FALSE(Exists(Cookie("me@a[1].txt")));
    EXPECT_FALSE(Exists(Cookie("me@b[1].txt")));
}

TEST_F(IETest, CookiesNothingToDeleteAndHeldOpen)
{
    SeedCookies({"me@a[1].txt"}, {"me@a[1].txt"});
    CBrowserFunctions browsers;
    // With every cookie kept, the call reports nothing to delete. The held-open cookie then fails
    // at row 1, because rows pile up on the shared host after the first call's row.
    ExpectNothingToDelete(browsers.IECookies(host.List(), host.Progress()));
    EXPECT_TRUE(Exists(Cookie("me@a[1].txt")));

    Seed(Cookie("me@b[1].txt"));
    CHeldOpen held(Cookie("me@b[1].txt"));
    EXPECT_EQ(0, browsers.IECookies(host.List(), host.Progress()));
    ExpectRow(1, "24030", Cookie("me@b[1].txt"), REPORT_IMAGE_FAILED);
}

TEST_F(IETest, UnreadableKeepListDeletesNoCookie)
{
    SeedCookies({"me@a[1].txt"}, {"me@a[1].txt"});
    CHeldOpen held(GetCookieKeepListPath());
    ASSERT_TRUE(held.IsOpen());
    CBrowserFunctions browsers;
    // If the keep list cannot be read, no cookie is deleted. The call returns 0 with a single
    // failed row naming the list.
    EXPECT_EQ(0, browsers.IECookies(host.List(), host.Progress()));
    ASSERT_EQ(1, host.RowCount());
    ExpectRow(0, "24030", GetCookieKeepListPath(), REPORT_IMAGE_FAILED);
    EXPECT_TRUE(Exists(Cookie("me@a[1].txt")));
}

TEST_F(IETest, RegistryListsRemovedAndMissingOnesAreDone)
{
    SeedKey(CString(kIeKey) + "\\TypedURLs", "url1");
    SeedKey(CString(kIeKey) + "\\IntelliForms\\Storage1", "form");
    SeedKey(CString(kIeKey) + "\\IntelliForms\\Storage2\\Deeper", "pw");
    CBrowserFunctions browsers;
    // Each round runs on a fresh host, so row indices start at 0. The second round finds the keys
    // gone and still expects the same three done rows, so a missing list counts as done.
    for (int round = 0; round < 2; round++) {
        pirt_test::CReportHost fresh;
        EXPECT_EQ(1, browsers.IEDropList(fresh.List(), fresh.Progress()));
        EXPECT_EQ(1, browsers.IECompleteForms(fresh.List(), fresh.Progress()));
        EXPECT_EQ(1, browsers.IECompletePW(fresh.List(), fresh.Progress()));
        ASSERT_EQ(3, fresh.RowCount());
        // Rows name the key with an HKCU prefix. Storage2 is reported at its own level, and its
        // Deeper subkey goes with it.
        EXPECT_STREQ((const char*)(Text("24060") + " HKCU\\Software\\Microsoft\\Internet Explorer\\TypedURLs"),
                     (const char*)fresh.RowText(0));
        EXPECT_STREQ(
            (const char*)(Text("24060") + " HKCU\\Software\\Microsoft\\Internet Explorer\\IntelliForms\\Storage1"),
            (const char*)fresh.RowText(1));
        EXPECT_STREQ(
            (const char*)(Text("24060") + " HKCU\\Software\\Microsoft\\Internet Explorer\\IntelliForms\\Storage2"),
            (const char*)fresh.RowText(2));
        for (int row = 0; row < 3; row++)
            EXPECT_EQ(REPORT_IMAGE_DONE, fresh.RowImage(row));
    }
    EXPECT_FALSE(KeyExists(CString(kIeKey) + "\\TypedURLs"));
    EXPECT_FALSE(KeyExists(CString(kIeKey) + "\\IntelliForms\\Storage1"));
    EXPECT_FALSE(KeyExists(CString(kIeKey) + "\\IntelliForms\\Storage2"));
    // Only the lists go; the Internet Explorer key itself stays.
    EXPECT_TRUE(KeyExists(kIeKey));
}

// A list key that is a link goes as a link: the key it leads to stays with
// what it holds.
TEST_F(IETest, RegistryListsThatAreLinksGoAsLinks)
{
    pirt_test::CScratchRegKey scratch("ie_links");
    const CString target = scratch.Path() + "\\target";
    SeedKey(target + "\\Deeper", "pw");
    // IntelliForms is made as a real key so the two Storage links can be created below it.
    SeedKey(CString(kIeKey) + "\\IntelliForms", "other");
    // A member-function pointer lets one loop drive all three operations against the same link
    // target.
    typedef int (CBrowserFunctions::*Operation)(CListCtrl*, CProgressCtrl*);
    const struct
    {
        const char* key;
        Operation run;
    } cases[] = {
        {"TypedURLs", &CBrowserFunctions::IEDropList},
        {"IntelliForms\\Storage1", &CBrowserFunctions::IECompleteForms},
        {"IntelliForms\\Storage2", &CBrowserFunctions::IECompletePW},
    };
    for (const auto& c : cases) {
        const CString link = CString(kIeKey) + "\\" + c.key;
        pirt_test::CRegistryLink made(link, pirt_test::RegistryName(HKEY_CURRENT_USER, target));
        ASSERT_TRUE(made.IsMade()) << c.key;
        CBrowserFunctions browsers;
        pirt_test::CReportHost rows;
        EXPECT_EQ(1, (browsers.*c.run)(rows.List(), rows.Progress())) << c.key;
        EXPECT_EQ(REPORT_IMAGE_DONE, rows.LastRowImage()) << c.key;
        CRegKeyHandle key;
        // REG_OPTION_OPEN_LINK opens the link itself rather than its target, so
        // ERROR_FILE_NOT_FOUND shows the link is gone while the target's subkey remains.
        EXPECT_EQ(ERROR_FILE_NOT_FOUND,
                  RegOpenKeyExA(HKEY_CURRENT_USER, link, REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE, key.Receive()))
            << c.key;
        EXPECT_TRUE(KeyExists(target + "\\Deeper")) << c.key;
    }
}

TEST_F(IETest, HistoryRowFollowsTheClearCall)
{
    CBrowserFunctions browsers;
    int result = browsers.IEHistory(host.List(), host.Progress());
    ASSERT_EQ(1, host.RowCount());
    // Wine cannot clear the URL history (E_NOTIMPL): a failure, and the row
    // says so.
    EXPECT_EQ(0, result);
    ExpectRow(0, "24030", BrisvaneText("10135"), REPORT_IMAGE_FAILED);
    EXPECT_EQ(1, host.ProgressPos());
    // COM stays usable for the caller afterwards.
    EXPECT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    CoUninitialize();
}

TEST_F(IETest, CacheEntriesRemovedExceptCookies)
{
    CString url = "http://browsers.test/page.html";
    char file[MAX_PATH] = "";
    // If creating, writing or committing the entry fails, the row is still checked but the removal
    // check below is skipped.
    bool seeded = CreateUrlCacheEntryA(url, 0, "html", file, 0) && pirt_test::WriteFileText(file, "<html></html>") &&
                  CommitUrlCacheEntryA(url, file, {}, {}, NORMAL_CACHE_ENTRY, nullptr, 0, nullptr, nullptr);

    CBrowserFunctions browsers;
    EXPECT_EQ(1, browsers.IETemp(host.List(), host.Progress()));
    ExpectRow(0, "24060", BrisvaneText("10140"), REPORT_IMAGE_DONE);
    if (seeded) {
        DWORD size = 0;
        // With a null buffer a present entry would fail with ERROR_INSUFFICIENT_BUFFER, so
        // ERROR_FILE_NOT_FOUND shows it was removed.
        GetUrlCacheEntryInfoA(url, nullptr, &size);
        EXPECT_EQ((DWORD)ERROR_FILE_NOT_FOUND, GetLastError());
    }
}

TEST_F(IETest, IndexFileInUseIsNotReportedDone)
{
    CBrowserFunctions browsers;
    // The cache service opens its containers, the cookie index among them,
    // and keeps it open as long as the process runs.
    browsers.IETemp(host.List(), host.Progress());
    CString index = Cookie("index.dat");
    // The CHeldOpen here is a temporary that closes right after IsOpen. An existing index.dat that
    // cannot be opened is taken as in use, and that picks which branch is expected.
    bool inUse = Exists(index) && !CHeldOpen(index).IsOpen();
    // The file is seeded when absent so the not-in-use branch has a file to delete.
    if (!Exists(index))
        Seed(index);
    int result = browsers.IEIndexDat(host.List(), host.Progress());
    // The call spans four progress steps, and the index.dat row is expected at index 1 whichever
    // branch runs.
    EXPECT_EQ(4, host.ProgressHigh());
    if (inUse) {
        EXPECT_EQ(0, result);
        ExpectRow(1, "24030", index, REPORT_IMAGE_FAILED);
        EXPECT_TRUE(Exists(index));
    } else {
        EXPECT_EQ(1, result);
        ExpectRow(1, "24060", index, REPORT_IMAGE_DONE);
        EXPECT_FALSE(Exists(index));
    }
}

TEST_F(IETest, FavoritesEmptied)
{
    CString favorites = ShellFolder(CSIDL_FAVORITES);
    Seed(favorites + "\\Links\\site.url");
    CBrowserFunctions browsers;
    EXPECT_EQ(1, browsers.IEBookmarks(host.List(), host.Progress()));
    // Only the contents go: the Links subfolder is removed, while the favorites folder stays and
    // is the path the row names.
    ExpectRow(0, "24060", favorites, REPORT_IMAGE_DONE);
    EXPECT_FALSE(Exists(favorites + "\\Links"));
    EXPECT_TRUE(Exists(favorites));
}
