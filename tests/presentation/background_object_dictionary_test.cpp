/*
 * Checks the static lookups that hand out background textures, button sprites and random mesh and
 * material pairs by gimmick. Each test puts a component on an inactive object, fills its
 * backgroundData, activates the object and then asks the static getters, which need no reference
 * to that component. The answers therefore live in state shared by the whole process, which the
 * fixture resets around each test. The random pick also shares the engine's generator, so the
 * tests check how many draws a lookup takes as well as what it returns.
 */
#include "presentation/background_object_dictionary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/random/random.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/log_expectation.h"

namespace brindle {
namespace {

using Gimmick = LevelGimmick::Gimmick;

render::TextureHandle Texture(std::uint32_t n) {
    return render::TextureHandle{{n, 1}};
}
render::MeshHandle Mesh(std::uint32_t n) {
    return render::MeshHandle{{n, 1}};
}
render::MaterialHandle Material(std::uint32_t n) {
    return render::MaterialHandle{{n, 1}};
}

// Basic and Fast have art of their own; every other gimmick borrows Basic's.
class ArtTables : public ::testing::Test {
protected:
    // The lookups are static, so without a reset before and after, entries from one test would
    // still answer in the next, and the first check of IsReady() would depend on test order.
    void SetUp() override { BackgroundObjectDictionary::Reset(); }
    void TearDown() override { BackgroundObjectDictionary::Reset(); }

    BackgroundObjectDictionary& Make() {
        scene::GameObject& object = manager.CreateScene("Persistent").CreateObject("Art");
        object.SetActive(false);  // filled before it wakes, as a scene builder does
        auto& dictionary = object.AddComponent<BackgroundObjectDictionary>();
        BackgroundObjectDictionary::BackgroundData basic;
        basic.gimmick = Gimmick::Basic;
        // Each pair has the same index for mesh and material, so a test can tell that a pick kept
        // the two halves of one entry together.
        basic.objectList = {{Mesh(1), Material(1)}, {Mesh(2), Material(2)}, {Mesh(3), Material(3)}};
        basic.plainSprite.texture = Texture(10);
        basic.portalSprite.texture = Texture(11);
        basic.buttonSprite.texture = Texture(12);
        BackgroundObjectDictionary::BackgroundData fast;
        fast.gimmick = Gimmick::Fast;
        fast.objectList = {{Mesh(7), Material(7)}};
        fast.plainSprite.texture = Texture(20);
        fast.portalSprite.texture = Texture(21);
        fast.buttonSprite.texture = Texture(22);
        // This rectangle differs from the one Basic's sprite is left with, so the check at the end
        // of the lookup test shows that the whole button sprite comes back and not just its
        // texture.
        fast.buttonSprite.uvRect = {0.5f, 0.0f, 1.0f, 0.5f};
        dictionary.backgroundData = {basic, fast};
        object.SetActive(true);
        return dictionary;
    }

