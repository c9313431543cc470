#include "app/demo.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "store/fixed_string.h"
#include "store/module_list.h"
#include "store/record_changes.h"
#include "store/record_store.h"

namespace {

struct Sample {
  const char* name;
  const char* text;
};

const Sample HOUSEHOLD[] = {
    {"Shopping list",
     "Saturday market:\r\n- 2 kg potatoes\r\n- leeks, carrots, parsley\r\n- 6 eggs (free range)\r\n"
     "- sourdough loaf\r\n\r\nSupermarket:\r\n- washing-up liquid\r\n- coffee beans, medium roast\r\n"
     "- oat milk x2\r\n- batteries AA for the smoke alarm"},
    {"Lasagne recipe",
     "Serves 4. Oven 180 C.\r\n\r\nRagu: fry 1 onion, 1 carrot and 1 celery stick, finely chopped, "
     "in olive oil for 10 minutes. Add 500 g minced beef and brown it. Add a glass of red wine, "
     "let it bubble away, then 400 g chopped tomatoes and a spoon of tomato paste. Simmer 45 "
     "minutes.\r\n\r\nBechamel: 50 g butter, 50 g flour, 600 ml milk, nutmeg, salt.\r\n\r\n"
     "Layer ragu, pasta sheets and bechamel three times, finish with bechamel and parmesan. "
     "Bake 40 minutes and let it rest 10 minutes before cutting."},
    {"Garden plan",
     "Spring jobs:\r\n1. Prune the apple tree before the buds open.\r\n2. Sow broad beans and peas "
     "along the fence.\r\n3. Move the rhubarb to the sunny corner.\r\n4. Repair the water butt "
     "tap.\r\n\r\nIdeas: a small herb bed by the kitchen door (thyme, chives, mint in a pot)."},
    {"Book notes - The Name of the Rose",
     "Umberto Eco, 1980.\r\n\r\nA detective story in a 14th-century abbey: William of Baskerville "
     "and the novice Adso investigate deaths connected with the library. The library itself is a "
     "labyrinth, and the book is as much about reading and interpretation as about the murders.\r\n"
     "\r\nFavourite line: \"Books are not made to be believed, but to be subjected to inquiry.\""},
    {"Gift ideas",
     "Mum: the gardening gloves she liked at the fair, or a subscription to the nature magazine.\r\n"
     "Tom: board game (Carcassonne?), climbing chalk bag.\r\nLisa: a good fountain pen and ink."},
    {"Emergency numbers",
     "Plumber (Kowalski & Sons): 0161 555 0142\r\nElectrician: 0161 555 0198\r\nVet: 0161 555 0110, "
     "open Sat mornings\r\nNeighbour with the spare key: Mrs. Ahmed, no. 14"},
};

const Sample WORK[] = {
    {"Meeting notes 12 March",
     "Present: Anna, Ben, Chris, Dana.\r\n\r\n1. Release date moved to the 28th; Ben to tell "
     "the customers.\r\n2. Test server runs out of disk space every week - Chris will add a "
     "clean-up job.\r\n3. New starter on Monday: Dana prepares an account and a desk.\r\n\r\n"
     "Next meeting: 19 March, 10:00, room 2."},
    {"Project to-dos",
     "- Finish the import of the old customer list\r\n- Review Anna's change to the invoice "
     "layout\r\n- Write the release notes\r\n- Ask IT about the VPN certificate (expires in May)"},
    {"Book notes - The Mythical Man-Month",
     "Frederick P. Brooks, 1975.\r\n\r\n- Adding people to a late project makes it later.\r\n"
     "- Plan to throw one away; you will anyhow.\r\n- Conceptual integrity is the most important "
     "consideration in system design.\r\n- The second system is the most dangerous one."},
    {"Conference travel",
     "Train to Leeds, Tue 7:42 from Piccadilly, seat 34 coach C.\r\nHotel: Park Inn, booking "
     "ref 58213, breakfast included.\r\nTalk on Wed at 14:30 - bring the adapter for the "
     "projector."},
    {"Interview questions",
     "1. Tell us about a bug you were proud to find.\r\n2. How would you explain our product to "
     "a new customer?\r\n3. What do you do when a deadline cannot be met?"},
    {"Expense report March",
     "Train tickets 48.50\r\nHotel 2 nights 190.00\r\nLunch with the Smith & Co team 36.20\r\n"
     "Total 274.70 - receipts in the blue folder."},
};

// Writes one sample module of record length len through the store.
template <std::size_t N>
int writeSample(const std::string& path, unsigned len, const Sample (&samples)[N]) {
  if (!createModule(path.c_str(), len)) return 0;
  auto m = std::make_unique<Module>();
  if (readModuleIndex(path.c_str(), m.get()) != IndexRead::Loaded) return 0;
  auto rec = std::make_unique<DATA>();
  for (std::size_t i = 0; i < N; ++i) {
    int n = static_cast<int>(i);
    std::memset(rec.get(), 0, sizeof(DATA));
    rec->indx = static_cast<int16_t>(n);
    copyString(rec->noteName, samples[i].name);
    copyString(rec->noteText, len, samples[i].text);
    if (!appendRecord(*m, n, static_cast<int16_t>(n), *rec)) return 0;
  }
  return 1;
}

}  // namespace

int makeDemo(const char* dir) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(dir, ec);
  if (ec) return 0;
  std::filesystem::create_directories(folder, ec);
  if (ec) return 0;

  std::string ext(fixedView(EXTENTION));
  std::string household = (folder / ("Household" + ext)).string();
  std::string work = (folder / ("Work" + ext)).string();
  int ok = household.size() < PATHLEN && work.size() < PATHLEN && writeSample(household, 30000, HOUSEHOLD) &&
           writeSample(work, 4000, WORK);
  if (ok) {
    auto list = std::make_unique<DATAMOD[]>(MAXMODS);
    std::memset(list.get(), 0, QNBFILESIZE);
    copyString(list[0].noteText, household);
    copyString(list[1].noteText, work);
    ok = writeQNBFile((folder / QNBFILENAME).string(), list.get());
  }
  return ok ? 1 : 0;
}
