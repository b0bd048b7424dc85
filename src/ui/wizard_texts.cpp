/*
 * Turns language-module lookups into the wizard's texts: ComposeWizardTexts fills every form text
 * at once, and each refusal helper hands its values, in placeholder order, to one block entry.
 */
#include "ui/wizard_texts.h"

#include "ui/size_text.h"

namespace kelo::ui {

WizardTexts ComposeWizardTexts(TextSource& texts, const std::wstring& version) {
    WizardTexts t;
    t.caption = texts.Text("progname");
    // The version is the description's argument, and the result is the title's second argument, so
    // the version can show up twice in the title.
    const std::wstring description = texts.FormatBlock("progdescr0", {version}, false);
    t.title = texts.FormatText("prelicence", {texts.Text("progname") + L" " + version, description});
    // The same entry as the title, with its first line skipped, because that line is the title's.
    t.preLicence = texts.Block("prelicence", true);
    t.licence = texts.Block("licencetext", false);
    t.licenceCheck = texts.Text("postlicence");
    t.options = texts.Text("installoptions");
    t.folderLabel = texts.Text("kelofolder");
    t.pathHint = texts.Block(kPathDemandKey, false);
    t.desktopShortcut = texts.Text("desktopshortcut");
    t.runAfterInstall = texts.Text("runafterinstall");
    t.cancel = texts.Text("cancel");
    t.next = texts.Text("next");
    return t;
}

std::wstring PathTooLongText(TextSource& texts, const std::wstring& folder, std::size_t longestFolder) {
    return texts.FormatBlock(kPathTooLongKey, {folder, std::to_wstring(longestFolder)}, false);
}

std::wstring DiskSpaceText(TextSource& texts, const std::wstring& volume, uint64_t needed,
                           uint64_t freeBytes) {
    // Formatted as a pair, so that two different byte counts never read alike in the message.
    const auto [neededText, freeText] = FormatSizesApart(needed, freeBytes);
    return texts.FormatBlock(kDiskSpaceKey, {volume, neededText, freeText}, false);
}

std::wstring OpenFolderText(TextSource& texts, const std::wstring& folder, const std::wstring& openFolder,
                            const std::wstring& defaultFolder) {
    return texts.FormatBlock(kOpenFolderKey, {folder, openFolder, defaultFolder}, false);
}

std::wstring NoPermissionsText(TextSource& texts, const std::wstring& folder, const std::wstring& defaultFolder) {
    return texts.FormatBlock(kNoPermissionsKey, {folder, defaultFolder}, false);
}

}  // namespace kelo::ui
