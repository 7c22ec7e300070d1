// The end of the track: the last stage has no stage after it.
#include <filesystem>
#include <glm/geometric.hpp>

#include "progress/level_progress_manager.h"
#include "state/game_state.h"
#include "tests/runner/runner_fixture.h"
#include "track/tile_id_decoder.h"
#include "track/tile_manager.h"

namespace brindle::testing {
namespace {

TEST_F(RunnerTest, ClearingTheLastStageStopsOnItsPlatformAndEndsTheGameWithNoStageAfterIt) {
    h.LoadRun(Level::LevelMax);
    EXPECT_EQ(TileManager::GetTile(TileIDDecoder::LevelToId(Level::AllCleared)), nullptr);
    GameState::SetState(GameState::State::Playing);
    // The runner may be on no tile, so the pointer is tested before its type is read. The frame
    // limit turns a run that never arrives into a failure instead of an endless loop.
    ASSERT_TRUE(
        h.StepPerfectUntil([&] { return SteppingOn() && SteppingOn()->Type == TileType::End; }, 20000));
    const Tile& end = *SteppingOn();
    // AllCleared appears only as the next level, while the current one stays at LevelMax.
    ASSERT_TRUE(h.StepUntil([] { return Level::NextLevel().Value() == Level::AllCleared; }, 120));
    EXPECT_FALSE(Dead());
    EXPECT_EQ(Level::Current().Value(), Level::LevelMax);

    // It stands on the platform through the celebration, then the game is over.
    const glm::vec3 stop = h.RunnerPosition();
    ASSERT_TRUE(
        h.StepUntil([] { return GameState::CurrentState().Value() == GameState::State::GameOver; }, 4 * 60));
    EXPECT_FALSE(Dead());
    EXPECT_LT(glm::length(h.RunnerPosition() - stop), 1e-3f);
    EXPECT_LT(glm::length(glm::vec2(h.RunnerPosition()) - end.Position), end.Scale * 0.5f);
    EXPECT_EQ(Level::Current().Value(), Level::LevelMax);
    EXPECT_EQ(TileManager::GetTile(TileIDDecoder::LevelToId(Level::AllCleared)), nullptr);
    // The save has to be finished before the disk is looked at, or the file checks would race with
    // it.
    LevelProgressManager::SaveFileIO::WaitForSaves();
    // Progress files are numbered by the level divided by 50, rounded down. Both checks can hold
    // only while LevelMax and AllCleared fall into different files.
    EXPECT_TRUE(std::filesystem::exists(LevelProgressManager::SaveFileIO::GetFilePath(Level::LevelMax / 50)));
    EXPECT_FALSE(
        std::filesystem::exists(LevelProgressManager::SaveFileIO::GetFilePath(Level::AllCleared / 50)));
}

}  // namespace
}  // namespace brindle::testing
