#include "engine/audio/audio_module.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"

namespace engine {

void AudioModule::Add(AudioSource* s) {
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioModule::Remove(AudioSource* s) { sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end()); }

void AudioModule::Add(AudioListener* l) {
  if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
  RefreshAll();
}

void AudioModule::Remove(AudioListener* l) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
  RefreshAll();
}

void AudioModule::RefreshAll() {
  for (AudioSource* s : sources_) s->PushParams();
}

void AudioModule::OnLateFrame() {
  // Distances changed with this frame's movement.
  for (AudioSource* s : sources_)
    if (s->spatialBlend_ > 0) s->PushParams();
}

void AudioModule::OnInput() {
  // At the start of the frame's hooks, so the audio clock reads the same real time as the frame.
  backend_->Advance(World::Current().clock().unscaledDeltaTime);
}

void AudioModule::SetBackend(std::unique_ptr<AudioBackend> b) {
  if (!b) return;
  std::vector<AudioSource*> playing = sources_;
  for (AudioSource* s : playing) s->Stop();
  backend_ = std::move(b);
}

}  // namespace engine
