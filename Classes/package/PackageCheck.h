// The package check: reads the demo package (the tables, the dictionary, the
// configuration, the layouts, the script, the manifests) beside the game's
// sources and lists every gap a player would meet as a dead or wrong screen.
//
// What the code asks for is gathered from the sources, not listed here:
// - a number passed to a reader (dictionaryText(2033), configInt(3102),
//   RefreshCueUI(node, 1012, ...), refrestBtnRedPoint(2003, ...));
// - a named constant, by its name: k...Text... a dictionary text,
//   k...Config... a configuration value, kCue... or k...Cue a cue type,
//   k...Stage a stage, k...Interlude an interlude, k...ExchangeIds an
//   exchange row (a constant may be one number or a braced list of
//   numbers);
// - the guide types GuideFun registers (the keys of its start functions):
//   each needs its GuideTable row, whose parameters read as that guide reads
//   them and name rows that exist (stages, objects, pets, achievements, and
//   the interludes of its dialogs under the guide's trigger);
// - every call that formats a dictionary text (formatDictionaryText(id,
//   {args}) and formatText(<reader>(id), {args})), with the kind of each
//   argument as far as its expression tells (a name or a text call is a
//   text, a real cast or a percentage a real, anything else a whole number
//   or unknown).
//
// Kinds of gap (each one line, "<kind>: <where>: <what>"):
//   row      an id the code, a layout or a table names has no row
//   format   a formatted dictionary text does not carry the conversions of
//            its call (count and kind), or a table text shown as written
//            carries one
//   file     a file a layout, table, script or the code names is not in the
//            package: a picture not in images.manifest, a sound not in
//            sounds.manifest, any other file absent (a font's page picture
//            and an atlas's pages count too)
//   value    a configuration value does not read as its reader's kind
//            (whole number, real, "x;y")
//   table    a table does not parse, names an id twice, or has a row with
//            more cells than its header
//
// Pure functions over files; any thread. Nothing is kept between calls.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace package {

struct Gap {
  std::string kind;  // row, format, file, value, table
  std::string where;
  std::string what;
  std::string line() const { return kind + ": " + where + ": " + what; }
};

// What the check found in the sources, for the check's own test (a broken
// pattern must not pass on nothing).
struct Gathered {
  size_t texts = 0, values = 0, cues = 0, formats = 0, files = 0, configReads = 0, guides = 0;
};

// `resources`: the package root (Resources/); `sources`: the game's code
// (Classes/; tests, benchmarks, fuzzers and test support are skipped).
// Returns every gap, sorted and each once.
std::vector<Gap> checkPackage(const std::filesystem::path& resources, const std::filesystem::path& sources,
                              Gathered* gathered = nullptr);

}  // namespace package
