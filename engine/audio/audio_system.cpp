#include "engine/audio/audio_system.h"

namespace brindle::audio {

AudioSystem& AudioSystem::Main() {
    static AudioSystem system;
    return system;
}

}  // namespace brindle::audio
