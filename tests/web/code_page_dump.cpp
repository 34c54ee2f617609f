// code_page_dump.cpp -- prints the game's reading of every one- and two-byte GBK code and its
// writing of every UTF-16 unit, one line each. Built for Linux (glibc's iconv) and for the
// browser (musl's iconv with the game's own tables), the two must print the same lines
// (code_page_smoke.sh).
#include <cstdio>

#include "platform/code_page.h"

int main() {
    for (unsigned lead = 0; lead <= 0xFF; ++lead) {
        for (unsigned trail = 0; trail <= 0xFF; ++trail) {
            const char bytes[2] = {char(lead), char(trail)};
            char16_t wide[2] = {};
            const size_t n = CodePageToWide(bytes, 2, wide, 2);
            std::printf("%02X%02X:", lead, trail);
            for (size_t i = 0; i < n; ++i) std::printf(" %04X", unsigned(wide[i]));
            std::printf("\n");
        }
    }
    for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
        const char16_t wide[1] = {char16_t(unit)};
        char out[4] = {};
        const size_t n = WideToCodePage(wide, 1, out, sizeof out);
        std::printf("U+%04X:", unit);
        for (size_t i = 0; i < n; ++i) std::printf(" %02X", unsigned(static_cast<unsigned char>(out[i])));
        std::printf("\n");
    }
    return 0;
}
