#pragma once

#include <functional>
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/task.h"
#include "state/writable_property.h"

namespace brindle {

class UITutorial;

// Decides on the game-over screen which spotlights are due, and shows them one after another: the
// turtle button, the skip button and the gem collection, each once per installation.
class GameOverTutorialManager : public scene::Component {
public:
    static constexpr const char* TurtleTutorialDoneKey = "turtle_tutorial_done";
    static constexpr const char* SkipTutorialDoneKey = "skip_tutorial_done";
    static constexpr const char* GemCollectionTutorialDoneKey = "gem_collection_tutorial_done";

    // Set in the scene: the overlay, the three spotlit controls (the gem collection's is its button),
    // and whether each feature is available yet (the turtle and skip buttons' activators, the gem
    // collection's button in the menus).
    UITutorial* uiTutorial = nullptr;
    scene::GameObject* gemCollection = nullptr;
    scene::GameObject* turtle = nullptr;
    scene::GameObject* skip = nullptr;
    std::function<bool()> turtleButtonActivated;
    std::function<bool()> skipButtonActivated;
    std::function<bool()> gemCollectionActivated;

    scene::Task HandleTutorial();
    bool ShouldShowTurtleTutorial() const { return turtleButtonActivated && turtleButtonActivated(); }
    bool ShouldShowSkipTutorial() const { return skipButtonActivated && skipButtonActivated(); }
    bool ShouldShowGemCollectionTutorial() const {
        return gemCollectionActivated && gemCollectionActivated();
    }

protected:
    void Awake() override;
    void Start() override;

private:
    std::unique_ptr<WritableBoolProperty> _turtleTutorialDone;
    std::unique_ptr<WritableBoolProperty> _skipTutorialDone;
    std::unique_ptr<WritableBoolProperty> _gemCollectionTutorialDone;
};

}  // namespace brindle
