#pragma once

#include <memory>
#include <string>

#include "gems/secret_gem.h"
#include "state/writable_property.h"

namespace brindle {

// Twenty-eight rewarded videos watched, counted across program runs.
class BlueButton final : public SecretGem {
public:
    static constexpr int Rewards = 28;
    static constexpr const char* CounterSuffix = "_counter";

protected:
    std::string GetKey() const override { return "secret_gem_blue_button"; }
    void SetCollectingCondition() override;

private:
    std::unique_ptr<WritableIntProperty> _adsCount;
};

// A stage cleared with the sound switched off.
class Mutestone final : public SecretGem {
protected:
    std::string GetKey() const override { return "secret_gem_mutestone"; }
    void SetCollectingCondition() override;
};

// The credits read: collected when their panel is closed.
class PelagoCrystal final : public SecretGem {
protected:
    std::string GetKey() const override { return "secret_gem_pelago_crystal"; }
    void SetCollectingCondition() override;
};

}  // namespace brindle
