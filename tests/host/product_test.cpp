#include "product/product.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <algorithm>
#include <string>

namespace kelo::product {
namespace {

TEST(RussianUiLocale, TheSevenLocalesOnly) {
    for (uint32_t lcid : {1026u, 1049u, 1058u, 1059u, 1087u, 1092u, 2073u})
        EXPECT_TRUE(IsRussianUiLocale(lcid)) << lcid;
    for (uint32_t lcid : {0u, 1033u, 1031u, 1048u, 3098u, 0x10419u, 1049u + 0x10000u})
        EXPECT_FALSE(IsRussianUiLocale(lcid)) << lcid;
}

// The built-in Russian name, decoded by the C library as Windows-1251,
// reads "Кело" (and was not written in another Cyrillic code page).
TEST(ProductConstants, RussianNameReadsKeloInWindows1251) {
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string in = kDisplayNameRu;
    std::string out(4 * in.size(), '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    const size_t converted = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    ASSERT_NE(converted, static_cast<size_t>(-1));
    out.resize(out.size() - outLeft);
    EXPECT_EQ(out, "\u041A\u0435\u043B\u043E");  // К е л о
}

TEST(ProductConstants, LanguageListHoldsTheSeventeenFiles) {
    std::string list = kLanguageFileList;
    EXPECT_EQ(std::count(list.begin(), list.end(), ';'), 17);
    EXPECT_EQ(list.rfind("codes.lng;", 0), 0u);
    EXPECT_EQ(list.back(), ';');
}

}  // namespace
}  // namespace kelo::product