    scene::SceneManager manager;
};

TEST_F(ArtTables, ReadyOnlyOnceTheComponentIsCreated) {
    EXPECT_FALSE(BackgroundObjectDictionary::IsReady());
    Make();
    EXPECT_TRUE(BackgroundObjectDictionary::IsReady());
}

TEST_F(ArtTables, LookupsFallBackToBasicForMissingAndOutOfRangeGimmicks) {
    Make();
    struct Case {
        int gimmick;
        std::uint32_t plain, portal, button;
        std::uint32_t onlyMesh;  // 0: Basic's list
    };
    const Case cases[] = {
        {static_cast<int>(Gimmick::Basic), 10, 11, 12, 0},
        {static_cast<int>(Gimmick::Fast), 20, 21, 22, 7},
        {static_cast<int>(Gimmick::Zoom), 10, 11, 12, 0},  // a member with no entry
        {static_cast<int>(Gimmick::Narrow), 10, 11, 12, 0},
        {-4, 10, 11, 12, 0},  // stage 1's value, outside the enumeration
        {-6, 10, 11, 12, 0},
        {7, 10, 11, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gimmick);
        const auto gimmick = static_cast<Gimmick>(c.gimmick);
        EXPECT_EQ(BackgroundObjectDictionary::GetTexture(gimmick), Texture(c.plain));
        EXPECT_EQ(BackgroundObjectDictionary::GetPortalTexture(gimmick), Texture(c.portal));
        EXPECT_EQ(BackgroundObjectDictionary::GetButtonSprite(gimmick).texture, Texture(c.button));
        std::set<std::uint32_t> meshes;
        // Sixty picks make it practically certain that each of Basic's three pairs turns up: with
        // even odds, the chance of missing one is about 3 * (2/3)^60, below one in a billion. The
        // set then has to match exactly, which also catches a mesh from the wrong list.
        for (int i = 0; i < 60; ++i)
            meshes.insert(BackgroundObjectDictionary::GetRandomMeshMaterial(gimmick).mesh.index);
        if (c.onlyMesh != 0) {
            EXPECT_EQ(meshes, std::set<std::uint32_t>{c.onlyMesh});
        } else {
            EXPECT_EQ(meshes, (std::set<std::uint32_t>{1, 2, 3}));
        }
    }
    EXPECT_EQ(BackgroundObjectDictionary::GetButtonSprite(Gimmick::Fast).uvRect,
              glm::vec4(0.5f, 0.0f, 1.0f, 0.5f));
}

TEST_F(ArtTables, RandomPickIsOneDrawOfTheEngineGenerator) {
    Make();
    random::Random::InitState(42);
    std::int32_t expected[8];
    // The draw gives a list index from 0 to 2, and Basic's meshes are numbered from 1, so index 2
    // is expected to yield mesh 3.
    for (auto& e : expected) e = random::Random::RangeInt(0, 3) + 1;
    // Seeding again with the same number rewinds the generator, so the lookups below meet the same
    // eight draws. A lookup that drew twice, or not at all, would fall out of step.
    random::Random::InitState(42);
    for (std::int32_t e : expected) {
        // Roll has no entry here, so the pick goes through the fallback to Basic's list of three.
        const MeshMaterialPair pair = BackgroundObjectDictionary::GetRandomMeshMaterial(Gimmick::Roll);
        EXPECT_EQ(pair.mesh.index, static_cast<std::uint32_t>(e));
        EXPECT_EQ(pair.material.index, pair.mesh.index);
    }
}

TEST_F(ArtTables, WithoutBasicMissingGimmicksGetNoneButStillDraw) {
    scene::GameObject& object = manager.CreateScene("Persistent").CreateObject("Art");
    object.SetActive(false);
    auto& dictionary = object.AddComponent<BackgroundObjectDictionary>();
    BackgroundObjectDictionary::BackgroundData zoom;
    zoom.gimmick = Gimmick::Zoom;
    zoom.portalSprite.texture = Texture(5);
    dictionary.backgroundData = {zoom};
    object.SetActive(true);

    EXPECT_EQ(BackgroundObjectDictionary::GetPortalTexture(Gimmick::Zoom), Texture(5));
    EXPECT_FALSE(BackgroundObjectDictionary::GetPortalTexture(Gimmick::Fast).IsValid());
    // Zoom's list is empty: no pair, and the draw is still taken so later draws do not shift.
    random::Random::InitState(9);
    EXPECT_FALSE(BackgroundObjectDictionary::GetRandomMeshMaterial(Gimmick::Zoom).mesh.IsValid());
    const std::int32_t after = random::Random::RangeInt(0, 1000);
    random::Random::InitState(9);
    // This single draw stands in for the one the failed lookup took. The next value equals `after`
    // only if both paths moved the generator on by the same amount.
    random::Random::RangeInt(0, 1);
    EXPECT_EQ(random::Random::RangeInt(0, 1000), after);
}

TEST_F(ArtTables, ASecondEntryForTheSameGimmickDoesNotReplaceTheFirst) {
    scene::GameObject& object = manager.CreateScene("Persistent").CreateObject("Art");
    object.SetActive(false);
    auto& dictionary = object.AddComponent<BackgroundObjectDictionary>();
    BackgroundObjectDictionary::BackgroundData first;
    // Neither entry sets its gimmick, so both carry the default one, and the lookup under Basic
    // below finds them there.
    first.portalSprite.texture = Texture(1);
    BackgroundObjectDictionary::BackgroundData second;
    second.portalSprite.texture = Texture(2);
    // The expectation is set up before the object is activated, because that is when the entries
    // are read and the duplicate is reported.
    test_support::ExpectLog twice(core::LogLevel::Warning, "is listed twice");
    dictionary.backgroundData = {first, second};
    object.SetActive(true);
    EXPECT_EQ(BackgroundObjectDictionary::GetPortalTexture(Gimmick::Basic), Texture(1));
}

}  // namespace
}  // namespace brindle
