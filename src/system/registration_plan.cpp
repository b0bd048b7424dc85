#include "system/registration_plan.h"

#include "platform/path_helpers.h"
#include "install/payload.h"
#include "product/builtin_texts.h"
#include "product/product.h"

#include <string>

namespace kelo::system {
namespace {

EntryValue Text(const char* name, std::string text) {
    return {name, EntryValue::Type::String, std::move(text), 0};
}
EntryValue Number(const char* name, int32_t number) {
    return {name, EntryValue::Type::Integer, {}, number};
}
EntryValue WideText(const char* name, std::wstring text) {
    return {name, EntryValue::Type::WideString, {}, 0, std::move(text)};
}

}  // namespace

std::string QuotedCommand(const std::string& path) { return "\"" + path + "\""; }

namespace {

template <typename Char>
bool IsFullPathOf(const std::basic_string<Char>& path) {
    auto letter = [](Char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const bool drive = path.size() >= 3 && letter(path[0]) && path[1] == ':' && path[2] == '\\';
    const bool unc = path.size() >= 3 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
    return drive || unc;
}

// The program's Latin name in UTF-16: ASCII, the same in every code page.
std::wstring WideAscii(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

bool IsFullPath(const std::string& path) { return IsFullPathOf(path); }
bool IsFullPath(const std::wstring& path) { return IsFullPathOf(path); }

OnFailure FailureMeaning(Step step) {
    switch (step) {
        // Without its entry, its mark or any of its files the installation
        // does not work; in a folder that others may change it must not.
        case Step::SecureFolder:
        case Step::MarkCompatibility:
        case Step::EntryValue:
        case Step::MakeLanguageFolder:
        case Step::InstallFile: return OnFailure::RollBack;
        // The program works without them, but the user should know.
        case Step::RemoveStartupLink:
        case Step::MakeShortcut: return OnFailure::Warn;
        case Step::RemoveOldGroup:
        case Step::MakeGroupFolder:
        case Step::MakeFolder:
        case Step::EstimatedSize:
        case Step::ProductUserKey: return OnFailure::GoOn;
    }
    return OnFailure::RollBack;
}

namespace {

// The order of the steps.  In the same folder the entry comes first, as
// ever; on a move it waits until every file of the new folder is in, so
// that up to then the entry names the installation that works.
std::vector<PlannedStep> OrderSteps(const RegistrationPlan& plan) {
    std::vector<PlannedStep> steps;
    auto each = [&](Step step, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) steps.push_back({step, i});
    };
    // The Start-menu group's folder is made after the old groups are gone
    // (it is one of them); the install folders before the files.
    auto groupsAndTheirFolder = [&] {
        each(Step::RemoveOldGroup, plan.oldGroupFolders.size());
        if (!plan.groupFolder.empty()) steps.push_back({Step::MakeGroupFolder, 0});
    };

    // Before anything is written into the folder.
    if (plan.secureInstallDir) steps.push_back({Step::SecureFolder, 0});
    if (!plan.startupLink.empty() || plan.startupUnreadable) steps.push_back({Step::RemoveStartupLink, 0});
    steps.push_back({Step::MarkCompatibility, 0});
    if (!plan.entryOnceFilesAreIn) {
        each(Step::EntryValue, plan.entryValues.size());
        groupsAndTheirFolder();
    }
    each(Step::MakeFolder, plan.foldersToCreate.size());
    if (!plan.languageFolder.empty()) steps.push_back({Step::MakeLanguageFolder, 0});
    each(Step::InstallFile, plan.fileItems.size());
    if (plan.entryOnceFilesAreIn) {
        each(Step::EntryValue, plan.entryValues.size());
        groupsAndTheirFolder();
    }
    each(Step::MakeShortcut, plan.shortcuts.size());
    steps.push_back({Step::EstimatedSize, 0});
    steps.push_back({Step::ProductUserKey, 0});
    return steps;
}

}  // namespace

RegistrationPlan PlanRegistration(const RegistrationInputs& in) {
    RegistrationPlan plan;
    plan.uninstallKey = in.uninstallKeyPath + in.programName;
    plan.installDir = in.installDir;
    plan.entryOnceFilesAreIn = in.installDirChanged;
    plan.installDirMade = in.installDirMade;
    plan.secureInstallDir = in.secureInstallDir && !in.installDirMade;
    plan.previousInstallation = in.previousInstallation;
    plan.preparedFolder = in.preparedFolder;
    for (std::string rest = in.fileList; install::CountItems(rest) > 0; install::DropFrontItem(rest)) {
        plan.fileItems.push_back(install::FrontItem(rest));
        plan.fileTargets.push_back(install::ItemTarget(plan.fileItems.back(), in.installDir).target);
    }

    const std::string program = in.installDir + in.programName + ".exe";
    // A Startup folder that is not a full path would name a file below the
    // current folder: nothing is removed there.
    if (IsFullPath(in.startupDir)) plan.startupLink = in.startupDir + WideAscii(in.programName) + L".lnk";
    plan.startupUnreadable = in.startupUnreadable;
    plan.compatibilityKey = product::kAppCompatLayersKey;
    plan.compatibilityValue = program;
    const std::string uninstaller = in.installDir + product::kUninstallerFile;
    const std::string help = in.makerHomePage + "/" + in.programName + ".htm";

    auto& values = plan.entryValues;
    values.push_back(WideText("DisplayName", in.nameText));
    values.push_back(Text("UninstallString", QuotedCommand(uninstaller)));
    values.push_back(Text("DisplayIcon", program));
    values.push_back(Text("DisplayVersion", in.version));
    if (in.versionMajor != -1) values.push_back(Number("VersionMajor", in.versionMajor));
    if (in.versionMinor != -1) values.push_back(Number("VersionMinor", in.versionMinor));
    values.push_back(Text("InstallLocation", platform::StripBackslash(in.installDir)));
    values.push_back(Text("InstallDate", in.dateStamp));
    values.push_back(WideText("Publisher", product::BuiltInText(product::TextId::Publisher, in.russianUI)));
    values.push_back(Text("URLInfoAbout", in.makerHomePage));
    values.push_back(Text("HelpLink", help));
    values.push_back(Text("URLUpdateInfo", help));

    // The groups earlier installations made, in either name; the all-users
    // group in the other language is left alone.  A folder that is not a
    // full path (its Programs folder was not found) would be taken relative
    // to the current folder and delete something that is no Start-menu
    // group, so it is skipped.
    for (const std::wstring* folder :
         {&in.userStartMenuDirLatin, &in.userStartMenuDirDisplay, &in.startMenuDir}) {
        if (IsFullPath(*folder)) plan.oldGroupFolders.push_back(*folder);
    }
    plan.userGroupsUnreadable = in.userProgramsUnreadable;
    // A Start-menu or desktop folder that is empty or relative (Windows did
    // not name it) would be made below the current folder, the Downloads
    // folder for one: it is neither made nor written to, and its links are
    // left out.
    if (IsFullPath(in.startMenuDir)) plan.groupFolder = in.startMenuDir;
    plan.foldersToCreate.push_back(in.installDir);
    if (install::ListHasLanguageModules(in.fileList)) plan.languageFolder = in.installDir + install::kLanguageFolder;

    auto link = [&](const std::wstring& folder, const std::wstring& name, const std::string& target) {
        if (IsFullPath(folder))
            plan.shortcuts.push_back({folder, name + L".lnk", target, "", in.descriptionText, 0});
        else
            plan.linksSkipped = true;
    };
    link(in.startMenuDir, in.nameText, program);
    // Always the all-users desktop, never the user's own.
    if (in.createDesktopShortcut) link(in.commonDesktopDir, in.nameText, program);
    link(in.startMenuDir, in.uninstallText, uninstaller);
    plan.steps = OrderSteps(plan);
    return plan;
}

std::optional<EntryValue> EstimatedSizeValue(int32_t sizeKB) {
    if (sizeKB == -1) return std::nullopt;
    return Number(kEstimatedSizeName, sizeKB);
}

}  // namespace kelo::system
