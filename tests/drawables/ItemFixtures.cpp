/*
 * Gives the item tests their event recording, packed faces, scripted mouse input and a way to read
 * one pixel of a drawable. Input goes to the dispatcher that is current at the time of the call.
 */
#include "tests/drawables/ItemFixtures.h"

#include "tools/lib/AnimationPacker.h"

bool JournalReceiver::HandleEvent(Event* e) {
    // Copied before the answer is given, so a refused event is recorded too.
    events.push_back(*e);
    if (e->type == kItemCommandEvent) {
        journal->push_back("cmd " + std::to_string(e->ParamU32()));
    } else {
        journal->push_back("event " + std::to_string(e->type) + "/" + std::to_string(e->ParamU32()));
    }
    return takes;
}

ItemTest::ItemTest() {
    // Busy waits on the platform clock come to an end.
    system.SetAutoAdvance(1);
}

ItemTest::~ItemTest() = default;

void ItemTest::AddFace(const std::string& name, u32 frames, i16 x, i16 y) {
    AnimationSpec spec;
    spec.x = x;
    spec.y = y;
    for (u32 k = 0; k < frames; ++k) {
        AnimationFrameSpec frame;
        // Each frame has its own colour, so the pixel value tells which one is shown: frame 2
        // gives 12.
        frame.image = IndexImage(20, 10, u8(kFaceColour + k));
        frame.image.At(0, 0) = 0;
        frame.drawFlags = kImageTransparent;
        spec.frames.push_back(frame);
    }
    const PackedAnimation packed = PackAnimation(spec);
    AddResource(packed.type, name, packed.bytes);
}

void ItemTest::Move(i16 x, i16 y) {
    Point p{x, y};
    Dispatcher()->MouseMoved(&p);
}

void ItemTest::Press(i16 x, i16 y, u16 button) {
    Point p{x, y};
    Dispatcher()->MouseDown(&p, button, 0);
}

void ItemTest::Release(i16 x, i16 y, u16 button) {
    Point p{x, y};
    Dispatcher()->MouseUp(&p, button);
}

int ItemTest::ShownAt(Drawable& d, i16 x, i16 y) {
    // A fresh canvas cleared to 0 keeps earlier drawing out of the result.
    OffscreenBitmap image(640, 480, 8, 0);
    image.Fill(0);
    DrawPort port;
    port.image = &image;
    // -2 sets a failed lock apart from -1, nothing drawn.
    if (!image.Lock(&port.pixels, &port.rowBytes)) return -2;
    d.DrawClipped(&port, nullptr, false);
    // 0 is transparent in every face, so a pixel still 0 was not drawn.
    const u8 v = port.pixels[i64(port.rowBytes) * y + x];
    image.Unlock();
    return v == 0 ? -1 : int(v);
}
