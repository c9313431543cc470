// Everything the program calls of the platform layer.
#pragma once

#include "platform/pm_controls.h"
#include "platform/pm_dos.h"
#include "platform/pm_drg.h"
#include "platform/pm_prf.h"
#include "platform/pm_resources.h"
#include "platform/pm_types.h"
#include "platform/pm_win.h"
