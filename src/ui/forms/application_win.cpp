/*
 * Keeps the single application object and runs the main form's message loop until the form closes
 * or a window procedure hands over an exception; Terminate and HandleException post an empty
 * message so the loop wakes and checks again.
 */
#include "ui/forms/application.h"

#include "ui/forms/common_controls.h"
#include "ui/forms/form.h"

#include <tuple>
#include <utility>

namespace kelo::ui::forms {

FormApplication& Application() {
    static FormApplication application;
    return application;
}

// Without comctl32 the forms work without tooltips.
void FormApplication::Initialize() { std::ignore = LoadCommonControls(); }

void FormApplication::Run(Form& mainForm) {
    mainForm_ = &mainForm;
    running_ = true;
    pending_ = nullptr;
    if (!mainForm.Closed()) {
        mainForm.Show();
        MSG msg;
        while (!mainForm.Closed() && !pending_ && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            if (mainForm.TakeKey(msg)) continue;
            if (::IsDialogMessageW(mainForm.Handle(), &msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    running_ = false;
    mainForm_ = nullptr;
    // The stored exception is cleared before it is rethrown, so it is not left behind after Run.
    if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));
}

void FormApplication::Terminate() noexcept {
    // The loop tests Closed() after each message; this wakes it up.
    if (running_) ::PostMessageA(nullptr, WM_NULL, 0, 0);
}

void FormApplication::HandleException(std::exception_ptr error) noexcept {
    // Only the first exception is kept; later ones are dropped.
    if (!pending_) pending_ = error;
    ::PostMessageA(nullptr, WM_NULL, 0, 0);
}

}  // namespace kelo::ui::forms
