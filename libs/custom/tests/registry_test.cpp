// Registry keys and values, by name and by match.
#include "customtest.h"
#include "fw/handle.h"
#include <sddl.h>
#include <functional>
#include <string>

namespace {

// The library takes full paths that begin with the root name. The local helpers take paths
// relative to HKEY_CURRENT_USER.
const CString kHkcu = "HKEY_CURRENT_USER\\";

bool KeyExists(const CString& path)
{
    CRegKeyHandle key;
    // Any failure to open, including access denied, counts as absent.
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return false;
    return true;
}

void MakeKey(const CString& path)
{
    CRegKeyHandle key;
    // RegCreateKeyExA also creates any missing parent keys. A failed ASSERT here returns only from
    // this helper.
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                               key.Receive(), nullptr));
}

void SetValue(const CString& path, const CString& name, const char* data = "x")
{
    CRegKeyHandle key;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                               key.Receive(), nullptr));
    ::RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)data, (DWORD)strlen(data) + 1);
}

// Keys and values whose names the code page cannot carry.
void MakeKeyW(const std::wstring& path)
{
    CRegKeyHandle key;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                               key.Receive(), nullptr));
}

void SetValueW(const std::wstring& path, const std::wstring& name)
{
    CRegKeyHandle key;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                               key.Receive(), nullptr));
    // The data is L"x" with its terminator: 2 wide characters, or 4 bytes.
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExW(key, name.c_str(), 0, REG_SZ, (const BYTE*)L"x", 2 * sizeof(wchar_t)));
}

bool ValueExists(const CString& path, const CString& name)
{
    CRegKeyHandle key;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, key.Receive()) != ERROR_SUCCESS)
        return false;
    // Passing null type and data pointers only asks whether the value exists.
    LONG rc = ::RegQueryValueExA(key, name, nullptr, nullptr, nullptr, nullptr);
    return rc == ERROR_SUCCESS;
}

// Gives the key a DACL that grants reading only, so that it cannot be opened
// for writing; the destructor gives full access back.
class CReadOnlyKey
{
public:
    // A protected DACL with one allow entry gives everyone key reading, inherited by subkeys.
    // Opening for writing or deleting is then denied.
    explicit CReadOnlyKey(const CString& path) : m_path(path) { Apply("D:P(A;OICI;KR;;;WD)"); }
    // The destructor grants everyone full key access again, so the scratch key can be removed
    // later.
    ~CReadOnlyKey() { Apply("D:P(A;OICI;KA;;;WD)"); }

private:
    void Apply(const char* sddl)
    {
        PSECURITY_DESCRIPTOR sd = nullptr;
        ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &sd, nullptr));
        CRegKeyHandle key;
        // Only WRITE_DAC is requested. The owner can still change the DACL even after reading was
        // the only right granted.
        ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, m_path, 0, WRITE_DAC, key.Receive()));
        EXPECT_EQ(ERROR_SUCCESS, ::RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, sd));
        // The key is closed before the descriptor is freed.
        key.Close();
        ::LocalFree(sd);
    }
    CString m_path;
};

} // namespace

typedef CustomTest RegistryOps;

