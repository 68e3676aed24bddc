#pragma once

namespace engine {

// The ALSA library writes its own lines to stderr while SDL probes for a
// sound card that is not there; the game says what it needs in one line of
// its own. Turns those lines off, where the library exists at all.
void silenceAlsaMessages();

}  // namespace engine
