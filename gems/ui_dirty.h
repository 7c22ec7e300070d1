#pragma once

#include <string>

#include "engine/rx/reactive_property.h"
#include "state/writable_property.h"

namespace brindle {

// A stored "not seen yet" flag (1 or 0 under its key).
class UiDirty {
public:
    explicit UiDirty(std::string key) : _isDirty(std::move(key), false) {}

    const rx::ReadOnlyReactiveProperty<bool>& IsDirty() const { return _isDirty.AsReadOnly(); }
    const std::string& Key() const { return _isDirty.Key(); }
    void MarkDirty() { _isDirty.SetValue(true); }
    void Clean() { _isDirty.SetValue(false); }

private:
    WritableBoolProperty _isDirty;
};

}  // namespace brindle
