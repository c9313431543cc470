#include "modules/conflict_merge.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "services/current_module.h"
#include "services/module_encoding.h"
#include "services/module_load.h"
#include "store/conflict_copies.h"
#include "store/module_list.h"
#include "store/module_merge.h"
#include "store/name_rules.h"

namespace {

constexpr const char* kTitle = "Conflict copy ...";
constexpr size_t kNamesShown = 10;  // records named in one message, the rest counted

std::string fileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string quotedName(const std::string& name) { return "\"" + name + "\""; }

ULONG tell(HWND owner, const std::string& text, ULONG style) {
  return WinMessageBox(HWND_DESKTOP, owner, text.c_str(), kTitle, 0, style);
}

// `why` is a sentence's end, or (ending in a line break) a list.
void cannotMerge(HWND owner, const std::string& copy, const std::string& why) {
  DosBeep(1000, 100);
  bool list = !why.empty() && why.back() == '\n';
  tell(owner,
       "The conflict copy " + quotedName(fileName(copy)) + " could NOT be merged: " + why +
           (list ? "Nothing was changed." : ". Nothing was changed."),
       MB_OK | MB_ICONEXCLAMATION);
}

std::string whyNotRead(MergeRead read, const std::string& module) {
  switch (read) {
    case MergeRead::ModuleUnreadable:
      return fileName(module) + " cannot be read";
    case MergeRead::ModuleDamaged:
      return fileName(module) + " is damaged";
    case MergeRead::OtherUnreadable:
      return "it cannot be read";
    case MergeRead::OtherDamaged:
      return "it is damaged";
    case MergeRead::OtherHasJournal:
      return "a change of it was interrupted (its journal lies beside it)";
    case MergeRead::SameFile:
      return "it is " + fileName(module) + " itself";
    case MergeRead::Planned:
      break;
  }
  return {};
}

// The first few of a list of lines, and how many more there are.
std::string someOf(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size() && i < kNamesShown; ++i) text += "\n  " + lines[i];
  if (lines.size() > kNamesShown) text += "\n  and " + std::to_string(lines.size() - kNamesShown) + " more";
  return text;
}

std::string unstorableText(const MergePlan& plan, const std::string& module, pm::TextEncoding encoding) {
  std::vector<std::string> lines;
  for (const UnstorableCharacter& u : plan.unstorable)
    lines.push_back(pm::describeChar(u.ch) + " in " + quotedName(u.name));
  return fileName(module) + " keeps its text in " + pm::encodingLabel(encoding) +
         ", which cannot store these characters of the copy:" + someOf(lines) + "\n";
}

