// The class registry's reach into a component by name: object-reference
// fields (the level routing's camera lookup, the first-frame copy of the
// cards) and operations made from a table (the canvas's choice operations).
#include "engine_test_util.h"

namespace engine_test {
namespace {

class RegistryTest : public EngineTest {
protected:
    const ClassInfo& info = Registry::Instance().Get("Recorder");
};

TEST_F(RegistryTest, ObjectFieldsAreReachedByNameForReadingAndWriting) {
    GameObject* a = Rec("A");
    GameObject* b = Rec("B");
    info.ObjectField(R(a), "other") = ObjectRef(b);
    EXPECT_EQ(R(a).other.get(), b);
    R(a).list = {ObjectRef(b), ObjectRef(a)};
    std::vector<ObjectRef>& list = info.ObjectListField(R(a), "list");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].get(), a);
}

TEST_F(RegistryTest, AFieldThatHoldsNoObjectReferenceIsAFailingCall) {
    GameObject* a = Rec("A");
    for (const char* field : {"count", "peer", "list", "byName", "nothing"})
        EXPECT_THROW(info.ObjectField(R(a), field), EngineError) << field;
    for (const char* field : {"other", "peers", "count", "nothing"})
        EXPECT_THROW(info.ObjectListField(R(a), field), EngineError) << field;
}

TEST_F(RegistryTest, AnOperationMadeFromATableRunsItsBodyByName) {
    ClassInfo tabled;
    tabled.name = "Recorder";
    ClassBuilder<Recorder> b(tabled);
    for (int n : {2, 5})
        b.operation("Add" + std::to_string(n), std::function<void(Recorder&)>([n](Recorder& r) { r.Add(n); }));
    GameObject* a = Rec("A");
    tabled.Invoke(R(a), "Add5");
    tabled.Invoke(R(a), "Add2");
    EXPECT_EQ(R(a).count, 7);
    EXPECT_THROW(tabled.Invoke(R(a), "Add3"), EngineError);
}

}  // namespace
}  // namespace engine_test
