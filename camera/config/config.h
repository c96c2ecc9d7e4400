#pragma once
// The camera configuration store: named modes, each a map of typed tuning values, one mode
// current at a time. Readers see blended values that glide from the old mode's values to the new
// mode's over the new mode's transition time. The concrete stores fill in their modes and
// defaults in LoadDefault; a JSON document ("Config/" + class name) is merged over them.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "camera/config/ordered_map.h"
#include "engine/base/enum_names.h"
#include "engine/content/assets.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "engine/serialization/json.h"

namespace Game::Character {

class Config : public engine::Behaviour {
 public:
  enum class ConfigValue { Bool = 0, Range = 1, Vector3 = 2, Vector2 = 3, String = 4, Selection = 5 };

  // A document that cannot be read; what() names the place.
  class DocumentError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  class Param {
   public:
    virtual ~Param() = default;
    virtual ConfigValue Type() const = 0;
    // The document array: the kind's name, then the values, each a typed item.
    virtual engine::Json Serialize() const = 0;
    // Reads items 1.. of such an array; throws DocumentError when they do not fit the kind.
    virtual void Deserialize(const engine::Json& array) = 0;
    // This value at blend position t from p0 to p1 (both of this kind; otherwise std::bad_cast).
    virtual void Interpolate(const Param& p0, const Param& p1, float t) = 0;
    virtual void Set(const Param& p) = 0;
    virtual std::unique_ptr<Param> Clone() const = 0;
  };

  class BoolParam : public Param {
   public:
    BoolParam() = default;
    explicit BoolParam(bool v) : value(v) {}
    bool value = false;
    ConfigValue Type() const override { return ConfigValue::Bool; }
    engine::Json Serialize() const override;
    void Deserialize(const engine::Json& array) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<BoolParam>(*this); }
  };

