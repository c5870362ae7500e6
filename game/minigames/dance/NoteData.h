#pragma once
#include "engine/core/Fields.h"

// A note's place in beats from the song start, as a negative number.
struct NoteData {
    GT_RECORD(NoteData)
public:
    int atNote = 0;
};
