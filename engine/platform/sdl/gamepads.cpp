/*
 * Turns SDL's game controller events into the key presses the game reads, and offers a software
 * gamepad that feeds the same path. Gamepads::Translate() is the entry: plug-in and removal events
 * keep the list of open pads current, while button and stick events count only for a pad in that
 * list. Each pad remembers where its stick is held, so one push gives one arrow. VirtualGamepad
 * attaches a device to SDL, whose events then arrive through Translate() like those of a real pad.
 */
#include "engine/platform/sdl/gamepads.h"

#include <string>

#include "engine/core/log.h"

namespace brindle::platform {

// Writes `key` and `name` only on a match, so for other buttons the caller's values stay as they
// were. The names are literals and outlive the event that carries them.
bool GamepadButtonKey(int button, Key& key, std::string_view* name) {
    struct Entry {
        int button;
        Key key;
        std::string_view name;
    };
    static constexpr Entry Buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, Key::Enter, "pad_a"},
        {SDL_CONTROLLER_BUTTON_B, Key::Escape, "pad_b"},
        {SDL_CONTROLLER_BUTTON_START, Key::Pause, "pad_start"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left, "pad_left"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right, "pad_right"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up, "pad_up"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down, "pad_down"},
        {SDL_CONTROLLER_BUTTON_X, Key::Other, "pad_x"},
        {SDL_CONTROLLER_BUTTON_Y, Key::Other, "pad_y"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::Other, "pad_left_shoulder"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::Other, "pad_right_shoulder"},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, Key::Other, "pad_left_stick"},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, Key::Other, "pad_right_stick"},
    };
    for (const Entry& entry : Buttons) {
        if (entry.button != button) continue;
        key = entry.key;
        if (name != nullptr) *name = entry.name;
        return true;
    }
    return false;
}

Gamepads::Gamepads() {
    // Remembered so that the destructor quits the subsystem only if this call started it.
    _ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_ready) core::LogWarning(std::string("Gamepads::Gamepads(): no gamepads: ") + SDL_GetError());
    _pads.reserve(8);
}

Gamepads::~Gamepads() {
    // The handles have to be closed while the subsystem that owns them is still running.
    for (Pad& pad : _pads) SDL_GameControllerClose(pad.controller);
    if (_ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The pointer leads into `_pads` and is good only until a pad is added or removed.
Gamepads::Pad* Gamepads::Find(SDL_JoystickID id) {
    for (Pad& pad : _pads)
        if (pad.id == id) return &pad;
    return nullptr;
}

void Gamepads::Open(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        core::LogWarning(std::string("Gamepads::Open(): ") + SDL_GetError());
        return;
    }
    // The device index serves only for opening; later events name the pad by this instance id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // SDL reports a pad present at start both ways; one handle is enough.
    if (Find(id) != nullptr) {
        // SDL counts opens of the same controller, so this gives back the extra one and the handle
        // in `_pads` stays valid.
        SDL_GameControllerClose(controller);
        return;
    }
    _pads.push_back({id, controller, 0, 0});
    const char* name = SDL_GameControllerName(controller);
    core::LogInfo(std::string("Gamepad connected: ") + (name != nullptr ? name : "unnamed"));
}

void Gamepads::Close(SDL_JoystickID id) {
    for (std::size_t i = 0; i < _pads.size(); ++i) {
        if (_pads[i].id != id) continue;
        SDL_GameControllerClose(_pads[i].controller);
        _pads.erase(_pads.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

// Reads the left stick only, each axis on its own, so a diagonal push can give two arrows, one per
// axis.
bool Gamepads::Stick(const SDL_ControllerAxisEvent& axis, InputEvent& out) {
    const bool horizontal = axis.axis == SDL_CONTROLLER_AXIS_LEFTX;
    if (!horizontal && axis.axis != SDL_CONTROLLER_AXIS_LEFTY) return false;
    Pad* pad = Find(axis.which);
    if (pad == nullptr) return false;
    int& held = horizontal ? pad->x : pad->y;
    const int value = axis.value;
    if (held != 0) {
        // Multiplying by `held` makes one test serve both directions: held left (-1), -9000 gives
        // 9000 and stays held, -8000 gives 8000 and lets go. The event that lets go presses
        // nothing itself; the next arrow needs a later one.
        if (value * held < StickRelease) held = 0;
        return false;
    }
    // Exactly 16384 either way already presses. The gap down to 8192 keeps a stick trembling
    // around the threshold from repeating the arrow.
    if (value > -StickPress && value < StickPress) return false;
    held = value > 0 ? 1 : -1;
    out.type = InputEventType::KeyDown;
    out.fromPad = true;
    out.keyName = "pad_stick";
    // SDL's stick y grows downwards.
    if (horizontal)
        out.key = held > 0 ? Key::Right : Key::Left;
    else
        out.key = held > 0 ? Key::Down : Key::Up;
    return true;
}

bool Gamepads::Translate(const SDL_Event& event, InputEvent& out) {
    out = InputEvent{};
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index here, but an instance id in the removal event and in those
            // of buttons and axes.
            Open(event.cdevice.which);
            return false;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(event.cdevice.which);
            return false;
        case SDL_CONTROLLERBUTTONDOWN:
            if (Find(event.cbutton.which) == nullptr) return false;
            if (!GamepadButtonKey(event.cbutton.button, out.key, &out.keyName)) return false;
            out.type = InputEventType::KeyDown;
            out.fromPad = true;
            return true;
        case SDL_CONTROLLERAXISMOTION:
            return Stick(event.caxis, out);
        default:
            return false;
    }
}

bool VirtualGamepad::Plug() {
    if (IsPlugged()) return true;
    // Declares as many axes and buttons as SDL's controller enums have, so those values can be
    // passed straight to SetAxis() and SetButton().
    _device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    if (_device < 0) core::LogWarning(std::string("VirtualGamepad::Plug(): ") + SDL_GetError());
    return IsPlugged();
}

void VirtualGamepad::Unplug() {
    if (!IsPlugged()) return;
    SDL_JoystickDetachVirtual(_device);
    _device = -1;
}

// SDL finds a joystick by instance id only while it is open, hence null until Gamepads::Open() has
// taken the device.
SDL_Joystick* VirtualGamepad::Joystick() const {
    return IsPlugged() ? SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(_device)) : nullptr;
}

bool VirtualGamepad::SetButton(int button, bool down) {
    SDL_Joystick* joystick = Joystick();
    // This only sets the state; the press reaches the game as an SDL event on a later pump.
    return joystick != nullptr &&
           SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

bool VirtualGamepad::SetAxis(int axis, Sint16 value) {
    SDL_Joystick* joystick = Joystick();
    return joystick != nullptr && SDL_JoystickSetVirtualAxis(joystick, axis, value) == 0;
}

}  // namespace brindle::platform
