#pragma once
// One entry of the home screen's shop: a decoration for the room, bought with
// gold or unlocked by a rewarded video. Once owned it stays owned, and a tap
// places it in the room or takes it away again.
#include <string>

#include "platform/Engine.h"

namespace game {

// A new value also needs a pair in the EnumNames list below, or it has no text name.
enum class ItemType { withGold = 0, withVideo = 1 };

// The shop's categories; also the tags of the placed decorations.
inline constexpr const char* kSeat = "Seat";
inline constexpr const char* kCarpet = "Carpet";
inline constexpr const char* kWall = "Wall";

class ShopItem : public platform::Component {
public:
    PRED_COMPONENT(ShopItem)

    platform::Ref<platform::Image> shopItemBg;
    platform::Ref<platform::Image> shopItemImg;
    platform::Ref<platform::Image> shopItemGoldImg;
    platform::Ref<platform::Image> shopItemVideoImg;
    platform::ObjectRef shopHasRights;
    platform::Ref<platform::Text> shopItemTMP;
    platform::ObjectRef itemTemplate;
    const platform::Material* itemMaterial = nullptr;
    // Renaming an item in content detaches it from rights already saved, because the save key
    // contains the old name.
    std::string itemName;
    std::string itemTag;
    ItemType itemType = ItemType::withGold;
    int itemSelected = 0;
    int itemValue = 100;
    platform::Color deactiveColor{1, 1, 1, 1};
    // Opaque yellow: in 8-bit terms red 255, green 236 (236/255 = 0.9254902) and blue 100 (100/255
    // = 0.39215687).
    platform::Color selectedColor{1, 0.9254902f, 0.39215687f, 1};

    void Start() override;
    // The entry's button.
    void SelectItem();
    bool HasRights();
    void ItemHasRights();
    void CreateItem();
    void DeselectItem();
    void BuyItemWithGold();
    void GetItemWithVideo();
    void VideoCallBack();
    void CheckForSelectedCategory();
    void SetRights(int vall);

    static void Describe(platform::ClassBuilder<ShopItem>& c) {
        PRED_FIELDS(c, ShopItem, shopItemBg, shopItemImg, shopItemGoldImg, shopItemVideoImg, shopHasRights, shopItemTMP,
                    itemTemplate, itemMaterial, itemName, itemTag, itemType, itemSelected, itemValue, deactiveColor,
                    selectedColor);
        PRED_OPERATIONS(c, ShopItem, SelectItem, BuyItemWithGold, GetItemWithVideo);
    }

private:
    void SetCategorySelection(const std::string& name);
};

}  // namespace game

namespace platform {
template <>
struct EnumNames<game::ItemType> {
    static const std::vector<std::pair<const char*, game::ItemType>>& List() {
        static const std::vector<std::pair<const char*, game::ItemType>> l = {{"withGold", game::ItemType::withGold},
                                                                              {"withVideo", game::ItemType::withVideo}};
        return l;
    }
};
}  // namespace platform
