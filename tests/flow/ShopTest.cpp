// The shop of room decorations with the real game scene: buying with gold,
// unlocking by video, placing and taking away, the highlight, the messages,
// and the room rebuilt from the saved choices at the next launch.
#include <gtest/gtest.h>

#include "economy/ItemSpawner.h"
#include "economy/ScoreController.h"
#include "economy/ShopItem.h"
#include "flow/FlowPlay.h"
#include "flow/MenuController.h"
#include "platform/render/Render.h"
#include "platform/storage/SecurePrefs.h"
#include "support/InProcessGame.h"

namespace flow_test {
namespace {

using game::ItemSpawner;
using game::ShopItem;
using platform::GameObject;

const platform::Color kWhite{1, 1, 1, 1};
const platform::Color kYellow{1, 0.9254902f, 0.39215687f, 1};

// Compares each channel, alpha included, with a tolerance of 1e-6. The green and blue of kYellow
// are 236/255 and 100/255 written as floats, so exact equality could fail on rounding; one step of
// an 8-bit colour is about 0.004, so different colours are still told apart.
bool Same(const platform::Color& a, const platform::Color& b) {
    return std::abs(a.r - b.r) < 1e-6f && std::abs(a.g - b.g) < 1e-6f && std::abs(a.b - b.b) < 1e-6f &&
           std::abs(a.a - b.a) < 1e-6f;
}

class Shop : public ::testing::Test {
protected:
    // The player's way in: the home screen, then the shop.
    Shop() {
        g_.Run(1.0 / 60);
        game::MenuController::Instance()->ShowHomeScreen();
        // The panel is activated directly, not by a tap on the shop button. As this constructor
        // runs for each test, each one begins with a new game and the shop open over the home
        // screen.
        g_.world().FindPath("Canvas/ShopPanel")->SetActive(true);
        g_.Run(1.0 / 60);
    }
    ShopItem& Item(const std::string& name) {
        ShopItem* i = ItemSpawner::Instance()->Entry(name);
        if (!i) throw std::runtime_error("the shop has no " + name);
        return *i;
    }
    ItemSpawner& Spawner() { return *ItemSpawner::Instance(); }
    int Gold() { return game::ScoreController::Instance()->goldEarned(); }
    // Sets the balance outright, so a test can fix the sum before a purchase without regard to
    // what was spent before.
    void SetGold(int g) { game::ScoreController::Instance()->set_goldEarned(g); }
    // The decorations in the room, back to front: "tag:material,material".
    std::vector<std::string> Room() {
        g_.Run(1.0 / 60);  // destroyed copies leave at the end of the frame
        std::vector<std::string> out;
        for (GameObject* o : g_.world().FindPath("Canvas/HomeScreen/ItemRoots")->children()) {
            if (o->IsDestroyed()) continue;
            std::string s = o->tag() + ":";
            auto* r = o->GetComponentInChildren<platform::SpriteRenderer>();
            // A decoration without a sprite renderer gives an empty material list, and an empty
            // material slot is written as none. A wall with two materials comes out as
            // Wall:home_wall_base,home_wall_dots.
            for (size_t i = 0; r && i < r->materialsView().size(); ++i)
                s += (i ? "," : "") + (r->materialsView()[i] ? r->materialsView()[i]->name : std::string("none"));
            out.push_back(s);
        }
        return out;
    }
    bool Shown(const platform::ObjectRef& o) { return o->activeSelf(); }
    bool Highlighted(ShopItem& i) { return Same(i.shopItemBg->color, kYellow); }
    std::string Message() {
        GameObject* box = g_.world().FindPath("Canvas/MessagePopup");
        if (!box->activeSelf()) return "<hidden>";
        return g_.world().FindPath("Canvas/MessagePopup/Panel/MessageText")->Get<platform::Text>().text;
    }
    void HideMessage() { g_.world().FindPath("Canvas/MessagePopup")->SetActive(false); }
    // Turns the stored value into text whatever its kind, so rights of 1 read as "1". A missing
    // key gives <absent>, which keeps it apart from a stored empty string.
    std::string Saved(const std::string& key) {
        for (const auto& e : platform::SecurePrefs::Dump())
            if (e.key == key) return e.kind == "int" ? std::to_string(e.intValue) : e.stringValue;
        return "<absent>";
    }

