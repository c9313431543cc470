/*
 * Creates the one shared module on first use and never frees it.
 */
#include "services/main_module.h"

Module& currentModule() {
  static Module* const current = new Module();
  return *current;
}
