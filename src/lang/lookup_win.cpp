// The lookups read the module file from its start every time (nothing is
// cached), so a lookup always sees the file as it is on disk.  The current
// module's file stays open between lookups in SetupState::LanguageFile, read
// only, with writing denied to others; the fallback module's file is opened
// for one lookup and closed again.
#include "lang/lookup.h"

#include "driver/message_boxes.h"
#include "driver/setup_state.h"
#include "lang/code_pages.h"
#include "lang/module_reader.h"
#include "lang/module_table.h"
#include "platform/text_codec.h"
#include "platform/unique_handle.h"

namespace kelo::lang {
namespace {

struct Found {
    ModuleEntry entry;
    bool failed = false;  // the file could not be opened or read to its end
    int codePage = platform::kSystemCodePage;  // of the module the entry came from
};

platform::UniqueFile OpenModuleFile(const std::string& path) {
    return platform::UniqueFile(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// The whole file from its start.  False when positioning or a read fails;
// `bytes` then holds what was read before.
bool ReadFromStart(HANDLE file, std::string& bytes) {
    bytes.clear();
    if (::SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER &&
        ::GetLastError() != NO_ERROR)
        return false;
    char buffer[16384];
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file, buffer, sizeof buffer, &got, nullptr)) return false;
        if (got == 0) return true;
        bytes.append(buffer, got);
    }
}

Found FindIn(HANDLE file, const std::string& key) {
    std::string bytes;
    const bool complete = ReadFromStart(file, bytes);
    return {FindEntry(bytes, key, !complete), !complete, ModuleTextCodePage(bytes)};
}

Found FindInCurrentModule(const std::string& key) {
    driver::SetupState& s = driver::Setup();
    if (!s.LanguageFile) s.LanguageFile = OpenModuleFile(Languages().folder + s.LanguageFileName);
    if (!s.LanguageFile) return {{}, true};
    Found found = FindIn(s.LanguageFile.get(), key);
    if (found.failed) s.LanguageFile.reset();  // the next lookup opens it afresh
    return found;
}

Found FindInFallbackModule(const std::string& name, const std::string& key) {
    platform::UniqueFile file = OpenModuleFile(Languages().folder + name);
    if (!file) return {{}, true};
    return FindIn(file.get(), key);
}

void ReportUnreadable(const std::string& fileName) {
    const MessagePair m = UnreadableModuleMessage(fileName);
    driver::ShowError(m.english, m.russian);
}

// The entry from the current module, or from the fallback module when the
// current one has no text for it.  A file that cannot be read ends the lookup
// with one box and what was gathered before; a failing current module does
// not go on to the fallback.
Found Lookup(const std::string& key) {
    const driver::SetupState& s = driver::Setup();
    if (s.LanguageIndex < 0) return {};  // no module selected yet: no texts

    Found current = FindInCurrentModule(key);
    if (current.failed) {
        ReportUnreadable(s.LanguageFileName);
        return current;
    }
    if (current.entry.HasText()) return current;

    const std::string fallback = FallbackModuleName(s.RussianUI);
    Found other = FindInFallbackModule(fallback, key);
    if (other.failed) ReportUnreadable(fallback);
    return other;
}

}  // namespace

std::wstring GetText(const std::string& key) {
    const Found found = Lookup(key);
    return platform::Decode(found.entry.FirstLine(), found.codePage);
}

std::wstring GetTextBlock(const std::string& key, bool skipFirstLine) {
    const Found found = Lookup(key);
    return platform::Decode(JoinBlock(found.entry, skipFirstLine), found.codePage);
}

std::wstring FormatText(const std::string& key, const std::vector<std::wstring>& args) {
    return SubstitutePlaceholders(GetText(key), args);
}

std::wstring FormatTextBlock(const std::string& key, const std::vector<std::wstring>& args,
                             bool skipFirstLine) {
    return SubstitutePlaceholders(GetTextBlock(key, skipFirstLine), args);
}

std::string GetRawText(const std::string& key) { return Lookup(key).entry.FirstLine(); }

std::string GetRawTextBlock(const std::string& key) { return JoinBlock(Lookup(key).entry, false); }

}  // namespace kelo::lang
