#pragma once

#include "core/UserQuestion.h"

// Puts the logic's questions to the player as modal message boxes; the asker the interface
// installs at start-up.
class QuestionBox {
public:
    // Blocks in the box's own event loop until it is answered or closed.
    static UserQuestion::Answer ask(const UserQuestion &question);
};
