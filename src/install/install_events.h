// What the file installer tells, and asks, whoever runs it.  The installer
// itself shows nothing: the progress, the older-file question and the
// failure messages are the caller's (the setup shows them in its progress
// window and its message boxes).  A failure is told as a fact, with the
// Windows error code that came with it; the words are the caller's.
#pragma once

#include "install/versions.h"
#include "product/builtin_texts.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelo::install {

// What the installer was doing when it failed.
enum class FileAction {
    Write,         // creating or writing a file, or the "~" copy beside it
    Replace,       // moving the installed file aside, or the copy into its place
    Delete,        // removing whatever held the "~" copy's name
    CreateFolder,  // making the language folder
    CheckDigest,   // the payload's bytes: missing, or not as the build recorded them
    Appear,        // a file written or kept that is not at its target afterwards
    ReadModule,    // an installed language module read for its version
};

// One failure as it happened.
struct FileFailure {
    FileAction action = FileAction::Write;
    // The file being installed (not its "~" copy or backup) or the folder,
    // in the system's code page; for Appear, the item as its list names it
    // (codes.lng is installed as !codes.lng).
    std::string path;
    // GetLastError's code (a DWORD) for the call that failed.  Where no
    // call failed, the code that says what was found: 1814
    // (ERROR_RESOURCE_NAME_NOT_FOUND) for a resource the module lacks, 23
    // (ERROR_CRC) for bytes that do not match their digest, 13
    // (ERROR_INVALID_DATA) for a module without a version, 2
    // (ERROR_FILE_NOT_FOUND) for a target that never appeared.
    std::uint32_t error = 0;
};

class InstallEvents {
public:
    virtual ~InstallEvents() = default;

    // A list of `count` items begins (count > 0).
    virtual void ListStarted(std::size_t count) = 0;
    // The item whose target is `target` is about to be written.
    virtual void ItemStarted(const std::string& target) = 0;
    // `done` items of the list are through.
    virtual void ItemDone(std::size_t done) = 0;
    // Every item of the list has been through.
    virtual void ListEnded() = 0;

    // An older file would replace the newer installed `target`: true to
    // replace it.  Whatever shows progress makes way for the question.
    virtual bool ConfirmOlderFile(const std::string& target, const OlderCheck& check) = 0;
    // The question has been answered and the file written or kept: progress
    // may show again.
    virtual void QuestionAnswered() = 0;

    // Something could not be done; the user is told once.
    virtual void Failed(const FileFailure& failure) = 0;
};

}  // namespace kelo::install