TEST_F(RegistryOps, DeleteRegKeyTakesTheWholeTree)
{
    // The tree is four levels deep under B, with a sibling that must stay.
    CScratchRegKey scratch("reg_tree");
    const CString a = scratch.Path() + "\\A";
    SetValue(a + "\\B", "v");
    SetValue(a + "\\B\\C1\\D\\E", "deep");
    SetValue(a + "\\B\\C2", "w");
    SetValue(a + "\\Sibling", "keep");
    CCustomFunctions custom;

    // The parent path carries the root name, and the sub-key name is passed separately.
    EXPECT_EQ(1, custom.DeleteRegKey(kHkcu + a, "B", host.List(), host.Progress()));
    EXPECT_FALSE(KeyExists(a + "\\B"));
    EXPECT_TRUE(ValueExists(a + "\\Sibling", "keep"));
    ASSERT_EQ(1, host.RowCount());
    // The row item is the parent path joined to the sub-key. It is row code 24060, and the bar
    // reaches 1.
    EXPECT_STREQ(Row("24060", kHkcu + a + "\\B"), host.RowText(0));
    EXPECT_EQ(0, host.RowImage(0));
    EXPECT_EQ(1, host.ProgressPos());

    // Gone now: deleting it again fails.
    EXPECT_EQ(0, custom.DeleteRegKey(kHkcu + a, "B", host.List(), host.Progress()));
    // Deleting the now missing key fails with code 24030 and image 1.
    EXPECT_STREQ(Row("24030", kHkcu + a + "\\B"), host.LastRowText());
    EXPECT_EQ(1, host.LastRowImage());
}

TEST_F(RegistryOps, DeleteRegKeyRefusesAnUnknownRootAndAMissingSubKey)
{
    CScratchRegKey scratch("reg_refuse");
    const CString a = scratch.Path() + "\\A";
    MakeKey(a + "\\B");
    CCustomFunctions custom;

    // Root names are exact: no result row, the bar stays.
    EXPECT_EQ(0, custom.DeleteRegKey("hkey_current_user\\" + a, "B", host.List(), host.Progress()));
    ASSERT_EQ(1, host.RowCount());
    // A refused root gives code 24040 with image 2, which differs from the failure image 1.
    EXPECT_STREQ(Row("24040", "hkey_current_user\\" + a + "\\B"), host.RowText(0));
    EXPECT_EQ(2, host.RowImage(0));
    // The bar did not move for the refused root.
    EXPECT_EQ(0, host.ProgressPos());

    // Without a sub-key name the parent itself would go.
    EXPECT_EQ(0, custom.DeleteRegKey(kHkcu + a, "", host.List(), host.Progress()));
    // An empty sub-key name is refused.
    EXPECT_EQ(1, host.LastRowImage());
    // A lone backslash as the sub-key name is refused too.
    EXPECT_EQ(0, custom.DeleteRegKey(kHkcu + a, "\\", host.List(), host.Progress()));
    EXPECT_EQ(1, host.LastRowImage());
    // Nothing below the root: a whole hive branch is never a trace.
    EXPECT_EQ(0, custom.DeleteRegKey("HKEY_CURRENT_USER", "Software", host.List(), host.Progress()));
    // A root followed only by backslashes names nothing below the root, and it is refused like the
    // bare root.
    EXPECT_EQ(0, custom.DeleteRegKey("HKEY_CURRENT_USER\\\\", "Software", host.List(), host.Progress()));
    EXPECT_EQ(1, host.LastRowImage());
    // None of the refusals touched the scratch key or Software.
    EXPECT_TRUE(KeyExists(a + "\\B"));
    EXPECT_TRUE(KeyExists("Software"));
}

TEST_F(RegistryOps, DeleteRegKeyFailsWhereTheKeyCannotBeOpened)
{
    CScratchRegKey scratch("reg_denied");
    const CString a = scratch.Path() + "\\A";
    SetValue(a + "\\B\\C", "v");
    CCustomFunctions custom;
    {
        // The read-only parent cannot be opened for deleting, so the call fails with code 24030.
        CReadOnlyKey deny(a);
        EXPECT_EQ(0, custom.DeleteRegKey(kHkcu + a, "B", host.List(), host.Progress()));
        EXPECT_STREQ(Row("24030", kHkcu + a + "\\B"), host.LastRowText());
    }
    EXPECT_TRUE(ValueExists(a + "\\B\\C", "v"));
    {
        // Only the deepest key is locked this time, so the tree cannot be taken whole and C keeps
        // its value.
        CReadOnlyKey deny(a + "\\B\\C");
        EXPECT_EQ(0, custom.DeleteRegKey(kHkcu + a, "B", host.List(), host.Progress()));
        EXPECT_EQ(1, host.LastRowImage());
    }
    EXPECT_TRUE(ValueExists(a + "\\B\\C", "v"));
}

