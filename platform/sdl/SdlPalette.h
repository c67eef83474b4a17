#pragma once
// The 8-bit palette object. Its table is shared with the primary surface it is
// attached to, so the surface keeps the colours even when the palette object goes
// first, and a change of entries reaches the window at once (fades change entries in
// a busy loop and expect to be seen).
#include <array>
#include <functional>
#include <memory>

#include "platform/Platform.h"

namespace platform {

struct PaletteTable {
    std::array<PaletteColor, 256> colors{};
    std::function<void()> changed;  // set by the surface the palette is attached to
};

class SdlPalette : public DevicePalette {
  public:
    explicit SdlPalette(const PaletteColor colors[256]);

    bool SetEntries(int first, int count, const PaletteColor* colors) override;
    bool GetEntries(int first, int count, PaletteColor* out) const override;

    const std::shared_ptr<PaletteTable>& Table() const { return table_; }

  private:
    std::shared_ptr<PaletteTable> table_;
};

}  // namespace platform
