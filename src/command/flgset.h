// The setting-word entry of the command-set evaluator. FLGSET is defined with
// the other setting words (setting_words.cpp); see setting_words.h for its
// statuses and the write-back of the working level and hour.
#pragma once
#include "command/setting_words.h"
