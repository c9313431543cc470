/*
 * Writes the records named in the main window's list box to one file as export blocks.
 * startSaveAll refuses a target that is itself a listed module, has takeExportJob fill an
 * ExportJob, and starts saveATFile on its own thread with it. There writeModuleExport looks each
 * name up in the module's index and appends its block, and a beep or an error box tells the
 * outcome. Once the thread runs, the job belongs to it alone.
 */
#include "services/module_export.h"

#include <cstring>
#include <memory>

#include "resources/main_window_ids.h"
#include "services/current_module.h"
#include "services/export_folder.h"
#include "services/module_encoding.h"
#include "services/save_all_dialog.h"
#include "services/services.h"
#include "services/workers.h"
#include "store/export_block.h"
#include "store/fixed_string.h"
#include "store/module_access.h"
#include "store/module_list.h"
#include "store/name_rules.h"
#include "store/record_store.h"
#include "store/whole_file.h"

namespace {

std::vector<std::string> listNames(HWND list) {
  int n = SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr));
  std::vector<std::string> names;
  names.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    char name[NAMELEN] = {};
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), NAMELEN), MPFROMP(name));
    names.emplace_back(fixedView(name));
  }
  return names;
}

void fileNotSaved() { msgOK("Error!", "File was NOT saved."); }

}  // namespace

bool takeExportJob(HWND mainDlg, ExportJob* job) {
  job->modulePath = currentModule().datFile;
  job->file = cwdFound;
  job->encoding = moduleEncoding(currentModule().datFile.c_str());
  job->names = listNames(WinWindowFromID(mainDlg, MainIds::kList));
  // Opened last, and its handle alone decides the result: the other fields are filled even when
  // this fails.
  job->module = openModule(job->modulePath, ModuleUse::Read);
  return job->module.valid();
}

int writeModuleExport(ExportJob& job) {
  auto index = std::make_unique<DAT[]>(MAXRECS);
  unsigned len = 0;
  if (readOpenIndex(job.module.get(), index.get(), &len) != IndexRead::Loaded) return 0;
  int count = countRecords(index.get());
  WholeFile out(job.file);
  auto rec = std::make_unique<DATA>();
  for (const std::string& name : job.names) {
    int k = findRecordName(index.get(), count, name);
    if (k < 0) continue;
    // One buffer serves all the records, so it is cleared first; nothing of the record before can
    // then show up in this block.
    std::memset(rec.get(), 0, sizeof(DATA));
    readSlot(job.module.get(), len, k, rec.get());
    if (!out.append(exportBlock(fixedView(rec->noteName), fixedView(rec->noteText, len), job.encoding)))
      break;
  }
  // Let go before commit, so that a change waiting for the module's lock need not wait for the
  // file to be finished as well.
  job.module.reset();
  return out.commit();
}

void startSaveAll(HWND mainDlg) {
  if (isListedModule(cwdFound, currentModule().datFile)) {
    msgOK("Error!", MODULENOTEXPORTTEXT);
    return;
  }
  auto job = std::make_unique<ExportJob>();
  if (!takeExportJob(mainDlg, job.get())) {
    fileNotSaved();
    return;
  }
  if (job->names.empty()) return;
  noteExportFolder(job->file.c_str());
  // Released before the thread starts, because the worker may free the job before beginThread even
  // returns. When no thread started, nobody else owns it and it is deleted here.
  ExportJob* handed = job.release();
  TID worker = pm::beginThread(saveATFile, 16384, handed);
  if (!worker) {
    delete handed;
    fileNotSaved();
    return;
  }
  workerStarted(worker);
}

void saveATFile(void* arg) {
  std::unique_ptr<ExportJob> job(static_cast<ExportJob*>(arg));
  // The message box in fileNotSaved needs a message queue on this thread; WinCancelShutdown keeps
  // that queue from being sent WM_QUIT at system shutdown.
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  WinCancelShutdown(hmq, TRUE);
  if (writeModuleExport(*job))
    DosBeep(2400, 100);
  else
    fileNotSaved();
  job.reset();
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}
