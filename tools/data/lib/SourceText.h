#pragma once
// The text formats of the data source folder. Every refusal names the file and line.
//   strings/<name>.txt   one string a line: index<TAB>text, indices 0, 1, 2 ... in
//                        order without gaps; an index alone is an empty string.
//   voice/<group>.tsv    key<TAB>file base<TAB>speaker<TAB>caption[<TAB>spoken text];
//                        empty lines and lines starting with '#' are skipped.
// Texts are UTF-8 with the escapes of string lists (\n, \\, \xHH) and must have a
// code-page-1252 form; trailing blanks are stripped.
#include <string>
#include <vector>

struct VoiceSourceLine {
    size_t line = 0;
    std::string key, fileBase, speaker, caption, spoken;
};

std::vector<std::string> ParseIndexedStrings(const std::string& path, const std::string& text);
std::vector<VoiceSourceLine> ParseVoiceSource(const std::string& path, const std::string& text);
// Line ends as the program's text readers expect them: CR LF.
std::vector<unsigned char> WithCarriageReturns(const std::string& text);
