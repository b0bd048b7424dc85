// What undoes one step of the completion, recorded before the step acts.
//
// Every undo is safe to repeat: it looks at what is there and puts back
// what the record says was there, so a rollback cut off half way (a power
// cut, a killed process) can simply be run again by the next start.
//
//   Value        a registry value: its previous type and data, or that it
//                was absent (the undo deletes it then); and, when its key
//                was absent too, the key goes as Key below.
//   Key          a registry key that the step may create: when it was
//                absent before, the undo removes it, but only while it holds
//                no value and no subkey (anything in it is someone's).
//   File         a file that the step replaces or makes: a replaced file
//                was renamed to `backup` in the same folder, and the undo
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
    // File, Folder, MovedFolder, Security
    std::wstring path;
    std::wstring backup;
    std::wstring temporary;

    bool operator==(const UndoRecord&) const = default;
};

// The name under which a replaced file or a removed folder waits, in its own
// folder, until the completion has succeeded or been undone: a rename, so it
// takes no extra space and no copy.
// "C:\Kelo\Kelo.exe" waits as "C:\Kelo\~Kelo.exe.undo": "~" in front, as
// the temporary copies, and a suffix of its own, so the two never meet.
// Paths in the system's code page are converted first: in a double-byte
// code page a backslash byte may be the second half of a character.
std::wstring BackupName(const std::wstring& path);

// Bytes of one record as the journal keeps them, and back.  The reader takes
// bytes that come from outside the program: anything that is not exactly a
// record of this layout gives nothing.
std::vector<uint8_t> EncodeUndoRecord(const UndoRecord& record);
[[nodiscard]] bool DecodeUndoRecord(const uint8_t* data, std::size_t size, UndoRecord& record);

}  // namespace kelo::system
