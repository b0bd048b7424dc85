/*
 * Runs the forms library against real windows. In the first test, a click is posted whose handler
 * throws, and Application::Run is expected to rethrow that same exception with the form still
 * open. In the second test, Show is expected to size the client area to the controls' farthest
 * edges and to make the border fixed.
 */
#include "ui/forms/application.h"
#include "ui/forms/controls.h"
#include "ui/forms/form.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kelo::ui::forms {
namespace {

TEST(Application, AnExceptionInAHandlerEndsTheLoopAndIsRaisedFromRun) {
    Form form({.className = "KeloFormsTest", .designBounds = {0, 0, 200, 100}});
    BitBtn button(form, {10, 10, 80, 25}, 0);
    button.onClick = [] { throw std::runtime_error("registry write failed"); };
    ::PostMessageA(button.Handle(), BM_CLICK, 0, 0);
    EXPECT_THROW(
        {
            try {
                Application().Run(form);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "registry write failed");
                throw;
            }
        },
        std::runtime_error);
    // Ending the loop through the exception does not close the form.
    EXPECT_FALSE(form.Closed());
}

TEST(Form, FitsItsClientAreaToTheControls) {
    Form form({.className = "KeloFormsTest", .designBounds = {0, 0, 400, 400}});
    Label wide(form, {10, 5, 300, 20}, {});
    Panel low(form, {0, 150, 120, 40}, 0);
    form.Show();
    RECT client;
    ::GetClientRect(form.Handle(), &client);
    // 310 is the label's right edge (10 + 300) and 190 is the panel's bottom edge (150 + 40). The
    // 400x400 design bounds play no part in the result.
    EXPECT_EQ(client.right, 310);
    EXPECT_EQ(client.bottom, 190);
    // the border does not resize a form that fits its controls
    MINMAXINFO info{};
    ::SendMessageA(form.Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // Equal minimum and maximum track sizes leave the user no room to drag the size.
    EXPECT_EQ(info.ptMinTrackSize.x, info.ptMaxTrackSize.x);
    EXPECT_EQ(info.ptMinTrackSize.y, info.ptMaxTrackSize.y);
}

}  // namespace
}  // namespace kelo::ui::forms
