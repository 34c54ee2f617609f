// font_lookup_web.cpp -- the font for a family name in a browser. A page can read no font of the
// player's system, so every family is drawn with the CJK font shipped in the page's data (in
// fonts/ beside the pack): the face of a collection whose Latin letters are half-width first,
// failing that the first face that draws Chinese.
#include "platform/font_lookup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/data_folder.h"

namespace fs = std::filesystem;

namespace {

// The font files of the shipped fonts folder, in name order.
std::vector<fs::path> ShippedFonts(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string extension = it->path().extension().string();
        if (extension == ".ttc" || extension == ".ttf" || extension == ".otf") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

bool OpenFontFor(FT_Library library, const std::string& family, int pixelSize, bool bold,
                 bool italic, FoundFont* found, std::string* error) {
    (void)family;
    (void)pixelSize;
    (void)bold;
    (void)italic;
    const fs::path folder = fs::path(ShareFolder().empty() ? "." : ShareFolder()) / "fonts";
    struct Candidate {
        std::string file;
        int index;
    };
    std::vector<Candidate> candidates;
    for (const fs::path& file : ShippedFonts(folder)) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, file.c_str(), -1, &face) != 0) continue;
        const FT_Long faces = face->num_faces;
        FT_Done_Face(face);
        for (int index = 0; index < faces && index < 256; ++index) candidates.push_back({file.string(), index});
    }
    const bool taken = TakeBestFace(
        candidates.size(),
        [&](size_t i) -> FT_Face {
            FT_Face face = nullptr;
            return FT_New_Face(library, candidates[i].file.c_str(), candidates[i].index, &face) == 0 ? face : nullptr;
        },
        [&](size_t i) { return candidates[i].file; }, found);
    if (!taken && error != nullptr) *error = "no Chinese font in " + folder.string();
    return taken;
}
