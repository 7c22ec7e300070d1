#pragma once

#include <vector>

#include "engine/canvas/graphic.h"
#include "engine/rx/reactive_property.h"
#include "engine/rx/subject.h"
#include "engine/rx/subscription.h"
#include "engine/rx/unit.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"

namespace brindle::canvas {
class Button;
}
namespace pelago::ui {
class UIElementGroup;
}

namespace brindle {

class FocusScrollView;
class FocusScrollViewContent;
class GemImage;
class GemTextCollected;
class GemTextHidden;
class ImageEmphasizer;
class SecretGem;
class UiDirtyIndicator;

// A button that opens the collection: there once any gem is found, wobbling while some gem is new.
// Without a button of its own it only shows and hides with the gems (the game-over screen's, whose
// press leads back to the menus first).
class GemCollectionViewButton : public scene::Component {
public:
    // Set in the scene.
    UiDirtyIndicator* dirtyIndicator = nullptr;
    canvas::Button* button = nullptr;
    ImageEmphasizer* imageEmphasizer = nullptr;
    pelago::ui::UIElementGroup* collection = nullptr;  // what a press opens
    float openSeconds = 0.25f;

    // What a press does: the collection opens, and no gem is new to this button's mark any more.
    void Open();

    // Any gem found. Read from the gems, so it holds before this button's first frame too: its page
    // may not have been shown yet this session (a run started from the title page, or by --stage).
    bool Activated() const;

protected:
    void Start() override;

private:
    void Refresh();
};

// One gem on a page: in colour once found, a black silhouette until then.
class GemButton : public scene::Component {
public:
    // Set in the scene.
    canvas::Button* button = nullptr;
    GemImage* gemImage = nullptr;
    canvas::Image* image = nullptr;
    UiDirtyIndicator* dirtyIndicator = nullptr;

    void LinkGem(SecretGem& gem);
    SecretGem* Gem() const { return _gem; }
    const rx::ReadOnlyReactiveProperty<bool>& Collected() const { return _collected.AsReadOnly(); }

private:
    SecretGem* _gem = nullptr;
    rx::ReactiveProperty<bool> _collected{false};
    rx::Lifetime _links;
};

// Makes a found gem float gently up and down.
class GemButtonImage : public scene::Component {
public:
    GemButton* gemButton = nullptr;
    float amplitude = 10.0f;
    float speed = 1.0f;

protected:
    void Start() override;
    void Update() override;

private:
    float _offset = 0.0f;
    bool _floating = false;
};

// One page of up to twelve gems; dirty while any of them is new.
class GemSelectPanel : public scene::Component {
public:
    // Set in the scene.
    scene::GameObject* layoutTransform = nullptr;
    FocusScrollViewContent* scrollViewContent = nullptr;

    void SetIndex(int index);
    void AppendChildren(GemButton& button);
    const rx::ReadOnlyReactiveProperty<bool>& IsDirty() const { return _isDirty.AsReadOnly(); }

private:
    void CheckIsDirty();
    rx::ReactiveProperty<int> _index{0};
    std::vector<SecretGem*> _gems;
    rx::ReactiveProperty<bool> _isDirty{false};
    rx::Lifetime _links;
};

// The detail window of one gem.
class GemDetail : public scene::Component {
public:
    static constexpr float TurnSeconds = 0.25f;

    // Set in the scene.
    pelago::ui::UIElementGroup* uiElementGroup = nullptr;
    GemImage* gemImage = nullptr;
    canvas::Image* image = nullptr;
    canvas::Image* gemBacklight = nullptr;
    GemTextCollected* collectedText = nullptr;
    GemTextHidden* hiddenText = nullptr;

    void Show(SecretGem& gem);
    // Bound to the window's close button.
    void Hide();
    bool IsShowing() const { return _showing; }
    rx::Observable<rx::Unit> OnDetailWindowClosed() const { return _onDetailWindowClosed.AsObservable(); }

protected:
    void Start() override;

private:
    rx::Subject<rx::Unit> _onDetailWindowClosed;
    bool _showing = false;
};

// Builds the collection's pages from the registry on its first frame, twelve gems a page.
class GemCollectionViewLoader : public scene::Component {
public:
    static constexpr int GemsPerPage = 12;

    // Set in the scene.
    FocusScrollView* focusScrollView = nullptr;
    scene::Template gemSelectPanelTemplate;
    scene::Template gemButtonTemplate;
    GemDetail* gemDetail = nullptr;

    GemButton* GetButton(const SecretGem& gem) const;
    // Turns the view to the page holding the gem's button; false when the gem has none.
    bool FocusOnPageOf(const SecretGem& gem);
    const std::vector<GemSelectPanel*>& Panels() const { return _panels; }
    const std::vector<GemButton*>& Buttons() const { return _buttons; }

protected:
    void Start() override;
    void OnEnable() override;

private:
    void ShowGemDetail(SecretGem& gem);

    bool _initialized = false;
    std::vector<GemSelectPanel*> _panels;
    std::vector<GemButton*> _buttons;
};

// A page arrow that wobbles while the page it leads to (offset from the focused one) has a new gem.
class GemCollectionArrow : public scene::Component {
public:
    // Set in the scene.
    int offset = 1;
    FocusScrollView* focusScrollView = nullptr;
    ImageEmphasizer* imageEmphasizer = nullptr;

protected:
    void Start() override;

private:
    void Follow(int focused);
    rx::Subscription _dirtyObserver;
};

}  // namespace brindle
