#pragma once

enum class MinigameStatus : int { UNINITIALIZED = 0, IS_STARTED = 1, RUNNING = 2, GAMEOVER = 3, PAUSED = 4 };

enum class MinigameButtons : int {
    BUTTON_UP = 0,
    BUTTON_DOWN = 1,
    BUTTON_LEFT = 2,
    BUTTON_RIGHT = 3,
    BUTTON_A = 4,
    BUTTON_B = 5
};

// What a game reports when a play ends.
struct MinigameResult {
    bool IsWin = false;
    int MoneyEarned = 0;
    int Score = 0;
};
