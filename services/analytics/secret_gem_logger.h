#pragma once

#include <string>
#include <string_view>

#include "engine/rx/observable.h"
#include "engine/scene/component.h"

namespace brindle {

// Reports every revealed secret gem with the stage current at the announcement.
class SecretGemLogger : public scene::Component {
public:
    // Set in the scene: the names of the gems as the gem manager announces them (null gems left out).
    // Until it is set the logger has nothing to follow and sends nothing.
    rx::Observable<std::string> revealedGemNames;

    void StartLogging();
    void HandleGem(std::string_view gemName);

private:
    bool _logging = false;
};

}  // namespace brindle
