// Lists written once as a rule over a table of rows, instead of once per row: a scene holds
// one entry per fighter in several lists and as several objects, and the fighters are a table
// (data/roster.json). A list entry of the form
//
//   {"forEach": "data/roster.json#/fighters", "where": {"party": "Democratic"},
//    "at": "index", "item": "{name}_portrait"}
//
// becomes one copy of "item" per row of the table that "where" keeps, in table order. In the
// copies, "{key}" in a string is the row's value of that key ("{name|lower}" in lower case),
// "{position}" the copy's number among those kept (from 0) and "{count}" how many there are
// ("widest": {"where": {...}, "per": "party"} gives "{widest}", the largest group of rows
// sharing one value of "per", so two rows of buttons can share one spacing);
// an object {"=": "-688 + position * 182"} is a number worked out from them (+ - * / %,
// brackets, floor(a), min(a, b), max(a, b)). A row without a "where" key counts as false there.
// With "at", each copy stands at the position its row's value gives (a whole number), and the gaps
// are null (a row without that value has no copy): a list in roster order keeps each entry at
// its fighter's index even where a fighter has no entry. The data formats are described in
// docs/data-format.md.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Assets;

/// Expands every repeat in `data` in place, the tables read from `assets`' folder. False with
/// `where` (the repeat's place in the data) and `what` set when a repeat or its table is bad.
bool expandDataRepeats(nlohmann::json& data, const Assets& assets, std::string& where,
                       std::string& what);

} // namespace engine
