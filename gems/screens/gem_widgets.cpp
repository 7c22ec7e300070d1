/*
 * Fills the small display parts that the collection and the reveal share: pictures, texts, dirty
 * marks and the found count. Texts are wrapped here before they reach the canvas, and missing
 * scene references are skipped, so a layout may leave parts out. The marks subscribe to a flag and
 * follow it, while pictures and words change only when a Fetch call hands them new data.
 */
#include "gems/screens/gem_widgets.h"

#include "engine/canvas/rect_transform.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "gems/secret_gem.h"
#include "gems/secret_gem_manager.h"
#include "gems/ui_dirty.h"

namespace brindle {

std::string WrapWords(const std::string& text, int columns) {
    if (columns <= 0) return text;
    std::string out;
    std::size_t lineStart = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        const std::size_t lineLength = out.size() - lineStart;
        // The 1 is the joining space. With 5 columns "aa bb cc" becomes "aa bb" and "cc", since 5
        // + 1 + 2 exceeds 5. A word longer than the limit is not cut and gets a line to itself.
        if (lineLength > 0 && lineLength + 1 + word.size() > static_cast<std::size_t>(columns)) {
            out += '\n';
            lineStart = out.size();
        } else if (lineLength > 0) {
            out += ' ';
        }
        out += word;
        start = end + 1;
    }
    return out;
}

canvas::Image* GemImage::Image() {
    if (!_image) _image = Object().GetComponent<canvas::Image>();
    return _image;
}

void GemImage::Fetch(const canvas::Sprite& sprite) {
    if (!_rectTransform) _rectTransform = Object().GetComponent<canvas::RectTransform>();
    if (canvas::Image* image = Image()) image->sprite = sprite;
    // Our gem pictures are drawn centred in their cells: the pivot is the middle.
    if (_rectTransform) {
        _rectTransform->SetPivot({0.5f, 0.5f});
        _rectTransform->SetAnchoredPosition({0.0f, 0.0f});
    }
}

void UiDirtyIndicator::Link(UiDirty& flag) {
    scene::Transform& transform = GetTransform();
    _shown = flag.IsDirty().Value();
    // The state at linking time is applied at once, without a tween, so opening a page does not
    // animate marks that were already there.
    transform.SetLocalScale(glm::vec3(_shown ? 1.0f : 0.0f));
    _link = flag.IsDirty().Subscribe([this, &transform](const bool& dirty) {
        _shown = dirty;
        // Finishes a tween still under way, so that two never drive the same scale when the flag
        // flips within TweenSeconds.
        _tween.Complete();
        _tween = _tweens.Scale(transform, dirty ? 1.0f : 0.0f, TweenSeconds)
                     .SetEase(dirty ? tween::Ease::OutBack : tween::Ease::InBack)
                     .SetUpdate(core::TimeDomain::Real);
    });
}

// Does not call the base version, so the base's tween is never started here.
void UiDirtyBacklight::Link(UiDirty& flag) {
    _link = flag.IsDirty().Subscribe([this](const bool& dirty) {
        _shown = dirty;
        GetTransform().SetLocalScale(glm::vec3(dirty ? 1.0f : 0.0f));
        if (backlightParticle) backlightParticle->SetActive(dirty);
    });
}

void GemText::FetchText(const std::string& gemName, const std::string& condition) {
    if (nameText) nameText->text = gemName;
    if (conditionText) conditionText->text = WrapWords(condition, wrapColumns);
}

void GemTextCollected::Fetch(const SecretGemData& data) {
    if (_nameText) _nameText->text = data.gemName;
    if (_condition) _condition->text = WrapWords(data.condition, wrapColumns);
    // An empty hint gives an empty line rather than a bare pair of quotes. The quotes count
    // towards the width: an eight-letter hint needs ten columns.
    if (_flavor)
        _flavor->text = data.hint.empty() ? std::string() : WrapWords("\"" + data.hint + "\"", wrapColumns);
}

void GemTextHidden::Fetch(const SecretGemData& data) {
    if (hint) hint->text = WrapWords(data.hint.empty() ? data.condition : data.hint, wrapColumns);
}

std::string GemFoundCount::Line(int found, int total) {
    return std::to_string(found) + " of " + std::to_string(total) + " found";
}

void GemFoundCount::Start() {
    for (SecretGem* gem : SecretGemManager::SecretGems())
        if (gem) gem->OnCollected().Subscribe([this](const rx::Unit&) { Count(); }).AddTo(Lifetime());
    Count();
}

void GemFoundCount::OnEnable() {
    Count();
}

void GemFoundCount::Count() {
    if (!text) return;
    int found = 0, total = 0;
    for (const SecretGem* gem : SecretGemManager::SecretGems()) {
        if (!gem) continue;
        // Null entries are left out of both numbers, so the total can be smaller than the
        // registry's size.
        ++total;
        if (gem->HasCollected().Value()) ++found;
    }
    text->text = Line(found, total);
}

}  // namespace brindle
