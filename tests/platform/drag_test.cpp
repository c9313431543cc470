// The drag manager: rendering and type lists, drag information and string
// handles, a person's drag between the program's windows and out of the
// program, and files dropped from another program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "layer_test_support.h"
#include "platform/display/headless/headless_driver.h"
#include "platform/display/input.h"
#include "platform/display/view.h"
#include "platform/drag/drag_internal.h"
#include "tests/platform/sys_test_support.h"

using namespace testing_pm;
using pm::detail::RenderPair;

namespace {

// Each case gives a list in one of two spellings. Angle brackets name a single pair; two groups
// joined by x give every mechanism with every format, so "(DRM_OS2FILE)x(DRF_TEXT,DRF_UNKNOWN)"
// makes 1 times 2 pairs, in the order written. Blanks and a capital X are accepted. An empty text,
// a missing bracket, a trailing comma, an empty group or a missing comma between elements makes
// the whole list invalid, even when a valid element comes before the error.
TEST(DragLists, RenderingMechanismAndFormatListsParseIntoTheirPairs) {
  struct Case {
    const char* rmf;
    bool valid;
    std::vector<RenderPair> pairs;
  };
  const std::vector<Case> cases = {
      {"<DRM_OS2FILE,DRF_UNKNOWN>", true, {{"DRM_OS2FILE", "DRF_UNKNOWN"}}},
      {"(DRM_OS2FILE)x(DRF_TEXT,DRF_UNKNOWN)",
       true,
       {{"DRM_OS2FILE", "DRF_TEXT"}, {"DRM_OS2FILE", "DRF_UNKNOWN"}}},
      {"(DRM_OS2FILE,DRM_PRINT)x(DRF_TEXT)", true, {{"DRM_OS2FILE", "DRF_TEXT"}, {"DRM_PRINT", "DRF_TEXT"}}},
      {" < DRM_OS2FILE , DRF_TEXT > , ( DRM_PRINT ) X ( DRF_UNKNOWN ) ",
       true,
       {{"DRM_OS2FILE", "DRF_TEXT"}, {"DRM_PRINT", "DRF_UNKNOWN"}}},
      {"<DRM_OS2FILE,DRF_TEXT>,<DRM_DISCARD,DRF_UNKNOWN>",
       true,
       {{"DRM_OS2FILE", "DRF_TEXT"}, {"DRM_DISCARD", "DRF_UNKNOWN"}}},
      {"", false, {}},
      {"DRM_OS2FILE", false, {}},
      {"<DRM_OS2FILE>", false, {}},
      {"<DRM_OS2FILE,DRF_TEXT", false, {}},
      {"<DRM_OS2FILE,DRF_TEXT>,", false, {}},
      {"(DRM_OS2FILE)(DRF_TEXT)", false, {}},
      {"(DRM_OS2FILE,)x(DRF_TEXT)", false, {}},
      {"(DRM_OS2FILE)x()", false, {}},
      {"<DRM_OS2FILE,DRF_TEXT> <DRM_PRINT,DRF_TEXT>", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rmf);
    // The list starts with a stale pair, so a parse that appends to old contents, or that fails
    // without emptying the list, is noticed.
    std::vector<RenderPair> pairs{{"stale", "stale"}};
    EXPECT_EQ(pm::detail::parseRmf(c.rmf, &pairs), c.valid);
    EXPECT_EQ(pairs, c.pairs);
  }
}

// Fields other than the two handles stay zero. Tests that need an item id or names set them
// afterwards.
DRAGITEM itemWith(PCSZ type, PCSZ rmf) {
  DRAGITEM item{};
  item.hstrType = DrgAddStrHandle(type);
  item.hstrRMF = DrgAddStrHandle(rmf);
  return item;
}

TEST(DragLists, AnItemIsVerifiedAgainstItsTypesAndRenderings) {
  // The first type in the list is the true type. DrgVerifyTrueType therefore matches only "Plain
  // Text", while DrgVerifyType also finds "Unknown" further on.
  DRAGITEM item = itemWith("Plain Text, Unknown", "(DRM_OS2FILE)x(DRF_TEXT,DRF_UNKNOWN)");
  EXPECT_TRUE(DrgVerifyTrueType(&item, DRT_TEXT));
  EXPECT_FALSE(DrgVerifyTrueType(&item, DRT_UNKNOWN));
  EXPECT_TRUE(DrgVerifyType(&item, DRT_UNKNOWN));
  EXPECT_FALSE(DrgVerifyType(&item, DRT_EXE));

  struct Case {
    PCSZ mechanism;
    PCSZ format;
    BOOL offered;
  };
  // A null mechanism or format stands for any, so {nullptr, DRF_UNKNOWN} asks whether some
  // mechanism offers that format. The names must match in case: "drm_os2file" is not offered
  // although DRM_OS2FILE is.
  const Case cases[] = {
      {DRM_OS2FILE, nullptr, TRUE},    {DRM_OS2FILE, DRF_TEXT, TRUE}, {DRM_OS2FILE, DRF_UNKNOWN, TRUE},
      {nullptr, DRF_UNKNOWN, TRUE},    {"DRM_PRINT", nullptr, FALSE}, {DRM_OS2FILE, "DRF_BITMAP", FALSE},
      {"drm_os2file", nullptr, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mechanism ? c.mechanism : "(any)") + " " + (c.format ? c.format : "(any)"));
    EXPECT_EQ(DrgVerifyRMF(&item, c.mechanism, c.format), c.offered);
  }
  // The mechanism is named in this text, but without brackets the list does not parse, so nothing
  // in it counts as offered.
  DRAGITEM broken = itemWith(DRT_TEXT, "DRM_OS2FILE,DRF_TEXT");
  EXPECT_FALSE(DrgVerifyRMF(&broken, DRM_OS2FILE, nullptr));
  // Both handles are zero here. A check against them must answer FALSE, as for a list that lacks
  // the name.
  DRAGITEM nothing{};
  EXPECT_FALSE(DrgVerifyTrueType(&nothing, DRT_TEXT));
  EXPECT_FALSE(DrgVerifyRMF(&nothing, DRM_OS2FILE, nullptr));
}

