/*
 * Checks text measuring, line placement and UTF-8 decoding, then the rasterizer. The layout tests
 * use a hand-made font with small whole-number advances, so expected positions can be added up by
 * hand and scaled by the requested size over the font's 10 px. The rasterizer tests work on real
 * DejaVu faces and need those font files to be present.
 */
#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/render/ttf/font_rasterizer.h"
#include "tests/support/log_expectation.h"

namespace brindle::render {
namespace {

// A 10 px font whose glyphs are boxes as wide as their advance: 'i' 2, 'm' 8, '?' 5, ' ' 3 (blank).
FontAtlas BoxFont() {
    FontAtlas font;
    font.pixelSize = 10.0f;
    font.ascent = 8.0f;
    font.lineHeight = 12.0f;
    auto add = [&](char32_t cp, float advance, bool inked) {
        Glyph g;
        g.codepoint = cp;
        g.advance = advance;
        // One pixel down, so that a test can tell the top of a glyph from the top of its line.
        g.offset = {0.0f, 1.0f};
        // A size of zero makes the glyph blank: it moves the pen but yields no quad.
        g.size = inked ? glm::vec2(advance, 8.0f) : glm::vec2(0.0f);
        font.glyphs.push_back(g);
    };
    add(U' ', 3, false);
    add(U'?', 5, true);
    add(U'i', 2, true);
    add(U'm', 8, true);
    return font;
}

TEST(TextLayout, MeasureScalesWithSizeAndTakesTheWidestLine) {
    const FontAtlas font = BoxFont();
    // Width is the largest sum of advances in a line, and height is 12 per line, both times size /
    // 10. "i m" gives 2 + 3 + 8 = 13, and "im" at size 20 gives 10 * 2 by 12 * 2. Empty text still
    // counts as one line, and a trailing newline opens another.
    struct Case {
        const char* text;
        float size;
        glm::vec2 expected;
    } cases[] = {
        {"", 10, {0, 12}},
        {"im", 10, {10, 12}},
        {"im", 20, {20, 24}},
        {"i m", 10, {13, 12}},
        {"mm\ni", 10, {16, 24}},
        {"i\n", 10, {2, 24}},
        {"x", 10, {5, 12}},         // unknown glyph falls back to
                                    // '?'
        {"\xC3\xA9", 10, {5, 12}},  // one two-byte character, one fallback glyph
    };
    for (const Case& c : cases) {
        const glm::vec2 size = MeasureText(font, c.text, c.size);
        EXPECT_FLOAT_EQ(size.x, c.expected.x) << c.text;
        EXPECT_FLOAT_EQ(size.y, c.expected.y) << c.text;
    }
}

TEST(TextLayout, AlignmentPlacesEachLineAroundTheAnchor) {
    const FontAtlas font = BoxFont();
    // Each line is aligned by its own width, 16 for "mm" and 2 for "i". Center starts at minus
    // half of it, -8 and -1, and Right at minus all of it.
    struct Case {
        TextAlign align;
        float firstLineStart, secondLineStart;
    } cases[] = {
        {TextAlign::Left, 0.0f, 0.0f},
        {TextAlign::Center, -8.0f, -1.0f},
        {TextAlign::Right, -16.0f, -2.0f},
    };
    for (const Case& c : cases) {
        std::vector<GlyphQuad> quads;
        LayoutText(font, "mm\ni", 10.0f, c.align, quads);
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_FLOAT_EQ(quads[0].min.x, c.firstLineStart);
        EXPECT_FLOAT_EQ(quads[1].min.x, c.firstLineStart + 8.0f);
        EXPECT_FLOAT_EQ(quads[2].min.x, c.secondLineStart);
        EXPECT_FLOAT_EQ(quads[2].min.y, 12.0f + 1.0f);  // second line, plus the glyph offset
    }
}

TEST(TextLayout, BlankGlyphsAdvanceWithoutAQuad) {
    std::vector<GlyphQuad> quads;
    LayoutText(BoxFont(), "i i", 20.0f, TextAlign::Left, quads);
    ASSERT_EQ(quads.size(), 2u);
    // The pen is at 2 + 3 = 5 after the first 'i' and the blank, and size 20 on a 10 px font
    // doubles that to 10.
    EXPECT_FLOAT_EQ(quads[1].min.x, (2.0f + 3.0f) * 2.0f);
}

TEST(TextLayout, Utf8DecodingRejectsMalformedSequences) {
    struct Case {
        const char* name;
        // Some literals are split before an 'a' because it is also a hex digit, and a \x escape
        // would swallow it.
        std::string bytes;
        std::vector<char32_t> expected;
    } cases[] = {
        {"ascii", "ab", {U'a', U'b'}},
        {"two bytes", "\xC3\xA9", {U'\u00E9'}},
        {"three bytes", "\xE2\x98\x85", {U'\u2605'}},
        {"four bytes", "\xF0\x9F\x98\x80", {U'\U0001F600'}},
        {"truncated keeps the next char",
         "\xE2\x98"
         "a",
         {0xFFFD, U'a'}},
        {"overlong", "\xC0\xAF", {0xFFFD}},
        {"surrogate", "\xED\xA0\x80", {0xFFFD}},
        {"stray continuation",
         "\x80"
         "a",
         {0xFFFD, U'a'}},
        {"truncated at the end", "\xF0\x9F", {0xFFFD}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> decoded;
        // The loop has no step of its own: DecodeUtf8 moves i past the bytes it used. It must
        // advance on malformed input too, or this would never end.
        for (std::size_t i = 0; i < c.bytes.size();) decoded.push_back(DecodeUtf8(c.bytes, i));
        EXPECT_EQ(decoded, c.expected) << c.name;
    }
}

TEST(FontRasterizer, DejaVuFacesGiveUsableAtlases) {
    FontAtlas regular, bold;
    ASSERT_TRUE(RasterizeFont(DejaVuSans, 32, regular));
    ASSERT_TRUE(RasterizeFont(DejaVuSansBold, 32, bold));
    EXPECT_TRUE(regular.texture.IsValid());
    EXPECT_GT(regular.lineHeight, 32.0f * 0.9f);
    const Glyph* w = regular.Find(U'W');
    const Glyph* i = regular.Find(U'i');
    ASSERT_NE(w, nullptr);
    ASSERT_NE(i, nullptr);
    EXPECT_GT(w->size.x, i->size.x * 2.0f);
    // A lookup can fall back to '?', so a non-null result alone would not prove that the font has
    // the star.
    EXPECT_NE(regular.Find(U'\u2605')->codepoint, U'?');
    // Bold digits are wider, which gate numbers rely on for weight.
    EXPECT_GT(MeasureText(bold, "499", 32).x, MeasureText(regular, "499", 32).x);

    // The glyph's pixels in the atlas are inked where its box says.
    const auto& tex = regular.texture;
    // Turns the middle of the W's box from a 0 to 1 atlas fraction into a pixel column. The loop
    // then walks down that column and counts pixels whose fourth byte is above 128.
    const int cx = static_cast<int>((w->uvMin.x + w->uvMax.x) * 0.5f * static_cast<float>(tex.width));
    int inked = 0;
    for (int y = static_cast<int>(w->uvMin.y * static_cast<float>(tex.height));
         y < static_cast<int>(w->uvMax.y * static_cast<float>(tex.height)); ++y)
        inked += tex.pixels[(static_cast<std::size_t>(y) * tex.width + cx) * 4 + 3] > 128;
    EXPECT_GT(inked, 0);
}

TEST(FontRasterizer, MissingFileFailsCleanly) {
    FontAtlas atlas;
    test_support::ExpectLog missing(core::LogLevel::Error, "cannot open /nonexistent/font.ttf");
    EXPECT_FALSE(RasterizeFont("/nonexistent/font.ttf", 32, atlas));
    test_support::ExpectLog tooSmall(core::LogLevel::Error, "pixel size must be");
    EXPECT_FALSE(RasterizeFont(DejaVuSans, 0, atlas));
}

}  // namespace
}  // namespace brindle::render
