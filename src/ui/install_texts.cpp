/*
 * Builds the setup's built-in texts by TextId through product::BuiltInText, filling in paths,
 * names and versions. The question and the list caption pick one language by russianUI. The
 * failure messages return both languages, and the message-box code chooses between them.
 */
#include "ui/install_texts.h"

namespace kelo::ui {

using product::BuiltInText;
using product::TextId;

Question OlderFileQuestion(bool russianUI, const std::wstring& target, const std::wstring& installed,
                           const std::wstring& fresh) {
    // The question's text is filled in the order target, installed version, new version.
    return {BuiltInText(TextId::OlderFileCaption, russianUI),
            BuiltInText(TextId::OlderFileQuestion, russianUI, {target, installed, fresh})};
}

std::wstring BuiltInListCaption(bool russianUI, const std::wstring& displayName,
                                const std::wstring& englishName, const std::wstring& version) {
    // A Russian caption names the product by displayName and an English one by englishName; the
    // version comes second in both.
    return BuiltInText(TextId::ListCaption, russianUI, {russianUI ? displayName : englishName, version});
}

product::BilingualText CantInstallFile(const std::wstring& what) {
    return BuiltInText(TextId::CantInstallFile, {what});
}

product::BilingualText CantCreateFolder(const std::wstring& folder) {
    return BuiltInText(TextId::CantCreateFolder, {folder});
}

product::BilingualText CantProtectFolder(const std::wstring& folder) {
    return BuiltInText(TextId::CantProtectFolder, {folder});
}

}  // namespace kelo::ui
