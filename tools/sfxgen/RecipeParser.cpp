/*
 * Reads recipe text in one pass from top to bottom and builds a Recipe, then checks the rules that
 * span several lines. Each line is stripped of its comment, cut into words and dispatched on the
 * first word; the values go down through curve, frequency and number, or through step for notes.
 * Names are looked up as soon as they are used, so an instrument must stand above the layers and
 * patterns that use it, and a pattern above the bars that play it. Errors end in fail, which
 * throws with the current line_, so line_ has to be kept up to date while parsing.
 */
#include "RecipeParser.h"

#include <charconv>
#include <cmath>

#include "Pitch.h"

namespace sfxgen {
namespace {

// Empty parts are kept and there is at least one part even for empty text, so callers may read
// element 0 unchecked. "c3++g3" gives "c3", "" and "g3", and the empty one is then refused by
// whoever converts it.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Unlike split, this swallows runs of whitespace and yields no empty parts; a carriage return
// before the newline disappears the same way. The results are views into the recipe text, so they
// are valid only as long as that text is.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    const std::size_t start = i;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

const std::map<std::string_view, Wave>& waves() {
  // Built on the first call. The keys view string literals, which live as long as the program.
  static const std::map<std::string_view, Wave> table = {
      {"sine", Wave::Sine},   {"tri", Wave::Triangle}, {"saw", Wave::Saw},   {"square", Wave::Square},
      {"pulse", Wave::Pulse}, {"noise", Wave::Noise},  {"dust", Wave::Dust}, {"glottal", Wave::Glottal}};
  return table;
}

bool isFrequencyKey(std::string_view key) {
  return key == "freq" || key == "lp" || key == "hp" || key == "bp" ||
         (key.size() == 2 && key[0] == 'f' && key[1] >= '1' && key[1] <= '5');
}

}  // namespace

Recipe RecipeParser::parse(std::string_view text) {
  // Starting afresh lets one parser read several recipes, also after an earlier one has thrown
  // halfway or had its result moved out.
  recipe_ = Recipe{};
  line_ = 0;
  for (std::string_view rest = text; !rest.empty() || line_ == 0;) {
    ++line_;
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    // A comment starts with a word that begins with '#'; the '#' of a sharp is no comment.
    for (std::size_t hash = line.find('#'); hash != std::string_view::npos; hash = line.find('#', hash + 1)) {
      if (hash == 0 || std::isspace(static_cast<unsigned char>(line[hash - 1]))) {
        line = line.substr(0, hash);
        break;
      }
    }
    const auto w = words(line);
    if (!w.empty()) parseLine(w);
    if (rest.empty()) break;
  }
  line_ = 0;
  check();
  return std::move(recipe_);
}

// Handles one line that has at least one word. A directive holding a single setting overwrites
// what an earlier line set, whereas layer and bars add to their lists.
void RecipeParser::parseLine(const std::vector<std::string_view>& w) {
  const std::string_view directive = w[0];
  // Insists on exactly one word after the directive and returns it. Since fail does not return,
  // w[1] is read only when it exists.
  auto single = [&]() -> std::string_view {
    if (w.size() != 2) fail("'" + std::string(directive) + "' takes one value");
    return w[1];
  };
  if (directive == "format") {
    const std::string_view v = single();
    if (v == "mono") {
      recipe_.channels = 1;
    } else if (v == "stereo") {
      recipe_.channels = 2;
    } else {
      fail("format is mono or stereo, not '" + std::string(v) + "'");
    }
  } else if (directive == "length") {
    recipe_.length = number(single());
    if (*recipe_.length <= 0.0) fail("length must be positive");
  } else if (directive == "loop") {
    if (w.size() != 1) fail("'loop' takes no value");
    recipe_.loop = true;
  } else if (directive == "peak") {
    recipe_.peakDb = number(single());
    if (recipe_.peakDb > 0.0) fail("peak must be at most 0 dBFS");
  } else if (directive == "rms") {
    recipe_.rmsDb = number(single());
  } else if (directive == "seed") {
    recipe_.seed = static_cast<unsigned>(number(single()));
  } else if (directive == "tempo") {
    recipe_.tempo = number(single());
    if (recipe_.tempo <= 0.0) fail("tempo must be positive");
  } else if (directive == "echo" || directive == "reverb") {
    // Both sets start from their defaults, and only the one named by the directive is stored. A
    // second echo line therefore replaces the first completely: keys it leaves out go back to the
    // defaults, not to the earlier values.
    EchoSettings echo;
    ReverbSettings reverb;
    for (std::size_t i = 1; i < w.size(); ++i) {
      const std::size_t eq = w[i].find('=');
      if (eq == std::string_view::npos) fail("expected key=value, got '" + std::string(w[i]) + "'");
      const std::string_view key = w[i].substr(0, eq);
      const double v = number(w[i].substr(eq + 1));
      if (directive == "echo" && key == "time") {
        echo.time = v;
      } else if (directive == "echo" && key == "feedback") {
        echo.feedback = v;
      } else if (directive == "echo" && key == "mix") {
        echo.mix = v;
      } else if (directive == "echo" && key == "damp") {
        echo.damp = v;
      } else if (directive == "reverb" && key == "mix") {
        reverb.mix = v;
      } else if (directive == "reverb" && key == "size") {
        reverb.size = v;
      } else if (directive == "reverb" && key == "damp") {
        reverb.damp = v;
      } else {
        fail("unknown " + std::string(directive) + " setting '" + std::string(key) + "'");
      }
    }
    if (directive == "echo") {
      // Feedback scales each repeat against the one before, so it has to stay below 1 for the
      // echoes to die away.
      if (echo.time <= 0.0 || echo.feedback < 0.0 || echo.feedback >= 1.0)
        fail("echo needs time > 0 and feedback in [0, 1)");
      recipe_.echo = echo;
    } else {
      recipe_.reverb = reverb;
    }
  } else if (directive == "layer") {
    Voice voice;
    std::size_t from = 1;
    // "use=" is recognised only as the first word after the directive; anywhere else it reaches
    // applyVoiceKey and is refused as an unknown key.
    if (w.size() > 1 && w[1].starts_with("use=")) {
      const std::string name(w[1].substr(4));
      const auto inst = recipe_.instruments.find(name);
      if (inst == recipe_.instruments.end()) fail("unknown instrument '" + name + "'");
      // The layer takes a copy, so its own keys change only this layer, and redefining the
      // instrument further down does not affect it.
      voice = inst->second;
      from = 2;
    }
    parseVoiceKeys(voice, w, from);
    recipe_.layers.push_back(voice);
  } else if (directive == "inst") {
    if (w.size() < 2) fail("'inst' needs a name");
    Voice voice;
    parseVoiceKeys(voice, w, 2);
    // A second definition under the same name replaces the first. Patterns store just the name, so
    // they play the last definition, even one that comes after them.
    recipe_.instruments[std::string(w[1])] = voice;
  } else if (directive == "pat") {
    parsePattern(w);
  } else if (directive == "bars") {
    parseBars(w);
  } else {
    fail("unknown directive '" + std::string(directive) + "'");
  }
}

// Applies the words from index `from` onwards, left to right, so that a repeated key takes its
// last value. Both sides of the '=' must be non-empty.
void RecipeParser::parseVoiceKeys(Voice& voice, const std::vector<std::string_view>& w, std::size_t from) {
  for (std::size_t i = from; i < w.size(); ++i) {
    const std::size_t eq = w[i].find('=');
    if (eq == std::string_view::npos || eq == 0 || eq + 1 == w[i].size())
      fail("expected key=value, got '" + std::string(w[i]) + "'");
    applyVoiceKey(voice, w[i].substr(0, eq), w[i].substr(eq + 1));
  }
}

// Sets one field of the voice and leaves the others alone, which is what lets a layer override
// single settings of an instrument. The second argument of curve is true for fields in hertz:
// these accept note names and glide exponentially, while the others take plain numbers and glide
// linearly.
void RecipeParser::applyVoiceKey(Voice& v, std::string_view key, std::string_view value) {
  auto positive = [&](double x) {
    if (x <= 0.0) fail("'" + std::string(key) + "' must be positive");
    return x;
  };
  if (key == "at") {
    v.at = number(value);
  } else if (key == "len") {
    v.len = positive(number(value));
  } else if (key == "gate") {
    v.gate = positive(number(value));
  } else if (key == "wave") {
    const auto wave = waves().find(value);
    if (wave == waves().end()) fail("unknown wave '" + std::string(value) + "'");
    v.wave = wave->second;
  } else if (key == "freq") {
    v.freq = curve(value, true);
  } else if (key == "bend") {
    v.bend = curve(value, false);
  } else if (key == "width") {
    v.width = curve(value, false);
  } else if (key == "noise") {
    v.noise = curve(value, false);
  } else if (key == "amp") {
    v.amp = curve(value, false);
  } else if (key == "fmratio") {
    v.fmRatio = positive(number(value));
  } else if (key == "fmindex") {
    v.fmIndex = curve(value, false);
  } else if (key == "vib") {
    const auto n = numbers(value, 2);
    v.vibRate = n[0];
    v.vibDepth = n[1];
  } else if (key == "trem") {
    const auto n = numbers(value, 2);
    v.tremRate = n[0];
    v.tremDepth = n[1];
  } else if (key == "env") {
    const auto n = numbers(value, 4);
    for (double x : n)
      if (x < 0.0) fail("envelope values must not be negative");
    // The order in the text is attack, decay, sustain, release: "env=0.01,0.2,0.5,0.1" falls to
    // half level and releases over 0.1 s.
    v.env = Envelope{n[0], n[1], n[2], n[3]};
  } else if (key == "lp") {
    v.lowpass = curve(value, true);
    // The renderer looks at this flag and not at the curve, so a filter whose flag is left unset
    // is skipped altogether.
    v.hasLowpass = true;
  } else if (key == "hp") {
    v.highpass = curve(value, true);
    v.hasHighpass = true;
  } else if (key == "bp") {
    v.bandpass = curve(value, true);
    v.hasBandpass = true;
  } else if (key == "q") {
    v.q = positive(number(value));
  } else if (isFrequencyKey(key) && key[0] == 'f' && key != "freq") {
    // "f1" is index 0. An index equal to the size appends a formant and a lower one replaces it,
    // so the vector has no gaps: with only f1 present, f2 is accepted and f3 (index 2, size 1) is
    // refused. A layer made with "use=" can thus replace a formant it inherited.
    const std::size_t index = static_cast<std::size_t>(key[1] - '1');
    if (index > v.formants.size()) fail("formant '" + std::string(key) + "' comes before the ones below it");
    if (index == v.formants.size()) v.formants.emplace_back();
    v.formants[index] = curve(value, true);
  } else if (key == "bw") {
    v.bandwidth = positive(number(value));
  } else if (key == "drive") {
    v.drive = number(value);
  } else if (key == "pan") {
    v.pan = number(value);
    if (v.pan < -1.0 || v.pan > 1.0) fail("pan must be in [-1, 1]");
  } else if (key == "phase") {
    v.startPhase = number(value);
  } else if (key == "copies") {
    v.copies = static_cast<int>(positive(number(value)));
  } else if (key == "jt") {
    v.spreadTime = number(value);
  } else if (key == "jp") {
    v.spreadPitch = number(value);
  } else if (key == "jpan") {
    v.spreadPan = number(value);
  } else if (key == "ja") {
    v.spreadAmp = number(value);
  } else if (key == "count") {
    v.count = static_cast<int>(positive(number(value)));
  } else if (key == "every") {
    v.every = positive(number(value));
  } else {
    fail("unknown key '" + std::string(key) + "'");
  }
}

// Two forms are told apart by where the lone ":" stands. At word 4 ("pat NAME INST 1/16 :") a new
// pattern begins; at word 2 ("pat NAME :") steps are appended to one begun earlier, which keeps
// its instrument and step length. The colon needs whitespace around it to be a word of its own.
void RecipeParser::parsePattern(const std::vector<std::string_view>& w) {
  std::size_t colon = 0;
  while (colon < w.size() && w[colon] != ":") ++colon;
  if (colon == w.size() || colon < 2) fail("expected 'pat NAME [INSTRUMENT STEP] : notes'");
  const std::string name(w[1]);
  Pattern* pattern = nullptr;
  if (colon == 2) {
    const auto found = recipe_.patterns.find(name);
    if (found == recipe_.patterns.end()) fail("pattern '" + name + "' continued before it was begun");
    pattern = &found->second;
  } else if (colon == 4) {
    if (recipe_.patterns.contains(name)) fail("pattern '" + name + "' is defined twice");
    if (!recipe_.instruments.contains(std::string(w[2])))
      fail("unknown instrument '" + std::string(w[2]) + "'");
    const auto fraction = split(w[3], '/');
    if (fraction.size() != 2) fail("the step is a note length such as 1/16, not '" + std::string(w[3]) + "'");
    // This creates the entry, so it comes after the duplicate check. The pointer stays valid
    // because a std::map does not move its elements.
    pattern = &recipe_.patterns[name];
    pattern->instrument = std::string(w[2]);
    // A whole note counts as four beats: 1/16 gives 4 * 1 / 16 = 0.25 beats, 1/4 gives one beat.
    pattern->stepBeats = 4.0 * number(fraction[0]) / positiveNumber(number(fraction[1]));
  } else {
    fail("expected 'pat NAME [INSTRUMENT STEP] : notes'");
  }
  // Bar lines are there for the reader only: they are dropped, and nothing checks that they fall
  // on real bar boundaries.
  for (std::size_t i = colon + 1; i < w.size(); ++i)
    if (w[i] != "|") pattern->steps.push_back(step(w[i]));
}

double RecipeParser::positiveNumber(double x) const {
  if (x <= 0.0) fail("expected a positive number");
  return x;
}

// Reads one step: "." is a rest, "-" prolongs the note before it, "x" is a hit without a pitch,
// and the remaining tokens are notes joined by '+'.
Step RecipeParser::step(std::string_view token) const {
  Step s;
  if (token == ".") return s;
  if (token == "-") {
    s.kind = Step::Kind::Hold;
    return s;
  }
  s.kind = Step::Kind::Notes;
  // The mark is taken off the end of the whole token before it is split, so "g3+b3'" plays both
  // notes at half velocity, while "g3'+b3" fails as a note name.
  if (token.ends_with('\'')) {
    s.velocity = 0.5;
    token.remove_suffix(1);
  }
  // The empty midi list with Kind::Notes is what tells the sequencer to keep the instrument's own
  // frequency.
  if (token == "x") return s;
  for (std::string_view note : split(token, '+')) {
    const auto midi = noteToMidi(note);
    if (!midi) fail("'" + std::string(note) + "' is no note (c4, f#3, eb2, x, - or .)");
    s.midi.push_back(*midi);
  }
  return s;
}

// Adds one placement for each pattern named, all over the same range of bars, so they sound
// together. Bars count from 1 and the last is included: "1-8" is eight bars, "5" is the fifth
// alone.
void RecipeParser::parseBars(const std::vector<std::string_view>& w) {
  if (w.size() < 3) fail("expected 'bars FIRST[-LAST] PATTERN ...'");
  const auto range = split(w[1], '-');
  if (range.size() > 2) fail("bad bar range '" + std::string(w[1]) + "'");
  const int first = static_cast<int>(number(range[0]));
  const int last = range.size() == 2 ? static_cast<int>(number(range[1])) : first;
  if (first < 1 || last < first) fail("bad bar range '" + std::string(w[1]) + "'");
  for (std::size_t i = 2; i < w.size(); ++i) {
    Placement p;
    p.firstBar = first;
    p.lastBar = last;
    p.line = line_;
    std::string_view name = w[i];
    // The first sign after the first character starts the transposition in semitones: "bass-12"
    // plays "bass" an octave lower. The sign stays in the text given to number, which accepts
    // both.
    if (const std::size_t sign = name.find_first_of("+-"); sign != std::string_view::npos && sign > 0) {
      p.transpose = static_cast<int>(number(name.substr(sign)));
      name = name.substr(0, sign);
    }
    p.pattern = std::string(name);
    if (!recipe_.patterns.contains(p.pattern)) fail("unknown pattern '" + p.pattern + "'");
    recipe_.placements.push_back(p);
  }
}

// These rules depend on lines that may come in any order, so they wait until the whole text has
// been read.
void RecipeParser::check() {
  // The sequencer divides by the tempo to get the length of a beat.
  if (!recipe_.placements.empty() && recipe_.tempo <= 0.0) fail("patterns are played but no tempo is set");
  // The sequencer wraps its step index modulo the number of steps, which must not be zero.
  // Patterns that are never played are checked as well.
  for (const auto& [name, pattern] : recipe_.patterns)
    if (pattern.steps.empty()) fail("pattern '" + name + "' has no steps");
  if (recipe_.layers.empty() && recipe_.placements.empty())
    fail("the recipe makes no sound: no layer and no bars");
  if (recipe_.loop && !recipe_.length && recipe_.placements.empty())
    fail("a loop needs a length (or bars to take it from)");
}

double RecipeParser::number(std::string_view text) const {
  // std::from_chars takes a leading minus but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The text must be used up to its end, so "1.5s" is refused. std::from_chars also reads "inf"
  // and "nan", which the last test keeps out of the recipe.
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
    fail("'" + std::string(text) + "' is no number");
  return value;
}

double RecipeParser::frequency(std::string_view text) const {
  // Notes are tried first. The two forms cannot be confused, as a note starts with a letter from a
  // to g: "a4" gives 440 Hz, and so does "440".
  if (const auto midi = noteToMidi(text)) return midiToHz(*midi);
  const double hz = number(text);
  if (hz <= 0.0) fail("a frequency must be positive, not '" + std::string(text) + "'");
  return hz;
}

// The count must match exactly, so callers can index the result without checking its size.
std::vector<double> RecipeParser::numbers(std::string_view text, std::size_t count) const {
  const auto parts = split(text, ',');
  if (parts.size() != count)
    fail("expected " + std::to_string(count) + " comma-separated numbers, got '" + std::string(text) + "'");
  std::vector<double> out;
  for (std::string_view p : parts) out.push_back(number(p));
  return out;
}

Curve RecipeParser::curve(std::string_view text, bool isFrequency) const {
  const auto value = [&](std::string_view t) { return isFrequency ? frequency(t) : number(t); };
  const Curve::Glide glide = isFrequency ? Curve::Glide::Exponential : Curve::Glide::Linear;
  std::vector<Curve::Point> points;
  // A single '@' selects the breakpoint form for the whole text, and then every comma-separated
  // part needs one.
  if (text.find('@') != std::string_view::npos) {
    for (std::string_view part : split(text, ',')) {
      const std::size_t at = part.find('@');
      if (at == std::string_view::npos) fail("breakpoint '" + std::string(part) + "' needs value@seconds");
      points.push_back({number(part.substr(at + 1)), value(part.substr(0, at))});
      // Equal times are refused too, so no segment has zero length.
      if (points.size() > 1 && points.back().time <= points[points.size() - 2].time)
        fail("breakpoint times must increase in '" + std::string(text) + "'");
    }
    return Curve(points, false, glide);
  }
  const auto parts = split(text, '>');
  // A lone value has to leave here, because the spacing below divides by the number of parts less
  // one.
  if (parts.size() == 1) return Curve(value(parts[0]));
  // Spreads the values evenly: three parts get the times 0, 0.5 and 1.
  for (std::size_t i = 0; i < parts.size(); ++i)
    points.push_back({static_cast<double>(i) / static_cast<double>(parts.size() - 1), value(parts[i])});
  return Curve(points, true, glide);
}

void RecipeParser::fail(const std::string& message) const { throw RecipeError(line_, message); }

}  // namespace sfxgen
