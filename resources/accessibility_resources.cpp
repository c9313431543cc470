// What a screen reader says of the controls whose own text does not tell
// what they are: the fields named by the label beside them, the lists and
// editors by their purpose, the buttons with a sign for a text by what
// they do.
#include "platform/pm.h"
#include "resources/resources.h"

namespace {

void dialog(ULONG id, std::vector<pm::LabelTemplate> labels,
            std::vector<pm::AccessibleNameTemplate> names) {
  pm::registerDialogAccessibility(pm::DialogAccessibility{id, std::move(labels), std::move(names)});
}

// The record windows: "Record :" names the name field.
void recordWindow(ULONG id, ULONG nameField, ULONG editor, ULONG forward, ULONG backward,
                  std::vector<pm::AccessibleNameTemplate> more = {}) {
  std::vector<pm::AccessibleNameTemplate> names{{editor, "Record text"}};
  if (forward) names.push_back({forward, "Next match"});
  if (backward) names.push_back({backward, "Previous match"});
  names.insert(names.end(), more.begin(), more.end());
  dialog(id, {{388, nameField}}, names);
}

}  // namespace

void registerAccessibilityResources() {
  dialog(256, {}, {{1000, "Records"}, {1007, "Previous module"}, {1008, "Next module"}});
  recordWindow(2, 102, 402, 0, 0);
  recordWindow(3, 501, 502, 509, 518);
  recordWindow(440, 441, 442, 445, 438, {{595, "Previous record"}, {596, "Next record"}});
  recordWindow(6, 901, 902, 907, 909);
  dialog(4, {}, {{701, "Search for"}});
  dialog(210, {}, {{211, "Search for"}});
  dialog(690, {}, {{691, "Search results"}});
  dialog(230, {}, {{235, "Data files used in global searches"}});
  dialog(8, {}, {{664, "Data modules"}});
  dialog(10, {}, {{640, "Default module"}});
  dialog(680, {{DID_FILENAME_TXT, DID_FILENAME_ED}, {DID_DRIVE_TXT, DID_DRIVE_CB},
               {DID_FILTER_TXT, DID_FILTER_CB}, {DID_DIRECTORY_TXT, DID_DIRECTORY_LB},
               {DID_FILES_TXT, DID_FILES_LB}},
         {});
  dialog(1250, {}, {{1251, "File extension"}});
  dialog(11, {{101, 382}, {103, 383}}, {});
  dialog(590, {}, {{591, "Possible sizes in kbytes"}});
  dialog(350, {}, {{351, "File name"}});
  dialog(370, {{102, 371}}, {});
  dialog(9, {{101, 665}}, {});
  dialog(80, {}, {{81, "Record name"}});
}
