#pragma once

#include <string>

#include "engine/rx/reactive_property.h"
#include "gems/secret_gem.h"

namespace brindle {

// Falls at one exact tile (stage × 1000 + order); a fall with no tile under the runner reports 0.
class ExactFallGem : public SecretGem {
protected:
    explicit ExactFallGem(int tileId) : _tileId(tileId) {}
    void SetCollectingCondition() override;

private:
    int _tileId;
};

// Stage 42 as the stage select shows it, its 43rd tile.
class HeartOfGold final : public ExactFallGem {
public:
    static constexpr int TileId = 41042;
    HeartOfGold() : ExactFallGem(TileId) {}

protected:
    std::string GetKey() const override { return "secret_gem_heart_of_gold"; }
};

// Stage 77 as the stage select shows it, its 8th tile.
class SevenCitrine final : public ExactFallGem {
public:
    static constexpr int TileId = 76007;
    SevenCitrine() : ExactFallGem(TileId) {}

protected:
    std::string GetKey() const override { return "secret_gem_seven_citrine"; }
};

// Ten falls with no change of the current stage in between; restarts of the same stage keep the
// count, and a new program starts it at 0.
class HopeDiamond final : public SecretGem {
public:
    static constexpr int Falls = 10;

protected:
    std::string GetKey() const override { return "secret_gem_hope_diamond"; }
    void SetCollectingCondition() override;

private:
    rx::ReactiveProperty<int> _counter{0};
};

}  // namespace brindle
