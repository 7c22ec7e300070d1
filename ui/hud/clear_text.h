#pragma once

#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace brindle::canvas {
class Text;
}

namespace brindle {

// The short word that celebrates a cleared stage, one letter label per character, livelier the more
// stars the run saved (index 4: the run also completed the stage's crown).
class ClearText : public scene::Component {
public:
    static constexpr int AnimationCount = 5;

    struct ClearTextStructure {
        std::string text;
        glm::vec4 textColor{1.0f};
        glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    };

    // One letter of the word: its label, drawn with the word's outline colour around it.
    struct Letter {
        canvas::Text* label = nullptr;
    };

    explicit ClearText(tween::TweenManager& tweens = tween::TweenManager::Main()) : _tweens(tweens) {}

    // Set in the scene. There must be at least as many letters as the longest text has characters.
    std::vector<Letter> alphabets;
    std::array<ClearTextStructure, AnimationCount> clearTexts;
    float animationTime = 0.15f;
    // Centre-to-centre distance of neighbouring letters, canvas units, when no letter can be measured.
    float letterSpacing = 40.0f;
    // The advance of one letter at the labels' font size, canvas units; with it the letters are
    // spaced by their own widths, letterGap apart (an M takes more room than an I).
    std::function<float(char)> letterAdvance;
    float letterGap = 0.0f;
    // A word wider than this share of its parent's width is scaled down as a whole to fit it.
    float widthShare = 0.92f;
    // How far the shake may move a letter sideways, canvas units: less than half the gap, so two
    // shaking neighbours never touch; up and down it moves by the animation's full strength.
    float shakeSideways = 2.0f;

    void FetchText(const std::string& text);
    void PlayAnimation(int index, const ClearTextStructure& structure);

    // The word being shown ("" when no letter is active).
    std::string ShownText() const;
    // Where letter `i` of the word shown rests, canvas units from the word's centre.
    glm::vec2 RestingPosition(std::size_t i) const {
        return i < _basePositions.size() ? _basePositions[i] : glm::vec2(0.0f);
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    float Room(char letter) const;
    void FitWidth(float width);
    void SetAlpha(std::size_t i, float alpha);
    tween::Tween Fade(std::size_t i, float to);
    tween::Tween Shake(std::size_t i, float seconds, float strength, int vibrato);

    tween::TweenManager& _tweens;
    std::size_t _length = 0;
    std::vector<tween::Sequence> _sequences;
    std::vector<glm::vec2> _basePositions;
};

}  // namespace brindle
