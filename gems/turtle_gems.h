#pragma once

#include <memory>
#include <string>

#include "gems/secret_gem.h"
#include "state/writable_property.h"

namespace brindle {

// Twelve stage starts with the turtle, counted across program runs; collected a second after the
// twelfth (or a second after arming, when the stored count has already reached it).
class GoldenOracleBone final : public SecretGem {
public:
    static constexpr int Starts = 12;
    static constexpr double DelaySeconds = 1.0;
    static constexpr const char* CountSuffix = "_count";

protected:
    std::string GetKey() const override { return "secret_gem_golden_oracle"; }
    void SetCollectingCondition() override;

private:
    std::unique_ptr<WritableIntProperty> _turtleCount;
};

// The runner turns rabbit while the turtle is on.
class LepusLazuli final : public SecretGem {
protected:
    std::string GetKey() const override { return "secret_get_lepus_lazuli"; }
    void SetCollectingCondition() override;
};

// One turtle start, collected a second later.
class SilverOracleBone final : public SecretGem {
public:
    static constexpr double DelaySeconds = 1.0;

protected:
    std::string GetKey() const override { return "secret_gem_silver_oracle"; }
    void SetCollectingCondition() override;
};

}  // namespace brindle
