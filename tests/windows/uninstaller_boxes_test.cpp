#include "uninstaller/uninstall_boxes.h"

#include <gtest/gtest.h>

namespace kelo::uninstaller {
namespace {

TEST(UninstallerText, DecodedWithItsOwnCodePageWhateverTheSystems) {
    EXPECT_EQ(Decode({"\x83\x50\x83\x8D", 932}), L"\u30B1\u30ED");
    EXPECT_EQ(Decode({"\xCA\xE5\xEB\xEE", 1251}), L"\u041A\u0435\u043B\u043E");
    EXPECT_EQ(Decode({"\xC8\xE8", 1250}), L"\u010C\u010D");
    EXPECT_EQ(Decode({"\xC8\xE8", 1252}), L"\u00C8\u00E8");
    EXPECT_EQ(Decode({"", 932}), L"");
    // A code page that Windows lacks, and none at all: the system's.
    EXPECT_EQ(Decode({"Kelo", 77777}), L"Kelo");
    EXPECT_EQ(Decode({"Kelo", 0}), L"Kelo");
}

}  // namespace
}  // namespace kelo::uninstaller
