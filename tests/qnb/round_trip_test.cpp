// Modules pass between qnb and the program: what qnb writes the program
// shows, and what the program writes qnb reads back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "../store/module_builder.h"
#include "run_program.h"

using namespace fixture;
using qnbtest::Ran;
using qnbtest::runProgram;

namespace {

const std::string kQnb = QNB_PROGRAM;
const std::string kQuillet = QUILLET_PROGRAM;

// Plays a script through the program headless in `dir`, with a home and a
// printer of its own there.
Ran playScript(const TempDir& dir, const std::string& script) {
  std::filesystem::create_directories(dir.path() / "home");
  std::string path = dir.file("session.qs");
  std::ofstream(path) << script;
  std::string home = dir.file("home");
  return runProgram(kQuillet, {"--headless", "--script", path}, dir.path().string(), "",
                    qnbtest::RunAs::Caller,
                    {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                     "QUILLET_PRINTER=" + dir.file("printer.out"), "DISPLAY", "WAYLAND_DISPLAY"});
}

TEST(QnbRoundTrip, TheProgramShowsWhatQnbWroteAndQnbReadsWhatTheProgramWrote) {
  TempDir dir;
  std::string cwd = dir.path().string();
  struct Note {
    std::string name, text;
  };
  const std::vector<Note> notes = {{"Zebra notes", "Stripes:\r\nblack and white.\r\n"},
                                   {"apple pie", "Bake 40 min."},
                                   {"Mango", "Ripe in June."}};
  ASSERT_EQ(runProgram(kQnb, {"new", "R.QNB", "--size", "4"}, cwd).status, 0);
  for (const Note& n : notes) ASSERT_EQ(runProgram(kQnb, {"add", "R.QNB", n.name}, cwd, n.text).status, 0);
  // A file longer than a record: a first piece of 3999 bytes (no line feed
  // to end it sooner) and the rest.
  const std::string memo = std::string(3999, 'm') + "The end.";
  std::ofstream(dir.file("Memo.txt"), std::ios::binary) << memo;
  Ran imported = runProgram(kQnb, {"import", "R.QNB", "Memo.txt"}, cwd);
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "Memo.txt 1\nMemo.txt 2\n");

  // The program lists them and shows their texts; then it deletes the
  // second record, whose slot the last one takes, and adds one typed in.
  Ran played = playScript(
      dir,
      "file \"QUILLET.DAT\" records 255 50 \"$RUN/R.QNB\"\n"
      "wait dialog 256\n"
      "expect items dialog 256 control 1000 \"apple pie\" \"Mango\" \"Memo.txt 1\" "
      "\"Memo.txt 2\" \"Zebra notes\"\n"
      "expect text dialog 256 control 1009 \"R.QNB    5    4k Records\"\n"
      "select dialog 256 control 1000 item \"Zebra notes\"\n"
      "click dialog 256 control 1002\n"
      "wait dialog 440\n"
      "expect text dialog 440 control 442 \"Stripes:\\nblack and white.\\n\"\n"
      "click dialog 440 control 443\n"
      "wait gone dialog 440\n"
      "select dialog 256 control 1000 item \"apple pie\"\n"
      "click dialog 256 control 1002\n"
      "wait dialog 440\n"
      "expect text dialog 440 control 442 \"Bake 40 min.\"\n"
      "click dialog 440 control 443\n"
      "wait gone dialog 440\n"
      "select dialog 256 control 1000 item \"Memo.txt 2\"\n"
      "click dialog 256 control 1002\n"
      "wait dialog 440\n"
      "expect text dialog 440 control 442 \"The end.\"\n"
      "click dialog 440 control 443\n"
      "wait gone dialog 440\n"
      "select dialog 256 control 1000 item \"apple pie\"\n"
      "click dialog 256 control 1005\n"
      "answer \"Are You Sure ...\" Yes\n"
      "expect items dialog 256 control 1000 \"Mango\" \"Memo.txt 1\" \"Memo.txt 2\" \"Zebra notes\"\n"
      "click dialog 256 control 1003\n"
      "wait dialog 2\n"
      "type dialog 2 control 102 \"Typed in\\n\"\n"
      "type \"one\\ntwo\"\n"
      "click dialog 2 control 403\n"
      "wait gone dialog 2\n"
      "click dialog 256 control 1006\n"
      "expect exit 0\n");
  ASSERT_EQ(played.status, 0) << played.out << played.err;

