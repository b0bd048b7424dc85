// The wizard's decisions, kept apart from its window: the two steps as data,
// what Next does on each, and the rules for the destination folder.
//
// Pure: no windows.h, no file system.  The Win32 side (setup_form_win.cpp)
// asks these and carries out the answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelo::ui {

// What the form shows on one step.  The agreement step shows the label above
// the agreement; the options step hides it, lets the title take its room and
// shows the options group over the agreement's area.
struct WizardStep {
    bool preLicenceVisible;
    int titleHeight;
    bool optionsVisible;
};

inline constexpr int kTitleHeight = 17;
inline constexpr int kPreLicenceHeight = 41;
inline constexpr WizardStep kAgreementStep{true, kTitleHeight, false};
inline constexpr WizardStep kOptionsStep{false, kTitleHeight + kPreLicenceHeight, true};

// Next on the agreement step only moves on; on the options step it takes the
// destination folder.  The step is told by whether the options are showing.
enum class NextAction { ShowOptions, ConfirmFolder };
NextAction NextActionFor(bool optionsVisible);

// The product word that every destination must contain somewhere (drive and
// parent folders count), compared in lower case.
inline constexpr const char kProductWord[] = "kelo";

enum class FolderVerdict {
    Acceptable,          // may be used if it exists or can be created
    MissingProductWord,  // the "pathdemand" warning
    NotAFullPath,        // the "badfolder" warning: no drive or network share
};

// Judges a destination as typed (after the trailing backslash was added).
// The product word is looked for first, so a relative path without it gets
// the product-word warning.  A path must be fully qualified ("X:\..." or
// "\\server\share\..."): a relative one would be made below whatever folder
// the installer was started from and be registered as such.
FolderVerdict JudgeDestination(const std::string& folder);

// True for "X:\..." with a drive letter, and for "\\server\share\...".
bool IsFullyQualifiedFolder(const std::string& folder);

// What the setup found out about an acceptable destination before anything
// is written into it: whether the longest path that installing there writes
// fits Windows' limit, whether only administrators can change the folders
// on the way to it, whether its drive keeps permissions at all, and whether
// its drive has room for the files.
struct DestinationCheck {
    enum class Verdict { Fits, PathTooLong, OpenToUsers, NoPermissions, TooLittleSpace };
    Verdict verdict = Verdict::Fits;
    std::size_t longestFolder = 0;  // PathTooLong: the longest folder path that fits
    std::string volume;             // TooLittleSpace: the drive or share, system code page
    uint64_t needed = 0;            // TooLittleSpace: bytes
    uint64_t free = 0;
    std::string openFolder;     // OpenToUsers: the folder on the way that others may change
    std::string defaultFolder;  // OpenToUsers, NoPermissions: the folder proposed instead
};

}  // namespace kelo::ui
