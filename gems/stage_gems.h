#pragma once

#include <string>

#include "gems/secret_gem.h"

namespace brindle {

// A skip of tiles, then a stage clear with no fall in between.
class ShortCutQuartz final : public SecretGem {
protected:
    std::string GetKey() const override { return "secret_gem_short_cut"; }
    void SetCollectingCondition() override;

private:
    bool _buffered = false;
};

// Reaching a stage: collected once the first stage not yet cleared is levelToClear or later.
class StageClearSecretGem final : public SecretGem {
public:
    static constexpr const char* KeyPrefix = "stage_clear_secret_gem";

    // Set in the scene.
    int levelToClear = 0;

protected:
    std::string GetKey() const override { return KeyPrefix + std::to_string(levelToClear); }
    void SetCollectingCondition() override;
};

// A stage cleared without a single star.
class VoidStone final : public SecretGem {
protected:
    std::string GetKey() const override { return "secret_gem_void_stone"; }
    void SetCollectingCondition() override;
};

}  // namespace brindle
