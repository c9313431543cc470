#include "modules/module_encoding_dialog.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "resources/main_window_ids.h"
#include "resources/module_ids.h"
#include "services/current_module.h"
#include "services/module_encoding.h"
#include "services/module_load.h"
#include "services/services.h"
#include "services/shell_globals.h"
#include "store/fixed_string.h"
#include "store/module_convert.h"
#include "store/record_changes.h"
#include "store/record_store.h"

namespace {

using namespace EncodingIds;

constexpr size_t kFaultsShown = 10;  // lines of a message; the rest are counted

const char* moduleFile() { return currentModule().datFile.c_str(); }

std::string moduleFileName() {
  const char* slash = std::strrchr(moduleFile(), '/');
  return slash ? slash + 1 : moduleFile();
}

pm::TextEncoding chosen(HWND dlg) {
  LONG at =
      LONGFROMMR(WinSendDlgItemMsg(dlg, kEncodings, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr));
  if (at < 0 || at >= static_cast<LONG>(std::size(pm::kAllEncodings))) return moduleEncoding(moduleFile());
  return pm::kAllEncodings[at];
}

// The faults one to a line, at most kFaultsShown of them.
std::string faultLines(const std::vector<ConversionFault>& faults, pm::TextEncoding to, unsigned len) {
  std::string lines;
  for (size_t i = 0; i < faults.size() && i < kFaultsShown; ++i)
    lines += describeFault(faults[i], to, len) + "\n";
  if (faults.size() > kFaultsShown)
    lines += "... and " + std::to_string(faults.size() - kFaultsShown) + " more\n";
  return lines;
}

// The main list shows the module in its encoding from now on.
void reloadModule(HWND mainDlg) {
  Module& current = currentModule();
  initLoad_index(WinWindowFromID(mainDlg, MainIds::kList), current.datFile.c_str(), current);
  setStatus(mainDlg, current.datFile.c_str());
}

void keep(HWND dlg, pm::TextEncoding encoding) {
  currentModule().encoding = encoding;
  if (!setModuleEncoding(moduleFile(), encoding))
    WinMessageBox(HWND_DESKTOP, dlg,
                  "The encoding could NOT be kept in QUILLET.INI; it holds until Quillet ends.", "Error ...",
                  0, MB_OK | MB_ICONEXCLAMATION);
}

// Rewrites every record of the current module in `to`; true when done. The user is
// told what stands in the way, and asked about what would no longer fit.
bool convertModule(HWND dlg, pm::TextEncoding from, pm::TextEncoding to) {
  Module& current = currentModule();
  unsigned len = 0;
  std::vector<StoredRecord> records;
  if (!readAllRecords(current.datFile, &len, &records) || len != current.FIXEDLEN ||
      records.size() != static_cast<size_t>(countRecords(current.recIndex))) {
    fileErrorMsg(dlg, FileAccess::Read);
    return false;
  }
  ModuleConversion plan = convertRecords(records, from, to, len);
  std::string target = pm::encodingLabel(to);
  if (!plan.possible()) {
    std::string text =
        "The data file cannot be converted to " + target + ":\n" + faultLines(plan.refusals, to, len);
    if (plan.tooMany)
      text += "the texts that no longer fit would need " + std::to_string(plan.added) +
              " more records than the 1000 a data file holds\n";
    text += "Nothing was changed.";
    WinMessageBox(HWND_DESKTOP, dlg, text.c_str(), "Error ...", 0, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!plan.changes.empty()) {
    std::string text = "In " + target + " these records no longer fit:\n" +
                       faultLines(plan.changes, to, len) + "Convert the data file so?";
    if (WinMessageBox(HWND_DESKTOP, dlg, text.c_str(), "Attention!", 0,
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != MBID_YES)
      return false;
  }
  int count = static_cast<int>(plan.records.size());
  auto recs = std::make_unique<DATA[]>(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    std::memset(&recs[k], 0, sizeof(DATA));
    copyString(recs[k].noteName, plan.records[k].name);
    std::memcpy(recs[k].noteText, plan.records[k].text.data(), plan.records[k].text.size());
  }
  if (!replaceRecords(current, static_cast<int>(records.size()), recs.get(), count)) {
    fileErrorMsg(dlg, FileAccess::Write, current.refusal);
    return false;
  }
  return true;
}

void initDialog(HWND dlg) {
  WinSetDlgItemText(dlg, kModuleName, ("Data file : " + moduleFileName()).c_str());
  pm::TextEncoding current = moduleEncoding(moduleFile());
  HWND list = WinWindowFromID(dlg, kEncodings);
  for (size_t i = 0; i < std::size(pm::kAllEncodings); ++i) {
    WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
               MPFROMP(pm::encodingLabel(pm::kAllEncodings[i])));
    if (pm::kAllEncodings[i] == current)
      WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(i)), MPFROMSHORT(TRUE));
  }
}

void readAs(HWND dlg) {
  pm::TextEncoding to = chosen(dlg);
  if (to == moduleEncoding(moduleFile())) {
    WinDismissDlg(dlg, 0);
    return;
  }
  keep(dlg, to);
  WinDismissDlg(dlg, 1);
}

void convert(HWND dlg) {
  pm::TextEncoding from = moduleEncoding(moduleFile()), to = chosen(dlg);
  if (to == from) {
    WinDismissDlg(dlg, 0);
    return;
  }
  if (!convertModule(dlg, from, to)) return;
  keep(dlg, to);
  WinDismissDlg(dlg, 1);
}

}  // namespace

int moduleEncodingDialog(HWND mainDlg) {
  if (WinDlgBox(HWND_DESKTOP, mainDlg, moduleEncodingProc, 0, kDialog, nullptr) != 1) return 0;
  reloadModule(mainDlg);
  return 1;
}

MRESULT moduleEncodingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      initDialog(hwnd);
      return WinDefDlgProc(hwnd, msg, mp1, mp2);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case kReadAs:
          readAs(hwnd);
          return nullptr;
        case kConvert:
          convert(hwnd);
          return nullptr;
        case kCancel:
          WinDismissDlg(hwnd, 0);
          return nullptr;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
