/*
 * Owns the touch controls on one object and answers input queries by key. Each Update scans the
 * touches once and then lets the controls work on them; the getters look up a control by its key
 * and read the state left by that update. Controls are created in code or from a layout, a JSON
 * map of typed values that is decoded into entries and then applied. All controls share the one
 * touch processor, which they receive through Init. A layout is checked in full before the present
 * controls are removed.
 */
#include "camera/touch/mobile_controls.h"

#include "camera/touch/camera_panel.h"
#include "camera/touch/pan.h"
#include "camera/touch/rotate.h"
#include "camera/touch/stick.h"
#include "camera/touch/touch_button.h"
#include "camera/touch/zoom.h"
#include "core/profile/profile_json.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "engine/serialization/json.h"
#include "engine/serialization/type_registry.h"

namespace Game::Character::Input {
namespace {
constexpr const char* kObjectMapType = "System.Collections.Generic.Dictionary`2[[System.String],[System.Object]]";

// Wraps a value with its type name, because JSON alone would not tell an int from a float with a
// whole value.
engine::Json Typed(engine::Json content, const char* type) {
  engine::Json j = engine::Json::object();
  j["$content"] = std::move(content);
  j["$type"] = type;
  return j;
}

engine::Json Encode(const LayoutValue& v) {
  if (auto* b = std::get_if<bool>(&v)) return Typed(*b, "System.Boolean");
  if (auto* i = std::get_if<int>(&v)) return Typed(static_cast<int64_t>(*i), "System.Int32");
  if (auto* f = std::get_if<float>(&v)) return Typed(Profile::RoundSingle(*f), "System.Single");
  return Typed(std::get<std::string>(v), "System.String");
}

// The reverse of Encode; `at` names the place in the document for the error text.
LayoutValue Decode(const engine::Json& item, const std::string& at) {
  // Exactly the two expected members are allowed, so an extra one is refused too.
  if (!item.is_object() || item.size() != 2 || !item.contains("$content") || !item.contains("$type") || !item["$type"].is_string())
    throw LayoutError(at + ": expected a typed value {\"$content\", \"$type\"}");
  const std::string type = item["$type"].get<std::string>();
  const engine::Json& c = item["$content"];
  if (type == "System.Boolean" && c.is_boolean()) return c.get<bool>();
  // The range is checked at 64 bits before narrowing; 3000000000 is refused instead of wrapping.
  if (type == "System.Int32" && c.is_number_integer() && c.get<int64_t>() >= INT32_MIN && c.get<int64_t>() <= INT32_MAX)
    return static_cast<int>(c.get<int64_t>());
  // Double is accepted as well, though Encode writes Single; the value is narrowed to float either
  // way.
  if ((type == "System.Single" || type == "System.Double") && c.is_number()) return static_cast<float>(c.get<double>());
  if (type == "System.String" && c.is_string()) return c.get<std::string>();
  throw LayoutError(at + ": a " + type + " value of the wrong kind, or a type outside Boolean, Int32, Single, Double, String");
}

void CheckMap(const engine::Json& j, const std::string& at) {
  if (!j.is_object()) throw LayoutError(at + ": expected a map of text to values");
  // The type mark may be absent, but one that is present must match.
  if (j.contains("$type") && (!j["$type"].is_string() || j["$type"].get<std::string>() != kObjectMapType))
    throw LayoutError(at + ": \"$type\" must be the text-to-object map type");
}
}  // namespace

void MobileControls::InitOnce() {
  // Called from Awake and from every Update, and does its work once. Controls added afterwards are
  // not covered, so whoever calls AddControl must also call Init.
  if (initialized_) return;
  initialized_ = true;
  for (BaseControl* c : GetControls()) c->Init(&processor_);
  InputWrapper::SetTouchSource(this);
}

void MobileControls::Awake() {
  SceneSingleton::Awake();
  InitOnce();
  isPanning = false;
}

void MobileControls::OnDestroy() {
  SceneSingleton::OnDestroy();
  // Withdraws this object as the touch source, so that input is not asked of it once it is
  // destroyed.
  core::Seam<InputWrapper::TouchSource>::Disconnect(this);
}

void MobileControls::Update() {
  InitOnce();
  // Scanned before the controls update, so they all see the same touches of this frame.
  processor_.ScanInput();
  for (BaseControl* c : GetControls()) c->GameUpdate();
}

void MobileControls::OnGUI() {
  // GUI callbacks also come for input and layout events; drawing belongs to the repaint alone.
  if (engine::GuiEvent::current().type != engine::GuiEventType::Repaint) return;
  for (BaseControl* c : GetControls()) c->Draw();
}

// Collected afresh on each call, so added and removed controls show up at once. The result is a
// separate list, which lets callers destroy controls while looping over it.
std::vector<BaseControl*> MobileControls::GetControls() const { return GetComponents<BaseControl>(); }

bool MobileControls::TryGetControl(std::string_view key, BaseControl*& control) const {
  // The first control with a matching key wins, whichever of its two keys matches.
  for (BaseControl* c : GetControls())
    if (c->InputKey0 == key || c->InputKey1 == key) {
      control = c;
      return true;
    }
  control = nullptr;
  return false;
}

template <typename T>
T* MobileControls::FindByKey(std::string_view key) const {
  BaseControl* c = nullptr;
  // Gives null when the first control holding the key is of another kind; a later control with the
  // same key is not tried.
  return TryGetControl(key, c) ? dynamic_cast<T*>(c) : nullptr;
}

float MobileControls::GetAxis(std::string_view key) {
  BaseControl* c = nullptr;
  if (!TryGetControl(key, c)) return 0.0f;
  // Sticks and camera panels are the two kinds with an axis pair; the others read as 0.
  if (c->Type() != ControlType::Stick && c->Type() != ControlType::CameraPanel) return 0.0f;
  const engine::Vector2 v = c->GetInputAxis();
  // InputKey0 names the horizontal axis and InputKey1 the vertical one. If both hold the same
  // text, the horizontal value is returned.
  if (c->InputKey0 == key) return v.x;
  return v.y;
}

bool MobileControls::GetButton(std::string_view key) {
  Button* b = FindByKey<Button>(key);
  return b && b->IsPressed();
}
bool MobileControls::GetButtonDown(std::string_view key) {
  Button* b = FindByKey<Button>(key);
  // True while the button is in its Begin state, so callers asking more than once before the state
  // moves on get the same answer.
  return b && b->State == Button::ButtonState::Begin;
}
bool MobileControls::GetButtonUp(std::string_view key) {
  Button* b = FindByKey<Button>(key);
  return b && b->State == Button::ButtonState::End;
}

engine::Vector2 MobileControls::GetPan(std::string_view key) {
  Pan* p = FindByKey<Pan>(key);
  // The pan has to build up four operations before it counts, which leaves a short two-finger
  // touch to zoom and rotation.
  if (p && p->Active && p->Operations >= 4) {
    // Remembered for GetZoom and GetRotation, which return 0 while a pan is running. The flag
    // changes only when GetPan is called, so it must be asked before them for the block to apply
    // in the same frame.
    isPanning = true;
    return p->PanPosition;
  }
  // Also reached when the key has no pan control, so a removed pan cannot go on blocking zoom and
  // rotation.
  isPanning = false;
  return {};
}

float MobileControls::GetZoom(std::string_view key) {
  if (isPanning) return 0.0f;
  Zoom* z = FindByKey<Zoom>(key);
  return z && z->Active ? z->ZoomDelta : 0.0f;
}

float MobileControls::GetRotation(std::string_view key) {
  if (isPanning) return 0.0f;
  Rotate* r = FindByKey<Rotate>(key);
  return r && r->Active ? r->RotateAngle : 0.0f;
}

// Only adds the component; Init and the keys are left to the caller. An unknown type gives null.
BaseControl* MobileControls::AddControl(ControlType type) {
  engine::GameObject* go = gameObject();
  switch (type) {
    case ControlType::Stick: return go->AddComponent<Stick>();
    case ControlType::CameraPanel: return go->AddComponent<CameraPanel>();
    case ControlType::Button: return go->AddComponent<Button>();
    case ControlType::Zoom: return go->AddComponent<Zoom>();
    case ControlType::Rotate: return go->AddComponent<Rotate>();
    case ControlType::Pan: return go->AddComponent<Pan>();
    default: return nullptr;
  }
}

namespace {
// Expects a control that is not null, which holds for the four fixed types passed in below.
BaseControl* Created(BaseControl* c, TouchProcessor* p, const std::string& name) {
  c->Init(p);
  c->InputKey0 = name;
  return c;
}
}  // namespace

BaseControl* MobileControls::CreateButton(const std::string& name) { return Created(AddControl(ControlType::Button), &processor_, name); }
BaseControl* MobileControls::CreateZoom(const std::string& name) { return Created(AddControl(ControlType::Zoom), &processor_, name); }
BaseControl* MobileControls::CreateRotation(const std::string& name) { return Created(AddControl(ControlType::Rotate), &processor_, name); }
BaseControl* MobileControls::CreatePan(const std::string& name) { return Created(AddControl(ControlType::Pan), &processor_, name); }

BaseControl* MobileControls::CreateMasterControl(const std::string& axis0, const std::string& axis1, ControlType type, ControlSide side) {
  // Tested before anything is destroyed, so a wrong type leaves the present controls alone.
  if (type != ControlType::Stick && type != ControlType::CameraPanel) return nullptr;
  // A side has one stick or camera panel at a time, so the old one goes first; buttons and gesture
  // controls on that side stay.
  for (BaseControl* c : GetControls())
    if ((c->Type() == ControlType::Stick || c->Type() == ControlType::CameraPanel) && c->Side == side) engine::Object::DestroyImmediate(c);
  BaseControl* c = AddControl(type);
  c->Init(&processor_);
  // Set after Init, which may put its own values into a control.
  c->Side = side;
  c->InputKey0 = axis0;
  c->InputKey1 = axis1;
  return c;
}

void MobileControls::RemoveMasterControl(ControlSide side) {
  for (BaseControl* c : GetControls())
    if (c->Side == side) engine::Object::DestroyImmediate(c);
}

void MobileControls::RemoveControl(BaseControl* control) {
  if (control) engine::Object::DestroyImmediate(control);
}

void MobileControls::DuplicateBasicValues(BaseControl& target, const BaseControl& source) {
  target.Position = source.Position;
  target.Size = source.Size;
}

// Size, position and texture ratio are copied between any two controls; the toggle and textures
// follow only when both are buttons.
void MobileControls::DuplicateButtonValues(BaseControl& target, const BaseControl& source) {
  DuplicateBasicValues(target, source);
  target.PreserveTextureRatio = source.PreserveTextureRatio;
  auto* t = dynamic_cast<Button*>(&target);
  auto* s = dynamic_cast<const Button*>(&source);
  if (!t || !s) return;
  t->Toggle = s->Toggle;
  t->TextureDefault = s->TextureDefault;
  t->TexturePressed = s->TexturePressed;
}

BaseControl* MobileControls::DeserializeMasterControl(ControlType type) {
  if (type != ControlType::Stick && type != ControlType::CameraPanel) return nullptr;
  BaseControl* c = AddControl(type);
  c->Init(&processor_);
  return c;
}

// Layout number 1 gives "Config/MobileLayouts/FPSLayout"; a number outside the table gives the
// empty layout.
std::string MobileControls::LayoutResource(Layout layout) {
  static const char* names[] = {"Empty", "FPS", "Orbit", "RPG", "RTS", "ThirdPerson"};
  const int i = static_cast<int>(layout);
  return std::string("Config/MobileLayouts/") + (i >= 0 && i < 6 ? names[i] : "Empty") + "Layout";
}

MobileControls::LayoutDocument MobileControls::Serialize() const {
  LayoutDocument out;
  for (const BaseControl* c : GetControls()) out.push_back(c->SerializeJSON());
  return out;
}

// Entries are keyed by their index as text, "0", "1" and so on, and the type mark is added to each
// entry and to the whole map.
std::string MobileControls::EncodeLayout(const LayoutDocument& entries) {
  engine::Json top = engine::Json::object();
  for (size_t i = 0; i < entries.size(); ++i) {
    engine::Json entry = engine::Json::object();
    for (const auto& [key, value] : entries[i].values) entry[key] = Encode(value);
    entry["$type"] = kObjectMapType;
    top[std::to_string(i)] = std::move(entry);
  }
  top["$type"] = kObjectMapType;
  return engine::WriteJson(top, {2});
}

// Throws LayoutError for text that does not parse, a wrong map or a wrong value. Entries come out
// in the order the map is walked; their keys serve only for error messages.
MobileControls::LayoutDocument MobileControls::DecodeLayout(std::string_view text) {
  std::string error;
  std::optional<engine::Json> doc = engine::ParseJson(text, error);
  if (!doc) throw LayoutError(error);
  CheckMap(*doc, "the document");
  LayoutDocument out;
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    // The type mark sits among the entries and is not one itself.
    if (it.key() == "$type") continue;
    const std::string at = "entry \"" + it.key() + "\"";
    CheckMap(it.value(), at);
    LayoutEntry entry;
    for (auto m = it.value().begin(); m != it.value().end(); ++m) {
      if (m.key() == "$type") continue;
      entry.values.emplace_back(m.key(), Decode(m.value(), at + ": \"" + m.key() + "\""));
    }
    out.push_back(std::move(entry));
  }
  return out;
}

