// Help table 730 and its sub-table 732: the help key shows the panel of the
// window it is pressed in (panels of quillet.hlp).
#include "platform/pm.h"
#include "resources/resources.h"

// The tables as laid out by hand.
// clang-format off
void registerHelpResources() {
  pm::HelpTable table{730, 732, {}, {}};
  for (USHORT id = 735; id <= 744; ++id) table.items.push_back({id, id});
  table.windows = {
      {256, 736},   // the main window
      {101, 757},   // About
      {2, 738},     // Add Record
      {3, 739},     // Edit Record
      {440, 740},   // View Record
      {350, 742},   // save the record to a file
      {80, 743},    // the name of an imported record
      {9, 737},     // record name already exists
      {4, 744},     // Search Records
      {690, 745},   // search results
      {720, 759},   // find as you type
      {6, 746},     // the search view
      {380, 746},   // continue searching record names?
      {5, 746},     // no more matches
      {210, 747},   // Search Current Record
      {230, 748},   // Set Modules
      {11, 748},    // a new module
      {8, 749},     // the target of a copy or move
      {590, 750},   // the record size of a module
      {10, 751},    // the default module
      {680, 751},   // the file locator
      {370, 752},   // save all records to a file
      {1250, 755},  // the data file extension
      {395, 758},   // the text encoding of a module
      {530, 760},   // a record another program changed while it was edited
      {760, 771},   // a record's history
      {761, 771},   // a kept version
      {762, 772},   // the deleted records
      {763, 771},   // the limits of a history
  };
  pm::registerHelpTable(table);
}
// clang-format on
