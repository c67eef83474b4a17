#pragma once
// What the shell group's recipes share: labelled stand-in shapes, moving frames and
// the two mentors' figures.
#include <functional>
#include <string>
#include <vector>

#include "tools/data/lib/DataBuild.h"
#include "tools/data/lib/Looks.h"

// A stand-in picture: a filled shape with a label saying what it shows.
Canvas LabelledBox(DataBuild& data, i16 w, i16 h, u8 fill, const std::string& label, bool oval = false);

// `count` frames of the same picture moving from `from` to `to` (evenly, ends included).
std::vector<AnimFrame> MovingFrames(const Canvas& picture, u32 count, Point from, Point to);

// `count` frames drawn by `draw(canvas, i)` on w x h canvases, each at `place(i)`.
std::vector<AnimFrame> DrawnFrames(u32 count, i16 w, i16 h, const std::function<void(Canvas&, u32)>& draw,
                                   const std::function<Point(u32)>& place);

// A mentor figure standing in a w x h box: a body, arms (raised 0 to 2) and a face.
struct Pose {
    u8 mouth = 0;  // 0 closed to 5 wide open
    bool eyes = true;
    u8 arm = 0;
};
Canvas MentorFigure(DataBuild& data, i16 w, i16 h, const Pose& pose, const std::string& name);

void BuildLogoData(DataBuild& data);
void BuildTitleData(DataBuild& data);
void BuildHubData(DataBuild& data);
void BuildHubSceneData(DataBuild& data);
void BuildCertificateData(DataBuild& data);