TEST_F(RegistryOps, DeleteRegKeyByMatch)
{
    CScratchRegKey scratch("reg_keymatch");
    const CString k = scratch.Path();
    MakeKey(k + "\\TempA");
    MakeKey(k + "\\xTempx");
    MakeKey(k + "\\Other");
    MakeKey(k + "\\TempParent\\Child");
    CCustomFunctions custom;

    // "Temp" matches TempA, xTempx and TempParent but not Other. The result is 1 even though one
    // match fails.
    EXPECT_EQ(1, custom.DeleteRegKeyByMatch(kHkcu + k, "Temp", host.List(), host.Progress()));
    ASSERT_EQ(4, host.RowCount());
    // The first row joins language string 24080 with the quoted search text. It stays at code
    // 24040 with image 2.
    const CString first = GetLngString("General", "24080") + " \"Temp\"";
    EXPECT_STREQ(Row("24040", first), host.RowText(0));
    EXPECT_EQ(2, host.RowImage(0));
    // From the highest index down; a key with sub-keys of its own stays.
    EXPECT_STREQ(Row("24060", "\"" + k + "\\xTempx\" "), host.RowText(1));
    EXPECT_EQ(0, host.RowImage(1));
    // TempParent has a sub-key of its own, so its row fails with image 1 and Child survives.
    EXPECT_STREQ(Row("24030", "\"" + k + "\\TempParent\" "), host.RowText(2));
    EXPECT_EQ(1, host.RowImage(2));
    // Each item is the quoted key path followed by one space.
    EXPECT_STREQ(Row("24060", "\"" + k + "\\TempA\" "), host.RowText(3));
    EXPECT_FALSE(KeyExists(k + "\\TempA"));
    EXPECT_FALSE(KeyExists(k + "\\xTempx"));
    EXPECT_TRUE(KeyExists(k + "\\TempParent\\Child"));
    EXPECT_TRUE(KeyExists(k + "\\Other"));
}

TEST_F(RegistryOps, DeleteRegKeyByMatchNeitherCreatesNorDeletesElsewhere)
{
    CScratchRegKey scratch("reg_keymatch_missing");
    const CString missing = scratch.Path() + "\\Missing";
    CCustomFunctions custom;

    // A missing key still returns 1 and adds only the first row.
    EXPECT_EQ(1, custom.DeleteRegKeyByMatch(kHkcu + missing, "a", host.List(), host.Progress()));
    EXPECT_EQ(1, host.RowCount());
    EXPECT_FALSE(KeyExists(missing));
    // A bare root and an unknown root each return 1 with one row. Software is left untouched.
    EXPECT_EQ(1, custom.DeleteRegKeyByMatch("HKEY_CURRENT_USER", "Software", host.List(), host.Progress()));
    EXPECT_EQ(1, custom.DeleteRegKeyByMatch("Bogus\\" + scratch.Path(), "a", host.List(), host.Progress()));
    // Three calls give three rows, one per call.
    EXPECT_EQ(3, host.RowCount());
    EXPECT_TRUE(KeyExists("Software"));

    // A key that can be read but not opened for deleting: each match fails.
    MakeKey(scratch.Path() + "\\Locked\\TempA");
    {
        CReadOnlyKey deny(scratch.Path() + "\\Locked");
        // TempA can be listed through the read-only key but cannot be deleted, and the call still
        // returns 1.
        EXPECT_EQ(
            1, custom.DeleteRegKeyByMatch(kHkcu + scratch.Path() + "\\Locked", "Temp", host.List(), host.Progress()));
        // Two more rows appear: the first row and one failed row for TempA.
        EXPECT_EQ(5, host.RowCount());
        EXPECT_EQ(1, host.LastRowImage());
    }
    EXPECT_TRUE(KeyExists(scratch.Path() + "\\Locked\\TempA"));
}

