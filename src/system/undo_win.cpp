#include "system/undo.h"

#include "platform/file_helpers.h"
#include "platform/text_codec.h"
#include "system/install_journal.h"
#include "system/shortcuts.h"
#include "system/step_runner.h"

#include <windows.h>

#include <tuple>

namespace kelo::system {
namespace {

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

HKEY RootOf(RegistryRoot root) {
    return root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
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

// A key that the step made goes only while nothing is in it; one that
// cannot be read stays, and the undo is not done.
bool RemoveKeyIfEmpty(HKEY root, const std::string& path, REGSAM view) {
    ReadKey read = OpenToRead(root, path, view);
    if (read.absent) return true;
    if (!read.key) return false;
    const auto values = read.key->ValueNames();
    const auto subkeys = read.key->SubkeyNames();
    if (!values || !subkeys) return false;
    const bool empty = values->empty() && subkeys->empty();
    read.key.reset();
    return !empty || platform::DeleteKeyTree(root, path, KEY_ALL_ACCESS | view) == ERROR_SUCCESS;
}

// Whether the value is as the record says it was; nothing when that cannot be read.
std::optional<bool> AsBefore(const UndoRecord& r) {
    const ReadKey read = OpenToRead(RootOf(r.root), r.key, r.view);
    if (read.absent) return !r.existed;
    if (!read.key) return std::nullopt;
    const std::optional<platform::RegDataInfo> info = read.key->DataInfo(r.name);
    if (!info) return !r.existed;
    return r.existed && info->type == r.type && read.key->ReadBytes(r.name) == r.data;
}

bool UndoValue(const UndoRecord& r) {
    const HKEY root = RootOf(r.root);
    bool ok = true;
    // A value already as it was needs no write (the step may never have
    // written it, into a key it could not open for writing).
    if (AsBefore(r) != true) {
        std::optional<platform::RegistryKey> key =
            platform::RegistryKey::Open(root, r.key, KEY_QUERY_VALUE | KEY_SET_VALUE | r.view).key;
        if (!key)
            ok = false;
        else if (r.existed)
            ok = key->WriteBytes(r.name, r.type, r.data.data(), static_cast<DWORD>(r.data.size())) == ERROR_SUCCESS;
        else
            ok = key->DeleteValue(r.name) == ERROR_SUCCESS;
    }
    if (!r.keyExisted) ok = RemoveKeyIfEmpty(root, r.key, r.view) && ok;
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

bool CarryOutUndo(const UndoRecord& r) {
    switch (r.kind) {
        case UndoKind::Nothing: return true;
        case UndoKind::Value: return UndoValue(r);
        case UndoKind::Key: return r.existed || RemoveKeyIfEmpty(RootOf(r.root), r.key, r.view);
        case UndoKind::File: return UndoFile(r);
        case UndoKind::Folder:
            // Removed only while empty; a folder that something else filled stays.
            if (Exists(r.path)) ::RemoveDirectoryW(r.path.c_str());
            return true;
        case UndoKind::MovedFolder: return UndoMovedFolder(r);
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
        if (const std::optional<std::string> backup = platform::ToAnsi(r.backup))
            std::ignore = DeleteFolderTree(*backup);
    }
}

Recovery RecoverInterruptedRun(REGSAM access) {
    const FoundJournal journal = FindJournal(access);
    switch (journal.state) {
        case JournalState::Absent: return Recovery::NothingToDo;
        case JournalState::Unreadable: return Recovery::Unreadable;
        case JournalState::Readable: break;
    }
    if (journal.committed) {
        // The run had succeeded: what is left of it are backups.
        for (const UndoRecord& undo : journal.undos) DiscardBackup(undo);
        return RemoveJournal(access) ? Recovery::Finished : Recovery::UndoIncomplete;
    }
    // Every step kept is undone, done or not: a step may have acted in part
    // before the cut, and each undo is safe whatever it finds.
    if (!UndoAll(journal.undos, CarryOutUndo)) return Recovery::UndoIncomplete;
    return RemoveJournal(access) ? Recovery::Undone : Recovery::UndoIncomplete;
}

}  // namespace kelo::system
