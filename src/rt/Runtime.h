#pragma once
// Everything of the runtime in one include.

#include "rt/ClassInfo.h"
#include "rt/Conv.h"
#include "rt/Function.h"
#include "rt/List.h"
#include "rt/Listeners.h"
#include "rt/Map.h"
#include "rt/Object.h"
#include "rt/Parse.h"
#include "rt/TextError.h"
#include "rt/Trace.h"
#include "rt/Value.h"
