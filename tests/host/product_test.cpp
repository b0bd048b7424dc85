/*
 * Checks two product constants: which Windows locale IDs select the Russian interface, and the
 * shape of the language file list.
 */
#include "product/product.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kelo::product {
namespace {

TEST(RussianUiLocale, TheSevenLocalesOnly) {
    for (uint32_t lcid : {1026u, 1049u, 1058u, 1059u, 1087u, 1092u, 2073u})
        EXPECT_TRUE(IsRussianUiLocale(lcid)) << lcid;
    // 0x10419 is 1049 with a bit above 0xFFFF set, so the whole value is compared, not its low
    // word.
    for (uint32_t lcid : {0u, 1033u, 1031u, 1048u, 3098u, 0x10419u, 1049u + 0x10000u})
        EXPECT_FALSE(IsRussianUiLocale(lcid)) << lcid;
}

TEST(ProductConstants, LanguageListHoldsTheSeventeenFiles) {
    std::string list = kLanguageFileList;
    EXPECT_EQ(std::count(list.begin(), list.end(), ';'), 17);
    EXPECT_EQ(list.rfind("codes.lng;", 0), 0u);
    EXPECT_EQ(list.back(), ';');
}

}  // namespace
}  // namespace kelo::product
