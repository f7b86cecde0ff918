// The tile table printed three ways. Every field comes from the table; the
// glyphs are the text map's own.
#include "codes_command.h"

#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "floor/map_render.h"
#include "floor/tile_table.h"
#include "gen_hall/hall_map.h"

namespace varnak::cli {

namespace {

// Builds the text of two tile tables, dungeon and hall, as Markdown, JSON or CSV, and returns it
// as one string. Each format walks the same table list and takes the rows of each table from
// TileCodes, so a table added to the list appears in all three. The formats share the helpers that
// turn bit sets into names and codes into glyphs, and differ in how they quote text and show an
// empty value. Only Markdown folds several codes into one row.
struct TableInfo {
  CodeTable table;
  std::string_view key;   // the table's name in JSON, CSV and the guide's markers
  std::string_view file;  // the floor file that holds these codes
  GlyphTable glyphs;
};

std::array<TableInfo, 2> Tables() {
  return {{{CodeTable::kDungeon, "dungeon", "Floor.json", DungeonGlyphs()},
           {CodeTable::kHall, "hall", "Floore.json", HallGlyphs()}}};
}

// The order of the pairs is the order in which the names are printed, whatever the bits' values.
constexpr std::array<std::pair<std::uint8_t, std::string_view>, 3> kPlugins = {
    {{kByArea, "varnak"}, {kBySector, "varnak2"}, {kByHall, "varnak3"}}};
constexpr std::array<std::pair<std::uint8_t, std::string_view>, 4> kSides = {
    {{kSideNorth, "north"}, {kSideEast, "east"}, {kSideSouth, "south"}, {kSideWest, "west"}}};

// Collects the names of the bits that are set, in table order: north and south set give "north",
// "south". A bit without an entry is passed over, and no bits give an empty list. The views point
// at string literals, so they outlive the call.
template <std::size_t N>
std::vector<std::string_view> Names(std::uint8_t bits,
                                    const std::array<std::pair<std::uint8_t, std::string_view>, N>& of) {
  std::vector<std::string_view> names;
  for (const auto& [bit, name] : of) {
    if ((bits & bit) != 0) names.push_back(name);
  }
  return names;
}

std::string Join(const std::vector<std::string_view>& parts, std::string_view separator) {
  std::string text;
  for (std::string_view part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// The UTF-8 glyph of a code on the text map, or empty when the map prints nothing.
std::string_view GlyphOf(const TableInfo& info, std::int32_t code) {
  // A code outside the glyph table counts as one without a glyph; the test must come before the
  // lookup.
  if (code < 0 || static_cast<std::size_t>(code) >= info.glyphs.size()) return {};
  const char* utf8 = info.glyphs[static_cast<std::size_t>(code)].utf8;
  // A string_view must not be built from a null pointer, so a missing glyph becomes an empty view.
  return utf8 ? std::string_view(utf8) : std::string_view();
}

// --- Markdown ---

std::string MarkdownGlyph(std::string_view glyph) {
  if (glyph.empty()) return "—";
  // This glyph is itself blank and would look like an empty cell, so it is spelled out.
  if (glyph == "\u3000") return "(full-width space)";
  return std::string(glyph);
}

// Shortens a set of sides for a narrow column: north and east give "N E", all four give "all",
// none leaves the cell blank.
std::string Letters(std::uint8_t sides) {
  if (sides == 0) return "";
  if (sides == kAllSides) return "all";
  std::string text;
  for (const auto& [bit, name] : kSides) {
    if ((sides & bit) == 0) continue;
    if (!text.empty()) text += ' ';
    // Upper case by ASCII arithmetic, 'n' - 'a' + 'A' = 'N', which relies on the side names
    // starting with a lower-case letter.
    text += static_cast<char>(name[0] - 'a' + 'A');
  }
  return text;
}

// Formats one row for the codes from row.code to last, both included. Equal ends print a single
// number, others a range such as 7–9; the remaining columns come from the first code alone.
std::string MarkdownRow(const TableInfo& info, const TileCode& row, std::int32_t last) {
  std::string codes = std::to_string(row.code);
  if (last != row.code) {
    codes += "–";
    codes += std::to_string(last);
  }
  std::string name = "—";
  if (!row.name.empty()) {
    name = "`";
    name += row.name;
    name += '`';
  }
  // The cells must stay in the order of the header that MarkdownTable writes.
  const std::string cells[] = {codes,
                               name,
                               MarkdownGlyph(GlyphOf(info, row.code)),
                               std::string(row.words),
                               std::string(row.where),
                               row.plugins == 0 ? "—" : Join(Names(row.plugins, kPlugins), ", "),
                               row.walkable ? "yes" : "no",
                               Letters(row.open),
                               Letters(row.wall),
                               Letters(row.leads)};
  std::string line = "|";
  for (const std::string& cell : cells) {
    line += ' ';
    line += cell;
    line += " |";
  }
  line += '\n';
  return line;
}

std::string MarkdownTable(const TableInfo& info) {
  std::string text = "<!-- tile codes: " + std::string(info.key) + " -->\n";
  text += "| code | name | glyph | meaning | where it can appear | plug-ins | walk | open | wall | leads |\n";
  text += "|---|---|---|---|---|---|---|---|---|---|\n";
  const std::span<const TileCode> rows = TileCodes(info.table);
  // The loop has no step of its own: i jumps to end, which is at least i + 1, so it always moves
  // on.
  for (std::size_t i = 0; i < rows.size();) {
    // A run of unused codes that print alike is one row.
    std::size_t end = i + 1;
    // A named code keeps a row to itself. After an unnamed one, rows join while they have no name,
    // no plug-in and the same glyph; if rows 7 to 9 match, end stops at 10 and rows[9] gives the
    // last code.
    if (rows[i].name.empty()) {
      while (end < rows.size() && rows[end].name.empty() && rows[end].plugins == 0 &&
             GlyphOf(info, rows[end].code) == GlyphOf(info, rows[i].code)) {
        ++end;
      }
    }
    text += MarkdownRow(info, rows[i], rows[end - 1].code);
    i = end;
  }
  text += "<!-- end of tile codes -->\n";
  return text;
}

// --- JSON ---

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (static_cast<unsigned char>(ch) < 0x20) {
      char escaped[8];
      // Six characters for a byte below 0x20: always fits.
      (void)std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(ch)));
      out += escaped;
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

std::string JsonList(const std::vector<std::string_view>& names) {
  std::string out = "[";
  for (std::string_view name : names) {
    // The opening bracket is one character, so a longer text already holds a name and needs a
    // comma.
    if (out.size() > 1) out += ", ";
    out += JsonString(name);
  }
  return out + "]";
}

std::string JsonOrNull(std::string_view text) { return text.empty() ? "null" : JsonString(text); }

std::string JsonRow(const TableInfo& info, const TileCode& row) {
  // Unlike open and wall, which are lists, leads is written as one string: the first side in
  // kSides order, or null when there is none.
  const auto leads = Names(row.leads, kSides);
  return "{\"code\": " + std::to_string(row.code) + ", \"name\": " + JsonOrNull(row.name) +
         ", \"glyph\": " + JsonOrNull(GlyphOf(info, row.code)) + ", \"words\": " + JsonString(row.words) +
         ", \"where\": " + JsonString(row.where) + ", \"plugins\": " + JsonList(Names(row.plugins, kPlugins)) +
         ", \"walkable\": " + (row.walkable ? "true" : "false") + ", \"open\": " + JsonList(Names(row.open, kSides)) +
         ", \"wall\": " + JsonList(Names(row.wall, kSides)) +
         ", \"leads\": " + (leads.empty() ? std::string("null") : JsonString(leads.front())) + "}";
}

// --- CSV ---

std::string CsvField(std::string_view text) {
  // Only a field with a comma, quote or line break is quoted, and quotes inside it are doubled: a
  // "b" becomes "a ""b""".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + "\"";
}

}  // namespace

std::string TileTablesMarkdown() {
  std::string text;
  for (const TableInfo& info : Tables()) {
    if (!text.empty()) text += '\n';
    text += MarkdownTable(info);
  }
  return text;
}

std::string TileTablesJson() {
  std::string text = "{\n";
  // The text already starts with a brace, so its being empty can't mark the first table as it does
  // in the Markdown form.
  bool firstTable = true;
  for (const TableInfo& info : Tables()) {
    if (!firstTable) text += ",\n";
    firstTable = false;
    // The table's own plug-in list is the union of its rows' bits, so it follows the rows without
    // being kept by hand.
    std::uint8_t plugins = 0;
    for (const TileCode& row : TileCodes(info.table)) plugins |= row.plugins;
    text += "  " + JsonString(info.key) + ": {\n    \"file\": " + JsonString(info.file) +
            ",\n    \"plugins\": " + JsonList(Names(plugins, kPlugins)) + ",\n    \"codes\": [\n";
    const std::span<const TileCode> rows = TileCodes(info.table);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // JSON allows no comma after the last element.
      text += "      " + JsonRow(info, rows[i]) + (i + 1 < rows.size() ? ",\n" : "\n");
    }
    text += "    ]\n  }";
  }
  return text + "\n}\n";
}

std::string TileTablesCsv() {
  // The byte-order mark tells a spreadsheet that the text is UTF-8, so the
  // full-width glyphs arrive whole rather than as a code page's characters.
  std::string text =
      "\xEF\xBB\xBF"
      "table,code,name,glyph,words,where,plugins,walkable,open,wall,leads\r\n";
  for (const TableInfo& info : Tables()) {
    for (const TileCode& row : TileCodes(info.table)) {
      // The fields must keep the order of the header line above. Lists are joined with spaces, so
      // they need no quoting for commas.
      const std::string fields[] = {std::string(info.key),
                                    std::to_string(row.code),
                                    std::string(row.name),
                                    std::string(GlyphOf(info, row.code)),
                                    std::string(row.words),
                                    std::string(row.where),
                                    Join(Names(row.plugins, kPlugins), " "),
                                    row.walkable ? "yes" : "no",
                                    Join(Names(row.open, kSides), " "),
                                    Join(Names(row.wall, kSides), " "),
                                    Join(Names(row.leads, kSides), " ")};
      for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0) text += ',';
        text += CsvField(fields[i]);
      }
      text += "\r\n";
    }
  }
  return text;
}

// Any format other than "json" and "csv", an empty one included, gives Markdown; no error is
// reported here.
std::string TileTables(std::string_view format) {
  if (format == "json") return TileTablesJson();
  if (format == "csv") return TileTablesCsv();
  return TileTablesMarkdown();
}

}  // namespace varnak::cli
