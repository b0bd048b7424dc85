#include "install/folder_security.h"
#include "platform/file_helpers.h"
#include "platform/path_helpers.h"
#include "platform/random.h"
#include "platform/text_codec.h"
#include "platform/user_sid.h"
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

// Whether a file or folder is there: only "not found" says that it is not;
// a name that cannot be looked at (access denied, a bad path) is nothing.
std::optional<bool> Presence(const std::wstring& path) {
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD error = ::GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return false;
    return std::nullopt;
}

// A backup name of this run for `path` that nothing holds yet: the run's tag,
// or the next one while a name is taken (a backup of an earlier run that a
// restart has yet to delete).  Nothing when none is free.
std::optional<std::wstring> FreeBackupName(const std::wstring& path, uint32_t tag) {
    for (uint32_t attempt = 0; attempt < 64; ++attempt) {
        const std::wstring backup = BackupName(path, tag + attempt);
        if (Presence(backup) == false) return backup;
    }
    return std::nullopt;
}

bool Exists(const std::wstring& path) { return Presence(path) == true; }
// A folder, not a file of that name: a file named like a folder to make does
// not hold what goes into the folder.
bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The undo of a folder that a step makes: none when it is there already;
// nothing at all when the name cannot be looked at.
std::optional<UndoRecord> NewFolder(const std::wstring& folder, bool madeForThisRun = false) {
    UndoRecord r;
    if (!Presence(folder)) return std::nullopt;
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
    // `tag` is the run's, for its backup names.
    Steps(const RegistrationPlan& plan, REGSAM access, const FileSteps& files, const std::vector<UndoRecord>& undos,
          uint32_t tag)
        : plan_(plan), access_(access), files_(files), undos_(undos), tag_(tag) {}

    // Nothing when what the step would change cannot be read: the step is
    // not taken then.
    std::optional<UndoRecord> LearnUndo(const PlannedStep& s) const {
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
                const std::optional<bool> there = Presence(group);
                if (!there) return std::nullopt;
                if (!*there) return r;
                const std::optional<std::wstring> backup = FreeBackupName(group, tag_);
                if (!backup) return std::nullopt;
                r.kind = UndoKind::MovedFolder;
                r.path = group;
                r.backup = *backup;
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
                std::optional<UndoRecord> learnt = ExistingFile(platform::FromAnsi(target));
                if (!learnt) return std::nullopt;
                UndoRecord& r = *learnt;
                if (r.kind == UndoKind::Nothing) {  // a new file, deleted by the undo
                    r.kind = UndoKind::File;
                    r.path = platform::FromAnsi(target);
                }
                r.temporary = platform::FromAnsi(platform::TildeName(target));
                return learnt;
            }
            case Step::MakeShortcut: {
                const std::wstring link = LinkFile(plan_.shortcuts[s.index]);
                std::optional<UndoRecord> learnt = ExistingFile(link);
                if (learnt && learnt->kind == UndoKind::Nothing) {
                    learnt->kind = UndoKind::File;
                    learnt->path = link;
                }
                return learnt;
            }
            case Step::ProductUserKey: {
                // The key is the user's who runs the setup: a later start by
                // another user undoes it in this user's hive.
                const std::optional<std::string> sid = platform::CurrentUserSid();
                if (!sid) return std::nullopt;
                UndoRecord r;
                r.kind = UndoKind::Key;
                r.root = RegistryRoot::CurrentUser;
                r.userSid = *sid;
                r.view = ViewOf(access_);
                r.key = product::ProductKeyPath();
                const platform::Presence presence = platform::KeyPresence(HKEY_CURRENT_USER, r.key, access_);
                if (presence == platform::Presence::Unreadable) return std::nullopt;
                r.existed = presence == platform::Presence::Present;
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
    // The backups that wait in the install folder until the run has
    // succeeded are no part of the installation's size; those of links
    // elsewhere were never counted in it.
    uint32_t BackupBytes() const {
        uint32_t bytes = 0;
        for (const std::wstring& backup : BackupsInFolder(undos_, platform::FromAnsi(plan_.installDir))) {
            WIN32_FILE_ATTRIBUTE_DATA data;
            if (::GetFileAttributesExW(backup.c_str(), GetFileExInfoStandard, &data)) bytes += data.nFileSizeLow;
        }
        return bytes;
    }

    // A file or link: when it is there, the step renames it to a backup
    // name of this run.  A backup of an earlier run keeps its name, and
    // nothing of it is taken for this run's.
    std::optional<UndoRecord> ExistingFile(const std::wstring& path) const {
        UndoRecord r;
        if (path.empty()) return r;
        const std::optional<bool> there = Presence(path);
        if (!there) return std::nullopt;
        if (!*there) return r;
        const std::optional<std::wstring> backup = FreeBackupName(path, tag_);
        if (!backup) return std::nullopt;
        r.kind = UndoKind::File;
        r.path = path;
        r.backup = *backup;
        return r;
    }

    // The value as it is, read as the W functions store it, so that its undo
    // writes back the same bytes; nothing when its key or the value exists
    // but cannot be read: recorded as absent, its undo would delete it.
    std::optional<UndoRecord> ValueUndo(RegistryRoot root, const std::string& key, const std::string& name) const {
        UndoRecord r;
        r.kind = UndoKind::Value;
        r.root = root;
        r.view = ViewOf(access_);
        r.key = key;
        r.name = name;
        const platform::KeyLookup open = platform::RegistryKey::OpenToRead(HKEY_LOCAL_MACHINE, key, access_);
        if (open.presence == platform::Presence::Unreadable) return std::nullopt;
        r.keyExisted = open.presence == platform::Presence::Present;
        if (!open.key) return r;
        const platform::ValueLookup value = open.key->LookWide(platform::FromAnsi(name));
        if (value.presence == platform::Presence::Unreadable) return std::nullopt;
        if (value.presence == platform::Presence::Present) {
            r.existed = true;
            r.type = value.data.type;
            r.data = value.data.bytes;
        }
        return r;
    }

    const RegistrationPlan& plan_;
    REGSAM access_;
    const FileSteps& files_;
    const std::vector<UndoRecord>& undos_;
    uint32_t tag_;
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
    // The run's tag for its backup names: drawn anew for every run, and
    // passed over where a name is taken.
    const uint32_t tag = platform::RandomBelow(0xFFFFFFFFu) ^ ::GetCurrentProcessId();
    Steps steps(plan, access, files, undos, tag);
    StepActions actions;
    actions.learnUndo = [&](std::size_t i) {
        std::optional<UndoRecord> learnt = steps.LearnUndo(plan.steps[i]);
        undos[i] = learnt.value_or(UndoRecord{});
        // A Startup link that cannot be looked at is not taken, and the
        // user hears of it as of one that could not be removed.
        if (!learnt && plan.steps[i].step == Step::RemoveStartupLink && startupFailed) startupFailed();
        return learnt;
    };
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
    bool undoneAfterAll = false;
    if (!result.failedAt) {
        // Every file the run wrote is on the disk before the run is marked
        // as succeeded: after a power cut the next start would otherwise
        // finish a run whose files hold zeros.  One that cannot be flushed
        // undoes the run.
        if (const std::optional<std::wstring> unflushed = FlushWrittenFiles(undos)) {
            outcome.rolledBack = true;
            outcome.failed = platform::ToAnsi(*unflushed).value_or(std::string());
            outcome.undoIncomplete = !UndoAll(undos, CarryOutUndo);
            undoneAfterAll = true;
        }
    }
    const RunFinish finish{plan.preparedFolder, plan.entryOnceFilesAreIn};
    if (!result.failedAt && !undoneAfterAll && journal->MarkCommitted(finish)) {
        // Marked as succeeded first, so that a run cut off while its backups
        // go is finished by the next start, not undone with backups missing.
        for (const UndoRecord& undo : undos) DiscardBackup(undo);
        // The committed journal stays until the caller has done what is
        // left (CloseCommittedRun); a cut-off run is finished by the next start.
        outcome.committed = true;
        return outcome;
    }
    journal.reset();
    // After an undo that could not be finished, the journal is the only
    // record of what is left to undo: it stays for the next start.
    if (JournalAfter(result) == JournalEnd::Keep || outcome.undoIncomplete) return outcome;
    // Removing the journal is the moment the run is decided: from then on
    // the backups are no longer needed.  (A run cut off before this point is
    // undone whole by the next start, which needs every backup.)  A run that
    // succeeded comes here only when it could not be marked so.
    if (!RemoveJournal(access)) return outcome;
    if (!result.failedAt && !undoneAfterAll)
        for (const UndoRecord& undo : undos) DiscardBackup(undo);
    return outcome;
}

}  // namespace kelo::system