  EXPECT_EQ(runProgram(kQnb, {"list", "--slots", "R.QNB"}, cwd).out,
            "  2    13  Mango\n  3  3999  Memo.txt 1\n  1     8  Memo.txt 2\n  4     8  Typed in\n"
            "  0    28  Zebra notes\n");
  for (const Note& n : {notes[0], notes[2], Note{"Typed in", "one\r\ntwo"},
                        Note{"Memo.txt 1", memo.substr(0, 3999)}, Note{"Memo.txt 2", "The end."}}) {
    SCOPED_TRACE(n.name);
    EXPECT_EQ(runProgram(kQnb, {"show", "R.QNB", n.name}, cwd).out, n.text);
  }
  EXPECT_EQ(runProgram(kQnb, {"check", "R.QNB"}, cwd).status, 0);
  Bytes m = readFile(dir.file("R.QNB"));
  EXPECT_STREQ(headerAt(m, 4000, 1).noteName, "Memo.txt 2");
}

// The program's import (files dropped on its list) and qnb import cut and
// name files alike: the two modules they make are the same bytes. The
// files meet each of the cut's rules: a line feed within reach, none (the
// piece as long as a record holds), a file ending where a piece ends, a
// file that just fits a record and one a byte longer.
TEST(QnbRoundTrip, TheProgramAndQnbImportFilesAlike) {
  TempDir dir;
  std::string cwd = dir.path().string();
  std::string story;
  unsigned seed = 7;
  while (story.size() < 6000) {
    seed = seed * 1103515245u + 12345u;
    std::size_t length = (seed >> 16) % 420;
    story += std::string(length, static_cast<char>('a' + story.size() % 26)) + "\r\n";
  }
  story += std::string(1500, 'z');  // no line feed at all
  const std::vector<std::pair<std::string, std::string>> files = {
      {"Story.txt", story},
      {"Exact.txt", std::string(999, 'e') + std::string(800, 'f')},  // two full pieces, nothing after
      {"Fits.txt", std::string(999, 'g')},
      {"Over.txt", std::string(1000, 'h')},
  };
  std::vector<std::string> args = {"import", "Q.QNB"};
  std::string script = "file \"QUILLET.DAT\" records 255 50 \"$RUN/P.QNB\"\nwait dialog 256\n";
  for (const auto& [name, bytes] : files) {
    std::ofstream(dir.file(name), std::ios::binary) << bytes;
    args.push_back(name);
    script += "drop dialog 256 control 1000 files \"" + name + "\"\n";
  }
  ASSERT_EQ(runProgram(kQnb, {"new", "P.QNB", "--size", "1"}, cwd).status, 0);
  ASSERT_EQ(runProgram(kQnb, {"new", "Q.QNB", "--size", "1"}, cwd).status, 0);
  Ran imported = runProgram(kQnb, args, cwd);
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_NE(imported.out.find("Story.txt 8\nExact.txt 1\nExact.txt 2\nFits.txt\nOver.txt 1\nOver.txt 2\n"),
            std::string::npos)
      << imported.out;
  auto made = std::count(imported.out.begin(), imported.out.end(), '\n');
  script += "expect count dialog 256 control 1000 " + std::to_string(made) +
            "\nexpect selected dialog 256 control 1000 \"Over.txt 2\"\nclick dialog 256 control 1006\nexpect "
            "exit 0\n";
  Ran played = playScript(dir, script);
  ASSERT_EQ(played.status, 0) << played.out << played.err;

  Bytes p = readFile(dir.file("P.QNB"));
  Bytes q = readFile(dir.file("Q.QNB"));
  EXPECT_EQ(p.size(), static_cast<std::size_t>(slotOffset(1000, static_cast<int>(made))));
  EXPECT_TRUE(p == q) << "the program's module and qnb's differ";
}

