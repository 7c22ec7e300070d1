#include "app/window_size.h"

#include "engine/prefs/preference_store.h"

namespace brindle {

bool WindowSizeMemory::IsUsable(platform::Size size) {
    return size.width >= MinWidth && size.height >= MinHeight && size.width <= MaxSide &&
           size.height <= MaxSide;
}

std::optional<platform::Size> WindowSizeMemory::Load(const prefs::PreferenceStore& store) {
    const platform::Size size{store.GetInt(WidthKey, 0), store.GetInt(HeightKey, 0)};
    if (!IsUsable(size)) return std::nullopt;
    return size;
}

void WindowSizeMemory::Store(prefs::PreferenceStore& store, platform::Size size) {
    if (!IsUsable(size)) return;
    // Every set is a write; a resize drag reports many sizes, most of them unchanged.
    if (store.GetInt(WidthKey, 0) != size.width) store.SetInt(WidthKey, size.width);
    if (store.GetInt(HeightKey, 0) != size.height) store.SetInt(HeightKey, size.height);
}

}  // namespace brindle
