#include "search/save_all.h"

#include <memory>
#include <string>
#include <vector>

#include "search/result_read.h"
#include "search/search_session.h"
#include "services/current_module.h"
#include "services/export_folder.h"
#include "services/module_encoding.h"
#include "services/module_export.h"
#include "services/save_all_dialog.h"
#include "services/services.h"
#include "services/workers.h"
#include "store/export_block.h"
#include "store/fixed_string.h"
#include "store/module_list.h"
#include "store/record_lookup.h"
#include "store/whole_file.h"

namespace {

// What a save works from: the results as the list held them when it
// started, and the file. The worker shares nothing else with the window.
struct ResultsSave {
  std::vector<ResultPlace> results;
  std::string file;
};

void fileNotSaved() { msgOK("Error!", "File was NOT saved."); }

// Writes the export blocks of the results; each module is opened once, for
// its results, which stand together in the list. The number of results
// that could not be read goes to *missing.
int writeResults(const ResultsSave& job, int* missing) {
  WholeFile out(job.file);
  RecordReader reader;
  auto record = std::make_unique<DATA>();
  std::string open;
  Lookup opened = Lookup::Unreadable;
  for (const ResultPlace& r : job.results) {
    if (r.module != open) {
      open = r.module;
      opened = reader.open(open.c_str());
    }
    if (opened != Lookup::Found || reader.at(r.slot, r.name, record.get()) != Lookup::Found) {
      ++*missing;
      continue;
    }
    if (!out.append(exportBlock(fixedView(record->noteName),
                                fixedView(record->noteText, reader.module().FIXEDLEN),
                                moduleEncoding(r.module.c_str()))))
      break;
  }
  return out.commit();
}

}  // namespace

void saveAllResults(HWND results, const SearchSession& session) {
  HWND list = WinWindowFromID(results, 691);
  if (SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)) == 0) return;
  if (!saveAllF(results)) return;
  if (isListedModule(cwdFound, currentModule().datFile)) {
    msgOK("Error!", MODULENOTEXPORTTEXT);
    return;
  }
  auto job =
      std::make_unique<ResultsSave>(ResultsSave{allResultPlaces(session), std::string(fixedView(cwdFound))});
  noteExportFolder(job->file.c_str());
  ResultsSave* handed = job.release();
  TID worker = pm::beginThread(saveATFileS, 16384, handed);
  if (!worker) {
    delete handed;
    fileNotSaved();
    return;
  }
  workerStarted(worker);
}

void saveATFileS(void* arg) {
  std::unique_ptr<ResultsSave> job(static_cast<ResultsSave*>(arg));
  HAB hab = WinInitialize(0);
  HMQ hmq = WinCreateMsgQueue(hab, 0);
  WinCancelShutdown(hmq, TRUE);
  int missing = 0;
  if (writeResults(*job, &missing)) {
    DosBeep(2400, 100);
    if (missing)
      msgOK("Attention!",
            (std::to_string(missing) + " of the results could NOT be read; the file holds the others.")
                .c_str());
  } else {
    fileNotSaved();
  }
  job.reset();
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}
