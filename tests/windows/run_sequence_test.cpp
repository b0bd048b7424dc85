#include "driver/run_sequence.h"

#include "driver/preparation.h"
#include "platform/setup_error.h"
#include "ui/message_boxes.h"

#include "../common/box_recorder.h"

#include <gtest/gtest.h>

#include <new>

namespace kelo::driver {
namespace {

const wchar_t kJapaneseName[] = L"\u6700\u5F8C\u306E\u66F2";  // 最後の曲

// A carry-over that failed at a value named in any script: the message
// names it as the registry does, and reaches the user through the box helper
// (the W functions), on any code page.
TEST(ReportFatalError, ShowsTheMessageAsItIsThroughTheBoxHelper) {
    struct Case { system::CarryOverFailure::What what; std::wstring text; } cases[] = {
        {system::CarryOverFailure::What::Value, L"Failed to set data for '" + std::wstring(kJapaneseName) + L"'"},
        {system::CarryOverFailure::What::Subkey, L"Failed to create key '" + std::wstring(kJapaneseName) + L"'"},
        {system::CarryOverFailure::What::UserKey, L"No registry key is open"},
    };
    for (const Case& c : cases) {
        testing::BoxRecorder recorder;
        const std::wstring text = CarryOverFailureText({c.what, kJapaneseName, ERROR_ACCESS_DENIED});
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(ReportFatalError(SetupError(text)), kExitFatal);
        ASSERT_EQ(recorder.calls.size(), 1u);
        EXPECT_EQ(recorder.calls[0].text, c.text);
        EXPECT_EQ(recorder.calls[0].caption, L"Kelo");
        EXPECT_EQ(recorder.calls[0].flags, static_cast<UINT>(MB_OK | MB_ICONHAND | MB_TASKMODAL));
    }
    // Any other error that escapes: its own words.
    testing::BoxRecorder recorder;
    EXPECT_EQ(ReportFatalError(std::bad_alloc()), kExitFatal);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].text, L"std::bad_alloc");
}

}  // namespace
}  // namespace kelo::driver
