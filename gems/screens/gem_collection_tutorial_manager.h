#pragma once

#include <functional>
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/task.h"
#include "state/writable_property.h"

namespace pelago::ui {
class UIElementGroup;
}

namespace brindle {

class GemCollectionViewLoader;
class GemDetail;
class UITutorial;

// Walks a player through the first gem found, the first time the collection opens after it: the
// gem's button in the spotlight until pressed, then, once its detail window is closed again, an
// explanation of the collection.
class GemCollectionTutorialManager : public scene::Component {
public:
    static constexpr const char* GemCollectionTutorialDoneKey = "gem_collection_tutorial_done";

    // Set in the scene. The overlay's entries point at the two placeholders; the first one is
    // pointed at the gem's button for the time of its spotlight.
    GemCollectionViewLoader* gemCollectionViewLoader = nullptr;
    UITutorial* uiTutorial = nullptr;
    scene::GameObject* gemCollectionProxy0 = nullptr;
    scene::GameObject* gemCollectionProxy1 = nullptr;
    GemDetail* gemDetail = nullptr;
    // The screen's group: the manager acts only while it is turned on, not when it wakes at boot.
    pelago::ui::UIElementGroup* screenGroup = nullptr;
    // Words the gem's explanation for how many gems are found (one: the player's first).
    std::function<void(int found)> describeFound;

    scene::Task HandleTutorial();
    bool IsRunning() const { return _running; }

protected:
    // The screen shows: the object comes on with it.
    void OnEnable() override;

private:
    std::unique_ptr<WritableBoolProperty> _gemCollectionTutorialDone;
    bool _running = false;
};

}  // namespace brindle
