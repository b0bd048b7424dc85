// The setup's built-in texts while files are written: the older-file
// question, the progress window's caption and the failure messages, each in
// English and in Russian.  They are Unicode, like the paths and versions put
// into them, so that neither depends on the system's code page.  Texts from
// a loaded language module are looked up by the callers instead.
#pragma once

#include <string>

namespace kelo::ui {

struct BilingualText {
    std::wstring english;
    std::wstring russian;
};

// Caption and text of the question asked before an older file replaces a
// newer installed one; `installed` and `fresh` are the two versions as text.
struct Question {
    std::wstring caption;
    std::wstring text;
};
Question OlderFileQuestion(bool russianUI, const std::wstring& target, const std::wstring& installed,
                           const std::wstring& fresh);

// The progress window's caption for a list when no language module is loaded.
std::wstring BuiltInListCaption(bool russianUI, const std::wstring& displayName,
                                const std::wstring& englishName, const std::wstring& version);

// "Can't install file " + what (a full path, or a file name and extension).
BilingualText CantInstallFile(const std::wstring& what);
// A folder could not be created; `folder` ends in a backslash.
BilingualText CantCreateFolder(const std::wstring& folder);
// The install folder could not be closed to other users' changes;
// `folder` ends in a backslash.
BilingualText CantProtectFolder(const std::wstring& folder);

}  // namespace kelo::ui
