#include "system/undo.h"

#include "install/folder_security.h"
#include "platform/file_helpers.h"
#include "platform/text_codec.h"
#include "platform/unique_handle.h"
#include "system/install_journal.h"
#include "system/shortcuts.h"
#include "system/step_runner.h"
#include "system/superseded_entry.h"
#include "product/product.h"

#include <windows.h>

#include <tuple>

namespace kelo::system {
namespace {

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The record's key as a root and a path: a current user's key in the hive
// of the user the run recorded, whoever carries the undo out.
struct KeyPlace {
    HKEY root;
    std::string path;
};
KeyPlace PlaceOf(const UndoRecord& r) {
    if (r.root != RegistryRoot::CurrentUser) return {HKEY_LOCAL_MACHINE, r.key};
    if (r.userSid.empty()) return {HKEY_CURRENT_USER, r.key};  // a record of the first layout
    return {HKEY_USERS, r.userSid + "\\" + r.key};
}

// A user's hive that is not loaded (the user has logged off) is no proof
// that the key is gone: the undo waits until it is there.
bool HiveLoaded(const UndoRecord& r) {
    if (r.root != RegistryRoot::CurrentUser || r.userSid.empty()) return true;
    return platform::KeyPresence(HKEY_USERS, r.userSid, KEY_READ) != platform::Presence::Absent;
}

// A key opened to read, or why not: absent, or there but not readable.
struct ReadKey {
    std::optional<platform::RegistryKey> key;
    bool absent = false;
};
ReadKey OpenToRead(HKEY root, const std::string& path, REGSAM view) {
    platform::KeyLookup found = platform::RegistryKey::Open(root, path, KEY_READ | view);
    return {std::move(found.key), found.presence == platform::Presence::Absent};
}

// A key that the step made goes only while nothing is in it: the key
// itself is deleted, never a tree, so that a subkey made in between keeps
// it.  One that cannot be read stays, and the undo is not done.
bool RemoveKeyIfEmpty(HKEY root, const std::string& path, REGSAM view) {
    ReadKey read = OpenToRead(root, path, view);
    if (read.absent) return true;
    if (!read.key) return false;
    const auto values = read.key->ValueNames();
    const auto subkeys = read.key->SubkeyNames();
    if (!values || !subkeys) return false;
    const bool empty = values->empty() && subkeys->empty();
    read.key.reset();
    if (!empty) return true;
    const LSTATUS rc = platform::DeleteKeyOnly(root, path, KEY_ALL_ACCESS | view);
    return rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND;
}

// The value as it is now: by its name as the W functions spell it, with its
// bytes as they store them (texts in UTF-16), so that no code page changes
// it; records of the first layout by the A functions, as they were read.
platform::ValueLookup LookNow(const platform::RegistryKey& key, const UndoRecord& r) {
    return r.wideData ? key.LookWide(platform::FromAnsi(r.name)) : key.Look(r.name);
}

// Whether the value is as the record says it was; nothing when that cannot be read.
std::optional<bool> AsBefore(const UndoRecord& r) {
    const KeyPlace place = PlaceOf(r);
    const ReadKey read = OpenToRead(place.root, place.path, r.view);
    if (read.absent) return !r.existed;
    if (!read.key) return std::nullopt;
    const platform::ValueLookup now = LookNow(*read.key, r);
    if (now.presence == platform::Presence::Unreadable) return std::nullopt;
    if (now.presence == platform::Presence::Absent) return !r.existed;
    return r.existed && now.data.type == r.type && now.data.bytes == r.data;
}

bool UndoValue(const UndoRecord& r) {
    const KeyPlace place = PlaceOf(r);
    bool ok = true;
    // A value already as it was needs no write (the step may never have
    // written it, into a key it could not open for writing).
    if (AsBefore(r) != true) {
        std::optional<platform::RegistryKey> key =
            platform::RegistryKey::Open(place.root, place.path, KEY_QUERY_VALUE | KEY_SET_VALUE | r.view).key;
        const DWORD size = static_cast<DWORD>(r.data.size());
        if (!key)
            ok = false;
        else if (r.existed && r.wideData)
            ok = key->WriteWide(platform::FromAnsi(r.name), r.type, r.data.data(), size) == ERROR_SUCCESS;
        else if (r.existed)
            ok = key->WriteBytes(r.name, r.type, r.data.data(), size) == ERROR_SUCCESS;
        else if (r.wideData)
            ok = key->DeleteWideValue(platform::FromAnsi(r.name)) == ERROR_SUCCESS;
        else
            ok = key->DeleteValue(r.name) == ERROR_SUCCESS;
    }
    if (!r.keyExisted) ok = RemoveKeyIfEmpty(place.root, place.path, r.view) && ok;
    return ok;
}

bool UndoFile(const UndoRecord& r) {
    bool ok = true;
    if (!r.backup.empty()) {
        // The backup exists only from the step's rename on: while it is
        // there, it holds what was at the path before.
        if (Exists(r.backup))
            ok = platform::RetryWhileInUse([&] {
                return ::MoveFileExW(r.backup.c_str(), r.path.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
            });
    } else if (Exists(r.path)) {
        ok = platform::RetryWhileInUse([&] { return ::DeleteFileW(r.path.c_str()) != FALSE; });
    }
    if (!r.temporary.empty() && Exists(r.temporary)) ok = ::DeleteFileW(r.temporary.c_str()) && ok;
    return ok;
}

bool UndoMovedFolder(const UndoRecord& r) {
    if (!Exists(r.backup)) return true;
    // The step made the group again, empty, after the links were undone.
    if (Exists(r.path)) ::RemoveDirectoryW(r.path.c_str());
    return ::MoveFileExW(r.backup.c_str(), r.path.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
}

}  // namespace

std::optional<std::wstring> FlushWrittenFiles(const std::vector<UndoRecord>& undos) {
    for (const UndoRecord& undo : undos) {
        if (undo.kind != UndoKind::File || !Exists(undo.path)) continue;
        // A file that was there and has no backup was never moved aside:
        // the step kept it (the newer installed file), and it is no file
        // of this run's to flush, nor may a program holding it undo the run.
        if (!undo.backup.empty() && !Exists(undo.backup)) continue;
        platform::UniqueFile file(::CreateFileW(undo.path.c_str(), GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file || !::FlushFileBuffers(file.get())) return undo.path;
    }
    return std::nullopt;
}

bool CarryOutUndo(const UndoRecord& r) {
    switch (r.kind) {
        case UndoKind::Nothing: return true;
        case UndoKind::Value: return HiveLoaded(r) && UndoValue(r);
        case UndoKind::Key: {
            if (r.existed) return true;
            if (!HiveLoaded(r)) return false;
            const KeyPlace place = PlaceOf(r);
            return RemoveKeyIfEmpty(place.root, place.path, r.view);
        }
        case UndoKind::File: return UndoFile(r);
        case UndoKind::Folder:
            // Removed only while empty; a folder that something else filled stays.
            if (Exists(r.path)) ::RemoveDirectoryW(r.path.c_str());
            return true;
        case UndoKind::MovedFolder: return UndoMovedFolder(r);
        case UndoKind::Security:
            // Empty: the step could not read it and changed nothing.
            return r.data.empty() || install::RestoreFolderDescriptor(r.path, r.data);
    }
    return false;
}

void DiscardBackup(const UndoRecord& r) {
    if (r.kind == UndoKind::File) {
        if (!r.backup.empty() && Exists(r.backup) && !::DeleteFileW(r.backup.c_str()))
            ::MoveFileExW(r.backup.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        if (!r.temporary.empty() && Exists(r.temporary)) ::DeleteFileW(r.temporary.c_str());
    } else if (r.kind == UndoKind::MovedFolder && Exists(r.backup)) {
        // What will not go stays beside the new group, like a file backup
        // that cannot be deleted: the installation is done.
        std::ignore = DeleteFolderTree(r.backup);
    }
}

void FinishCommittedRun(REGSAM access, const std::vector<UndoRecord>& undos, const RunFinish& finish) {
    for (const UndoRecord& undo : undos) DiscardBackup(undo);
    // The native entry names the installation: an older version's 32-bit
    // entry for the prepared folder would list it a second time.
    if (!finish.preparedFolder.empty())
        RemoveSupersededWow32Entry(access, std::string(product::kWindowsKeyPath) + "Uninstall\\",
                                   product::kProgramName, finish.preparedFolder);
}

Recovered RecoverInterruptedRun(REGSAM access) {
    const FoundJournal journal = FindJournal(access);
    switch (journal.state) {
        case JournalState::Absent: return {Recovery::NothingToDo};
        case JournalState::Unreadable: return {Recovery::Unreadable};
        case JournalState::Readable: break;
    }
    if (journal.committed) {
        // The run had succeeded: it is finished as it would have finished.
        FinishCommittedRun(access, journal.undos, journal.finish);
        if (!RemoveJournal(access)) return {Recovery::UndoIncomplete};
        return {Recovery::Finished, journal.finish.moved ? journal.finish.preparedFolder : std::string()};
    }
    // Every step kept is undone, done or not: a step may have acted in part
    // before the cut, and each undo is safe whatever it finds.
    if (!UndoAll(journal.undos, CarryOutUndo)) return {Recovery::UndoIncomplete};
    return {RemoveJournal(access) ? Recovery::Undone : Recovery::UndoIncomplete};
}

bool CloseCommittedRun(REGSAM access) { return RemoveJournal(access); }

}  // namespace kelo::system
