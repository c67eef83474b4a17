/*
 * Turns PNG files into palette-index images and reads the palettes used for that. PngReader drives
 * libpng and yields rows of either indices or RGBA; ReadPngIndexImage copies the indices or maps
 * each RGBA pixel through NearestColour, filling the optional alpha plane alongside. Errors inside
 * libpng come back through a long jump to Read, which then returns false with the text in Message.
 */
#include "tools/lib/PngImage.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>

#include "tools/lib/ToolIo.h"

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

class PngReader {
  public:
    // The reader passes itself as libpng's error pointer, which is how OnError finds message_. If
    // either creation fails, info_ stays null and Read refuses to start.
    PngReader() {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
        if (png_) info_ = png_create_info_struct(png_);
    }
    ~PngReader() { png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr); }

    // Rows of one byte per pixel for paletted images, else of RGBA.
    bool Read(std::FILE* file, std::vector<std::vector<u8>>& rows, bool& paletted, u32& width) {
        // A libpng error in the calls below lands here a second time with a non-zero value. info_
        // is tested first because the jump buffer needs a valid png_.
        if (!info_ || setjmp(png_jmpbuf(png_))) return false;
        png_init_io(png_, file);
        png_read_info(png_, info_);
        paletted = png_get_color_type(png_, info_) == PNG_COLOR_TYPE_PALETTE;
        if (paletted) {
            // Spreads indices of 1, 2 or 4 bits to one byte each, so that a column number
            // addresses its pixel directly.
            png_set_packing(png_);
            png_bytep trans = nullptr;
            int count = 0;
            if (png_get_tRNS(png_, info_, &trans, &count, nullptr) && trans) paletteAlpha_.assign(trans, trans + count);
        } else {
            // Together these give four bytes per pixel whatever the source: low-depth grey and
            // transparency chunks are expanded, 16-bit samples cut to 8, grey made RGB, and an
            // opaque alpha added where there is none.
            png_set_expand(png_);
            png_set_strip_16(png_);
            png_set_gray_to_rgb(png_);
            png_set_add_alpha(png_, 0xFF, PNG_FILLER_AFTER);
        }
        png_set_interlace_handling(png_);
        // Must follow all the transformations, since the row size asked for below depends on them.
        png_read_update_info(png_, info_);
        width = png_get_image_width(png_, info_);
        u32 height = png_get_image_height(png_, info_);
        rows.assign(height, std::vector<u8>(png_get_rowbytes(png_, info_)));
        for (auto& row : rows) pointers_.push_back(row.data());
        png_read_image(png_, pointers_.data());
        png_read_end(png_, nullptr);
        return true;
    }

    const std::string& Message() const { return message_; }
    // A paletted image's alpha per index, as far as the file gives it (empty: none).
    const std::vector<u8>& PaletteAlpha() const { return paletteAlpha_; }

  private:
    static void OnError(png_structp png, png_const_charp message) {
        static_cast<PngReader*>(png_get_error_ptr(png))->message_ = message;
        // libpng does not allow an error handler to return, so the message is stored before the
        // jump.
        png_longjmp(png, 1);
    }
    static void OnWarning(png_structp, png_const_charp) {}

    std::string message_;
    std::vector<u8> paletteAlpha_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    // Kept outside Read: libpng reports errors by a long jump out of it.
    std::vector<png_bytep> pointers_;
};
}  // namespace

bool ReadPaletteFile(const std::string& path, std::vector<Rgb>& colours, std::string& error) {
    colours.clear();
    std::vector<u8> bytes;
    if (!ReadWholeFile(path, bytes, error)) return false;
    // Reading stops at 256 colours, and bytes short of a triple are ignored: a 772-byte file gives
    // 256 colours and leaves 4 bytes unread.
    for (size_t i = 0; i + 3 <= bytes.size() && colours.size() < 256; i += 3)
        colours.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
    if (colours.empty()) error = path + ": not a palette (no colours)";
    return !colours.empty();
}

u8 NearestColour(const std::vector<Rgb>& palette, Rgb c) {
    u32 best = 0, bestDistance = ~0u;
    for (u32 i = 0; i < palette.size(); ++i) {
        i32 dr = i32(palette[i].r) - c.r, dg = i32(palette[i].g) - c.g, db = i32(palette[i].b) - c.b;
        u32 d = u32(dr * dr + dg * dg + db * db);
        // The strict comparison keeps the lowest index on ties. An empty palette gives 0.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return u8(best);
}

bool ReadPngIndexImage(const std::string& path, const std::vector<Rgb>& palette, IndexImage& image, std::string& error,
                       std::vector<u8>* alpha) {
    // Cleared so that a failed open does not report an older error.
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = FileError("read", path, errno);
        return false;
    }
    std::vector<std::vector<u8>> rows;
    bool paletted = false;
    u32 width = 0;
    PngReader reader;
    if (!reader.Read(file.get(), rows, paletted, width)) {
        error = path + ": not a PNG image this tool reads" +
                (reader.Message().empty() ? "" : " (" + reader.Message() + ")");
        return false;
    }
    image = IndexImage(width, u32(rows.size()));
    if (alpha) alpha->assign(image.pixels.size(), 255);
    auto setAlpha = [&](u32 x, u32 y, u8 a) {
        if (alpha) (*alpha)[size_t(y) * width + x] = a;
    };
    const std::vector<u8>& paletteAlpha = reader.PaletteAlpha();
    // Remembers the result per 24-bit colour, so the palette is searched once for each distinct
    // colour.
    std::map<u32, u8> nearest;
    for (u32 y = 0; y < image.height; ++y) {
        for (u32 x = 0; x < width; ++x) {
            if (paletted) {
                const u8 index = rows[y][x];
                image.At(x, y) = index;
                if (paletteAlpha.empty()) {
                    setAlpha(x, y, index == 0 ? 0 : 255);
                } else {
                    // The transparency chunk may be shorter than the palette: with 3 values, index
                    // 5 is opaque.
                    setAlpha(x, y, index < paletteAlpha.size() ? paletteAlpha[index] : 255);
                }
                continue;
            }
            const u8* p = &rows[y][size_t(x) * 4];
            setAlpha(x, y, p[3]);
            // The index is cut at half alpha while the alpha plane keeps the exact value: 127
            // gives index 0, 128 looks up the colour.
            if (p[3] < 128) {
                image.At(x, y) = 0;
                continue;
            }
            u32 key = (u32(p[0]) << 16) | (u32(p[1]) << 8) | p[2];
            auto found = nearest.find(key);
            if (found == nearest.end()) found = nearest.emplace(key, NearestColour(palette, {p[0], p[1], p[2]})).first;
            image.At(x, y) = found->second;
        }
    }
    return true;
}
