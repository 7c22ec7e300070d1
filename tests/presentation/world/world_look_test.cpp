/*
 * Checks what the looks of stars, gems, rabbit markers and gates put on screen, by reading the
 * sprites and texts of the last rendered frame. Collectibles go through a real ObjectPool, so the
 * tests also see that a look stops drawing and spinning when its copy is returned. Gates are
 * instantiated from a template and linked to a start tile, whose id decides the number and the
 * portal shown. A frame has to run after each change before the result can be read.
 */
#include "presentation/world/world_look.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/render/null_renderer.h"
#include "engine/render/scene/camera_component.h"
#include "engine/render/scene/render_system.h"
#include "engine/render/scene/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween_manager.h"
#include "generation/level_gimmick.h"
#include "presentation/background_object_dictionary.h"
#include "presentation/world/gate_renderer.h"
#include "tests/presentation/presentation_loop.h"
#include "track/tile.h"
#include "world/gate.h"
#include "world/object_pool.h"

namespace brindle {
namespace {

// Makes a reference to a texture that is not created anywhere here; the index serves as a tag to
// recognise the picture in the frame.
art::SpriteRef Picture(std::uint32_t index) {
    art::SpriteRef picture;
    picture.texture.index = index;
    picture.texture.generation = 1;
    return picture;
}

class WorldLooks : public ::testing::Test, protected testing::PresentationLoop {
protected:
    WorldLooks() : testing::PresentationLoop("World") {
        core::MainLoop().Reset();
        BackgroundObjectDictionary::Reset();
        // Each picture has its own index, so a sprite drawn with the wrong one is noticed.
        look.star = Picture(1);
        look.gem = Picture(2);
        look.carrot = Picture(3);
        look.font.index = 4;
        look.font.generation = 1;
        scene.CreateObject("Camera").AddComponent<render::CameraComponent>();
    }
    ~WorldLooks() override {
        BackgroundObjectDictionary::Reset();
        core::MainLoop().Reset();
    }

    // Builds a pool of two idle copies. The template keeps its own copy of addLook, since it
    // outlives this call, and PoolableObject goes on before the look.
    ObjectPool& Pool(const char* name, std::function<void(scene::GameObject&)> addLook) {
        auto& pool = scene.CreateObject(std::string(name) + "Pool").AddComponent<ObjectPool>();
        pool.registerToDictionary = false;
        pool.poolingTemplate = scene::Template(name, [addLook](scene::GameObject& root) {
            root.AddComponent<PoolableObject>();
            addLook(root);
        });
        pool.PushNewObject(2);
        return pool;
    }

    const std::vector<render::Sprite>& Sprites() const { return renderSystem.LastFrame().Sprites(); }

