// The application object: the message loop of the main form, with the
// keyboard handling of a dialog.
//
// Run shows the main form and dispatches messages until the form closes.
// Before a key reaches a control the main form may take it (Tab order, Esc
// for the cancel button, Enter for the default button; see Form::TakeKey);
// IsDialogMessage does the rest of the dialog keys.  An exception that a
// window procedure caught (HandleException) ends the loop and is raised
// again from Run, so it reaches the caller's error handling.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

namespace kelo::ui::forms {

class Form;

class FormApplication {
public:
    // Loads the common controls (tooltips) from the system folder.
    void Initialize();

    const std::wstring& Title() const noexcept { return title_; }
    void SetTitle(const std::wstring& title) { title_ = title; }

    // Shows `mainForm` and runs the message loop until it closes.
    void Run(Form& mainForm);
    bool IsMainForm(const Form& form) const noexcept { return running_ && mainForm_ == &form; }
    void Terminate() noexcept;

    void HandleException(std::exception_ptr error) noexcept;

private:
    std::wstring title_;
    Form* mainForm_ = nullptr;
    bool running_ = false;
    std::exception_ptr pending_;
};

// The one application object.
FormApplication& Application();

}  // namespace kelo::ui::forms
