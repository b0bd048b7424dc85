// The texts of the wizard and where each comes from in the language module.
//
// TextSource is the wizard's view of the language lookups; LanguageTexts
// (module_texts.h) is the one that reads the language module.  Texts are Unicode, decoded from the
// code page of the module they come from.  ComposeWizardTexts fetches every text
// that the form sets when it is created, in the order the form sets them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kelo::ui {

class TextSource {
public:
    virtual ~TextSource() = default;
    virtual std::wstring Text(const std::string& key) = 0;
    virtual std::wstring Block(const std::string& key, bool skipFirstLine) = 0;
    virtual std::wstring FormatText(const std::string& key, const std::vector<std::wstring>& args) = 0;
    virtual std::wstring FormatBlock(const std::string& key, const std::vector<std::wstring>& args,
                                     bool skipFirstLine) = 0;
};

struct WizardTexts {
    std::wstring caption;          // form caption and the application's title
    std::wstring title;            // titleLabel
    std::wstring preLicence;       // preLicenceLabel
    std::wstring licence;          // licenceMemo
    std::wstring licenceCheck;     // licenceCheckBox
    std::wstring options;          // advancedGroupBox
    std::wstring folderLabel;      // label of pathLabeledEdit
    std::wstring pathHint;         // hint of pathLabeledEdit
    std::wstring desktopShortcut;  // desktopIconCheckBox
    std::wstring runAfterInstall;  // runCheckBox
    std::wstring cancel;           // cancelBitBtn
    std::wstring next;             // nextBitBtn
};

// The title is the first line of "prelicence" with %1 = the product name and
// version and %2 = the product description (with %1 = version); the label
// below it gets the other lines of the same entry.
// The texts arrive decoded (from the module's own code page); the version is
// ASCII.
WizardTexts ComposeWizardTexts(TextSource& texts, const std::wstring& version);

// Texts that the form looks up when they are needed.
inline constexpr const char kFolderKey[] = "kelofolder";     // browser title (block)
inline constexpr const char kPathDemandKey[] = "pathdemand";  // product-word warning
inline constexpr const char kBadFolderKey[] = "badfolder";    // folder cannot be made
inline constexpr const char kPathTooLongKey[] = "pathtoolong";  // no room in the path
inline constexpr const char kDiskSpaceKey[] = "diskspace";      // no room on the drive
inline constexpr const char kOpenFolderKey[] = "openfolder";    // others may change the way
inline constexpr const char kNoPermissionsKey[] = "nopermissions";  // a drive without permissions

// The refusal of a folder whose path leaves no room for the program's files:
// %1 = the folder as typed, %2 = the longest folder path that fits.
std::wstring PathTooLongText(TextSource& texts, const std::wstring& folder, std::size_t longestFolder);
// The refusal of a drive without room for the files: %1 = the drive, %2 and
// %3 = the space needed and the free space, written so that they read apart.
std::wstring DiskSpaceText(TextSource& texts, const std::wstring& volume, uint64_t needed,
                           uint64_t freeBytes);
// The refusal of a folder on a way that others than administrators may
// change: %1 = the folder as typed, %2 = the folder that they may change,
// %3 = the folder proposed instead.
std::wstring OpenFolderText(TextSource& texts, const std::wstring& folder, const std::wstring& openFolder,
                            const std::wstring& defaultFolder);
// The refusal of a folder on a drive that keeps no permissions: %1 = the
// folder as typed, %2 = the folder proposed instead.
std::wstring NoPermissionsText(TextSource& texts, const std::wstring& folder, const std::wstring& defaultFolder);

}  // namespace kelo::ui
