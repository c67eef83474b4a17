#pragma once
// PNG files of 8-bit red, green and blue samples, for pictures that reviewers look at.
#include <string>
#include <vector>

#include "engine/core/Types.h"

struct RgbPicture {
    u32 width = 0;
    u32 height = 0;
    std::vector<u8> rgb;  // width x height triples, top row first
};

bool WriteRgbPng(const std::string& path, const RgbPicture& picture, std::string& error);
// Any PNG, converted to 8-bit RGB.
bool ReadRgbPng(const std::string& path, RgbPicture& picture, std::string& error);
