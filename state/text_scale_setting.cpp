/*
 * Keeps the text size as one of a few fixed percentages. Both ways in, the stored number read when
 * the register is made and a value passed to SetPercent, go through Nearest, so Factor can divide
 * by 100 without checking again.
 */
#include "state/text_scale_setting.h"

#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "state/session.h"
#include "state/writable_property.h"

namespace brindle {
namespace {

struct Registers {
    WritableIntProperty percent{TextScaleSetting::Key, TextScaleSetting::Default};

    Registers() {
        const int stored = percent.Value();
        const int valid = TextScaleSetting::Nearest(stored);
        // A valid stored value ends here, with no log line and no write.
        if (valid == stored) return;
        core::LogWarning(std::string("TextScaleSetting: stored \"") + TextScaleSetting::Key + "\" " +
                         std::to_string(stored) + " is not a text size; using " + std::to_string(valid));
        percent.SetValue(valid);
    }
};

Registers& Instance() {
    return GameSession::Get<Registers>();
}

}  // namespace

int TextScaleSetting::Nearest(int percent) {
    int best = Choices.front();
    for (int choice : Choices) {
        // In long arithmetic: a stored INT_MIN must not overflow the distance.
        const long long distance = std::llabs(static_cast<long long>(percent) - choice);
        const long long bestDistance = std::llabs(static_cast<long long>(percent) - best);
        // 112 gives 100 (12 away against 13) and 113 gives 125 (12 against 13). The strict
        // comparison keeps the earlier choice on equal distances.
        if (distance < bestDistance) best = choice;
    }
    return best;
}

int TextScaleSetting::Percent() {
    return Instance().percent.Value();
}

const rx::ReadOnlyReactiveProperty<int>& TextScaleSetting::Property() {
    return Instance().percent.AsReadOnly();
}

float TextScaleSetting::Factor() {
    return static_cast<float>(Percent()) / 100.0f;
}

void TextScaleSetting::SetPercent(int percent) {
    Instance().percent.SetValue(Nearest(percent));
}

}  // namespace brindle
