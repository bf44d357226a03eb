// The game as dotweave builds it, started on the level editor's set-up screen instead of the
// intro: no screen of the game opens that one, so its end-to-end test starts here.
#include "game/scenes/scene_ids.h"
#include "game/scenes/the_app.h"
#include "gfx/runtime/gf_game.h"

namespace {

class EditorStartApp : public TheApp {
public:
    void OnUpdate() override {
        TheApp::OnUpdate();
        // A switch drops every command queued behind it, so this one waits for the second
        // step, once the first has carried out the intro's.
        if (++steps == 2) {
            if (GfGame* game = GfGame::Instance()) {
                game->SwitchScene(kSceneEditorSetup);
            }
        }
    }

private:
    int steps = 0;
};

}  // namespace

int main(int /*argc*/, char** /*argv*/) {
    {
        EditorStartApp app;
        app.SetFrameRate(30, 0);
        app.Run();
    }
    return 0;
}
