// CCustomFunctions: construction, reporting and the file operations.
#include "CustomFunctions.h"
#include "services.h"
#include "reportrows.h"
#include "pathlayer.h"
#include "handlewalk.h"

static const char kModuleName[] = "custom.dll";

CCustomFunctions::CCustomFunctions() : m_loggingEnabled(FALSE)
{
    m_loggingEnabled = GetIniBool("Preferences", "CustomLogging", INI_FARNOCH) ? TRUE : FALSE;
    m_log.SetStandardLocation();
}

CCustomFunctions::~CCustomFunctions() { ShowPendingReportRows(); }

void CCustomFunctions::BeginOperation(const char* procedure, CProgressCtrl* progress)
{
    m_log.SetModule(kModuleName);
    m_log.SetProcedure(procedure);
    SetupProgress(progress, 1);
}

void CCustomFunctions::ReportStart(CString item, CListCtrl* list, int flag) { ReportRowStart(item, list, flag); }

void CCustomFunctions::ReportResult(CString item, int success, CProgressCtrl* progress, CListCtrl* list, int flag)
{
    ReportRowResult(item, success, progress, list, flag, m_loggingEnabled ? &m_log : nullptr);
}

void CCustomFunctions::TerminatePath(CString& path)
{
    path.TrimRight();
    if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\')
        path += '\\';
}

void CCustomFunctions::ProcessMsgLoop() { ::ProcessMsgLoop(); }

int CCustomFunctions::DeleteOneFile(CString path, CListCtrl* list, CProgressCtrl* progress)
{
    BeginOperation("DeleteOneFile", progress);
    ReportStart(path, list, 0);

    // A path the layer refuses names no file this operation may take. The
    // file is opened once, judged by that handle (a file, not a link, not
    // Windows' own) and deleted through it.
    const FileVerdict verdict = DeleteFileJudged(CanonicalPath(path));
    const int ok = verdict == FILE_OK || verdict == FILE_MISSING ? 1 : 0;
    ReportResult(path, ok, progress, list, 1);
    return ok;
}

int CCustomFunctions::DeleteFileContent(CString path, CListCtrl* list, CProgressCtrl* progress)
{
    BeginOperation("DeleteFileContent", progress);
    ReportStart(path, list, 1);

    // Emptied through the handle it was judged by; content that another name
    // (a hard link elsewhere) also shows is not this file's alone to empty.
    const CString target = CanonicalPath(path);
    CHandle file;
    const FileVerdict verdict = target.IsEmpty()
                                    ? FILE_DENIED
                                    : OpenFileForAction(target, GENERIC_WRITE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                                        FILE_SHARE_READ | FILE_SHARE_WRITE, 0, FILE_ONE_LINK, file);
    const int ok =
        verdict == FILE_MISSING ||
                (verdict == FILE_OK && ::SetFilePointer(file, 0, nullptr, FILE_BEGIN) == 0 && ::SetEndOfFile(file))
            ? 1
            : 0;
    ReportResult(path, ok, progress, list, 0);
    return ok;
}

