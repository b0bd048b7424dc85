#include "driver/completion.h"

#include "driver/rollback_texts.h"
#include "lang/language.h"
#include "product/product.h"
#include "ui/message_boxes.h"

#include "../common/box_recorder.h"

#include <gtest/gtest.h>

namespace kelo::driver {
namespace {

const wchar_t kKeloRu[] = L"\u041A\u0435\u043B\u043E";  // "Кело"

// The rollback and interrupted-run texts, when no module holds them, are
// built-in boxes like any other: the Russian one with the Russian caption and
// language, the English one with the English caption and none.
TEST(ShowRollbackText, BuiltInTextsFollowTheRussianBoxConvention) {
    struct Case { RecoveryText which; bool russian; } cases[] = {
        {RecoveryText::NotUndone, false}, {RecoveryText::NotUndone, true},
        {RecoveryText::Unreadable, false}, {RecoveryText::Unreadable, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.which) << (c.russian ? " Russian" : " English"));
        testing::BoxRecorder recorder;
        const lang::Language builtIn(c.russian, c.russian ? 1049 : 1033, product::kDisplayNameRuWide, {});
        const std::wstring name = c.russian ? kKeloRu : L"Kelo";
        ShowRollbackText(InterruptedText(c.which), {name}, ui::kErrorBoxFlags, builtIn);
        ASSERT_EQ(recorder.calls.size(), 1u);
        const ui::BoxCall& box = recorder.calls[0];
        EXPECT_EQ(box.text, product::BuiltInText(InterruptedText(c.which), c.russian, {name}));
        EXPECT_EQ(box.flags, ui::kErrorBoxFlags);
        EXPECT_EQ(box.caption, c.russian ? kKeloRu : L"Kelo");
        EXPECT_EQ(box.withLanguage, c.russian);
        if (c.russian) EXPECT_EQ(box.language, ui::kRussianLangId);
    }
}

}  // namespace
}  // namespace kelo::driver
