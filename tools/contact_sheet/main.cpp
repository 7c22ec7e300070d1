// brindle-contact-sheet --out PNG [--tile-height H] [--max-width W] LABEL=DIR...: lays the frames a
// script's film line wrote (DIR/frame-NNNNNN.png) out as one picture, a band of tiles per folder
// under its label, each tile with its frame number, so an animation is seen at a glance.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "cli/command_line.h"

namespace {

namespace fs = std::filesystem;

// Pixels between neighbouring tiles, and the margin around them.
constexpr int Gap = 6;
constexpr int GlyphScale = 2;
constexpr int GlyphWidth = 5;
constexpr int GlyphHeight = 7;
// Room for a label at scale 3 with a gap above and below: 7 * 3 + 2 * 6 = 33 pixels. The 3 has to
// match the scale main passes when it draws the labels.
constexpr int LabelBand = GlyphHeight * 3 + 2 * Gap;
constexpr std::uint8_t Background[3] = {24, 24, 28};
constexpr std::uint8_t Ink[3] = {255, 255, 255};
// Painted behind the frame numbers so that the white digits stay readable on bright frames.
constexpr std::uint8_t NumberPlate[3] = {0, 0, 0};

// Rows of three bytes a pixel without padding. The vector must be sized to width * height * 3
// before anything is drawn.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    // Clips the rectangle to the image, so callers may pass one that hangs over an edge. The
    // colour is three bytes.
    void Fill(int x, int y, int w, int h, const std::uint8_t* colour) {
        for (int j = std::max(0, y); j < std::min(height, y + h); ++j)
            for (int i = std::max(0, x); i < std::min(width, x + w); ++i)
                std::copy(colour, colour + 3, &rgb[(static_cast<std::size_t>(j) * width + i) * 3]);
    }
};

// 5 x 7 glyphs, a row a byte, the high bit of the low five on the left: the digits, 'x' and '-'.
struct Glyph {
    char c;
    std::uint8_t rows[GlyphHeight];
};
constexpr Glyph Glyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'x', {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11}}, {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
};

// Each character takes its five columns plus one blank, the last one included: "120" at scale 2 is
// 3 * 6 * 2 = 36 pixels.
int TextWidth(const std::string& text, int scale) {
    return static_cast<int>(text.size()) * (GlyphWidth + 1) * scale;
}

// Characters without a glyph are left blank.
void DrawText(Image& image, int x, int y, const std::string& text, int scale) {
    for (const char c : text) {
        for (const Glyph& glyph : Glyphs) {
            if (glyph.c != c) continue;
            // Each set bit becomes a square of scale by scale pixels; the mask 0x10 moves right as
            // the column advances.
            for (int row = 0; row < GlyphHeight; ++row)
                for (int col = 0; col < GlyphWidth; ++col)
                    if (glyph.rows[row] & (0x10 >> col))
                        image.Fill(x + col * scale, y + row * scale, scale, scale, Ink);
        }
        // Advances for unknown characters too, which leaves the blank and keeps the drawn width
        // equal to TextWidth.
        x += (GlyphWidth + 1) * scale;
    }
}

// The frame shrunk to `height` rows by averaging the pixels each tile pixel covers.
Image Shrink(const std::uint8_t* rgb, int width, int height, int tileHeight) {
    Image tile;
    // A frame is never enlarged. One of 1920 x 1080 at tile height 200 becomes 1920 * 200 / 1080 =
    // 355 pixels wide, rounded down.
    tile.height = std::min(tileHeight, height);
    tile.width = std::max(1, width * tile.height / height);
    tile.rgb.resize(static_cast<std::size_t>(tile.width) * tile.height * 3);
    for (int y = 0; y < tile.height; ++y) {
        // Each tile row averages a half-open range of source rows, and when shrinking one range
        // starts where the last ended. From 1080 to 200 rows the first ranges are 0-5, 5-10 and
        // 10-16. The max keeps at least one row, so the count below is never zero.
        const int y0 = y * height / tile.height;
        const int y1 = std::max(y0 + 1, (y + 1) * height / tile.height);
        for (int x = 0; x < tile.width; ++x) {
            const int x0 = x * width / tile.width;
            const int x1 = std::max(x0 + 1, (x + 1) * width / tile.width);
            unsigned sum[3] = {0, 0, 0};
            for (int j = y0; j < y1; ++j)
                for (int i = x0; i < x1; ++i)
                    for (int k = 0; k < 3; ++k)
                        sum[k] += rgb[(static_cast<std::size_t>(j) * width + i) * 3 + k];
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            for (int k = 0; k < 3; ++k)
                tile.rgb[(static_cast<std::size_t>(y) * tile.width + x) * 3 + k] =
                    static_cast<std::uint8_t>(sum[k] / count);
        }
    }
    return tile;
}

