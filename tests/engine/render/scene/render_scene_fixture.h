/*
 * Sets up the scene, render system and frame loop that the render scene tests share, with two
 * meshes and two materials to tell batches apart. A test fills the world, calls Frames, then reads
 * the system's last frame, the renderer's records or the captured log lines.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/render/null_renderer.h"
#include "engine/render/scene/render_system.h"
#include "engine/scene/scene_manager.h"

namespace brindle::render::testing {

// A real scene manager and render system driven by a frame loop at 1/60 s, drawing into a null
// renderer whose records the tests read.
class RenderSceneFixture : public ::testing::Test {
protected:
    RenderSceneFixture() {
        // The sink captures this, so the destructor must remove it before logs goes away.
        core::SetLogSink([this](core::LogLevel, std::string_view line) { logs.emplace_back(line); });
        mesh = renderer.CreateMesh(MakeQuad({1, 1}));
        otherMesh = renderer.CreateMesh(MakeBox({1, 1, 1}));
        MaterialDesc desc;
        desc.SetColor(properties::Color(), {0.5f, 1.0f, 1.0f, 1.0f});
        material = renderer.CreateMaterial(desc);
        otherMaterial = renderer.CreateMaterial({});
    }
    ~RenderSceneFixture() override { core::SetLogSink({}); }

    void Frames(int n) { driver.Run(n); }

    std::vector<std::string> logs;
    core::FrameLoop loop;
    NullRenderer renderer;
    // Declaration order matters from here: hooks and system are built after what they refer to,
    // and destroyed before it.
    scene::SceneManager manager;
    rx::Lifetime sceneHooks = manager.AttachTo(loop);
    RenderSystem system{manager, &renderer};
    rx::Lifetime renderHooks = system.AttachTo(loop);
    core::FixedStepDriver driver{loop};
    scene::Scene& world = manager.CreateScene("World");

    MeshHandle mesh, otherMesh;
    MaterialHandle material, otherMaterial;
};

}  // namespace brindle::render::testing