void MobileControls::Deserialize(const LayoutDocument& entries) {
  // Read every entry onto a detached control of its kind first, so a bad one leaves the layout
  // as it was.
  engine::GameObject* scratch = engine::GameObject::Create("MobileControlsLayoutCheck");
  // Its controls exist just to have entries read onto them, so the object stays inactive until it
  // is destroyed.
  scratch->SetActive(false);
  struct Pending {
    ControlType type;
    // Points into the caller's document, which outlives this call, so the entry is not copied.
    const LayoutEntry* entry;
  };
  std::vector<Pending> accepted;
  try {
    for (size_t i = 0; i < entries.size(); ++i) {
      const LayoutEntry& e = entries[i];
      // A Type that is missing or not a whole number refuses the layout, while a whole number
      // outside 1 to 6 merely skips that entry.
      int t = 0;
      try {
        t = e.Int("Type");
      } catch (const LayoutError& err) {
        // Adds the entry's index, since the inner error names only the key.
        throw LayoutError("entry " + std::to_string(i) + ": " + err.what());
      }
      if (t < 1 || t > 6) continue;
      BaseControl* c = nullptr;
      switch (static_cast<ControlType>(t)) {
        case ControlType::Stick: c = scratch->AddComponent<Stick>(); break;
        case ControlType::CameraPanel: c = scratch->AddComponent<CameraPanel>(); break;
        case ControlType::Button: c = scratch->AddComponent<Button>(); break;
        case ControlType::Zoom: c = scratch->AddComponent<Zoom>(); break;
        case ControlType::Rotate: c = scratch->AddComponent<Rotate>(); break;
        case ControlType::Pan: c = scratch->AddComponent<Pan>(); break;
        default: break;
      }
      try {
        c->DeserializeJSON(e);
      } catch (const LayoutError& err) {
        throw LayoutError("entry " + std::to_string(i) + ": " + err.what());
      }
      accepted.push_back({static_cast<ControlType>(t), &e});
    }
  } catch (...) {
    // The scratch object is removed on failure too, before the error goes on to the caller.
    engine::Object::DestroyImmediate(scratch);
    throw;
  }
  engine::Object::DestroyImmediate(scratch);
  LeftPanelIndex = RightPanelIndex = 0;
  // From here on the old layout is gone; every accepted entry has already been read once without
  // error.
  for (BaseControl* c : GetControls()) engine::Object::DestroyImmediate(c);
  for (const Pending& p : accepted) {
    BaseControl* c = AddControl(p.type);
    if (p.type == ControlType::Button || p.type == ControlType::Zoom || p.type == ControlType::Rotate || p.type == ControlType::Pan)
      c->InputKey0.clear();
    // Init comes before the entry is read because it resets TouchIndex, and for zoom and rotate
    // also Side and Priority; the other way round it would overwrite the loaded settings.
    c->Init(&processor_);
    c->DeserializeJSON(*p.entry);
  }
}

