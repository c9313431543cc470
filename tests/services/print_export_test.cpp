// The bytes of printed and exported records, text through the editor's
// transfer buffer, and printer failures told to the user.
#include "services/print_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "layer_test_support.h"
#include "platform/display/input.h"
#include "platform/display/view.h"
#include "services/shell_globals.h"
#include "services/text_transfer.h"
#include "services/workers.h"
#include "store/export_block.h"
#include "store/fixed_string.h"
#include "store/record_store.h"

using namespace testing_pm;

namespace {

// A stream whose every write fails as on a full disk.
FILE* fullDisk() {
  // Just the write hook is set, so the stream has no real file behind it and any data pushed
  // through it comes back as ENOSPC.
  cookie_io_functions_t io{};
  io.write = [](void*, const char*, size_t) -> ssize_t {
    errno = ENOSPC;
    return -1;
  };
  return fopencookie(nullptr, "w", io);
}

// Rewinding first returns the whole file, not just what follows the last write. Reading stops at
// the end of the file, from where the next write appends.
std::string readFile(FILE* f) {
  std::string bytes;
  std::rewind(f);
  // An int, so that a byte of 0xFF is not mistaken for EOF.
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes += static_cast<char>(c);
  return bytes;
}

// The message boxes shown since the mark.
std::vector<pm::MessageBoxRecord> boxesSince(size_t mark) {
  auto log = pm::messageBoxLog();
  // The mark is capped at the log's size, because a log shorter than the mark would put the first
  // iterator past the end.
  return std::vector<pm::MessageBoxRecord>(log.begin() + static_cast<long>(std::min(mark, log.size())),
                                           log.end());
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Printing takes its record from the global dataRecs, so a test fills it before the call. Clearing
// it first keeps the tail of a longer earlier text out of the new record.
void holdRecord(const char* name, const char* text) {
  std::memset(&dataRecs, 0, sizeof dataRecs);
  copyString(dataRecs.noteName, name);
  copyString(dataRecs.noteText, text);
}

TEST(ExportBlock, ThreeRecordsGiveThreeBlocksOfUtf8WithCrLfLineEnds) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  const char* records[][2] = {{"Alpha", "one\r\ntwo"}, {"Beta", ""}, {"Gamma", "x"}};
  for (auto& r : records) {
    holdRecord(r[0], r[1]);
    // The name passed first does not appear in the output; the block goes to the open stream.
    EXPECT_EQ(saveToFile("ignored", f, dataRecs), 1);
  }
  // A block is the name line, a blank line, the text and six line ends. Beta has no text, so its
  // two line ends after the name and the six closing ones run together as eight.
  EXPECT_EQ(readFile(f),
            "Record Name : Alpha\r\n\r\none\r\ntwo\r\n\r\n\r\n\r\n\r\n\r\n"
            "Record Name : Beta\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
            "Record Name : Gamma\r\n\r\nx\r\n\r\n\r\n\r\n\r\n\r\n");
  std::fclose(f);
  // A code page 850 record (\x82 is e acute, \x8B i diaeresis) with LF and
  // lone CR line ends.
  EXPECT_EQ(exportBlock("Caf\x82", "na\x8Bve\nb\rc", pm::TextEncoding::Cp850),
            "Record Name : Caf\xC3\xA9\r\n\r\nna\xC3\xAFve\r\nb\r\nc\r\n\r\n\r\n\r\n\r\n\r\n");
}

TEST(ExportBlock, FileHeaderAndAFullDisk) {
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  // An empty name counts as success and writes nothing, so the header read next starts at the
  // beginning of the file.
  EXPECT_EQ(addFWHeader(f, ""), 1);
  EXPECT_EQ(readFile(f), "");
  EXPECT_EQ(addFWHeader(f, "Plan"), 1);
  EXPECT_EQ(readFile(f), "RECORD NAME : Plan\r\n\r\n");
  std::fclose(f);

  // A disk that takes nothing: the block is not reported as written.
  FILE* full = fullDisk();
  ASSERT_NE(full, nullptr);
  // Without a buffer the failure reaches the writing call itself; buffered bytes might not fail
  // before the stream is closed.
  std::setvbuf(full, nullptr, _IONBF, 0);
  holdRecord("Alpha", "text");
  EXPECT_EQ(saveToFile("ignored", full, dataRecs), 0);
  EXPECT_EQ(addFWHeader(full, "Plan"), 0);
  std::fclose(full);
}

class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("quillet-print-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    usePrinter((dir_ / "printer.out").string());
    pm::clearPrinterLog();
    pm::clearBeepLog();
    mark_ = pm::messageBoxLog().size();
    owner_ = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", WS_VISIBLE, 0, 0, 400, 300, 0, HWND_TOP, 1, nullptr,
                             nullptr);
    mle_ = WinCreateWindow(owner_, WC_MLE, "", WS_VISIBLE, 0, 0, 300, 200, owner_, HWND_TOP, 442, nullptr,
                           nullptr);
  }
  void TearDown() override {
    // Destroying the owner takes the editor, its child, with it.
    WinDestroyWindow(owner_);
    unsetenv("QUILLET_PRINTER");
    std::filesystem::remove_all(dir_);
  }
  // The target is a path to write to or, after a leading |, a command that gets the job on its
  // standard input. It has to be set before the print is asked for.
  static void usePrinter(const std::string& target) { setenv("QUILLET_PRINTER", target.c_str(), 1); }

  QueueScope queue_;
  std::filesystem::path dir_;
  HWND owner_ = 0;
  HWND mle_ = 0;
  size_t mark_ = 0;
};

