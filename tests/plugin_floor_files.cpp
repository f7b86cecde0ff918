/*
 * Each wrapper binds its seed into a generator callback and hands MakeFloorFile the reset and
 * trailing value of the same plug-in.
 */
#include "plugin_floor_files.h"

namespace varnak::testing {

FloorResult MakeAreaFloorFile(AreaGeneration& g, std::uint32_t seed, const char* path) {
  return MakeFloorFile(
      g, [seed](AreaGeneration& s) { GenerateAreaFloor(s, seed); }, ResetAfterAreaCall, path, kAreaTrailingValue);
}

FloorResult MakeSectorFloorFile(SectorGeneration& g, std::uint32_t seed, const char* path) {
  return MakeFloorFile(
      g, [seed](SectorGeneration& s) { GenerateSectorFloor(s, seed); }, ResetAfterSectorCall, path,
      kSectorTrailingValue);
}

// Unlike the constants above, the trailing value here depends on floorType, so generator and
// HallTrailingValue must get the same one.
FloorResult MakeHallFloorFile(HallGeneration& g, std::uint32_t seed, std::int32_t floorType, const char* path) {
  return MakeFloorFile(
      g, [seed, floorType](HallGeneration& s) { GenerateHallFloor(s, seed, floorType); }, ResetAfterHallCall, path,
      HallTrailingValue(floorType));
}

}  // namespace varnak::testing
