#pragma once

#include <string>

#include "engine/rx/reactive_property.h"
#include "engine/scene/component.h"

namespace brindle::canvas {
class Button;
class Text;
}  // namespace brindle::canvas

namespace brindle {

class GameStarter;

// The stage select's switch between playing a stage and watching its best run. While it is on, the
// heading says so and a press on an open stage plays that stage's best run (ReplayWatch); a stage
// with none says so in the heading and starts nothing. It turns off when a run is watched, when
// pressed again and when the page goes.
class BestRunPicker : public scene::Component {
public:
    static constexpr const char* PickingHeading = "Best runs";
    static constexpr const char* OffLabel = "Best runs";
    static constexpr const char* OnLabel = "Play";

    // Set in the scene.
    canvas::Button* toggle = nullptr;
    canvas::Text* toggleLabel = nullptr;
    canvas::Text* heading = nullptr;
    GameStarter* gameStarter = nullptr;

    const rx::ReadOnlyReactiveProperty<bool>& Picking() const { return _picking.AsReadOnly(); }
    void SetPicking(bool picking);
    // A press on an open stage, before it starts: true when it was taken here.
    bool Take(int stage);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void Show();

    rx::ReactiveProperty<bool> _picking{false};
    std::string _playHeading;
};

}  // namespace brindle
