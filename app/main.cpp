// The rubble program: the game in a window, or headless (see docs/running.md).
#include <cstdio>

#include "app/AppOptions.h"
#include "app/GameRunner.h"

int main(int argc, char** argv) {
    AppOptions options;
    if (auto fault = AppOptions::Parse(argc, argv, options)) {
        std::fprintf(stderr, "rubble: %s\n\n%s", fault->c_str(), AppOptions::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", AppOptions::Usage().c_str());
        return 0;
    }
    GameRunner runner(options);
    return runner.Run();
}
