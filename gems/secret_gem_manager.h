#pragma once

#include <deque>
#include <vector>

#include "engine/rx/observable.h"
#include "engine/rx/reactive_property.h"
#include "engine/rx/unit.h"
#include "engine/scene/component.h"
#include "engine/scene/task.h"
#include "gems/ui_dirty.h"

namespace brindle {

class SecretGem;

// Keeps the registry of gems and decides when each collected gem is announced: at once when
// nothing else is showing and the game is not in play, otherwise queued until FetchNext asks. Gems
// earned as the manager comes up (stored state that already meets a condition) wait until the
// screens stand, and the first of them is then revealed on the title page.
// One manager exists; its gems are its descendants. The registry, the flag and the streams are
// the game session's (see the .cpp).
class SecretGemManager : public scene::Component {
public:
    static constexpr const char* DirtyKey = "secret_gem_dirty";

    // True while some gem was collected since the collection screen was last opened. Created by the
    // first manager; the accessor creates it too, so readers never see none.
    static UiDirty& Dirty();
    // A gem to reveal now, or nullptr once the queue is drained.
    static rx::Observable<SecretGem*> OnGetSecretGem();
    // A collected gem went into the queue instead of being shown.
    static rx::Observable<rx::Unit> OnGemBuffered();
    static const std::vector<SecretGem*>& SecretGems();

    // Announces the next queued gem, or nullptr when none is left.
    static void FetchNext();
    // Announces every queued gem, one after the other; completes when the queue is empty (within
    // the call when it already is).
    static scene::Task HandleBufferedGemsAsync();
    // Outside play: completes once no gem is being revealed (within the call when none is), so
    // what would cover the reveal screen waits for the player to close it.
    static scene::Task WaitForRevealAsync();

    std::size_t QueuedCount() const { return _crystalBuffer.size(); }
    bool Buffering() const { return _buffering.Value(); }
    // The live manager, or nullptr.
    static SecretGemManager* Instance();

    // Drops the registry, flag and streams' subscribers. For tests, with no manager alive.
    static void ResetForTests();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void CollectGem(SecretGem* gem);
    void HandleFetch();
    scene::Task ReleaseHeldWhenScreensStand();

    std::deque<SecretGem*> _crystalBuffer;
    rx::ReactiveProperty<bool> _buffering{false};
    // Until the screens stand: the reveal screen and the gem logger may not be listening yet.
    bool _holding = true;
};

}  // namespace brindle
