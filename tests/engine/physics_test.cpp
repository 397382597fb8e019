// Trigger contact: "enter" once per overlap, heard by both objects, again
// only after the two have separated.
#include "engine_test_util.h"

namespace engine_test {
namespace {

// In the rows with contact, touchingX and apartX lie on either side of the limit where the shapes
// meet, so wrong geometry shows up as a failure.
struct ContactCase {
    const char* name;
    // Adds a collider to each object (a at the origin, b moved along x).
    std::function<void(GameObject* a, GameObject* b)> colliders;
    float touchingX;  // b's x where the two overlap
    float apartX;     // b's x where they do not
    bool contact;     // whether enter fires at all
};

const ContactCase kContacts[] = {
    {"BoxTriggerAndBox",
     [](GameObject* a, GameObject* b) {
         a->AddComponent<BoxCollider>().isTrigger = true;
         // Half widths 50 and 10 add up to 60, so x = 55 overlaps and x = 65 leaves a gap of 5.
         b->AddComponent<BoxCollider>().size = {20, 20};
     },
     55, 65, true},
    {"CircleAndCircleTrigger",
     [](GameObject* a, GameObject* b) {
         // The radii add up to 20: centres 19 apart overlap, 21 apart do not.
         a->AddComponent<CircleCollider>().radius = 10;
         auto& c = b->AddComponent<CircleCollider>();
         c.radius = 10;
         c.isTrigger = true;
     },
     19, 21, true},
    {"BoxTriggerAndCircleCornerMiss",
     [](GameObject* a, GameObject* b) {
         a->AddComponent<BoxCollider>().isTrigger = true;  // 100 x 100 at the origin
         b->AddComponent<CircleCollider>().radius = 5;
         // The box corner is at (50, 50). From (52, 54) it is about 4.5 away, inside the radius of
         // 5; from (54, 54) it is about 5.7 away, although the circle's bounds still start at 49.
         b->transform.position.y = 54;  // near the corner: the bounds overlap, the circle does not
     },
     52, 54, true},
    {"OffsetMovesTheCollider",
     [](GameObject* a, GameObject* b) {
         auto& box = a->AddComponent<BoxCollider>();
         box.isTrigger = true;
         // The offset box spans x from 50 to 150, so b, 2 wide, overlaps at 140 but not at 160.
         box.offset = {100, 0};
         b->AddComponent<BoxCollider>().size = {2, 2};
     },
     140, 160, true},
    {"ScaleGrowsTheCollider",
     [](GameObject* a, GameObject* b) {
         a->AddComponent<CircleCollider>().isTrigger = true;  // radius 50
         // The scale makes the radius 100; with b's radius of 1 the limit is 101, between the two
         // positions.
         a->transform.scale = {2, 2};
         b->AddComponent<CircleCollider>().radius = 1;
     },
     100, 102, true},
    {"TwoTriggersNeverTouch",
     [](GameObject* a, GameObject* b) {
         // At x = 0 the boxes coincide, so the missing enter comes from both being triggers and
         // not from distance.
         a->AddComponent<BoxCollider>().isTrigger = true;
         b->AddComponent<BoxCollider>().isTrigger = true;
     },
     0, 200, false},
    {"TwoSolidsNeverTouch",
     [](GameObject* a, GameObject* b) {
         a->AddComponent<BoxCollider>();
         b->AddComponent<BoxCollider>();
     },
     0, 200, false},
};

void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class ContactTest : public EngineTest, public ::testing::WithParamInterface<ContactCase> {
protected:
    // b must stand at apartX before the first frame, or a contact could be used up during set-up.
    // The frame also gets the Start callbacks done, and TakeTrace drops them.
    void SetUp() override {
        a = Rec("A");
        b = Rec("B");
        GetParam().colliders(a, b);
        b->transform.position.x = GetParam().apartX;
        Frames(1);
        TakeTrace();
    }
    // Taking the trace empties it, so each count covers only the frames run since the last call.
    // Entries other than the two enters are ignored.
    int Enters() {
        std::vector<std::string> t = TakeTrace();
        int n = 0;
        for (const auto& e : t) n += e == "A.Enter(B)" || e == "B.Enter(A)";
        return n;
    }
    GameObject* a = nullptr;
    GameObject* b = nullptr;
};

TEST_P(ContactTest, EnterFiresOncePerOverlapOnBothSides) {
    const int both = GetParam().contact ? 2 : 0;
    b->transform.position.x = GetParam().touchingX;
    Frames(1);
    EXPECT_EQ(Enters(), both) << "first overlap";
    Frames(10);
    EXPECT_EQ(Enters(), 0) << "still overlapping";
    b->transform.position.x = GetParam().apartX;
    Frames(1);
    EXPECT_EQ(Enters(), 0) << "separating";
    b->transform.position.x = GetParam().touchingX;
    Frames(1);
    EXPECT_EQ(Enters(), both) << "overlapping again";
}

INSTANTIATE_TEST_SUITE_P(Cases, ContactTest, ::testing::ValuesIn(kContacts),
                         [](const auto& info) { return std::string(info.param.name); });

using ContactRulesTest = EngineTest;

TEST_F(ContactRulesTest, HiddenOrDestroyedCollidersDoNotTouchAndShowingAgainCountsAsANewOverlap) {
    GameObject* a = Rec("A");
    a->AddComponent<BoxCollider>().isTrigger = true;
    GameObject* b = Rec("B");
    b->AddComponent<BoxCollider>();
    TakeTrace();
    Frames(1);
    EXPECT_EQ(Joined(TakeTrace()), "A.Start B.Start A.Enter(B) B.Enter(A)");
    b->SetActive(false);
    // b does not move while hidden, so the next enter can only come from showing it again.
    Frames(2);
    b->SetActive(true);
    Frames(1);
    EXPECT_EQ(Joined(TakeTrace()), "B.OnDisable B.OnEnable A.Enter(B) B.Enter(A)");
    // Only the collider goes; b lives on. Destruction is deferred, so a frame runs before the new
    // collider is added.
    world.Destroy(&b->Get<BoxCollider>());
    Frames(1);
    b->AddComponent<CircleCollider>();
    Frames(1);
    EXPECT_EQ(Joined(TakeTrace()), "A.Enter(B) B.Enter(A)") << "a new collider makes a new contact";
    world.Destroy(b);
    Frames(3);
    EXPECT_EQ(Joined(TakeTrace()), "B.OnDisable B.OnDestroy");
}

TEST_F(ContactRulesTest, CollidersOnOneObjectDoNotTouchEachOther) {
    GameObject* a = Rec("A");
    a->AddComponent<BoxCollider>().isTrigger = true;
    a->AddComponent<CircleCollider>();
    TakeTrace();
    Frames(3);
    EXPECT_EQ(Joined(TakeTrace()), "A.Start");
}

TEST_F(ContactRulesTest, ObjectDestroyedByAnEnterCallbackStillLetsTheOtherSideHear) {
    GameObject* a = Rec("A");
    a->AddComponent<BoxCollider>().isTrigger = true;
    GameObject* b = Rec("B");
    b->AddComponent<BoxCollider>();
    // The hook runs during A's callback, before B has been told. Destroy takes effect later, which
    // is why the expected trace has B.Enter(A) ahead of OnDisable and OnDestroy.
    Hooks()["A.Enter(B)"] = [&] { world.Destroy(b); };
    TakeTrace();
    Frames(2);
    EXPECT_EQ(Joined(TakeTrace()), "A.Start B.Start A.Enter(B) B.Enter(A) B.OnDisable B.OnDestroy");
    EXPECT_TRUE(ErrorLines().empty()) << Joined(ErrorLines());
}

}  // namespace
}  // namespace engine_test
