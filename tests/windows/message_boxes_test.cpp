/*
 * Checks the message-box helpers through a recorder fixture that captures each box's text,
 * caption, flags and language instead of showing it. One test runs four cases (Russian user or
 * not, error or warning) through ShowError and ShowWarning. Another shows a localized warning
 * first with the start voice and then with a module's voice.
 */
#include "ui/message_boxes.h"

#include "lang/language.h"
#include "product/product.h"

#include "../common/box_recorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelo::ui {
namespace {

// Records the boxes instead of showing them.
class MessageBoxesTest : public ::testing::Test {
protected:
    testing::BoxRecorder recorder;
    // Aliases the recorder's list, so tests read and clear what the recorder captured.
    std::vector<BoxCall>& calls = recorder.calls;
};

// The voice of the setup's language before any module is loaded, for a user
// with or without the Russian interface.
BoxVoice StartVoice(bool russianUI) {
    // The Russian wide display name is passed whichever language is chosen; only the flag and the
    // number after it change.
    const lang::Language language(russianUI, russianUI ? 1049 : 1033, product::kDisplayNameRuWide, {});
    return VoiceOf(language);
}

const wchar_t kRussianCaption[] = L"\u041A\u0435\u043B\u043E";  // "Кело"
const wchar_t kRussianText[] = L"\u041D\u0435\u0442 \u0434\u043E\u0441\u0442\u0443\u043F\u0430";  // "Нет доступа"

TEST_F(MessageBoxesTest, BuiltInBoxesFollowTheUserLocale) {
    struct Case {
        bool russian;
        bool warning;
        const wchar_t* text;
        const wchar_t* caption;
        UINT flags;
        bool withLanguage;
        WORD language;
    } cases[] = {
        {false, false, L"english", L"Kelo", 0x200010, false, 0},
        {true, false, kRussianText, kRussianCaption, 0x200010, true, 25},
        {false, true, L"english", L"Kelo", 0x42030, false, 0},
        {true, true, kRussianText, kRussianCaption, 0x42030, true, 25},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that index 0 is this case's single box.
        calls.clear();
        const BoxVoice voice = StartVoice(c.russian);
        // Both texts are given every time; the expected row says which one the box must show.
        const product::BilingualText text{L"english", kRussianText};
        if (c.warning)
            EXPECT_EQ(ShowWarning(voice, text), IDOK);
        else
            ShowError(voice, text);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].text, c.text);
        EXPECT_EQ(calls[0].caption, c.caption);
        EXPECT_EQ(calls[0].flags, c.flags);
        EXPECT_EQ(calls[0].withLanguage, c.withLanguage);
        // The language is compared only when the case expects one to be passed.
        if (c.withLanguage) {
            EXPECT_EQ(calls[0].language, c.language);
        }
    }
}

TEST_F(MessageBoxesTest, LocalizedWarningCarriesTheModuleLanguageAndName) {
    // A non-Russian start voice still yields the Russian caption on this warning, as checked
    // below.
    ShowLocalizedWarning(StartVoice(false), L"before loading");
    // A Japanese module's name and language.
    const BoxVoice japanese{false, L"\u30B1\u30ED", L"Kelo", 1041};
    ShowLocalizedWarning(japanese, L"after loading");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].caption, kRussianCaption);
    EXPECT_EQ(calls[0].language, 0xFFFF);  // no module loaded yet
    EXPECT_EQ(calls[0].flags, 0x42030u);
    EXPECT_TRUE(calls[0].withLanguage);
    EXPECT_EQ(calls[1].caption, L"\u30B1\u30ED");
    EXPECT_EQ(calls[1].text, L"after loading");
    EXPECT_EQ(calls[1].language, 1041);
}

}  // namespace
}  // namespace kelo::ui