// The steps that check what the main list shows: these names, and behind
// each line the record of that name (its View window names it).
std::string linesOpenTheirRecords(const std::vector<std::string>& names) {
  std::string steps = "expect items dialog 256 control 1000";
  for (const std::string& n : names) steps += " \"" + n + "\"";
  steps += "\n";
  for (std::size_t i = 0; i < names.size(); ++i) {
    steps += "select dialog 256 control 1000 item " + std::to_string(i) +
             "\nclick dialog 256 control 1002\nwait dialog 440\nexpect text dialog 440 control 441 \"" +
             names[i] + "\"\nclick dialog 440 control 443\nwait gone dialog 440\n";
  }
  return steps;
}

// The program and qnb add change one module in turns, also while a record
// window of the program is open: the main list shows each record qnb adds
// at once, every change of the program is made against the module as qnb
// left it, and after every step each line of the list opens the record of
// its name.
TEST(QnbRoundTrip, TheProgramAndQnbTakeTurnsOnOneModule) {
  TempDir dir;
  std::string cwd = dir.path().string();
  ASSERT_EQ(runProgram(kQnb, {"new", "N.QNB", "--size", "1"}, cwd).status, 0);
  for (const char* name : {"Alpha", "Beta"})
    ASSERT_EQ(runProgram(kQnb, {"add", "N.QNB", name}, cwd, name).status, 0);
  auto qnbAdds = [&](const std::string& name) {
    std::ofstream(dir.file(name + ".txt"), std::ios::binary) << "from qnb";
    return "run \"" + kQnb + "\" \"add\" \"N.QNB\" \"" + name + "\" \"" + name + ".txt\"\n";
  };
  std::string script = "file \"QUILLET.DAT\" records 255 50 \"$RUN/N.QNB\"\nwait dialog 256\n";
  script += linesOpenTheirRecords({"Alpha", "Beta"});
  // An Add window open while qnb adds a record.
  script +=
      "click dialog 256 control 1003\nwait dialog 2\ntype dialog 2 control 102 \"Mine\\n\"\ntype \"typed\"\n";
  script += qnbAdds("From CLI 3");
  script += "click dialog 2 control 403\nwait gone dialog 2\n";
  script += linesOpenTheirRecords({"Alpha", "Beta", "From CLI 3", "Mine"});
  // qnb adds while nothing is open.
  script += qnbAdds("From CLI 4");
  script += linesOpenTheirRecords({"Alpha", "Beta", "From CLI 3", "From CLI 4", "Mine"});
  // An Edit window open while qnb adds a record.
  script +=
      "select dialog 256 control 1000 item \"Mine\"\nclick dialog 256 control 1001\nwait dialog 3\n"
      "key dialog 3 control 502 Ctrl+End\ntype \" and edited\"\n";
  script += qnbAdds("From CLI 5");
  script +=
      "expect items dialog 256 control 1000 \"Alpha\" \"Beta\" \"From CLI 3\" \"From CLI 4\" \"From CLI 5\" "
      "\"Mine\"\n";
  script += "click dialog 3 control 503\nwait gone dialog 3\n";
  script += linesOpenTheirRecords({"Alpha", "Beta", "From CLI 3", "From CLI 4", "From CLI 5", "Mine"});
  // A delete after qnb added a record.
  script += qnbAdds("From CLI 6");
  script +=
      "select dialog 256 control 1000 item \"Beta\"\nclick dialog 256 control 1005\n"
      "answer \"Are You Sure ...\" Yes\n";
  script += linesOpenTheirRecords({"Alpha", "From CLI 3", "From CLI 4", "From CLI 5", "From CLI 6", "Mine"});
  script +=
      "click dialog 256 control 1006\nexpect exit 0\n"
      "expect messagebox log \"Are You Sure ...\" \"Are you sure you want to delete 'Beta' ?\"\n";
  Ran played = playScript(dir, script);
  ASSERT_EQ(played.status, 0) << played.out << played.err;

  EXPECT_EQ(runProgram(kQnb, {"check", "N.QNB"}, cwd).status, 0);
  EXPECT_EQ(runProgram(kQnb, {"list", "N.QNB"}, cwd).out,
            "Alpha\nFrom CLI 3\nFrom CLI 4\nFrom CLI 5\nFrom CLI 6\nMine\n");
  EXPECT_EQ(runProgram(kQnb, {"show", "N.QNB", "Mine"}, cwd).out, "typed and edited");
}

