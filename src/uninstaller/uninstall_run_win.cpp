#include "uninstaller/uninstall_run.h"

#include "product/builtin_texts.h"
#include "product/product.h"
#include "system/running_application.h"
#include "install/payload.h"
#include "platform/path_helpers.h"
#include "lang/module_listing.h"
#include "lang/module_reader.h"
#include "platform/random.h"
#include "platform/text_codec.h"
#include "platform/unique_handle.h"
#include "platform/whole_file.h"
#include "probes/os_detection.h"
#include "system/folder_rules.h"
#include "system/registration_plan.h"
#include "system/install_journal.h"
#include "system/run_lock.h"
#include "platform/registry.h"
#include "system/shell_folders.h"
#include "system/shortcut_paths.h"
#include "system/system_folders.h"
#include "uninstaller/command_line.h"
#include "uninstaller/file_removal.h"
#include "uninstaller/registration_removal.h"
#include "uninstaller/removal_plan.h"
#include "uninstaller/self_removal.h"
#include "uninstaller/shortcut_removal.h"
#include "uninstaller/uninstall_boxes.h"
#include "uninstaller/uninstall_texts.h"

#include <shellapi.h>

#include <memory>
#include <optional>

namespace kelo::uninstaller {
namespace {

using system::RunLock;

// How long a file in use is tried again before the user hears of it: long
// enough for the program that was just told to quit.  Without a user to ask,
// longer: the setup that started the uninstaller still holds a language
// module of this folder until it has ended.
constexpr unsigned kAskPatienceMs = 3000;
constexpr unsigned kSilentPatienceMs = 15000;

// How long "silentcurdir" waits for the setup that started it: that setup
// starts it as its last step and then only ends.
constexpr DWORD kSetupEndWaitMs = 60000;

const char kMachineRoot[] = "HKEY_LOCAL_MACHINE\\";

std::vector<std::wstring> Arguments() {
    std::vector<std::wstring> arguments;
    int count = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!argv) return arguments;
    for (int i = 1; i < count; ++i) arguments.emplace_back(argv[i]);
    ::LocalFree(argv);
    return arguments;
}

std::string OwnFolder() {
    char path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return system::FolderPartOf(std::string(path, length));
}

// Every module of the folder, read before the folder is emptied; a module
// that cannot be read is left out.
std::vector<ModuleFile> ReadModules(const std::string& folder) {
    std::vector<ModuleFile> modules;
    for (const std::string& name : lang::ListModuleFiles(folder))
        // Every kind of sharing: reading must not stand in anyone's way.
        if (platform::WholeFile file = platform::ReadWholeFile(
                folder + name, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
            file.complete)
            modules.push_back({name, file.bytes, UninstallTexts::CodePageOf(file.bytes)});
    return modules;
}

// The product's user setting "LangFile", when it is a string.
std::optional<std::string> UserLanguageFile(REGSAM access) {
    // Opened, not created: the uninstaller leaves no key behind.
    const std::optional<platform::RegistryKey> key =
        platform::RegistryKey::OpenToRead(HKEY_CURRENT_USER, product::ProductKeyPath(), access).key;
    if (!key) return std::nullopt;
    return key->ReadString("LangFile");
}

// Everything the run works with, gathered once at its start.
struct Installation {
    std::string folder;  // the uninstaller's own, with its backslash
    REGSAM registryAccess = platform::kAccess32;  // the view the installer wrote in
    std::vector<std::string> entryKeys;  // the native entry, then the WOW6432Node one
    ShortcutPlaces shortcuts;
    std::unique_ptr<UninstallTexts> texts;
};

ShortcutPlaces FindShortcutPlaces(REGSAM access) {
    ShortcutPlaces places;
    // A folder that cannot be read holds no link to remove.
    const system::CommonShellFolders common = system::ReadCommonShellFolders(access, product::kWindowsKeyPath);
    const system::UserShellFolders user =
        system::ReadUserShellFolders(access, product::kWindowsKeyPath).value_or(system::UserShellFolders{});
    // The group is named by the interface language at install time: both
    // names are looked at.
    auto full = [](const std::wstring& folder) { return system::IsFullPath(folder) ? folder : std::wstring(); };
    for (bool russian : {false, true}) {
        const std::wstring group = full(
            system::ComposeStartMenuFolders(common.programs, user.programs.path,
                                            platform::FromAnsi(system::DisplayNameForFolders(
                                                product::kDisplayNameRuWide, product::kProgramName)),
                                            platform::FromAnsi(product::kProgramName), russian)
                .startMenuDir);
        if (!group.empty()) places.groupFolders.push_back(group);
    }
    places.commonDesktop = full(common.desktop);
    places.startup = full(user.startup.path);
    return places;
}

Installation Gather() {
    Installation in;
    in.folder = OwnFolder();

    // The registry view is the installer's: the native one where it takes
    // Windows for 64-bit.  The description may run "ver", whose temporary
    // file names come from the generator.
    platform::SeedRandomFromClock();
    probes::OsFlags os;
    probes::DetectOperatingSystem(os);
    in.registryAccess = platform::AccessFor(os.is64BitWindows);
    const std::string entries = std::string(product::kWindowsKeyPath) + "Uninstall\\";
    in.entryKeys = {entries + product::kProgramName,
                    system::Wow6432KeyPath(entries) + product::kProgramName};
    in.shortcuts = FindShortcutPlaces(in.registryAccess);

    const uint32_t lcid = ::GetUserDefaultLCID();
    in.texts = std::make_unique<UninstallTexts>(ReadModules(in.folder + install::kLanguageFolder),
                                                lcid, product::IsRussianUiLocale(lcid),
                                                UserLanguageFile(in.registryAccess));
    return in;
}

// The texts of the chosen module, decoded, with the placeholders filled in
// after decoding (the paths are in the system's code page, the texts in the
// module's), and the boxes that show them under the product's name.
class Speech {
public:
    explicit Speech(const UninstallTexts& texts)
        : texts_(texts),
          name_(Decode(texts.Line("progname"))),
          language_(static_cast<WORD>(
              lang::ParseModuleInteger(texts.Line("langcode").bytes).value_or(0) & 0xFFFF)) {}

    const std::wstring& Name() const { return name_; }
    std::wstring Line(const char* key, const std::vector<std::wstring>& args) const {
        return lang::SubstitutePlaceholders(Decode(texts_.Line(key)), args);
    }
    std::wstring Block(const char* key, const std::vector<std::wstring>& args) const {
        return lang::SubstitutePlaceholders(Decode(texts_.Block(key)), args);
    }
    int Box(const std::wstring& text, UINT flags) const { return ShowBox(text, name_, flags, language_); }

private:
    const UninstallTexts& texts_;
    std::wstring name_;
    WORD language_;
};

// The files, one per line, named from the install folder on.
std::wstring FileLines(const std::vector<std::string>& paths, const std::string& folder) {
    std::wstring lines;
    for (const std::string& path : paths) {
        const bool inside = path.compare(0, folder.size(), folder) == 0;
        lines += (lines.empty() ? L"" : L"\r\n") + FromAnsi(inside ? path.substr(folder.size()) : path);
    }
    return lines;
}

bool IsAmong(const std::string& path, const std::vector<std::string>& paths) {
    for (const std::string& p : paths)
        if (::lstrcmpiA(p.c_str(), path.c_str()) == 0) return true;
    return false;
}

// Whether the folder holds anything that is not the installation's: then it
// stays for the user's files.  The uninstaller itself and the files that
// could not be removed do not count; the language folder counts by what it
// holds.
bool HoldsOtherFiles(const std::string& folder, const std::vector<std::string>& left) {
    WIN32_FIND_DATAA data;
    platform::UniqueFind find(::FindFirstFileA((folder + "*").c_str(), &data));
    if (!find) return false;
    do {
        const std::string name = data.cFileName;
        const std::string path = folder + name;
        if (name == "." || name == ".." || IsAmong(path, left)) continue;
        if (::lstrcmpiA((path + "\\").c_str(), (folder + install::kLanguageFolder).c_str()) == 0) {
            if (HoldsOtherFiles(path + "\\", left)) return true;
            continue;
        }
        if (::lstrcmpiA(name.c_str(), product::kUninstallerFile) != 0) return true;
    } while (::FindNextFileA(find.get(), &data));
    return false;
}

// Deletes the files, asking the user about those in use until they are gone
// or the user leaves them; returns those left.
std::vector<std::string> DeleteAsking(const std::vector<std::string>& files, const Installation& in,
                                      const Speech& speech) {
    std::vector<std::string> left = DeleteFiles(files, kAskPatienceMs);
    while (!left.empty()) {
        const std::wstring question =
            speech.Block("uninstallbusy", {FileLines(left, in.folder), speech.Name()});
        if (speech.Box(question, MB_RETRYCANCEL | MB_ICONWARNING) != IDRETRY) break;
        if (system::IsApplicationRunning()) system::StopRunningApplication();
        left = DeleteFiles(left, kAskPatienceMs);
    }
    return left;
}

// Links, the compatibility mark, then the language folder once it is empty.
std::vector<std::string> RemoveTraces(const Installation& in) {
    std::vector<std::wstring> names;
    for (const Text& name : in.texts->ProductNames()) names.push_back(Decode(name));
    std::vector<std::string> left = RemoveShortcuts(in.shortcuts, names, in.folder);
    for (const std::string& mark : RemoveCompatibilityMarks(in.registryAccess, in.folder))
        left.push_back(mark);
    return left;
}

int AskAndRemove(Installation& in) {
    const Speech speech(*in.texts);
    const std::wstring folder = FromAnsi(platform::StripBackslash(in.folder));
    if (speech.Box(speech.Block("uninstallquest", {speech.Name(), folder}),
                   MB_YESNO | MB_ICONQUESTION) != IDYES)
        return kDeclined;

    if (system::IsApplicationRunning()) system::StopRunningApplication();
    const FolderRemoval removal = PlanFolderRemoval(in.folder);
    std::vector<std::string> left = DeleteAsking(removal.files, in, speech);
    for (const std::string& trace : RemoveTraces(in)) left.push_back(trace);
    // An entry goes only where it names this folder: an entry of another
    // folder belongs to the installation there, and one that cannot be read
    // stays, named among what is left.
    const std::vector<EntryFinding> entries = ReadEntries(in.registryAccess, in.entryKeys, in.folder);
    for (const std::string& entry : DeleteEntries(in.registryAccess, EntriesOfThisFolder(entries)))
        left.push_back(entry);
    for (const std::string& entry : UnreadEntries(entries)) left.push_back(kMachineRoot + entry);
    RemoveEmptyFolder(removal.languageFolder);

    std::wstring message = speech.Line("uninstalldone", {speech.Name()});
    if (!left.empty()) message += L"\r\n\r\n" + speech.Block("uninstallleft", {FileLines(left, in.folder)});
    if (HoldsOtherFiles(in.folder, left)) message += L"\r\n\r\n" + speech.Line("uninstallkept", {folder});
    speech.Box(message, MB_OK | (left.empty() ? MB_ICONINFORMATION : MB_ICONWARNING));

    const bool handedOver = HandOverSelfRemoval();
    return left.empty() && handedOver ? kRemoved : kIncomplete;
}

int RemoveSilently(Installation& in) {
    // Removal needs proof that this folder is no longer the installation:
    // the entry the setup goes by names another folder, or there is none.
    // An entry that names this folder (the setup has not moved it after
    // all), or one that cannot be read, keeps everything.
    const std::vector<EntryFinding> entries = ReadEntries(in.registryAccess, in.entryKeys, in.folder);
    if (!ProvesNotRegistered(entries.at(0).evidence, entries.at(1).evidence)) return kLiveInstallation;

    const FolderRemoval removal = PlanFolderRemoval(in.folder);
    std::vector<std::string> left = DeleteFiles(removal.files, kSilentPatienceMs);
    for (const std::string& trace : RemoveTraces(in)) left.push_back(trace);
    RemoveEmptyFolder(removal.languageFolder);
    const bool handedOver = HandOverSelfRemoval();
    return left.empty() && handedOver ? kRemoved : kIncomplete;
}

// Why the lock could not be had, in the built-in texts (the lock's name
// is no matter of the language modules).
void ShowLockFailure(const RunLock::Attempt& attempt) {
    const bool russianUI = product::IsRussianUiLocale(::GetUserDefaultLCID());
    const std::wstring name =
        russianUI ? std::wstring(product::kDisplayNameRuWide) : FromAnsi(product::kProgramName);
    const std::wstring text =
        attempt.state == system::LockState::Taken
            ? product::BuiltInText(product::TextId::RunLockTaken, russianUI, {name})
            : product::BuiltInText(product::TextId::RunLockFailed, russianUI,
                                   {name, std::to_wstring(attempt.error)});
    ShowBox(text, name, MB_OK | MB_ICONHAND, 0);
}

int ShowUsage(const Installation& in) {
    const Speech speech(*in.texts);
    speech.Box(speech.Block("uninstallusage", {speech.Name()}), MB_OK | MB_ICONINFORMATION);
    return kUsageShown;
}

}  // namespace

int RunUninstaller() {
    const Invocation invocation = ParseArguments(Arguments());
    if (invocation.mode == Mode::Finish)
        return FinishSelfRemoval(invocation.waitHandle, invocation.originalPath);

    // One run at a time, from before anything is read or removed to the
    // end.  Asked by the user while a setup runs, it refuses; started by a
    // setup that moved the installation, it waits for that setup to end.
    std::optional<RunLock> lock;
    if (invocation.mode != Mode::Usage) {
        RunLock::Attempt attempt = RunLock::Take(invocation.mode == Mode::Silent ? kSetupEndWaitMs : 0);
        if (attempt.state != system::LockState::Ours) {
            if (invocation.mode == Mode::Ask) {
                if (attempt.state == system::LockState::Held) {
                    const Installation in = Gather();
                    const Speech speech(*in.texts);
                    speech.Box(speech.Line("uninstallsetuprunning", {speech.Name()}), MB_OK | MB_ICONWARNING);
                    system::BringRunningSetupToFront();
                } else {
                    ShowLockFailure(attempt);
                }
            }
            return kNotNow;
        }
        lock = std::move(attempt.lock);
    }

    platform::ComApartment com;  // shell links
    Installation in = Gather();
    // Without a full path of its own folder every name would be taken from
    // the current folder: nothing is touched then.
    if (!system::IsFullPath(in.folder)) return kIncomplete;
    // While the journal of an interrupted installation is there (or cannot
    // be read), the folder and the registry are half way between two
    // installations, and only the setup knows how to put them back: nothing
    // is removed until it has.
    if (invocation.mode != Mode::Usage && system::FindJournal(in.registryAccess).state != system::JournalState::Absent) {
        if (invocation.mode == Mode::Ask) {
            const Speech speech(*in.texts);
            speech.Box(speech.Block("uninstallinterrupted", {speech.Name()}), MB_OK | MB_ICONWARNING);
        }
        return kInterrupted;
    }
    switch (invocation.mode) {
        case Mode::Ask: return AskAndRemove(in);
        case Mode::Silent: return RemoveSilently(in);
        default: return ShowUsage(in);
    }
}

}  // namespace kelo::uninstaller
