/*
 * Keeps a tree of volume faders and turns it into linear gains. Each group stores only its own
 * decibels; the effective gain is worked out on request by walking the parent pointers up to the
 * master. Exposed parameters are names that lead to a group, so setting one ends in the same
 * SetVolumeDb as a direct call.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace brindle::audio {

void MixerGroup::SetVolumeDb(float decibels) {
    if (std::isnan(decibels)) return;
    decibels = std::clamp(decibels, Mixer::MinDb, Mixer::MaxDb);
    // Compared after clamping, so asking for -100 on a fader already at -80 does not raise the
    // revision.
    if (decibels == _volumeDb) return;
    _volumeDb = decibels;
    ++_mixer._revision;
}

float MixerGroup::EffectiveGain() const {
    float gain = 1.0f;
    for (const MixerGroup* g = this; g != nullptr; g = g->_parent)
        gain *= Mixer::DecibelsToGain(g->_volumeDb);
    return gain;
}

bool MixerGroup::IsSilenced() const {
    for (const MixerGroup* g = this; g != nullptr; g = g->_parent)
        if (g->_volumeDb <= Mixer::MinDb) return true;
    return false;
}

Mixer::Mixer(std::string masterName) {
    _groups.push_back(std::make_unique<MixerGroup>(*this, std::move(masterName), nullptr));
}

MixerGroup& Mixer::FindOrAddGroup(std::string_view name, MixerGroup& parent) {
    // The name alone decides: an existing group comes back with the parent it already has, and
    // `parent` counts only for a new one.
    if (MixerGroup* found = FindGroup(name)) return *found;
    _groups.push_back(std::make_unique<MixerGroup>(*this, std::string(name), &parent));
    return *_groups.back();
}

MixerGroup* Mixer::FindGroup(std::string_view name) {
    for (auto& group : _groups)
        if (group->Name() == name) return group.get();
    return nullptr;
}

void Mixer::ExposeVolume(std::string_view parameter, MixerGroup& group) {
    for (Exposed& e : _exposed) {
        if (e.name == parameter) {
            e.group = &group;
            return;
        }
    }
    _exposed.push_back({std::string(parameter), &group});
}

bool Mixer::SetFloat(std::string_view parameter, float decibels) {
    for (Exposed& e : _exposed) {
        if (e.name != parameter) continue;
        e.group->SetVolumeDb(decibels);
        return true;
    }
    return false;
}

std::optional<float> Mixer::GetFloat(std::string_view parameter) const {
    for (const Exposed& e : _exposed)
        if (e.name == parameter) return e.group->VolumeDb();
    return std::nullopt;
}

float Mixer::DecibelsToGain(float decibels) {
    // The formula would still give 0.0001 at -80 dB; the cut makes it exactly zero.
    if (decibels <= MinDb) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace brindle::audio
