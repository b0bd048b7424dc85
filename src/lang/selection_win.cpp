#include "lang/selection.h"

#include "driver/message_boxes.h"
#include "driver/setup_state.h"
#include "lang/lookup.h"
#include "lang/module_listing.h"
#include "lang/module_reader.h"
#include "lang/module_table.h"
#include "platform/setup_error.h"
#include "platform/unique_handle.h"
#include "system/product_key.h"

#include <optional>

namespace kelo::lang {
namespace {

constexpr char kLangFileValue[] = "LangFile";

void ReportContainsErrors(const std::string& fileName) {
    const MessagePair m = ContainsErrorsMessage(fileName);
    driver::ShowError(m.english, m.russian);
}

// Selects module `index` and reads its identity into the table; notes the
// module when its locale list holds the user's locale.  False at the first
// number that does not convert.
bool ReadModuleIdentity(int index) {
    LanguageTable& table = Languages();
    if (!SelectLanguage(index)) return false;
    LanguageModule& module = table.modules[index];
    module.langName = GetRawText("langname");
    auto version = ParseModuleInteger(GetRawText("langver"));
    if (!version) return false;
    module.langVer = *version;
    auto lcids = ParseLcidList(GetRawTextBlock("langcode"));
    if (!lcids) return false;
    for (int32_t lcid : *lcids)
        if (static_cast<uint32_t>(lcid) == driver::Setup().UserLcid) table.localeIndex = index;
    return true;
}

// The "LangFile" string of the product's user key; nothing when the value is
// absent, not a string, or cannot be read.  The key is closed in every case.
std::optional<std::string> ReadUserLanguageFile() {
    system::Registry& reg = *driver::Setup().Registry;
    system::OpenProductUserKey();  // a key that did not open simply has no value
    platform::ScopeExit close([&reg] { reg.CloseKey(); });
    system::RegDataInfo info;
    if (!reg.GetDataInfo(kLangFileValue, info) || (info.type != REG_SZ && info.type != REG_EXPAND_SZ))
        return std::nullopt;
    try {
        return reg.ReadString(kLangFileValue);
    } catch (const SetupError&) {
        return std::nullopt;  // unreadable counts as absent: the locale choice stands
    }
}

// After a failure no module is current.
bool Fail() {
    driver::SetupState& s = driver::Setup();
    s.LanguageFile.reset();
    s.LanguageIndex = -1;
    return false;
}

}  // namespace

bool SelectLanguage(int index) {
    driver::SetupState& s = driver::Setup();
    const LanguageTable& table = Languages();
    s.LanguageFile.reset();
    s.LanguageFileName = table.modules[index].fileName;
    s.LanguageIndex = index;

    s.DisplayName = GetText("progname");
    auto charset = ParseModuleInteger(GetRawText("langcharset"));
    if (!charset) return false;
    s.LanguageCharset = *charset;
    auto id = ParseModuleInteger(GetRawText("langcode"));  // the first locale is the module's language
    if (!id) return false;
    s.LanguageId = *id;
    return true;
}

bool LoadLanguages() {
    driver::SetupState& s = driver::Setup();
    s.LanguageFile.reset();
    s.LanguageIndex = -1;
    const std::string folder = s.InstallDir + "language\\";
    LanguageTable& table = Languages();
    table = MakeLanguageTable(folder, ListModuleFiles(folder));

    if (std::string missing = MissingRequiredModule(table, s.RussianUI); !missing.empty()) {
        const MessagePair m = MissingModuleMessage(missing);
        driver::ShowError(m.english, m.russian);
        return Fail();
    }

    for (int i = 0; i < static_cast<int>(table.modules.size()); ++i) {
        if (!ReadModuleIdentity(i)) {
            ReportContainsErrors(table.modules[i].fileName);
            return Fail();
        }
        s.LanguageFile.reset();
    }

    // Every module read cleanly above; a failure now means that a file
    // changed under the setup, which is reported the same way.
    int chosen = ChooseModule(table, s.RussianUI);
    if (!SelectLanguage(chosen)) {
        ReportContainsErrors(table.modules[chosen].fileName);
        return Fail();
    }
    // The user's own choice; a name that matches no listed file changes nothing.
    if (auto wanted = ReadUserLanguageFile(); wanted && *wanted != s.LanguageFileName) {
        int named = FindModuleByFileName(table, *wanted);
        if (named >= 0 && !SelectLanguage(named)) {
            ReportContainsErrors(table.modules[named].fileName);
            return Fail();
        }
    }
    return true;
}

}  // namespace kelo::lang