// A shrunken frame with its number as text, leading zeros removed.
struct Tile {
    Image image;
    std::string frame;
};

struct Band {
    std::string label;
    std::vector<Tile> tiles;
};

// The film's frames in the folder, in frame order; false after a line on stderr.
bool ReadBand(const std::string& argument, int tileHeight, Band& band) {
    // Splits at the first '=', so the folder may contain others: "run=out/a=b" is folder "out/a=b"
    // under "run". Without one, the whole argument is the folder and its last part the label.
    const std::size_t equals = argument.find('=');
    const fs::path folder =
        equals == std::string::npos ? fs::path(argument) : fs::path(argument.substr(equals + 1));
    band.label = equals == std::string::npos ? folder.filename().string() : argument.substr(0, equals);
    std::error_code error;
    std::vector<fs::path> files;
    // A folder that cannot be opened gives an empty loop and leaves the cause in error, which is
    // checked afterwards.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("frame-", 0) == 0 && entry.path().extension() == ".png") files.push_back(entry.path());
    }
    if (error) {
        std::fprintf(stderr, "brindle-contact-sheet: cannot read the folder %s\n", folder.c_str());
        return false;
    }
    // Directory order is unspecified. The zero-padded numbers make the order of the names the
    // order of the frames.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        int width = 0, height = 0, channels = 0;
        // Asks for three channels whatever the file holds, which is the layout Shrink reads.
        stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 3);
        if (!pixels) {
            std::fprintf(stderr, "brindle-contact-sheet: cannot read %s\n", file.c_str());
            return false;
        }
        // Skips the six characters of "frame-", then strips leading zeros but keeps the last
        // digit: "000120" becomes "120" and "000000" becomes "0".
        std::string number = file.stem().string().substr(6);
        number.erase(0, std::min(number.find_first_not_of('0'), number.size() - 1));
        // Shrink builds its own pixels, so the decoded frame can be freed at once and only small
        // tiles stay in memory.
        band.tiles.push_back({Shrink(pixels, width, height, tileHeight), number});
        stbi_image_free(pixels);
    }
    return true;
}

