// The texts built into the setup and the uninstaller, each in English and in
// Russian, for when no language module speaks: before one is loaded, when
// the modules are missing or damaged, or when a module lacks the entry.
// "%1", "%2"... stand for what the caller puts in (a path, a name).
//
// They are Unicode and reach the user through the W functions; only where a
// text meets a module's bytes is its Windows-1251 form made
// (product/windows_1251.h).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelo::product {

// An English text and the Russian one that says the same.
struct BilingualText {
    std::wstring english;
    std::wstring russian;
};

enum class TextId : uint8_t {
    ProductName,           // the product's name in each language
    Publisher,             // the uninstall entry's publisher
    NoRegistryAccess,      // the system folders cannot be read
    NoInstallRights,       // the user may not install programs
    CantCreateFolder,      // %1: the folder, with its backslash
    CantProtectFolder,     // %1: the install folder, with its backslash
    CantInstallFile,       // %1: a full path, or a file name and extension
    OlderFileCaption,      // the older-file question's caption
    OlderFileQuestion,     // %1: the file, %2: the installed version, %3: the new one
    ListCaption,           // the progress window's caption; %1: the name, %2: the version
    MissingModule,         // %1: the language module's file name
    ModuleContainsErrors,  // %1: the language module's file name
    UnreadableModule,      // %1: the language module's file name or path
    StartupFailed,         // the user's Startup link cannot be handled
    NoLinkFolder,          // links left out: Windows named no Start-menu or desktop folder
    UserGroupsUnreadable,  // the user's Start-menu folder is named but cannot be read
    InstallRolledBack,     // %1: the name, %2: what could not be written; an earlier installation kept
    InstallNotChanged,     // the same, with no earlier installation
    UndoIncomplete,        // the same, with something left for the next start to undo
    InterruptedUndone,     // %1: the name; told at the start
    InterruptedNotUndone,  // %1: the name
    JournalUnreadable,     // %1: the name
    UninstallQuestion,     // %1: the name, %2: the folder
    UninstallBusy,         // %1: the files in use, one per line, %2: the name
    UninstallDone,         // %1: the name
    UninstallLeft,         // %1: the files left, one per line
    UninstallKept,         // %1: the folder
    UninstallUsage,        // %1: the name
    UninstallInterrupted,  // %1: the name
    SetupRunning,          // %1: the name; another run holds the lock
    RunLockTaken,          // %1: the name; the lock's name was made by another program
    RunLockFailed,         // %1: the name, %2: the Windows error code
    FilesHeld,             // %1: the name, %2: the files in use, one per line
    UninstallSetupRunning, // %1: the name
    Count                  // not a text: the number of ids
};

struct BuiltInEntry {
    TextId id;
    // The language module's entry that says the same and is shown instead
    // where a module holds it; "" when the text is the built-in one only.
    const char* moduleKey;
    const wchar_t* english;
    const wchar_t* russian;
};

// Every built-in text, one entry per id.
std::span<const BuiltInEntry> BuiltInTexts();

const BuiltInEntry& BuiltInEntryOf(TextId id);

// The text in both languages, with "%1", "%2"... replaced by `args` in one
// pass: what is put in is taken as it stands, even where it holds a "%2"
// itself (a folder may be named so).  A placeholder without an argument
// becomes empty.
BilingualText BuiltInText(TextId id, const std::vector<std::wstring>& args = {});
// One language's text, with that language's arguments (the product's name
// differs between the two).
std::wstring BuiltInText(TextId id, bool russianUI, const std::vector<std::wstring>& args = {});

}  // namespace kelo::product