TEST(DragInformation, StringHandlesAreSharedCountedAndCopiedWithinBounds) {
  // Adding the same text twice gives the same handle with two uses, so it takes two deletions
  // before the text is gone.
  HSTR a = DrgAddStrHandle("Shopping list");
  HSTR b = DrgAddStrHandle("Shopping list");
  HSTR other = DrgAddStrHandle("Other");
  EXPECT_NE(a, 0u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, other);
  // Nine bytes hold eight characters and the terminator. The 13 characters of "Shopping list" are
  // cut to "Shopping", and the call returns the 8 it copied, not the full length.
  char buffer[9];
  EXPECT_EQ(DrgQueryStrName(a, sizeof buffer, buffer), 8u);
  EXPECT_STREQ(buffer, "Shopping");
  EXPECT_EQ(DrgQueryStrNameLen(a), 13u);
  EXPECT_TRUE(DrgDeleteStrHandle(a));
  EXPECT_EQ(DrgQueryStrNameLen(b), 13u);  // one use is left
  EXPECT_TRUE(DrgDeleteStrHandle(b));
  EXPECT_EQ(DrgQueryStrNameLen(a), 0u);
  // The buffer still holds "Shopping" from the earlier call. A dead handle must empty it as well
  // as return 0, or a caller that ignores the result would read the old name.
  EXPECT_EQ(DrgQueryStrName(a, sizeof buffer, buffer), 0u);
  EXPECT_STREQ(buffer, "");
  EXPECT_FALSE(DrgDeleteStrHandle(a));
  EXPECT_EQ(DrgAddStrHandle(nullptr), 0u);
}

