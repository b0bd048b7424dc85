// The lookups of Language: each reads the module file from its start.
#include "lang/language.h"

#include "lang/code_pages.h"
#include "lang/module_reader.h"
#include "platform/text_codec.h"
#include "platform/whole_file.h"

namespace kelo::lang {

struct Language::Found {
    ModuleEntry entry;
    bool failed = false;  // the file could not be opened or read to its end
    int codePage = platform::kSystemCodePage;  // of the module the entry came from
};

Language::Found Language::FindIn(HANDLE file, const std::string& key) {
    const platform::WholeFile whole = platform::ReadWholeFile(file);
    return {FindEntry(whole.bytes, key, !whole.complete), !whole.complete, ModuleTextCodePage(whole.bytes)};
}

Language::Found Language::FindInCurrentModule(const std::string& key) const {
    const HANDLE file = file_->Open(table_.folder + fileName_);
    if (!file) return {{}, true};
    Found found = FindIn(file, key);
    if (found.failed) file_->Release();  // the next lookup opens it afresh
    return found;
}

// The entry from the current module, or from the fallback module when the
// current one has no text for it.  A file that cannot be read ends the lookup
// with one report and what was gathered before; a failing current module
// does not go on to the fallback.
Language::Found Language::Lookup(const std::string& key) const {
    if (index_ < 0) return {};  // no module selected yet: no texts

    Found current = FindInCurrentModule(key);
    if (current.failed) {
        reportError_(UnreadableModuleMessage(platform::FromAnsi(fileName_)), *this);
        return current;
    }
    if (current.entry.HasText()) return current;

    const std::string fallback = FallbackModuleName(russianUI_);
    const platform::UniqueFile file = OpenModuleForReading(table_.folder + fallback);
    const Found other = file ? FindIn(file.get(), key) : Found{{}, true};
    if (other.failed) reportError_(UnreadableModuleMessage(platform::FromAnsi(fallback)), *this);
    return other;
}

std::wstring Language::Text(const std::string& key) const {
    const Found found = Lookup(key);
    return platform::Decode(found.entry.FirstLine(), found.codePage);
}

std::wstring Language::TextBlock(const std::string& key, bool skipFirstLine) const {
    const Found found = Lookup(key);
    return platform::Decode(JoinBlock(found.entry, skipFirstLine), found.codePage);
}

std::wstring Language::Format(const std::string& key, const std::vector<std::wstring>& args) const {
    return SubstitutePlaceholders(Text(key), args);
}

std::wstring Language::FormatBlock(const std::string& key, const std::vector<std::wstring>& args,
                                   bool skipFirstLine) const {
    return SubstitutePlaceholders(TextBlock(key, skipFirstLine), args);
}

std::string Language::RawText(const std::string& key) const { return Lookup(key).entry.FirstLine(); }

std::string Language::RawTextBlock(const std::string& key) const {
    return JoinBlock(Lookup(key).entry, false);
}

}  // namespace kelo::lang
