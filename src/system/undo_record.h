// What undoes one step of the completion, recorded before the step acts.
//
// Every undo is safe to repeat: it looks at what is there and puts back
// what the record says was there, so a rollback cut off half way (a power
// cut, a killed process) can simply be run again by the next start.
//
//   Value        a registry value: its previous type and data, as the W
//                functions read them, or that it was absent (the undo
//                deletes it then); and, when its key was absent too, the key
//                goes as Key below.
//   Key          a registry key that the step may create: when it was
//                absent before, the undo removes it, but only while it holds
//                no value and no subkey (anything in it is someone's).
//   File         a file that the step replaces or makes: a replaced file
//                was renamed to `backup` in the same folder (a name of this
//                run's, never one that was there), and the undo
//                renames it back while that backup exists; a new file
//                (`backup` empty) is deleted.  The "~" copy that the step
//                may leave (`temporary`) is deleted either way.
//   Folder       a folder that the step makes: removed while empty.
//   MovedFolder  a folder (an old Start-menu group) that the step renamed
//                to `backup`: renamed back while that backup exists.
//   Security     a folder whose owner and DACL the step replaces: `data`
//                holds its previous security descriptor (self-relative,
//                owner and DACL), which the undo puts back; empty when it
//                could not be read (the step then changes nothing).
//   Nothing      the step changed nothing that needs undoing.
//
// A key of the current user's is undone in the hive of the user the run
// recorded (`userSid`), not of whoever carries the undo out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelo::system {

enum class UndoKind : uint8_t {
    Nothing = 0, Value = 1, Key = 2, File = 3, Folder = 4, MovedFolder = 5, Security = 6
};
enum class RegistryRoot : uint8_t { LocalMachine = 0, CurrentUser = 1 };

struct UndoRecord {
    UndoKind kind = UndoKind::Nothing;
    // Value, Key
    RegistryRoot root = RegistryRoot::LocalMachine;
    uint32_t view = 0;  // the registry view's flag (KEY_WOW64_64KEY or 0)
    std::string key;    // in the system's code page
    std::string name;   // the value's name (Value)
    bool existed = false;     // the value or key was there before the step
    bool keyExisted = false;  // the value's key was there (Value)
    uint32_t type = 0;     // the previous value's type and bytes (Value, existed)
    std::vector<uint8_t> data;  // also the previous descriptor (Security)
    // The bytes are as the W functions store them (texts in UTF-16); false
    // only for records of the first layout, read and written with the A
    // functions.
    bool wideData = true;
    // CurrentUser: the user whose key it is, as a SID string ("S-1-5-21-...").
    std::string userSid;
    // File, Folder, MovedFolder, Security
    std::wstring path;
    std::wstring backup;
    std::wstring temporary;

    bool operator==(const UndoRecord&) const = default;
};

// The name under which a replaced file or a removed folder waits, in its own
// folder, until the completion has succeeded or been undone: a rename, so it
// takes no extra space and no copy.
// "C:\Kelo\Kelo.exe" waits as "C:\Kelo\~Kelo.exe.0123abcd.undo": "~" in
// front, as the temporary copies, and a suffix of its own, so the two never
// meet.  The tag (eight hex digits) is the run's: a backup that an earlier
// run could not delete (its program was still running) keeps its own name
// until the restart that deletes it, and a later run neither takes that
// name for its own backup nor has its backup deleted by that restart.  The
// caller picks a tag whose name is not there.
// Paths in the system's code page are converted first: in a double-byte
// code page a backslash byte may be the second half of a character.
std::wstring BackupName(const std::wstring& path, uint32_t tag);

// The backups of replaced files that wait inside `folder` (with its final
// backslash; letters compared without case, as Windows does): a replaced
// link elsewhere (the desktop, the Start menu) is none of them.
std::vector<std::wstring> BackupsInFolder(const std::vector<UndoRecord>& records, const std::wstring& folder);

// Bytes of one record as the journal keeps them, and back.  The reader takes
// bytes that come from outside the program: anything that is not exactly a
// record of this layout gives nothing.
std::vector<uint8_t> EncodeUndoRecord(const UndoRecord& record);
[[nodiscard]] bool DecodeUndoRecord(const uint8_t* data, std::size_t size, UndoRecord& record);

}  // namespace kelo::system
