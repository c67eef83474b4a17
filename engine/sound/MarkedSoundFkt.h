#pragma once
// What the two file readers share: a resource-streamed sound whose marks come from
// the markers of its file. Volume marks are kept under their ids negated, so volume
// marks have ids <= 0 and notify marks ids > 0.
#include <vector>

#include "engine/sound/ResSoundFkt.h"

class MarkedSoundFkt : public ResSoundFkt {
  public:
    using ResSoundFkt::ResSoundFkt;

    u16 GetMarkCount() const override { return u16(markers_.size()); }
    bool GetMarkPosition(u16 id, u32* frame) const override;
    // The first marker whose name equals `name`, ignoring case.
    bool FindMarkByName(const char* name, u32* frame) const override;
    bool GetVolumeMark(u16 id, i16* volume) const override;
    // The start and end marks, then every marker with fromFrame <= position < toFrame
    // in file order, while there is room.
    void CollectMarks(u32 fromFrame, u32 toFrame, i16* count, SoundMark* table) const override;

    const std::vector<SoundMarker>& Markers() const { return markers_; }

  protected:
    // Reads the container and takes over its format, length, markers, loop and data
    // start. The first volume mark, when it lies in the first tenth of a second, is
    // applied at once; 0 or the reader's error.
    i16 ReadContainer(SoundFileKind kind, SoundFileInfo* info);

  private:
    const SoundMarker* FindMarker(i16 id) const;
    void TakeMarkers(std::vector<SoundMarker> markers);
    void TakeLoop(u16 startId, u16 endId);

    std::vector<SoundMarker> markers_;
};
