#pragma once

#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "gems/secret_gem.h"
#include "gems/secret_gem_manager.h"
#include "presentation/audio/sound_manager.h"
#include "progress/level_progress_manager.h"
#include "state/game_state.h"
#include "state/level.h"
#include "tests/ads/ads_test_support.h"
#include "tests/engine/prefs/temp_store.h"

namespace brindle::testing {

// A gem whose condition the test fulfils by hand, or that is already met when it arms.
class HandGem final : public SecretGem {
public:
    explicit HandGem(std::string key, bool metOnArm = false) : _key(std::move(key)), _metOnArm(metOnArm) {}
    void Fulfil() { Collect(); }
    int armed = 0;

protected:
    std::string GetKey() const override { return _key; }
    void SetCollectingCondition() override {
        ++armed;
        if (_metOnArm) Collect();
    }

private:
    std::string _key;
    bool _metOnArm;
};

// The manager's first frame, and the next, from which it announces gems (those earned meanwhile,
// when it came up, among them).
inline constexpr int StartUpFrames = 2;

// A temporary store, the main loop, and one scene "Gems" holding the manager; the gems a test adds
// are children of the manager's object, as in the game.
class GemFixture {
public:
    GemFixture() {
        ResetRegisters();
        AttachMainLoop();
    }
    ~GemFixture() {
        UnloadAllScenes();
        LevelProgressManager::SaveFileIO::WaitForSaves();
        ResetRegisters();
    }
    GemFixture(const GemFixture&) = delete;
    GemFixture& operator=(const GemFixture&) = delete;

    scene::GameObject& Root() {
        if (!_root) _root = &scene::SceneManager::Main().CreateScene("Gems").CreateObject("SecretGemManager");
        return *_root;
    }
    SecretGemManager& Manager() {
        if (!_manager) _manager = &Root().AddComponent<SecretGemManager>();
        return *_manager;
    }
    template <typename T, typename... Args>
    T& AddGem(Args&&... args) {
        return Root().AddChild("Gem").AddComponent<T>(std::forward<Args>(args)...);
    }
    // As if the program started again on what is stored.
    void Restart() {
        UnloadAllScenes();
        ResetRegisters();
        store.Reopen();
        _root = nullptr;
        _manager = nullptr;
    }
    static void ResetRegisters() {
        SecretGemManager::ResetForTests();
        GameState::Reset();
        Level::Reset();
        LevelProgressManager::ResetInMemoryState();
        SoundManager::Reset();
    }

    prefs::testing::TempStore store;

private:
    scene::GameObject* _root = nullptr;
    SecretGemManager* _manager = nullptr;
};

// Every announcement, nullptr for "drained".
struct Announcements {
    Announcements()
        : _subscription(
              SecretGemManager::OnGetSecretGem().Subscribe([this](SecretGem* g) { seen.push_back(g); })),
          _buffered(SecretGemManager::OnGemBuffered().Subscribe([this](const rx::Unit&) { ++buffered; })) {}
    std::vector<SecretGem*> seen;
    int buffered = 0;

private:
    rx::Subscription _subscription;
    rx::Subscription _buffered;
};

}  // namespace brindle::testing
