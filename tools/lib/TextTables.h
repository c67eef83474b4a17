#pragma once
// String lists and rectangle tables built from text files, for the packer and for
// test fixtures.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Types.h"

// A "STR#"/"VOC#" block: u32 count, one u32 offset per string, the NUL-terminated
// strings, all little-endian. Each string is already code-page-1252 bytes.
std::vector<u8> BuildStringList(const std::vector<std::string>& strings);

// One string per line of UTF-8 text (a final line without a line end counts; "\r\n"
// ends a line too), converted to code page 1252, with the escapes \n (byte 10), \\ (a
// backslash) and \xHH (any byte but 0). False with a message naming the line for an
// unknown escape, a \x00, or a character without a code-page-1252 byte.
bool ParseStringLines(std::string_view text, std::vector<std::string>& strings, std::string& error);

// One line's text as ParseStringLines reads it; false with the problem.
bool ParseTextLine(std::string_view line, std::string& out, std::string& problem);

// A "RECT" block: 8 bytes a rectangle, {left, top, right, bottom} as little-endian i16.
std::vector<u8> BuildRectTable(const std::vector<Rect>& rects);

// Rectangles written as the text reader reads them, separated by commas:
// {left,top,right,bottom}, or {{dx,dy}} for the previous one moved, with // comments.
// False with a message at the first one that does not read.
bool ParseRects(std::string_view text, std::vector<Rect>& rects, std::string& error);
