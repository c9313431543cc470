// The help library Quillet ships and its help table: the library reads,
// and every panel the help key can show is in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/pm.h"
#include "platform/win/help_library.h"
#include "resources/resources.h"

namespace {

TEST(HelpResources, EveryPanelOfTheHelpTableIsInTheLibrary) {
  std::ifstream in(QUILLET_SOURCE_DIR "/resources/quillet.hlp", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  pm::detail::HelpLibrary library;
  std::string error;
  ASSERT_TRUE(pm::detail::parseHelpLibrary(text.str(), &library, &error)) << error;
  for (const pm::detail::HelpPanel& panel : library.panels)
    EXPECT_FALSE(panel.text.empty()) << "panel " << panel.number << " has no text";

  registerResources();
  const pm::HelpTable* table = pm::findHelpTable(730);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->subTableId, 732u);
  for (USHORT id = 735; id <= 744; ++id) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(std::any_of(table->items.begin(), table->items.end(),
                            [id](const pm::HelpSubItem& i) { return i.id == id && i.panel == id; }));
  }
  for (const pm::HelpSubItem& item : table->items)
    EXPECT_NE(library.find(item.panel), nullptr) << "panel " << item.panel;
  for (const pm::HelpWindowItem& window : table->windows)
    EXPECT_NE(library.find(window.extendedPanel), nullptr)
        << "window " << window.window << ": panel " << window.extendedPanel;
}

}  // namespace
