// The setup's built-in texts while files are written: the older-file
// question, the progress window's caption and the failure messages, each in
// English and in Russian (product/builtin_texts.h), with the paths and
// versions put in.  Texts from a loaded language module are looked up by the
// callers instead.
#pragma once

#include "product/builtin_texts.h"

#include <string>

namespace kelo::ui {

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
product::BilingualText CantInstallFile(const std::wstring& what);
// A folder could not be created; `folder` ends in a backslash.
product::BilingualText CantCreateFolder(const std::wstring& folder);
// The install folder could not be closed to other users' changes;
// `folder` ends in a backslash.
product::BilingualText CantProtectFolder(const std::wstring& folder);

}  // namespace kelo::ui
