#include "engine/platform/stored_data_sync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace brindle::platform {

void StoredDataChanged() {
#ifdef __EMSCRIPTEN__
    // web/brindle_pre.js mounts the data directory and owns the copy to IndexedDB.
    EM_ASM({
        if (Module.brindleStoreData) Module.brindleStoreData();
    });
#endif
}

}  // namespace brindle::platform