TEST_F(Printing, AnEditorsTextGoesOutAsItIsAStoredRecordsLineFeedsAsCrLfBothInUtf8) {
  holdRecord("Plan", "a\r\nb\nc");
  WinSetWindowText(mle_, "line 1\r\nline 2");
  WinSendMsg(mle_, MLM_FORMAT, MPFROMLONG(MLFIE_WINFMT), nullptr);
  EXPECT_EQ(printIt(owner_, 442, 0), 1);
  waitForWorkers();
  // printIt takes the name from dataRecs and the text from editor 442, so the stored a, b and c do
  // not appear, and the editor's CR LF goes out unchanged.
  EXPECT_EQ(pm::printerLog(), "\rRecord Name : Plan\r\n\n\rline 1\r\nline 2\n\f");
  pm::clearPrinterLog();
  EXPECT_EQ(printRec(owner_, 0), 1);
  waitForWorkers();
  // printRec puts a CR before every LF, even one that already has it: the stored a\r\nb\nc goes
  // out as a\r\r\nb\r\nc.
  EXPECT_EQ(pm::printerLog(), "\rRecord Name : Plan\r\r\n\r\n\ra\r\r\nb\r\nc\r\n\f");
  pm::clearPrinterLog();
  holdRecord("Caf\x82", "");
  WinSetWindowText(mle_, "na\x8Bve");
  // The encoding covers both the record's name and the editor's text, so both accented bytes reach
  // the printer as UTF-8.
  EXPECT_EQ(printIt(owner_, 442, 0, pm::TextEncoding::Cp850), 1);
  waitForWorkers();
  EXPECT_EQ(pm::printerLog(), "\rRecord Name : Caf\xC3\xA9\r\n\n\rna\xC3\xAFve\n\f");
  // With 0 as the third argument and no PrintTune::Always, a successful print stays silent.
  EXPECT_TRUE(pm::beepLog().empty());
}

