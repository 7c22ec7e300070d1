/*
 * Reads the two Options keys from the current run's taps and the tap-key capture slot, as decimal
 * text; any other key gives nullopt, so ScriptRunner::Value tries no further table after this one.
 */
#include "app/script_options_keys.h"

#include "runner/run_taps.h"
#include "state/tap_keys.h"

namespace brindle {

const std::vector<std::string>& OptionsScriptKeys() {
    static const std::vector<std::string> keys = {"run_taps", "tap_capture"};
    return keys;
}

std::optional<std::string> OptionsScriptValue(const std::string& key) {
    if (key == "run_taps") return std::to_string(RunTaps::Taps().size());
    if (key == "tap_capture") return std::to_string(TapKeys::CaptureSlot().Value());
    return std::nullopt;
}

}  // namespace brindle