    testing_support::InProcessGame g_;
};

TEST_F(Shop, EntriesShowPriceVideoMarkOrOwnedMarkAndNothingIsHighlighted) {
    ShopItem& sofa = Item("sofa");
    EXPECT_TRUE(sofa.shopItemGoldImg->gameObject().activeSelf());
    EXPECT_TRUE(sofa.shopItemTMP->gameObject().activeSelf());
    EXPECT_EQ(sofa.shopItemTMP->text, "100");
    EXPECT_FALSE(sofa.shopItemVideoImg->gameObject().activeSelf());
    EXPECT_FALSE(Shown(sofa.shopHasRights));

    ShopItem& beanbag = Item("beanbag");
    EXPECT_TRUE(beanbag.shopItemVideoImg->gameObject().activeSelf());
    EXPECT_FALSE(beanbag.shopItemGoldImg->gameObject().activeSelf());
    EXPECT_FALSE(beanbag.shopItemTMP->gameObject().activeSelf()) << "a video item shows no price";

    for (const auto& [name, item] : Spawner().shopItems) {
        EXPECT_EQ(item->itemName, name) << "each entry is keyed by its own name";
        EXPECT_TRUE(Same(item->shopItemBg->color, kWhite)) << name;
    }
    EXPECT_TRUE(Room().empty());
    EXPECT_EQ(Spawner().selectedShopItem.get(), nullptr);
}

TEST_F(Shop, ABalanceEqualToThePriceBuysPlacesAndHighlights) {
    // The sofa costs 100, so this is the lowest balance that buys it, and it leaves 0. The next
    // test has 99 and is refused; together they fix the comparison as the price or more, not more
    // than the price.
    SetGold(100);
    ShopItem& sofa = Item("sofa");
    sofa.SelectItem();
    EXPECT_EQ(Gold(), 0);
    EXPECT_EQ(Saved("sofa_rights"), "1");
    EXPECT_EQ(Room(), std::vector<std::string>{"Seat:home_seat_sofa"});
    EXPECT_EQ(Spawner().selectedSeat(), "sofa");
    EXPECT_EQ(Spawner().selectedItem(), "sofa");
    EXPECT_TRUE(Highlighted(sofa));
    EXPECT_EQ(sofa.itemSelected, 1);
    EXPECT_TRUE(Shown(sofa.shopHasRights));
    EXPECT_FALSE(sofa.shopItemTMP->gameObject().activeSelf());
    EXPECT_EQ(Message(), "<hidden>");
}

TEST_F(Shop, FailuresShowTheirMessageAndChangeNothing) {
    struct Case {
        const char* item;
        int gold;
        // A pointer to the member function lets each row try a different way to get an item: the
        // general tap, the purchase with gold and the video grant. The last two are given an item
        // of the wrong kind.
        void (ShopItem::*op)();
        const char* message;
    };
    const Case cases[] = {
        {"sofa", 99, &ShopItem::SelectItem, "You have not got enough gold, please earn more gold!"},
        {"beanbag", 1000, &ShopItem::BuyItemWithGold,
         "This item is not sold with money, please try to watch rewarded video!"},
        {"armchair", 1000, &ShopItem::GetItemWithVideo,
         "This item can not be given by video reward, please try to buy with money!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        SetGold(c.gold);
        (Item(c.item).*c.op)();
        // One second is more than the 0.7 seconds a video grant takes, so a grant started by
        // mistake would have shown in the rights and the room.
        g_.Run(1);
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(Gold(), c.gold);
        EXPECT_EQ(Saved(std::string(c.item) + "_rights"), "<absent>");
        EXPECT_TRUE(Room().empty());
        HideMessage();
    }
    // Two messages in a row: the pop-up shows the second.
    SetGold(0);
    // The box stays open between these two refusals, so the second has to replace a text that is
    // already showing.
    Item("sofa").SelectItem();
    Item("beanbag").BuyItemWithGold();
    EXPECT_EQ(Message(), "This item is not sold with money, please try to watch rewarded video!");
}

TEST_F(Shop, AVideoItemIsOwnedAndPlacedSevenTenthsOfASecondAfterTheTap) {
    ShopItem& star = Item("carpet_star");
    star.SelectItem();
    // The two runs bracket the delay: at 0.65 seconds nothing has been granted, at 0.75 the item
    // is owned, placed and highlighted.
    g_.Run(0.65);
    EXPECT_FALSE(star.HasRights());
    EXPECT_TRUE(star.shopItemVideoImg->gameObject().activeSelf()) << "still looks unowned";
    g_.Run(0.1);
    EXPECT_TRUE(star.HasRights());
    EXPECT_EQ(Room(), std::vector<std::string>{"Carpet:home_carpet_star"});
    EXPECT_EQ(Spawner().selectedCarpet(), "carpet_star");
    EXPECT_TRUE(Highlighted(star));
    EXPECT_FALSE(star.shopItemVideoImg->gameObject().activeSelf());
}

TEST_F(Shop, PlacingReplacesTheCategoryAndLayersTheRoom) {
    // The purchases go seat, carpet, wall, the reverse of the order expected from Room. The
    // position in the room must therefore come from the category and not from the time of buying.
    SetGold(10000);
    Item("sofa").SelectItem();
    Item("carpet_round").SelectItem();
    Item("wall_dots").SelectItem();
    EXPECT_EQ(Room(), (std::vector<std::string>{"Wall:home_wall_base,home_wall_dots", "Carpet:home_carpet_round",
                                                "Seat:home_seat_sofa"}))
        << "a wall carries the wall's own paint under its finish; walls behind carpets behind seats";
    Item("carpet_stripes").SelectItem();
    EXPECT_EQ(Room(), (std::vector<std::string>{"Wall:home_wall_base,home_wall_dots", "Carpet:home_carpet_stripes",
                                                "Seat:home_seat_sofa"}));
    EXPECT_EQ(Spawner().selectedCarpet(), "carpet_stripes");
    EXPECT_EQ(Spawner().selectedSeat(), "sofa") << "the other categories stay";
    EXPECT_TRUE(Highlighted(Item("carpet_stripes")));
    EXPECT_FALSE(Highlighted(Item("wall_dots")));
    EXPECT_EQ(Item("sofa").itemSelected, 1) << "only the highlight moved";

    // Tapping the placed carpet again takes it away.
    Item("carpet_stripes").SelectItem();
    EXPECT_EQ(Room(), (std::vector<std::string>{"Wall:home_wall_base,home_wall_dots", "Seat:home_seat_sofa"}));
    EXPECT_EQ(Spawner().selectedCarpet(), "");
    EXPECT_EQ(Item("carpet_stripes").itemSelected, 0);
    EXPECT_FALSE(Highlighted(Item("carpet_stripes")));
    // Four purchases come to 550, which leaves 9450. The last tap on carpet_stripes took it away
    // without a price being charged or paid back.
    EXPECT_EQ(Gold(), 10000 - 100 - 100 - 150 - 200) << "owned items are never paid for again";
}

// A mended fault: a video grant that lands while the home screen is hidden
// (the player closed the shop and started a level) still replaces the
// category's decoration instead of adding a second one.
TEST_F(Shop, AGrantWhileTheRoomIsHiddenStillReplacesTheDecoration) {
    SetGold(1000);
    Item("carpet_round").SelectItem();
    Item("carpet_star").SelectItem();  // a video: granted in 0.7 s
    // Starting the level hides the home screen before the 0.7 seconds are over; the run of 0.8
    // seconds then lets the grant land while the room is hidden. If carpet_round were not found
    // there, Room would list two carpets.
    game::MenuController::Instance()->StartLevel();
    g_.Run(0.8);
    game::MenuController::Instance()->ShowHomeScreen();
    EXPECT_EQ(Room(), std::vector<std::string>{"Carpet:home_carpet_star"});
}

// Two owned seats A and C: the removal branch of A takes away C's seat, and
// both end unselected; a further tap on A places A.
TEST_F(Shop, TwoOwnedSeatsFollowTheSelectionFlagsNotTheRoom) {
    ShopItem& a = Item("sofa");
    ShopItem& c = Item("armchair");
    a.SetRights(1);
    c.SetRights(1);
    // After these two taps the armchair alone is in the room, yet both entries carry itemSelected
    // 1, because placing a seat does not clear the flag of the one it replaces. The next tap on
    // the sofa follows that flag, takes away whatever seat stands there and resets both flags to
    // 0, so that one more tap places the sofa again.
    a.SelectItem();
    c.SelectItem();
    EXPECT_EQ(Room(), std::vector<std::string>{"Seat:home_seat_armchair"});
    EXPECT_FALSE(Highlighted(a));
    EXPECT_EQ(a.itemSelected, 1);
    a.SelectItem();
    EXPECT_TRUE(Room().empty());
    EXPECT_EQ(Spawner().selectedSeat(), "");
    EXPECT_EQ(a.itemSelected, 0);
    EXPECT_EQ(c.itemSelected, 0);
    a.SelectItem();
    EXPECT_EQ(Room(), std::vector<std::string>{"Seat:home_seat_sofa"});
}

TEST_F(Shop, ARightsValueOfZeroOrLessIsNotOwned) {
    // Ownership asks for a value above 0. Testing -1 beside 0 matters, as a check for merely
    // nonzero would accept it.
    for (int v : {0, -1}) {
        Item("armchair").SetRights(v);
        EXPECT_FALSE(Item("armchair").HasRights()) << v;
    }
    Item("armchair").SetRights(1);
    EXPECT_TRUE(Item("armchair").HasRights());
}

// Through the driver: the saved choices rebuild the room at the next launch,
// and the reset empties it.
TEST(ShopScenario, TheRoomComesBackAtTheNextLaunchAndGoesWithTheReset) {
    FlowGame g(FlowGame::Real{});
    g.Frames(1);
    g.Call("MenuController.ShowHomeScreen");
    g.Call("ScoreController.GetGolds 1000");
    g.Tap("ShopButton");
    g.Tap("sofa");
    g.Tap("wall_stripes");
    g.Tap("ShopPanel/Panel/CloseButton");
    Value d = g.Dump();
    // 1000 gold less 100 for the sofa and 300 for wall_stripes leaves 600.
    EXPECT_EQ(IntPref(d, "goldEarned"), 600);
    EXPECT_EQ(IntPref(d, "sofa_rights"), 1);
    EXPECT_EQ(TextPref(d, "selectedSeat"), "sofa");
    EXPECT_EQ(TextPref(d, "selectedWall"), "wall_stripes");
    // selectedItem holds the name placed last, across the categories, while selectedSeat and
    // selectedWall each keep their own.
    EXPECT_EQ(TextPref(d, "selectedItem"), "wall_stripes");

    g.Do("relaunch");
    g.Frames(2);
    EXPECT_FALSE(Active(g.Dump(), "Canvas/HomeScreen")) << "level 1 is not finished: the launch plays it";
    g.Call("MenuController.ShowHomeScreen");
    d = g.Dump();
    EXPECT_EQ(CountActive(d, "Canvas/HomeScreen/ItemRoots/SeatTemplate"), 1);
    EXPECT_EQ(CountActive(d, "Canvas/HomeScreen/ItemRoots/WallTemplate"), 1);
    EXPECT_EQ(CountActive(d, "Canvas/HomeScreen/ItemRoots/CarpetTemplate"), 0);

    g.Tap("SettingsButton");
    g.Tap("StartOverButton");
    g.Tap("ConfirmButton");
    g.Frames(2);
    d = g.Dump();
    EXPECT_FALSE(HasPref(d, "sofa_rights"));
    EXPECT_EQ(CountActive(d, "Canvas/HomeScreen/ItemRoots/SeatTemplate"), 0);
}

// In process after a relaunch: both restored entries are selected and owned,
// neither is highlighted, and the last restored is the spawner's entry.
TEST(ShopRestore, RestoredEntriesAreSelectedAndOwnedButNotHighlighted) {
    testing_support::InProcessGame g;
    g.Run(1.0 / 60);
    auto sp = ItemSpawner::Instance();
    // Rights and choices are written directly through the entries and the spawner, without any
    // purchase, so that the relaunch finds a saved room to rebuild.
    sp->Entry("armchair")->SetRights(1);
    sp->Entry("wall_bricks")->SetRights(1);
    sp->set_selectedSeat("armchair");
    sp->set_selectedWall("wall_bricks");
    sp->set_selectedCarpet("carpet_from_an_older_shop");  // no longer sold: skipped
    g.app().Relaunch();
    g.Run(1.0 / 60);
    // The spawner has to be fetched again, since the relaunch sets up the scene anew and the
    // earlier one is no longer the one in use.
    sp = ItemSpawner::Instance();
    for (const char* name : {"armchair", "wall_bricks"}) {
        ShopItem* i = sp->Entry(name);
        EXPECT_EQ(i->itemSelected, 1) << name;
        EXPECT_TRUE(i->shopHasRights->activeSelf()) << name;
        EXPECT_TRUE(Same(i->shopItemBg->color, kWhite)) << name;
    }
    EXPECT_EQ(sp->selectedShopItem.get(), sp->Entry("wall_bricks"));
    // The spawner's entry is the wall, so taking the seat away clears the
    // wall's flag too (the shop's own rule), and the room keeps the wall.
    sp->Entry("armchair")->SelectItem();
    // A frame is run so that the destroyed seat is gone before the children are counted; the count
    // also skips objects marked as destroyed.
    g.Run(1.0 / 60);
    EXPECT_EQ(sp->Entry("wall_bricks")->itemSelected, 0);
    int walls = 0;
    for (GameObject* o : g.world().FindPath("Canvas/HomeScreen/ItemRoots")->children())
        walls += !o->IsDestroyed() && o->CompareTag("Wall");
    EXPECT_EQ(walls, 1);
}

}  // namespace
}  // namespace flow_test
