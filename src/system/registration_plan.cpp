#include "system/registration_plan.h"

#include "platform/path_helpers.h"
#include "install/payload.h"
#include "product/product.h"

#include <cctype>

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

bool IsFullPath(const std::string& path) {
    const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                       path[1] == ':' && path[2] == '\\';
    const bool unc = path.size() >= 3 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
    return drive || unc;
}

RegistrationPlan PlanRegistration(const RegistrationInputs& in) {
    RegistrationPlan plan;
    plan.uninstallKey = in.uninstallKeyPath + in.programName;
    plan.installDir = in.installDir;
    plan.entryOnceFilesAreIn = in.installDirChanged;
    for (std::string rest = in.fileList; install::CountItems(rest) > 0; install::DropFrontItem(rest))
        plan.fileTargets.push_back(install::ItemTarget(install::FrontItem(rest), in.installDir).target);

    const std::string program = in.installDir + in.programName + ".exe";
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
    values.push_back(WideText("Publisher", in.russianUI ? kPublisherRussian : kPublisherEnglish));
    values.push_back(Text("URLInfoAbout", in.makerHomePage));
    values.push_back(Text("HelpLink", help));
    values.push_back(Text("URLUpdateInfo", help));

    // The groups earlier installations made, in either name; the all-users
    // group in the other language is left alone.  A folder that is not a
    // full path (its Programs folder was not found) would be taken relative
    // to the current folder and delete something that is no Start-menu
    // group, so it is skipped.
    for (const std::string* folder :
         {&in.userStartMenuDirLatin, &in.userStartMenuDirDisplay, &in.startMenuDir}) {
        if (IsFullPath(*folder)) plan.oldGroupFolders.push_back(*folder);
    }
    // A Start-menu or desktop folder that is empty or relative (Windows did
    // not name it) would be made below the current folder, the Downloads
    // folder for one: it is neither made nor written to, and its links are
    // left out.
    if (IsFullPath(in.startMenuDir)) plan.foldersToCreate.push_back(in.startMenuDir);
    plan.foldersToCreate.push_back(in.installDir);

    auto link = [&](const std::string& folder, const std::wstring& name, const std::string& target) {
        if (IsFullPath(folder))
            plan.shortcuts.push_back({folder, name + L".lnk", target, "", in.descriptionText, 0});
        else
            plan.linksSkipped = true;
    };
    link(in.startMenuDir, in.nameText, program);
    // Always the all-users desktop, never the user's own.
    if (in.createDesktopShortcut) link(in.commonDesktopDir, in.nameText, program);
    link(in.startMenuDir, in.uninstallText, uninstaller);
    return plan;
}

std::optional<EntryValue> EstimatedSizeValue(int32_t sizeKB) {
    if (sizeKB == -1) return std::nullopt;
    return Number(kEstimatedSizeName, sizeKB);
}

}  // namespace kelo::system
