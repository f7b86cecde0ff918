#pragma once

// The names of the three plug-ins, in one table: each plug-in's binding
// registers its script function under these names and writes this floor
// file, and script-declarations prints from the same table the declaration
// that a script author's compiler needs (packaging/scripts/<class>.psc). A
// name changed here therefore changes the plug-in and its declaration alike.

#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "platform/native_function.h"
#include "platform/script_value.h"
#include "shell/floor_call.h"
#include "shell/plugin_binding.h"

namespace varnak {

// The script language's keyword for a type; empty for a type it has no
// keyword for.
constexpr std::string_view ScriptTypeKeyword(ScriptType type) {
  switch (type) {
    case ScriptType::kInt: return "Int";
    case ScriptType::kFloat: return "Float";
    case ScriptType::kBool: return "Bool";
    case ScriptType::kString: return "String";
    case ScriptType::kNone: break;
  }
  return {};
}

// The script types of a native function, read from its C++ types.
template <class Function>
struct ScriptSignature;

template <class Tag, class Result, class Arg1, class Arg2>
struct ScriptSignature<NativeFunction2<Tag, Result, Arg1, Arg2>> {
  static constexpr bool kGlobal = std::is_same_v<Tag, StaticFunctionTag>;
  static constexpr ScriptType kResult = ScriptTraits<Result>::kType;
  static constexpr std::array<ScriptType, 2> kParameters{ScriptTraits<Arg1>::kType, ScriptTraits<Arg2>::kType};
};

using DungeonSignature = ScriptSignature<DungeonFunction>;
// The declarations say "Int Function F(Int a, Int b) Global Native": the
// registered object must be just that.
static_assert(DungeonSignature::kGlobal);
static_assert(ScriptTypeKeyword(DungeonSignature::kResult) == "Int");
static_assert(ScriptTypeKeyword(DungeonSignature::kParameters[0]) == "Int");
static_assert(ScriptTypeKeyword(DungeonSignature::kParameters[1]) == "Int");

struct ScriptParameter {
  const char* name;
  const char* meaning;  // for the declaration's comment
};

struct PluginNames {
  const char* scriptClass;   // also the plug-in's file name, without .dll
  const char* functionName;  // also the name given to the menu interface
  const char* floor;         // what a call makes, for the declaration's comment
  const char* floorPath;     // the floor file, relative to the game's folder
  std::array<ScriptParameter, 2> parameters;
};

inline constexpr const char* kSumSeed = "their sum plus the clock (whole seconds) is the seed";

inline constexpr PluginNames kAreaPlugin{"varnak",
                                         "DungeonMakeData",
                                         "a 24 x 24 dungeon of rooms in divided areas",
                                         kDungeonFloorPath,
                                         {{{"a", kSumSeed}, {"b", kSumSeed}}}};

inline constexpr PluginNames kSectorPlugin{"varnak2",
                                           "DungeonMakeData2",
                                           "a 24 x 24 dungeon of three to eight rooms",
                                           kDungeonFloorPath,
                                           {{{"a", kSumSeed}, {"b", kSumSeed}}}};

inline constexpr PluginNames kHallPlugin{
    "varnak3",
    "DungeonMakeData3",
    "a 15 x 15 walled hall",
    kHallFloorPath,
    {{{"floorType",
       "the hall's furnishing: 0 objects and a centre piece, 1 monsters, 2 ten work stations, any other value "
       "none beyond stairs, treasures and entrance; the file's last number is floorType + 1"},
      {"b", "not used; the seed is the clock (whole seconds) alone"}}}};

inline constexpr std::array<const PluginNames*, 3> kPlugins{&kAreaPlugin, &kSectorPlugin, &kHallPlugin};

// The binding of a plug-in, its names from the table.
constexpr PluginBinding MakePluginBinding(const PluginNames& names, decltype(PluginBinding::driver) driver) {
  return PluginBinding{names.scriptClass, names.functionName, driver};
}

}  // namespace varnak
