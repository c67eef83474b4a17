#pragma once
// Resource names are code-page-1252 bytes; names on the host file system and in the
// tools' text files are UTF-8.
#include <string>
#include <string_view>

// False (out unspecified) for text that is not UTF-8 or holds a character without a
// code-page-1252 byte.
bool Utf8ToCp1252(std::string_view utf8, std::string& out);
std::string Cp1252ToUtf8(std::string_view text);
// The Unicode code point a code-page-1252 byte stands for.
char32_t Cp1252CodePoint(unsigned char byte);
