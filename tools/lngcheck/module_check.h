// The translators' check of one language module file: everything that would
// make the installer or the uninstaller fail or show a wrong or empty text,
// each problem in a
// sentence a translator can act on.
//
//  - a missing or empty identity entry (LangVer, LangName, LangCode,
//    LangCharSet, ProgName);
//  - a LangVer, LangCharSet or LangCode value that is not a whole number;
//  - a missing or empty installer or uninstaller entry (an indented key line
//    is named);
//  - a placeholder that the entry does not take, or one that is never
//    replaced because a lower number is missing;
//  - a key line whose key is not plain ASCII, naming the key that it would
//    be but for a look-alike letter;
//  - a byte-order mark, and bytes that do not decode in the module's code
//    page (see code_pages.h), or a code page that cannot be told.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kelo::lngcheck {

struct Problem {
    int line = 0;  // 1-based line of the file, 0 when it concerns no one line
    std::string text;
};

std::vector<Problem> CheckModule(std::string_view bytes);

}  // namespace kelo::lngcheck
