/*
 * Simulates playback without producing sound: Advance moves the clock and updates the status and
 * position of the voices. Start, Seek and the setters edit stored state that the next Advance
 * works from, and State returns a copy of it. A stopped voice stays in the map, and in voiceCount,
 * until Free removes it.
 */
#include "engine/audio/audio_backend.h"

#include <algorithm>
#include <cmath>

namespace engine {

void HeadlessAudioBackend::Advance(double dt) {
  // A zero, negative or non-finite step changes nothing; NaN or infinity, once added to the clock,
  // could not be undone by later steps.
  if (!(dt > 0) || !std::isfinite(dt)) return;
  double from = clock_, to = clock_ + dt;
  clock_ = to;
  for (auto& [id, v] : voices_) {
    VoiceState& s = v.state;
    if (s.status == VoiceStatus::Stopped || s.params.paused) continue;
    // For a frame from 1.00 to 1.10, a start time of 1.04 and pitch 2, the position moves by 0.06
    // × 2 = 0.12 s.
    double begin = std::max(from, s.startTime);
    double end = std::min(to, s.endTime);
    if (s.startTime <= to) s.status = VoiceStatus::Playing;
    if (s.endTime <= to) {
      // Its end time passes in this frame.
      s.status = VoiceStatus::Stopped;
      s.position = 0;
      continue;
    }
    if (s.status != VoiceStatus::Playing || end <= begin) continue;
    double len = v.clip->lengthSeconds();
    s.position += (end - begin) * s.params.pitch;
    if (s.params.loop) {
      // fmod keeps the sign of its first argument, so playing backwards past the start leaves a
      // negative remainder: -0.25 in a 2 s clip becomes 1.75.
      s.position = std::fmod(s.position, len);
      if (s.position < 0) s.position += len;
    } else if (s.position >= len || s.position < 0) {
      // Backward play without looping also ends here, once it passes the clip's start.
      s.status = VoiceStatus::Stopped;
      s.position = 0;
    }
  }
}

VoiceId HeadlessAudioBackend::Start(std::shared_ptr<const AudioClip> clip, double position, double startTime,
                                    const VoiceParams& params) {
  if (!clip) return 0;
  Voice v;
  v.state.position = std::clamp(position, 0.0, clip->lengthSeconds());
  // A start time in the past is raised to the clock, so a late voice begins at the requested
  // position instead of skipping ahead.
  v.state.startTime = std::max(startTime, clock_);
  v.state.status = v.state.startTime <= clock_ ? VoiceStatus::Playing : VoiceStatus::Scheduled;
  v.state.params = params;
  v.clip = std::move(clip);
  // Ids count up from 1 and are not reused, which leaves 0 to mean that no voice was started.
  VoiceId id = next_++;
  voices_.emplace(id, std::move(v));
  return id;
}

void HeadlessAudioBackend::SetParams(VoiceId id, const VoiceParams& params) {
  if (auto it = voices_.find(id); it != voices_.end()) it->second.state.params = params;
}

void HeadlessAudioBackend::Seek(VoiceId id, double position) {
  if (auto it = voices_.find(id); it != voices_.end())
    it->second.state.position = std::clamp(position, 0.0, it->second.clip->lengthSeconds());
}

void HeadlessAudioBackend::SetStartTime(VoiceId id, double startTime) {
  auto it = voices_.find(id);
  if (it == voices_.end() || it->second.state.status != VoiceStatus::Scheduled) return;
  it->second.state.startTime = std::max(startTime, clock_);
}

void HeadlessAudioBackend::SetEndTime(VoiceId id, double endTime) {
  if (auto it = voices_.find(id); it != voices_.end()) it->second.state.endTime = endTime;
}

void HeadlessAudioBackend::Free(VoiceId id) { voices_.erase(id); }

VoiceState HeadlessAudioBackend::State(VoiceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? VoiceState{} : it->second.state;
}

}  // namespace engine
