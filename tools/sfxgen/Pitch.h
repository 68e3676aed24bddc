#pragma once

#include <optional>
#include <string_view>

namespace sfxgen {

// "a4" is MIDI note 69; sharps "c#3", flats "eb2". Empty for anything else.
std::optional<int> noteToMidi(std::string_view name);

double midiToHz(double midi);

}  // namespace sfxgen
