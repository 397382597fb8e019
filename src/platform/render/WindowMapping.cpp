/*
 * Fits a 1080×1920 frame into the drawable and converts between window, canvas, world and pixel
 * coordinates. `For` works out the scale and the frame's corner once, and the other methods derive
 * their results from those and the stored sizes.
 */
#include "platform/render/WindowMapping.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace platform {

WindowMapping WindowMapping::For(int windowW, int windowH, int pixelW, int pixelH) {
    if (windowW <= 0 || windowH <= 0 || pixelW <= 0 || pixelH <= 0)
        throw std::invalid_argument("window mapping needs positive sizes, got window " + std::to_string(windowW) + "x" +
                                    std::to_string(windowH) + ", drawable " + std::to_string(pixelW) + "x" +
                                    std::to_string(pixelH));
    WindowMapping m;
    m.windowW = windowW;
    m.windowH = windowH;
    m.pixelW = pixelW;
    m.pixelH = pixelH;
    // The smaller ratio keeps the whole frame visible: 1080×2400 pixels give min(1, 1.25) = 1, and
    // frameY becomes 240.
    m.scale = std::min(pixelW / kFrameW, pixelH / kFrameH);
    m.frameX = (pixelW - kFrameW * m.scale) / 2;
    m.frameY = (pixelH - kFrameH * m.scale) / 2;
    return m;
}

Vec2 WindowMapping::WindowToPixels(Vec2 p) const {
    return {p.x * static_cast<float>(pixelW) / windowW, p.y * static_cast<float>(pixelH) / windowH};
}

Vec2 WindowMapping::WindowToCanvas(Vec2 p) const {
    Vec2 px = WindowToPixels(p);
    // Pixel y runs down and canvas y up, so the frame's top edge gives 1920.
    return {(px.x - frameX) / scale, kFrameH - (px.y - frameY) / scale};
}

float WindowMapping::CanvasScale(Vec2 ref) const {
    if (ref.x <= 0 || ref.y <= 0) return scale;
    return scale * std::min(kFrameW / ref.x, kFrameH / ref.y);
}

float WindowMapping::TopReach(Vec2 ref) const {
    const float s = CanvasScale(ref);
    const float h = ref.y > 0 ? ref.y : kFrameH;
    const float top = CanvasMap(ref).ty - h * s;  // the canvas's top edge, in pixels
    return s > 0 && top > 0.5f ? top / s : 0.f;
}

Affine WindowMapping::CanvasMap(Vec2 ref) const {
    float s = CanvasScale(ref);
    // A canvas of another shape is centred in the frame too.
    float w = ref.x > 0 ? ref.x : kFrameW, h = ref.y > 0 ? ref.y : kFrameH;
    Affine a;
    a.a = s;
    a.d = -s;
    a.tx = frameX + (kFrameW * scale - w * s) / 2;
    // Canvas y = 0 lands here, on the bottom edge, so half the canvas height is added where tx
    // subtracts half the width.
    a.ty = frameY + (kFrameH * scale + h * s) / 2;
    return a;
}

Affine WindowMapping::WorldToPixels(Vec2 centre, float halfHeight, float rotationDeg) const {
    // A half height of zero or less gives k = 0: the world collapses to one point instead of
    // dividing by zero.
    float k = halfHeight > 0 ? (kFrameH * scale / 2) / halfHeight : 0;
    // Rotating the camera turns the world the other way on screen.
    float r = -rotationDeg * 3.14159265358979f / 180.f;
    float c = std::cos(r), s = std::sin(r);
    Affine a;
    a.a = k * c;
    a.b = -k * s;
    a.c = -k * s;
    a.d = -k * c;
    // Solved from the four factors above so that `centre` lands mid-drawable.
    a.tx = pixelW / 2.f - (a.a * centre.x + a.c * centre.y);
    a.ty = pixelH / 2.f - (a.b * centre.x + a.d * centre.y);
    return a;
}

}  // namespace platform
