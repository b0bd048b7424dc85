#include "ui/folder_browser_flags.h"

#include <gtest/gtest.h>

namespace kelo::ui {
namespace {

TEST(BrowseFlags, EachSwitchAddsItsFlag) {
    struct Case {
        bool editBox, files, newFolder;
        uint32_t flags;
    };
    const Case cases[] = {
        {false, false, true, 0x41},  // the wizard's call
        {true, false, true, 0x51},
        {false, true, true, 0x4041},
        {false, false, false, 0x241},
        {true, true, false, 0x4251},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BrowseFlags(c.editBox, c.files, c.newFolder), c.flags)
            << c.editBox << c.files << c.newFolder;
}

}  // namespace
}  // namespace kelo::ui
