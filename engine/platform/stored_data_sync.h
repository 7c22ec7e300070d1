#pragma once

namespace brindle::platform {

// Says that a file under the data directory has just been written for good (a save renamed into
// place, a preference committed, analytics lines flushed). On the desktop the disk already holds
// it; in the browser the data directory lives in memory over IndexedDB, and this starts copying it
// there (one copy at a time; a write during a copy gets one more copy after it).
void StoredDataChanged();

}  // namespace brindle::platform
