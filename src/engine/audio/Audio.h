#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// One started playback. The generation tells a playback apart from later ones
// on the same channel, so an old handle never reaches a newer sound.
struct Playback {
  int channel = -1;
  std::uint32_t generation = 0;

  bool operator==(const Playback&) const = default;
};

// Sound playback as the game sees it. All calls, and every completion, happen
// on the game thread.
class Audio {
 public:
  virtual ~Audio() = default;

  // Loads "<sounds folder>/<name>.wav". Throws std::runtime_error naming the
  // file when it is missing or unreadable.
  virtual void load(const std::string& name) = 0;

  // Loads a sound to be played as music: streamed from its file while it
  // plays, never held decoded, which a long track would make heavy. There is
  // one music stream: starting music stops the music playing (which then
  // never completes). Throws as load() does.
  virtual void loadMusic(const std::string& name) = 0;

  // Plays a loaded sound once plus `repeats` more times at `volume` (0..1).
  // `onComplete` runs from pump() after the last repeat has played to its
  // end; never for a playback that was stopped. Throws std::invalid_argument
  // for a sound that was not loaded.
  virtual Playback play(const std::string& name, int repeats, double volume,
                        std::function<void()> onComplete = {}) = 0;

  // Both do nothing for an empty or stale handle.
  virtual void stop(Playback playback) = 0;
  virtual void setVolume(Playback playback, double volume) = 0;

  // Silences everything without changing any playback's own volume.
  virtual void setMuted(bool muted) = 0;
  virtual bool muted() const = 0;

  // The app's clock at the start of each frame. A backend that completes
  // sounds on a clock of its own (the recorder) follows it; a real device
  // keeps its own time.
  virtual void setClock(std::int64_t ms) { (void)ms; }

  // Delivers the completions that arrived since the last call. A completion
  // handler may play and stop sounds; what it starts completes in a later pump.
  virtual void pump() = 0;
};

}  // namespace engine
