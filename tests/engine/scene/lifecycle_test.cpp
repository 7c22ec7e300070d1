/*
 * Pins down which lifecycle hooks a component gets and in what order, by having components append
 * their calls to a shared log. Take returns the entries gathered so far and empties the log, and
 * Frame does the same after running one frame. Frames only runs them, so its entries stay for the
 * next Take. Destroying takes effect at the end of a frame, and until then references to the
 * destroyed objects remain usable.
 */
#include <gmock/gmock.h>

#include "engine/rx/subject.h"
#include "tests/engine/scene/scene_test_support.h"

namespace brindle::scene {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using namespace testing_support;

class Lifecycle : public SceneFixture {
protected:
    Scene& scene = manager.CreateScene("Test");
};

TEST_F(Lifecycle, ActiveObjectWakesAtOnceAndStartsOnItsFirstFrame) {
    GameObject& a = scene.CreateObject("A");
    a.AddComponent<Recorder>(log);
    EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable"));
    EXPECT_THAT(Frame(), ElementsAre("A.Start", "A.Update", "A.LateUpdate"));
    EXPECT_THAT(Frame(), ElementsAre("A.Update", "A.LateUpdate"));
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivationOnly) {
    GameObject& a = scene.CreateObject("A");
    a.SetActive(false);
    a.AddComponent<Recorder>(log);
    EXPECT_THAT(Frame(), IsEmpty());
    a.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable"));
    // Its Start, Update and LateUpdate stay in the log, which is why they open the next Take.
    Frames(1);
    a.SetActive(false);
    a.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("A.Start", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnEnable"));
}

TEST_F(Lifecycle, DeactivationCascadesParentsFirstAndKeepsChildFlags) {
    GameObject& root = scene.CreateObject("Root");
    GameObject& on = root.AddChild("On");
    GameObject& off = root.AddChild("Off");
    off.SetActive(false);
    root.AddComponent<Recorder>(log);
    on.AddComponent<Recorder>(log);
    off.AddComponent<Recorder>(log);
    Frames(1);
    // Drops the setup's calls, so the next Take shows the deactivation alone.
    log.clear();

    root.SetActive(false);
    EXPECT_THAT(Take(), ElementsAre("Root.OnDisable", "On.OnDisable"));
    EXPECT_FALSE(on.ActiveInHierarchy());
    // ActiveSelf is the object's own flag, while ActiveInHierarchy also depends on its parents.
    // Because the flag is kept, On comes back together with the root.
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_THAT(Frame(), IsEmpty());

    root.SetActive(true);
    // "Off" stays off, and was never awake, so it does not wake now either.
    EXPECT_THAT(Take(), ElementsAre("Root.OnEnable", "On.OnEnable"));
    off.SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("Off.Awake", "Off.OnEnable"));
}

TEST_F(Lifecycle, DisabledComponentStartsOnlyOnceEnabled) {
    GameObject& a = scene.CreateObject("A");
    Recorder& r = a.AddComponent<Recorder>(log);
    // AddComponent has already woken and enabled the component, so this adds OnDisable. Start has
    // not run yet and stays pending through both frames until the component is enabled again.
    r.SetEnabled(false);
    Frames(2);
    EXPECT_THAT(Take(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));
    r.SetEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("A.OnEnable"));
    EXPECT_THAT(Frame(), ElementsAre("A.Start", "A.Update", "A.LateUpdate"));
}