TEST_F(RegistryOps, DeleteRegValue)
{
    CScratchRegKey scratch("reg_value");
    const CString k = scratch.Path();
    SetValue(k, "File1");
    SetValue(k, "File2");
    CCustomFunctions custom;

    EXPECT_EQ(1, custom.DeleteRegValue(kHkcu + k, "File1", host.List(), host.Progress()));
    EXPECT_FALSE(ValueExists(k, "File1"));
    EXPECT_TRUE(ValueExists(k, "File2"));
    ASSERT_EQ(1, host.RowCount());
    // The row item is the key path joined to the value name.
    EXPECT_STREQ(Row("24060", kHkcu + k + "\\File1"), host.RowText(0));

    // A missing value, a missing key: failed rows, and no key is created.
    EXPECT_EQ(0, custom.DeleteRegValue(kHkcu + k, "File1", host.List(), host.Progress()));
    EXPECT_STREQ(Row("24030", kHkcu + k + "\\File1"), host.LastRowText());
    const CString missing = k + "\\Missing";
    // The key is missing, so the call fails with code 24030 and image 1.
    EXPECT_EQ(0, custom.DeleteRegValue(kHkcu + missing, "File2", host.List(), host.Progress()));
    EXPECT_STREQ(Row("24030", kHkcu + missing + "\\File2"), host.LastRowText());
    EXPECT_EQ(1, host.LastRowImage());
    EXPECT_FALSE(KeyExists(missing));

    // After a failed open the value of the previous key is not taken instead.
    EXPECT_EQ(0, custom.DeleteRegValue(kHkcu + missing, "File2", host.List(), host.Progress()));
    // A second failed open must not fall back on the key opened earlier, so File2 survives.
    EXPECT_TRUE(ValueExists(k, "File2"));

    // Unknown root: the working row stays unfinished.
    EXPECT_EQ(0, custom.DeleteRegValue("HKCU\\" + k, "File2", host.List(), host.Progress()));
    // Image 2 marks a row that was never finished.
    EXPECT_EQ(2, host.LastRowImage());
    EXPECT_TRUE(ValueExists(k, "File2"));

    // A bare root names no key to work in: its own values stay.
    pirt_test::CRegValueOverride atRoot(HKEY_CURRENT_USER, "", "PirtRootCanary", "1");
    // A bare root is refused, and the canary value stays.
    EXPECT_EQ(0, custom.DeleteRegValue("HKEY_CURRENT_USER", "PirtRootCanary", host.List(), host.Progress()));
    EXPECT_TRUE(ValueExists("", "PirtRootCanary"));
}

TEST_F(RegistryOps, DeleteRegValueByMatch)
{
    CScratchRegKey scratch("reg_valuematch");
    const CString k = scratch.Path();
    // Names of the longest length the registry allows are read whole.
    const CString longName = CString("url_") + CString('x', 16383 - 4);
    SetValue(k, "url1");
    SetValue(k, longName);
    SetValue(k, "keep");
    CCustomFunctions custom;

    EXPECT_EQ(1, custom.DeleteRegValueByMatch(kHkcu + k, "url", host.List(), host.Progress()));
    ASSERT_EQ(3, host.RowCount());
    EXPECT_STREQ(Row("24040", GetLngString("General", "24080") + " \"url\""), host.RowText(0));
    EXPECT_EQ(2, host.RowImage(0));
    // The first row is followed by one row for each deleted value, each with image 0.
    EXPECT_EQ(0, host.RowImage(1));
    EXPECT_EQ(0, host.RowImage(2));
    EXPECT_FALSE(ValueExists(k, "url1"));
    EXPECT_FALSE(ValueExists(k, longName));
    EXPECT_TRUE(ValueExists(k, "keep"));
    // url1 sorts before url_x... because '1' comes before '_'.
    EXPECT_STREQ(Row("24060", "\"url1\" "), host.RowText(1)); // values come back sorted by name

    // Nothing matched, or no key: only the first row, 0, and no key created.
    EXPECT_EQ(0, custom.DeleteRegValueByMatch(kHkcu + k, "URL", host.List(), host.Progress()));
    EXPECT_EQ(4, host.RowCount());
    // A missing key also returns 0, adds one row and creates nothing.
    EXPECT_EQ(0, custom.DeleteRegValueByMatch(kHkcu + k + "\\Missing", "url", host.List(), host.Progress()));
    EXPECT_EQ(5, host.RowCount());
    EXPECT_FALSE(KeyExists(k + "\\Missing"));
    // The bar stays at its low end when nothing was deleted.
    EXPECT_EQ(0, host.ProgressPos() - host.ProgressLow());
}

