// A print job's bytes read the way a line printer takes them: lines and
// pages of UTF-8 text, before they are laid out on paper.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pm::print {

// One page: its lines, without line ends.
using JobPage = std::vector<std::string>;

// The pages of a job. The bytes are taken as UTF-8; a byte that is not
// part of valid UTF-8 is the legacy code page's character. LF ends a line,
// CR LF (and CR CR LF) too; a CR at the start of a line does nothing, and
// one inside a line ends it, so nothing is ever printed over. FF ends the
// page; the form feed that ends the job starts no empty page, and one
// after another leaves an empty page between them. A tab stays a tab; any
// other control character prints as its picture (U+2400 ...), so nothing
// in the text goes missing on paper. An empty job has no pages.
std::vector<JobPage> jobPages(std::string_view bytes);

}  // namespace pm::print
