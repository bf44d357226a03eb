// The eight skins, by save-record index: default, water, dots, nature, paper, fluffaria,
// halloween, winter.
#pragma once

#include "game/skins/game_skin.h"

class GameSkin_Default : public GameSkin {
public:
    GameSkin_Default();
};

class GameSkin_Water : public GameSkin {
public:
    GameSkin_Water();
};

class GameSkin_Dots : public GameSkin {
public:
    GameSkin_Dots();
};

class GameSkin_Nature : public GameSkin {
public:
    GameSkin_Nature();
};

class GameSkin_Paper : public GameSkin {
public:
    GameSkin_Paper();
};

class GameSkin_Fluffaria : public GameSkin {
public:
    GameSkin_Fluffaria();
};

class GameSkin_Halloween : public GameSkin {
public:
    GameSkin_Halloween();
};

class GameSkin_Winter : public GameSkin {
public:
    GameSkin_Winter();
};
