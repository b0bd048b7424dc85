// The uninstaller's texts.  The language modules in the install folder are
// read into memory once, at the start (the uninstaller deletes them as it
// goes), and the module is chosen as the installer chooses it: the module
// whose LangCode list holds the user's locale (the last one in the listing),
// else the Russian module for a Russian interface, else the English one; a
// module named by the product's user setting "LangFile" overrides that.
//
// A text comes from the chosen module, else from the fallback module
// ("russian.lng" for a Russian interface, "english.lng" otherwise), else from
// the built-in texts (English, or Russian in Windows-1251), so that the
// uninstaller still speaks when the language folder is gone or damaged.  A
// module whose numbers do not read is simply not matched by locale: it never
// stops the uninstaller.
//
// Every text carries the code page it is written in, so that it is decoded
// with that code page and not the system's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelo::uninstaller {

inline constexpr int kEnglishCodePage = 1252;
inline constexpr int kRussianCodePage = 1251;

// One language module as read from the install folder.  The code page is
// the module's own (lang/code_pages.h).
struct ModuleFile {
    std::string fileName;
    std::string bytes;
    int codePage = kEnglishCodePage;
};

struct Text {
    std::string bytes;
    int codePage = kEnglishCodePage;
};

class UninstallTexts {
public:
    // `modules` in the order of the folder's listing.
    UninstallTexts(std::vector<ModuleFile> modules, uint32_t userLcid, bool russianUI,
                   const std::optional<std::string>& langFile);

    // The first line of the entry (keys in lower case).
    Text Line(std::string_view key) const;
    // Every line of the entry joined with CR LF.
    Text Block(std::string_view key) const;

    // The file name of the chosen module; empty when none could be chosen.
    std::string ChosenModule() const;

    // Every product name that a shortcut of the installer may be named
    // after: each module's ProgName and the built-in names, each once, with
    // the code page each is written in.
    std::vector<Text> ProductNames() const;

    // A module's code page from its own LangCharSet and first LangCode.
    static int CodePageOf(std::string_view moduleBytes);

private:
    std::optional<Text> FromModule(int index, std::string_view key, bool block) const;
    Text Find(std::string_view key, bool block) const;

    std::vector<ModuleFile> modules_;
    bool russianUI_;
    int chosen_ = -1;
    int fallback_ = -1;
};

}  // namespace kelo::uninstaller
