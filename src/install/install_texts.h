// The installer's built-in texts while files are written: the older-file
// question, the progress window's caption and the failure messages, each in
// English and in Russian (Windows-1251).  Texts from a loaded language
// module are looked up by the callers instead.
#pragma once

#include <string>

namespace kelo::install {

struct BilingualText {
    std::string english;
    std::string russian;
};

// Caption and text of the question asked before an older file replaces a
// newer installed one; `installed` and `fresh` are the two versions as text.
struct Question {
    std::string caption;
    std::string text;
};
Question OlderFileQuestion(bool russianUI, const std::string& target, const std::string& installed,
                           const std::string& fresh);

// The progress window's caption for a list when no language module is loaded.
std::string BuiltInListCaption(bool russianUI, const std::string& displayName,
                               const std::string& englishName, const std::string& version);

// "Can't install file " + what (a full path, or a file name and extension).
BilingualText CantInstallFile(const std::string& what);
// A folder could not be created; `folder` ends in a backslash.
BilingualText CantCreateFolder(const std::string& folder);

}  // namespace kelo::install