// A string as the script's quotes hold it: bytes outside printable ASCII
// as \xHH.
std::string scriptString(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f || c == '"' || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The program's collected search and qnb search find the same records in
// the same order, over the modules of the list: by text with and without
// case, bytes above 127 never folding, a text's record named by its slot
// header, and by name.
TEST(QnbRoundTrip, TheProgramAndQnbFindTheSameRecords) {
  TempDir dir;
  std::string cwd = dir.path().string();
  writeFile(dir.file("M1.QNB"),
            buildModule(30000, {{"Harbour log", "The harbour at dawn; harbour again."},
                                {"Shopping", "Milk from the HARBOUR shop"},
                                {"Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65", "Harbour caf\xC3\xA9"},
                                {"Nothing", "none"}}));
  writeFile(dir.file("M2.QNB"), buildModule(1000, {{"Other", "a cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65"}}));
  Bytes m3 = buildModule(1000, {{"harbour walk", "A walk along the Harbour."},
                                {"Lighthouse notes", "the lighthouse"},
                                {"Ferry times", "the Harbour ferry"}});
  std::memcpy(m3.data() + slotOffset(1000, 1) + 2, "Header name", 12);
  writeFile(dir.file("M3.QNB"), m3);
  Bytes list(50 * 255, 0);
  for (int i = 0; i < 3; ++i) {
    std::string path = dir.file("M" + std::to_string(i + 1) + ".QNB");
    std::memcpy(list.data() + 255 * i, path.data(), path.size());
  }
  writeFile(dir.file("QUILLET.DAT"), list);

  struct Case {
    std::string needle;
    bool exact, names;
  };
  const std::vector<Case> cases = {
      {"harbour", false, false},    {"harbour", true, false},       {"Harbour", true, false},
      {"lighthouse", false, false}, {"CR\xC3\x88ME", false, false}, {"CR\xC3\xA8me", false, false},
      {"HARBOUR", false, true},     {"Cr\xC3\xA8", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.needle + (c.exact ? " exact" : " fold") + (c.names ? " names" : " texts"));
    std::vector<std::string> args = {"search"};
    if (!c.exact) args.push_back("-i");
    if (c.names) args.push_back("--names");
    args.push_back(c.needle);
    Ran found = runProgram(kQnb, args, cwd);
    ASSERT_LE(found.status, 1) << found.err;

    // The program lists the names a name search without case finds in
    // capitals.
    std::string items;
    std::size_t count = 0;
    for (std::size_t at = 0, end; (end = found.out.find('\n', at)) != std::string::npos;
         at = end + 1, ++count) {
      std::size_t name = found.out.find(": ", at) + 2;
      std::string item = found.out.substr(name, end - name);
      if (c.names && !c.exact)
        for (char& ch : item) ch = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
      items += " " + scriptString(item);
    }
    std::string script =
        "wait dialog 256\nclick dialog 256 control 1004\nwait dialog 4\ntype dialog 4 control 701 " +
        scriptString(c.needle) + "\n";
    // The options last chosen are kept: each is set.
    script += std::string("check dialog 4 control 605 ") + (c.names ? "on" : "off") +
              "\ncheck dialog 4 control 604 " + (c.exact ? "on" : "off") +
              "\ncheck dialog 4 control 606 off\ncheck dialog 4 control 607 on\n";
    script += "click dialog 4 control 443\n";
    if (count == 0) {
      script +=
          "expect messagebox \"Attention ...\" \"No matches found!\"\nanswer \"Attention ...\" OK\n"
          "wait gone dialog 690\n";
    } else {
      script += "wait dialog 690\nexpect items dialog 690 control 691" + items +
                "\nclick dialog 690 control 696\nwait gone dialog 690\n";
    }
    script += "click dialog 256 control 1006\nexpect exit 0\n";
    Ran played = playScript(dir, script);
    EXPECT_EQ(played.status, 0) << found.out << played.out << played.err;
  }
}

}  // namespace
