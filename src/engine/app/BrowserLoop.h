#pragma once

namespace engine {

class App;

// Runs a started app in a browser page: at most one frame per animation
// callback and 30 per second on the page's clock, one step per frame and no
// catch-up. The page has no exit: the back key is not sent (Escape only
// leaves fullscreen, as browsers do) and nothing stops the loop. Returns at
// once; the app must outlive main().
void runBrowserLoop(App& app);

// Tells the page that the game could not start, with the exit status; the
// page shows what the game printed.
void reportStartFailure(int status);

}  // namespace engine
