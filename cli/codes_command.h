// floorgen codes: the tile table (floor/tile_table.h) of both code tables as
// Markdown, JSON or CSV.
#pragma once

#include <string>
#include <string_view>

namespace varnak::cli {

// The two tables as the guide shows them: a Markdown table each, between
// marker comments that name the table.
std::string TileTablesMarkdown();

// Every code of both tables with all its fields.
std::string TileTablesJson();
// The same as CSV with CR LF line ends, starting with a UTF-8 byte-order mark.
std::string TileTablesCsv();

// The text of `floorgen codes --format <format>`; format is md, json or csv.
std::string TileTables(std::string_view format);

}  // namespace varnak::cli