TEST(DragInformation, TheSourceAndEveryAccessFreeTheirShareOnce) {
  // The allocation gives the source the first share. Each DrgAccessDraginfo adds one and each
  // DrgFreeDraginfo takes one away; the items live until the last share is given back.
  PDRAGINFO info = DrgAllocDraginfo(2);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->cditem, 2);
  EXPECT_EQ(DrgQueryDragitemCount(info), 2u);
  DRAGITEM item = itemWith(DRT_TEXT, "<DRM_OS2FILE,DRF_TEXT>");
  item.ulItemID = 100;
  // With two items the valid indexes are 0 and 1, so index 2 is refused. The size is checked too:
  // one byte less than a DRAGITEM fails even though index 0 is valid.
  EXPECT_TRUE(DrgSetDragitem(info, &item, sizeof item, 1));
  EXPECT_FALSE(DrgSetDragitem(info, &item, sizeof item, 2));
  EXPECT_FALSE(DrgSetDragitem(info, &item, sizeof item - 1, 0));
  ASSERT_NE(DrgQueryDragitemPtr(info, 1), nullptr);
  EXPECT_EQ(DrgQueryDragitemPtr(info, 1)->ulItemID, 100u);
  EXPECT_EQ(DrgQueryDragitemPtr(info, 2), nullptr);
  DRAGITEM copy{};
  EXPECT_TRUE(DrgQueryDragitem(info, sizeof copy, &copy, 1));
  EXPECT_EQ(copy.hstrRMF, item.hstrRMF);

  EXPECT_TRUE(DrgAccessDraginfo(info));  // a target
  EXPECT_TRUE(DrgFreeDraginfo(info));    // ... lets go
  EXPECT_EQ(DrgQueryDragitemCount(info), 2u);
  EXPECT_TRUE(DrgFreeDraginfo(info));  // the source lets go: gone
  // From here on the pointer is dead. The calls must recognise that and answer zero, null or
  // FALSE, and neither a new access nor another free may succeed.
  EXPECT_EQ(DrgQueryDragitemCount(info), 0u);
  EXPECT_EQ(DrgQueryDragitemPtr(info, 0), nullptr);
  EXPECT_FALSE(DrgAccessDraginfo(info));
  EXPECT_FALSE(DrgFreeDraginfo(info));
  EXPECT_EQ(DrgAllocDraginfo(0), nullptr);
}

// ------------------------------------------------------------ drag windows

// What a target window of the tests does with a drag, and what it saw.
struct TargetBehaviour {
  bool accept = false;             // answers DOR_DROP to DM_DRAGOVER
  bool endConversation = false;    // sends DM_ENDCONVERSATION after the drop
  std::vector<std::string> items;  // "type|container|source|rmf ok" per item at DM_DROP
  // Taken from hwndSource at DM_DROP. It stays zero when no window of the program started the
  // drag, as with files from outside.
  HWND dragSource = 0;
  // The address from the last DM_DRAGOVER, kept after the target gave back its share. Tests use it
  // only to ask for the item count, which must be 0 once the drag is over; its fields must not be
  // read.
  PDRAGINFO info = nullptr;
};
// A window procedure is a plain function and cannot reach the fixture, so it finds the map through
// this pointer. SetUp sets it and TearDown clears it; while it is null, or a window has no entry,
// messages get the default handling.
std::map<HWND, TargetBehaviour>* behaviours = nullptr;

TargetBehaviour behaviour(bool accept, bool endConversation) {
  TargetBehaviour b;
  b.accept = accept;
  b.endConversation = endConversation;
  return b;
}

// Builds one text per item that a test can compare whole, such as "Plain
// Text|/tmp/TMPDIR/|Shopping|file". The last part is "file" if DRM_OS2FILE is offered with any
// format. Names that do not fit the buffers are cut, so a path of 260 characters or more would not
// compare equal.
std::string describeItem(PDRAGITEM item) {
  char type[64], container[260], source[260];
  DrgQueryStrName(item->hstrType, sizeof type, type);
  DrgQueryStrName(item->hstrContainerName, sizeof container, container);
  DrgQueryStrName(item->hstrSourceName, sizeof source, source);
  return std::string(type) + "|" + container + "|" + source + "|" +
         (DrgVerifyRMF(item, DRM_OS2FILE, nullptr) ? "file" : "no file");
}

// Takes a share before reading the information and gives it back before answering, so that no
// message leaves a share behind. The answer packs the indicator in the low half and the operation
// in the high half; a target that accepts still refuses two items.
MRESULT handleDragOver(TargetBehaviour& b, PDRAGINFO info) {
  if (!DrgAccessDraginfo(info)) return nullptr;
  b.info = info;
  // Like the program's targets: one file only.
  bool one = DrgQueryDragitemCount(info) == 1;
  // The count was read before this line because the information may not be touched once the share
  // is returned.
  DrgFreeDraginfo(info);
  if (!b.accept || !one) return MRFROM2SHORT(DOR_NODROP, 0);
  return MRFROM2SHORT(DOR_DROP, DO_COPY);
}

