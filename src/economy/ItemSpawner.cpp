/*
 * Keeps the saved shop choices, rebuilds the room from them and marks the chosen entry. On Start
 * each category's saved name is turned into an entry, whose CreateItem places the decoration and
 * calls back into Layer. Later choices arrive from ShopItem, which saves selectedItem first and
 * then calls SelectItem to move the highlight. The entry handled last, at start or by choice, is
 * held in selectedShopItem.
 */
#include "economy/ItemSpawner.h"

#include "game/core/SavedKeys.h"

namespace game {
using namespace platform;

std::string ItemSpawner::selectedItem() const {
    return saved::ReadString(saved::kSelectedItem, saved::kSelectionDefault);
}
void ItemSpawner::set_selectedItem(const std::string& name) { saved::WriteString(saved::kSelectedItem, name); }
std::string ItemSpawner::selectedSeat() const {
    return saved::ReadString(saved::kSelectedSeat, saved::kSelectionDefault);
}
void ItemSpawner::set_selectedSeat(const std::string& name) { saved::WriteString(saved::kSelectedSeat, name); }
std::string ItemSpawner::selectedCarpet() const {
    return saved::ReadString(saved::kSelectedCarpet, saved::kSelectionDefault);
}
void ItemSpawner::set_selectedCarpet(const std::string& name) { saved::WriteString(saved::kSelectedCarpet, name); }
std::string ItemSpawner::selectedWall() const {
    return saved::ReadString(saved::kSelectedWall, saved::kSelectionDefault);
}
void ItemSpawner::set_selectedWall(const std::string& name) { saved::WriteString(saved::kSelectedWall, name); }

void ItemSpawner::Awake() { RegisterInstance(this); }

void ItemSpawner::Start() {
    // A second instance destroyed its own component on creation: no first frame.
    if (Instance().get() != this) return;
    for (const auto& [name, item] : shopItems) item->shopItemBg->color = item->deactiveColor;
    // Each call that finds an entry replaces selectedShopItem, so with all three saved the wall's
    // entry is the one left there.
    ShowSelectedInScene(selectedSeat());
    ShowSelectedInScene(selectedCarpet());
    ShowSelectedInScene(selectedWall());
}

ShopItem* ItemSpawner::Entry(const std::string& name) const {
    const Ref<ShopItem>* e = shopItems.Find(name);
    return e ? e->get() : nullptr;
}

void ItemSpawner::ShowSelectedInScene(const std::string& itemCategory) {
    if (itemCategory.empty()) return;
    ShopItem* item = Entry(itemCategory);
    if (!item) return;  // no longer in the shop: the category stays empty
    selectedShopItem = item;
    // Marks the entry as placed, so that the next ShopItem::SelectItem removes it instead of
    // placing it again; its colour is left alone.
    item->itemSelected = 1;
    item->CreateItem();
}

void ItemSpawner::SelectItem() {
    ShopItem* next = Entry(selectedItem());
    if (!next) return;
    // The old colour goes first: when the same entry is chosen again, the highlight is set last
    // and stays.
    if (ShopItem* cur = selectedShopItem.get()) cur->shopItemBg->color = cur->deactiveColor;
    selectedShopItem = next;
    next->itemSelected = 1;
    next->shopItemBg->color = next->selectedColor;
}

void ItemSpawner::DeselectItem() {
    ShopItem* cur = selectedShopItem.get();
    if (!cur) return;
    cur->itemSelected = 0;
    cur->shopItemBg->color = cur->deactiveColor;
}

void ItemSpawner::ShowMessage(std::string msg) {
    messageBox->SetActive(true);
    messageText->text = std::move(msg);
}

void ItemSpawner::Layer(GameObject& placed) const {
    auto rank = [](const GameObject& o) {
        if (o.CompareTag(kWall)) return 0;
        if (o.CompareTag(kCarpet)) return 1;
        if (o.CompareTag(kSeat)) return 2;
        return 3;
    };
    GameObject* parent = placed.parent();
    if (!parent) return;
    // Just after the last sibling that belongs at or behind it.
    int index = 0, i = 0;
    // i counts the siblings other than placed, and index keeps the count at the last one ranked at
    // or below it. For a new carpet among a wall, a carpet and a seat it stops at 2, between
    // carpet and seat. Destroyed siblings still take up a position but never set the index.
    for (GameObject* sibling : parent->children()) {
        if (sibling == &placed) continue;
        ++i;
        if (!sibling->IsDestroyed() && rank(*sibling) <= rank(placed)) index = i;
    }
    placed.SetSiblingIndex(index);
}

void MessageBox::Awake() { RegisterInstance(this); }

void MessageBox::ShowMessage(std::string msg) {
    messageBox->SetActive(true);
    messageText->text = std::move(msg);
}

}  // namespace game
