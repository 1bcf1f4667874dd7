/*
 * Runs a text protocol against the running game: Handle parses one JSON object, looks up its "cmd"
 * in handlers_ and returns the handler's reply as one line of JSON. The constructor fills
 * handlers_ from tables of member function pointers, and the outcome travels back through a shared
 * signature: false with an error text, or true with a filled reply. Handlers check their arguments
 * with Number and String before acting on the app, its UI, its input or its preferences. Step runs
 * game time inside the call, so its reply describes the world after the frames have run.
 */
#include "app/Automation.h"

#include <cmath>

#include "app/GameApp.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/PrefStore.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/core/UIManager.h"
#include "game/data/Data.h"
#include "game/data/JsonRecord.h"
#include "game/progress/LevelController.h"

namespace app {

using Json = Automation::Json;

Automation::Automation(GameApp& app) : app_(app) {
  RegisterCore();
  RegisterWorld();
  RegisterCatalogue();
  RegisterPointing();
  RegisterAds();
  RegisterStock();
  RegisterCustomers();
  RegisterDay();
}

void Automation::Register(const std::string& name, Handler handler) {
  // Assigns by name, so registering a name again replaces its earlier handler.
  handlers_[name] = std::move(handler);
}

std::string Automation::Handle(std::string_view line) {
  // Builds a fresh object, so fields a handler had already put in its reply don't leak into a
  // failure. The indent of -1 keeps the text on one line, as a protocol of one reply per line
  // needs.
  auto fail = [](const std::string& why) {
    Json r = Json::object();
    r["ok"] = false;
    r["error"] = why;
    return r.dump(-1, ' ', false, Json::error_handler_t::replace);
  };
  // With exceptions off, bad input comes back as a discarded value, which has to be tested before
  // any other use of the result.
  const Json command = Json::parse(line.begin(), line.end(), nullptr, /*allow_exceptions=*/false);
  if (command.is_discarded()) return fail("malformed JSON");
  if (!command.is_object()) return fail("a command is a JSON object such as {\"cmd\":\"state\"}");
  auto cmd = command.find("cmd");
  if (cmd == command.end() || !cmd->is_string()) return fail("missing \"cmd\" (a string)");
  auto h = handlers_.find(cmd->get<std::string>());
  if (h == handlers_.end()) return fail("unknown command '" + cmd->get<std::string>() + "'");
  Json reply = Json::object();
  // Set before the handler runs, so "ok" comes first in the ordered object and a handler adds only
  // its own fields.
  reply["ok"] = true;
  std::string error;
  if (!h->second(command, reply, error)) return fail(error);
  // A stored text need not be UTF-8 (a damaged store): its bad bytes are written as U+FFFD,
  // rather than the reply failing.
  return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool Automation::Number(const Json& c, const char* name, double min, double max, double& out,
                        std::string& error) {
  auto it = c.find(name);
  // Integers and floating-point numbers both pass; a number written as a string does not.
  if (it == c.end() || !it->is_number()) {
    error = std::string("\"") + name + "\" must be a number";
    return false;
  }
  out = it->get<double>();
  // NaN compares false with both bounds, so it needs the separate finite test. Both bounds are
  // inclusive: for "seconds" 3600 passes, while 3601 gives the message "must be from 0.0 to
  // 3600.0". By then out already holds the rejected value, so a caller must not use it after
  // false.
  if (!std::isfinite(out) || out < min || out > max) {
    error = std::string("\"") + name + "\" must be from " + Json(min).dump() + " to " +
            Json(max).dump();
    return false;
  }
  return true;
}

bool Automation::String(const Json& c, const char* name, std::string& out, std::string& error) {
  auto it = c.find(name);
  if (it == c.end() || !it->is_string()) {
    error = std::string("\"") + name + "\" must be a string";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

namespace {
Json Num(float f) { return game::FloatForJson(f); }
}  // namespace

void Automation::Register(std::span<const NamedCommand> commands) {
  // Each handler holds a copy of the member pointer and the this pointer. The table need not
  // outlive the call, but this object must stay at its address for as long as its handlers can
  // run.
  for (const NamedCommand& c : commands)
    Register(c.name, [this, run = c.run](const Json& command, Json& reply, std::string& error) {
      return (this->*run)(command, reply, error);
    });
}

void Automation::RegisterCore() {
  static constexpr NamedCommand kCommands[] = {
      {"step", &Automation::Step},   {"state", &Automation::State},
      {"ui", &Automation::Ui},       {"click", &Automation::Click},
      {"set", &Automation::Set},     {"touch", &Automation::Touch},
      {"prefs", &Automation::Prefs}, {"screenshot", &Automation::Screenshot},
      {"quit", &Automation::Quit},   {"commands", &Automation::Commands},
  };
  Register(kCommands);
  static constexpr NamedCommand kFrameCommands[] = {{"frames", &Automation::Frames}};
  Register(kFrameCommands);
}

bool Automation::Step(const Json& c, Json& r, std::string& e) {
  double s;
  // Required even with "until", where it is the longest game time to wait.
  if (!Number(c, "seconds", 0, 3600, s, e)) return false;
  if (!c.contains("until")) {
    app_.Step(s);
    r["time"] = app_.world().time.time;
    return true;
  }
  // Frame by frame, stopping once the condition holds (at once when it holds already).
  std::string until;
  bool holds = false;
  if (!String(c, "until", until, e)) return false;
  // This first test both checks the name and reads the condition, so an unknown name is refused
  // before a frame has run.
  if (!StepCondition(until, holds)) {
    e = "\"until\" must be one of " + StepConditionNames();
    return false;
  }
  // Rounds to the nearest whole frame. A time under half a frame gives zero frames, and then the
  // condition is only tested, not waited for.
  const long frames = std::lround(s / GameApp::kFixedFrame);
  for (long i = 0; i < frames && !holds && !app_.quitRequested(); ++i) {
    app_.Frame(GameApp::kFixedFrame);
    // Tested after every frame, so the world is left in the frame where the condition first held.
    // The name was accepted above, so the result can be ignored here.
    StepCondition(until, holds);
  }
  r["time"] = app_.world().time.time;
  // False means the time ran out or a quit was requested first; the command itself still succeeds.
  r["until"] = holds;
  return true;
}

bool Automation::State(const Json&, Json& r, std::string&) {
  eng::World& w = app_.world();
  r["scene"] = w.sceneIndex();
  r["time"] = w.time.time;
  r["timeScale"] = Num(w.time.timeScale);
  r["money"] = Num(game::Data(game::DataNames::money).valueF());
  r["energy"] = Num(game::Data(game::DataNames::energy).valueF());
  // The stored level and experience, read as the level controller reads them where it exists;
  // asking never stores a first level.
  const game::LevelController* levels =
      game::UIManager::HasInstance() ? game::UIManager::Instance()->levelController : nullptr;
  game::Data level(game::DataNames::levelIndex);
  // Without a level controller the stored level is used, and a store with no level yet reads as 1.
  r["level"] = levels ? levels->getLevel() : level.hasKey() ? level.value() : 1;
  r["experience"] = levels ? levels->getExp() : game::Data(game::DataNames::expIndex).value();
  // The services exist only in the game scene; asking must not create them elsewhere.
  const bool inGame = game::GameManager::HasInstance();
  r["doing"] = inGame ? game::GameManager::Instance()->info.doing : std::string("none");
  // HasInstance comes first so that Instance is not called while there is no UI manager.
  r["blockingUI"] = game::UIManager::HasInstance() && game::UIManager::Instance()->blockingUI();
  r["ad"] = AdState();
  return true;
}

bool Automation::Ui(const Json&, Json& r, std::string&) {
  Json list = Json::array();
  for (const auto& el : app_.ui().VisibleElements()) {
    Json j = Json::object();
    j["name"] = el.name;
    j["kind"] = el.kind;
    j["text"] = el.text;
    j["rect"] = {
        {"x", Num(el.rect.x)}, {"y", Num(el.rect.y)}, {"w", Num(el.rect.w)}, {"h", Num(el.rect.h)}};
    j["interactable"] = el.interactable;
    list.push_back(std::move(j));
  }
  r["elements"] = std::move(list);
  return true;
}

bool Automation::Click(const Json& c, Json&, std::string& e) {
  std::string name;
  if (!String(c, "ui", name, e)) return false;
  return app_.ui().Click(name, &e);
}

bool Automation::Set(const Json& c, Json&, std::string& e) {
  std::string name;
  if (!String(c, "ui", name, e)) return false;
  auto v = c.find("value");
  if (v == c.end() || !(v->is_number() || v->is_string())) {
    e = "\"value\" must be a number or a string";
    return false;
  }
  // SetValue takes text, so a number is passed as its JSON form: 5 becomes "5" and 0.5 becomes
  // "0.5".
  return app_.ui().SetValue(name, v->is_string() ? v->get<std::string>() : v->dump(), &e);
}

bool Automation::Touch(const Json& c, Json&, std::string& e) {
  std::string phase;
  if (!String(c, "phase", phase, e)) return false;
  double finger = 0;
  // Optional, finger 0 by default. A fraction is cut off by the cast below, so 2.7 means finger 2.
  if (c.contains("finger") && !Number(c, "finger", 0, 9, finger, e)) return false;
  const int id = static_cast<int>(finger);
  // Handled before the coordinates are read, because a cancel needs no position.
  if (phase == "canceled") {
    app_.input().FingerCancel(id);
    return true;
  }
  const eng::World& w = app_.world();
  double x, y;
  // The bounds come from the current screen size, so the same point can be valid at one size and
  // refused at another.
  if (!Number(c, "x", 0, w.screenWidth, x, e) || !Number(c, "y", 0, w.screenHeight, y, e))
    return false;
  const eng::Vec2 p{static_cast<float>(x), static_cast<float>(y)};
  if (phase == "began") {
    // Each phase goes to the UI first and then to RouteFinger, with the same id and point. Keep
    // both calls in step, so that the two see the same sequence for a finger.
    app_.ui().PointerDown(id, p);
    app_.RouteFinger(eng::InputEventType::PointerDown, id, p);
  } else if (phase == "moved") {
    app_.ui().PointerMove(id, p);
    app_.RouteFinger(eng::InputEventType::PointerMove, id, p);
  } else if (phase == "ended") {
    app_.ui().PointerUp(id, p);
    app_.RouteFinger(eng::InputEventType::PointerUp, id, p);
  } else {
    e = "\"phase\" must be began, moved, ended or canceled";
    return false;
  }
  return true;
}

bool Automation::Prefs(const Json&, Json& r, std::string&) {
  Json list = Json::array();
  for (const auto& p : app_.prefs().All()) {
    Json j = Json::object();
    j["key"] = p.key;
    // There is no default case: a new preference type needs its own case here, or its entry would
    // carry only the key.
    switch (p.type) {
      case eng::PrefType::Int:
        j["type"] = "int";
        j["value"] = p.intValue;
        break;
      case eng::PrefType::Float:
        j["type"] = "float";
        j["value"] = Num(p.floatValue);
        break;
      case eng::PrefType::String:
        j["type"] = "string";
        j["value"] = p.stringValue;
        break;
    }
    list.push_back(std::move(j));
  }
  r["prefs"] = std::move(list);
  return true;
}

bool Automation::Screenshot(const Json& c, Json&, std::string& e) {
  std::string file;
  if (!String(c, "file", file, e)) return false;
  // Passes the request on to the app, which also supplies the error text if it refuses.
  return app_.RequestScreenshot(file, &e);
}

bool Automation::Quit(const Json&, Json&, std::string&) {
  app_.RequestQuit();
  return true;
}

bool Automation::Commands(const Json&, Json& r, std::string&) {
  Json list = Json::array();
  // The map is sorted by name, so the list is alphabetical and not in order of registration.
  for (const auto& [name, h] : handlers_) list.push_back(name);
  r["commands"] = std::move(list);
  return true;
}

bool Automation::Frames(const Json& c, Json& r, std::string& e) {
  double count = 120;
  if (c.contains("count") &&
      !Number(c, "count", 1, static_cast<double>(FrameTimes::kCapacity), count, e))
    return false;
  // Checked apart from the range because Number accepts fractions, and the cast below would
  // silently turn 2.5 into 2.
  if (count != std::floor(count)) {
    e = "\"count\" must be a whole number";
    return false;
  }
  const FrameTimes::Summary s = app_.frameTimes().Last(static_cast<std::size_t>(count));
  r["count"] = s.count;
  // With no frames measured there is no minimum, median or maximum, so the three are null rather
  // than a misleading 0.
  auto ms = [&](double v) { return s.count > 0 ? Num(static_cast<float>(v)) : Json(nullptr); };
  r["min"] = ms(s.min);
  r["median"] = ms(s.median);
  r["max"] = ms(s.max);
  return true;
}

}  // namespace app
