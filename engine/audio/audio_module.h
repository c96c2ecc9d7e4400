#pragma once
// Advances the audio backend by the real frame time before each frame's hooks and refreshes the
// gains of 3D sources after the frame's movement.
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/scene/world.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioModule final : public WorldModule {
 public:
  ModuleOrder order() const override { return ModuleOrder::Audio; }
  AudioModule() : backend_(std::make_unique<HeadlessAudioBackend>()) {}
  void OnLateFrame() override;
  void OnInput() override;

  AudioBackend& backend() { return *backend_; }
  void SetBackend(std::unique_ptr<AudioBackend> b);

  void Add(AudioSource* s);
  void Remove(AudioSource* s);
  void Add(AudioListener* l);
  void Remove(AudioListener* l);
  AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

  float listenerVolume = 1;
  bool listenerPause = false;
  // Pushes current parameters of every playing source to the backend.
  void RefreshAll();

 private:
  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
};

}  // namespace engine
