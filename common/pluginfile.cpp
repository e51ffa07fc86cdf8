// Plug-in files: the action table, the reader, the writer and the
// placeholders (the entry validator has a file of its own).
#include "pluginfile.h"
#include "pluginfileseam.h"
#include "pathlayer.h"
#include "handlewalk.h"
#include "services.h"
#include "fw/handle.h"
#include <shlobj.h>
#include <cwchar>
#include <memory>

namespace {

const PluginSectionInfo kSections[PLUGIN_SECTION_COUNT] = {
    {PLUGIN_FILES, "Files", "File"},
    {PLUGIN_FOLDERS, "Folders", "Folder"},
    {PLUGIN_REGISTRY, "Registry", "Reg"},
};

const PluginActionInfo kActions[PLUGIN_ACTION_COUNT] = {
    {PLUGIN_FILE_DELETE, PLUGIN_FILES, "Delete", "File", "Delete", 0, 1},
    {PLUGIN_FILE_DELETE_CONTENT, PLUGIN_FILES, "DeleteContent", "File", "DeleteContent", 0, 1},
    {PLUGIN_FILE_ERASE_MATCH, PLUGIN_FILES, "EraseMatch", "File", "EraseMatch", 0, 1},
    {PLUGIN_FOLDER_DELETE_ALL, PLUGIN_FOLDERS, "DeleteAll", "Folder", "DeleteAll", 1, 1},
    {PLUGIN_FOLDER_DELETE_ALL_BELOW, PLUGIN_FOLDERS, "DeleteAllBelow", "Folder", "DeleteAllBelow", 1, 1},
    {PLUGIN_FOLDER_DELETE_MATCH, PLUGIN_FOLDERS, "DeleteMatch", "Folder", "DeleteMatch", 0, 1},
    {PLUGIN_REG_DELETE_KEY, PLUGIN_REGISTRY, "DeleteKey", "Key", "Delete", 0, 0},
    {PLUGIN_REG_DELETE_KEY_MATCH, PLUGIN_REGISTRY, "DeleteKeyMatch", "KeyList", "DeleteMatch", 0, 0},
    {PLUGIN_REG_DELETE_VALUE, PLUGIN_REGISTRY, "DeleteValue", "Value", "Delete", 0, 0},
    {PLUGIN_REG_DELETE_VALUE_MATCH, PLUGIN_REGISTRY, "DeleteValueMatch", "ValueList", "DeleteMatch", 0, 0},
};

const char kGeneral[] = "General";

// The [General] keys the builder writes itself, in the order it writes them.
const wchar_t* const kBuilderKeys[] = {L"Name", L"Version", L"Description", L"Erlaeuterung", L"Provider"};

// Reads start with this many characters and grow while a value fills them,
// so that no value is ever cut.
const DWORD kReadBuffer = 32767;

bool IsBuilderKey(const std::wstring& key)
{
    for (const wchar_t* builderKey : kBuilderKeys)
        if (IsSameName(key, builderKey))
            return true;
    return false;
}

// The profile functions may answer from a copy of the file kept in memory
// (Wine keeps one while the file's size and time stay the same): the next
// read of the file goes to the disk.
void ForgetProfileCopy(const std::wstring& file)
{
    ::WritePrivateProfileStringW(nullptr, nullptr, nullptr, file.c_str());
}

// Every CR, LF and CR LF of a value becomes one blank: a line break written
// into an INI value would start a line of its own, a section or an entry.
int Length(const CString& text) { return text.GetLength(); }
int Length(const std::wstring& text) { return (int)text.size(); }

template <class Text>
Text OneLine(const Text& value)
{
    Text out;
    for (int i = 0; i < Length(value); ++i) {
        auto c = value[i];
        if (c == '\r' && i + 1 < Length(value) && value[i + 1] == '\n')
            ++i;
        out += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return out;
}

CString KeyName(const char* prefix, int number)
{
    CString key;
    key.Format("%s%d", prefix, number);
    return key;
}

// What the profile functions take for a blank around a key or a value: white
// space and Ctrl+Z.
const char kProfileBlanks[] = " \t\r\n\v\f\x1a";

bool IsProfileBlank(wchar_t c) { return c < 0x80 && c != 0 && strchr(kProfileBlanks, (char)c) != nullptr; }

// Whether the profile reader would give the value back changed: it drops
// blanks at either end and one pair of enclosing quotes.
bool ReaderChanges(const std::wstring& value)
{
    if (value.empty())
        return false;
    const size_t last = value.size() - 1;
    const bool blank = IsProfileBlank(value[0]) || IsProfileBlank(value[last]);
    const bool quoted = last > 0 && (value[0] == L'"' || value[0] == L'\'') && value[last] == value[0];
    return blank || quoted;
}

// The form of a value that the profile reader gives back unchanged: one the
// reader would change goes within one more pair of quotes, which the reader
// drops again.
std::wstring ReadBackForm(const std::wstring& value) { return ReaderChanges(value) ? L"\"" + value + L"\"" : value; }

// The calls that write a plug-in file (a test may replace them).
PluginWriteCalls g_writeCalls = {};

// The error of a failed call; one that sets none still failed.
DWORD FailedCallError()
{
    const DWORD error = ::GetLastError();
    return error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT;
}

// Writes the values into the temporary file and remembers the first failure
// and what each key must read back as. Everything goes through the wide
// calls, so that a name or value reaches the file as itself (in a file of
// the code page the system writes what the code page carries).
class CCheckedIniWriter
{
public:
    explicit CCheckedIniWriter(const std::wstring& file) : m_file(file), m_error(0) {}

    void Write(const std::wstring& section, const std::wstring& key, const CProfileValue& value)
    {
        if (m_error != 0)
            return;
        const std::wstring line = OneLine(value.Wide());
        const std::wstring written = ReadBackForm(line);
        if (!(g_writeCalls.writeValue ? g_writeCalls.writeValue : ::WritePrivateProfileStringW)(
                section.c_str(), key.c_str(), written.c_str(), m_file.c_str())) {
            m_error = FailedCallError();
            return;
        }
        CSectionValues& values = m_sections[Folded(section)];
        values.name = section;
        CWritten& entry = values.keys[Folded(key)];
        entry.key = key;
        entry.readBack = ProfileValueOf(line);
        entry.characters = written.size();
    }
    void Write(const char* section, const CString& key, const CString& value)
    {
        CProfileValue exact;
        exact.text = value;
        Write(WidenAnsi(section), WidenAnsi(key), exact);
    }

    // Flushes and closes the file, then reads it back from the disk: a write
    // that reported success may have left nothing there (a full disk under
    // Wine). 0 when every value reads back as written.
    DWORD Verify()
    {
        if (m_error != 0)
            return m_error;
        HANDLE file = ::CreateFileW(m_file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return FailedCallError();
        DWORD error = 0;
        LARGE_INTEGER size = {};
        if (!(g_writeCalls.flush ? g_writeCalls.flush : ::FlushFileBuffers)(file))
            error = FailedCallError();
        else if (!::GetFileSizeEx(file, &size))
            error = FailedCallError();
        if (!(g_writeCalls.close ? g_writeCalls.close : ::CloseHandle)(file) && error == 0)
            error = FailedCallError();
        if (error != 0)
            return error;
        // At least "[section]" and "key=value" of each, a byte a character.
        ULONGLONG leastBytes = 0;
        for (const auto& section : m_sections) {
            leastBytes += (ULONGLONG)section.second.name.size() + 2;
            for (const auto& key : section.second.keys)
                leastBytes += (ULONGLONG)key.second.key.size() + 1 + (ULONGLONG)key.second.characters;
        }
        if ((ULONGLONG)size.QuadPart < leastBytes)
            return ERROR_WRITE_FAULT;
        ForgetProfileCopy(m_file);
        const std::wstring missing = L"\r"; // no written value holds a line break
        for (const auto& section : m_sections) {
            const CProfileSection readBack(m_file, section.second.name);
            for (const auto& key : section.second.keys)
                if (readBack.Read(key.second.key, missing) != key.second.readBack)
                    return ERROR_WRITE_FAULT;
        }
        return 0;
    }

private:
    struct CWritten
    {
        std::wstring key;
        CProfileValue readBack; // the value as a reader gives it back
        size_t characters;      // of the value as written
    };
    struct CSectionValues
    {
        std::wstring name;
        std::map<std::wstring, CWritten> keys; // by the folded key, as the profile calls find it
    };

    // A name in one case, so that the spellings the profile calls take for
    // one name are kept as one.
    static std::wstring Folded(std::wstring name)
    {
        if (!name.empty())
            ::CharLowerBuffW(&name[0], (DWORD)name.size());
        return name;
    }

    std::wstring m_file;
    DWORD m_error;
    std::map<std::wstring, CSectionValues> m_sections; // by the folded name
};

// The marks of the Unicode encodings the profile functions read.
const char* const kByteOrderMarks[] = {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};

} // namespace

CString UserPluginFolder() { return GetUserDataFolder("\\Zex\\Ulmoro\\plug-ins\\Tolmira"); }

const PluginSectionInfo& GetPluginSection(PluginSection section)
{
    ASSERT(section >= 0 && section < PLUGIN_SECTION_COUNT);
    return kSections[section];
}

const PluginActionInfo& GetPluginAction(PluginAction action)
{
    ASSERT(action >= 0 && action < PLUGIN_ACTION_COUNT);
    return kActions[action];
}

const PluginActionInfo* FindPluginAction(PluginSection section, const char* word)
{
    for (const PluginActionInfo& info : kActions)
        if (info.section == section && strcmp(info.word, word) == 0)
            return &info;
    return nullptr;
}

const PluginActionInfo* FindPluginRowAction(const char* kind, const char* listAction)
{
    for (const PluginActionInfo& info : kActions)
        if (strcmp(info.kind, kind) == 0 && strcmp(info.listAction, listAction) == 0)
            return &info;
    return nullptr;
}

void SplitPluginEntry(const CString& entry, CString& path, CString& word, CString& argument)
{
    path.Empty();
    word.Empty();
    argument.Empty();
    int first = entry.Find(';');
    if (first < 0)
        return;
    path = entry.Left(first);
    int second = entry.Find(';', first + 1);
    if (second < 0)
        return;
    word = entry.Mid(first + 1, second - first - 1);
    argument = entry.Mid(second + 1);
}

namespace {

CProfileValue ProfileValue(const wchar_t* text, int length)
{
    CProfileValue value;
    if (!ExactAnsiText(text, length, value.text))
        value.unicode.assign(text, (size_t)length);
    return value;
}

// One key as the profile function reads it, in UTF-16, so that a value the
// code page cannot carry is known as one.
CProfileValue ReadProfileValue(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                               const std::wstring& defaultValue)
{
    // A value that fills the buffer may have been cut: read again, larger.
    for (DWORD size = kReadBuffer;; size *= 2) {
        std::unique_ptr<wchar_t[]> buffer(new wchar_t[size]);
        const DWORD n = ::GetPrivateProfileStringW(section.c_str(), key.c_str(), defaultValue.c_str(), buffer.get(),
                                                   size, file.c_str());
        if (n + 1 < size || size >= 16 * kReadBuffer)
            return ProfileValue(buffer.get(), (int)(n < size ? n : size - 1));
    }
}

} // namespace

std::wstring CProfileValue::Wide() const { return unicode.empty() ? WidenAnsi(text) : unicode; }

CProfileValue ProfileValueOf(const std::wstring& text) { return ProfileValue(text.data(), (int)text.size()); }

CString ReadPluginValue(const char* pluginFile, const char* section, const char* key, const char* defaultValue)
{
    return ReadProfileValue(WidenAnsi(pluginFile), WidenAnsi(section), WidenAnsi(key), WidenAnsi(defaultValue)).text;
}

namespace {

// Blanks around the text, then one pair of enclosing quotes, as the profile
// functions drop them from a value; in UTF-16, as they do it before the
// value is turned into ANSI (where a typographic quote may become a plain one).
CProfileValue AsProfileValue(const wchar_t* text)
{
    const wchar_t* end = text + wcslen(text);
    while (text < end && IsProfileBlank(*text))
        ++text;
    while (end > text && IsProfileBlank(end[-1]))
        --end;
    if (end - text >= 2 && (*text == L'"' || *text == L'\'') && end[-1] == *text) {
        ++text;
        --end;
    }
    return ProfileValue(text, (int)(end - text));
}

template <class Char>
bool IsAscii(const Char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if ((unsigned)text[i] >= 0x80) // a negative char too
            return false;
    return true;
}

// An ASCII key in lower case, as the section's keys are looked up.
template <class Char>
std::wstring AsciiLower(const Char* text, size_t length)
{
    std::wstring lower(length, L'\0');
    for (size_t i = 0; i < length; ++i) {
        const wchar_t c = (wchar_t)(unsigned)text[i];
        lower[i] = c >= L'A' && c <= L'Z' ? (wchar_t)(c - L'A' + L'a') : c;
    }
    return lower;
}

} // namespace

CProfileSection::CProfileSection(const char* file, const char* section)
    : CProfileSection(WidenAnsi(file), WidenAnsi(section))
{
}

CProfileSection::CProfileSection(const std::wstring& file, const std::wstring& section)
    : m_file(file), m_section(section), m_whole(false), m_asciiKeys(true)
{
    // A list that fills the buffer (size - 2) may have been cut. The first
    // size fits any usual section: the profile call costs by the buffer's
    // size, not the section's, so a larger start slows every list refill.
    std::vector<wchar_t> buffer;
    for (DWORD size = kReadBuffer; size <= 1024 * kReadBuffer; size *= 4) {
        buffer.assign(size, L'\0');
        const DWORD n = ::GetPrivateProfileSectionW(m_section.c_str(), buffer.data(), size, m_file.c_str());
        if (n + 2 < size) {
            m_whole = true;
            break;
        }
    }
    if (!m_whole)
        return;
    for (const wchar_t* line = buffer.data(); *line != L'\0'; line += wcslen(line) + 1) {
        const wchar_t* equals = wcschr(line, L'=');
        size_t keyLength = equals != nullptr ? (size_t)(equals - line) : wcslen(line);
        if (!IsAscii(line, keyLength)) {
            m_asciiKeys = false;
            continue;
        }
        const wchar_t* key = line;
        while (keyLength > 0 && IsProfileBlank(*key)) {
            ++key;
            --keyLength;
        }
        while (keyLength > 0 && IsProfileBlank(key[keyLength - 1]))
            --keyLength;
        Found found;
        // A line without "=" still is its key's first line.
        found.ask = equals == nullptr;
        if (equals != nullptr)
            found.value = AsProfileValue(equals + 1);
        m_values.insert(std::make_pair(AsciiLower(key, keyLength), found));
    }
}

CProfileValue CProfileSection::Read(const char* key, const char* defaultValue) const
{
    const size_t length = strlen(key);
    if (!m_whole || !m_asciiKeys || !IsAscii(key, length))
        return ReadProfileValue(m_file, m_section, WidenAnsi(key), WidenAnsi(defaultValue));
    auto found = m_values.find(AsciiLower(key, length));
    if (found == m_values.end()) {
        CProfileValue value;
        value.text = defaultValue;
        return value;
    }
    return found->second.ask ? ReadProfileValue(m_file, m_section, WidenAnsi(key), WidenAnsi(defaultValue))
                             : found->second.value;
}

CProfileValue CProfileSection::Read(const std::wstring& key, const std::wstring& defaultValue) const
{
    if (!m_whole || !m_asciiKeys || !IsAscii(key.data(), key.size()))
        return ReadProfileValue(m_file, m_section, key, defaultValue);
    auto found = m_values.find(AsciiLower(key.data(), key.size()));
    if (found == m_values.end())
        return ProfileValueOf(defaultValue);
    return found->second.ask ? ReadProfileValue(m_file, m_section, key, defaultValue) : found->second.value;
}

std::vector<CProfileValue> ReadReachedEntries(const CProfileSection& values, const PluginSectionInfo& section)
{
    std::vector<CProfileValue> reached;
    for (int number = 0;; ++number) {
        CProfileValue value = values.Read(KeyName(section.keyPrefix, number));
        if (value.text.IsEmpty())
            return reached;
        reached.push_back(value);
    }
}

int ParsePluginEntry(PluginSection section, const CString& raw, CPluginEntry& entry)
{
    CString word;
    SplitPluginEntry(raw, entry.path, word, entry.argument);
    entry.action = FindPluginAction(section, word);
    entry.raw = raw;
    entry.tooLong = raw.GetLength() > kPluginEntryMax ? 1 : 0;
    return entry.action != nullptr ? 1 : 0;
}

std::vector<CPluginEntry> ReadPluginEntries(const char* pluginFile)
{
    ForgetProfileCopy(WidenAnsi(pluginFile));
    std::vector<CPluginEntry> entries;
    for (const PluginSectionInfo& section : kSections) {
        const std::vector<CProfileValue> reached =
            ReadReachedEntries(CProfileSection(pluginFile, section.name), section);
        for (size_t number = 0; number < reached.size(); ++number) {
            CPluginEntry entry;
            entry.number = (int)number;
            if (ParsePluginEntry(section.section, reached[number].text, entry)) {
                entry.unicode = reached[number].unicode;
                entries.push_back(entry);
            }
        }
    }
    return entries;
}

std::string ReadByteOrderMark(const char* file)
{
    CHandle handle(::CreateFileA(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    char start[3] = {};
    DWORD got = 0;
    if (!handle.IsValid() || !::ReadFile(handle, start, sizeof(start), &got, nullptr))
        return std::string();
    for (const char* mark : kByteOrderMarks)
        if (got >= strlen(mark) && memcmp(start, mark, strlen(mark)) == 0)
            return mark;
    return std::string();
}

std::vector<std::wstring> ReadProfileNames(const std::wstring& file, const wchar_t* section)
{
    // The names come as a list of strings ended by an empty one; a list that
    // fills the buffer (size - 2) may have been cut.
    std::vector<wchar_t> names;
    for (DWORD size = kReadBuffer;; size *= 2) {
        names.assign(size, L'\0');
        DWORD n = section ? ::GetPrivateProfileStringW(section, nullptr, L"", &names[0], size, file.c_str())
                          : ::GetPrivateProfileSectionNamesW(&names[0], size, file.c_str());
        if (n + 2 < size || size >= 16 * kReadBuffer)
            break;
    }
    // The profile calls find a name in any case: each once.
    std::vector<std::wstring> out;
    for (const wchar_t* name = &names[0]; *name != L'\0'; name += wcslen(name) + 1) {
        bool seen = false;
        for (const std::wstring& other : out)
            seen = seen || IsSameName(other, name);
        if (!seen)
            out.push_back(name);
    }
    return out;
}

CString PluginEntryKey(const PluginSectionInfo& section, int number) { return KeyName(section.keyPrefix, number); }

std::vector<CPluginKeptValue> ReadPluginOtherGeneral(const char* pluginFile)
{
    const std::wstring file = WidenAnsi(pluginFile), section = WidenAnsi(kGeneral);
    const CProfileSection general(file, section);
    std::vector<CPluginKeptValue> others;
    for (const std::wstring& key : ReadProfileNames(file, section.c_str())) {
        if (IsBuilderKey(key))
            continue;
        CPluginKeptValue kept;
        kept.section = section;
        kept.key = key;
        kept.value = general.Read(key);
        others.push_back(kept);
    }
    return others;
}

CString PluginRowEntry(const CPluginRow& row)
{
    const PluginActionInfo* info = FindPluginRowAction(row.kind, row.action);
    if (info == nullptr)
        return CString();
    // An untouched entry keeps the argument it was read with: "*.*" put in
    // for it could make it too long to write, and changes the file.
    if (!row.read.IsEmpty()) {
        CString path, word, argument;
        SplitPluginEntry(row.read, path, word, argument);
        if (path == row.path && word == info->word && (info->anyDetail ? row.detail == "*.*" : argument == row.detail))
            return row.read;
    }
    return OneLine(row.path + ";" + info->word + ";" + row.detail);
}

CPluginRow PluginEntryRow(const CPluginEntry& entry)
{
    ASSERT(entry.action != nullptr);
    CPluginRow row;
    row.path = entry.path;
    row.kind = entry.action->kind;
    row.action = entry.action->listAction;
    row.detail = entry.action->anyDetail ? CString("*.*") : entry.argument;
    row.read = entry.raw;
    return row;
}

PluginRowRefusal CheckPluginRow(const CPluginRow& row)
{
    if (FindPluginRowAction(row.kind, row.action) == nullptr)
        return PLUGIN_ROW_UNKNOWN;
    if (row.path.Find(';') >= 0)
        return PLUGIN_ROW_SEMICOLON;
    if (PluginRowEntry(row).GetLength() > kPluginEntryMax)
        return PLUGIN_ROW_TOO_LONG;
    return PLUGIN_ROW_OK;
}

const wchar_t kPluginSaveTempPrefix[] = L"dorv-save-";

namespace {

const wchar_t kTempEnding[] = L".tmp";

// The attributes a new file takes over from the one it replaces; no others
// (an unknown one is never written back).
const DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

bool IsExactAnsi(const std::wstring& text)
{
    CString narrow;
    return ExactAnsiText(text.data(), (int)text.size(), narrow);
}

// Whether a name or value of the content keeps its own characters only in a
// Unicode file.
bool NeedsUnicode(const CPluginContent& content)
{
    for (const CProfileValue* value :
         {&content.name, &content.version, &content.description, &content.erlaeuterung, &content.provider})
        if (!value->unicode.empty())
            return true;
    for (const CPluginKeptValue& kept : content.kept)
        if (!kept.value.unicode.empty() || !IsExactAnsi(kept.section) || !IsExactAnsi(kept.key))
            return true;
    return false;
}

// Where a save writes.
struct CSaveTarget
{
    std::wstring path;   // the file the path leads to, through any link; the path itself for a new file
    std::wstring folder; // its folder, with the separator
    DWORD attributes;    // INVALID_FILE_ATTRIBUTES for a new file
    DWORD names;         // how many names (hard links) its content has; 0 for a new file
};

// The file a save of the path replaces: the one the path opens now.
DWORD FindSaveTarget(const char* path, CSaveTarget& target)
{
    const std::wstring wide = WidenAnsi(path);
    std::vector<wchar_t> full(MAX_PATH);
    wchar_t* name = nullptr;
    DWORD length = ::GetFullPathNameW(wide.c_str(), (DWORD)full.size(), full.data(), &name);
    if (length >= full.size()) {
        full.resize(length + 1);
        length = ::GetFullPathNameW(wide.c_str(), (DWORD)full.size(), full.data(), &name);
    }
    if (wide.empty() || length == 0 || length >= full.size() || name == nullptr)
        return ERROR_INVALID_NAME;
    target.path.assign(full.data(), length);
    target.attributes = INVALID_FILE_ATTRIBUTES;
    target.names = 0;
    CHandle file(::CreateFileW(target.path.c_str(), FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                               nullptr));
    if (file.IsValid()) {
        BY_HANDLE_FILE_INFORMATION info;
        if (!::GetFileInformationByHandle(file, &info))
            return FailedCallError();
        target.attributes = info.dwFileAttributes;
        target.names = info.nNumberOfLinks;
        const std::wstring final = FinalPathOfHandle(file);
        if (!final.empty())
            target.path = final;
    } else if (::GetLastError() != ERROR_FILE_NOT_FOUND) {
        return FailedCallError();
    }
    target.folder = target.path.substr(0, target.path.rfind(L'\\') + 1);
    return target.folder.empty() ? ERROR_INVALID_NAME : 0;
}

// The id of the process that named a temporary file of the writer
// ("dorv-save-<id>-<number>.tmp"); 0 for any other name.
DWORD TempFileOwner(const std::wstring& name)
{
    const size_t prefix = wcslen(kPluginSaveTempPrefix), ending = wcslen(kTempEnding);
    if (name.size() <= prefix + ending || name.compare(0, prefix, kPluginSaveTempPrefix) != 0 ||
        name.compare(name.size() - ending, ending, kTempEnding) != 0)
        return 0;
    const std::wstring middle = name.substr(prefix, name.size() - prefix - ending);
    const size_t dash = middle.find(L'-');
    if (dash == 0 || dash == std::wstring::npos || dash + 1 == middle.size() || dash > 10 ||
        middle.find_first_not_of(L"0123456789", dash + 1) != std::wstring::npos ||
        middle.find_first_not_of(L"0123456789") != dash)
        return 0;
    return (DWORD)wcstoul(middle.c_str(), nullptr, 10);
}

// Whether the process that named a temporary file is over, so that nothing
// writes the file any more. This process saves one file at a time: its own
// are left from a save that has ended.
bool IsOwnerGone(DWORD owner)
{
    if (owner == ::GetCurrentProcessId())
        return true;
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, owner);
    if (process == nullptr)
        return ::GetLastError() == ERROR_INVALID_PARAMETER; // no such process
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
}

// Deletes, through the open folder, the temporary files that saves left
// behind in it: the program may have ended between writing one and putting
// it in place.
void DeleteLeftTempFiles(const std::wstring& folder)
{
    CString narrow;
    if (!ExactAnsiText(folder.data(), (int)folder.size(), narrow))
        return; // the walker is given folders by their names in the code page
    CWalkFolder open;
    if (!open.OpenTarget(CanonicalPath(narrow), WALK_LIST))
        return;
    for (const CWalkEntry& entry : PlainFilesWhere(open, [](const std::wstring& name) {
             const DWORD owner = TempFileOwner(name);
             return owner != 0 && IsOwnerGone(owner);
         }))
        open.DeleteFile(entry, false);
}

// A new, empty temporary file in the folder, holding only the byte-order
// mark when one is given (the profile functions then keep writing in that
// encoding); its path, or "" with error set.
std::wstring CreateTempFile(const std::wstring& folder, const std::string& mark, DWORD& error)
{
    // Each name once in a process: Wine's profile functions remember the
    // encoding of a file by its name and write a new empty file of a name
    // they saw before in the encoding of the old one.
    static unsigned s_lastNumber = 0;
    const std::wstring start = folder + kPluginSaveTempPrefix + std::to_wstring(::GetCurrentProcessId()) + L"-";
    for (int tries = 0; tries < 1000; ++tries) {
        const std::wstring path = start + std::to_wstring(++s_lastNumber) + kTempEnding;
        CHandle file(
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid()) {
            if (::GetLastError() == ERROR_FILE_EXISTS || ::GetLastError() == ERROR_ALREADY_EXISTS)
                continue;
            error = FailedCallError();
            return std::wstring();
        }
        DWORD written = 0;
        if (!mark.empty() &&
            (!::WriteFile(file, mark.data(), (DWORD)mark.size(), &written, nullptr) || written != mark.size())) {
            error = FailedCallError();
            file.Close();
            ::DeleteFileW(path.c_str());
            return std::wstring();
        }
        return path;
    }
    error = ERROR_FILE_EXISTS;
    return std::wstring();
}

// The whole content of an open file (a plug-in file is small).
bool ReadWhole(HANDLE file, std::string& bytes)
{
    LARGE_INTEGER size = {}, start = {};
    if (!::GetFileSizeEx(file, &size) || size.QuadPart > 64 * 1024 * 1024 ||
        !::SetFilePointerEx(file, start, nullptr, FILE_BEGIN))
        return false;
    bytes.resize((size_t)size.QuadPart);
    DWORD got = 0;
    return bytes.empty() || (::ReadFile(file, &bytes[0], (DWORD)bytes.size(), &got, nullptr) && got == bytes.size());
}

// The bytes as the open file's whole content, on the disk. 0 or the error.
DWORD WriteWhole(HANDLE file, const std::string& bytes)
{
    LARGE_INTEGER start = {};
    DWORD written = 0;
    if (!::SetFilePointerEx(file, start, nullptr, FILE_BEGIN) ||
        (!bytes.empty() && !::WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr)) ||
        !::SetEndOfFile(file) || !::FlushFileBuffers(file))
        return FailedCallError();
    return written == bytes.size() ? 0 : ERROR_WRITE_FAULT;
}

// The verified new file's bytes put in place of the target's content through
// one handle that no other writer shares, so that every name of that content
// sees them; after a failure the old bytes are put back.
DWORD WriteInPlace(const std::wstring& target, const std::wstring& temp)
{
    std::string fresh, old;
    CHandle source(::CreateFileW(temp.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!source.IsValid() || !ReadWhole(source, fresh))
        return FailedCallError();
    CHandle file(::CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                               nullptr));
    if (!file.IsValid() || !ReadWhole(file, old))
        return FailedCallError();
    const DWORD error = WriteWhole(file, fresh);
    if (error != 0)
        WriteWhole(file, old);
    return error;
}

// The verified temporary file takes the target's place. A file of one name
// is replaced in one step and keeps its attributes (and, where the system
// keeps them, its security and times); the content of a file of several
// names is overwritten, never split from its other names.
DWORD PutInPlace(const std::wstring& temp, const CSaveTarget& target)
{
    if (target.names > 1)
        return WriteInPlace(target.path, temp);
    if (target.attributes == INVALID_FILE_ATTRIBUTES)
        return (g_writeCalls.move ? g_writeCalls.move : ::MoveFileExW)(temp.c_str(), target.path.c_str(),
                                                                       MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : FailedCallError();
    // A file that cannot be replaced (another program holds it) is found
    // first: a failed ReplaceFile leaves a file of its own behind under Wine.
    CHandle replaced(::CreateFileW(target.path.c_str(), GENERIC_READ | DELETE | SYNCHRONIZE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                   nullptr));
    if (!replaced.IsValid())
        return FailedCallError();
    replaced.Close();
    // Wine's ReplaceFile carries none of them over.
    const DWORD kept = target.attributes & kKeptAttributes;
    if (!::SetFileAttributesW(temp.c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL))
        return FailedCallError();
    return (g_writeCalls.replace ? g_writeCalls.replace : ::ReplaceFileW)(target.path.c_str(), temp.c_str(), nullptr, 0,
                                                                          nullptr, nullptr)
               ? 0
               : FailedCallError();
}

// The writer's steps; result says why it stopped.
int WritePluginSteps(const char* path, const CPluginContent& content, CPluginWriteError& result)
{
    for (size_t i = 0; i < content.rows.size(); ++i) {
        result.refusal = CheckPluginRow(content.rows[i]);
        if (result.refusal != PLUGIN_ROW_OK) {
            result.row = (int)i;
            return 0;
        }
    }

    CSaveTarget target;
    result.lastError = FindSaveTarget(path, target);
    if (result.lastError != 0)
        return 0;
    // A read-only file stays as it is: the replacement below would replace
    // it where the file system lets a rename through (Wine as root).
    if (target.attributes != INVALID_FILE_ATTRIBUTES && (target.attributes & FILE_ATTRIBUTE_READONLY)) {
        result.lastError = ERROR_ACCESS_DENIED;
        return 0;
    }
    DeleteLeftTempFiles(target.folder);

    // The new file is written beside the old one and takes its place in one
    // step, so that a failure at any point leaves the old file as it was. It
    // keeps the old file's encoding; a value the code page cannot carry keeps
    // its own characters only in a Unicode file.
    std::string mark = content.byteOrderMark;
    if (mark.empty() && NeedsUnicode(content))
        mark = kByteOrderMarks[1];
    const std::wstring temp = CreateTempFile(target.folder, mark, result.lastError);
    if (temp.empty())
        return 0;

    CCheckedIniWriter writer(temp);
    const std::wstring general = WidenAnsi(kGeneral);
    const CProfileValue* builderValues[] = {&content.name, &content.version, &content.description,
                                            &content.erlaeuterung, &content.provider};
    for (size_t i = 0; i < sizeof(kBuilderKeys) / sizeof(kBuilderKeys[0]); ++i)
        writer.Write(general, kBuilderKeys[i], *builderValues[i]);
    for (const CPluginKeptValue& kept : content.kept)
        if (IsSameName(kept.section, general.c_str()) && !kept.key.empty() && !IsBuilderKey(kept.key))
            writer.Write(general, OneLine(kept.key), kept.value);

    // Sections in a fixed order, each counted from 0 without gaps. Kept
    // entries follow the rows: those a reader reached before still come
    // within the sequence, those after a gap again after one.
    for (const PluginSectionInfo& section : kSections) {
        const std::wstring name = WidenAnsi(section.name);
        int number = 0;
        for (const CPluginRow& row : content.rows)
            if (FindPluginRowAction(row.kind, row.action)->section == section.section)
                writer.Write(section.name, KeyName(section.keyPrefix, number++), PluginRowEntry(row));
        for (int afterGap = 0; afterGap < 2; ++afterGap) {
            bool gapLeft = false;
            for (const CPluginKeptValue& kept : content.kept) {
                if (!kept.key.empty() || kept.afterGap != afterGap || !IsSameName(kept.section, name.c_str()))
                    continue;
                if (afterGap && !gapLeft) {
                    ++number;
                    gapLeft = true;
                }
                writer.Write(name, WidenAnsi(KeyName(section.keyPrefix, number++)), kept.value);
            }
        }
    }
    for (const CPluginKeptValue& kept : content.kept)
        if (!kept.key.empty() && !kept.section.empty() && !IsSameName(kept.section, general.c_str()))
            writer.Write(OneLine(kept.section), OneLine(kept.key), kept.value);

    // Only a file that holds all of it takes the old one's place.
    result.lastError = writer.Verify();
    if (result.lastError == 0)
        result.lastError = PutInPlace(temp, target);
    // A failed save leaves the temporary file, and so does one in place.
    if (result.lastError != 0 || target.names > 1)
        ::DeleteFileW(temp.c_str());
    return result.lastError == 0 ? 1 : 0;
}

} // namespace

PluginWriteCalls SetPluginWriteCalls(const PluginWriteCalls* calls)
{
    const PluginWriteCalls before = g_writeCalls;
    g_writeCalls = calls ? *calls : PluginWriteCalls();
    return before;
}

int WritePluginFile(const char* path, const CPluginContent& content, CPluginWriteError* error)
{
    CPluginWriteError result;
    int written = WritePluginSteps(path, content, result);
    if (error != nullptr)
        *error = result;
    return written;
}

// ---------------------------------------------------------------------------
// Placeholders.

CPlaceholderFolders GetPlaceholderFolders()
{
    struct Source
    {
        int csidl;
        CString CPlaceholderFolders::*folder;
    };
    static const Source sources[] = {
        {CSIDL_PROGRAM_FILES, &CPlaceholderFolders::programs},
        {CSIDL_WINDOWS, &CPlaceholderFolders::windows},
        {CSIDL_APPDATA, &CPlaceholderFolders::appData},
    };
    CPlaceholderFolders folders;
    for (const Source& source : sources)
        folders.*source.folder = GetShellFolderPath(source.csidl);
    return folders;
}

namespace {

// The first placeholder that contains finds in a text, and its folder; null
// when the text holds none.
template <class Contains>
const char* FindPlaceholder(Contains contains, const CPlaceholderFolders& folders, const CString*& folder)
{
    const struct
    {
        const char* word;
        const CString* folder;
    } placeholders[] = {
        {"PIRT_PROGRAMS", &folders.programs},
        {"PIRT_WINDOWS", &folders.windows},
        {"PIRT_APPDATA", &folders.appData},
    };
    for (const auto& placeholder : placeholders)
        if (contains(placeholder.word)) {
            folder = placeholder.folder;
            return placeholder.word;
        }
    return nullptr;
}

// The folder as it is put in; empty when it is unusable: an empty or
// relative folder would turn the entry into a path relative to wherever the
// program happens to stand.
CString PlaceholderFolder(const CString& folder)
{
    if (folder.IsEmpty() || !IsAbsolutePathText(folder))
        return CString();
    CString put = folder;
    if (put.GetLength() > 3)
        put.TrimRight('\\');
    return put;
}

} // namespace

int ExpandPlaceholders(const CString& text, const CPlaceholderFolders& folders, CString& out)
{
    out = text;
    const CString* folder = nullptr;
    const char* word = FindPlaceholder([&](const char* w) { return text.Find(w) >= 0; }, folders, folder);
    if (word == nullptr)
        return 1;
    const CString put = PlaceholderFolder(*folder);
    if (put.IsEmpty())
        return 0;
    out.Replace(word, put);
    return 1;
}

int ExpandPlaceholders(const std::wstring& text, const CPlaceholderFolders& folders, std::wstring& out)
{
    out = text;
    const CString* folder = nullptr;
    const char* word =
        FindPlaceholder([&](const char* w) { return text.find(WidenAnsi(w)) != std::wstring::npos; }, folders, folder);
    if (word == nullptr)
        return 1;
    const CString put = PlaceholderFolder(*folder);
    if (put.IsEmpty())
        return 0;
    const std::wstring from = WidenAnsi(word), to = WidenAnsi(put);
    for (size_t at = 0; (at = out.find(from, at)) != std::wstring::npos; at += to.size())
        out.replace(at, from.size(), to);
    return 1;
}

CString ExpandPlaceholders(const CString& text)
{
    CString out;
    ExpandPlaceholders(text, GetPlaceholderFolders(), out);
    return out;
}