namespace {

const wchar_t kIniBlanks[] = L" \t";

// The INI text's name part (a section name between "[" and "]", or a key
// before "="), blanks trimmed.
std::wstring IniName(std::wstring line, bool section)
{
    size_t first = line.find_first_not_of(kIniBlanks);
    line.erase(0, first == std::wstring::npos ? line.size() : first);
    if (section) {
        const size_t close = line.find(L']');
        line = close == std::wstring::npos ? std::wstring() : line.substr(1, close - 1);
    } else {
        const size_t equals = line.find(L'=');
        if (equals != std::wstring::npos)
            line.erase(equals);
    }
    first = line.find_first_not_of(kIniBlanks);
    line.erase(0, first == std::wstring::npos ? line.size() : first);
    line.erase(line.find_last_not_of(kIniBlanks) + 1);
    return line;
}

// Finds the line of the key in the first section of that name, as the
// profile functions do: [start, end) of the text in units of Char, its line
// end included. false when there is no such key.
template <class Char>
bool FindIniKeyLine(const Char* text, size_t length, UINT codePage, const std::wstring& section,
                    const std::wstring& key, size_t& start, size_t& end)
{
    bool inSection = false, sectionSeen = false;
    for (size_t at = 0; at < length;) {
        size_t next = at;
        while (next < length && text[next] != '\n')
            ++next;
        const size_t lineEnd = next < length ? next + 1 : next;
        std::wstring line;
        if (sizeof(Char) == sizeof(wchar_t)) {
            line.assign((const wchar_t*)(text + at), next - at);
        } else if (next > at) {
            const int n = ::MultiByteToWideChar(codePage, 0, (const char*)(text + at), (int)(next - at), nullptr, 0);
            line.resize(n > 0 ? n : 0);
            if (n > 0)
                ::MultiByteToWideChar(codePage, 0, (const char*)(text + at), (int)(next - at), &line[0], n);
        }
        if (!line.empty() && line.back() == L'\r')
            line.pop_back();
        const size_t first = line.find_first_not_of(kIniBlanks);
        if (first != std::wstring::npos && line[first] == L'[') {
            if (inSection)
                return false; // the key is looked for in the first such section only
            inSection = !sectionSeen && IsSameName(IniName(line, true), section.c_str());
            sectionSeen = sectionSeen || inSection;
        } else if (inSection && first != std::wstring::npos && IsSameName(IniName(line, false), key.c_str())) {
            start = at;
            end = lineEnd;
            return true;
        }
        at = lineEnd;
    }
    return false;
}

// Removes the key's line from the INI file through its open handle (read
// and write access): the rest of the file keeps every byte. A file without
// that key is left as it is.
bool RemoveIniKey(HANDLE file, const CString& section, const CString& key)
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file, &size) || size.QuadPart > 64 * 1024 * 1024)
        return false;
    std::vector<char> content((size_t)size.QuadPart);
    DWORD read = 0;
    if (::SetFilePointer(file, 0, nullptr, FILE_BEGIN) != 0 ||
        (!content.empty() &&
         (!::ReadFile(file, content.data(), (DWORD)content.size(), &read, nullptr) || read != content.size())))
        return false;
    const std::wstring wideSection = WidenAnsi(section), wideKey = WidenAnsi(key);
    // The profile functions read UTF-16 files (with their mark) as such, a
    // UTF-8 mark as UTF-8, anything else in the ANSI code page.
    const bool utf16 = content.size() >= 2 && (unsigned char)content[0] == 0xFF && (unsigned char)content[1] == 0xFE;
    const bool utf8 = content.size() >= 3 && memcmp(content.data(), "\xEF\xBB\xBF", 3) == 0;
    // The mark itself is no part of the first line.
    const size_t unit = utf16 ? 2 : 1, mark = utf16 ? 1 : utf8 ? 3 : 0;
    size_t start = 0, end = 0;
    const bool found = utf16 ? FindIniKeyLine((const wchar_t*)content.data() + mark, content.size() / 2 - mark, 0,
                                              wideSection, wideKey, start, end)
                             : FindIniKeyLine(content.data() + mark, content.size() - mark, utf8 ? CP_UTF8 : CP_ACP,
                                              wideSection, wideKey, start, end);
    if (!found)
        return true;
    start = (start + mark) * unit;
    end = (end + mark) * unit;
    // What follows the line moves up over it; only that part is written.
    const DWORD tail = (DWORD)(content.size() - end);
    DWORD written = 0;
    return ::SetFilePointer(file, (LONG)start, nullptr, FILE_BEGIN) == (DWORD)start &&
           (tail == 0 || (::WriteFile(file, content.data() + end, tail, &written, nullptr) && written == tail)) &&
           ::SetEndOfFile(file);
}

} // namespace

int CCustomFunctions::DeleteFileIniLine(CString iniFile, CString section, CString key, CListCtrl* list,
                                        CProgressCtrl* progress)
{
    BeginOperation("DeleteFileIniLine", progress);
    CString item;
    item.Format("%s, %s (%s)", (const char*)section, (const char*)key, (const char*)iniFile);
    ReportStart(item, list, 0);

    // A bare file name is the file in the current folder (the profile
    // functions would look in the Windows folder). The file is opened once,
    // judged by that handle and changed through it: through a link, or a
    // hard link whose content another name shares, the change would reach
    // another file.
    const CString fullPath = CanonicalPath(iniFile);
    CHandle file;
    const FileVerdict verdict = fullPath.IsEmpty() ? FILE_MISSING
                                                   : OpenFileForAction(fullPath, GENERIC_READ | GENERIC_WRITE,
                                                                       FILE_SHARE_READ, 0, FILE_ONE_LINK, file);
    if (verdict == FILE_MISSING || verdict == FILE_FOLDER) {
        ReportResult(iniFile, 0, progress, list, 0);
        return 0;
    }
    // An empty section or key names nothing to remove.
    const int ok = !section.IsEmpty() && !key.IsEmpty() && verdict == FILE_OK && RemoveIniKey(file, section, key);
    ReportResult(item, ok ? 1 : 0, progress, list, 0);
    return ok ? 1 : 0;
}
