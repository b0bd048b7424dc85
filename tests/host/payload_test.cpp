/*
 * Tests the semicolon-terminated file lists that drive installation, and how one list item maps to
 * its name, type and target path. CountItems, FrontItem and DropFrontItem work as a consumer loop:
 * the count is taken once, then the front item is read and dropped that many times. ItemTarget
 * splits an item at its last dot. It puts lower-case .lng items under a language folder and marks
 * the codes module's file name with a '!'.
 */
#include "install/payload.h"

#include "product/product.h"

#include <gtest/gtest.h>

namespace kelo::install {
namespace {

// Every helper runs on the same input. CountItems counts only items closed by a semicolon, while
// FrontItem still returns an unterminated tail such as "a.exe".
TEST(FileList, ItemsAreCountedAndTakenByTheirSemicolons) {
    struct Case {
        const char* list;
        std::size_t count;
        const char* front;
        const char* afterDrop;
    } cases[] = {
        {"", 0, "", ""},
        {"a.exe", 0, "a.exe", "a.exe"},           // no ";": nothing to install
        {"a.exe;b.exe", 1, "a.exe", "b.exe"},     // b.exe is never installed
        {"a.exe;b.dll;", 2, "a.exe", "b.dll;"},
        {";x;", 2, "", "x;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(CountItems(c.list), c.count);
        EXPECT_EQ(FrontItem(c.list), c.front);
        std::string list = c.list;
        // DropFrontItem removes up to and including the first semicolon. With none, as for
        // "a.exe", the string is left unchanged.
        DropFrontItem(list);
        EXPECT_EQ(list, c.afterDrop);
    }
}

// The count is taken once, before the loop. Ending with an empty string shows that the constant's
// last item is closed by a semicolon and leaves no unterminated tail.
TEST(FileList, ConsumingTheProgramListVisitsElevenItemsAndEmptiesIt) {
    std::string list = product::kInstalledFileList;
    std::vector<std::string> seen;
    for (std::size_t n = CountItems(list); n > 0; --n) {
        seen.push_back(FrontItem(list));
        DropFrontItem(list);
    }
    EXPECT_EQ(seen.size(), 11u);
    EXPECT_EQ(seen.front(), "bass.dll");
    EXPECT_EQ(seen.back(), "kenb.3bs");
    EXPECT_EQ(list, "");
}

// Only items that end in ";" and have a lower-case ".lng" count, so the upper-case and
// unterminated forms give false. The program list itself holds no such item.
TEST(FileList, OnlyLowerCaseLngItemsNeedTheLanguageFolder) {
    EXPECT_TRUE(ListHasLanguageModules("codes.lng;polish.lng;"));
    EXPECT_TRUE(ListHasLanguageModules("Kelo.exe;english.lng;"));
    EXPECT_FALSE(ListHasLanguageModules("X.LNG;"));
    EXPECT_FALSE(ListHasLanguageModules("english.lng"));  // not an item without ";"
    EXPECT_FALSE(ListHasLanguageModules(product::kInstalledFileList));
}

// The type is never lower-cased, and only "lng" in lower case sends an item to the language
// folder. An item that holds a backslash keeps its path as the target, but its name and type still
// come from the file part.
TEST(ItemTarget, NamesTypesAndTargets) {
    const std::string dir = "C:\\Program Files\\Kelo\\";
    struct Case {
        const char* item;
        const char* name;
        const char* type;
        const char* target;
    } cases[] = {
        {"Kelo.exe", "Kelo", "exe", "C:\\Program Files\\Kelo\\Kelo.exe"},
        {"keac.3bs", "keac", "3bs", "C:\\Program Files\\Kelo\\keac.3bs"},
        {"english.lng", "english", "lng", "C:\\Program Files\\Kelo\\language\\english.lng"},
        {"Simplified_Chinese.lng", "Simplified_Chinese", "lng",
         "C:\\Program Files\\Kelo\\language\\Simplified_Chinese.lng"},
        {"codes.lng", "codes", "lng", "C:\\Program Files\\Kelo\\language\\!codes.lng"},
        {"mycodes.lng", "mycodes", "lng", "C:\\Program Files\\Kelo\\language\\my!codes.lng"},
        // the extension is the text after the last dot; the type keeps its case
        {"X.LNG", "X", "LNG", "C:\\Program Files\\Kelo\\X.LNG"},
        {"a.b.dll", "a.b", "dll", "C:\\Program Files\\Kelo\\a.b.dll"},
        {"README", "README", "", "C:\\Program Files\\Kelo\\README"},
        // an item with a backslash is already the target
        {"D:\\Other\\bass.dll", "bass", "dll", "D:\\Other\\bass.dll"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const PayloadItem item = ItemTarget(c.item, dir);
        EXPECT_EQ(item.name, c.name);
        EXPECT_EQ(item.type, c.type);
        EXPECT_EQ(item.target, c.target);
    }
}

// The '!' goes into the item's file name only. A "codes" folder in the install path is left alone.
TEST(ItemTarget, CodesInTheInstallFolderIsNotTheModulesName) {
    EXPECT_EQ(ItemTarget("codes.lng", "C:\\codes\\").target, "C:\\codes\\language\\!codes.lng");
    EXPECT_EQ(ItemTarget("english.lng", "C:\\codes\\").target, "C:\\codes\\language\\english.lng");
}

}  // namespace
}  // namespace kelo::install
