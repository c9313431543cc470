// A module's encoding is found once and kept in QUILLET.INI, so that a
// later change of its bytes does not change how it shows; the user's
// choice replaces it.
#include "services/module_encoding.h"

#include <gtest/gtest.h>

#include "../store/module_builder.h"
#include "platform/pm.h"
#include "services/shell_globals.h"

using namespace fixture;

TEST(ModuleEncodingSetting, FoundOnceKeptAndChosen) {
  TempDir dir;
  std::string module = dir.file("OLD.QNB");
  std::string ini = dir.file("QUILLET.INI");
  writeFile(module, buildModule(1000, {{"Caf\x82", "na\x8Bve"}}));
  hini = PrfOpenProfile(0, ini.c_str());
  ASSERT_TRUE(hini);
  forgetModuleEncodings();
  EXPECT_EQ(moduleEncoding(module.c_str()), pm::TextEncoding::Cp850);

  // Rewritten in UTF-8 behind the program's back: the kept choice holds.
  writeFile(module, buildModule(1000, {{"Caf\xC3\xA9", "x"}}));
  forgetModuleEncodings();
  EXPECT_EQ(moduleEncoding(module.c_str()), pm::TextEncoding::Cp850);

  EXPECT_TRUE(setModuleEncoding(module.c_str(), pm::TextEncoding::Cp1252));
  PrfCloseProfile(hini);
  hini = PrfOpenProfile(0, ini.c_str());
  forgetModuleEncodings();
  EXPECT_EQ(moduleEncoding((dir.path() / "." / "OLD.QNB").c_str()), pm::TextEncoding::Cp1252);
  PrfCloseProfile(hini);
  hini = 0;
  forgetModuleEncodings();
}

// What a scan found of a module never seen before is kept as if the
// module had been read for it, in QUILLET.INI once saved; it never
// replaces one known already.
TEST(ModuleEncodingSetting, FoundByAScanKeptUnlessKnown) {
  TempDir dir;
  std::string old = dir.file("OLD.QNB"), chosen = dir.file("CHOSEN.QNB");
  writeFile(old, buildModule(1000, {{"Caf\x82", "na\x8Bve"}}));
  writeFile(chosen, buildModule(1000, {{"Plain", "x"}}));
  hini = PrfOpenProfile(0, dir.file("QUILLET.INI").c_str());
  ASSERT_TRUE(hini);
  forgetModuleEncodings();
  EXPECT_EQ(knownModuleEncoding(old.c_str()), std::nullopt);
  keepFoundEncoding(old.c_str(), pm::TextEncoding::Cp850);
  EXPECT_EQ(knownModuleEncoding(old.c_str()), pm::TextEncoding::Cp850);
  EXPECT_TRUE(setModuleEncoding(chosen.c_str(), pm::TextEncoding::Cp1252));
  keepFoundEncoding(chosen.c_str(), pm::TextEncoding::Utf8);
  EXPECT_EQ(keptModuleEncoding(hini, old.c_str()), std::nullopt);  // not saved yet
  saveFoundEncodings();
  EXPECT_EQ(keptModuleEncoding(hini, old.c_str()), pm::TextEncoding::Cp850);
  // The next run finds both in the settings.
  forgetModuleEncodings();
  EXPECT_EQ(knownModuleEncoding(old.c_str()), pm::TextEncoding::Cp850);
  EXPECT_EQ(moduleEncoding(chosen.c_str()), pm::TextEncoding::Cp1252);
  PrfCloseProfile(hini);
  hini = 0;
  forgetModuleEncodings();
}
