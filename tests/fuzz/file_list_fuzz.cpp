// Fuzz target: a file list and an install folder through the rules that turn
// each item into a resource and a target path, and the temporary name of the
// target.  The input is the folder, a NUL byte, then the list.
#include "fuzz_check.h"
#include "platform/path_helpers.h"
#include "install/payload.h"

#include <string>

using namespace kelo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input = fuzz::AsText(data, size);
    std::string folder(fuzz::TakeUntil(input, '\0'));
    platform::AddBackslash(folder);
    FUZZ_CHECK(folder.empty() || folder.back() == '\\');
    FUZZ_CHECK(platform::StripBackslash(folder).size() + (folder.empty() ? 0 : 1) == folder.size());

    std::string list(input);
    const size_t count = install::CountItems(list);
    install::ListHasLanguageModules(list);
    for (size_t k = 0; k < count; ++k) {
        const std::string item = install::FrontItem(list);
        FUZZ_CHECK(item.find(';') == std::string::npos);
        const install::PayloadItem p = install::ItemTarget(item, folder);
        // The item's file name is the resource's name and type, and ends the
        // target (with "!" before "codes" for a language module).
        const std::string fileName = item.substr(item.rfind('\\') + 1);
        const bool dotted = fileName.find('.') != std::string::npos;
        FUZZ_CHECK((dotted ? p.name + "." + p.type : p.name) == fileName);
        if (p.type == "lng") {
            FUZZ_CHECK(p.target.starts_with(folder + install::kLanguageFolder));
            FUZZ_CHECK(p.target.size() == folder.size() + 9 + item.size() +
                                              (fileName.find("codes") != std::string::npos));
        } else {
            FUZZ_CHECK(p.target.ends_with(item));
        }
        const std::string temporary = platform::TildeName(p.target);
        FUZZ_CHECK(temporary.size() == p.target.size() + 1);
        FUZZ_CHECK(temporary.find('~') != std::string::npos);

        const size_t before = list.size();
        install::DropFrontItem(list);
        FUZZ_CHECK(list.size() == before - item.size() - 1);
    }
    // What follows the last ";" is never an item.
    FUZZ_CHECK(install::CountItems(list) == 0);
    FUZZ_CHECK(install::FrontItem(list) == list);
    return 0;
}
