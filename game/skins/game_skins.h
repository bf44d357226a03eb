// The eight skins, by save-record index: default, water, dots, nature, paper, fluffaria,
// halloween, winter. Water, nature, fluffaria and winter start a particle effect.
#pragma once

#include "game/skins/game_skin.h"

class GameSkin_Default : public GameSkin {
public:
    GameSkin_Default();
};

class GameSkin_Water : public GameSkin {
public:
    GameSkin_Water();
    void OnStart(GfGameWorld* world) override;
};

class GameSkin_Dots : public GameSkin {
public:
    GameSkin_Dots();
};

class GameSkin_Nature : public GameSkin {
public:
    GameSkin_Nature();
    void OnStart(GfGameWorld* world) override;
};

class GameSkin_Paper : public GameSkin {
public:
    GameSkin_Paper();
};

class GameSkin_Fluffaria : public GameSkin {
public:
    GameSkin_Fluffaria();
    void OnStart(GfGameWorld* world) override;
};

class GameSkin_Halloween : public GameSkin {
public:
    GameSkin_Halloween();
};

class GameSkin_Winter : public GameSkin {
public:
    GameSkin_Winter();
    void OnStart(GfGameWorld* world) override;
};
