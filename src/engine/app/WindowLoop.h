#pragma once

namespace engine {

class App;

// Runs a started app in its window until it exits: 30 frames per second on
// the wall clock, one step per frame and no catch-up (a late frame moves the
// schedule on). Returns the exit status.
int runWindowLoop(App& app);

}  // namespace engine
