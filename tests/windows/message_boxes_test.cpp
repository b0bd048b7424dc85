#include "driver/message_boxes.h"

#include "driver/setup_state.h"

#include <gtest/gtest.h>

#include <vector>

// Inside a gtest fixture an unqualified Setup() names gtest's own trap for
// misspelled SetUp, so the setup state is reached as driver::Setup().

namespace kelo::driver {
namespace {

// Records the boxes instead of showing them.
class MessageBoxesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProductConstants();
        driver::Setup().LanguageId = -1;
        SetBoxHookForTests([this](const BoxCall& call) {
            calls.push_back(call);
            return IDOK;
        });
    }
    void TearDown() override {
        SetBoxHookForTests(nullptr);
        driver::Setup().RussianUI = false;
    }
    std::vector<BoxCall> calls;
};

const char kRussianCaption[] = "\xCA\xE5\xEB\xEE";  // "Кело"

TEST_F(MessageBoxesTest, BuiltInBoxesFollowTheUserLocale) {
    struct Case {
        bool russian;
        bool warning;
        const char* text;
        const char* caption;
        UINT flags;
        bool withLanguage;
        WORD language;
    } cases[] = {
        {false, false, "english", "Kelo", 0x200010, false, 0},
        {true, false, "russian", kRussianCaption, 0x200010, true, 25},
        {false, true, "english", "Kelo", 0x42030, false, 0},
        {true, true, "russian", kRussianCaption, 0x42030, true, 25},
    };
    for (const auto& c : cases) {
        calls.clear();
        driver::Setup().RussianUI = c.russian;
        if (c.warning)
            EXPECT_EQ(ShowWarning("english", "russian"), IDOK);
        else
            ShowError("english", "russian");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].text, c.text);
        EXPECT_EQ(calls[0].caption, c.caption);
        EXPECT_EQ(calls[0].flags, c.flags);
        EXPECT_EQ(calls[0].withLanguage, c.withLanguage);
        if (c.withLanguage) {
            EXPECT_EQ(calls[0].language, c.language);
        }
    }
}

TEST_F(MessageBoxesTest, LocalizedWarningCarriesTheModuleLanguageAndName) {
    ShowLocalizedWarning("before loading");
    driver::Setup().LanguageId = 1031;
    driver::Setup().DisplayName = "Kelo (de)";
    ShowLocalizedWarning("after loading");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].caption, kRussianCaption);
    EXPECT_EQ(calls[0].language, 0xFFFF);  // no module loaded yet
    EXPECT_EQ(calls[0].flags, 0x42030u);
    EXPECT_TRUE(calls[0].withLanguage);
    EXPECT_EQ(calls[1].caption, "Kelo (de)");
    EXPECT_EQ(calls[1].language, 1031);
}

TEST(BoxFlags, MatchTheWindowsConstants) {
    EXPECT_EQ(kErrorBoxFlags, 0x200010u);
    EXPECT_EQ(kWarningBoxFlags, 0x42030u);
    EXPECT_EQ(kInfoBoxFlags, 0x42040u);
    EXPECT_EQ(kQuestionBoxFlags, 0x42024u);
}

}  // namespace
}  // namespace kelo::driver
