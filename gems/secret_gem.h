#pragma once

#include <memory>
#include <string>

#include "engine/rx/reactive_property.h"
#include "engine/rx/subject.h"
#include "engine/rx/unit.h"
#include "engine/scene/component.h"
#include "gems/secret_gem_data.h"
#include "gems/ui_dirty.h"
#include "state/writable_property.h"

namespace brindle {

class SecretGemManager;

// A hidden achievement. Each concrete gem names its stored key and arms its own condition; once
// collected it stays collected and never arms again.
//
// A gem arms only after the manager has registered it and subscribed to it, whichever of the two
// runs its first frame first: a gem already earned when it arms must still be announced.
class SecretGem : public scene::Component {
public:
    static constexpr const char* DirtyKeyPrefix = "secret_gem_dirty_";

    // Set in the scene.
    const SecretGemData* data = nullptr;

    rx::Observable<rx::Unit> OnCollected() const { return _onCollected.AsObservable(); }
    const rx::ReadOnlyReactiveProperty<bool>& HasCollected() const { return Flags().collected->AsReadOnly(); }
    UiDirty& Dirty() const { return *Flags().dirty; }
    std::string Key() const { return GetKey(); }

    // Deletes the collected flag from the store; nothing else. An authoring aid.
    void Reset();

protected:
    virtual std::string GetKey() const = 0;
    virtual void SetCollectingCondition() = 0;

    void Collect();

    void Start() override;

private:
    friend class SecretGemManager;
    void MarkRegistered();
    void TryArm();

    // Read on first use, not when the component is added: the key may depend on values the scene
    // sets right after (a stage-clear gem's stage).
    struct StoredFlags {
        std::unique_ptr<WritableBoolProperty> collected;
        std::unique_ptr<UiDirty> dirty;
    };
    StoredFlags& Flags() const;

    mutable StoredFlags _flags;
    rx::Subject<rx::Unit> _onCollected;
    bool _started = false;
    bool _registered = false;
    bool _armed = false;
};

}  // namespace brindle
