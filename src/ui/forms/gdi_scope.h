// Device contexts and selections that last one scope: a window's device
// context released, a memory one deleted, an object selected into a device
// context and the one it replaced selected again.  None is copyable and
// none converts implicitly to its handle: call get().
#pragma once

#include <windows.h>

namespace kelo::ui::forms {

// The device context of a window's client area (of the screen for a null
// window), released when the scope ends.
class WindowDc {
public:
    explicit WindowDc(HWND window) noexcept : window_(window), dc_(::GetDC(window)) {}
    ~WindowDc() {
        if (dc_) ::ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC get() const noexcept { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A memory device context like `compatible`, deleted when the scope ends.
class MemoryDc {
public:
    explicit MemoryDc(HDC compatible) noexcept : dc_(::CreateCompatibleDC(compatible)) {}
    ~MemoryDc() {
        if (dc_) ::DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;

    HDC get() const noexcept { return dc_; }

private:
    HDC dc_;
};

// `object` (a font, brush or bitmap) selected into `dc` until the scope
// ends; then the object it replaced is selected again, so that the caller's
// object is free to be deleted and the device context is as it was given.
class SelectedObject {
public:
    explicit SelectedObject(HDC dc, HGDIOBJ object) noexcept : dc_(dc), old_(::SelectObject(dc, object)) {}
    ~SelectedObject() {
        if (old_ && old_ != HGDI_ERROR) ::SelectObject(dc_, old_);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace kelo::ui::forms
