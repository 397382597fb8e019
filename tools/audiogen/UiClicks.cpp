// Interface sounds: the tap of a button and the dull knock of one that will
// not open (a locked level). Short and soft-edged, under the effect level.
#include "Clips.h"
#include "Instruments.h"

namespace audiogen {

Buffer RenderUiClick(Rng&) {
    Buffer out = Make(0.14);
    // A bright wooden pop with a glassy tick on top.
    AddAt(out, WoodBlock(MidiToHz(84), 0.9), 0.0, 0.8);
    AddAt(out, Glock(MidiToHz(96), 0.4), 0.004, 0.18);
    EndFade(out);
    return out;
}

Buffer RenderUiRefused(Rng&) {
    Buffer out = Make(0.32);
    // Two low knocks, the second lower: "nope".
    AddAt(out, WoodBlock(MidiToHz(62), 0.9), 0.0, 0.9);
    AddAt(out, WoodBlock(MidiToHz(57), 0.9), 0.12, 0.9);
    FadeOut(out, 0.05);
    return out;
}

}  // namespace audiogen
