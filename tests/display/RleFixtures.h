#pragma once
// Run-length test images: random pictures, their coded blocks as the converters leave
// them in memory, and a fixture with the run-length and 8-bit blitters registered.
#include <memory>
#include <random>
#include <vector>

#include "engine/display/ResourceImage.h"
#include "tests/display/DisplayTestSupport.h"
#include "tools/lib/RleEncoder.h"

struct PictureShape {
    bool shownZeros = true;   // some shown pixels of index 0 (coded as literals)
    bool alpha = false;       // partial alpha values
    bool hidden = true;       // hidden pixels
    bool edgesShown = false;  // the first and last pixel of every row shown
};

// Stretches of hidden pixels, solid colours, shown zeros and noise.
RlePicture RandomPicture(std::mt19937& rng, u32 width, u32 height, const PictureShape& shape);

// What the picture shows at (x, y) once coded: its index, or 0 where it is hidden.
u8 ShownIndex(const RlePicture& picture, const std::vector<u8>& levels, u32 x, u32 y);

// A coded image in memory as the converters leave it: a resource block for the offset
// formats, or a frame block followed by its pool for the pooled ones.
class CodedImage {
  public:
    // Format 2 (6 with alpha codes) as a resource block, or 4 (7) over a pool.
    CodedImage(const RlePicture& picture, bool alphaCodes, bool pooled);
    // Raw bytes of a stored format 2 or 6 entry, made a resource block.
    explicit CodedImage(const std::vector<u8>& entry);
    ~CodedImage();
    CodedImage(const CodedImage&) = delete;
    CodedImage& operator=(const CodedImage&) = delete;

    std::unique_ptr<ResourceImage> MakeImage();
    u8* Bytes() { return static_cast<u8*>(block_ ? block_ : frame_.data()); }

  private:
    void* block_ = nullptr;  // resource block (offset formats)
    std::vector<u8> frame_;  // frame block then pool (pooled formats)
    u32 frameSize_ = 0;
};

// A stored entry of the offset formats from hand-written rows of codes.
std::vector<u8> RleEntry(u32 width, const std::vector<std::vector<u8>>& rows, u8 format = kBitmapRowCodedWithTable,
                         u16 drawFlags = 0);

// A block of a stored entry's bytes, pixel offset filled in as a 'BMPC' load does.
void* MakeBitmapBlock(const std::vector<u8>& entry);

// Display tests with the standard blitters registered.
class RleTest : public DisplayTest {
  protected:
    RleTest();
    ~RleTest() override;
};
