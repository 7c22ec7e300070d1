#pragma once

#include <string>

#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/rx/subscription.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "gems/secret_gem_data.h"

namespace brindle {

class UiDirty;

// Breaks `text` into lines of at most `columns` characters at spaces (0 leaves it whole): the
// canvas draws lines, it does not wrap.
std::string WrapWords(const std::string& text, int columns);

// Shows a gem's picture, centred in its rectangle.
class GemImage : public scene::Component {
public:
    void Fetch(const canvas::Sprite& sprite);
    canvas::Image* Image();

private:
    canvas::Image* _image = nullptr;
    canvas::RectTransform* _rectTransform = nullptr;
};

// A mark shown at full size while a "not seen yet" flag is set, shrunk away once it is cleared.
class UiDirtyIndicator : public scene::Component {
public:
    static constexpr float TweenSeconds = 0.5f;

    explicit UiDirtyIndicator(tween::TweenManager& tweens = tween::TweenManager::Main()) : _tweens(tweens) {}
    virtual void Link(UiDirty& flag);
    bool Shown() const { return _shown; }

protected:
    tween::TweenManager& _tweens;
    rx::Subscription _link;
    tween::Tween _tween;
    bool _shown = false;
};

// A glow behind the gem while the flag is set: no shrinking, it is simply there or not.
class UiDirtyBacklight : public UiDirtyIndicator {
public:
    // Set in the scene: the glow's object.
    scene::GameObject* backlightParticle = nullptr;
    void Link(UiDirty& flag) override;
};

// Name and condition of the info window.
class GemText : public scene::Component {
public:
    canvas::Text* nameText = nullptr;
    canvas::Text* conditionText = nullptr;
    int wrapColumns = 0;
    void FetchText(const std::string& gemName, const std::string& condition);
};

// The words of a found gem: name, condition and the hint as a quoted flavour line.
class GemTextCollected : public scene::Component {
public:
    canvas::Text* _nameText = nullptr;
    canvas::Text* _condition = nullptr;
    canvas::Text* _flavor = nullptr;
    int wrapColumns = 0;
    void Fetch(const SecretGemData& data);
};

// The words of a gem not yet found: its hint, or its condition when it has none.
class GemTextHidden : public scene::Component {
public:
    canvas::Text* hint = nullptr;
    int wrapColumns = 0;
    void Fetch(const SecretGemData& data);
};

// "N of 13 found" over the collection, counted from the registry whenever the collection opens
// (and when a gem is found while it is open).
class GemFoundCount : public scene::Component {
public:
    canvas::Text* text = nullptr;
    static std::string Line(int found, int total);

protected:
    void OnEnable() override;
    void Start() override;

private:
    void Count();
};

}  // namespace brindle
