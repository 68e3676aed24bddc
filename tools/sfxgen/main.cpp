// sfxgen RECIPE OUTPUT.wav: synthesises one sound from its recipe.
#include <fstream>
#include <iostream>
#include <sstream>

#include "Mixdown.h"
#include "RecipeParser.h"
#include "WavWriter.h"

// Exits with 2 for a wrong argument count, 1 for a reported failure and 0 on success.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: sfxgen RECIPE OUTPUT.wav\n";
    return 2;
  }
  const std::string recipeFile = argv[1];
  std::ifstream in(recipeFile);
  if (!in) {
    std::cerr << recipeFile << ": cannot be read\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    const sfxgen::Recipe recipe = sfxgen::RecipeParser().parse(text.str());
    // Rendering finishes before writeWav opens the output, so a recipe that fails to parse or
    // render leaves an existing file untouched.
    sfxgen::writeWav(sfxgen::Mixdown(recipe).render(), argv[2]);
  } catch (const sfxgen::RecipeError& e) {
    std::cerr << recipeFile;
    // Without a positive line number the prefix is just the recipe's name.
    if (e.line() > 0) std::cerr << ':' << e.line();
    std::cerr << ": " << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {
    std::cerr << recipeFile << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
