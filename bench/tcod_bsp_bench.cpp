// libtcod's BSP dungeon generator, beside ours in the same run: a 24x24 floor
// from a freshly seeded generator, made the way libtcod's BSP sample makes
// one (recursive split, a random room in every leaf, corridors joining the
// two halves of every split).
#include <algorithm>
#include <cstdint>

#include <benchmark/benchmark.h>
#include <libtcod.h>

namespace varnak {
namespace {

// Times one libtcod floor per iteration: a seeded generator, a recursive split, then one visit per
// tree node that digs into a shared map. Children must be visited before their parent, because a
// leaf shrinks its node to its room and a parent joins its two halves by their shrunken boxes. The
// map is reused, while the tree and the random generator are made and freed inside the timed loop.
constexpr int kSide = 24;
constexpr int kDepth = 8;
constexpr int kMinRoomSize = 4;

// The traversal callback gets a single pointer, so the map and the generator travel together. The
// benchmark frees both: the generator after each floor, the map after the loop.
struct BspFloor {
  TCOD_Map* map;
  TCOD_random_t random;
};

void Dig(BspFloor& f, int x1, int y1, int x2, int y2) {
  // A corridor's two ends are drawn independently and can come in either order; unswapped, the
  // loops would dig nothing.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  for (int x = x1; x <= x2; ++x) {
    for (int y = y1; y <= y2; ++y) TCOD_map_set_properties(f.map, x, y, true, true);
  }
}

// Digs from (x, y) in direction dy until an open cell or the map edge.
void DigUntilOpen(BspFloor& f, int x, int y, int dy) {
  while (y >= 0 && y < kSide && !TCOD_map_is_walkable(f.map, x, y)) {
    TCOD_map_set_properties(f.map, x, y, true, true);
    y += dy;
  }
}

void DigAcrossUntilOpen(BspFloor& f, int x, int y, int dx) {
  while (x >= 0 && x < kSide && !TCOD_map_is_walkable(f.map, x, y)) {
    TCOD_map_set_properties(f.map, x, y, true, true);
    x += dx;
  }
}

bool VisitNode(TCOD_bsp_t* node, void* data) {
  BspFloor& f = *static_cast<BspFloor*>(data);
  if (TCOD_bsp_is_leaf(node)) {
    int minX = node->x + 1, maxX = node->x + node->w - 1;
    int minY = node->y + 1, maxY = node->y + node->h - 1;
    // With the + 1 above, this keeps the map's border closed: a leaf on columns 14 to 23 has its
    // room within 15 to 22.
    if (maxX == kSide - 1) --maxX;
    if (maxY == kSide - 1) --maxY;
    // Draws include both bounds. With minX 1 and maxX 9 the left edge falls in 1 to 6; from 6 the
    // right edge can only be 9, a room four wide.
    minX = TCOD_random_get_int(f.random, minX, maxX - kMinRoomSize + 1);
    minY = TCOD_random_get_int(f.random, minY, maxY - kMinRoomSize + 1);
    maxX = TCOD_random_get_int(f.random, minX + kMinRoomSize - 1, maxX);
    maxY = TCOD_random_get_int(f.random, minY + kMinRoomSize - 1, maxY);
    node->x = minX, node->y = minY, node->w = maxX - minX + 1, node->h = maxY - minY + 1;
    Dig(f, minX, minY, maxX, maxY);
    return true;
  }
  const TCOD_bsp_t* left = TCOD_bsp_left(node);
  const TCOD_bsp_t* right = TCOD_bsp_right(node);
  node->x = std::min(left->x, right->x);
  node->y = std::min(left->y, right->y);
  node->w = std::max(left->x + left->w, right->x + right->w) - node->x;
  node->h = std::max(left->y + left->h, right->y + right->h) - node->y;
  if (node->horizontal) {
    // No column in common, as with 2 to 5 against 9 to 14: each half digs towards a cross row
    // drawn between them.
    if (left->x + left->w - 1 < right->x || right->x + right->w - 1 < left->x) {
      const int x1 = TCOD_random_get_int(f.random, left->x, left->x + left->w - 1);
      const int x2 = TCOD_random_get_int(f.random, right->x, right->x + right->w - 1);
      const int y = TCOD_random_get_int(f.random, left->y + left->h, right->y);
      DigUntilOpen(f, x1, y - 1, -1);
      Dig(f, x1, y, x2, y);
      DigUntilOpen(f, x2, y + 1, +1);
    } else {
      // Shared columns allow one straight shaft: 2 to 8 and 6 to 12 leave 6 to 8.
      const int minX = std::max(left->x, right->x);
      const int maxX = std::min(left->x + left->w - 1, right->x + right->w - 1);
      const int x = TCOD_random_get_int(f.random, minX, maxX);
      // The box may be closed at this cell, so the shaft goes down as well as up.
      DigUntilOpen(f, x, right->y, +1);
      DigUntilOpen(f, x, right->y - 1, -1);
    }
  } else {
    if (left->y + left->h - 1 < right->y || right->y + right->h - 1 < left->y) {
      const int y1 = TCOD_random_get_int(f.random, left->y, left->y + left->h - 1);
      const int y2 = TCOD_random_get_int(f.random, right->y, right->y + right->h - 1);
      const int x = TCOD_random_get_int(f.random, left->x + left->w, right->x);
      DigAcrossUntilOpen(f, x - 1, y1, -1);
      Dig(f, x, y1, x, y2);
      DigAcrossUntilOpen(f, x + 1, y2, +1);
    } else {
      const int minY = std::max(left->y, right->y);
      const int maxY = std::min(left->y + left->h - 1, right->y + right->h - 1);
      const int y = TCOD_random_get_int(f.random, minY, maxY);
      DigAcrossUntilOpen(f, right->x - 1, y, -1);
      DigAcrossUntilOpen(f, right->x, y, +1);
    }
  }
  return true;
}

void BM_TcodBspFloor(benchmark::State& state) {
  BspFloor f{TCOD_map_new(kSide, kSide), nullptr};
  std::uint32_t seed = 0;
  for (auto _ : state) {
    f.random = TCOD_random_new_from_seed(TCOD_RNG_MT, seed);
    seed += 2654435761u;
    // Cells still open from the last floor would stop the corridors too early.
    TCOD_map_clear(f.map, false, false);
    TCOD_bsp_t* root = TCOD_bsp_new_with_size(0, 0, kSide, kSide);
    TCOD_bsp_split_recursive(root, f.random, kDepth, kMinRoomSize + 1, kMinRoomSize + 1, 1.5f, 1.5f);
    TCOD_bsp_traverse_inverted_level_order(root, VisitNode, &f);
    benchmark::DoNotOptimize(TCOD_map_is_walkable(f.map, kSide / 2, kSide / 2));
    TCOD_bsp_delete(root);
    TCOD_random_delete(f.random);
  }
  TCOD_map_delete(f.map);
}
BENCHMARK(BM_TcodBspFloor);

}  // namespace
}  // namespace varnak