// Holds its own share from the first read to the last. That matters because ending the
// conversation makes the source free its share while this function is still running.
MRESULT handleDrop(TargetBehaviour& b, PDRAGINFO info) {
  if (!DrgAccessDraginfo(info)) return nullptr;
  b.dragSource = info->hwndSource;
  for (ULONG i = 0; i < DrgQueryDragitemCount(info); ++i)
    b.items.push_back(describeItem(DrgQueryDragitemPtr(info, i)));
  PDRAGITEM item = DrgQueryDragitemPtr(info, 0);
  // An item without a window has nobody to tell. Otherwise the item id goes back to the source,
  // 100 for the item of recordDrag, and sourceProc frees the drag information in answer.
  if (b.endConversation && item->hwndItem)
    DrgSendTransferMsg(item->hwndItem, DM_ENDCONVERSATION, MPFROMLONG(item->ulItemID),
                       MPFROMLONG(DMFL_TARGETSUCCESSFUL));
  // This comes after the message to the source: with the share returned, neither info nor item may
  // be used.
  DrgFreeDraginfo(info);
  return nullptr;
}

// Only DM_DRAGOVER and DM_DROP are answered here; DM_DRAGLEAVE goes to the default handling and is
// seen by the recorder alone. Without a map the iterator is an empty one, and the test of
// behaviours before it keeps it from being compared.
MRESULT dragWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  auto it = behaviours ? behaviours->find(hwnd) : std::map<HWND, TargetBehaviour>::iterator{};
  if (behaviours && it != behaviours->end()) {
    PDRAGINFO info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
    if (msg == DM_DRAGOVER) return handleDragOver(it->second, info);
    if (msg == DM_DROP) return handleDrop(it->second, info);
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The source's part: frees its drag information at the end of the
// conversation, as the program's sources do.
PDRAGINFO sourceInfo = nullptr;
// The pointer is cleared together with the free, so a second DM_ENDCONVERSATION falls through to
// the default handling and does not free the same information twice.
MRESULT sourceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == DM_ENDCONVERSATION && sourceInfo) {
    DrgFreeDraginfo(sourceInfo);
    sourceInfo = nullptr;
    return nullptr;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Gives each test one source window and two targets, one that accepts a drop and one that refuses.
// They are 80 wide and placed at 0, 100 and 200, so they do not overlap.
class Drags : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pointer is set before the windows exist. Messages sent during their creation find no
    // entry in the map and take the default path.
    behaviours = &behaviours_;
    WinRegisterClass(0, "DragTestWindow", dragWindowProc, 0, 0);
    WinRegisterClass(0, "DragTestSource", sourceProc, 0, 0);
    source_ = make("DragTestSource", 0);
    accepting_ = make("DragTestWindow", 100);
    refusing_ = make("DragTestWindow", 200);
    behaviours_[accepting_] = behaviour(true, true);
    behaviours_[refusing_] = behaviour(false, false);
    pm::headlessDriver().clearRecords();
    // The driver outlives a test, so both its records and its answer to a drag out of the program
    // are put back to a known state.
    pm::headlessDriver().setDragOutAccepted(false);
  }
  void TearDown() override {
    for (HWND h : {source_, accepting_, refusing_}) WinDestroyWindow(h);
    // The map is a member and dies with the fixture, so the pointer must not outlive it. It is
    // cleared after the windows are destroyed.
    behaviours = nullptr;
  }

  HWND make(PCSZ cls, LONG x) {
    return WinCreateWindow(HWND_DESKTOP, cls, "", WS_VISIBLE, x, 0, 80, 60, 0, HWND_TOP, 1, nullptr, nullptr);
  }

  // The program's drag item: a record rendered as a file in "/tmp/TMPDIR/".
  PDRAGINFO recordDrag() {
    // The caller receives the source's one share and must see that it is freed, either through
    // sourceProc or by hand. Container and source name together form the path of the file,
    // "/tmp/TMPDIR/Shopping".
    PDRAGINFO info = DrgAllocDraginfo(1);
    DRAGITEM item{};
    item.hwndItem = source_;
    item.ulItemID = 100;
    item.hstrType = DrgAddStrHandle(DRT_TEXT);
    item.hstrRMF = DrgAddStrHandle("(DRM_OS2FILE)x(DRF_TEXT,DRF_UNKNOWN)");
    item.hstrContainerName = DrgAddStrHandle("/tmp/TMPDIR/");
    item.hstrSourceName = DrgAddStrHandle("Shopping");
    item.hstrTargetName = DrgAddStrHandle("Shopping");
    item.fsControl = DC_REMOVEABLEMEDIA;
    item.fsSupportedOps = DO_COPYABLE;
    EXPECT_TRUE(DrgSetDragitem(info, &item, sizeof item, 0));
    info->hwndSource = source_;
    return info;
  }

  QueueScope queue_;
  std::map<HWND, TargetBehaviour> behaviours_;
  HWND source_ = 0, accepting_ = 0, refusing_ = 0;
};

