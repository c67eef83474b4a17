// Any bytes as a block-coded image of up to 300 by 300 pixels: every write stays
// inside the image, whatever the stream says.
#include <vector>

#include "engine/resources/OvbDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
    if (size < 2) return 0;
    u32 width = 1 + data[0] % 300, height = 1 + data[1] % 300;
    std::vector<u8> pixels(size_t(width) * height);
    DecodeOVBFrame(data + 2, size - 2, PixelBuffer{pixels.data(), width, height, 1, i32(width)});
    // Bottom-up as well: the top row at the end of the buffer.
    DecodeOVBFrame(data + 2, size - 2,
                   PixelBuffer{pixels.data() + size_t(height - 1) * width, width, height, 1, -i32(width)});
    return 0;
}
