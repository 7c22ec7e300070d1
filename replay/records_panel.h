#pragma once

#include <array>
#include <vector>

#include "engine/scene/component.h"

namespace pelago::ui {
class UIElementGroup;
}
namespace brindle::canvas {
class Button;
class Image;
class Text;
}  // namespace brindle::canvas

namespace brindle {

class GameStarter;

// The Records screen: every stage at once as a picture of cells coloured by their stars and crown,
// the frontier marked, the totals of all runs, and the chosen stage's records with a button that
// watches its best run. Read afresh each time it opens. Main thread only.
class RecordsPanel : public scene::Component {
public:
    static constexpr float TurnSeconds = 0.2f;

    // Set in the scene.
    pelago::ui::UIElementGroup* group = nullptr;
    canvas::Button* openButton = nullptr;
    canvas::Button* closeButton = nullptr;
    canvas::Button* watchButton = nullptr;
    canvas::Button* previousButton = nullptr;
    canvas::Button* nextButton = nullptr;
    canvas::Text* totals = nullptr;
    canvas::Text* stageLine = nullptr;
    canvas::Image* marker = nullptr;     // over the chosen cell
    std::vector<canvas::Button*> cells;  // one per stage, in order
    GameStarter* gameStarter = nullptr;

    void Open();
    void Close();
    void Choose(int stage);
    int Chosen() const { return _chosen; }

protected:
    void Start() override;

private:
    void Refresh();
    void ShowChosen();

    int _chosen = 0;
};

}  // namespace brindle
