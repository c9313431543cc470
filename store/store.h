// Everything the windows use of the record store and the module list.
#pragma once

#include "store/disk_space.h"
#include "store/fixed_string.h"
#include "store/index_load.h"
#include "store/module_format.h"
#include "store/module_list.h"
#include "store/record_changes.h"
#include "store/record_store.h"
