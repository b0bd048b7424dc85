#include "system/undo.h"

#include "platform/text_codec.h"
#include "system/install_journal.h"
#include "system/shortcuts.h"
#include "system/step_runner.h"

#include <windows.h>

namespace kelo::system {
namespace {

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

HKEY RootOf(RegistryRoot root) {
    return root == RegistryRoot::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

// A key that the step made goes only while nothing is in it.
bool RemoveKeyIfEmpty(HKEY root, const std::string& path, REGSAM access) {
    std::optional<RegistryKey> key = RegistryKey::Open(root, path, KEY_READ | (access & ~KEY_ALL_ACCESS));
    if (!key) return true;  // gone already
    const bool empty = key->ValueNames().empty() && key->SubkeyNames().empty();
    key.reset();
    return !empty || DeleteKeyTree(root, path, access);
}

bool UndoValue(const UndoRecord& r) {
    const REGSAM access = KEY_ALL_ACCESS | r.view;
    const HKEY root = RootOf(r.root);
    bool ok = true;
    if (std::optional<RegistryKey> key = RegistryKey::Open(root, r.key, access)) {
        if (r.existed) {
            ok = key->WriteBytes(r.name, r.type, r.data.data(), static_cast<DWORD>(r.data.size()));
        } else if (key->DataInfo(r.name)) {
            ok = key->DeleteValue(r.name);
        }
    } else if (r.existed || KeyExists(root, r.key, access)) {
        return false;  // the key is there (or should be) but cannot be opened
    }
    if (!r.keyExisted) ok = RemoveKeyIfEmpty(root, r.key, access) && ok;
    return ok;
}

bool UndoFile(const UndoRecord& r) {
    bool ok = true;
    if (!r.backup.empty()) {
        // The backup exists only from the step's rename on: while it is
        // there, it holds what was at the path before.
        if (Exists(r.backup))
            ok = ::MoveFileExW(r.backup.c_str(), r.path.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    } else if (Exists(r.path)) {
        ok = ::DeleteFileW(r.path.c_str()) != FALSE;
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
        case UndoKind::Key:
            return r.existed || RemoveKeyIfEmpty(RootOf(r.root), r.key, KEY_ALL_ACCESS | r.view);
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
        if (const std::optional<std::string> backup = platform::ToAnsi(r.backup)) DeleteFolderTree(*backup);
    }
}

Recovery RecoverInterruptedRun(REGSAM access) {
    const FoundJournal journal = FindJournal(access);
    switch (journal.state) {
        case JournalState::Absent: return Recovery::NothingToDo;
        case JournalState::Unreadable: return Recovery::Unreadable;
        case JournalState::Readable: break;
    }
    // Every step kept is undone, done or not: a step may have acted in part
    // before the cut, and each undo is safe whatever it finds.
    if (!UndoAll(journal.undos, CarryOutUndo)) return Recovery::UndoIncomplete;
    return RemoveJournal(access) ? Recovery::Undone : Recovery::UndoIncomplete;
}

}  // namespace kelo::system
