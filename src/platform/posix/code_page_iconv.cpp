// code_page_iconv.cpp -- GBK to and from UTF-16 over iconv (Windows: code_page_win32.cpp).
#include "platform/code_page.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "UTF-16 units are handed to iconv as UTF-16LE bytes");

namespace {

enum Direction { kToWide, kFromWide, kDirections };

// One descriptor per direction, opened on first use and kept: the game converts text every
// frame on its one thread.
iconv_t Descriptor(Direction direction) {
    static const char* const kCodes[kDirections][2] = {{"UTF-16LE", "GBK"}, {"GBK", "UTF-16LE"}};
    static iconv_t opened[kDirections];
    static bool tried[kDirections] = {};
    if (!tried[direction]) {
        opened[direction] = iconv_open(kCodes[direction][0], kCodes[direction][1]);
        tried[direction] = true;
    }
    return opened[direction];
}

bool Usable(iconv_t cd) { return cd != reinterpret_cast<iconv_t>(-1); }

// Converts in[0..inLen) into out[0..outRoom), writing `replacement` (outUnit bytes) for every
// input unit (inUnit bytes) that has no conversion. Stops when the output is full; iconv never
// writes part of a character. Returns the bytes written.
size_t Convert(iconv_t cd, const char* in, size_t inLen, char* out, size_t outRoom, size_t inUnit,
               const char* replacement, size_t outUnit) {
    if (!Usable(cd)) return 0;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(in);
    char* outPtr = out;
    size_t inLeft = inLen;
    size_t outLeft = outRoom;
    while (inLeft > 0) {
        size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        if (done != size_t(-1)) break;
        if (errno == E2BIG) break;
        // EILSEQ: a unit without a conversion; EINVAL: the input ends inside a character.
        if (outLeft < outUnit) break;
        std::memcpy(outPtr, replacement, outUnit);
        outPtr += outUnit;
        outLeft -= outUnit;
        if (errno == EINVAL) break;
        size_t skip = inLeft < inUnit ? inLeft : inUnit;
        inPtr += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return outRoom - outLeft;
}

// Some C libraries' iconv reads GBK but cannot write it (musl's, in the browser build), and reads
// it as GB18030's two-byte part: GB18030's additions and the user-defined areas read as
// characters where GBK (glibc's, and Windows' code page 936) has none, and 0x80 is none where
// GBK's is the euro sign. For them, GBK is read and written through tables made once, on first
// use, from their reading of every code, less what GBK does not have.
class GbkTables {
public:
    // The UTF-16 unit of a two-byte code (lead << 8) | trail, 0 when it is none.
    char16_t Wide(uint16_t code) {
        Build();
        return wide_[code];
    }
    // The GBK code of a UTF-16 unit at or above 0x80: one byte below 0x100, (lead << 8) | trail
    // above; 0 when GBK has none.
    uint16_t Code(char16_t unit) {
        Build();
        return codes_[unit];
    }

private:
    static constexpr uint16_t kEuroByte = 0x80;

    // GB18030's two-byte codes that GBK leaves empty.
    static bool Gb18030Only(uint16_t code) {
        return code == 0xA2E3 || code == 0xA8BF || (code >= 0xA989 && code <= 0xA995) ||
               (code >= 0xFE50 && code <= 0xFE9F);
    }

    void Build() {
        if (!wide_.empty()) return;
        wide_.assign(0x10000, 0);
        codes_.assign(0x10000, 0);
        codes_[0x20AC] = kEuroByte;
        iconv_t reader = Descriptor(kToWide);
        if (!Usable(reader)) return;
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                const uint16_t code = uint16_t((lead << 8) | trail);
                if (trail == 0x7F || Gb18030Only(code)) continue;
                const char bytes[2] = {char(lead), char(trail)};
                char16_t unit[2] = {};
                char* in = const_cast<char*>(bytes);
                size_t inLeft = 2;
                char* out = reinterpret_cast<char*>(unit);
                size_t outLeft = sizeof unit;
                iconv(reader, nullptr, nullptr, nullptr, nullptr);
                if (iconv(reader, &in, &inLeft, &out, &outLeft) == size_t(-1) || outLeft != 2) continue;
                const bool privateUse = unit[0] >= 0xE000 && unit[0] <= 0xF8FF;
                if (unit[0] < 0x80 || privateUse) continue;
                wide_[code] = unit[0];
                if (codes_[unit[0]] == 0) codes_[unit[0]] = code;
            }
        }
    }

    std::vector<char16_t> wide_;
    std::vector<uint16_t> codes_;
};

GbkTables& Tables() {
    static GbkTables tables;
    return tables;
}

// Whether iconv both reads and writes GBK itself.
bool IconvWritesGbk() { return Usable(Descriptor(kFromWide)); }

// CodePageToWide through the tables, byte for byte as iconv does it above: a byte that starts no
// character is one '?', and so is a character cut off by the end of the text, which ends there.
size_t ReadByTable(const unsigned char* text, size_t length, char16_t* out, size_t room) {
    size_t written = 0;
    for (size_t i = 0; i < length && written < room;) {
        const unsigned char lead = text[i];
        if (lead < 0x80) {
            out[written++] = lead;
            ++i;
        } else if (lead == 0x80) {
            out[written++] = u'\u20AC';
            ++i;
        } else if (lead == 0xFF) {
            out[written++] = u'?';
            ++i;
        } else if (i + 1 == length) {
            out[written++] = u'?';
            break;
        } else {
            const char16_t unit = Tables().Wide(uint16_t((lead << 8) | text[i + 1]));
            out[written++] = unit != 0 ? unit : u'?';
            i += unit != 0 ? 2 : 1;
        }
    }
    return written;
}

// WideToCodePage through the tables: '?' for a unit without a code, never half a character.
size_t WriteByTable(const char16_t* text, size_t length, char* out, size_t room) {
    size_t written = 0;
    for (size_t i = 0; i < length; ++i) {
        uint16_t code = text[i] < 0x80 ? text[i] : Tables().Code(text[i]);
        if (code == 0 && text[i] != 0) code = '?';
        const size_t bytes = code < 0x100 ? 1 : 2;
        if (written + bytes > room) break;
        if (bytes == 2) out[written++] = char(code >> 8);
        out[written++] = char(code & 0xFF);
    }
    return written;
}

}  // namespace

size_t CodePageToWide(const char* text, long length, char16_t* out, size_t room) {
    if (text == nullptr || out == nullptr || room == 0) return 0;
    size_t inLen = length < 0 ? std::strlen(text) : size_t(length);
    if (!IconvWritesGbk()) return ReadByTable(reinterpret_cast<const unsigned char*>(text), inLen, out, room);
    static const char16_t kQuestion = u'?';
    size_t bytes = Convert(Descriptor(kToWide), text, inLen, reinterpret_cast<char*>(out), room * 2, 1,
                           reinterpret_cast<const char*>(&kQuestion), 2);
    return bytes / 2;
}

size_t WideToCodePage(const char16_t* text, size_t length, char* out, size_t room) {
    if (out == nullptr || room == 0) return 0;
    size_t written = 0;
    if (text != nullptr && IconvWritesGbk()) {
        written = Convert(Descriptor(kFromWide), reinterpret_cast<const char*>(text), length * 2, out,
                          room - 1, 2, "?", 1);
    } else if (text != nullptr) {
        written = WriteByTable(text, length, out, room - 1);
    }
    out[written] = '\0';
    return written;
}
