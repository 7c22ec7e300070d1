#include "gems/secret_gem_manager.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/rx/subject.h"
#include "engine/scene/game_object.h"
#include "flow/level_flow/boot_loader.h"
#include "gems/secret_gem.h"
#include "state/game_state.h"
#include "state/session.h"

namespace brindle {
namespace {

// Everything the gems share while the game runs, behind one accessor.
struct GemRegister {
    std::unique_ptr<UiDirty> dirty;
    rx::Subject<SecretGem*> onGetSecretGem;
    rx::Subject<rx::Unit> onFetchNext;
    rx::Subject<rx::Unit> onGemBuffered;
    std::vector<SecretGem*> secretGems;
    SecretGemManager* instance = nullptr;
};

// A register of the game session: made on first use, gone with the session (after every scene
// object, so the gems' own teardown still finds it).
GemRegister& Register() {
    return GameSession::Get<GemRegister>();
}

}  // namespace

UiDirty& SecretGemManager::Dirty() {
    GemRegister& r = Register();
    if (!r.dirty) r.dirty = std::make_unique<UiDirty>(DirtyKey);
    return *r.dirty;
}

rx::Observable<SecretGem*> SecretGemManager::OnGetSecretGem() {
    return Register().onGetSecretGem.AsObservable();
}

rx::Observable<rx::Unit> SecretGemManager::OnGemBuffered() {
    return Register().onGemBuffered.AsObservable();
}

const std::vector<SecretGem*>& SecretGemManager::SecretGems() {
    return Register().secretGems;
}

SecretGemManager* SecretGemManager::Instance() {
    return Register().instance;
}

void SecretGemManager::FetchNext() {
    GemRegister& r = Register();
    // With no manager nobody could answer, and a game-over screen waiting for the end of the queue
    // would wait for good: the queue of nobody is empty.
    if (!r.instance) {
        r.onGetSecretGem.OnNext(nullptr);
        return;
    }
    r.onFetchNext.OnNext(rx::Unit{});
}

scene::Task SecretGemManager::HandleBufferedGemsAsync() {
    bool drained = false;
    rx::Subscription end = OnGetSecretGem()
                               .Where([](SecretGem* gem) { return gem == nullptr; })
                               .First()
                               .Subscribe([&drained](SecretGem*) { drained = true; });
    FetchNext();
    co_await scene::WaitUntil([&drained] { return drained; });
}

scene::Task SecretGemManager::WaitForRevealAsync() {
    // Busy outside play means a reveal is on screen; it ends with the fetch that finds the queue empty.
    co_await scene::WaitUntil([] {
        const SecretGemManager* manager = Instance();
        return manager == nullptr || !manager->Buffering();
    });
}

void SecretGemManager::ResetForTests() {
    GameSession::Drop<GemRegister>();
}

void SecretGemManager::Awake() {
    Register().instance = this;
    (void)Dirty();
}

void SecretGemManager::Start() {
    GameState::CurrentState()
        .AsObservable()
        .Where([](GameState::State s) { return s == GameState::State::Playing; })
        .Subscribe([this](GameState::State) { _buffering.SetValue(true); })
        .AddTo(Lifetime());
    GemRegister& r = Register();
    r.onFetchNext.Subscribe([this](const rx::Unit&) { HandleFetch(); }).AddTo(Lifetime());
    StartTask(ReleaseHeldWhenScreensStand());

    std::vector<SecretGem*> gems;
    Object().GetComponentsInChildren<SecretGem>(gems);
    for (SecretGem* gem : gems) {
        gem->OnCollected().Subscribe([this, gem](const rx::Unit&) { CollectGem(gem); }).AddTo(Lifetime());
        r.secretGems.push_back(gem);
    }
    // Only now may any gem arm: one earned on its first frame must find us listening.
    for (SecretGem* gem : gems) gem->MarkRegistered();
}

void SecretGemManager::OnDestroy() {
    GemRegister& r = Register();
    if (r.instance == this) r.instance = nullptr;
    // The gems go with us; the registry must not keep pointers to them.
    std::erase_if(r.secretGems, [this](SecretGem* gem) {
        for (scene::GameObject* o = &gem->Object(); o; o = o->Parent())
            if (o == &Object()) return true;
        return false;
    });
}

void SecretGemManager::CollectGem(SecretGem* gem) {
    Dirty().MarkDirty();
    if (_holding) {
        _crystalBuffer.push_back(gem);
        return;
    }
    if (_buffering.Value()) {
        Register().onGemBuffered.OnNext(rx::Unit{});
        _crystalBuffer.push_back(gem);
        return;
    }
    Register().onGetSecretGem.OnNext(gem);
    _buffering.SetValue(true);
}

scene::Task SecretGemManager::ReleaseHeldWhenScreensStand() {
    // A frame on, every screen built beside us (the reveal among them) has had its first frame.
    co_await scene::WaitFrames(1);
    co_await scene::WaitUntil([] { return BootLoader::ScreensStand().Value(); });
    _holding = false;
    // A run started first (a stage asked for on the command line): its game over drains the queue.
    if (_buffering.Value() || _crystalBuffer.empty()) co_return;
    SecretGem* first = _crystalBuffer.front();
    _crystalBuffer.pop_front();
    Register().onGetSecretGem.OnNext(first);
    _buffering.SetValue(true);
}

void SecretGemManager::HandleFetch() {
    SecretGem* next = nullptr;
    if (!_crystalBuffer.empty()) {
        next = _crystalBuffer.front();
        _crystalBuffer.pop_front();
    }
    if (!next) _buffering.SetValue(false);
    Register().onGetSecretGem.OnNext(next);
}

}  // namespace brindle
