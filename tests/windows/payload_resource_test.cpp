#include "install/payload_resource.h"

#include "product/product.h"
#include "install/payload.h"
#include "install_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace kelo::install {
namespace {

using namespace kelo::testing;

// The build's table (made with gzip's CRC-32) and the installer's own CRC-32
// agree on every resource the installer carries, and the bytes are the
// payload files as the build made them.
TEST(PayloadResource, EveryCarriedFileIsIntact) {
    const std::string all =
        std::string(product::kInstalledFileList) + product::kServiceFileItem + product::kLanguageFileList;
    int checked = 0;
    for (std::string rest = all; CountItems(rest) > 0; DropFrontItem(rest), ++checked) {
        const std::string file = FrontItem(rest);
        SCOPED_TRACE(file);
        const PayloadItem item = ItemTarget(file, "C:\\");
        const auto bytes = FindPayload(item.name, item.type);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(std::string(bytes->data, bytes->size), ReadAll(PayloadFile(file)));
        EXPECT_TRUE(IsIntact(item.name, item.type, *bytes));
    }
    EXPECT_EQ(checked, 29);
}

// One changed byte anywhere, a lost or an added byte, or bytes under a name
// that the table does not hold: none of it would be installed.
TEST(PayloadResource, ChangedBytesAndUnknownNamesAreNotIntact) {
    const auto found = FindPayload("soundon", "exe");
    ASSERT_TRUE(found.has_value());
    const std::string original(found->data, found->size);
    ASSERT_GT(original.size(), 1000u);

    for (std::size_t at : {std::size_t{0}, original.size() / 2, original.size() - 1}) {
        std::string damaged = original;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
        EXPECT_FALSE(IsIntact("soundon", "exe", {damaged.data(), damaged.size()})) << at;
    }
    EXPECT_FALSE(IsIntact("soundon", "exe", {original.data(), original.size() - 1}));
    const std::string longer = original + '\0';
    EXPECT_FALSE(IsIntact("soundon", "exe", {longer.data(), longer.size()}));
    EXPECT_FALSE(IsIntact("soundoff", "exe", {original.data(), original.size()}));
    EXPECT_FALSE(IsIntact("soundon", "dll", {original.data(), original.size()}));
    EXPECT_TRUE(IsIntact("SOUNDON", "EXE", {original.data(), original.size()}));
}

}  // namespace
}  // namespace kelo::install
