#pragma once

#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "generation/level_gimmick.h"

namespace brindle::art {

struct BackgroundMesh {
    std::string name;
    render::MeshData mesh;
};

// The low-poly decorations of a gimmick's world, 2 to 4 kinds, faceted, coloured per vertex, standing
// on y = 0 with y up and a few units tall. Values outside the enumeration get the Basic set.
std::vector<BackgroundMesh> MakeBackgroundMeshes(LevelGimmick::Gimmick gimmick);

}  // namespace brindle::art
