#pragma once
// The shop's owner on the home screen: every entry by item name, the item
// placed in the room for each category and the entry chosen last (both kept
// only in the saved game), the room rebuilt at start, the highlight, and the
// shop's message pop-up.
#include <string>

#include "economy/ShopItem.h"
#include "game/core/Singleton.h"
#include "platform/Engine.h"

namespace game {

using ShopItems = platform::EditorMap<std::string, platform::Ref<ShopItem>>;

class ItemSpawner : public platform::Component, public Singleton<ItemSpawner> {
public:
    PRED_COMPONENT(ItemSpawner)

    ShopItems shopItems;
    platform::ObjectRef itemRoots;
    platform::Ref<ShopItem> selectedShopItem;
    platform::ObjectRef messageBox;
    platform::Ref<platform::Text> messageText;
    const platform::Material* defaultWallMaterial = nullptr;

    std::string selectedItem() const;
    void set_selectedItem(const std::string& name);
    std::string selectedSeat() const;
    void set_selectedSeat(const std::string& name);
    std::string selectedCarpet() const;
    void set_selectedCarpet(const std::string& name);
    std::string selectedWall() const;
    void set_selectedWall(const std::string& name);

    void Awake() override;
    void Start() override;
    void ShowSelectedInScene(const std::string& itemCategory);
    void SelectItem();
    void DeselectItem();
    void ShowMessage(std::string msg);

    // The entry of that name, or null when the shop has none (a name saved
    // by a build whose shop had it).
    ShopItem* Entry(const std::string& name) const;
    // Puts a placed decoration among the others so that the room layers
    // read right: walls at the back, then carpets, then seats.
    void Layer(platform::GameObject& placed) const;

    static void Describe(platform::ClassBuilder<ItemSpawner>& c) {
        PRED_FIELDS(c, ItemSpawner, shopItems, itemRoots, selectedShopItem, messageBox, messageText,
                    defaultWallMaterial);
        PRED_OPERATIONS(c, ItemSpawner, ShowMessage);
    }
};

// A free-standing message pop-up that behaves like the shop's.
class MessageBox : public platform::Component, public Singleton<MessageBox> {
public:
    PRED_COMPONENT(MessageBox)

    platform::ObjectRef messageBox;
    platform::Ref<platform::Text> messageText;

    void Awake() override;
    void ShowMessage(std::string msg);

    static void Describe(platform::ClassBuilder<MessageBox>& c) {
        PRED_FIELDS(c, MessageBox, messageBox, messageText);
        PRED_OPERATIONS(c, MessageBox, ShowMessage);
    }
};

}  // namespace game
