#include "tools/data/recipes/ShellArt.h"

#include <algorithm>

Canvas LabelledBox(DataBuild& data, i16 w, i16 h, u8 fill, const std::string& label, bool oval) {
    Canvas c{u32(w), u32(h)};
    if (oval) {
        c.Oval(c.Bounds(), kInk);
        c.Oval({2, 2, i16(w - 2), i16(h - 2)}, fill);
    } else {
        c.Fill(c.Bounds(), fill);
        c.Frame(c.Bounds(), kInk);
    }
    if (!label.empty() && w > 24 && h > 14)
        c.Label(data.LabelFont("Label12.fnt"), label, {4, 2, i16(w - 4), i16(h - 2)}, kInk);
    return c;
}

std::vector<AnimFrame> MovingFrames(const Canvas& picture, u32 count, Point from, Point to) {
    std::vector<AnimFrame> frames;
    for (u32 i = 0; i < count; ++i) {
        // Dividing by the number of steps, not of frames, puts the last frame exactly on the end.
        // 16 frames from y 262 to 250 give 262 - 48 / 15 = 259 at frame 4; a single frame divides
        // by 1 and stays at the start.
        const i32 d = count > 1 ? i32(count - 1) : 1;
        frames.push_back(
            {picture, i16(from.x + (to.x - from.x) * i32(i) / d), i16(from.y + (to.y - from.y) * i32(i) / d)});
    }
    return frames;
}

std::vector<AnimFrame> DrawnFrames(u32 count, i16 w, i16 h, const std::function<void(Canvas&, u32)>& draw,
                                   const std::function<Point(u32)>& place) {
    std::vector<AnimFrame> frames;
    for (u32 i = 0; i < count; ++i) {
        Canvas c{u32(w), u32(h)};
        draw(c, i);
        const Point at = place(i);
        frames.push_back({c, at.x, at.y});
    }
    return frames;
}

Canvas MentorFigure(DataBuild& data, i16 w, i16 h, const Pose& pose, const std::string& name) {
    Canvas c{u32(w), u32(h)};
    const i16 head = i16(std::min(w * 3 / 5, h * 2 / 5));
    const i16 cx = i16(w / 2);
    const Rect body{i16(cx - w / 3), i16(head - 4), i16(cx + w / 3), h};
    c.Oval(body, kInk);
    c.Oval({i16(body.left + 2), i16(body.top + 2), i16(body.right - 2), i16(body.bottom - 2)}, kBody);
    // Arms: down, out, or raised high.
    const i16 shoulder = i16(head + (h - head) / 4);
    const i16 reach = i16(pose.arm == 0 ? shoulder + (h - head) / 3 : pose.arm == 1 ? shoulder : shoulder - head / 2);
    c.Line({i16(body.left + 4), shoulder}, {2, reach}, kInk);
    c.Line({i16(body.right - 4), shoulder}, {i16(w - 3), reach}, kInk);
    // Drawn after the body, which starts 4 pixels above the head's lower edge and would cover the
    // chin.
    c.Figure({{i16(cx - head / 2), 0, i16(cx + head / 2), head}, kSkin, kInk, pose.mouth, pose.eyes});
    if (h - head > 30)
        c.Label(data.LabelFont("Label12.fnt"), name, {body.left, i16(head + 8), body.right, i16(h - 4)}, kLight);
    return c;
}