// The window that prints goes on at once: the printer (a command that
// waits until the test lets it go on) gets the job meanwhile, and two
// prints reach it in the order they were asked for.
TEST_F(Printing, APrintNeverHoldsUpTheWindow) {
  std::string command = (dir_ / "slow").string();
  // The script looks for its .go file up to 100 times, 0.05 seconds apart, so for about 5 seconds.
  // It then notes go or late in .how and appends its input to .job. If printing held up the
  // window, .go would come too late and .how would say so.
  std::ofstream(command)
      << "#!/bin/sh\nPATH=/usr/bin:/bin\ni=0\n"
         "while [ ! -e \"$0.go\" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done\n"
         "if [ -e \"$0.go\" ]; then echo go >> \"$0.how\"; else echo late >> \"$0.how\"; fi\n"
         "cat >> \"$0.job\"\n";
  std::filesystem::permissions(command, std::filesystem::perms::owner_all);
  // Both jobs use this command, and because it appends, .job shows the order in which they
  // arrived.
  usePrinter("|" + command);
  holdRecord("Plan", "stored");
  WinSetWindowText(mle_, "typed");
  EXPECT_EQ(printIt(owner_, 442, 0, PrintTune::Always), 1);
  EXPECT_EQ(printRec(owner_, 0), 1);
  // Created after both calls have returned, so a script that sees it was still waiting while the
  // window went on.
  std::ofstream(command + ".go") << "";
  waitForWorkers();
  EXPECT_EQ(readFile(command + ".how"), "go\ngo\n");
  const std::string both =
      "\rRecord Name : Plan\r\n\n\rtyped\n\f\rRecord Name : Plan\r\r\n\r\n\rstored\r\n\f";
  EXPECT_EQ(readFile(command + ".job"), both);
  EXPECT_EQ(pm::printerLog(), both);
  // The first print asks for the tune with PrintTune::Always; printRec adds no beep of its own.
  EXPECT_EQ(pm::beepLog().size(), 4u);  // the tune of the first
}

TEST_F(Printing, AnEmptyEditorSendsNothingButStillPlaysTheTune) {
  holdRecord("Plan", "");
  Person person([] { EXPECT_TRUE(pm::inputKey(0, pm::keyChar('y'))); });
  EXPECT_EQ(printIt(owner_, 442, 1), 1);
  waitForWorkers();
  // Not even the name line or the form feed goes out when the editor is empty.
  EXPECT_EQ(pm::printerLog(), "");
  auto beeps = pm::beepLog();
  // No PrintTune is given here, yet the tune plays: a print that asks its question first has it by
  // default.
  ASSERT_EQ(beeps.size(), 4u);
  EXPECT_EQ(beeps[0].frequency, 300u);
  EXPECT_EQ(beeps[3].frequency, 2200u);
  auto boxes = boxesSince(mark_);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Is Your Printer Ready?");
}

TEST_F(Printing, NoAtTheQuestionPrintsNothing) {
  holdRecord("Plan", "text");
  WinSetWindowText(mle_, "text");
  Person person([] { EXPECT_TRUE(pm::inputKey(0, pm::keyChar('n'))); });
  // 0 means the user declined; nothing is handed to the printer and no tune follows.
  EXPECT_EQ(printIt(owner_, 442, 1), 0);
  waitForWorkers();
  EXPECT_EQ(pm::printerLog(), "");
  EXPECT_TRUE(pm::beepLog().empty());
}