  class RangeParam : public Param {
   public:
    RangeParam() = default;
    RangeParam(float v, float lo, float hi) : value(v), min(lo), max(hi) {}
    float value = 0, min = 0, max = 0;
    ConfigValue Type() const override { return ConfigValue::Range; }
    engine::Json Serialize() const override;
    void Deserialize(const engine::Json& array) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<RangeParam>(*this); }
  };

  class Vector3Param : public Param {
   public:
    Vector3Param() = default;
    explicit Vector3Param(engine::Vector3 v) : value(v) {}
    engine::Vector3 value;
    ConfigValue Type() const override { return ConfigValue::Vector3; }
    engine::Json Serialize() const override;
    void Deserialize(const engine::Json& array) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<Vector3Param>(*this); }
  };

  class Vector2Param : public Param {
   public:
    Vector2Param() = default;
    explicit Vector2Param(engine::Vector2 v) : value(v) {}
    engine::Vector2 value;
    ConfigValue Type() const override { return ConfigValue::Vector2; }
    engine::Json Serialize() const override;
    void Deserialize(const engine::Json& array) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<Vector2Param>(*this); }
  };

  class StringParam : public Param {
   public:
    StringParam() = default;
    explicit StringParam(std::string v) : value(std::move(v)) {}
    std::string value;
    ConfigValue Type() const override { return ConfigValue::String; }
    engine::Json Serialize() const override;
    void Deserialize(const engine::Json& array) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<StringParam>(*this); }
  };

  class SelectionParam : public Param {
   public:
    SelectionParam() : value(std::make_shared<std::vector<std::string>>()) {}
    SelectionParam(int i, std::vector<std::string> options)
        : index(i), value(std::make_shared<std::vector<std::string>>(std::move(options))) {}
    int32_t index = 0;
    // The option texts; shared by clones.
    std::shared_ptr<std::vector<std::string>> value;
    // Index of the first option equal to the text, or -1.
    int Find(std::string_view text) const;
    ConfigValue Type() const override { return ConfigValue::Selection; }
    engine::Json Serialize() const override;
    void Deserialize(const engine::Json& array) override;
    void Interpolate(const Param& p0, const Param& p1, float t) override;
    void Set(const Param& p) override;
    std::unique_ptr<Param> Clone() const override { return std::make_unique<SelectionParam>(*this); }
  };

  using ParamMap = OrderedMap<std::unique_ptr<Param>>;
  using OnTransitMode = std::function<void(const std::string& mode, float t)>;
  using OnTransitionStart = std::function<void(const std::string& oldMode, const std::string& newMode)>;

  // Transition time of a mode that has none of its own.
  static constexpr float kDefaultTransition = 0.25f;

  Config() = default;
  Config(const Config& o);
  ~Config() override = default;

  // mode name -> (parameter name -> value); the first mode is the reference mode.
  OrderedMap<ParamMap> Params;
  // mode name -> seconds for blending into that mode.
  OrderedMap<float> Transitions;
  // The document text resource; loaded on demand when not assigned.
  engine::Handle<engine::TextAsset> ResourceAsset;
  OnTransitMode TransitCallback;
  OnTransitionStart TransitionStartCallback;
  int ModeIndex = 0;

  // The store's class name: the document's name.
  virtual std::string_view ClassName() const { return "Config"; }

  // Fills the defaults and merges the document; the base part selects "Default".
  virtual void LoadDefault();
  void Awake() override {}

  // Stored values of a named mode (not blended). Missing mode or key: false, -1, zero, none.
  bool GetBool(std::string_view mode, std::string_view key) const;
  bool GetBool(std::string_view key) const;
  float GetFloat(std::string_view mode, std::string_view key) const;
  float GetFloatMin(std::string_view mode, std::string_view key) const;
  float GetFloatMax(std::string_view mode, std::string_view key) const;
  float GetFloatMin(std::string_view key) const;
  float GetFloatMax(std::string_view key) const;
  engine::Vector3 GetVector3(std::string_view mode, std::string_view key) const;
  engine::Vector2 GetVector2(std::string_view mode, std::string_view key) const;
  std::optional<std::string> GetString(std::string_view mode, std::string_view key) const;
  std::optional<std::string> GetString(std::string_view key) const;
  // The current mode's stored text in place, or null; valid until the store's modes or keys change.
  const std::string* FindString(std::string_view key) const;
  // That text, or empty when missing.
  std::string_view StringOrEmpty(std::string_view key) const {
    const std::string* s = FindString(key);
    return s ? std::string_view(*s) : std::string_view();
  }
  // The selected option's text; an index outside the options throws std::out_of_range.
  std::optional<std::string> GetSelection(std::string_view mode, std::string_view key) const;
  std::optional<std::string> GetSelection(std::string_view key) const;
  // The current mode's stored vector; the key must exist (std::out_of_range).
  engine::Vector3 GetVector3Direct(std::string_view key) const;

  // Blended values; the key must exist (std::out_of_range), of the right kind (std::bad_cast).
  float GetFloat(std::string_view key) const;
  engine::Vector3 GetVector3(std::string_view key) const;
  engine::Vector2 GetVector2(std::string_view key) const;
  bool IsFloat(std::string_view key) const { return FindEntry(currParams, key) != nullptr; }
  bool IsVector3(std::string_view key) const { return FindEntry(currParams, key) != nullptr; }
  bool IsBool(std::string_view key) const;

  // Stored values; nothing happens when the mode or key is missing.
  void SetBool(std::string_view mode, std::string_view key, bool value);
  void SetFloat(std::string_view mode, std::string_view key, float value);
  void SetVector3(std::string_view mode, std::string_view key, engine::Vector3 value);
  void SetVector2(std::string_view mode, std::string_view key, engine::Vector2 value);
  void SetString(std::string_view mode, std::string_view key, std::string value);
  void SetSelection(std::string_view mode, std::string_view key, int index);
  void SetSelection(std::string_view mode, std::string_view key, std::string_view text);

  // False (and nothing changes) for a missing mode or the current one.
  bool SetCameraMode(const std::string& mode);
  const std::string& GetCurrentMode() const { return currentMode; }
  // Blend position in [0, 1] for the mode.
  float GetTransitionTime(std::string_view mode) const;
  // A mode copied from "Default" with the default transition; throws on a duplicate name.
  void AddMode(const std::string& name);
  void DeleteMode(std::string_view name);
  // For each value of src: Set the existing one in dst, or add a clone.
  static void CopyParams(const ParamMap& src, ParamMap& dst);

  // The development copy of the document.
  std::string DefaultConfigPath() const;
  static std::string ResourceDir();
  static constexpr std::string_view ResourceDirRel = "Config/";
  void RefreshResourceAsset();

  // Merges the document at path (or the text resource when the file is absent) over the current
  // modes. A document that cannot be read is refused whole: the error is logged with the file and
  // the place and nothing changes. False when refused.
  bool Deserialize(const std::string& path);
  // Merges document text; throws DocumentError (nothing changed) when it cannot be read.
  void MergeDocument(std::string_view text);
  // The whole store as document text.
  std::string SerializeToText() const;
  // Writes the document to path (replacing the file); false when it cannot be written.
  bool Serialize(const std::string& path) const;

  // Advances the blend by the frame time.
  void Update() override;
  void Advance(float dt);

  void EnableLiveGUI(bool flag) { enableLiveGUI = flag; }
  // The live-editing window's content; the host passes it as the window's drawing function.
  void GUIWindow(int id);
  void set_showTransitions(bool on) { showTransitions = on; }
  void set_shownMode(int index) { modeIndex = index; }
  bool liveGUIEnabled() const { return enableLiveGUI; }

  const ParamMap& blendedParams() const { return currParams; }

 protected:
  std::string currentMode;
  float transitionTime = 0;
  ParamMap currParams;
  ParamMap oldParams;
  bool enableLiveGUI = false;
  engine::Vector2 scrolling;
  engine::Vector2 WindowPos{10, 10};
  engine::Vector2 WindowSize{400, 800};
  int modeIndex = 0;
  bool showTransitions = false;

  // The concrete stores' start-up: the modes (every one copied from the given "Default" values
  // unless changed by edit), 0.25 s transitions, the document, then the base LoadDefault.
  void BuildModes(const std::vector<std::string>& modes, const std::function<void(ParamMap&)>& fillDefault,
                  const std::function<void(const std::string& mode, ParamMap&)>& edit = {});

 private:
  // The blended value of a key; throws std::out_of_range naming a missing key.
  const std::unique_ptr<Param>& Blended(std::string_view key) const;
  // The current mode's stored entry or value of a key, or null.
  const ParamMap::Entry* CurrentEntry(std::string_view key) const;
  const Param* CurrentStored(std::string_view key) const;
  // The entry of key in m (one of this store's maps), through the recent look-ups.
  const ParamMap::Entry* FindEntry(const ParamMap& m, std::string_view key) const;

  // Advance's (current, old, target) slots for the reference mode's keys, in its order; valid
  // while the reference, current, old and target maps keep the stamps they had when it was built.
  struct BlendSlot {
    std::unique_ptr<Param>* cur;
    const std::unique_ptr<Param>* from;
    const std::unique_ptr<Param>* to;
  };
  std::vector<BlendSlot> blendSlots_;
  std::array<uint64_t, 4> blendStamps_{};
  // Look-ups by where the key text lives and the map's stamp (open addressing, emptied when half
  // full); a hit is checked against the entry's key.
  struct KeyHit {
    const char* data = nullptr;
    size_t size = 0;
    uint64_t stamp = 0;
    const ParamMap::Entry* entry = nullptr;
  };
  static constexpr size_t kKeyHitSlots = 64;
  mutable std::array<KeyHit, kKeyHitSlots> keyHits_{};
  mutable size_t keyHitCount_ = 0;
  // The current mode's map as last found: valid while Params keeps its stamp and the mode its name.
  mutable uint64_t storedStamp_ = 0;
  mutable std::string storedMode_;
  mutable const ParamMap* storedMap_ = nullptr;
};

ENUM_NAMES(Config::ConfigValue, "Game.Character.Config+ConfigValue", {Config::ConfigValue::Bool, "Bool"},
           {Config::ConfigValue::Range, "Range"}, {Config::ConfigValue::Vector3, "Vector3"},
           {Config::ConfigValue::Vector2, "Vector2"}, {Config::ConfigValue::String, "String"},
           {Config::ConfigValue::Selection, "Selection"})

}  // namespace Game::Character
