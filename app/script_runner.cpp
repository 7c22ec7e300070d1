/*
 * Parses a script into commands and plays them against the running game frame by frame.
 * ParseScript checks the lines through Tokens and ParseLine; Run then carries out the commands in
 * order and stops at the first failure. Time passes through Frames and OneFrame, where the
 * autopilot touches the screen and the film takes its pictures. Value answers the keys of expect
 * and print from game state, scene objects and the sibling key tables. The frame step, device
 * input and capture are shared statics to be set before Run; without the last two, key, pad,
 * screenshot and starting a film fail.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/script_feedback_keys.h"
#include "app/script_options_keys.h"
#include "app/script_play_keys.h"
#include "app/script_replay_keys.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/key_focus.h"
#include "engine/canvas/pointer_router.h"
#include "engine/canvas/pointer_target.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/application_events.h"
#include "engine/core/frame_loop.h"
#include "engine/core/printable.h"
#include "engine/platform/key_names.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "flow/turtle/turtle_item_manager.h"
#include "gems/screens/secret_gem_reveal.h"
#include "gems/screens/secret_gem_stone.h"
#include "gems/secret_gem.h"
#include "gems/secret_gem_manager.h"
#include "play/autopilot.h"
#include "play/autoplay_run.h"
#include "runner/player_object.h"
#include "runner/touch_input.h"
#include "services/platform/game_services.h"
#include "services/platform/link_opener.h"
#include "services/platform/push_messaging.h"
#include "services/platform/push_service.h"
#include "state/game_state.h"
#include "state/level.h"
#include "track/tile_id_decoder.h"
#include "ui/focus_scroll_view.h"
#include "ui/tutorial/tutorial_manager.h"

namespace brindle {
namespace {

constexpr const char* ActivePrefix = "active:";
// Keys that name something after their colon: a gem's or any preference's key.
constexpr const char* NamedPrefixes[] = {
    "active:", "gem:", "gem_dirty:", "pref:", "rect:", "text:", "record:"};
constexpr const char* RectPrefix = "rect:";
constexpr int MaxFilmEvery = 3600;
constexpr const char* MainMenuViewName = "MainMenuView";
constexpr const char* StageViewName = "StageView";
constexpr const char* GemViewName = "GemPages";
// An hour of frames at 60 a second, 216000, the same span as MaxWaitSeconds.
constexpr int MaxWaitFrames = 60 * 60 * 60;
constexpr double MaxWaitSeconds = 60.0 * 60.0;
// Touch id of both tap and swipe. They can share it because each lifts its touch before it
// returns.
constexpr int TapPointer = 0;

// ---- parsing ----

// Words split on spaces; a word in double quotes may hold spaces (or be empty) and a '#' outside
// quotes starts a comment. Empty with `error` set when a quote is left open.
std::vector<std::string> Tokens(const std::string& line, std::string& error) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // Also reached straight after a word, since the word loop below stops at '#': tap#now
        // gives the single word tap.
        if (c == '#') break;
        // The cast is needed because std::isspace is undefined for negative values, which bytes of
        // non-ASCII text can be where char is signed. The carriage return of a CRLF line counts as
        // a space and so drops out.
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // There is no escape, so a quoted word cannot contain a double quote. A quote also ends
        // the unquoted word before it: a"b c"d gives the three words a, b c and d.
        if (c == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "a double quote is not closed";
                return {};
            }
            tokens.push_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) &&
               line[end] != '#' && line[end] != '"')
            ++end;
        tokens.push_back(line.substr(i, end - i));
        i = end;
    }
    return tokens;
}

// True only when the whole text is a number that fits an int. std::from_chars skips no leading
// space and takes no plus sign, so " 5" and "+5" fail, as does 5x, where ptr stops before the end.
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// std::from_chars also reads inf and nan, so the isfinite test is what keeps them out; nan in
// particular would pass the range checks of the callers, whose comparisons with it are all false.
// Negative numbers pass here and are left to the callers.
bool ParseSeconds(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// A prefixed key needs at least one character after its colon: "pref:" alone is refused, "pref:x"
// is accepted. Whether the named thing exists is not checked here, as it may appear later in the
// run; Value answers for it then.
bool IsExpectKey(const std::string& key) {
    for (const char* prefix : NamedPrefixes)
        if (key.rfind(prefix, 0) == 0) return key.size() > std::char_traits<char>::length(prefix);
    return ScriptRunner::IsKey(key);
}

// The bound is tested on the double, before narrowing, so the cast to float stays within range. On
// failure value is left as it was.
bool ParseFloat(const std::string& text, float& value) {
    double d = 0.0;
    if (!ParseSeconds(text, d) || std::abs(d) > 1.0e6) return false;
    value = static_cast<float>(d);
    return true;
}

// Empty when the line is fine.
std::string ParseLine(const std::vector<std::string>& tokens, ScriptCommand& command) {
    // tokens must hold at least the verb; ParseScript sees to that by skipping lines without
    // words. The fields are filled in while the words are being checked, so command is meaningful
    // only when the returned text is empty.
    const std::string& verb = tokens[0];
    const std::size_t args = tokens.size() - 1;
    // Gives an empty text when the count fits. A verb without arguments returns it directly; the
    // others go on only when it is empty, which is what makes their tokens[1] and later reads
    // valid.
    auto arity = [&](std::size_t wanted, const char* usage) -> std::string {
        return args == wanted ? std::string() : std::string("usage: ") + usage;
    };
    if (verb == "wait") {
        command.kind = ScriptCommand::Kind::Wait;
        if (std::string e = arity(1, "wait N (frames)"); !e.empty()) return e;
        if (!ParseInt(tokens[1], command.frames) || command.frames < 0 || command.frames > MaxWaitFrames) {
            return "wait takes a whole number of frames from 0 to " + std::to_string(MaxWaitFrames) +
                   ", not '" + tokens[1] + "'";
        }
        return {};
    }
    if (verb == "wait-seconds") {
        command.kind = ScriptCommand::Kind::WaitSeconds;
        if (std::string e = arity(1, "wait-seconds S"); !e.empty()) return e;
        if (!ParseSeconds(tokens[1], command.seconds) || command.seconds < 0.0 ||
            command.seconds > MaxWaitSeconds) {
            return "wait-seconds takes seconds from 0 to 3600, not '" + tokens[1] + "'";
        }
        return {};
    }
    if (verb == "tap") {
        command.kind = ScriptCommand::Kind::Tap;
        return arity(0, "tap");
    }
    if (verb == "press") {
        command.kind = ScriptCommand::Kind::Press;
        if (std::string e = arity(1, "press NAME"); !e.empty()) return e;
        command.name = tokens[1];
        return {};
    }
    if (verb == "expect") {
        command.kind = ScriptCommand::Kind::Expect;
        if (std::string e = arity(2, "expect KEY VALUE"); !e.empty()) return e;
        if (!IsExpectKey(tokens[1])) return "expect: unknown key '" + tokens[1] + "'";
        command.name = tokens[1];
        command.value = tokens[2];
        return {};
    }
    if (verb == "swipe") {
        command.kind = ScriptCommand::Kind::Swipe;
        if (std::string e = arity(3, "swipe DX DY SECONDS (screen widths)"); !e.empty()) return e;
        if (!ParseFloat(tokens[1], command.dx) || !ParseFloat(tokens[2], command.dy) ||
            std::abs(command.dx) > 2.0f || std::abs(command.dy) > 2.0f) {
            return "swipe takes DX and DY in screen widths from -2 to 2";
        }
        if (!ParseSeconds(tokens[3], command.seconds) || command.seconds < 0.0 || command.seconds > 60.0)
            return "swipe takes seconds from 0 to 60, not '" + tokens[3] + "'";
        return {};
    }
    if (verb == "print") {
        // With no names the list stays empty, which Print takes as a request for all of Keys(). A
        // misspelt name is refused here, as a parse error, rather than printed as an empty value.
        command.kind = ScriptCommand::Kind::Print;
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            if (!IsExpectKey(tokens[i])) return "print: unknown key '" + tokens[i] + "'";
            command.keys.push_back(tokens[i]);
        }
        return {};
    }
    if (verb == "screenshot") {
        command.kind = ScriptCommand::Kind::Screenshot;
        if (std::string e = arity(1, "screenshot FILE"); !e.empty()) return e;
        command.name = tokens[1];
        return {};
    }
    if (verb == "film") {
        command.kind = ScriptCommand::Kind::Film;
        const char* usage = "usage: film DIR [EVERY [FROM TO]] | film off";
        // Returns before a name is stored; Film recognises "off" by that empty name. A folder
        // really called off has to be written another way, such as ./off.
        if (args == 1 && tokens[1] == "off") return {};
        if (args != 1 && args != 2 && args != 4) return usage;
        command.name = tokens[1];
        // Every frame is kept unless EVERY says otherwise.
        command.frames = 1;
        if (args >= 2 &&
            (!ParseInt(tokens[2], command.frames) || command.frames < 1 || command.frames > MaxFilmEvery)) {
            return "film takes every how many frames from 1 to " + std::to_string(MaxFilmEvery) + ", not '" +
                   tokens[2] + "'";
        }
        // Both ends are needed, which is why three arguments are refused above. Since FROM is at
        // least 1 and TO not below it, a given range always has until above 0, and Film tells a
        // range from an open film by that.
        if (args == 4 && (!ParseInt(tokens[3], command.number) || !ParseInt(tokens[4], command.until) ||
                          command.number < 1 || command.until < command.number)) {
            return "film takes FROM and TO frames from 1 on, TO not before FROM";
        }
        return {};
    }
    if (verb == "focus") {
        command.kind = ScriptCommand::Kind::Focus;
        if (args != 1 || (tokens[1] != "lost" && tokens[1] != "gained")) return "usage: focus lost|gained";
        command.on = tokens[1] == "gained";
        return {};
    }
    if (verb == "autopilot") {
        command.kind = ScriptCommand::Kind::Autopilot;
        using Mode = ScriptCommand::AutopilotMode;
        const char* usage = "usage: autopilot on|off|no-stars|fail-at-stage K|fail-at-tile ID";
        if (args == 1 && (tokens[1] == "on" || tokens[1] == "off" || tokens[1] == "no-stars")) {
            command.autopilot = tokens[1] == "on" ? Mode::On : tokens[1] == "off" ? Mode::Off : Mode::NoStars;
            return {};
        }
        if (args != 2 || (tokens[1] != "fail-at-stage" && tokens[1] != "fail-at-tile")) return usage;
        command.autopilot = tokens[1] == "fail-at-stage" ? Mode::FailAtStage : Mode::FailAtTile;
        // A tile number carries its stage in the thousands, so the largest one allowed is LevelMax
        // followed by 999. Whether the tile can be fallen from is tested later, in SetAutopilot,
        // when the command runs.
        const int max =
            command.autopilot == Mode::FailAtStage ? Level::LevelMax : Level::LevelMax * 1000 + 999;
        if (!ParseInt(tokens[2], command.number) || command.number < 0 || command.number > max)
            return tokens[1] + " takes a number from 0 to " + std::to_string(max) + ", not '" + tokens[2] +
                   "'";
        return {};
    }
    if (verb == "key" || verb == "pad") {
        const bool key = verb == "key";
        command.kind = key ? ScriptCommand::Kind::Key : ScriptCommand::Kind::Pad;
        if (std::string e = arity(1, key ? "key NAME" : "pad NAME"); !e.empty()) return e;
        // Names are compared exactly, case included, and only with the list of the device the verb
        // names: "plug" is valid for pad because ScriptPadNames lists it.
        const std::vector<std::string>& names = key ? ScriptKeyNames() : ScriptPadNames();
        if (std::find(names.begin(), names.end(), tokens[1]) == names.end())
            return verb + ": unknown name '" + tokens[1] + "'";
        command.name = tokens[1];
        return {};
    }
    if (verb == "minimise" || verb == "restore") {
        // Both verbs share one kind and differ in on, which Run hands to the OnPause event: true
        // for minimise, false for restore.
        command.kind = ScriptCommand::Kind::Pause;
        command.on = verb == "minimise";
        return arity(0, verb == "minimise" ? "minimise" : "restore");
    }
    return "unknown command '" + verb + "'";
}

// ---- the game ----

std::function<void()>& FrameStep() {
    // A static inside a function is built on first use, so a setter may run at any time, even
    // while other globals are being initialised. The setter writes through the returned reference;
    // the device input and capture below work the same way.
    static std::function<void()> step;
    return step;
}

ScriptRunner::DeviceInput& DeviceSink() {
    static ScriptRunner::DeviceInput input;
    return input;
}

ScriptRunner::Capture& CaptureSink() {
    static ScriptRunner::Capture capture;
    return capture;
}

// The frames of the script so far, and what a film line asked to keep of the next ones.
struct FilmState {
    // Goes on counting while no film is running, so that FROM and TO mean the same frames wherever
    // the film line stands in the script.
    int frame = 0;
    bool on = false;
    std::filesystem::path folder;
    int every = 1;
    // The first frame to keep, and the one from which the spacing in every is measured.
    int from = 1;
    // The last frame that may be kept; 0 means the film has no end.
    int until = 0;
    std::string error;  // the capture that failed; the film stops there
};

FilmState& CurrentFilm() {
    static FilmState film;
    return film;
}

// Runs once after each frame. With from 10, every 3 and until 17 it keeps frames 10, 13 and 16:
// the distances 0, 3 and 6 divide by 3, and 19 is past the end. The count is raised before the
// tests, so the script's first frame is number 1.
void FilmFrame() {
    FilmState& film = CurrentFilm();
    ++film.frame;
    if (!film.on || film.frame < film.from || (film.until > 0 && film.frame > film.until)) return;
    if ((film.frame - film.from) % film.every != 0) return;
    char file[32];
    // Zero padding makes the files sort in frame order: frame 7 becomes frame-000007.png. Numbers
    // skip by every, as they are the script's frame numbers and not a count of pictures.
    std::snprintf(file, sizeof file, "frame-%06d.png", film.frame);
    // A frame has no command to fail, so the error is parked here and Run reports it once the
    // current command is done. Turning the film off keeps later frames of that command from
    // overwriting the first error.
    if (std::string error = CaptureSink()(film.folder / file); !error.empty()) {
        film.error = std::string(file) + ": " + error;
        film.on = false;
    }
}

// The script's autopilot, when on.
std::unique_ptr<Autopilot>& ScriptAutopilot() {
    // Empty while the autopilot is off. It lives outside Run because OneFrame consults it in each
    // frame, whichever command is running; an autopilot line replaces or drops it.
    static std::unique_ptr<Autopilot> autopilot;
    return autopilot;
}

// Differs from TapPointer so that the autopilot's touch, lifted after each frame, has its own id
// beside one that a tap or swipe is still holding.
constexpr int AutopilotPointer = 7;

PlayerObject* FindRunner();

// The order matters: the touch goes in before the step so that this frame sees it, it is lifted
// after the step, and the film comes last so that it captures the finished frame.
void OneFrame() {
    // The autopilot's tap is a touch held for exactly the frame, as a quick finger makes it.
    bool tapped = false;
    // Outside the Playing state, or with no Runner in the scene, the autopilot is not asked and
    // the frame runs without its touch.
    if (Autopilot* autopilot = ScriptAutopilot().get();
        autopilot && GameState::CurrentState().Value() == GameState::State::Playing) {
        if (PlayerObject* runner = FindRunner(); runner && autopilot->Decide(ViewOfRunner(*runner))) {
            TouchInput::Press(AutopilotPointer);
            tapped = true;
        }
    }
    // A step set from outside replaces the built-in one altogether and must advance the game by
    // one frame per call, since waits, swipes and film numbers count calls.
    if (FrameStep()) {
        FrameStep()();
    } else {
        core::FixedStepDriver(core::MainLoop()).Run(1);
    }
    if (tapped) TouchInput::Release(AutopilotPointer);
    FilmFrame();
}

void Frames(int count) {
    for (int i = 0; i < count; ++i) OneFrame();
}

// Walks the tree depth first, parents before children. any takes the first match of either kind,
// active the first match that is active in the hierarchy; both carry over from one call to the
// next, so a search can span several roots. A destroyed object is skipped with its whole subtree.
void Collect(scene::GameObject& object, const std::string& name, scene::GameObject*& active,
             scene::GameObject*& any) {
    if (object.IsDestroyed()) return;
    if (object.Name() == name) {
        if (!any) any = &object;
        if (!active && object.ActiveInHierarchy()) active = &object;
    }
    // Only an active match ends the walk. An inactive one does not, as an active object of the
    // same name may still follow.
    for (std::size_t i = 0; i < object.ChildCount() && !active; ++i)
        Collect(object.Child(i), name, active, any);
}

// The object of that name, an active one when there are several.
scene::GameObject* FindByName(const std::string& name) {
    scene::SceneManager& scenes = scene::SceneManager::Main();
    scene::GameObject* active = nullptr;
    scene::GameObject* any = nullptr;
    auto search = [&](const scene::Scene& s) {
        for (scene::GameObject* root : s.RootObjects()) Collect(*root, name, active, any);
    };
    // Loaded scenes are searched in order, and the persistent scene only when they hold no active
    // match. An inactive object in a loaded scene therefore loses to an active one in the
    // persistent scene, but wins over an inactive one there.
    for (std::size_t i = 0; i < scenes.SceneCount() && !active; ++i) search(scenes.SceneAt(i));
    if (!active) search(scenes.PersistentScene());
    return active ? active : any;
}

PlayerObject* FindRunner() {
    scene::GameObject* object = FindByName("Runner");
    return object ? object->GetComponent<PlayerObject>() : nullptr;
}

const FocusScrollView* ViewNamed(const char* name) {
    scene::GameObject* object = FindByName(name);
    return object ? object->GetComponent<FocusScrollView>() : nullptr;
}

const SecretGem* GemWithKey(const std::string& key) {
    for (const SecretGem* gem : SecretGemManager::SecretGems())
        if (gem->Key() == key) return gem;
    return nullptr;
}

std::string RevealName() {
    scene::GameObject* object = FindByName("GemReveal");
    const auto* reveal = object ? object->GetComponent<SecretGemAchievementUi>() : nullptr;
    // "none" means that there is no such screen in the scenes, whereas "closed" means that it
    // exists and shows nothing.
    if (!reveal) return "none";
    switch (reveal->CurrentPhase()) {
        case SecretGemAchievementUi::Phase::Closed:
            return "closed";
        case SecretGemAchievementUi::Phase::Stone:
            return "stone";
        case SecretGemAchievementUi::Phase::Flash:
            return "flash";
        case SecretGemAchievementUi::Phase::Info:
            return "info";
    }
    return "none";
}

// A stored preference as text: an int or float as a number, a string as it is, "none" if absent.
std::string PreferenceText(const std::string& key) {
    const prefs::PreferenceStore& store = prefs::Store();
    switch (store.TypeOf(key)) {
        case prefs::PreferenceStore::ValueType::None:
            return "none";
        case prefs::PreferenceStore::ValueType::Int:
            return std::to_string(store.GetInt(key));
        case prefs::PreferenceStore::ValueType::Float: {
            // A stream writes the float in its short form, 0.5, where std::to_string would give
            // 0.500000; a script has to expect the short one.
            std::ostringstream out;
            out << store.GetFloat(key);
            return out.str();
        }
        case prefs::PreferenceStore::ValueType::String:
            return store.GetString(key);
    }
    return "none";
}

const char* StateName(GameState::State state) {
    switch (state) {
        case GameState::State::MainMenu:
            return "MainMenu";
        case GameState::State::Playing:
            return "Playing";
        case GameState::State::GameOver:
            return "GameOver";
    }
    return "Unknown";
}

// Where the object's rect is on the screen, in pixels from the top-left corner, scales of its
// ancestors and its own included.
bool ScreenRect(scene::GameObject& object, glm::vec2& topLeft, glm::vec2& size) {
    // Collected from the object upwards, so the front is the object's own rect, or its nearest
    // ancestor's when it has none, and the back is the outermost.
    std::vector<const canvas::RectTransform*> chain;
    const canvas::Canvas* root = nullptr;
    for (scene::GameObject* o = &object; o; o = o->Parent()) {
        if (const auto* rect = o->GetComponent<canvas::RectTransform>()) chain.push_back(rect);
        // Overwritten on the way up, so the outermost canvas is the one left; its conversion to
        // screen pixels is applied below.
        if (const auto* c = o->GetComponent<canvas::Canvas>()) root = c;
    }
    // The outputs are written only on success, so callers must not read them after false.
    if (chain.empty() || !root) return false;
    canvas::DisplayMap map;
    // Walked backwards, from the outermost rect to the object's own, because each Map builds on
    // the map of what encloses it. In the other order an ancestor's scale would be applied inside
    // its child's.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) map = (*it)->Map(map);
    const canvas::Rect rect = map.Apply(chain.front()->GetRect());
    // Two opposite corners are converted, and min and abs put them in order again. This gives the
    // top-left corner and a positive size even if the canvas's vertical axis runs against the
    // screen's.
    const glm::vec2 a = root->CanvasToScreen(rect.min);
    const glm::vec2 b = root->CanvasToScreen(rect.min + rect.size);
    topLeft = glm::min(a, b);
    size = glm::abs(b - a);
    return true;
}

bool ScreenCentre(scene::GameObject& object, glm::vec2& screen) {
    glm::vec2 topLeft, size;
    if (!ScreenRect(object, topLeft, size)) return false;
    screen = topLeft + size * 0.5f;
    return true;
}

// rect:NAME's value: "x,y,w,h" in whole pixels, none while the object is not active.
std::string RectText(const std::string& name) {
    scene::GameObject* object = FindByName(name);
    glm::vec2 topLeft, size;
    if (!object || !object->ActiveInHierarchy() || !ScreenRect(*object, topLeft, size)) return "none";
    // Each number is rounded by itself: a corner at 10.4, 20.6 with a size of 99.5 by 40 gives
    // "10,21,100,40".
    return std::to_string(std::lround(topLeft.x)) + "," + std::to_string(std::lround(topLeft.y)) + "," +
           std::to_string(std::lround(size.x)) + "," + std::to_string(std::lround(size.y));
}

// Starts with the object itself and climbs, so a hit on a button's label or icon counts as a hit
// on the button. Selectables that are not live are passed over in favour of one further up. Null
// in gives null out.
canvas::Selectable* SelectableAbove(scene::GameObject* object) {
    for (; object; object = object->Parent()) {
        if (auto* s = object->GetComponent<canvas::Selectable>(); s && s->IsLive()) return s;
    }
    return nullptr;
}

}  // namespace

// Gives the other key files the same lookup, with its preference for active objects, that press
// and active: use here.
scene::GameObject* FindScriptObject(const std::string& name) {
    return FindByName(name);
}

void ScriptRunner::SetFrameStep(std::function<void()> step) {
    FrameStep() = std::move(step);
}

void ScriptRunner::SetDeviceInput(DeviceInput input) {
    DeviceSink() = std::move(input);
}

void ScriptRunner::SetCapture(Capture capture) {
    CaptureSink() = std::move(capture);
}

const std::vector<std::string>& ScriptKeyNames() {
    // Every key a player can bind, and the menus' own.
    static const std::vector<std::string> names = [] {
        // The platform's names are views, copied once into strings so that the parser can compare
        // them with its words.
        std::vector<std::string> all;
        for (const std::string_view name : platform::KeyNames()) all.emplace_back(name);
        return all;
    }();
    return names;
}

// Only names listed here get past the parser; what each one does is up to the device input that
// receives the command.
const std::vector<std::string>& ScriptPadNames() {
    static const std::vector<std::string> names = {
        "plug", "unplug",     "a",           "b",        "start",      "left", "right", "up",
        "down", "stick-left", "stick-right", "stick-up", "stick-down", "x",    "y"};
    return names;
}

// Stops at the first bad line, with errorLine counted from 1. Commands read before that line stay
// in the result, so a caller has to look at error before it runs them.
ParsedScript ParseScript(std::istream& in) {
    ParsedScript script;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::string quoteError;
        const std::vector<std::string> tokens = Tokens(line, quoteError);
        if (!quoteError.empty()) {
            script.errorLine = number;
            script.error = std::move(quoteError);
            return script;
        }
        // Blank lines and pure comments make no command, but they have been counted, so reported
        // line numbers match the file.
        if (tokens.empty()) continue;
        ScriptCommand command;
        command.line = number;
        if (std::string error = ParseLine(tokens, command); !error.empty()) {
            script.errorLine = number;
            script.error = std::move(error);
            return script;
        }
        script.commands.push_back(std::move(command));
    }
    return script;
}

// The names without a prefix, gathered once from this file and the four key tables. It serves both
// the parser, through IsKey, and a print without names, so a key that Value answers but that is
// missing here is refused as unknown. Prefixed keys are absent, as their number is open.
const std::vector<std::string>& ScriptRunner::Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all = {
            "state",        "current_stage", "next_level", "turtle_items", "turtle_used_since_skip",
            "focused_page", "stage_page",    "gem_page",   "gems_dirty",   "gems_collected",
            "gems_queued",  "reveal",        "stone_hits", "push_topic",   "signed_in",
            "last_link",    "focus"};
        for (const std::string& key : PlayScriptKeys()) all.push_back(key);
        for (const std::string& key : FeedbackScriptKeys()) all.push_back(key);
        for (const std::string& key : ReplayScriptKeys()) all.push_back(key);
        for (const std::string& key : OptionsScriptKeys()) all.push_back(key);
        return all;
    }();
    return keys;
}

bool ScriptRunner::IsKey(const std::string& key) {
    for (const std::string& k : Keys())
        if (k == key) return true;
    return false;
}

// Answers one key with its value at this moment; no frame runs. Flags read "1" or "0", and things
// that are not there mostly read "none". This file's own keys are tried first, then each table in
// turn; a key that nobody knows gives an empty text, though the parser keeps such keys out of
// scripts.
std::string ScriptRunner::Value(const std::string& key) {
    if (key == "state") return StateName(GameState::CurrentState().Value());
    if (key == "current_stage") return std::to_string(Level::Current().Value());
    if (key == "next_level") return std::to_string(Level::NextLevel().Value());
    if (key == "turtle_items") return std::to_string(TurtleItemManager::TurtleItemCount());
    if (key == "push_topic") return PushService::Current().IsSubscribed(PushMessaging::Topic) ? "1" : "0";
    if (key == "signed_in") return GameServices::Current().IsAuthenticated() ? "1" : "0";
    if (key == "last_link") return LinkOpener::LastLink().empty() ? "none" : LinkOpener::LastLink();
    if (key == "turtle_used_since_skip") return std::to_string(TurtleItemManager::UsageAccumulatedCount());
    // The three page keys differ only in the view they look up; "none" means that the view is not
    // in the scenes.
    if (key == "focused_page" || key == "stage_page" || key == "gem_page") {
        const FocusScrollView* view = ViewNamed(key == "focused_page" ? MainMenuViewName
                                                : key == "stage_page" ? StageViewName
                                                                      : GemViewName);
        return view ? std::to_string(view->FocusingIndex().Value()) : "none";
    }
    if (key == "gems_dirty") return SecretGemManager::Dirty().IsDirty().Value() ? "1" : "0";
    if (key == "gems_collected") {
        int count = 0;
        for (const SecretGem* gem : SecretGemManager::SecretGems())
            count += gem->HasCollected().Value() ? 1 : 0;
        return std::to_string(count);
    }
    if (key == "gems_queued") {
        // Without a manager nothing can be queued, so the value is 0 and not "none".
        const SecretGemManager* manager = SecretGemManager::Instance();
        return std::to_string(manager ? manager->QueuedCount() : 0);
    }
    if (key == "reveal") return RevealName();
    if (key == "focus") {
        // The button the keys' focus is on, where a press can reach it.
        const canvas::Selectable* focused = canvas::ReachableFocus(canvas::PointerRouter::Main());
        return focused ? focused->Object().Name() : "none";
    }
    if (key == "stone_hits") {
        scene::GameObject* object = FindByName("GemStone");
        const auto* stone = object ? object->GetComponent<SecretGemStone>() : nullptr;
        return stone ? std::to_string(stone->HitCounter().Value()) : "none";
    }
    if (key.rfind("gem:", 0) == 0 || key.rfind("gem_dirty:", 0) == 0) {
        const bool dirty = key.rfind("gem_dirty:", 0) == 0;
        // Cutting after the first colon serves both prefixes: 4 characters go for gem: and 10 for
        // gem_dirty:. Later colons remain part of the gem's key.
        const SecretGem* gem = GemWithKey(key.substr(key.find(':') + 1));
        if (!gem) return "none";
        return (dirty ? gem->Dirty().IsDirty().Value() : gem->HasCollected().Value()) ? "1" : "0";
    }
    if (key.rfind("pref:", 0) == 0) return PreferenceText(key.substr(5));
    if (key.rfind(RectPrefix, 0) == 0)
        return RectText(key.substr(std::char_traits<char>::length(RectPrefix)));
    // Each table gives nullopt for keys that are not its own, which passes the question on. An
    // empty text is a real answer and ends the search, as with tutorial_message when nothing is
    // shown.
    if (std::optional<std::string> value = PlayScriptValue(key)) return *value;
    if (std::optional<std::string> value = FeedbackScriptValue(key)) return *value;
    if (std::optional<std::string> value = ReplayScriptValue(key)) return *value;
    if (std::optional<std::string> value = OptionsScriptValue(key)) return *value;
    if (key.rfind(ActivePrefix, 0) == 0) {
        const scene::GameObject* object =
            FindByName(key.substr(std::char_traits<char>::length(ActivePrefix)));
        // A missing object reads "0", the same as an inactive one, so a script can wait out an
        // object's removal and its hiding alike.
        return object && object->ActiveInHierarchy() ? "1" : "0";
    }
    return {};
}

// The film state is cleared on entry, so frame numbers start from 1 in each run, and again on both
// ways out, so that frames stepped afterwards are not filmed. A command that fails has already
// printed why through Fail.
int ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
    CurrentFilm() = {};
    for (const ScriptCommand& command : commands) {
        bool ok = true;
        switch (command.kind) {
            case ScriptCommand::Kind::Wait:
                Frames(command.frames);
                break;
            case ScriptCommand::Kind::WaitSeconds: {
                // The nanosecond taken off the end absorbs rounding in the summed frame times,
                // which could otherwise cost one more frame. A wait of 0 seconds runs no frame at
                // all.
                const core::Clock& clock = core::MainLoop().GetClock();
                // Real time: with a time scale of 0 game time would never get there.
                const double until = clock.RealTime() + command.seconds - 1e-9;
                while (clock.RealTime() < until) Frames(1);
                break;
            }
            case ScriptCommand::Kind::Tap:
                ok = Tap(command);
                break;
            case ScriptCommand::Kind::Press:
                ok = Press(command);
                break;
            case ScriptCommand::Kind::Expect:
                ok = Expect(command);
                break;
            case ScriptCommand::Kind::Print:
                Print(command.keys);
                break;
            case ScriptCommand::Kind::Screenshot:
                ok = Screenshot(command);
                break;
            case ScriptCommand::Kind::Film:
                ok = Film(command);
                break;
            case ScriptCommand::Kind::Swipe:
                Swipe(command);
                break;
            case ScriptCommand::Kind::Focus:
                // In the window, as the window reports it (its focus pause included).
                if (DeviceSink()) {
                    // This way two frames pass, one after each call of the device input; the event
                    // in the other branch is raised without running a frame.
                    ok = Device(command);
                } else {
                    core::ApplicationEvents::OnFocus.Invoke(command.on);
                }
                break;
            case ScriptCommand::Kind::Autopilot:
                ok = SetAutopilot(command);
                break;
            case ScriptCommand::Kind::Pause:
                // Raises the event and runs no frame, so a script needs a wait before it can see
                // what later frames make of it.
                core::ApplicationEvents::OnPause.Invoke(command.on);
                break;
            case ScriptCommand::Kind::Key:
            case ScriptCommand::Kind::Pad:
                ok = Device(command);
                break;
        }
        // A capture that failed during this command's frames fails the script under this command's
        // line, not the film's. If the command itself failed, its own message stands and the
        // film's is not printed.
        if (ok && !CurrentFilm().error.empty()) ok = Fail(command, "film: " + CurrentFilm().error);
        if (!ok) {
            CurrentFilm() = {};
            return ExitFailed;
        }
    }
    CurrentFilm() = {};
    return ExitOk;
}

// Returns false so that a command can report and fail in one return statement. The message can
// contain names and values taken from the script or the game, so it goes through Escaped before it
// is printed.
bool ScriptRunner::Fail(const ScriptCommand& command, const std::string& message) {
    std::fprintf(_err, "script line %d: %s\n", command.line, core::Escaped(message).c_str());
    return false;
}

bool ScriptRunner::Tap(const ScriptCommand& command) {
    canvas::PointerRouter& router = canvas::PointerRouter::Main();
    const glm::vec2 screen = canvas::Canvas::ScreenSize();
    // The centre first, then a grid over the screen, for a spot no UI object covers.
    constexpr int Steps = 8;
    // The index -1 is the centre; 0 to 63 are the middles of an 8 by 8 grid, row by row. On a
    // screen of 800 by 600, index 0 is at 50, 37.5 and index 9, second column of the second row,
    // at 150, 112.5.
    for (int i = -1; i < Steps * Steps; ++i) {
        const glm::vec2 at = i < 0 ? screen * 0.5f
                                   : screen * glm::vec2((static_cast<float>(i % Steps) + 0.5f) / Steps,
                                                        (static_cast<float>(i / Steps) + 0.5f) / Steps);
        if (router.Raycast(at) != nullptr) continue;
        bool reachedGame = false;
        // Subscribed before PointerDown, as the router can report the tap during that call and the
        // flag is read right after it. The subscription and the flag both end with this block, so
        // the callback's reference stays valid.
        rx::Subscription taps = router.ScreenTaps().Subscribe([&](const glm::vec2&) { reachedGame = true; });
        router.PointerDown(at);
        // The touch is passed on only if the router let the tap through to the game, so a tap it
        // holds back does not reach the runner by this path.
        if (reachedGame) TouchInput::Press(TapPointer);
        // Keeps the touch down for one whole frame; pressed and lifted without a step in between,
        // it would never be held while the game updates.
        Frames(1);
        router.PointerUp(at);
        if (reachedGame) TouchInput::Release(TapPointer);
        return true;
    }
    return Fail(command, "tap: UI objects cover the whole screen; nothing reaches the game");
}

bool ScriptRunner::Device(const ScriptCommand& command) {
    const char* verb = command.kind == ScriptCommand::Kind::Key   ? "key "
                       : command.kind == ScriptCommand::Kind::Pad ? "pad "
                                                                  : "focus ";
    if (!DeviceSink())
        return Fail(command, verb + command.name + ": keys and gamepads need the window (not --headless)");
    // The sink gets the same command twice, with true and then with false, and a frame runs after
    // each call. The game thus has one frame with the input down and one with it up before the
    // next command. A returned text is an error and ends the command at once.
    if (std::string error = DeviceSink()(command, true); !error.empty())
        return Fail(command, verb + command.name + ": " + error);
    Frames(1);
    if (std::string error = DeviceSink()(command, false); !error.empty())
        return Fail(command, verb + command.name + ": " + error);
    Frames(1);
    return true;
}

bool ScriptRunner::SetAutopilot(const ScriptCommand& command) {
    using Mode = ScriptCommand::AutopilotMode;
    std::unique_ptr<Autopilot>& autopilot = ScriptAutopilot();
    if (command.autopilot == Mode::Off) {
        autopilot.reset();
        return true;
    }
    // fail-at-tile derives the stage from the tile, so both fail modes go through the same
    // tutorial check. In the other modes this number has no meaning, and the check below looks at
    // the mode first.
    const int stage =
        command.autopilot == Mode::FailAtTile ? TileIDDecoder::GetLevel(command.number) : command.number;
    if ((command.autopilot == Mode::FailAtStage || command.autopilot == Mode::FailAtTile) &&
        TutorialManager::IsTutorial(stage)) {
        return Fail(command, "autopilot: stage " + std::to_string(stage) +
                                 " teaches the taps and lets no tap be missed; fail on stage 4 or later");
    }
    if (command.autopilot == Mode::FailAtTile && !IsFallTile(command.number)) {
        return Fail(command,
                    "autopilot fail-at-tile " + std::to_string(command.number) +
                        ": no tile of the track to fall from (a gap, the start platform, or past the "
                        "stage's end)");
    }
    // Built only after the checks, and new each time, so no instruction from an earlier autopilot
    // line carries over. Mode On adds nothing and leaves the autopilot to play as it is.
    autopilot = std::make_unique<Autopilot>();
    if (command.autopilot == Mode::FailAtStage) autopilot->MissFirstTapOfStage(command.number);
    if (command.autopilot == Mode::FailAtTile) autopilot->FailAtTile(command.number);
    if (command.autopilot == Mode::NoStars) MissStars(*autopilot);
    return true;
}

void ScriptRunner::Swipe(const ScriptCommand& command) {
    // A touch of the game's screen from its centre, moved evenly over the frames it lasts.
    const glm::vec2 screen = canvas::Canvas::ScreenSize();
    const glm::vec2 from = screen * 0.5f;
    // Both parts are scaled by the width, so equal DX and DY give a true diagonal on any screen
    // shape: 0.25 and 0.25 on a screen 800 wide move 200 pixels each way.
    const glm::vec2 by = glm::vec2(command.dx, command.dy) * screen.x;
    // At 60 frames a second, 0.5 seconds gives 30 frames. At least one is needed, so that a swipe
    // of 0 seconds still holds the touch for a frame before it lifts at the far end.
    const int frames = std::max(1, static_cast<int>(std::lround(command.seconds * 60.0)));
    TouchInput::Press(TapPointer, from);
    Frames(1);
    // Starts at 1 because the frame after the press has been run already. With 30 frames the moves
    // go to 1/30 up to 29/30 of the way, and the release below supplies the last step.
    for (int i = 1; i < frames; ++i) {
        TouchInput::Move(TapPointer, from + by * (static_cast<float>(i) / static_cast<float>(frames)));
        Frames(1);
    }
    TouchInput::Release(TapPointer, from + by);
    // Lets the game see the release before the next command; it comes on top of the frames the
    // swipe lasts.
    Frames(1);
}

bool ScriptRunner::Press(const ScriptCommand& command) {
    const std::string& name = command.name;
    // An active object is preferred, so the "not active" message below means that no object of
    // that name is active. The checks run from the most basic to the most specific, and the first
    // that fails gives the message.
    scene::GameObject* object = FindByName(name);
    if (!object) return Fail(command, "press " + name + ": there is no object of that name");
    auto* selectable = object->GetComponent<canvas::Selectable>();
    if (!selectable) return Fail(command, "press " + name + ": the object is not a button");
    if (!object->ActiveInHierarchy()) return Fail(command, "press " + name + ": the button is not active");
    if (!selectable->IsLive() || !selectable->interactable) {
        return Fail(command, "press " + name + ": the button is not interactable");
    }
    glm::vec2 at;
    if (!ScreenCentre(*object, at)) return Fail(command, "press " + name + ": the button is not on a canvas");
    // Pressed where a player would: whatever lies on top there gets the press.
    canvas::PointerRouter& router = canvas::PointerRouter::Main();
    // Null when nothing at that point takes a press; SelectableAbove then gives null too, which
    // cannot equal the button, so the command fails with its own wording for that case.
    canvas::Graphic* hit = router.Raycast(at);
    if (SelectableAbove(hit ? &hit->Object() : nullptr) != selectable) {
        return Fail(command, "press " + name + ": the button is covered by '" +
                                 (hit ? hit->Object().Name() : std::string("nothing that takes a press")) +
                                 "'");
    }
    router.PointerDown(at);
    // One frame with the button held, so that whatever reacts to the pressed state can update
    // before the release.
    Frames(1);
    // No frame follows the release. A script that expects something later frames bring about needs
    // a wait first.
    router.PointerUp(at);
    return true;
}

bool ScriptRunner::Expect(const ScriptCommand& command) {
    const std::string actual = Value(command.name);
    // Compared as text, character by character: 1 and 1.0 differ, and so do 11 and 011. The value
    // is read once, without waiting for it to come true.
    if (actual == command.value) return true;
    return Fail(command, "expect " + command.name + ": expected " + command.value + ", actual " + actual);
}

bool ScriptRunner::Screenshot(const ScriptCommand& command) {
    // An empty capture cannot be called, so it is tested first; it counts as running without a
    // window.
    if (!CaptureSink())
        return Fail(command, "screenshot " + command.name + ": screenshots need the window (not --headless)");
    if (std::string error = CaptureSink()(command.name); !error.empty())
        return Fail(command, "screenshot " + command.name + ": " + error);
    return true;
}

bool ScriptRunner::Film(const ScriptCommand& command) {
    FilmState& film = CurrentFilm();
    // The empty name comes from "film off". Only the switch changes: the frame count goes on, and
    // a later film line can start again.
    if (command.name.empty()) {
        film.on = false;
        return true;
    }
    if (!CaptureSink())
        return Fail(command, "film " + command.name + ": films need the window (not --headless)");
    std::error_code error;
    // The overload with an error code does not throw. Its return value is no use here, as it is
    // false for a folder that already exists, so the error and the folder itself are checked
    // instead.
    std::filesystem::create_directories(command.name, error);
    if (error || !std::filesystem::is_directory(command.name))
        return Fail(command, "film " + command.name + ": cannot make that folder");
    // FROM and TO count from the script's first frame; without them the film starts with the next one.
    film.on = true;
    film.folder = command.name;
    film.every = command.frames;
    // With a range, "film out 50 100 200" keeps frames 100, 150 and 200. Without one, after 30
    // frames the film starts at 31, and because spacing counts from there, the very next frame is
    // kept whatever EVERY is.
    film.from = command.until > 0 ? command.number : film.frame + 1;
    film.until = command.until;
    return true;
}

void ScriptRunner::Print(const std::vector<std::string>& keys) {
    // One object per print, on one line. The library's default object sorts its keys, so the
    // output is in alphabetical order, not in that of Keys() or of the command, and a key named
    // twice appears once.
    nlohmann::json line = nlohmann::json::object();
    for (const std::string& key : keys.empty() ? Keys() : keys) {
        const std::string value = Value(key);
        int number = 0;
        // ParseInt takes whole numbers only, so 12 is written as a number while none or 12.5
        // remains a string. Text keys are tested first, as a label reading 011 would lose its
        // zero.
        if (key != "state" && !IsTextScriptKey(key) && ParseInt(value, number)) {
            line[key] = number;
        } else {
            line[key] = value;
        }
    }
    std::fprintf(_out, "%s\n", line.dump().c_str());
    // Sends the line out at once, so a program reading the output through a pipe gets it while the
    // script is still running.
    std::fflush(_out);
}

}  // namespace brindle
