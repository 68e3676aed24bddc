/*
 * Expands each placement into voices with absolute start times in seconds, repeating the pattern's
 * steps until the range of bars is full.
 */
#include "Sequencer.h"

#include <algorithm>
#include <cmath>

#include "Pitch.h"

namespace sfxgen {

std::vector<Voice> Sequencer::notes() const {
  std::vector<Voice> out;
  for (const Placement& p : recipe_.placements) place(p, out);
  return out;
}

double Sequencer::songLength() const {
  int last = 0;
  for (const Placement& p : recipe_.placements) last = std::max(last, p.lastBar);
  return last * barSeconds();
}

void Sequencer::place(const Placement& placement, std::vector<Voice>& out) const {
  const Pattern& pattern = recipe_.patterns.at(placement.pattern);
  const Voice& instrument = recipe_.instruments.at(pattern.instrument);
  const double beat = 60.0 / recipe_.tempo;
  const double startBeat = (placement.firstBar - 1) * recipe_.beatsPerBar;
  const double endBeat = placement.lastBar * recipe_.beatsPerBar;
  // Rounded because the division may land just off a whole number; two bars of four beats at 0.25
  // give 32 steps.
  const auto total = static_cast<std::size_t>(std::llround((endBeat - startBeat) / pattern.stepBeats));
  const std::size_t size = pattern.steps.size();

  for (std::size_t k = 0; k < total; ++k) {
    const Step& step = pattern.steps[k % size];
    if (step.kind != Step::Kind::Notes) continue;
    std::size_t held = 1;
    while (k + held < total && pattern.steps[(k + held) % size].kind == Step::Kind::Hold) ++held;
    Voice note = instrument;
    note.at = (startBeat + k * pattern.stepBeats) * beat + instrument.at;
    // A fixed gate on the instrument overrides the written length, holds included.
    note.len = instrument.gate > 0.0 ? instrument.gate : held * pattern.stepBeats * beat;
    note.level *= step.velocity;
    if (step.midi.empty()) {
      out.push_back(note);
      continue;
    }
    // A chord becomes one voice per note, alike except in pitch.
    for (int midi : step.midi) {
      Voice pitched = note;
      // The instrument's frequency curve keeps its shape and starts at the note's pitch.
      pitched.freq = instrument.freq.scaled(midiToHz(midi + placement.transpose) / instrument.freq.first());
      out.push_back(pitched);
    }
  }
}

}  // namespace sfxgen
