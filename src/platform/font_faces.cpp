// font_faces.cpp -- what the font lookups of every platform ask of a face: Chinese, and Latin
// letters half a Chinese character wide.
#include "platform/font_lookup.h"

#include FT_ADVANCES_H

#include <initializer_list>
#include <utility>

namespace {

constexpr FT_ULong kFullWidthProbe = 0x4E2D;  // 中

}  // namespace

bool HasChinese(FT_Face face) { return FT_Get_Char_Index(face, kFullWidthProbe) != 0; }

// Advances are read in font units (FT_LOAD_NO_SCALE), so no pixel size has to be set first, and
// the test needs an exact doubling: with 中 at 1000 units, each of the 95 glyphs from space to '~'
// must be exactly 500, and a single 501 fails the face.
bool HasHalfWidthLatin(FT_Face face) {
    FT_UInt full = FT_Get_Char_Index(face, kFullWidthProbe);
    FT_Fixed fullAdvance = 0;
    if (full == 0 || FT_Get_Advance(face, full, FT_LOAD_NO_SCALE, &fullAdvance) != 0 || fullAdvance <= 0) {
        return false;
    }
    for (FT_ULong c = 0x20; c <= 0x7E; ++c) {
        FT_UInt glyph = FT_Get_Char_Index(face, c);
        FT_Fixed advance = 0;
        // A missing glyph fails the face too, so a face without full ASCII never counts as
        // half-width.
        if (glyph == 0 || FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance) != 0) return false;
        if (advance * 2 != fullAdvance) return false;
    }
    return true;
}

std::string FaceName(FT_Face face) {
    // A face without a family name is logged as "unnamed", and an empty style adds no trailing
    // space.
    std::string name = face->family_name != nullptr ? face->family_name : "unnamed";
    if (face->style_name != nullptr && face->style_name[0] != '\0') {
        name += ' ';
        name += face->style_name;
    }
    return name;
}

void TakeFace(FT_Face face, std::string file, FoundFont* found) {
    found->face = face;
    found->file = std::move(file);
    found->halfWidthLatin = HasHalfWidthLatin(face);
    found->boldFace = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    found->italicFace = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
}

bool TakeBestFace(size_t count, const std::function<FT_Face(size_t)>& open,
                  const std::function<std::string(size_t)>& file, FoundFont* found) {
    // The first pass takes only half-width faces and the second takes any face with Chinese, so a
    // candidate can be opened twice. A rejected face is closed at once, and only the taken face
    // stays open, owned by *found.
    for (bool halfWidth : {true, false}) {
        for (size_t i = 0; i < count; ++i) {
            FT_Face face = open(i);
            if (face == nullptr) continue;
            if (!HasChinese(face) || (halfWidth && !HasHalfWidthLatin(face))) {
                FT_Done_Face(face);
                continue;
            }
            TakeFace(face, file(i), found);
            return true;
        }
    }
    return false;
}
