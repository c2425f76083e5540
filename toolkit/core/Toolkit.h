#pragma once

namespace PellmarkTools {

// The toolkit's entry points for the program (and tests) around a run.
class Toolkit {
public:
    // Starts a run: puts the toolkit's static state back to its initial values, loads the asset
    // singletons from their resources (so services can read the build settings), then creates
    // the auto-initialized services on persistent scene objects. Call once per engine, before the
    // first scene loads.
    static void Startup();
    // Tells every live toolkit singleton that the application is quitting: from then on no
    // singleton of those types is looked up or created. Call when the platform asks to quit.
    static void NotifyApplicationQuit();
};

}  // namespace PellmarkTools
