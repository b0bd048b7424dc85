// The language the installer speaks: the language modules found in the
// install folder and the one that is current.  The run's top makes the
// built-in language (no module yet), preparation loads the modules into a
// new one at its end, and the top hands that to whatever shows a module's
// text.  A language is a value: loading makes another, and nothing changes
// one after that.
//
// Loading (Load):
//   lists the modules in installDir + "language\", checks that
//   "english.lng" (and with a Russian interface "russian.lng") is there,
//   reads every module's name, version and locale list, and selects the
//   module of the user's locale (else Russian or English); the user's own
//   choice (the product's "LangFile" setting, read by the caller) overrides
//   that when it names a listed module.  The choice is asked for only
//   after every module has read cleanly.
//
// Lookups (Text, TextBlock, Format, FormatBlock):
//   a text by key (lower-case ASCII) in the current module, else in the
//   fallback module, with "%1" to "%4" replaced.  A text is decoded with the
//   code page of the module it was found in (its own LangCharSet, else its
//   language's), so it reads right whatever the system's code page; the
//   arguments are already decoded for the same reason.  Before a module is
//   selected every lookup gives "", and callers use built-in texts.
//
// The lookups read the module file from its start every time (nothing is
// cached), so a lookup always sees the file as it is on disk.  The current
// module's file stays open between lookups in the CurrentModuleFile given
// to Load, which the caller owns; the fallback module's file is opened for
// one lookup and closed again.  A module that cannot be read is reported
// through `reportError` once per lookup, and the lookup gives what it
// gathered before.
#pragma once

#include "lang/current_module_file.h"
#include "lang/module_table.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelo::lang {

struct LoadedLanguage;

class Language {
public:
    // How a module that cannot be read is told: the error, and the language
    // as it stands when the error comes (the module being read may already
    // have renamed the product).
    using ErrorReport = std::function<void(const product::BilingualText&, const Language& speaking)>;
    // The module file name the user chose, read only once the locale's
    // module is selected; nothing when there is no choice.
    using UserChoice = std::function<std::optional<std::string>()>;

    // The built-in language: no module is current.  `displayName` is the
    // product's name before a module renames it.
    Language(bool russianUI, uint32_t userLcid, std::wstring displayName, ErrorReport reportError);

    // The language of the modules in installDir + "language\", its current
    // module read through `file`, which must outlive it.
    LoadedLanguage Load(const std::string& installDir, const UserChoice& userChoice,
                        CurrentModuleFile& file) const;

    bool Selected() const noexcept { return index_ >= 0; }
    int Index() const noexcept { return index_; }
    int32_t Id() const noexcept { return id_; }
    int32_t Charset() const noexcept { return charset_; }
    const std::string& FileName() const noexcept { return fileName_; }
    // The module's "progname", or the built-in name before any module.
    const std::wstring& DisplayName() const noexcept { return displayName_; }
    // The LANGID for MessageBoxExW: the low 16 bits of the language id.
    uint16_t LangId() const noexcept { return static_cast<uint16_t>(id_ & 0xFFFF); }
    bool RussianUI() const noexcept { return russianUI_; }
    const LanguageTable& Table() const noexcept { return table_; }

    // The first line of the entry's value.
    std::wstring Text(const std::string& key) const;
    // Every line of the value joined with CR LF, without a trailing CR LF;
    // with skipFirstLine the first line is left out.
    std::wstring TextBlock(const std::string& key, bool skipFirstLine = false) const;
    std::wstring Format(const std::string& key, const std::vector<std::wstring>& args) const;
    std::wstring FormatBlock(const std::string& key, const std::vector<std::wstring>& args,
                             bool skipFirstLine = false) const;
    // The module's bytes as they stand, for its numbers (LangVer, LangCode,
    // LangCharSet), which are ASCII.
    std::string RawText(const std::string& key) const;
    std::string RawTextBlock(const std::string& key) const;

private:
    struct Found;
    static Found FindIn(HANDLE file, const std::string& key);
    Found Lookup(const std::string& key) const;
    Found FindInCurrentModule(const std::string& key) const;
    // Loading builds the new language through these.
    bool Select(int index);
    bool ReadModuleIdentity(int index);
    LoadedLanguage Fail(product::BilingualText error) &&;

    bool russianUI_;
    uint32_t userLcid_;
    ErrorReport reportError_;
    LanguageTable table_;
    int index_ = -1;
    int32_t id_ = -1;
    int32_t charset_ = 255;
    std::string fileName_;  // of the current module, "" when none
    std::wstring displayName_;
    CurrentModuleFile* file_ = nullptr;  // the current module's, once loaded
};

// What loading made.  Without `error`, a module is current.  With it, the
// error to tell the user ("missing module" or "contains errors"), and the
// language as it stood when loading stopped, in whose voice it is told; no
// module is current then.
struct LoadedLanguage {
    Language language;
    std::optional<product::BilingualText> error;
};

}  // namespace kelo::lang
