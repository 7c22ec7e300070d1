#include "runner/x_pos_fixer.h"

#include "engine/tween/tween_manager.h"
#include "runner/player_object.h"
#include "state/level.h"

namespace brindle {

void XPosFixer::Start() {
    Level::Current().Subscribe([this](const int&) { Fix(); }).AddTo(Lifetime());
}

// Every stage begins heading up the screen, so world x is the sideways axis here.
void XPosFixer::Fix() {
    const Tile* tile = playerObject->Player().TileSteppingOn().Value();
    if (tile == nullptr) return;
    _tween.Kill();
    _tween = tween::TweenManager::Main().MoveX(playerObject->GetTransform(), tile->Position.x, Duration);
}

}  // namespace brindle
