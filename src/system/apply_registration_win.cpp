#include "install/folder_security.h"
#include "platform/file_helpers.h"
#include "platform/path_helpers.h"
#include "platform/text_codec.h"
#include "product/product.h"
#include "system/install_journal.h"
#include "system/product_key.h"
#include "system/shortcuts.h"
#include "system/step_runner.h"
#include "system/undo.h"
#include "system/uninstall_entry.h"

#include <windows.h>

#include <tuple>

namespace kelo::system {
namespace {

constexpr DWORD kMove = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
// A folder, not a file of that name: a file named like a folder to make does
// not hold what goes into the folder.
bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The undo of a folder that a step makes: none when it is there already.
UndoRecord NewFolder(const std::wstring& folder, bool madeForThisRun = false) {
    UndoRecord r;
    if (IsFolder(folder) && !madeForThisRun) return r;
    r.kind = UndoKind::Folder;
    r.path = folder;
    return r;
}

bool MakeFolder(const UndoRecord& undo) {
    return undo.kind == UndoKind::Nothing || IsFolder(undo.path) ||
           ::CreateDirectoryW(undo.path.c_str(), nullptr) != FALSE;
}

REGSAM ViewOf(REGSAM access) { return access & (KEY_WOW64_64KEY | KEY_WOW64_32KEY); }

[[nodiscard]] LSTATUS Write(platform::RegistryKey& key, const EntryValue& value) {
    switch (value.type) {
        case EntryValue::Type::Integer: return key.WriteInteger(value.name, value.number);
        case EntryValue::Type::WideString: return key.WriteWideString(value.name, value.wideText);
        case EntryValue::Type::String: return key.WriteString(value.name, value.text);
    }
    return ERROR_INVALID_PARAMETER;
}

std::wstring LinkFile(const PlannedShortcut& link) { return link.folder + link.fileName; }

// The steps of one run over the machine: what each undoes, and what each does.
class Steps {
public:
    // `undos` are the undos learnt so far, by step.
    Steps(const RegistrationPlan& plan, REGSAM access, const FileSteps& files, const std::vector<UndoRecord>& undos)
        : plan_(plan), access_(access), files_(files), undos_(undos) {}

    UndoRecord LearnUndo(const PlannedStep& s) const {
        switch (s.step) {
            case Step::SecureFolder: {
                UndoRecord r;
                // A folder that is not there is made later, by its own step;
                // one that only administrators may change stays as it is.
                if (!Exists(platform::FromAnsi(plan_.installDir))) return r;
                const std::optional<install::FolderAcl> acl = install::ReadFolderAcl(plan_.installDir);
                if (acl && install::IsSafeFolder(*acl)) return r;
                r.kind = UndoKind::Security;
                r.path = platform::FromAnsi(plan_.installDir);
                r.data = install::ReadFolderDescriptor(plan_.installDir);
                return r;
            }
            case Step::RemoveStartupLink:
                return plan_.startupUnreadable ? UndoRecord{} : ExistingFile(plan_.startupLink);
            case Step::MarkCompatibility:
                return ValueUndo(RegistryRoot::LocalMachine, plan_.compatibilityKey, plan_.compatibilityValue);
            case Step::EntryValue:
                return ValueUndo(RegistryRoot::LocalMachine, plan_.uninstallKey, plan_.entryValues[s.index].name);
            case Step::EstimatedSize: return ValueUndo(RegistryRoot::LocalMachine, plan_.uninstallKey, kEstimatedSizeName);
            case Step::RemoveOldGroup: {
                UndoRecord r;
                const std::wstring& group = plan_.oldGroupFolders[s.index];
                if (!Exists(group)) return r;
                r.kind = UndoKind::MovedFolder;
                r.path = group;
                r.backup = BackupName(group);
                return r;
            }
            case Step::MakeGroupFolder: return NewFolder(plan_.groupFolder);
            case Step::MakeFolder: {
                const std::string& made = plan_.foldersToCreate[s.index];
                // The install folder that the wizard made for this run is
                // this run's, though it is there already.
                return NewFolder(platform::FromAnsi(made), plan_.installDirMade && made == plan_.installDir);
            }
            case Step::MakeLanguageFolder: return NewFolder(platform::FromAnsi(plan_.languageFolder));
            case Step::InstallFile: {
                const std::string& target = plan_.fileTargets[s.index];
                UndoRecord r = ExistingFile(platform::FromAnsi(target));
                if (r.kind == UndoKind::Nothing) {  // a new file, deleted by the undo
                    r.kind = UndoKind::File;
                    r.path = platform::FromAnsi(target);
                }
                r.temporary = platform::FromAnsi(platform::TildeName(target));
                return r;
            }
            case Step::MakeShortcut: {
                const std::wstring link = LinkFile(plan_.shortcuts[s.index]);
                UndoRecord r = ExistingFile(link);
                if (r.kind == UndoKind::Nothing) {
                    r.kind = UndoKind::File;
                    r.path = link;
                }
                return r;
            }
            case Step::ProductUserKey: {
                UndoRecord r;
                r.kind = UndoKind::Key;
                r.root = RegistryRoot::CurrentUser;
                r.view = ViewOf(access_);
                r.key = product::ProductKeyPath();
                r.existed = platform::KeyExists(HKEY_CURRENT_USER, r.key, access_);
                return r;
            }
        }
        return {};
    }

