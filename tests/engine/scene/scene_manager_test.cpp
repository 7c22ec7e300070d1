/*
 * Checks that loading, unloading and destroying are requests which the manager carries out when a
 * frame runs, not inside the call. The fixture registers a builder whose component writes its
 * hooks into a shared log; a test makes a request, steps the frame loop and compares the log entry
 * by entry, so the order of hooks counts as much as their presence. Handles returned by the
 * manager report completion and success. The last tests add destroy listeners to the same log,
 * which shows the running of hooks and the freeing of objects as two separate passes.
 */
#include <gmock/gmock.h>

#include "engine/core/log.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tests/support/log_expectation.h"

namespace brindle::scene {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using namespace testing_support;

class Scenes : public SceneFixture {
protected:
    void SetUp() override {
        // Registering only stores the builder. The "build GamePlay" line it writes lets a test see
        // in which frame the scene is really built.
        manager.Register("GamePlay", [this](Scene& scene) {
            log.push_back("build GamePlay");
            GameObject& runner = scene.CreateObject("Runner");
            // Runner itself has no Recorder, so hook lines in the log come from Body alone.
            runner.AddChild("Body").AddComponent<Recorder>(log);
        });
    }
};

TEST_F(Scenes, AdditiveLoadBuildsAtTheStartOfTheNextFrame) {
    SceneOperation op = manager.LoadAdditive("GamePlay");
    bool completedSeen = false;
    rx::Subscription sub = op.Completed().Subscribe([&](const rx::Unit&) { completedSeen = true; });
    EXPECT_THAT(log, IsEmpty());
    EXPECT_FALSE(manager.IsLoaded("GamePlay"));
    EXPECT_FALSE(op.IsDone());

    // Built, woken and completed before the frame's Start, so the scene's components start at once.
    EXPECT_THAT(Frame(), ElementsAre("build GamePlay", "Body.Awake", "Body.OnEnable", "Body.Start",
                                     "Body.Update", "Body.LateUpdate"));
    EXPECT_TRUE(op.IsDone());
    EXPECT_TRUE(op.Succeeded());
    EXPECT_TRUE(completedSeen);
    EXPECT_TRUE(manager.IsLoaded("GamePlay"));
    EXPECT_NE(manager.Find("Runner/Body"), nullptr);

    // A late subscriber to a finished operation hears of it at once.
    bool late = false;
    rx::Subscription lateSub = op.Completed().Subscribe([&](const rx::Unit&) { late = true; });
    EXPECT_TRUE(late);
}

TEST_F(Scenes, UnknownSceneCompletesUnsuccessfullyWithALogLine) {
    std::vector<std::string> lines;
    core::SetLogSink([&](core::LogLevel, std::string_view line) { lines.emplace_back(line); });
    SceneOperation load = manager.LoadAdditive("Nowhere");
    SceneOperation unload = manager.Unload("Nowhere");
    // Takes the sink out while the vector it refers to still exists, and before the frame runs.
    // The two lines counted next were therefore written by the calls themselves, one for each
    // request.
    core::SetLogSink({});
    EXPECT_EQ(lines.size(), 2u);
    Frames(1);
    EXPECT_TRUE(load.IsDone());
    EXPECT_FALSE(load.Succeeded());
    EXPECT_TRUE(unload.IsDone());
    EXPECT_FALSE(unload.Succeeded());
}

TEST_F(Scenes, UnloadDestroysOnALaterFrameAndThenCompletes) {
    manager.LoadAdditive("GamePlay");
    Frames(1);
    log.clear();
    SceneOperation op = manager.Unload("GamePlay");
    rx::Subscription sub = op.Completed().Subscribe([&](const rx::Unit&) { log.push_back("unloaded"); });
    SceneOperation again = manager.Unload("GamePlay");  // shares the first request
    EXPECT_TRUE(manager.IsLoaded("GamePlay"));          // still there until the unload has run
    // There is no Body.Update here: the unload runs ahead of the frame's updates, and the
    // completion callback fires after the last OnDestroy.
    EXPECT_THAT(Frame(), ElementsAre("Body.OnDisable", "Body.OnDestroy", "unloaded"));
    EXPECT_FALSE(manager.IsLoaded("GamePlay"));
    EXPECT_EQ(manager.Find("Runner"), nullptr);
    // The second handle finishes with the first request, and successfully, although the scene was
    // torn down only once.
    EXPECT_TRUE(again.IsDone());
    EXPECT_TRUE(again.Succeeded());
}

TEST_F(Scenes, ReloadAfterUnloadCompletesBuildsAFreshScene) {
    manager.LoadAdditive("GamePlay");
    Frames(1);
    log.clear();
    SceneOperation unload = manager.Unload("GamePlay");
    // The load is requested from inside the unload's completion, in the middle of a frame. It
    // waits for the next frame, so the first frame below logs only the teardown and the second
    // logs the build.
    rx::Subscription sub =
        unload.Completed().Subscribe([&](const rx::Unit&) { manager.LoadAdditive("GamePlay"); });
    EXPECT_THAT(Frame(), ElementsAre("Body.OnDisable", "Body.OnDestroy"));
    EXPECT_FALSE(manager.IsLoaded("GamePlay"));
    EXPECT_THAT(Frame(), ElementsAre("build GamePlay", "Body.Awake", "Body.OnEnable", "Body.Start",
                                     "Body.Update", "Body.LateUpdate"));
    EXPECT_EQ(manager.SceneCount(), 1u);
}

TEST_F(Scenes, PersistentAndReparentedObjectsSurviveTheUnload) {
    manager.LoadAdditive("GamePlay");
    Frames(1);
    // Unlike a load, CreateScene gives a usable scene at once, with no frame in between.
    Scene& menus = manager.CreateScene("Menus");
    GameObject& holder = menus.CreateObject("Holder");
    GameObject* runner = manager.Find("Runner");
    ASSERT_NE(runner, nullptr);
    GameObject& body = runner->Child(0);
    // Parenting under an object of another scene moves Body into that scene, which takes it out of
    // reach of the GamePlay unload.
    ASSERT_TRUE(body.SetParent(&holder));
    EXPECT_EQ(&body.GetScene(), &menus);

    GameObject& keeper = manager.FindScene("GamePlay")->CreateObject("Keeper");
    keeper.AddChild("Inner");
    test_support::ExpectLog notRoot(core::LogLevel::Warning, "\"Inner\" is not a root object");
    // Only a root can be persisted; a child is refused with a warning and stays where it is.
    // Persisting the root below takes its children along.
    EXPECT_FALSE(manager.Persist(keeper.Child(0)));
    EXPECT_TRUE(manager.Persist(keeper));
    EXPECT_EQ(&keeper.Child(0).GetScene(), &manager.PersistentScene());

    log.clear();
    manager.Unload("GamePlay");
    Frames(1);
    EXPECT_EQ(manager.Find("Runner"), nullptr);
    EXPECT_EQ(manager.Find("Holder/Body"), &body);
    EXPECT_EQ(manager.Find("Keeper/Inner"), &keeper.Child(0));
    // Body was already started in GamePlay, so the unload frame only updates it: no OnDisable or
    // OnDestroy from the old scene, and no second Awake or Start in the new one.
    EXPECT_THAT(log, ElementsAre("Body.Update", "Body.LateUpdate"));
}

TEST_F(Scenes, DestroyListenersHearOfEveryFreedObject) {
    Scene& scene = manager.CreateScene("S");
    GameObject& a = scene.CreateObject("A");
    a.AddChild("B");
    std::vector<std::string> freed;
    // Captures nothing, so it converts to a plain function pointer; the vector travels through the
    // context argument instead. Adding and removing pass the same function and context pair.
    auto listener = [](GameObject& o, void* ctx) {
        static_cast<std::vector<std::string>*>(ctx)->push_back(o.Name());
    };
    manager.AddDestroyListener(listener, &freed);
    a.Destroy();
    EXPECT_THAT(freed, IsEmpty());
    Frames(1);
    // Children are freed before their parent.
    EXPECT_THAT(freed, ElementsAre("B", "A"));
    // The manager belongs to the fixture and outlives this local vector, so the listener has to go
    // before the test returns.
    manager.RemoveDestroyListener(listener, &freed);
}

// An OnDestroy that reads an object of another root (or of another scene, when the manager goes):
// every hook runs before anything is freed.
class SiblingReader : public Component {
public:
    SiblingReader(Log& log, GameObject& sibling) : _log(log), _sibling(&sibling) {}

protected:
    // Touches the other object during teardown. If one root were freed before the other's hooks
    // had run, this would read a dead object.
    void OnDestroy() override { _log.push_back(Object().Name() + " read " + _sibling->Name()); }

private:
    Log& _log;
    GameObject* _sibling;
};

void LogFreed(GameObject& o, void* log) {
    static_cast<Log*>(log)->push_back("freed " + o.Name());
}

TEST_F(Scenes, TeardownRunsEveryRootsHooksBeforeFreeingAny) {
    Scene& flow = manager.CreateScene("Flow");
    GameObject& ads = flow.CreateObject("Ads");
    GameObject& overlay = flow.CreateObject("Overlay");
    ads.AddComponent<SiblingReader>(log, overlay);
    overlay.AddComponent<SiblingReader>(log, ads);
    Frames(1);
    manager.AddDestroyListener(&LogFreed, &log);
    log.clear();
    manager.Unload(flow);
    Frames(1);
    manager.RemoveDestroyListener(&LogFreed, &log);
    // Roots go last created first, Overlay before Ads, and both passes keep that order: all the
    // hooks, then all the frees.
    EXPECT_THAT(log, ElementsAre("Overlay read Ads", "Ads read Overlay", "freed Overlay", "freed Ads"));
}

TEST(SceneTeardown, ManagerGoingAwayRunsEveryScenesHooksBeforeFreeingAny) {
    // Declared outside the block because the manager's destructor still writes to it through the
    // components and the listener.
    Log log;
    {
        SceneManager manager;
        GameObject& menu = manager.CreateScene("Menu").CreateObject("Menu");
        GameObject& keeper = manager.PersistentScene().CreateObject("Keeper");
        menu.AddComponent<SiblingReader>(log, keeper);
        keeper.AddComponent<SiblingReader>(log, menu);
        // Left registered on purpose of the check: the frees it reports happen inside the
        // manager's destructor. No frame loop is attached, so the hooks run here without a single
        // frame having passed.
        manager.AddDestroyListener(&LogFreed, &log);
    }
    EXPECT_THAT(log, ElementsAre("Menu read Keeper", "Keeper read Menu", "freed Menu", "freed Keeper"));
}

}  // namespace
}  // namespace brindle::scene
