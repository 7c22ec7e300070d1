#pragma once

#include <string>

#include "engine/render/handles.h"
#include "engine/render/material.h"
#include "engine/rx/subscription.h"
#include "engine/scene/component.h"
#include "track/tile.h"

namespace brindle::render {
class Renderer;
}

namespace brindle {

// The portal at a stage's start tile: shows the stage number and the gimmick's portal picture, and
// goes away with its start tile. Gates are made per stage, not pooled.
class Gate : public scene::Component {
public:
    // Set in the scene. With a renderer the gate makes a portal material of its own from
    // `portalMaterial`, so gates of different gimmicks can stand side by side.
    render::Renderer* renderer = nullptr;
    render::MaterialDesc portalMaterial;

    void LinkStartTile(Tile& tile);

    // The stage number as shown, counted from 1.
    const std::string& Text() const { return _text; }
    render::TextureHandle PortalTexture() const { return _portalTexture; }
    // None without a renderer.
    render::MaterialHandle PortalMaterial() const { return _material; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string _text;
    render::TextureHandle _portalTexture;
    render::MaterialHandle _material;
    rx::Subscription _removeObserver;
};

}  // namespace brindle
