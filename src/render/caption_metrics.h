// The caption band's measures, kept where every format reaches them (models/caption_layout).
#pragma once

#include "models/caption_layout.h"
