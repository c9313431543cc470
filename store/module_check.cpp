#include "platform/pm.h"
#include "store/module_list.h"

int chkIntegrityQNB(HWND owner, const char* module) {
  if (existFile(module)) return 1;
  WinMessageBox(HWND_DESKTOP, owner, "Press OK to correct invalid entry in Search Module list.",
                "Can NOT find or load data file!!", 0, MB_OK | MB_ICONEXCLAMATION);
  validateQNB(qnbFilePath());
  return -1;
}
