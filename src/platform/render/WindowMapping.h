#pragma once
// How the portrait 1080×1920 frame sits in a window of any shape: the frame
// is scaled to fit whole and centred; whatever the window has beyond it shows
// more of the world (the camera sees wider or taller), never black bars.
// Window coordinates are what input events carry; pixels are the drawable's
// (twice the window's on a HiDPI screen at scale 2).
#include "platform/scene/TransformMath.h"
#include "platform/scene/Types.h"

namespace platform {

struct WindowMapping {
    static constexpr float kFrameW = 1080, kFrameH = 1920;

    int windowW = 540, windowH = 960;  // window coordinates
    int pixelW = 540, pixelH = 960;    // drawable pixels
    float scale = 0.5f;                // pixels per frame unit
    float frameX = 0, frameY = 0;      // the frame's top-left corner, in pixels

    // Throws std::invalid_argument for a size that is not positive.
    static WindowMapping For(int windowW, int windowH, int pixelW, int pixelH);
    static WindowMapping ForPixels(int w, int h) { return For(w, h, w, h); }

    Vec2 WindowToPixels(Vec2 p) const;
    // A canvas point, y up from the canvas's bottom-left, as the hit test and
    // the driver's tap-at take it. Points beside the frame fall outside 0..1080.
    Vec2 WindowToCanvas(Vec2 p) const;
    Vec2 CanvasToPixels(Vec2 c) const { return CanvasMap({kFrameW, kFrameH}).Apply(c); }
    // Canvas units (y up) to pixels (y down) for a canvas of this reference
    // resolution, fitted into the frame.
    Affine CanvasMap(Vec2 referenceResolution) const;
    float CanvasScale(Vec2 referenceResolution) const;
    // Canvas units between the canvas's top edge and the window's top.
    float TopReach(Vec2 referenceResolution) const;
    // World units to pixels for an orthographic camera at `centre` showing
    // `halfHeight` world units above and below it over the frame's height.
    Affine WorldToPixels(Vec2 centre, float halfHeight, float rotationDeg = 0) const;
};

}  // namespace platform
