// Loading the language: listing the modules, reading each one's identity,
// and selecting the one the wizard speaks.
#include "lang/language.h"

#include "lang/module_listing.h"
#include "lang/module_reader.h"
#include "platform/text_codec.h"

#include <utility>

namespace kelo::lang {

Language::Language(bool russianUI, uint32_t userLcid, std::wstring displayName,
                   ErrorReport reportError)
    : russianUI_(russianUI),
      userLcid_(userLcid),
      reportError_(std::move(reportError)),
      displayName_(std::move(displayName)) {}

// Selects module `index` and reads its identity into the table; notes the
// module when its locale list holds the user's locale.  False at the first
// number that does not convert.
bool Language::ReadModuleIdentity(int index) {
    if (!Select(index)) return false;
    LanguageModule& module = table_.modules[index];
    module.langName = RawText("langname");
    auto version = ParseModuleInteger(RawText("langver"));
    if (!version) return false;
    module.langVer = *version;
    auto lcids = ParseLcidList(RawTextBlock("langcode"));
    if (!lcids) return false;
    for (int32_t lcid : *lcids)
        if (static_cast<uint32_t>(lcid) == userLcid_) table_.localeIndex = index;
    return true;
}

// After a failure no module is current.
LoadedLanguage Language::Fail(product::BilingualText error) && {
    file_->Release();
    index_ = -1;
    return {std::move(*this), std::move(error)};
}

bool Language::Select(int index) {
    file_->Release();
    fileName_ = table_.modules[index].fileName;
    index_ = index;

    displayName_ = Text("progname");
    auto charset = ParseModuleInteger(RawText("langcharset"));
    if (!charset) return false;
    charset_ = *charset;
    auto id = ParseModuleInteger(RawText("langcode"));  // the first locale is the module's language
    if (!id) return false;
    id_ = *id;
    return true;
}

LoadedLanguage Language::Load(const std::string& installDir, const UserChoice& userChoice,
                              CurrentModuleFile& file) const {
    Language loaded = *this;
    loaded.file_ = &file;
    loaded.index_ = -1;
    file.Release();
    const std::string folder = installDir + "language\\";
    loaded.table_ = MakeLanguageTable(folder, ListModuleFiles(folder));
    const LanguageTable& table = loaded.table_;

    if (std::string missing = MissingRequiredModule(table, russianUI_); !missing.empty())
        return std::move(loaded).Fail(MissingModuleMessage(platform::FromAnsi(missing)));

    for (int i = 0; i < static_cast<int>(table.modules.size()); ++i) {
        if (!loaded.ReadModuleIdentity(i))
            return std::move(loaded).Fail(ContainsErrorsMessage(platform::FromAnsi(table.modules[i].fileName)));
        file.Release();
    }

    // Every module read cleanly above; a failure now means that a file
    // changed under the setup, which is reported the same way.
    const int chosen = ChooseModule(table, russianUI_);
    if (!loaded.Select(chosen)) return std::move(loaded).Fail(ContainsErrorsMessage(platform::FromAnsi(table.modules[chosen].fileName)));
    // The user's own choice; a name that matches no listed file changes nothing.
    if (auto wanted = userChoice(); wanted && *wanted != loaded.fileName_) {
        const int named = FindModuleByFileName(table, *wanted);
        if (named >= 0 && !loaded.Select(named))
            return std::move(loaded).Fail(ContainsErrorsMessage(platform::FromAnsi(table.modules[named].fileName)));
    }
    return {std::move(loaded), std::nullopt};
}

}  // namespace kelo::lang
