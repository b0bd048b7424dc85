// The language the installer speaks: the language modules found in the
// install folder and the one that is current.  The run's top makes one,
// loads it at the end of preparation, and hands it to whatever shows a
// module's text.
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
// module's file stays open between lookups, read only, with writing denied
// to others; the fallback module's file is opened for one lookup and closed
// again.  A module that cannot be read is reported through `reportError`
// once per lookup, and the lookup gives what it gathered before.
#pragma once

#include "lang/module_table.h"
#include "platform/unique_handle.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelo::lang {

class Language {
public:
    using ErrorReport = std::function<void(const product::BilingualText&)>;
    // The module file name the user chose, read only once the locale's
    // module is selected; nothing when there is no choice.
    using UserChoice = std::function<std::optional<std::string>()>;

    // `displayName` is the product's name before a module renames it.
    Language(bool russianUI, uint32_t userLcid, std::wstring displayName, ErrorReport reportError);

    // Nothing when a module is current; else the error to tell the user
    // ("missing module" or "contains errors"), and no module is current.
    std::optional<product::BilingualText> Load(const std::string& installDir,
                                    const UserChoice& userChoice);
    // Makes the module at `index` of Table() current and reads its product
    // name, character set and language id; false when a number does not
    // convert.
    bool Select(int index);
    // Closes the current module's file; a later lookup opens it again.
    void Release() { file_.reset(); }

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
    std::wstring Text(const std::string& key);
    // Every line of the value joined with CR LF, without a trailing CR LF;
    // with skipFirstLine the first line is left out.
    std::wstring TextBlock(const std::string& key, bool skipFirstLine = false);
    std::wstring Format(const std::string& key, const std::vector<std::wstring>& args);
    std::wstring FormatBlock(const std::string& key, const std::vector<std::wstring>& args,
                             bool skipFirstLine = false);
    // The module's bytes as they stand, for its numbers (LangVer, LangCode,
    // LangCharSet), which are ASCII.
    std::string RawText(const std::string& key);
    std::string RawTextBlock(const std::string& key);

private:
    struct Found;
    static Found FindIn(HANDLE file, const std::string& key);
    Found Lookup(const std::string& key);
    Found FindInCurrentModule(const std::string& key);
    bool ReadModuleIdentity(int index);
    std::optional<product::BilingualText> Fail(product::BilingualText error);

    bool russianUI_;
    uint32_t userLcid_;
    ErrorReport reportError_;
    LanguageTable table_;
    int index_ = -1;
    int32_t id_ = -1;
    int32_t charset_ = 255;
    std::string fileName_;  // of the current module, "" when none
    std::wstring displayName_;
    platform::UniqueFile file_;  // the current module, kept open between lookups
};

}  // namespace kelo::lang
