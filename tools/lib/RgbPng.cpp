/*
 * Writes and reads 8-bit RGB pictures through libpng's simplified interface, one call chain per
 * file. Both functions start from a zeroed png_image with its version set, as libpng requires, and
 * take the error text from that same structure.
 */
#include "tools/lib/RgbPng.h"

#include <png.h>

#include <cstring>

bool WriteRgbPng(const std::string& path, const RgbPicture& picture, std::string& error) {
    // libpng takes only a pointer and reads width x height x 3 bytes from it, so the buffer must
    // match first.
    if (picture.rgb.size() != size_t(picture.width) * picture.height * 3 || picture.width == 0 || picture.height == 0) {
        error = "the picture's samples do not match its size";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = picture.width;
    image.height = picture.height;
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr)) {
        error = "cannot write " + path + ": " + image.message;
        return false;
    }
    return true;
}

bool ReadRgbPng(const std::string& path, RgbPicture& picture, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = "cannot read " + path + ": " + image.message;
        return false;
    }
    // Set between the two read calls: it requests the conversion, and PNG_IMAGE_SIZE depends on
    // it. A 2 x 2 picture then needs 12 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<u8> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        error = "cannot read " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    // Reached only on success, so a failed read leaves picture as it was.
    picture = RgbPicture{image.width, image.height, std::move(rgb)};
    return true;
}