// An empty text is in every name: the match operations delete nothing with
// it (under Run it would remove every start-up entry).
TEST_F(RegistryOps, MatchOperationsWithAnEmptyTextDeleteNothing)
{
    CScratchRegKey scratch("reg_emptymatch");
    const CString k = scratch.Path();
    SetValue(k, "Pirt Tarnel");
    MakeKey(k + "\\Sub");
    const struct
    {
        const char* operation;
        std::function<int(CCustomFunctions&, CReportHost&)> run;
        // The two operations return different results, yet each adds only its first row.
        int result;
    } cases[] = {
        {"DeleteRegValueByMatch",
         [&k](CCustomFunctions& c, CReportHost& h) {
             return c.DeleteRegValueByMatch(kHkcu + k, "", h.List(), h.Progress());
         },
         0},
        {"DeleteRegKeyByMatch",
         [&k](CCustomFunctions& c, CReportHost& h) {
             return c.DeleteRegKeyByMatch(kHkcu + k, "", h.List(), h.Progress());
         },
         1},
    };
    for (const auto& c : cases) {
        CCustomFunctions custom;
        // A fresh host per case means RowCount counts that call alone.
        CReportHost rows;
        EXPECT_EQ(c.result, c.run(custom, rows)) << c.operation;
        EXPECT_EQ(1, rows.RowCount()) << c.operation; // the first row only
        EXPECT_TRUE(ValueExists(k, "Pirt Tarnel")) << c.operation;
        EXPECT_TRUE(KeyExists(k + "\\Sub")) << c.operation;
    }
}

TEST_F(RegistryOps, DeleteRegValueByMatchWorksOnEveryNamedRoot)
{
    const char* path = "Software\\PirtTests\\reg_hkcc";
    CRegKeyHandle key;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_CONFIG, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                               key.Receive(), nullptr));
    ::RegSetValueExA(key, "trace1", 0, REG_SZ, (const BYTE*)"x", 2);
    key.Close();

    CCustomFunctions custom;
    EXPECT_EQ(1, custom.DeleteRegValueByMatch(CString("HKEY_CURRENT_CONFIG\\") + path, "trace", host.List(),
                                              host.Progress()));
    // Image 0 means the match under HKEY_CURRENT_CONFIG was deleted.
    EXPECT_EQ(0, host.LastRowImage());
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_CONFIG, path, 0, KEY_READ, key.Receive()));
    EXPECT_NE(ERROR_SUCCESS, ::RegQueryValueExA(key, "trace1", nullptr, nullptr, nullptr, nullptr));
    key.Close();
    ::RegDeleteKeyA(HKEY_CURRENT_CONFIG, path);
    ::RegDeleteKeyA(HKEY_CURRENT_CONFIG, "Software\\PirtTests");
}