// DrgDrag returns only when the drag has ended, so the steps of a case are carried out by Person
// while the call runs. Each case then compares three things: what DrgDrag returned, the messages
// the windows received in order, and whether the drag information is gone.
TEST_F(Drags, APersonCarriesADragOverTheProgramsWindowsAndEndsIt) {
  enum Step { OverAccepting, OverRefusing, DropAccepting, DropRefusing, Outside, Cancel, Escape };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    bool outsideTakesIt;
    const char* result;  // "accepting", "desktop" or "none"
    std::vector<Expect> trace;
  };
  // The drag information lies at a new address for each case and the pointer position is of no
  // interest, so those parameters are not compared.
  const ULONG any = Expect::kAny;
  const std::vector<Case> cases = {
      {"a drop on a window that accepts",
       {OverAccepting, DropAccepting},
       false,
       "accepting",
       {{"accepting", DM_DRAGOVER, any, any, 0},
        {"accepting", DM_DROP, any, 0, 0},
        {"source", DM_ENDCONVERSATION, 100, DMFL_TARGETSUCCESSFUL, 0}}},
      {"a drop on a window that refuses",
       {OverRefusing, DropRefusing},
       false,
       "none",
       {{"refusing", DM_DRAGOVER, any, any, 0}, {"refusing", DM_DRAGLEAVE, any, 0, 0}}},
      {"a drop straight onto a window is offered first",
       {DropAccepting},
       false,
       "accepting",
       {{"accepting", DM_DRAGOVER, any, any, 0},
        {"accepting", DM_DROP, any, 0, 0},
        {"source", DM_ENDCONVERSATION, 100, DMFL_TARGETSUCCESSFUL, 0}}},
      {"moving on leaves the first window; cancel leaves the last",
       {OverRefusing, OverAccepting, Cancel},
       false,
       "none",
       {{"refusing", DM_DRAGOVER, any, any, 0},
        {"refusing", DM_DRAGLEAVE, any, 0, 0},
        {"accepting", DM_DRAGOVER, any, any, 0},
        {"accepting", DM_DRAGLEAVE, any, 0, 0}}},
      {"Escape cancels",
       {OverAccepting, Escape},
       false,
       "none",
       {{"accepting", DM_DRAGOVER, any, any, 0}, {"accepting", DM_DRAGLEAVE, any, 0, 0}}},
      {"another program takes the file",
       {OverAccepting, Outside},
       true,
       "desktop",
       {{"accepting", DM_DRAGOVER, any, any, 0},
        {"accepting", DM_DRAGLEAVE, any, 0, 0},
        {"source", DM_ENDCONVERSATION, 100, DMFL_TARGETSUCCESSFUL, 1}}},
      {"no other program takes it", {Outside}, false, "none", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder r;
    // Other messages, such as those of the focus change below, would break the comparison with the
    // expected trace.
    r.only({DM_DRAGOVER, DM_DRAGLEAVE, DM_DROP, DM_ENDCONVERSATION});
    r.watch(source_, "source");
    r.watch(accepting_, "accepting");
    r.watch(refusing_, "refusing");
    pm::headlessDriver().clearRecords();
    pm::headlessDriver().setDragOutAccepted(c.outsideTakesIt);
    WinSetFocus(HWND_DESKTOP, source_);
    sourceInfo = recordDrag();
    // sourceProc clears sourceInfo when the conversation ends. This copy keeps the address for the
    // check after the drag.
    PDRAGINFO info = sourceInfo;
    HWND accepting = accepting_, refusing = refusing_;
    {
      Person person([&] {
        // Shows that the steps really run inside DrgDrag, not before it starts or after it
        // returns.
        ASSERT_TRUE(pm::dragInProgress());
        for (Step s : c.steps) {
          bool accepted = false;
          switch (s) {
            case OverAccepting:
              // The return value says that a drag took the input; accepted says what the target
              // answered. A refusing window therefore gives TRUE with accepted left FALSE, and a
              // drop on it also returns TRUE.
              EXPECT_TRUE(pm::inputDragOver(accepting, &accepted));
              EXPECT_TRUE(accepted);
              break;
            case OverRefusing:
              EXPECT_TRUE(pm::inputDragOver(refusing, &accepted));
              EXPECT_FALSE(accepted);
              break;
            case DropAccepting:
              EXPECT_TRUE(pm::inputDragDrop(accepting));
              break;
            case DropRefusing:
              EXPECT_TRUE(pm::inputDragDrop(refusing));
              break;
            case Outside:
              EXPECT_TRUE(pm::inputDragOutside());
              break;
            case Cancel:
              EXPECT_TRUE(pm::inputDragCancel());
              break;
            case Escape:
              // Escape arrives as an ordinary key press and not through a drag call, which shows
              // that the running drag takes the keyboard as well.
              EXPECT_TRUE(pm::inputKey(0, pm::keyChar(27), pm::virtualKey(VK_ESC)));
              break;
          }
        }
      });
      // The result is the window that took the drop, HWND_DESKTOP when another program took the
      // file, and 0 when nobody did.
      HWND result = DrgDrag(source_, info, nullptr, 0, VK_ENDDRAG, nullptr);
      std::string got = result == accepting_     ? "accepting"
                        : result == HWND_DESKTOP ? "desktop"
                        : result == 0            ? "none"
                                                 : "another window";
      EXPECT_EQ(got, c.result);
    }
    // Messages still waiting in the queue are delivered first, so that the trace is complete and
    // the source has ended its conversation.
    pump();
    EXPECT_FALSE(pm::dragInProgress());
    EXPECT_TRACE(r, c.trace);
    // Without a drop no DM_ENDCONVERSATION comes, so the source's share is still held and must be
    // freed here. In the other cases sourceProc has already done it and sourceInfo is null.
    if (std::string(c.result) == "none") DrgFreeDraginfo(sourceInfo);
    EXPECT_EQ(DrgQueryDragitemCount(info), 0u) << "the drag information outlived its drag";
    if (c.outsideTakesIt) {
      // One drag out of the program makes one offer with one file, and its path is the container
      // and source name joined without anything between them.
      auto offers = pm::headlessDriver().dragOuts();
      ASSERT_EQ(offers.size(), 1u);
      ASSERT_EQ(offers[0].size(), 1u);
      EXPECT_EQ(offers[0][0].path, "/tmp/TMPDIR/Shopping");
    }
  }
  // These checks read what the whole loop left behind. The first item comes from the first case.
  // The last answer comes from the case in which another program takes the file, since the final
  // case passes over no window.
  EXPECT_EQ(behaviours_[accepting_].dragSource, source_);
  EXPECT_EQ(behaviours_[accepting_].items.front(), "Plain Text|/tmp/TMPDIR/|Shopping|file");
  pm::DragOverAnswer last = pm::lastDragOverAnswer();
  EXPECT_EQ(last.target, accepting_);
  EXPECT_EQ(last.indicator, DOR_DROP);
  EXPECT_EQ(last.operation, DO_COPY);
}