TEST_F(Lifecycle, DestroyDuringUpdateIsDeferredToTheEndOfTheFrame) {
    GameObject& a = scene.CreateObject("A");
    GameObject& b = scene.CreateObject("B");
    GameObject& bChild = b.AddChild("BChild");
    Recorder& ra = a.AddComponent<Recorder>(log);
    b.AddComponent<Recorder>(log);
    bChild.AddComponent<Recorder>(log);
    Frames(1);
    ra.onUpdate = [&](Recorder&) {
        b.Destroy();
        // Marked at once, freed only at the end of the frame, so nothing iterating it breaks.
        EXPECT_TRUE(bChild.IsDestroyed());
        EXPECT_EQ(scene.Find("B"), nullptr);
        EXPECT_EQ(b.ChildCount(), 1u);
        // Makes the hook act in one frame only, so the last frame of the test shows plain updates.
        ra.onUpdate = nullptr;
    };
    // LateUpdate still runs before the teardown. All OnDisable calls come ahead of the first
    // OnDestroy, with the parent before the child in both passes.
    EXPECT_THAT(Frame(), ElementsAre("A.Update", "A.LateUpdate", "B.OnDisable", "BChild.OnDisable",
                                     "B.OnDestroy", "BChild.OnDestroy"));
    EXPECT_EQ(scene.ObjectCount(), 1u);
    EXPECT_THAT(Frame(), ElementsAre("A.Update", "A.LateUpdate"));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
    GameObject& a = scene.CreateObject("A");
    Recorder& ra = a.AddComponent<Recorder>(log);
    Frames(1);
    ra.onUpdate = [&](Recorder&) {
        a.AddChild("New").AddComponent<Recorder>(log);
        ra.onUpdate = nullptr;
    };
    // New wakes inside A's Update but gets neither Update nor LateUpdate in this frame, because
    // its Start has to come first and that opens the next one.
    EXPECT_THAT(Frame(), ElementsAre("A.Update", "New.Awake", "New.OnEnable", "A.LateUpdate"));
    EXPECT_THAT(Frame(),
                ElementsAre("New.Start", "A.Update", "New.Update", "A.LateUpdate", "New.LateUpdate"));
}

TEST_F(Lifecycle, ComponentDestroyedAloneLeavesItsSiblingsRunning) {
    GameObject& a = scene.CreateObject("A");
    Recorder& first = a.AddComponent<Recorder>(log, "First");
    a.AddComponent<Recorder>(log, "Second");
    Frames(1);
    log.clear();
    // OnDisable and OnDestroy wait for the end of the frame, yet First already gets no Update or
    // LateUpdate in it.
    first.Destroy();
    EXPECT_THAT(Frame(),
                ElementsAre("Second.Update", "Second.LateUpdate", "First.OnDisable", "First.OnDestroy"));
    EXPECT_EQ(a.ComponentCount(), 1u);
    EXPECT_NE(a.GetComponent<Recorder>(), nullptr);
}

// A component without an Update or LateUpdate of its own is never visited in that pass; the others
// keep theirs, in start order, through disabling and enabling.
TEST_F(Lifecycle, ComponentsWithoutAHookLeaveItsPassAndTheOthersKeepTheirOrder) {
    class Quiet : public Component {};
    class Updating : public Component {
    public:
        explicit Updating(Log& log) : _log(log) {}

    protected:
        void Update() override { _log.push_back(Object().Name() + ".Update"); }

    private:
        Log& _log;
    };
    class LateUpdating : public Component {
    public:
        explicit LateUpdating(Log& log) : _log(log) {}

    protected:
        void LateUpdate() override { _log.push_back(Object().Name() + ".LateUpdate"); }

    private:
        Log& _log;
    };
    GameObject& a = scene.CreateObject("A");
    a.AddComponent<Quiet>();
    Updating& aUpdate = a.AddComponent<Updating>(log);
    GameObject& b = scene.CreateObject("B");
    b.AddComponent<LateUpdating>(log);
    b.AddComponent<Quiet>();
    GameObject& c = scene.CreateObject("C");
    c.AddComponent<Updating>(log);
    c.AddComponent<LateUpdating>(log);
    // The Update pass finishes before the LateUpdate pass begins, and C appears in both because it
    // has a component for each.
    const Log steady = {"A.Update", "C.Update", "B.LateUpdate", "C.LateUpdate"};
    EXPECT_EQ(Frame(), steady);
    EXPECT_EQ(Frame(), steady);

    aUpdate.SetEnabled(false);
    EXPECT_THAT(Frame(), ElementsAre("C.Update", "B.LateUpdate", "C.LateUpdate"));
    aUpdate.SetEnabled(true);
    // A returns to its old place ahead of C and is not appended at the end.
    EXPECT_EQ(Frame(), steady);

    // Added after the others have started, so it updates after C although object B was created
    // before C. The order follows the starts, not the objects.
    b.AddComponent<Updating>(log);
    b.AddComponent<Quiet>();
    EXPECT_THAT(Frame(), ElementsAre("A.Update", "C.Update", "B.Update", "B.LateUpdate", "C.LateUpdate"));
    EXPECT_THAT(Frame(), ElementsAre("A.Update", "C.Update", "B.Update", "B.LateUpdate", "C.LateUpdate"));
}

