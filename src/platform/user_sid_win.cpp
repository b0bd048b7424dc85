/*
 * Gets the SID string of the user who owns this process's token. Any failed step returns nothing,
 * and UniqueKernelHandle closes the token on every return.
 */
#include "platform/user_sid.h"

#include "platform/unique_handle.h"

#include <windows.h>
#include <sddl.h>

#include <vector>

namespace kelo::platform {

std::optional<std::string> CurrentUserSid() {
    UniqueKernelHandle token;
    {
        HANDLE raw = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) return std::nullopt;
        token.reset(raw);
    }
    DWORD size = 0;
    ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    // The first call only asks for the buffer size and is expected to fail, so a size of zero
    // means the token could not be queried.
    if (size == 0) return std::nullopt;
    std::vector<unsigned char> buffer(size);
    if (!::GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) return std::nullopt;
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    char* text = nullptr;
    if (!::ConvertSidToStringSidA(user->User.Sid, &text)) return std::nullopt;
    // Copied before LocalFree releases the text that ConvertSidToStringSidA allocated.
    std::string sid = text;
    ::LocalFree(text);
    return sid;
}

}  // namespace kelo::platform