// With no drag running, each drag input must return FALSE. The reason is optional: the first call
// asks for it, the later ones pass nothing.
TEST_F(Drags, InputWithoutADragIsRefusedAndADragNeedsAWindowOfItsThread) {
  std::string why;
  EXPECT_FALSE(pm::dragInProgress());
  EXPECT_FALSE(pm::inputDragOver(accepting_, nullptr, &why));
  EXPECT_EQ(why, "no drag runs");
  EXPECT_FALSE(pm::inputDragDrop(accepting_));
  EXPECT_FALSE(pm::inputDragOutside());
  EXPECT_FALSE(pm::inputDragCancel());
  PDRAGINFO info = recordDrag();
  // A failed start returns 0 and leaves the share with the caller: the information still has its
  // one item afterwards and is freed here.
  EXPECT_EQ(DrgDrag(HWND_DESKTOP, info, nullptr, 0, VK_ENDDRAG, nullptr), 0u);
  EXPECT_EQ(DrgDrag(source_, nullptr, nullptr, 0, VK_ENDDRAG, nullptr), 0u);
  EXPECT_EQ(DrgQueryDragitemCount(info), 1u);
  DrgFreeDraginfo(info);
}

// ------------------------------------------------------ files from outside

TEST_F(Drags, FilesDroppedFromAnotherProgramAreOfferedAsFileItems) {
  test::TempDir dir;
  test::writeFile(dir / "notes.txt", "Buy milk\n");
  test::writeFile(dir / "run.sh", "#!/bin/sh\n");
  chmod((dir / "run.sh").c_str(), 0755);
  // The length is given because the contents include zero bytes. Built from the literal alone, the
  // string would end after four bytes instead of six.
  test::writeFile(dir / "image.bin", std::string("\x89PNG\0\0", 6));
  // Container names end with a slash, so that the file name can be put directly behind them.
  const std::string container = dir.path() + "/";
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::vector<Expect> trace;
    std::vector<std::string> items;  // as the target saw them at DM_DROP
  };
  const ULONG any = Expect::kAny;
  const std::vector<Case> cases = {
      {"one text file",
       {dir / "notes.txt"},
       {{"accepting", DM_DRAGOVER, any, any, 0}, {"accepting", DM_DROP, any, 0, 0}},
       {"Plain Text|" + container + "|notes.txt|file"}},
      {"two files are refused by this target",
       {dir / "notes.txt", dir / "image.bin"},
       {{"accepting", DM_DRAGOVER, any, any, 0}, {"accepting", DM_DRAGLEAVE, any, 0, 0}},
       {}},
      {"a path that names nothing is left out",
       {dir / "missing.txt", dir / "notes.txt"},
       {{"accepting", DM_DRAGOVER, any, any, 0}, {"accepting", DM_DROP, any, 0, 0}},
       {"Plain Text|" + container + "|notes.txt|file"}},
      {"nothing at all is not offered", {dir / "missing.txt"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder r;
    r.only({DM_DRAGOVER, DM_DRAGLEAVE, DM_DROP});
    r.watch(accepting_, "accepting");
    // A fresh entry drops the items and the address left by the case before. The conversation is
    // not ended, since these drags have no source window waiting for it.
    behaviours_[accepting_] = behaviour(true, false);
    // The call succeeds even when none of the paths exists; that case shows only in the empty
    // trace.
    ASSERT_TRUE(pm::inputDropFiles(accepting_, c.files));
    pump();
    EXPECT_TRACE(r, c.trace);
    const TargetBehaviour& b = behaviours_[accepting_];
    EXPECT_EQ(b.items, c.items);
    EXPECT_EQ(b.dragSource, 0u);
    // The address stays null when the target was never asked. Otherwise, after a drop as well as
    // after a refusal, all shares must have been returned.
    if (b.info) {
      EXPECT_EQ(DrgQueryDragitemCount(b.info), 0u) << "the drop's information was kept";
    }
  }

  // The types of the items, read while they are offered.
  static std::vector<std::string> seen;
  // The list is static because the procedure below must convert to a plain function pointer and so
  // cannot capture. It is emptied in case the test runs more than once in a process.
  seen.clear();
  // Stands in for dragWindowProc, so the entry in the map plays no part. It notes all the items
  // while they may be read, and its null answer counts as a refusal, which the last check
  // confirms.
  auto peek = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    if (msg == DM_DRAGOVER) {
      PDRAGINFO info = static_cast<PDRAGINFO>(PVOIDFROMMP(mp1));
      DrgAccessDraginfo(info);
      for (ULONG i = 0; i < DrgQueryDragitemCount(info); ++i)
        seen.push_back(describeItem(DrgQueryDragitemPtr(info, i)));
      DrgFreeDraginfo(info);
      return nullptr;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
  };
  PFNWP old = WinSubclassWindow(refusing_, peek);
  // The third path is the directory itself with a slash at the end. It is offered without that
  // slash: "/a/b/" becomes container "/a/" and name "b", with the type "Unknown".
  ASSERT_TRUE(pm::inputDropFiles(refusing_, {dir / "run.sh", dir / "image.bin", dir.path() + "/"}));
  pump();
  // The old procedure goes back before the checks, so the window is destroyed with the one its
  // class gave it.
  WinSubclassWindow(refusing_, old);
  const std::string parent = std::filesystem::path(dir.path()).parent_path().string() + "/";
  const std::string self = std::filesystem::path(dir.path()).filename().string();
  EXPECT_EQ(seen, (std::vector<std::string>{"Executable|" + container + "|run.sh|file",
                                            "Unknown|" + container + "|image.bin|file",
                                            "Unknown|" + parent + "|" + self + "|file"}));
  EXPECT_EQ(pm::lastDragOverAnswer().target, refusing_);
  EXPECT_EQ(pm::lastDragOverAnswer().indicator, DOR_NODROP);
}

}  // namespace
