#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <istream>
#include <string>
#include <vector>

namespace brindle {

namespace scene {
class GameObject;
}

// The object of that name in the loaded scenes, an active one when there are several; none if absent.
scene::GameObject* FindScriptObject(const std::string& name);

// One line of a game script. Scripts drive the real game headless, one command a line:
//   wait N            N frames of 1/60 s
//   wait-seconds S    frames until S seconds of real time have passed
//   tap               a tap on the screen where no UI object takes it
//   press NAME        press and release the button (or switch) with that object name
//   expect KEY VALUE  compare a game value (ScriptRunner::Keys, or active:NAME)
//   swipe DX DY S     a touch of the game's screen from its centre, moved by DX, DY screen widths
//                     over S seconds, then released
//   print [KEY ...]   one JSON line of every key, or of just the keys named
//   autopilot on|off  the autopilot plays every frame of a run while on, as a perfect player
//   autopilot no-stars   on, and it passes every star the track lets it pass without falling
//   autopilot fail-at-stage K | fail-at-tile ID   on, and it falls on purpose: at the first tap
//                     of stage K, or from tile ID (its tap missed, or an early turn on it); a tile
//                     that is not on the track fails the line
//   focus lost|gained, minimise, restore   the window's focus and minimised state, as the window reports them
//   key NAME          a key pressed in the window (space, enter, escape, left, right, up, down, p)
//   pad NAME          a virtual gamepad: plug or unplug it, press a button (a, b, start, left, right,
//                     up, down) or push the left stick and let it go (stick-left, stick-right,
//                     stick-up, stick-down); key and pad need the window
//   screenshot FILE   the frame shown now, as a PNG (needs the window)
//   film DIR [EVERY [FROM TO]]   from this line on, every EVERY-th frame (1 unless given) as
//                     DIR/frame-NNNNNN.png, NNNNNN the script's frame counted from 1; with FROM and
//                     TO only frames FROM to TO; film off stops (needs the window)
// Blank lines and everything after '#' are ignored. A word in double quotes may hold spaces or be
// empty: expect hud_stage_label "STAGE 1".
struct ScriptCommand {
    enum class Kind {
        Wait,
        WaitSeconds,
        Tap,
        Press,
        Expect,
        Print,
        Swipe,
        Focus,
        Pause,
        Autopilot,
        Key,
        Pad,
        Screenshot,
        Film
    };
    enum class AutopilotMode { Off, On, NoStars, FailAtStage, FailAtTile };

    Kind kind = Kind::Wait;
    int line = 0;
    int frames = 0;
    double seconds = 0.0;
    std::string name;   // press: object name; expect: key; key, pad: what is pressed; screenshot,
                        // film: the file or folder (empty for film off)
    std::string value;  // expect: the expected value
    float dx = 0.0f;    // swipe: screen widths
    float dy = 0.0f;
    bool on = false;  // focus: gained; pause: minimised
    AutopilotMode autopilot = AutopilotMode::Off;
    int number = 0;                 // autopilot: the stage or tile; film: its first frame
    int until = 0;                  // film: its last frame (0: no end)
    std::vector<std::string> keys;  // print: the keys asked for (empty: all of them)
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    // Set when a line is malformed; the script is not run then.
    int errorLine = 0;
    std::string error;

    bool Ok() const { return errorLine == 0; }
};

ParsedScript ParseScript(std::istream& in);

// The names key and pad lines take.
const std::vector<std::string>& ScriptKeyNames();
const std::vector<std::string>& ScriptPadNames();

// Runs parsed commands against the game on the main loop (booted by the caller).
class ScriptRunner {
public:
    static constexpr int ExitOk = 0;
    static constexpr int ExitFailed = 1;
    static constexpr int ExitMalformed = 2;

    // The keys of expect and print, besides active:NAME, gem:KEY, gem_dirty:KEY, pref:KEY and
    // rect:NAME.
    static const std::vector<std::string>& Keys();
    static bool IsKey(const std::string& key);

    ScriptRunner(std::FILE* out, std::FILE* err) : _out(out), _err(err) {}

    // How one frame of a script runs: a fixed 1/60 s step of the main loop unless set (the window
    // steps, draws and shows its frame). Process-wide; empty restores the default.
    static void SetFrameStep(std::function<void()> step);
    // Where key and pad lines go: the window's input. Called with `down` true, then after a frame
    // with false (a key ignores that); returns an error text, empty when fine. Without one (no
    // window) those lines fail. Process-wide; empty removes it.
    using DeviceInput = std::function<std::string(const ScriptCommand& command, bool down)>;
    static void SetDeviceInput(DeviceInput input);
    // Writes the frame shown now as a PNG (screenshot and film lines); returns an error text, empty
    // when fine. Without one (no window) those lines fail. Process-wide; empty removes it.
    using Capture = std::function<std::string(const std::filesystem::path& file)>;
    static void SetCapture(Capture capture);

    int Run(const std::vector<ScriptCommand>& commands);

    // The current value of a key as text; empty for an unknown key.
    static std::string Value(const std::string& key);

private:
    bool Tap(const ScriptCommand& command);
    bool Press(const ScriptCommand& command);
    void Swipe(const ScriptCommand& command);
    bool SetAutopilot(const ScriptCommand& command);
    bool Device(const ScriptCommand& command);
    bool Expect(const ScriptCommand& command);
    void Print(const std::vector<std::string>& keys);
    bool Screenshot(const ScriptCommand& command);
    bool Film(const ScriptCommand& command);
    bool Fail(const ScriptCommand& command, const std::string& message);

    std::FILE* _out;
    std::FILE* _err;
};

}  // namespace brindle
