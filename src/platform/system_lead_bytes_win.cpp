/*
 * Asks Windows, byte by byte, which bytes start a double-byte character in the system's ANSI code
 * page.
 */
#include "platform/system_lead_bytes.h"

#include <windows.h>

namespace kelo::platform {

LeadBytes ReadSystemLeadBytes() {
    LeadBytes lead;
    for (unsigned b = 0x80; b <= 0xFF; ++b)
        if (::IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(b))) lead.Mark(static_cast<unsigned char>(b));
    return lead;
}

}  // namespace kelo::platform
