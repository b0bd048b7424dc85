// The lookups of Language: each reads the module file from its start.
#include "lang/language.h"

#include "lang/code_pages.h"
#include "lang/module_reader.h"
#include "platform/text_codec.h"

namespace kelo::lang {

struct Language::Found {
    ModuleEntry entry;
    bool failed = false;  // the file could not be opened or read to its end
    int codePage = platform::kSystemCodePage;  // of the module the entry came from
};

namespace {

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

}  // namespace

Language::Found Language::FindIn(HANDLE file, const std::string& key) {
    std::string bytes;
    const bool complete = ReadFromStart(file, bytes);
    return {FindEntry(bytes, key, !complete), !complete, ModuleTextCodePage(bytes)};
}

Language::Found Language::FindInCurrentModule(const std::string& key) {
    if (!file_) file_ = OpenModuleFile(table_.folder + fileName_);
    if (!file_) return {{}, true};
    Found found = FindIn(file_.get(), key);
    if (found.failed) file_.reset();  // the next lookup opens it afresh
    return found;
}

// The entry from the current module, or from the fallback module when the
// current one has no text for it.  A file that cannot be read ends the lookup
// with one report and what was gathered before; a failing current module
// does not go on to the fallback.
Language::Found Language::Lookup(const std::string& key) {
    if (index_ < 0) return {};  // no module selected yet: no texts

    Found current = FindInCurrentModule(key);
    if (current.failed) {
        reportError_(UnreadableModuleMessage(platform::FromAnsi(fileName_)));
        return current;
    }
    if (current.entry.HasText()) return current;

    const std::string fallback = FallbackModuleName(russianUI_);
    const platform::UniqueFile file = OpenModuleFile(table_.folder + fallback);
    const Found other = file ? FindIn(file.get(), key) : Found{{}, true};
    if (other.failed) reportError_(UnreadableModuleMessage(platform::FromAnsi(fallback)));
    return other;
}

std::wstring Language::Text(const std::string& key) {
    const Found found = Lookup(key);
    return platform::Decode(found.entry.FirstLine(), found.codePage);
}

std::wstring Language::TextBlock(const std::string& key, bool skipFirstLine) {
    const Found found = Lookup(key);
    return platform::Decode(JoinBlock(found.entry, skipFirstLine), found.codePage);
}

std::wstring Language::Format(const std::string& key, const std::vector<std::wstring>& args) {
    return SubstitutePlaceholders(Text(key), args);
}

std::wstring Language::FormatBlock(const std::string& key, const std::vector<std::wstring>& args,
                                   bool skipFirstLine) {
    return SubstitutePlaceholders(TextBlock(key, skipFirstLine), args);
}

std::string Language::RawText(const std::string& key) { return Lookup(key).entry.FirstLine(); }

std::string Language::RawTextBlock(const std::string& key) {
    return JoinBlock(Lookup(key).entry, false);
}

}  // namespace kelo::lang
