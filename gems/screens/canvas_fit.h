#pragma once

#include "engine/scene/component.h"

namespace brindle {

// Keeps the whole reference rectangle of its canvas on screen at any window shape: matches the
// height on windows wider than the reference, the width on narrower (portrait) ones.
class CanvasFit : public scene::Component {
protected:
    void Awake() override { Fit(); }
    void LateUpdate() override { Fit(); }

private:
    void Fit();
};

}  // namespace brindle
