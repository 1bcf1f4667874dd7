/*
 * Runs the program: reads the options, starts the game and returns its loop's result as the exit
 * code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseOptions(args, &error);
  if (!options) {
    std::fprintf(stderr, "sole-trader: %s\n\n%s", error.c_str(), app::UsageText().c_str());
    // Exit code 2 marks a bad command line, 1 a game that could not start.
    return 2;
  }
  if (options->help) {
    std::printf(
        "Sole Trader: run a small shop of shoes, socks, flip-flops, hats and glasses.\n\n%s",
        app::UsageText().c_str());
    return 0;
  }
  app::GameApp game;
  if (!game.Init(*options, &error)) {
    std::fprintf(stderr, "sole-trader: %s\n", error.c_str());
    return 1;
  }
  // Tested first, because automation without --window also counts as not windowed.
  if (options->automation) return game.RunAutomation();
  if (!options->windowed()) return game.RunHeadless();
  return game.RunWindowed();
}
