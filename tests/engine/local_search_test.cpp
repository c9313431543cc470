// Where "+" and "-" find the string inside a record: stepping through the
// occurrences both ways, over the selected one, with and without case, up
// to the last character of a full record, and the editor positions of
// texts with CR LF line breaks.
#include "engine/local_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr unsigned kLen = 30000;

TEST(LocalSearch, StepsForwardThroughEachOccurrence) {
  std::string text = "abc XYZ def xyz ghi XyZ";
  SearchNeedle fold("XYZ", CaseRule::Fold);
  std::vector<long> found;
  long from = 0;
  for (;;) {
    LocalFind f = findForward(text, fold, from, kLen);
    if (f.found != LocalFound::Found) {
      EXPECT_EQ(f.found, LocalFound::NotFound);
      break;
    }
    found.push_back(f.offset);
    from = f.offset + 3;  // "+" starts after the selected occurrence
  }
  EXPECT_EQ(found, (std::vector<long>{4, 12, 20}));

  SearchNeedle exact("XYZ", CaseRule::Exact);
  EXPECT_EQ(findForward(text, exact, 5, kLen).found, LocalFound::NotFound);
  // A letter after the third that differs in case counts too.
  SearchNeedle longer("abc XYz", CaseRule::Exact);
  EXPECT_EQ(findForward(text, longer, 0, kLen).found, LocalFound::NotFound);
  EXPECT_EQ(findForward(text, SearchNeedle("abc XYz", CaseRule::Fold), 0, kLen).offset, 0);
}

TEST(LocalSearch, StepsBackwardOverTheSelection) {
  std::string text = "XYZ one XYZ two XYZ";
  SearchNeedle n("XYZ", CaseRule::Exact);
  struct Case {
    long selStart, selEnd;
    LocalFound found;
    long offset;
  };
  const Case cases[] = {
      {16, 19, LocalFound::Found, 8},    // the last one selected: the one before
      {8, 11, LocalFound::Found, 0},     // the middle one selected
      {0, 3, LocalFound::NotFound, -1},  // the first one selected: nothing before
      {19, 19, LocalFound::Found, 16},   // the cursor right after an occurrence
      {18, 18, LocalFound::Found, 8},    // the cursor inside one
      {0, 0, LocalFound::NotFound, -1},  // the cursor at the start
      {0, 19, LocalFound::Found, 16},    // all selected
  };
  for (const Case& c : cases) {
    LocalFind f = findBackward(text, n, c.selStart, c.selEnd);
    EXPECT_EQ(f.found, c.found) << c.selStart << "-" << c.selEnd;
    EXPECT_EQ(f.offset, c.offset) << c.selStart << "-" << c.selEnd;
  }
}

TEST(LocalSearch, FindsTheLastCharactersOfAFullRecord) {
  for (unsigned len : {1000u, 30000u}) {
    std::string text(len - 1, 'a');  // a full record: one byte short of the slot
    text.replace(len - 4, 3, "XYZ");
    SearchNeedle n("xyz", CaseRule::Fold);
    LocalFind f = findForward(text, n, 0, len);
    ASSERT_EQ(f.found, LocalFound::Found);
    EXPECT_EQ(f.offset, static_cast<long>(len - 4));
    // "-" from the end of the text, after End.
    long end = static_cast<long>(text.size());
    f = findBackward(text, n, end, end);
    ASSERT_EQ(f.found, LocalFound::Found);
    EXPECT_EQ(f.offset, static_cast<long>(len - 4));
    // "+" with the last occurrence selected: nothing fits after it.
    EXPECT_EQ(findForward(text, n, end, len).found, LocalFound::BeyondEnd);
    EXPECT_EQ(findForward(text, n, end - 3, len).found, LocalFound::Found);
    EXPECT_EQ(findForward(text, n, end - 2, len).found, LocalFound::BeyondEnd);
  }
  // In a short record the end of the text is only "not found".
  EXPECT_EQ(findForward("abc", SearchNeedle("abc", CaseRule::Exact), 3, kLen).found, LocalFound::NotFound);
}

TEST(LocalSearch, EditorPositionsCountALineBreakOnce) {
  std::string text = "one\r\ntwo\r\n\r\nXYZ";
  std::vector<long> eols;
  EXPECT_EQ(chkRet(text, &eols), 3);
  EXPECT_EQ(eols, (std::vector<long>{3, 8, 10}));
  long at = findForward(text, SearchNeedle("XYZ", CaseRule::Exact), 0, kLen).offset;
  EXPECT_EQ(at, 12);
  EXPECT_EQ(editorPosition(text, at), 9);  // "one\ntwo\n\nXYZ"
  struct Case {
    long offset, position;
  };
  for (Case c : {Case{0, 0}, Case{3, 3}, Case{5, 4}, Case{12, 9}, Case{15, 12}}) {
    EXPECT_EQ(editorPosition(text, c.offset), c.position) << c.offset;
    EXPECT_EQ(textOffset(text, c.position), c.offset) << c.position;
  }
  // A lone CR or LF is one line break and one byte.
  std::string lone = "a\rb\nc";
  EXPECT_EQ(chkRet(lone, &eols), 0);
  EXPECT_EQ(editorPosition(lone, 4), 4);
  EXPECT_EQ(textOffset(text, 100), static_cast<long>(text.size()));
}

}  // namespace
