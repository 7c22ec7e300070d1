#include "gems/secret_gem.h"

#include "engine/prefs/preference_store.h"
#include "state/game_start_data_board.h"

namespace brindle {

SecretGem::StoredFlags& SecretGem::Flags() const {
    if (!_flags.collected) {
        const std::string key = GetKey();
        _flags.collected = std::make_unique<WritableBoolProperty>(key, false);
        _flags.dirty = std::make_unique<UiDirty>(DirtyKeyPrefix + key);
    }
    return _flags;
}

void SecretGem::Start() {
    _started = true;
    TryArm();
}

void SecretGem::MarkRegistered() {
    _registered = true;
    TryArm();
}

void SecretGem::TryArm() {
    if (!_started || !_registered || _armed) return;
    _armed = true;
    if (!Flags().collected->Value()) SetCollectingCondition();
}

void SecretGem::Collect() {
    // Watching a replay finds nothing.
    if (Flags().collected->Value() || GameStartDataBoard::IsReplay) return;
    // The manager hears of it first. All three flags are stored within this call, before any frame
    // draws the reveal, so a kill loses at most the reveal.
    _onCollected.OnNext(rx::Unit{});
    Flags().collected->SetValue(true);
    Flags().dirty->MarkDirty();
}

void SecretGem::Reset() {
    prefs::Store().DeleteKey(GetKey());
}

}  // namespace brindle
