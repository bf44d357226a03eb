// The entry point of dotweave: the arguments are not read.
#include "game/scenes/the_app.h"

int main(int /*argc*/, char** /*argv*/) {
    {
        TheApp app;
        app.SetFrameRate(30, 0);
        app.Run();
    }
    return 0;
}
