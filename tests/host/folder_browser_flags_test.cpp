/*
 * Checks BrowseFlags, which turns BrowseOptions into the folder browser's flag mask.
 */
#include "ui/folder_browser_flags.h"

#include <gtest/gtest.h>

namespace kelo::ui {
namespace {

TEST(BrowseFlags, EachOptionAddsItsFlag) {
    struct Case {
        BrowseOptions options;
        uint32_t flags;
    };
    // From the cases: 0x41 is in every mask, showEditBox adds 0x10, includeFiles adds 0x4000, and
    // leaving allowNewFolder false adds 0x200.
    const Case cases[] = {
        {{.allowNewFolder = true}, 0x41},  // the wizard's call
        {{.showEditBox = true, .allowNewFolder = true}, 0x51},
        {{.includeFiles = true, .allowNewFolder = true}, 0x4041},
        {{}, 0x241},
        {{.showEditBox = true, .includeFiles = true}, 0x4251},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowseFlags(c.options), c.flags)
            << c.options.showEditBox << c.options.includeFiles << c.options.allowNewFolder;
}

}  // namespace
}  // namespace kelo::ui