// Where each tile goes, a band after another, wrapping at maxWidth; returns the sheet's size.
struct Placement {
    // The tile's top left corner, in pixels of the sheet.
    int x, y;
};
// Both vectors run parallel to the bands, and each inner one to that band's tiles, so main can
// look places up by index.
struct Layout {
    std::vector<int> bandTops;
    std::vector<std::vector<Placement>> places;
};
// Only computes positions and draws nothing; the size comes back through width and height. Tiles
// 355 wide with a limit of 2400 go six to a row, starting at 6, 367 and so on, and the sheet is 6
// + 6 * 361 = 2172 wide.
Layout Lay(const std::vector<Band>& bands, int maxWidth, int& width, int& height) {
    Layout layout;
    auto& places = layout.places;
    width = 0;
    int y = 0;
    for (const Band& band : bands) {
        places.emplace_back();
        layout.bandTops.push_back(y);
        y += LabelBand;
        int x = Gap;
        int rowHeight = 0;
        for (const Tile& tile : band.tiles) {
            // The test x > Gap keeps the first tile of a row in place even if it is wider than the
            // limit; otherwise it would wrap and leave an empty row.
            if (x > Gap && x + tile.image.width + Gap > maxWidth) {
                x = Gap;
                y += rowHeight + Gap;
                rowHeight = 0;
            }
            places.back().push_back({x, y});
            x += tile.image.width + Gap;
            rowHeight = std::max(rowHeight, tile.image.height);
            // x already includes the gap after the tile, which becomes the right margin.
            width = std::max(width, x);
        }
        y += rowHeight + Gap;
    }
    height = y;
    // Bands without frames add no width, so this minimum keeps the sheet from having none.
    width = std::max(width, Gap * 2 + 1);
    return layout;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Lays a script's filmed frames out as one contact sheet.", "brindle-contact-sheet");
    brindle::cli::Prepare(app);
    std::string out;
    int tileHeight = 200;
    int maxWidth = 2400;
    std::vector<std::string> folders;
    app.add_option("--out", out, "the contact sheet to write")->required()->type_name("PNG");
    app.add_option("--tile-height", tileHeight, "the height of a tile in pixels, 32 to 1080")
        ->type_name("H")
        ->check(brindle::cli::Quiet(CLI::Range(32, 1080)));
    app.add_option("--max-width", maxWidth, "the widest the sheet grows before a band wraps, 256 to 16384")
        ->type_name("W")
        ->check(brindle::cli::Quiet(CLI::Range(256, 16384)));
    app.add_option("bands", folders, "LABEL=DIR: a band of the frames in DIR under LABEL")
        ->required()
        ->type_name("LABEL=DIR");
    if (const auto outcome = brindle::cli::Parse(app, argc, argv); !outcome.proceed)
        return brindle::cli::Report(outcome);

    std::vector<Band> bands(folders.size());
    // The first unreadable folder or frame ends the tool before a sheet is written.
    for (std::size_t i = 0; i < folders.size(); ++i)
        if (!ReadBand(folders[i], tileHeight, bands[i])) return 1;

    Image sheet;
    // Lay fills in the sheet's size, so the pixels can only be allocated after it.
    const Layout layout = Lay(bands, maxWidth, sheet.width, sheet.height);
    sheet.rgb.resize(static_cast<std::size_t>(sheet.width) * sheet.height * 3);
    sheet.Fill(0, 0, sheet.width, sheet.height, Background);
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const Band& band = bands[b];
        // The sheet's width follows the tiles and not the labels, so Fill cuts a longer label off
        // at the right edge.
        DrawText(sheet, Gap, layout.bandTops[b] + Gap, band.label, 3);
        for (std::size_t t = 0; t < band.tiles.size(); ++t) {
            const Tile& tile = band.tiles[t];
            const Placement at = layout.places[b][t];
            // Copied row by row because tile and sheet have different row lengths. Nothing is
            // clipped here; it relies on the sheet having the size Lay worked out for these same
            // tiles.
            for (int y = 0; y < tile.image.height; ++y)
                std::copy_n(&tile.image.rgb[static_cast<std::size_t>(y) * tile.image.width * 3],
                            tile.image.width * 3,
                            &sheet.rgb[(static_cast<std::size_t>(at.y + y) * sheet.width + at.x) * 3]);
            // For "120" the plate is 36 + 4 = 40 by 18 pixels. The digits start 4 pixels in, and
            // their blank last column leaves 2 free on the right.
            const int plateWidth = TextWidth(tile.frame, GlyphScale) + 2 * GlyphScale;
            sheet.Fill(at.x, at.y, plateWidth, (GlyphHeight + 2) * GlyphScale, NumberPlate);
            DrawText(sheet, at.x + 2 * GlyphScale, at.y + GlyphScale, tile.frame, GlyphScale);
        }
    }
    if (stbi_write_png(out.c_str(), sheet.width, sheet.height, 3, sheet.rgb.data(), sheet.width * 3) == 0) {
        std::fprintf(stderr, "brindle-contact-sheet: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %d x %d\n", out.c_str(), sheet.width, sheet.height);
    return 0;
}
