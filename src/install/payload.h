// File lists and the payload resources behind their items.
//
// A file list is one string of items, each followed by ";" (the last one
// too): "a.exe;b.dll;" holds two items, and text after the last ";" is never
// installed.  Every item names one resource of the installer's own module:
// the type is the file's extension and the name the file name without it
// (Windows looks both up without regard to case), in the Russian language.
// The target is the install folder + the item, language modules going into
// its "language\" folder, and an item with a "\" being a full path already.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelo::install {

inline constexpr unsigned short kPayloadLanguage = 0x0419;  // Russian (1049)
inline constexpr char kLanguageFolder[] = "language\\";

struct PayloadItem {
    std::string name;    // resource name: the file name without its extension
    std::string type;    // resource type: the extension without its dot, as written
    std::string target;  // full path that the file is written to
};

// Number of items: the number of ";" in the list.
std::size_t CountItems(std::string_view list);
// The text before the first ";" (the whole list when there is none).
std::string FrontItem(std::string_view list);
// Removes the first item and its ";"; a list without ";" is left alone.
void DropFrontItem(std::string& list);
// True when the list holds a language module (".lng;", case-sensitive),
// so the language folder must exist before it is installed.
bool ListHasLanguageModules(std::string_view list);

// Resource name, type and target of one item; installDir ends in "\".
// Only the exact type "lng" goes to the language folder, and "codes" in a
// module's file name becomes "!codes" there ("codes.lng" is written as
// "language\!codes.lng"), which keeps the locale table out of the language
// choice and out of version comparison.
PayloadItem ItemTarget(const std::string& item, const std::string& installDir);

}  // namespace kelo::install
