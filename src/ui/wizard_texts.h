// The texts of the wizard and where each comes from in the language module.
//
// TextSource is the wizard's view of the language lookups (GetText,
// GetTextBlock, FormatText, FormatTextBlock); ModuleTexts() is the one that
// reads the current language module.  ComposeWizardTexts fetches every text
// that the form sets when it is created, in the order the form sets them.
#pragma once

#include <string>
#include <vector>

namespace kelo::ui {

class TextSource {
public:
    virtual ~TextSource() = default;
    virtual std::string Text(const std::string& key) = 0;
    virtual std::string Block(const std::string& key, bool skipFirstLine) = 0;
    virtual std::string FormatText(const std::string& key, const std::vector<std::string>& args) = 0;
    virtual std::string FormatBlock(const std::string& key, const std::vector<std::string>& args,
                                    bool skipFirstLine) = 0;
};

// The current language module, through kelo::lang.
TextSource& ModuleTexts();

struct WizardTexts {
    std::string caption;           // form caption and the application's title
    std::string title;             // TitleLabel
    std::string preLicence;        // PreLicenceLabel
    std::string licence;           // LicenceMemo
    std::string licenceCheck;      // LicenceCheckBox
    std::string options;           // AdvancedGroupBox
    std::string folderLabel;       // label of PathLabeledEdit
    std::string pathHint;          // hint of PathLabeledEdit
    std::string desktopShortcut;   // DesktopIconCheckBox
    std::string runAfterInstall;   // RunCheckBox
    std::string cancel;            // CancelBitBtn
    std::string next;              // NextBitBtn
};

// The title is the first line of "prelicence" with %1 = the product name and
// version and %2 = the product description (with %1 = version); the label
// below it gets the other lines of the same entry.
WizardTexts ComposeWizardTexts(TextSource& texts, const std::string& version);

// Texts that the form looks up when they are needed.
inline constexpr const char kFolderKey[] = "kelofolder";     // browser title (block)
inline constexpr const char kPathDemandKey[] = "pathdemand";  // product-word warning
inline constexpr const char kBadFolderKey[] = "badfolder";    // folder cannot be made

}  // namespace kelo::ui
