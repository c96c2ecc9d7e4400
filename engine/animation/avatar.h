#pragma once
// An avatar names the bones of an animated model: which child transform is the hips, the head, a
// foot. Shared between animators; the animator finds the bones under its own object.
#include <map>
#include <memory>
#include <string>

#include "engine/base/enum_names.h"
#include "engine/scene/object.h"

namespace engine {

enum class HumanBodyBones {
  Hips = 0, LeftUpperLeg = 1, RightUpperLeg = 2, LeftLowerLeg = 3, RightLowerLeg = 4, LeftFoot = 5,
  RightFoot = 6, Spine = 7, Chest = 8, Neck = 9, Head = 10, LeftShoulder = 11, RightShoulder = 12,
  LeftUpperArm = 13, RightUpperArm = 14, LeftLowerArm = 15, RightLowerArm = 16, LeftHand = 17,
  RightHand = 18, LeftToes = 19, RightToes = 20, LeftEye = 21, RightEye = 22, Jaw = 23, UpperChest = 54,
  LastBone = 55
};
ENUM_NAMES(HumanBodyBones, "HumanBodyBones", {HumanBodyBones::Hips, "Hips"},
           {HumanBodyBones::LeftUpperLeg, "LeftUpperLeg"}, {HumanBodyBones::RightUpperLeg, "RightUpperLeg"},
           {HumanBodyBones::LeftLowerLeg, "LeftLowerLeg"}, {HumanBodyBones::RightLowerLeg, "RightLowerLeg"},
           {HumanBodyBones::LeftFoot, "LeftFoot"}, {HumanBodyBones::RightFoot, "RightFoot"},
           {HumanBodyBones::Spine, "Spine"}, {HumanBodyBones::Chest, "Chest"}, {HumanBodyBones::Neck, "Neck"},
           {HumanBodyBones::Head, "Head"}, {HumanBodyBones::LeftShoulder, "LeftShoulder"},
           {HumanBodyBones::RightShoulder, "RightShoulder"}, {HumanBodyBones::LeftUpperArm, "LeftUpperArm"},
           {HumanBodyBones::RightUpperArm, "RightUpperArm"}, {HumanBodyBones::LeftLowerArm, "LeftLowerArm"},
           {HumanBodyBones::RightLowerArm, "RightLowerArm"}, {HumanBodyBones::LeftHand, "LeftHand"},
           {HumanBodyBones::RightHand, "RightHand"}, {HumanBodyBones::LeftToes, "LeftToes"},
           {HumanBodyBones::RightToes, "RightToes"}, {HumanBodyBones::LeftEye, "LeftEye"},
           {HumanBodyBones::RightEye, "RightEye"}, {HumanBodyBones::Jaw, "Jaw"},
           {HumanBodyBones::UpperChest, "UpperChest"});

class Avatar : public Object {
 public:
  // bones: bone -> name of the transform (searched depth-first below the animator's object) or a
  // slash path from it ("metarig/hips").
  static std::shared_ptr<Avatar> Create(std::string name, std::map<HumanBodyBones, std::string> bones);
  // {"name": "...", "bones": {"Hips": "metarig/hips", "Head": "head"}}; null (error logged) on faults.
  static std::shared_ptr<Avatar> LoadFromText(std::string_view text, const std::string& source = "avatar");
  static std::shared_ptr<Avatar> Load(const std::string& path);

  bool isHuman() const { return !bones_.empty(); }
  bool isValid() const { return true; }
  const std::map<HumanBodyBones, std::string>& bones() const { return bones_; }

 private:
  std::map<HumanBodyBones, std::string> bones_;
};

}  // namespace engine
