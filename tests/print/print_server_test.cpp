// Jobs handed to a print server of the test's own (server/cups_server.sh):
// which destination takes them, on which sheet, and what the server says
// when it cannot.
#include "platform/print/print_server.h"

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "tests/platform/sys_test_support.h"

namespace {

using pm::print::PageSetup;
using pm::print::ServerAnswer;
using pm::print::Submission;

// The path is absolute from the source tree, so the tests find the script whatever directory they
// are started in.
const std::string kServerScript = std::string(QUILLET_SOURCE_DIR) + "/tests/print/server/cups_server.sh";

// A one-page PDF of the sheet it is asked for, made by the page maker.
struct Document {
  bool fails = false;  // say it cannot be made
  int made = 0;        // how often it was asked for
  PageSetup sheet;     // the sheet of the last request
  // The count and the sheet are recorded before the failure is considered, so a test can tell a
  // request that failed from one that never came. A failing call leaves pdf untouched and puts its
  // message in error, which the submission is expected to hand on as its detail.
  bool operator()(const PageSetup& asked, std::string* pdf, std::string* error) {
    ++made;
    sheet = asked;
    if (fails) {
      *error = "no font to print with was found";
      return false;
    }
    return pm::print::makePdf({{"café – 5 €"}}, asked, "Quillet", pdf, error);
  }
};

// Each test gets a server of its own under a fresh directory, so queues and defaults set by one
// test never reach another.
class PrintServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Processes of other users need the execute bit on the directory to reach anything below it,
    // such as the server's socket.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    int status = run("start", std::to_string(getpid()));
    // The script ends with 77 when the machine cannot run a server, which skips the test. system()
    // returns a wait status, not an exit code, so it is unpacked before the comparison; only a
    // plain 0 needs no unpacking.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no print server here";
    ASSERT_EQ(status, 0) << "the print server did not start";
    // The variable is set only once the server is up, and the optional keeps it set until the
    // fixture is destroyed, which is after TearDown.
    server.emplace("CUPS_SERVER", cups + "/cups.sock");
    cupsSetServer(nullptr);  // libcups reads the variable afresh
  }
  // GoogleTest calls this after a skipped or failed SetUp too, and after the test that has stopped
  // the server itself, so the result is ignored.
  void TearDown() override { run("stop"); }

  // The arguments go in unquoted, so that a string such as "A4 -o PageSize=A4" reaches the script
  // as three words. The result is the raw wait status, 0 for success.
  int run(const std::string& command, const std::string& arguments = "") {
    std::string line = kServerScript + " " + command + " '" + cups + "' " + arguments + " >> '" + dir.path() +
                       "/script.log' 2>&1";
    return std::system(line.c_str());
  }
  // lpadmin and the like on the test's server.
  void admin(const std::string& line) {
    ASSERT_EQ(std::system(
                  ("PATH=$PATH:/usr/sbin CUPS_SERVER='" + cups + "/cups.sock' " + line + " > /dev/null 2>&1")
                      .c_str()),
              0)
        << line;
  }
  void queue(const std::string& name, const std::string& options = "") {
    ASSERT_EQ(run("queue", name + " " + options), 0) << name;
  }
  // The documents a queue has kept, once it has `count` or after a while.
  size_t kept(const std::string& name, size_t count) {
    // The count starts again at each look, up to 200 looks 50 ms apart, about 10 seconds. A count
    // of 0 is met at the first look, so that call does not wait at all.
    size_t n = 0;
    for (int i = 0; i < 200; ++i) {
      n = 0;
      for (const auto& entry : std::filesystem::directory_iterator(cups + "/" + name))
        n += entry.path().extension() == ".pdf";
      if (n >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return n;
  }
  Submission submit(const std::string& destination, Document& document,
                    std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    // The lambda refers to the caller's document, so its count and sheet can be read after the
    // call. The limit becomes a point in time here, before the submission starts.
    return pm::print::submitToServer(
        destination, "Quillet",
        [&document](const PageSetup& sheet, std::string* pdf, std::string* error) {
          return document(sheet, pdf, error);
        },
        pm::print::PrintClock::now() + limit);
  }

  test::TempDir dir;
  std::string cups = dir / "cups";
  std::optional<test::ScopedEnv> server;
};

TEST_F(PrintServer, TheDefaultOrTheNamedDestinationTakesTheJobOnItsSheet) {
  queue("A4", "-o PageSize=A4");
  queue("Letter");
  admin("lpadmin -d A4");

  Document document;
  Submission s = submit("", document);
  EXPECT_EQ(s.answer, ServerAnswer::Printed) << s.detail;
  EXPECT_EQ(s.destination, "A4");
  EXPECT_GT(s.jobId, 0);
  // 210 mm is 210 / 25.4 * 72 = 595.28 points; half a point is allowed for rounding on the way
  // through the server.
  EXPECT_NEAR(document.sheet.width, 595.28, 0.5);
  EXPECT_NEAR(document.sheet.height, 841.89, 0.5);
  EXPECT_EQ(kept("A4", 1), 1u);

  s = submit("Letter", document);
  EXPECT_EQ(s.answer, ServerAnswer::Printed) << s.detail;
  EXPECT_EQ(s.destination, "Letter");
  EXPECT_NEAR(document.sheet.width, 612, 0.5);
  EXPECT_NEAR(document.sheet.height, 792, 0.5);
  EXPECT_EQ(kept("Letter", 1), 1u);

  // A destination the server does not know: no document is made.
  document.made = 0;
  s = submit("Nowhere", document);
  EXPECT_EQ(s.answer, ServerAnswer::UnknownDestination);
  EXPECT_EQ(s.destination, "Nowhere");
  EXPECT_EQ(document.made, 0);
}

// The three submissions differ only in how many queues exist: none, one, then two. Only the middle
// one may ask for a document, hence the count of 1 at the end.
TEST_F(PrintServer, WithoutADefaultTheOnlyDestinationOrNone) {
  Document document;
  Submission none = submit("", document);
  EXPECT_EQ(none.answer, ServerAnswer::NoPrinter) << none.detail;
  queue("Only");
  Submission s = submit("", document);
  EXPECT_EQ(s.answer, ServerAnswer::Printed) << s.detail;
  EXPECT_EQ(s.destination, "Only");
  queue("Second");
  EXPECT_EQ(submit("", document).answer, ServerAnswer::NoDefault);
  EXPECT_EQ(document.made, 1);
}

TEST_F(PrintServer, RefusedJobsAndDocumentsThatCannotBeMadeLeaveNothingQueued) {
  queue("A4", "-o PageSize=A4");
  admin("cupsreject A4");
  Document document;
  Submission s = submit("A4", document);
  EXPECT_EQ(s.answer, ServerAnswer::Refused);
  EXPECT_NE(s.detail, "");

  admin("cupsaccept A4");
  document.fails = true;
  s = submit("A4", document);
  EXPECT_EQ(s.answer, ServerAnswer::NoPages);
  EXPECT_EQ(s.detail, "no font to print with was found");
  EXPECT_EQ(kept("A4", 0), 0u);
  // Nothing waits in the queue either.
  cups_job_t* jobs = nullptr;
  // All users' jobs in every state are asked for, so a cancelled or finished job would show too. A
  // failed query gives -1, which the comparison with 0 also catches.
  int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "A4", 0, CUPS_WHICHJOBS_ALL);
  cupsFreeJobs(count, jobs);
  EXPECT_EQ(count, 0);
}

TEST_F(PrintServer, AStoppedServerIsToldAtOnceAndOneThatDoesNotAnswerByTheDeadline) {
  queue("A4");
  ASSERT_EQ(run("stop"), 0);
  Document document;
  Submission s = submit("", document);
  EXPECT_EQ(s.answer, ServerAnswer::NoServer);

  // A socket that takes connections and never answers.
  std::string silent = dir / "silent.sock";
  int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must be shorter than the field, so that the zeroed address still ends it with a NUL
  // after the copy.
  ASSERT_LT(silent.size(), sizeof address.sun_path);
  silent.copy(address.sun_path, silent.size());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Nothing calls accept: the kernel completes connections from the backlog, so the client
  // connects, sends its request and waits for a reply.
  ASSERT_EQ(listen(listener, 8), 0);
  test::ScopedEnv quiet("CUPS_SERVER", silent);
  cupsSetServer(nullptr);
  s = submit("A4", document, std::chrono::milliseconds(500));
  EXPECT_EQ(s.answer, ServerAnswer::TimedOut);
  EXPECT_EQ(document.made, 0);
  close(listener);
}

}  // namespace
