#pragma once
// Reads a folder tree SRC/<TYPE>/<NAME> into a packed-file writer: every file becomes
// one entry, types and names in byte order. TYPE must be four bytes; NAME is UTF-8 on
// disk and is stored in code page 1252. Plain files directly in SRC are left out.
#include <string>

#include "tools/lib/PackedFileWriter.h"
#include "tools/lib/ToolIo.h"

bool PackFolder(const std::string& source, PackedFileWriter& writer, std::string& error);
