#include "library/player_state.h"

PlayerState player_state;
