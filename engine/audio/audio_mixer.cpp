/*
 * Builds mixers as a flat list of groups that also form a tree through parent pointers. The mixer
 * and the child groups share ownership of a group, while the link back to the mixer is weak, so no
 * ownership cycle forms. Volume and path are computed on demand by walking up the parents.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"

namespace engine {

void AudioMixerGroup::set_volume(float v) { volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

float AudioMixerGroup::effectiveVolume() const {
  float v = 1;
  int depth = 0;
  // A group at 0.5 under one at 0.8 under a master at 1 gives 0.4.
  for (const AudioMixerGroup* g = this; g && depth < 256; g = g->parent_.get(), ++depth) {
    if (g->mute_) return 0;
    v *= g->volume_;
  }
  return v;
}

std::string AudioMixerGroup::path() const {
  std::string p = name();
  int depth = 0;
  for (const AudioMixerGroup* g = parent_.get(); g && depth < 256; g = g->parent_.get(), ++depth) p = g->name() + "/" + p;
  return p;
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  auto m = std::make_shared<AudioMixer>();
  m->set_name(std::move(name));
  auto master = std::make_shared<AudioMixerGroup>();
  master->set_name("Master");
  master->mixer_ = m;
  m->groups_.push_back(std::move(master));
  return m;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
  if (!parent) parent = master();
  // Checks membership and also finds the shared pointer that the child must hold.
  auto it = std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g.get() == parent; });
  if (it == groups_.end()) {
    Log::Error("AudioMixer \"" + this->name() + "\": the parent group belongs to another mixer");
    return nullptr;
  }
  auto g = std::make_shared<AudioMixerGroup>();
  g->set_name(std::move(name));
  g->mixer_ = weak_from_this();
  g->parent_ = *it;
  groups_.push_back(g);
  return g;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<std::shared_ptr<AudioMixerGroup>> out;
  for (const auto& g : groups_) {
    std::string p = g->path();
    // The size test keeps the subtraction from wrapping; the '/' test stops "Music" from matching
    // "Master/GameMusic".
    bool match = p == subPath || (p.size() > subPath.size() && p.compare(p.size() - subPath.size(), subPath.size(), subPath) == 0 &&
                                  p[p.size() - subPath.size() - 1] == '/');
    if (match) out.push_back(g);
  }
  return out;
}

}  // namespace engine
