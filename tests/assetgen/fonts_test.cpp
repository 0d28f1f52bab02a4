// Both fonts are in the resources and cover the German letters.
#include <stb/stb_truetype.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "res_fixture.h"

using namespace restest;

TEST(Fonts, BothFontsExistAndCoverUmlautsAndSharpS) {
    for (const char* stem : {"fonts/Font_handgotn", "fonts/Font_final frontier"}) {
        std::string path;
        // Either extension will do; if both files exist, the .otf is the one tested, being looked
        // at last.
        for (const char* ext : {".ttf", ".otf"})
            if (std::filesystem::exists(resPath(std::string(stem) + ext))) path = resPath(std::string(stem) + ext);
        ASSERT_FALSE(path.empty()) << stem << " is missing";
        std::ifstream f(path, std::ios::binary);
        // stbtt_fontinfo keeps a pointer into these bytes, so the vector must outlive each glyph
        // lookup below.
        std::vector<unsigned char> data((std::istreambuf_iterator<char>(f)), {});
        stbtt_fontinfo info;
        ASSERT_TRUE(stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) << path;
        // The code points are ä, ö, ü, Ä, Ö, Ü and ß, then two plain letters. Glyph index 0 means
        // the font has no such character.
        for (int cp : {0xE4, 0xF6, 0xFC, 0xC4, 0xD6, 0xDC, 0xDF, int('A'), int('z')})
            EXPECT_NE(stbtt_FindGlyphIndex(&info, cp), 0) << path << " lacks U+" << std::hex << cp;
    }
}