bool MobileControls::LoadLayout(Layout layout) {
  const std::string path = LayoutResource(layout);
  engine::TextAsset* text = engine::Resources::LoadText(path);
  // A missing or empty resource gives false without a log line and keeps the current controls.
  if (!text || text->text().empty()) return false;
  try {
    // Both decoding and applying report bad data as LayoutError, so one handler covers them. Since
    // Deserialize checks everything first, a refused layout leaves the present one in use.
    Deserialize(DecodeLayout(text->text()));
  } catch (const LayoutError& e) {
    engine::Log::Error(engine::Resources::FilePath(path + ".json") + ": touch layout refused: " + e.what());
    return false;
  }
  return true;
}

void MobileControls::Bind() {
  using M = MobileControls;
  engine::RegisterType<M>("Game.Character.Input.MobileControls");
  // The shared settings are registered once here and reach each kind through Base. Running state
  // such as TouchIndex, Active and Operations is not among the fields.
  engine::RegisterType<BaseControl>("Game.Character.Input.BaseControl")
      .Field("Position", &BaseControl::Position)
      .Field("Size", &BaseControl::Size)
      .Field("PreserveTextureRatio", &BaseControl::PreserveTextureRatio)
      .Field("Side", &BaseControl::Side)
      .Field("DisableInputGroup", &BaseControl::DisableInputGroup)
      .Field("InputKey0", &BaseControl::InputKey0)
      .Field("InputKey1", &BaseControl::InputKey1)
      .Field("HideGUI", &BaseControl::HideGUI)
      .Field("Priority", &BaseControl::Priority);
  engine::RegisterType<Button>("Game.Character.Input.Button").Base<BaseControl>()
      .Field("Toggle", &Button::Toggle)
      .Field("HoldDrag", &Button::HoldDrag)
      .Field("InvalidateOnDrag", &Button::InvalidateOnDrag)
      .Field("HoldTimeout", &Button::HoldTimeout);
  engine::RegisterType<Stick>("Game.Character.Input.Stick").Base<BaseControl>()
      .Field("CircleSize", &Stick::CircleSize)
      .Field("HitSize", &Stick::HitSize)
      .Field("Sensitivity", &Stick::Sensitivity);
  engine::RegisterType<CameraPanel>("Game.Character.Input.CameraPanel").Base<BaseControl>().Field("Sensitivity", &CameraPanel::Sensitivity);
  engine::RegisterType<Pan>("Game.Character.Input.Pan").Base<BaseControl>().Field("Sensitivity", &Pan::Sensitivity).Field("DoublePan", &Pan::DoublePan);
  engine::RegisterType<Zoom>("Game.Character.Input.Zoom").Base<BaseControl>().Field("Sensitivity", &Zoom::Sensitivity).Field("ReverseZoom", &Zoom::ReverseZoom);
  engine::RegisterType<Rotate>("Game.Character.Input.Rotate").Base<BaseControl>().Field("Sensitivity", &Rotate::Sensitivity);
}

}  // namespace Game::Character::Input
