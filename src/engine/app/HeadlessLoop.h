#pragma once

namespace engine {

class App;

// Runs a started app without a window on the virtual clock: frame n at
// ⌊n × 1000 / 30⌋ ms unless the input script recorded a clock reading, the
// script's events in their frames, for --frames frames (or up to the
// script's last event, or 300). Returns the exit status.
int runHeadlessLoop(App& app);

}  // namespace engine