// The worker tells what became of the print; the window that printed
// waits for nothing.
TEST_F(Printing, APrinterThatFailsIsReportedNeverShownAsDone) {
  // Limits the wait to one second, which the last two cases run into: a command that does not read
  // its input, and a pipe nobody reads.
  setenv("QUILLET_PRINTER_TIMEOUT", "1", 1);
  std::string fifo = (dir_ / "fifo").string();
  // Opening a fifo for writing blocks until a reader opens it, and none does, so the time limit
  // has to cover opening the printer as well as writing to it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  holdRecord("Plan", "text");
  WinSetWindowText(mle_, "text");
  struct Case {
    std::string printer;
    const char* message;
  } cases[] = {
      {"|false", "The record could NOT be printed! The printer did not take it."},
      {"|/nonexistent/lp", "The printer could NOT be opened! Nothing was printed."},
      {(dir_ / "missing" / "printer.out").string(), "The printer could NOT be opened! Nothing was printed."},
      {"|sleep 1000", "The record could NOT be printed! The printer did not take it within 1 second."},
      {fifo, "The record could NOT be printed! The printer did not take it within 1 second."},
  };
  for (const Case& c : cases) {
    usePrinter(c.printer);
    size_t mark = pm::messageBoxLog().size();
    pm::clearBeepLog();
    {
      Person person([] { EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE))); });
      // 1 means the job was accepted, not printed. The outcome arrives later in the worker's
      // message box, which is why the key and the wait for the workers belong together.
      EXPECT_EQ(printIt(owner_, 442, 0, PrintTune::Always), 1) << c.printer;
      waitForWorkers();
    }
    auto boxes = boxesSince(mark);
    ASSERT_EQ(boxes.size(), 1u) << c.printer;
    EXPECT_EQ(boxes[0].text, c.message) << c.printer;
    EXPECT_EQ(boxes[0].title, "Error ...");
    // PrintTune::Always does not override a failure: the tune would tell the user that the print
    // was done.
    EXPECT_TRUE(pm::beepLog().empty()) << c.printer;
  }
  // printRec beeps as well when the printer cannot be opened.
  usePrinter("|/nonexistent/lp");
  pm::clearBeepLog();
  {
    Person person([] { EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE))); });
    EXPECT_EQ(printRec(owner_, 0), 1);
    waitForWorkers();
  }
  ASSERT_EQ(pm::beepLog().size(), 1u);
  EXPECT_EQ(pm::beepLog()[0].frequency, 3600u);
  // The log was last cleared in SetUp, so this covers all the failed prints above, including those
  // whose command did start.
  EXPECT_EQ(pm::printerLog(), "");
  unsetenv("QUILLET_PRINTER_TIMEOUT");
}

TEST_F(Printing, TextLongerThanTheTransferBufferMovesInChunks) {
  // 70000 characters and 1000 line breaks: more than one 65535-byte chunk
  // each way.
  std::string text;
  // Each line is 69 letters plus CR LF, 71 bytes, so the text is 71000 bytes long and one chunk of
  // 65535 cannot hold it.
  for (int i = 0; i < 1000; ++i) text += std::string(69, 'a' + i % 26) + "\r\n";
  EXPECT_EQ(MLEInsertTextS(owner_, 442, 0, text.c_str()), text.size());
  std::unique_ptr<char[]> back;
  // The range 0 to -1 means the whole text. The count includes both bytes of each line end, so it
  // equals the size that was inserted.
  ASSERT_EQ(MLEGetItemTextS(owner_, 442, 0, -1, &back), text.size());
  EXPECT_EQ(std::string(back.get()), text);
  EXPECT_EQ(MLEInsertTextS(owner_, 442, -1, ""), 0u);
  // An empty range gives no buffer.
  WinSetWindowText(mle_, "");
  // back still holds the long text from above, so the null pointer below shows that the call
  // releases it instead of leaving stale text.
  EXPECT_EQ(MLEGetT(owner_, 442, 0, -1, &back), 0u);
  EXPECT_EQ(back, nullptr);
  // A text the editor's limit refuses is not reported as inserted.
  WinSendMsg(mle_, MLM_SETTEXTLIMIT, MPFROMLONG(10), nullptr);
  // The text has 13 characters against a limit of 10 and is refused whole, not cut. The next call
  // fits its 10 characters only because nothing of this one stayed behind.
  EXPECT_EQ(MLEInsertTextS(owner_, 442, -1, "0123456789ABC"), 0u);
  EXPECT_EQ(MLEInsertTextS(owner_, 442, -1, "0123456789"), 10u);
}

TEST(SearchString, ShorterThanThreeCharactersIsRefused) {
  QueueScope queue;
  size_t mark = pm::messageBoxLog().size();
  // Three characters are just enough. Nobody is there to answer a box, so one appearing here would
  // hold up the test.
  EXPECT_EQ(strErrMsg(0, "abc"), 1);
  {
    Person person([] { EXPECT_TRUE(pm::inputKey(0, pm::keyChar(13), pm::virtualKey(VK_NEWLINE))); });
    EXPECT_EQ(strErrMsg(0, "ab"), 0);
  }
  auto boxes = boxesSince(mark);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Search string must be at least 3 characters long ...");
  EXPECT_EQ(boxes[0].title, "Attention!");
}

}  // namespace
