#pragma once
// Writes small PNG files for the encoder tests.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/lib/IndexImage.h"
#include "tools/lib/PngImage.h"

// channels 1: a paletted image of the given indices (palette of `colours` entries);
// channels 3 or 4: RGB or RGBA bytes, width x height x channels.
inline bool WritePng(const std::string& path, u32 width, u32 height, int channels, const std::vector<u8>& bytes,
                     const std::vector<Rgb>& colours = {}) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    bool ok = false;
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, f);
        int type = channels == 1 ? PNG_COLOR_TYPE_PALETTE : channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
        png_set_IHDR(png, info, width, height, 8, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        std::vector<png_color> palette;
        for (const Rgb& c : colours) palette.push_back({c.r, c.g, c.b});
        if (channels == 1) png_set_PLTE(png, info, palette.data(), int(palette.size()));
        png_write_info(png, info);
        for (u32 y = 0; y < height; ++y) rows.push_back(const_cast<u8*>(bytes.data()) + size_t(y) * width * channels);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return ok;
}

inline void WritePalette(const std::string& path, const std::vector<Rgb>& colours) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    for (const Rgb& c : colours) {
        const u8 bytes[3] = {c.r, c.g, c.b};
        std::fwrite(bytes, 1, 3, f);
    }
    std::fclose(f);
}

// 256 distinct colours: index i is (i, 255 - i, (i * 7) & 255).
inline std::vector<Rgb> TestColours() {
    std::vector<Rgb> colours;
    for (u32 i = 0; i < 256; ++i) colours.push_back({u8(i), u8(255 - i), u8((i * 7) & 255)});
    return colours;
}
