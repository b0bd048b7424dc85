// The installation step after the wizard, run for a scenario with stand-in
// program files (copies of this program), after the same start-up and
// folder reading as KeloSetup.exe, and the reading of links back:
//   registration_probe folders            the folders found, NAME=value lines
//   registration_probe register [desktop] the folders, then the uninstall
//                                         entry, groups, files and links
//   registration_probe link FILE.lnk      the link's properties
// Exit code 0 on success, 1 when a step failed, 2 for a wrong command line.
#include "driver/completion.h"
#include "platform/unique_handle.h"
#include "probes/environment.h"
#include "product/product.h"
#include "platform/registry.h"
#include "platform/text_codec.h"
#include "system/system_folders.h"
#include "system/undo.h"
#include "system/uninstall_entry.h"

#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

using namespace kelo;

namespace {

void Print(const char* name, const std::string& value) {
    std::printf("%s=%s\n", name, value.c_str());
}
// A shell folder, in UTF-8.
void Print(const char* name, const std::wstring& value) { Print(name, platform::ToUtf8(value)); }

void PrintFolders(const system::SystemFolders& s) {
    Print("install_dir", s.installDir);
    Print("start_menu_dir", s.startMenuDir);
    Print("user_start_menu_latin", s.userStartMenuDirLatin);
    Print("common_desktop_dir", s.commonDesktopDir);
    Print("startup_dir", s.startupDir);
    Print("has_install_rights", s.hasInstallRights ? "1" : "0");
}

// Copies this program to the install folder as the program and the
// uninstaller, an installed one moved to its backup first.
system::FileSteps StandIns(const system::RegistrationPlan& plan) {
    system::FileSteps files;
    files.begin = [](std::size_t) {};
    files.end = [] {};
    files.install = [&plan](std::size_t index, const std::string& backup) {
        char self[MAX_PATH];
        ::GetModuleFileNameA(nullptr, self, MAX_PATH);
        const std::string& target = plan.fileTargets[index];
        if (!backup.empty() && !::MoveFileExA(target.c_str(), backup.c_str(), MOVEFILE_REPLACE_EXISTING))
            return false;
        return ::CopyFileA(self, target.c_str(), FALSE) != FALSE;
    };
    return files;
}

// The inputs as KeloSetup.exe's completion gathers them, for an
// installation into the prepared folder; the stand-ins are the only files.
int Register(const probes::Environment& env, const system::SystemFolders& folders, bool desktop) {
    system::RegistrationInputs in =
        driver::ProductRegistrationInputs(env, folders, folders.installDir, desktop);
    // What the English language module gives for these keys.
    in.nameText = L"Kelo";
    in.descriptionText = L"Kelo - audio player\r\nPlays and converts sound files";
    in.uninstallText = L"Uninstall the program";
    in.fileList = "Kelo.exe;uninstall.exe;";
    const system::RegistrationPlan plan = system::PlanRegistration(in);
    const REGSAM access = platform::AccessFor(env.is64BitWindows);
    const system::RegistrationOutcome outcome = system::ApplyRegistration(plan, access, StandIns(plan));
    // As the completion does once it has told the user.
    if (outcome.committed && !system::CloseCommittedRun(access)) return 1;
    for (const system::PlannedShortcut& link : plan.shortcuts) Print("link", link.folder + link.fileName);
    return outcome.Complete() && outcome.failedShortcuts.empty() ? 0 : 1;
}

int PrintLink(const char* file) {
    platform::ComPtr<IShellLinkA> link;
    platform::ComPtr<IPersistFile> persist;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  link.put_void())) ||
        !link.As(persist))
        return 1;
    WCHAR wide[MAX_PATH];
    ::MultiByteToWideChar(CP_ACP, 0, file, -1, wide, MAX_PATH);
    if (FAILED(persist->Load(wide, STGM_READ))) return 1;
    char text[1024];
    int number = 0;
    link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH);
    Print("target", text);
    link->GetWorkingDirectory(text, sizeof text);
    Print("working_folder", text);
    link->GetArguments(text, sizeof text);
    Print("arguments", text);
    link->GetDescription(text, sizeof text);
    std::string description = text;
    for (size_t at; (at = description.find("\r\n")) != std::string::npos;)
        description.replace(at, 2, "\\r\\n");
    Print("description", description);
    link->GetIconLocation(text, sizeof text, &number);
    Print("icon", std::string(text) + "," + std::to_string(number));
    // The header's own field: the link object reports values other than
    // 1, 3 and 7 as 1 when it loads.
    platform::UniqueFile raw(::CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    unsigned char header[0x40] = {};
    DWORD read = 0;
    if (raw && ::ReadFile(raw.get(), header, sizeof header, &read, nullptr) && read == sizeof header)
        Print("show_command", std::to_string(header[0x3C]));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string command = argv[1];
    const probes::Environment env = probes::DetectEnvironment();
    platform::ComApartment com;
    int result = 2;
    if (command == "link" && argc == 3) {
        result = PrintLink(argv[2]);
    } else if (command == "folders" || command == "register") {
        const std::optional<system::SystemFolders> folders = system::ReadSystemFolders(
            {platform::AccessFor(env.is64BitWindows), env.is64BitWindows, env.russianUI,
             product::kWindowsKeyPath, product::kProgramName, product::kDisplayNameRuWide});
        if (!folders) return 1;
        PrintFolders(*folders);
        result = 0;
        if (command == "register")
            result = Register(env, *folders, argc == 3 && std::strcmp(argv[2], "desktop") == 0);
    }
    std::fflush(stdout);
    return result;
}
