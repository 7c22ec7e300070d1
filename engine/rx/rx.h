#pragma once

// The whole reactive layer in one include.
#include "engine/rx/observable.h"
#include "engine/rx/reactive_property.h"
#include "engine/rx/scheduler.h"
#include "engine/rx/static_event.h"
#include "engine/rx/subject.h"
#include "engine/rx/subscription.h"
#include "engine/rx/unit.h"
