#pragma once

// Every kind of action, for code that builds animations.
#include "engine/action/Action.h"
#include "engine/action/Call.h"
#include "engine/action/Delay.h"
#include "engine/action/EaseOut.h"
#include "engine/action/FadeActions.h"
#include "engine/action/Forever.h"
#include "engine/action/MoveActions.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