// An override that calls the base hook keeps its frames, and so does a class that inherits its hook
// from a class between it and Component.
TEST_F(Lifecycle, AnOverrideCallingTheBaseHookAndAnInheritedHookKeepTheirFrames) {
    class CallingBase : public Component {
    public:
        explicit CallingBase(Log& log) : _log(log) {}

    protected:
        // The base call comes first here and last in LateUpdate, so the test covers it on either
        // side of the override's own work.
        void Update() override {
            Component::Update();
            _log.push_back(Object().Name() + ".Update");
        }
        void LateUpdate() override {
            _log.push_back(Object().Name() + ".LateUpdate");
            Component::LateUpdate();
        }

    private:
        Log& _log;
    };
    class Inheriting : public CallingBase {
    public:
        using CallingBase::CallingBase;
    };
    scene.CreateObject("A").AddComponent<CallingBase>(log);
    scene.CreateObject("B").AddComponent<Inheriting>(log);
    const Log steady = {"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"};
    EXPECT_EQ(Frame(), steady);
    EXPECT_EQ(Frame(), steady);
    // One frame would not be enough: a component dropped from a pass after its first call would
    // still match the first check.
    EXPECT_EQ(Frame(), steady);
}

TEST_F(Lifecycle, NeverWokenComponentGetsNoOnDestroy) {
    GameObject& a = scene.CreateObject("A");
    a.SetActive(false);
    a.AddComponent<Recorder>(log);
    // Awake never ran on the inactive object, so OnDestroy is left out as well, but the object
    // itself is still freed.
    a.Destroy();
    EXPECT_THAT(Frame(), IsEmpty());
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(Lifecycle, SubscriptionsInTheLifetimeEndWithTheComponent) {
    rx::Subject<int> numbers;
    int seen = 0;
    GameObject& a = scene.CreateObject("A");
    Recorder& r = a.AddComponent<Recorder>(log);
    numbers.Subscribe([&](int v) { seen += v; }).AddTo(r.Lifetime());
    numbers.OnNext(1);
    a.Destroy();
    numbers.OnNext(10);  // destroyed objects live until the end of the frame
    Frames(1);
    numbers.OnNext(100);
    // 1 and 10 arrive while the component exists and 100 after it is gone, so the sum is 11. A
    // subscription that outlived it would give 111.
    EXPECT_EQ(seen, 11);
    EXPECT_EQ(numbers.SubscriberCount(), 0u);
}

TEST_F(Lifecycle, TemplateTreeWakesOnlyOnceBuilt) {
    GameObject& pool = scene.CreateObject("Pool");
    bool childSeenInAwake = false;
    struct Probe : Component {
        bool* seen = nullptr;
        // Body is added after Probe in the builder, so this finds it only if waking waits for the
        // whole tree.
        void Awake() override { *seen = Object().Find("Body") != nullptr; }
    };
    Template tmpl("Gate", [&](GameObject& root) {
        // The pointer is set after AddComponent returns. If Awake ran inside that call, it would
        // write through a null pointer.
        root.AddComponent<Probe>().seen = &childSeenInAwake;
        root.AddChild("Body").AddComponent<Recorder>(log);
    });
    GameObject& gate = tmpl.Instantiate(pool);
    EXPECT_TRUE(childSeenInAwake);
    EXPECT_EQ(gate.Parent(), &pool);
    EXPECT_EQ(pool.Find("Gate/Body"), &gate.Child(0));
    // Probe does not write to the log, so only the hooks of Body's recorder appear.
    EXPECT_THAT(Take(), ElementsAre("Body.Awake", "Body.OnEnable"));
    // A second instance is a fresh tree.
    EXPECT_NE(tmpl.Instantiate<Probe>(pool), gate.GetComponent<Probe>());
    EXPECT_EQ(pool.ChildCount(), 2u);
}

TEST_F(Lifecycle, GetComponentInChildrenSkipsInactiveUnlessAsked) {
    GameObject& root = scene.CreateObject("Root");
    GameObject& hidden = root.AddChild("Hidden");
    // Deep keeps its own active flag and is hidden only through its parent, so the search has to
    // judge by the hierarchy and not by that flag.
    Recorder& r = hidden.AddChild("Deep").AddComponent<Recorder>(log);
    hidden.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &r);
    hidden.SetActive(true);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &r);
}

}  // namespace
}  // namespace brindle::scene
