#pragma once
// Mixers: a tree of named groups under "Master"; a source sent to a group is scaled by the volumes
// of the group and its parents.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup : public Object {
 public:
  // The mixer that holds the group (null once the mixer is gone).
  std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }
  AudioMixerGroup* parent() const { return parent_.get(); }
  // Linear 0..1.
  float volume() const { return volume_; }
  void set_volume(float v);
  bool mute() const { return mute_; }
  void set_mute(bool on) { mute_ = on; }
  // volume × the parents' volumes; 0 when it or a parent is muted.
  float effectiveVolume() const;
  // "Master/Music/Radio".
  std::string path() const;

 private:
  friend class AudioMixer;
  std::weak_ptr<AudioMixer> mixer_;
  std::shared_ptr<AudioMixerGroup> parent_;  // kept alive by its children
  float volume_ = 1;
  bool mute_ = false;
};

class AudioMixer : public Object, public std::enable_shared_from_this<AudioMixer> {
 public:
  static std::shared_ptr<AudioMixer> Create(std::string name);
  AudioMixerGroup* master() const { return groups_.front().get(); }
  // A new group under parent (the master when null); null when parent belongs to another mixer.
  std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
  // Groups whose path is subPath or ends with "/" + subPath ("Music", "Master/Music").
  std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;
  const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

 private:
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
};

}  // namespace engine