    WorldLook look;
};

TEST_F(WorldLooks, PooledCollectiblesDrawOnlyWhileTakenOut) {
    struct Case {
        const char* name;
        std::function<void(scene::GameObject&)> addLook;
        std::uint32_t texture;
    };
    const std::vector<Case> cases = {
        {"Star", [this](scene::GameObject& root) { AddStarLook(root, look, &tweens); }, 1},
        {"Gem", [this](scene::GameObject& root) { AddGemLook(root, look, &tweens); }, 2},
        {"Rabbit", [this](scene::GameObject& root) { AddRabbitMarkerLook(root, look); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectPool& pool = Pool(c.name, c.addLook);
        Frames(1);
        EXPECT_TRUE(Sprites().empty());
        EXPECT_EQ(tweens.ActiveCount(), 0u) << "nothing spins in the pool";

        scene::GameObject* copy = pool.GetObject();
        ASSERT_NE(copy, nullptr);
        copy->GetTransform().SetPosition({4.0f, 5.0f, 0.0f});
        Frames(1);
        ASSERT_EQ(Sprites().size(), 1u);
        EXPECT_EQ(Sprites()[0].texture.index, c.texture);
        // Standing up from its tile towards the camera.
        const glm::vec3 at(Sprites()[0].model[3]);
        EXPECT_FLOAT_EQ(at.x, 4.0f);
        EXPECT_FLOAT_EQ(at.y, 5.0f);
        EXPECT_LT(at.z, 0.0f);

        copy->GetComponent<PoolableObject>()->ReturnToPool();
        Frames(1);
        EXPECT_TRUE(Sprites().empty());
        EXPECT_EQ(tweens.ActiveCount(), 0u);
        // The pool goes before the next case, and a frame runs to carry that out, so that its
        // copies cannot be counted there.
        pool.Object().Destroy();
        Frames(1);
    }
}

TEST_F(WorldLooks, StarsTurnSlowlyAndStartAfreshWhenReused) {
    ObjectPool& pool = Pool("Star", [this](scene::GameObject& root) { AddStarLook(root, look, &tweens); });
    scene::GameObject* star = pool.GetObject();
    ASSERT_NE(star, nullptr);
    Frames(45);  // a quarter of the 3 s turn
    EXPECT_NEAR(Sprites()[0].roll, 90.0f, 1.0f);
    star->GetComponent<PoolableObject>()->ReturnToPool();
    // The returned star queues behind the copy that was never used, so the first call yields that
    // one and the second the star.
    pool.GetObject();
    pool.GetObject();  // the oldest idle copy comes first: this is the star again
    Frames(1);
    // One frame of a 3 s turn is 360 / 180 = 2 degrees; a star that kept its old angle would stand
    // near 92.
    for (const render::Sprite& sprite : Sprites()) EXPECT_LT(sprite.roll, 3.0f);
}

TEST_F(WorldLooks, AGateShowsItsStageCountedFromOneOverTheGimmicksPortal) {
    scene::GameObject& art = scene.CreateObject("ArtTables");
    scene::Template("Tables", [](scene::GameObject& root) {
        auto& tables = root.AddComponent<BackgroundObjectDictionary>();
        for (int g = 0; g < 7; ++g) {
            BackgroundObjectDictionary::BackgroundData data;
            data.gimmick = static_cast<LevelGimmick::Gimmick>(g);
            // Index 100 + g lets the test read the gimmick back from the drawn portal: 103 means
            // gimmick 3.
            data.portalSprite.texture.index = static_cast<std::uint32_t>(100 + g);
            data.portalSprite.texture.generation = 1;
            tables.backgroundData.push_back(data);
        }
    }).Instantiate(art);

    struct Case {
        int stage;
        const char* shown;
    };
    const std::vector<Case> cases = {{0, "1"}, {9, "10"}, {41, "42"}, {499, "500"}};
    const scene::Template gateTemplate("Gate", [this](scene::GameObject& root) {
        root.AddComponent<Gate>();
        AddGateLook(root, look);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        Tile tile;
        // The stage is carried in the thousands of the id: stage 41 gives 41003, and the gate must
        // show 42.
        tile.Id = c.stage * 1000 + 3;
        tile.Type = TileType::Start;
        Gate* gate = gateTemplate.Instantiate<Gate>(scene.CreateObject("Gates"));
        ASSERT_NE(gate, nullptr);
        gate->LinkStartTile(tile);
        Frames(1);
        const render::Frame& frame = renderSystem.LastFrame();
        ASSERT_EQ(frame.Texts().size(), 1u);
        EXPECT_EQ(frame.TextOf(frame.Texts()[0]), c.shown);
        EXPECT_EQ(frame.Texts()[0].style.font, look.font);
        EXPECT_GT(frame.Texts()[0].style.outline, 0.0f);
        ASSERT_EQ(Sprites().size(), 1u);
        // Checked against the dictionary here and against the plain index below, so a wrong lookup
        // cannot confirm itself.
        EXPECT_EQ(Sprites()[0].texture,
                  BackgroundObjectDictionary::GetPortalTexture(LevelGimmick::Get(c.stage)));
        // Gimmick values outside the enumeration show the Basic portal.
        const LevelGimmick::Gimmick gimmick = LevelGimmick::Get(c.stage);
        const int table = LevelGimmick::IsMember(gimmick) ? static_cast<int>(gimmick) : 0;
        EXPECT_EQ(Sprites()[0].texture.index, static_cast<std::uint32_t>(100 + table));

        // A gate that stayed behind would also add a second text and sprite to the next case.
        tile.Remove();  // the gate goes with its start tile
        Frames(1);
        EXPECT_TRUE(renderSystem.LastFrame().Texts().empty());
        EXPECT_TRUE(Sprites().empty());
    }
}

}  // namespace
}  // namespace brindle