// Whether the user agrees to leave out the records that do not fit.
bool agreeToLeaveOut(HWND owner, const MergePlan& plan, const std::string& module, unsigned len) {
  std::vector<std::string> lines;
  for (const LeftOutRecord& r : plan.leftOut) {
    switch (r.reason) {
      case LeftOutReason::NoSlot:
        lines.push_back(quotedName(r.name) + ": no record left of the " + std::to_string(MAXRECS));
        break;
      case LeftOutReason::TextTooLong:
        lines.push_back(quotedName(r.name) + ": its text is " + std::to_string(r.excess) +
                        " bytes longer than a record of " + std::to_string(len / 1000) + "k holds");
        break;
      case LeftOutReason::NameTooLong:
        lines.push_back(quotedName(r.name) + ": its name takes more than " + std::to_string(MAXNAMELEN) +
                        " bytes in " + fileName(module));
        break;
    }
  }
  bool one = plan.leftOut.size() == 1;
  std::string text = std::to_string(plan.leftOut.size()) + (one ? " record" : " records") +
                     " of the conflict copy " + (one ? "does" : "do") + " not fit " + fileName(module) + ":" +
                     someOf(lines) +
                     "\n\nMerge the other records and leave these out? They stay in the copy, which is kept.";
  return tell(owner, text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == MBID_YES;
}

void tellMerged(HWND owner, const MergePlan& plan, const std::string& module, const std::string& aside) {
  int added = static_cast<int>(plan.added.size());
  std::string text = std::to_string(added) + (added == 1 ? " record" : " records") +
                     " of the conflict copy " + (added == 1 ? "was" : "were") + " added to " +
                     fileName(module) + "; it now holds " + std::to_string(plan.recordsAfter()) + " records.";
  if (!aside.empty())
    text += " The copy is kept as " + quotedName(fileName(aside)) + ".";
  else
    text += " The copy could NOT be renamed, so it will be offered again (merging it again adds nothing).";
  tell(owner, text, MB_OK | (aside.empty() ? MB_ICONEXCLAMATION : MB_INFORMATION));
}

bool askToMerge(HWND owner, const std::string& module, const std::string& copy, SyncTool tool) {
  std::string m = fileName(module);
  std::string text =
      std::string(syncToolName(tool)) + " left a conflict copy of " + m +
      " beside it: " + quotedName(fileName(copy)) +
      ". A sync tool makes one when two computers changed the data file at the same time; it may "
      "hold records that " +
      m + " lacks.\n\nMerge its records into " + m +
      "? Records the same in both are kept once; where a name has different texts, both are "
      "kept, the copy's as \"NAME (2)\". The copy is then renamed to end in \".merged\"; it is "
      "never deleted.";
  return tell(owner, text, MB_YESNO | MB_ICONQUESTION) == MBID_YES;
}

}  // namespace

bool mergeConflictCopy(HWND owner, const std::string& module, const std::string& copy) {
  auto target = std::make_unique<Module>();
  target->datFile = module;
  target->encoding = moduleEncoding(module.c_str());
  auto plan = std::make_unique<MergePlan>();
  // A sync tool's copy of a module is in the module's encoding.
  for (int attempt = 0;; ++attempt) {
    MergeRead read = planMerge(*target, copy, target->encoding, plan.get());
    if (read != MergeRead::Planned) {
      cannotMerge(owner, copy, whyNotRead(read, module));
      return false;
    }
    if (!plan->unstorable.empty()) {
      cannotMerge(owner, copy, unstorableText(*plan, module, target->encoding));
      return false;
    }
    if (!plan->leftOut.empty() && !agreeToLeaveOut(owner, *plan, module, target->FIXEDLEN)) return false;
    if (applyMerge(*target, *plan)) break;
    // Another program changed the module since it was read: plan again.
    if (target->refusal != ChangeRefusal::IndexChanged || attempt == 3) {
      fileErrorMsg(owner, FileAccess::Write,
                   target->refusal == ChangeRefusal::IndexChanged ? ChangeRefusal::Failed : target->refusal);
      return false;
    }
  }
  tellMerged(owner, *plan, module, setAsideConflictCopy(copy));
  return !plan->added.empty();
}

bool offerConflictCopies(HWND owner, std::set<std::string>* offered) {
  bool merged = false;
  for (const std::string& module : modulesInUse()) {
    for (const std::string& copy : findConflictCopies(module)) {
      if (!offered->insert(copy).second) continue;
      std::optional<SyncTool> tool = conflictCopyOf(fileName(copy), fileName(module));
      if (tool && askToMerge(owner, module, copy, *tool))
        merged = mergeConflictCopy(owner, module, copy) || merged;
    }
  }
  return merged;
}

bool refuseConflictCopy(HWND owner, const char* path) {
  std::string module = conflictCopyOwner(path);
  if (module.empty()) return false;
  std::string text = quotedName(fileName(path)) + " is a conflict copy of " + fileName(module) +
                     " that a sync tool left beside it, not a data file of its own. Put " + fileName(module) +
                     " on the list: Quillet then offers to merge the copy into it.";
  WinMessageBox(HWND_DESKTOP, owner, text.c_str(), kTitle, 0, MB_OK | MB_ICONEXCLAMATION);
  return true;
}
