#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brindle::audio {

class Mixer;

// One fader of the mixer tree. A sound routed to a group is heard at the product of the gains of the
// group and every group above it. Groups live as long as their mixer.
class MixerGroup {
public:
    MixerGroup(Mixer& mixer, std::string name, MixerGroup* parent)
        : _mixer(mixer), _name(std::move(name)), _parent(parent) {}
    MixerGroup(const MixerGroup&) = delete;
    MixerGroup& operator=(const MixerGroup&) = delete;

    const std::string& Name() const { return _name; }
    MixerGroup* Parent() const { return _parent; }
    Mixer& GetMixer() const { return _mixer; }

    float VolumeDb() const { return _volumeDb; }
    void SetVolumeDb(float decibels);
    // Linear gain of this group times all its parents'; exactly 0 once any of them is at MinDb.
    float EffectiveGain() const;
    // True when this group or one above it is at MinDb.
    bool IsSilenced() const;

private:
    Mixer& _mixer;
    std::string _name;
    MixerGroup* _parent;
    float _volumeDb = 0.0f;
};

// A tree of groups under one master, with named parameters exposed to the game (the volume of a
// group, in decibels). Main thread only.
class Mixer {
public:
    // The floor of a fader: at or below it the group is silent, not merely quiet.
    static constexpr float MinDb = -80.0f;
    static constexpr float MaxDb = 20.0f;

    explicit Mixer(std::string masterName = "Master");
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    MixerGroup& Master() { return *_groups.front(); }
    const MixerGroup& Master() const { return *_groups.front(); }
    // The group of that name under `parent`, made on first call; a name is unique in the mixer.
    MixerGroup& FindOrAddGroup(std::string_view name, MixerGroup& parent);
    MixerGroup* FindGroup(std::string_view name);

    // Binds `parameter` to the volume of `group`. Binding a name again moves it.
    void ExposeVolume(std::string_view parameter, MixerGroup& group);
    // False (and nothing changes) for a parameter nobody exposed.
    bool SetFloat(std::string_view parameter, float decibels);
    std::optional<float> GetFloat(std::string_view parameter) const;

    // Goes up on every change of any fader, so players re-read gains only when something moved.
    std::uint32_t Revision() const { return _revision; }

    static float DecibelsToGain(float decibels);

private:
    friend class MixerGroup;
    struct Exposed {
        std::string name;
        MixerGroup* group;
    };

    std::vector<std::unique_ptr<MixerGroup>> _groups;
    std::vector<Exposed> _exposed;
    std::uint32_t _revision = 0;
};

}  // namespace brindle::audio