// A link is judged by where it leads: on the way to a key the suite protects
// (or to what such a key holds) the row fails and the key stays; elsewhere
// the work goes on there. A key to delete that is a link, matched or named
// or met inside a tree, goes as a link and its target stays. A listed name is
// the registry's own: "toSoftware\xFF3CPolicies" (full-width backslashes,
// "\" in the code page) is that one key beside the link toSoftware, a value
// look-alike is another value, and a tree goes whole whatever its names.
TEST_F(RegistryOps, LinksAreJudgedByWhereTheyLeadAndGoAsLinks)
{
    CScratchRegKey scratch("reg_links");
    // at is the scratch key with the root name in front, in the form the library takes.
    const CString k = scratch.Path(), at = kHkcu + scratch.Path();
    const std::wstring wk = WidenAnsi(k);
    // The library calls below use explorer.Mid(9), which drops "Software\" (9 characters). Joined
    // after toSoftware, the rest leads through the link to the Explorer policy key.
    const CString explorer = "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
    // Both canaries sit under keys the suite protects and are checked after every case.
    pirt_test::CRegValueOverride policy(HKEY_CURRENT_USER, "Software\\Policies\\PirtCanary", "v", "1");
    pirt_test::CRegValueOverride explorerPolicy(HKEY_CURRENT_USER, explorer, "PirtCanary", "1");
    SetValue(k + "\\victim", "v");
    MakeKey(k + "\\real\\child");
    MakeKey(k + "\\Vendor2\\traceA");
    MakeKey(k + "\\tree\\inner");
    const std::wstring lookAlikeKey = wk + L"\\toSoftware\xFF3CPolicies\xFF3CPirtCanary";
    // This is a single key beside toSoftware whose name contains U+FF3C characters, not a path.
    MakeKeyW(lookAlikeKey);
    MakeKeyW(wk + L"\\tree\\wide\xFF3Cname");
    const std::wstring values = wk + L"\\values";
    const std::wstring lookAlikeValue = std::wstring(1, L'\xFF4B') + L"eep"; // beside "keep"
    SetValueW(values, L"keep");
    SetValueW(values, lookAlikeValue);
    using pirt_test::RegistryName;
    // toSoftware leads to HKEY_CURRENT_USER\Software. toReal leads to the scratch real key. The
    // other two links both lead to victim.
    pirt_test::CRegistryLink toSoftware(k + "\\toSoftware", RegistryName(HKEY_CURRENT_USER, "Software"));
    pirt_test::CRegistryLink toReal(k + "\\toReal", RegistryName(HKEY_CURRENT_USER, k + "\\real"));
    pirt_test::CRegistryLink matched(k + "\\Vendor2\\tracelink", RegistryName(HKEY_CURRENT_USER, k + "\\victim"));
    pirt_test::CRegistryLink inTree(k + "\\tree\\inner\\link", RegistryName(HKEY_CURRENT_USER, k + "\\victim"));
    ASSERT_TRUE(toSoftware.IsMade() && toReal.IsMade() && matched.IsMade() && inTree.IsMade());
    // This confirms the link really resolves before any case depends on it.
    ASSERT_TRUE(KeyExists(k + "\\toSoftware\\Policies\\PirtCanary"));

    typedef std::function<int(CCustomFunctions&, CReportHost&)> Run;
    const struct
    {
        const char* what;
        Run run;
        int result;
        int image;         // of the last row
        CString lastItem;  // of the last row, when given
        std::wstring gone; // a key, or its value goneValue
        std::wstring goneValue;
    } cases[] = {
        {"a link on the way to a protected key",
         [&](CCustomFunctions& c, CReportHost& h) {
             return c.DeleteRegKey(at + "\\toSoftware", "Policies", h.List(), h.Progress());
         },
         0, 1},
        {"a link on the way to what a protected key holds",
         [&](CCustomFunctions& c, CReportHost& h) {
             return c.DeleteRegValue(at + "\\toSoftware\\" + explorer.Mid(9), "PirtCanary", h.List(), h.Progress());
         },
         0, 1},
        {"the same by match",
         [&](CCustomFunctions& c, CReportHost& h) {
             return c.DeleteRegValueByMatch(at + "\\toSoftware\\" + explorer.Mid(9), "PirtCan", h.List(), h.Progress());
         },
         0, 1},
        {"a matched name that reads as a path through a link",
         [&](CCustomFunctions& c, CReportHost& h) {
             return c.DeleteRegKeyByMatch(at, "PirtCanary", h.List(), h.Progress());
         },
         1, 0, "\"" + k + "\\toSoftware<U+FF3C>Policies<U+FF3C>PirtCanary\" ", lookAlikeKey},
        {"matched values and their look-alikes",
         [&](CCustomFunctions& c, CReportHost& h) {
             return c.DeleteRegValueByMatch(at + "\\values", "eep", h.List(), h.Progress());
         },
         1, 0, "\"<U+FF4B>eep\" ", values, lookAlikeValue},
        {"a link on the way to a key that may go",
         [&](CCustomFunctions& c, CReportHost& h) {
             return c.DeleteRegKey(at + "\\toReal", "child", h.List(), h.Progress());
         },
         1, 0, "", wk + L"\\real\\child"},
        {"a matched link",
         [&](CCustomFunctions& c, CReportHost& h) {
             // "trace" matches both tracelink and traceA. The link goes as a link, and victim, the
             // key it leads to, keeps its value.
             return c.DeleteRegKeyByMatch(at + "\\Vendor2", "trace", h.List(), h.Progress());
         },
         1, 0, "", wk + L"\\Vendor2\\tracelink"},
        {"a link and a name the code page cannot carry inside a tree",
         [&](CCustomFunctions& c, CReportHost& h) { return c.DeleteRegKey(at, "tree", h.List(), h.Progress()); }, 1, 0,
         "", wk + L"\\tree"},
        {"a named link",
         [&](CCustomFunctions& c, CReportHost& h) { return c.DeleteRegKey(at, "toSoftware", h.List(), h.Progress()); },
         1, 0, "", wk + L"\\toSoftware"},
    };
    for (const auto& c : cases) {
        CCustomFunctions custom;
        CReportHost rows;
        // Each case gets a fresh host, so LastRowImage belongs to that call alone.
        EXPECT_EQ(c.result, c.run(custom, rows)) << c.what;
        EXPECT_EQ(c.image, rows.LastRowImage()) << c.what;
        if (!c.lastItem.IsEmpty()) {
            EXPECT_STREQ(Row(c.image == 0 ? "24060" : "24030", c.lastItem), rows.LastRowText()) << c.what;
        }
        if (!c.gone.empty()) {
            CRegKeyHandle key;
            // REG_OPTION_OPEN_LINK opens a link key itself rather than the key it leads to, so a
            // deleted link reads as not found.
            const LONG rc = ::RegOpenKeyExW(HKEY_CURRENT_USER, c.gone.c_str(), REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE,
                                            key.Receive());
            // For value cases the value is queried on the opened key instead of checking the key.
            const LONG gone = c.goneValue.empty()
                                  ? rc
                                  : ::RegQueryValueExW(key, c.goneValue.c_str(), nullptr, nullptr, nullptr, nullptr);
            EXPECT_EQ(ERROR_FILE_NOT_FOUND, gone) << c.what;
        }
        // Every case must leave the protected canaries and the victim value in place.
        EXPECT_TRUE(ValueExists("Software\\Policies\\PirtCanary", "v")) << c.what;
        EXPECT_TRUE(ValueExists(explorer, "PirtCanary")) << c.what;
        EXPECT_TRUE(ValueExists(k + "\\victim", "v")) << c.what;
    }
    // traceA was the plain match beside the link in the matched-link case.
    EXPECT_FALSE(KeyExists(k + "\\Vendor2\\traceA"));
    // A look-alike left by a failure is no path for the scratch key's removal.
    ::RegDeleteKeyW(HKEY_CURRENT_USER, lookAlikeKey.c_str());
    ::RegDeleteKeyW(HKEY_CURRENT_USER, (wk + L"\\tree\\wide\xFF3Cname").c_str());
}
