/*
 * Runs one shop entry from its price tag to the decoration in the room. SelectItem is the way in:
 * an owned item is placed or removed, an unowned one goes to the gold purchase or the video
 * request by its type. Gold, video and plain selection all meet in CreateItem, which replaces the
 * category's decoration and saves the new name. The saved selectedItem must be written before the
 * spawner's SelectItem, which looks the entry up by it. Ownership is a saved number per item name.
 */
#include "economy/ShopItem.h"

#include "economy/ItemSpawner.h"
#include "economy/ScoreController.h"
#include "game/core/Rewards.h"
#include "game/core/SavedKeys.h"

namespace game {
using namespace platform;

namespace {

void Show(const Ref<Image>& i, bool shown) { i->gameObject().SetActive(shown); }
void Show(const Ref<Text>& t, bool shown) { t->gameObject().SetActive(shown); }

// The category's decorations in the room. A search by tag sees only what is
// shown; a video grant can land while the home screen is hidden (the player
// started a level meanwhile), so the copies under the room's root count too.
void DestroyCategory(const std::string& tag) {
    std::vector<GameObject*> found = FindGameObjectsWithTag(tag);
    if (Ref<ItemSpawner> spawner = ItemSpawner::Instance())
        if (GameObject* roots = spawner->itemRoots.get())
            for (GameObject* o : roots->children())
                if (!o->IsDestroyed() && o->CompareTag(tag) && !o->activeInHierarchy()) found.push_back(o);
    // Destroyed only after the search, so the child list is not changed while it is walked.
    for (GameObject* o : found) Destroy(o);
}

}  // namespace

void ShopItem::Start() {
    // Ownership is tested before the type, so an owned item shows no price or video sign again.
    if (HasRights()) {
        ItemHasRights();
    } else if (itemType == ItemType::withVideo) {
        Show(shopItemGoldImg, false);
        Show(shopItemVideoImg, true);
        Show(shopItemTMP, false);
    } else if (itemType == ItemType::withGold) {
        Show(shopItemVideoImg, false);
        Show(shopItemGoldImg, true);
        Show(shopItemTMP, true);
        shopItemTMP->text = std::to_string(itemValue);
    }
}

void ShopItem::SelectItem() {
    if (HasRights()) {
        if (itemSelected == 0) {
            CreateItem();
            ItemSpawner::Instance()->set_selectedItem(itemName);
            ItemSpawner::Instance()->SelectItem();
        } else if (itemSelected == 1) {
            DeselectItem();
        }
        return;
    }
    if (itemType == ItemType::withVideo)
        GetItemWithVideo();
    else if (itemType == ItemType::withGold)
        BuyItemWithGold();
}

bool ShopItem::HasRights() {
    const std::string key = saved::RightsKey(itemName);
    // Missing rights read as 0, and any number above 0 counts as owned.
    return saved::ReadInt(key.c_str(), 0) > 0;
}

void ShopItem::ItemHasRights() {
    Show(shopItemGoldImg, false);
    Show(shopItemVideoImg, false);
    Show(shopItemTMP, false);
    shopHasRights->SetActive(true);
}

void ShopItem::CreateItem() {
    // The old decoration goes before the copy is made, or a copy with the same tag would be
    // removed along with it.
    DestroyCategory(itemTag);
    Ref<ItemSpawner> spawner = ItemSpawner::Instance();
    GameObject* copy = Instantiate(itemTemplate.checked(), spawner->itemRoots.checked());
    if (itemTag == kSeat) {
        if (auto* r = copy->GetComponentInChildren<SpriteRenderer>()) r->SetMaterials({itemMaterial});
    } else if (itemTag == kWall) {
        // The order of the two materials matters: RoomBadges::InRoom recognises a wall by its last
        // one.
        if (auto* r = copy->GetComponentInChildren<SpriteRenderer>())
            r->SetMaterials({spawner->defaultWallMaterial, itemMaterial});
    } else if (itemTag == kCarpet) {
        // Sprites are this game's only renderers: the carpet's is its first.
        if (auto* r = copy->GetComponentInChildren<SpriteRenderer>()) r->SetMaterials({itemMaterial});
    }
    spawner->Layer(*copy);
    CheckForSelectedCategory();
    ItemHasRights();
}

void ShopItem::DeselectItem() {
    DestroyCategory(itemTag);
    // An empty name makes ItemSpawner::Start skip this category, so the item stays out of the room
    // after a relaunch.
    SetCategorySelection("");
    itemSelected = 0;
    ItemSpawner::Instance()->DeselectItem();
}

void ShopItem::BuyItemWithGold() {
    Ref<ItemSpawner> spawner = ItemSpawner::Instance();
    if (itemType != ItemType::withGold) {
        spawner->ShowMessage("This item is not sold with money, please try to watch rewarded video!");
        return;
    }
    Ref<ScoreController> score = ScoreController::Instance();
    const int balance = score->goldEarned();
    // A balance equal to the price is enough: 30 gold buys an item of 30 and leaves 0, so a
    // purchase never ends below zero.
    if (balance < itemValue) {
        spawner->ShowMessage("You have not got enough gold, please earn more gold!");
        return;
    }
    score->set_goldEarned(balance - itemValue);
    SetRights(1);
    CreateItem();
    spawner->set_selectedItem(itemName);
    spawner->SelectItem();
}

void ShopItem::GetItemWithVideo() {
    if (itemType == ItemType::withVideo) {
        // The item is not placed at this point; VideoCallBack does that.
        RequestItemVideo(itemName);
        return;
    }
    ItemSpawner::Instance()->ShowMessage("This item can not be given by video reward, please try to buy with money!");
}

// Ends like a gold purchase, but takes no gold and stores no rights itself.
void ShopItem::VideoCallBack() {
    CreateItem();
    ItemSpawner::Instance()->set_selectedItem(itemName);
    ItemSpawner::Instance()->SelectItem();
}

void ShopItem::CheckForSelectedCategory() { SetCategorySelection(itemName); }

void ShopItem::SetCategorySelection(const std::string& name) {
    Ref<ItemSpawner> spawner = ItemSpawner::Instance();
    // A tag other than these three saves nothing.
    if (itemTag == kSeat)
        spawner->set_selectedSeat(name);
    else if (itemTag == kWall)
        spawner->set_selectedWall(name);
    else if (itemTag == kCarpet)
        spawner->set_selectedCarpet(name);
}

void ShopItem::SetRights(int vall) {
    const std::string key = saved::RightsKey(itemName);
    saved::WriteInt(key.c_str(), vall);
}

}  // namespace game
