/*
 * Moves the "GamePlay" scene in and out as the game state changes and tells listeners when a move
 * is finished. Entering Playing loads the scene, or first unloads the standing copy and loads
 * again once that completes; entering MainMenu unloads it, after waiting for a load still under
 * way. Awake registers the handler's scene manager in the session's shared state, where the static
 * functions find it, and they fall back to the main manager while none is registered.
 */
#include "flow/level_flow/game_scene_handler.h"

#include "engine/rx/subject.h"
#include "engine/scene/scene_manager.h"
#include "state/game_start_data_board.h"
#include "state/game_state.h"
#include "state/level.h"
#include "state/session.h"

namespace brindle {
namespace {

struct Shared {
    rx::Subject<rx::Unit> onLoadingPlayingSceneDone;
    rx::Subject<rx::Unit> onUnloadingPlayingSceneDone;
    scene::SceneManager* scenes = nullptr;
    // Only compared, to tell whether the handler being destroyed is still the registered one.
    const GameSceneHandler* owner = nullptr;
    // Kept so that a return to the menu can wait for the load already running.
    scene::SceneOperation loading;
    bool loadPending = false;
};

Shared& State() {
    return GameSession::Get<Shared>();
}

scene::SceneManager& Scenes() {
    Shared& s = State();
    return s.scenes ? *s.scenes : scene::SceneManager::Main();
}

}  // namespace

rx::Observable<rx::Unit> GameSceneHandler::OnLoadingPlayingSceneDone() {
    return State().onLoadingPlayingSceneDone.AsObservable();
}

rx::Observable<rx::Unit> GameSceneHandler::OnUnloadingPlayingSceneDone() {
    return State().onUnloadingPlayingSceneDone.AsObservable();
}

void GameSceneHandler::LoadGamePlayScene() {
    Shared& s = State();
    s.loading = Scenes().LoadAdditive(GamePlaySceneName);
    // Set before subscribing to the completion, whose handler clears it: in the other order a
    // completion that came at once would leave it true.
    s.loadPending = true;
    // Reported when the scene stands, not when it is asked for, so the wipe never opens on a frame
    // without it. A failed load reports too: the wipe must not stay closed.
    s.loading.Completed()
        .First()
        .Subscribe([](const rx::Unit&) {
            State().loadPending = false;
            State().onLoadingPlayingSceneDone.OnNext(rx::Unit{});
        })
        .Detach();
}

scene::SceneOperation GameSceneHandler::UnloadGamePlayScene() {
    return Scenes().Unload(GamePlaySceneName);
}

bool GameSceneHandler::CheckGamePlaySceneLoaded() {
    return Scenes().IsLoaded(GamePlaySceneName);
}

bool GameSceneHandler::IsGamePlaySceneLoading() {
    return State().loadPending;
}

void GameSceneHandler::Awake() {
    State().scenes = &Manager();
    State().owner = this;
}

void GameSceneHandler::OnDestroy() {
    // A newer handler may have registered before this one goes; its registration has to survive.
    if (State().owner != this) return;
    State().owner = nullptr;
    State().scenes = nullptr;
}

void GameSceneHandler::Start() {
    GameState::OnStateEnter(GameState::State::Playing)
        .Subscribe([this](GameState::State) { OnEnterPlaying(); })
        .AddTo(Lifetime());
    GameState::OnStateEnter(GameState::State::MainMenu)
        .Subscribe([this](GameState::State) { OnEnterMainMenu(); })
        .AddTo(Lifetime());
}

void GameSceneHandler::OnEnterPlaying() {
    Level::SetCurrentLevel(GameStartDataBoard::Level);
    // A scene still being built is already a fresh one; loading another would make two.
    if (IsGamePlaySceneLoading()) return;
    if (!CheckGamePlaySceneLoaded()) {
        // Drops a follow-up still waiting on an earlier unload, which could otherwise load a
        // second copy.
        _pending.Dispose();
        LoadGamePlayScene();
        return;
    }
    // A restart's unload leads to a load and is not reported: OnUnloadingPlayingSceneDone fires
    // for a return to the menu.
    _pending =
        UnloadGamePlayScene().Completed().First().Subscribe([](const rx::Unit&) { LoadGamePlayScene(); });
}

void GameSceneHandler::OnEnterMainMenu() {
    if (IsGamePlaySceneLoading()) {
        // Let the pending load land, then take it away again.
        _pending =
            State().loading.Completed().First().Subscribe([this](const rx::Unit&) { UnloadAndReport(); });
        return;
    }
    if (!CheckGamePlaySceneLoaded()) return;
    UnloadAndReport();
}

void GameSceneHandler::UnloadAndReport() {
    _pending = UnloadGamePlayScene().Completed().First().Subscribe(
        [](const rx::Unit&) { State().onUnloadingPlayingSceneDone.OnNext(rx::Unit{}); });
}

}  // namespace brindle
