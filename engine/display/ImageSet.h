#pragma once
// An image made of a fixed number of member images, one of which is current: drawing,
// hit testing and the kind go to it, and the set takes its size and depth.
#include <vector>

#include "engine/display/Image.h"

class ImageSet : public Image {
  public:
    explicit ImageSet(u32 count);
    // Deletes the owned members.
    ~ImageSet() override;

    // The current member draws with the set's palette slot; nothing without one.
    bool Draw(DrawPort* port, i16 x, i16 y, const Rect* clip) override;
    bool DrawScaled(DrawPort* port, const Rect* dest, const Rect* clip, const Rect* extent, const Rect* sourceExtent,
                    const Point* sourceOffset) override;
    i32 GetKind() override;
    // Also given to every member.
    void SetBlitter(Blitter* b) override;
    bool Contains(const Point* p) override;
    virtual bool DrawMember(u32 index, DrawPort* port, i16 x, i16 y, const Rect* clip);
    virtual bool DrawMemberScaled(u32 index, DrawPort* port, const Rect* dest, const Rect* clip, const Rect* extent,
                                  const Rect* sourceExtent, const Point* sourceOffset);

    // Replaces an entry (deleting an owned previous one). The current entry's new image
    // draws at once; the set's size follows it from the next Select.
    void SetImage(u32 index, Image* image, u8 owned);
    // The entry's image; -1 for the current entry. Null out of range.
    Image* GetImage(i32 index) const;
    // Makes the entry current and takes its size and depth (0 for an empty entry). An
    // index out of range selects nothing.
    void Select(u32 index);
    // The next / previous entry, wrapping; returns the new index.
    u32 Next();
    u32 Previous();

    u32 GetCount() const { return memberCount_; }
    u32 GetCurrentIndex() const { return currentIndex_; }
    Image* GetCurrent() const { return current_; }

  private:
    u32 memberCount_;
    u32 currentIndex_ = 0;
    std::vector<Image*> members_;
    std::vector<u8> ownedFlags_;
    Image* current_ = nullptr;
};