    bool Act(const PlannedStep& s, const UndoRecord& undo) {
        switch (s.step) {
            // What cannot be put back is not changed.
            case Step::SecureFolder:
                return undo.kind == UndoKind::Nothing ||
                       (!undo.data.empty() && install::SecureExistingFolder(plan_.installDir));
            case Step::RemoveStartupLink:
                // A Startup folder that could not be read may hold the link.
                if (plan_.startupUnreadable) return false;
                return undo.kind == UndoKind::Nothing ||
                       ::MoveFileExW(undo.path.c_str(), undo.backup.c_str(), kMove) != FALSE;
            case Step::MarkCompatibility: {
                // A key that cannot be opened is skipped, as ever: the program
                // runs without the mark; a write that the open key refuses fails.
                platform::KeyLookup layers = platform::RegistryKey::Create(HKEY_LOCAL_MACHINE, plan_.compatibilityKey, access_);
                return !layers.key ||
                       layers.key->WriteString(plan_.compatibilityValue, product::kAppCompatLayer) == ERROR_SUCCESS;
            }
            case Step::EntryValue: {
                if (!entry_) entry_ = platform::RegistryKey::Create(HKEY_LOCAL_MACHINE, plan_.uninstallKey, access_).key;
                return entry_ && Write(*entry_, plan_.entryValues[s.index]) == ERROR_SUCCESS;
            }
            case Step::RemoveOldGroup:
                return undo.kind == UndoKind::Nothing ||
                       ::MoveFileExW(undo.path.c_str(), undo.backup.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
            case Step::MakeGroupFolder:
            case Step::MakeFolder:
            case Step::MakeLanguageFolder: return MakeFolder(undo);
            case Step::InstallFile: {
                if (!filesBegun_) {
                    files_.begin(plan_.fileItems.size());
                    filesBegun_ = true;
                }
                const std::optional<std::string> backup =
                    undo.backup.empty() ? std::optional<std::string>("") : platform::ToAnsi(undo.backup);
                const bool ok = backup && files_.install(s.index, *backup);
                if (ok && s.index + 1 == plan_.fileItems.size()) EndFiles();
                return ok;
            }
            case Step::MakeShortcut: {
                const PlannedShortcut& link = plan_.shortcuts[s.index];
                if (!undo.backup.empty() && !::MoveFileExW(undo.path.c_str(), undo.backup.c_str(), kMove))
                    return false;
                if (CreateShortcut(link.target, undo.path, link.arguments, link.description, link.iconIndex))
                    return true;
                // The link that was there goes back; what cannot is undone
                // again with the failed step's record.
                std::ignore = CarryOutUndo(undo);
                return false;
            }
            case Step::EstimatedSize: {
                // The size only informs the list of programs; the entry works
                // without it, so a refused write is no failure.
                platform::KeyLookup entry = platform::RegistryKey::Open(HKEY_LOCAL_MACHINE, plan_.uninstallKey, access_);
                if (!entry.key) return false;
                const int32_t sizeKB = platform::FolderSizeKB(plan_.installDir, BackupBytes());
                if (auto size = EstimatedSizeValue(sizeKB)) return Write(*entry.key, *size) == ERROR_SUCCESS;
                return true;
            }
            case Step::ProductUserKey: return OpenProductUserKey(access_).key.has_value();
        }
        return false;
    }

    // The progress of the files ends with them, also when a failure cut them short.
    void EndFiles() {
        if (filesBegun_) files_.end();
        filesBegun_ = false;
    }
    void CloseEntry() { entry_.reset(); }

private:
    // The backups that wait in the folder until the run has succeeded are
    // no part of the installation's size.
    uint32_t BackupBytes() const {
        uint32_t bytes = 0;
        for (const UndoRecord& undo : undos_) {
            WIN32_FILE_ATTRIBUTE_DATA data;
            if (undo.kind == UndoKind::File && !undo.backup.empty() &&
                ::GetFileAttributesExW(undo.backup.c_str(), GetFileExInfoStandard, &data))
                bytes += data.nFileSizeLow;
        }
        return bytes;
    }

    // A file or link: when it is there, the step renames it to its backup.
    static UndoRecord ExistingFile(const std::wstring& path) {
        UndoRecord r;
        if (path.empty() || !Exists(path)) return r;
        r.kind = UndoKind::File;
        r.path = path;
        r.backup = BackupName(path);
        // A backup of that name is left over from a run that ended long
        // ago (a cut-off one is undone before anything else): were it kept,
        // the undo would take it for this step's.
        if (Exists(r.backup)) ::DeleteFileW(r.backup.c_str());
        return r;
    }

    UndoRecord ValueUndo(RegistryRoot root, const std::string& key, const std::string& name) const {
        UndoRecord r;
        r.kind = UndoKind::Value;
        r.root = root;
        r.view = ViewOf(access_);
        r.key = key;
        r.name = name;
        if (std::optional<platform::RegistryKey> open = platform::RegistryKey::Open(HKEY_LOCAL_MACHINE, key, KEY_READ | r.view).key) {
            r.keyExisted = true;
            if (std::optional<platform::RegDataInfo> info = open->DataInfo(name)) {
                r.existed = true;
                r.type = info->type;
                r.data = open->ReadBytes(name).value_or(std::vector<uint8_t>{});
            }
        } else {
            r.keyExisted = platform::KeyExists(HKEY_LOCAL_MACHINE, key, access_);
        }
        return r;
    }

    const RegistrationPlan& plan_;
    REGSAM access_;
    const FileSteps& files_;
    const std::vector<UndoRecord>& undos_;
    std::optional<platform::RegistryKey> entry_;
    bool filesBegun_ = false;
};

// What failed, in words the user can look for: a file's path, a value's key and name.
std::string WhatFailed(const RegistrationPlan& plan, const PlannedStep& s) {
    switch (s.step) {
        case Step::InstallFile: return plan.fileTargets[s.index];
        case Step::SecureFolder: return plan.installDir;
        case Step::MakeLanguageFolder: return plan.languageFolder;
        case Step::EntryValue: return "HKEY_LOCAL_MACHINE\\" + plan.uninstallKey + "\\" + plan.entryValues[s.index].name;
        case Step::MarkCompatibility:
            return "HKEY_LOCAL_MACHINE\\" + plan.compatibilityKey + "\\" + plan.compatibilityValue;
        default: return {};
    }
}

}  // namespace

RegistrationOutcome ApplyRegistration(const RegistrationPlan& plan, REGSAM access, const FileSteps& files,
                                      const std::function<void()>& startupFailed) {
    RegistrationOutcome outcome;
    outcome.linksSkipped = plan.linksSkipped;
    outcome.userGroupsUnreadable = plan.userGroupsUnreadable;
    // What a rollback keeps: the installation that was there before the run.
    outcome.previousKept = plan.previousInstallation;

    std::optional<InstallJournal> journal = InstallJournal::Start(access);
    if (!journal) {
        // Without a journal a cut-off run could not be undone: nothing is begun.
        outcome.rolledBack = true;
        outcome.failed = std::string("HKEY_LOCAL_MACHINE\\") + kJournalKey;
        return outcome;
    }

    std::vector<UndoRecord> undos(plan.steps.size());
    Steps steps(plan, access, files, undos);
    StepActions actions;
    actions.learnUndo = [&](std::size_t i) { return undos[i] = steps.LearnUndo(plan.steps[i]); };
    actions.keepUndo = [&](std::size_t i, const UndoRecord& undo) { return journal->Keep(i, undo); };
    actions.act = [&](std::size_t i) {
        const bool ok = steps.Act(plan.steps[i], undos[i]);
        // The user hears of the Startup link at once, before any program
        // file is installed.
        if (!ok && plan.steps[i].step == Step::RemoveStartupLink && startupFailed) startupFailed();
        // The entry's key stays open for its values only; the undos open it anew.
        if (!ok) {
            steps.CloseEntry();
            steps.EndFiles();
        }
        return ok;
    };
    actions.markDone = [&](std::size_t i) { journal->MarkDone(i); };
    actions.undo = CarryOutUndo;

    const StepsResult result = RunSteps(plan.steps, actions);
    steps.CloseEntry();
    steps.EndFiles();

    for (std::size_t i : result.warnings) {
        const PlannedStep& s = plan.steps[i];
        if (s.step == Step::RemoveStartupLink) outcome.startupFailed = true;
        if (s.step == Step::MakeShortcut) outcome.failedShortcuts.push_back(LinkFile(plan.shortcuts[s.index]));
    }
    if (result.failedAt) {
        outcome.rolledBack = true;
        outcome.failed = result.journalFailed ? std::string("HKEY_LOCAL_MACHINE\\") + kJournalKey
                                              : WhatFailed(plan, plan.steps[*result.failedAt]);
        outcome.undoIncomplete = result.undoIncomplete;
        outcome.folderFailed = !result.journalFailed && plan.steps[*result.failedAt].step == Step::MakeLanguageFolder;
    }
    if (!result.failedAt && journal->MarkCommitted()) {
        // Marked as succeeded first, so that a run cut off while its backups
        // go is finished by the next start, not undone with backups missing.
        for (const UndoRecord& undo : undos) DiscardBackup(undo);
        journal.reset();
        // A committed journal that stays is finished by the next start.
        std::ignore = RemoveJournal(access);
        return outcome;
    }
    journal.reset();
    // After an undo that could not be finished, the journal is the only
    // record of what is left to undo: it stays for the next start.
    if (outcome.undoIncomplete) return outcome;
    // Removing the journal is the moment the run is decided: from then on
    // the backups are no longer needed.  (A run cut off before this point is
    // undone whole by the next start, which needs every backup.)  A run that
    // succeeded comes here only when it could not be marked so.
    if (!RemoveJournal(access)) return outcome;
    if (!result.failedAt)
        for (const UndoRecord& undo : undos) DiscardBackup(undo);
    return outcome;
}

}  // namespace kelo::system
