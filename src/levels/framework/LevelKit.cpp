/*
 * Fills a level root's card fields from the canvas and supplies the short steps that camera
 * scripts are built from. Start finds the root's descriptor by class name, copies the canvas list
 * by position and then runs AfterCards, so that hook can count on filled card fields. Failed
 * lookups throw EngineError instead of carrying on with a missing object.
 */
#include "levels/framework/LevelKit.h"

#include "audio/AudioController.h"
#include "audio/FXController.h"
#include "flow/MenuController.h"
#include "game/core/MusicTrack.h"
#include "levels/LevelList.h"
#include "levels/UICanvas.h"

namespace game {
using namespace platform;

void LevelRoot::Start() {
    const LevelDescriptor* d = FindLevel(classInfo().name);
    if (!d) throw EngineError(classInfo().name + " is not in the list of levels");
    UICanvas& canvas = *UICanvas::Instance();
    const std::string listName = d->CanvasList();
    const std::vector<ObjectRef>& list = canvas.classInfo().ObjectListField(canvas, listName);
    // Position alone pairs a card with its object: in level 2, cards[2] is "B01", so entry 2 of
    // "level2Buttons" lands in buttonB01. Reordering one side alone would give fields the wrong
    // buttons.
    for (size_t i = 0; i < d->cards.size(); ++i)
        classInfo().ObjectField(*this, d->ButtonField(d->cards[i])) = At(list, i, listName.c_str());
    AfterCards();
}

void Show(const ObjectRef& o) { o->SetActive(true); }
void Hide(const ObjectRef& o) { o->SetActive(false); }

void MaterialSwap(const ObjectRef& head, const Material* material, size_t slot) {
    GameObject& h = *head;
    SpriteRenderer* r = h.GetComponentInChildren<SpriteRenderer>();
    if (!r) throw EngineError("missing component SpriteRenderer on " + h.Path() + " and its children");
    // This is a copy, so a bad slot throws before the renderer changes: with one material, slot 0
    // passes and slot 1 throws.
    std::vector<const Material*> mats = r->materials();
    if (slot >= mats.size())
        throw EngineError("material slot " + std::to_string(slot) + " out of range on " + r->gameObject().Path());
    mats[slot] = material;
    r->SetMaterials(std::move(mats));
}

ObjectRef At(const std::vector<ObjectRef>& list, size_t i, const char* listName) {
    if (i >= list.size())
        throw EngineError(std::string("index ") + std::to_string(i) + " out of range of " + listName + " (" +
                          std::to_string(list.size()) + " entries)");
    return list[i];
}

void EndInFailure() { MenuController::Instance()->FailScreen(); }
void EndInFailContinue() { MenuController::Instance()->FailContinueScreen(); }
void ShowSuccessScreenOfMenu() { MenuController::Instance()->ShowSuccessScreen(); }
void ResumeLevelMusic() { AudioController::Instance()->set_currentAudio(MusicTrack::Level); }

void PlayFx(FXTypes fx) { FXController::Instance()->PlayFxSound(fx); }

Animator& AnimatorOf(const ObjectRef& o) { return o->Get<Animator>(); }

}  // namespace game
