// Baking: static triangles are rasterized tile by tile into height layers, kept compressed in a
// tile cache (so carving can rebuild single tiles), and turned into Detour tiles.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/log.h"
#include "engine/navigation/nav_internal.h"

namespace engine::detail {

namespace {

// Smallest power of two not below v: 5 gives 8, while 0 and 1 both give 1.
unsigned int NextPow2(unsigned int v) {
  unsigned int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Rounds up, so it is exact for the powers of two NextPow2 returns: 8 gives 3, 1 gives 0.
int Log2(unsigned int v) {
  int r = 0;
  while ((1u << r) < v) ++r;
  return r;
}

// Geometry of all sources in one world-space soup. areas and blocks grow together, one entry per
// triangle, and tris holds three per entry. Solids refer to triangles by position, so triangles
// may only be appended, never removed or reordered.
struct Triangles {
  std::vector<float> verts;          // three floats per vertex
  std::vector<int> tris;             // three vertex indices per triangle
  std::vector<unsigned char> areas;  // per triangle: area index + 1, or 0 when not walkable
  std::vector<bool> blocks;          // from a "Not Walkable" source: clears what lies on it
  // Closed convex sources (boxes, spheres, capsules) are filled, not only their surface: the
  // floor inside them is not walkable.
  struct Solid {
    // Counted in triangles; multiply by 3 to index tris.
    int firstTri = 0, triCount = 0;
    float lo[2] = {0, 0}, hi[2] = {0, 0};  // xz box
  };
  std::vector<Solid> solids;
  // Claims every triangle from firstTri to the end, so it has to run right after a source was
  // appended and before the next one. A source that added nothing records no solid, which keeps
  // the infinite start bounds out of the list.
  void MarkSolid(int firstTri) {
    Solid sd;
    sd.firstTri = firstTri;
    sd.triCount = static_cast<int>(areas.size()) - firstTri;
    if (sd.triCount <= 0) return;
    sd.lo[0] = sd.lo[1] = INFINITY;
    sd.hi[0] = sd.hi[1] = -INFINITY;
    for (int t = firstTri; t < firstTri + sd.triCount; ++t)
      for (int k = 0; k < 3; ++k) {
        const float* v = &verts[tris[t * 3 + k] * 3];
        sd.lo[0] = std::min(sd.lo[0], v[0]);
        sd.hi[0] = std::max(sd.hi[0], v[0]);
        sd.lo[1] = std::min(sd.lo[1], v[2]);
        sd.hi[1] = std::max(sd.hi[1], v[2]);
      }
    solids.push_back(sd);
  }
};

// Lowest and highest points where the vertical line through (x, z) meets a solid's triangles.
bool ColumnExtent(const Triangles& all, const Triangles::Solid& sd, float x, float z, float& lo, float& hi) {
  // Each triangle is projected onto the xz plane and tested there with barycentric weights; where
  // the point is inside, the same weights interpolate the height. The extent is exact only for
  // convex solids, where a vertical line has one entry and one exit.
  lo = INFINITY;
  hi = -INFINITY;
  for (int t = sd.firstTri; t < sd.firstTri + sd.triCount; ++t) {
    const float* a = &all.verts[all.tris[t * 3] * 3];
    const float* b = &all.verts[all.tris[t * 3 + 1] * 3];
    const float* c = &all.verts[all.tris[t * 3 + 2] * 3];
    // Twice the signed area of the projected triangle. Its sign cancels in u and v, so winding
    // does not matter.
    float d = (b[2] - c[2]) * (a[0] - c[0]) + (c[0] - b[0]) * (a[2] - c[2]);
    if (std::fabs(d) < 1e-12f) continue;  // seen edge-on from above
    float u = ((b[2] - c[2]) * (x - c[0]) + (c[0] - b[0]) * (z - c[2])) / d;
    float v = ((c[2] - a[2]) * (x - c[0]) + (a[0] - c[0]) * (z - c[2])) / d;
    float w = 1.0f - u - v;
    // The small negative tolerance keeps a line through a shared edge from slipping between both
    // triangles because of rounding.
    const float eps = -1e-5f;
    if (u < eps || v < eps || w < eps) continue;
    float y = u * a[1] + v * b[1] + w * c[1];
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  // Without a hit lo stays above hi, so this is false, as it is when the line only touches the
  // solid at one height.
  return hi > lo;
}

void AddBox(const NavMeshBuildSource& s, unsigned char area, Triangles& out) {
  Vector3 h = s.size * 0.5f;
  int base = static_cast<int>(out.verts.size() / 3);
  // The bits of i pick the side per axis: 1 for +x, 2 for +y, 4 for +z. Corner 5 is therefore (+x,
  // -y, +z).
  for (int i = 0; i < 8; ++i) {
    Vector3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    Vector3 w = s.transform.MultiplyPoint3x4(local);
    out.verts.insert(out.verts.end(), {w.x, w.y, w.z});
  }
  // Two triangles per face, in the order -z, +z, -y, +y, -x, +x of the corner numbering above.
  static const int kFaces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                    {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  for (auto& f : kFaces) {
    out.tris.insert(out.tris.end(), {base + f[0], base + f[1], base + f[2]});
    out.areas.push_back(area);
    // Recorded from the source's own area, because ClearSteep later sets areas to 0 for steep
    // triangles of walkable sources too, and those must not block.
    out.blocks.push_back(area == RC_NULL_AREA);
  }
}

// All checks come before the first append, so a refused source leaves out untouched. A mesh
// without indices passes and adds no triangles.
bool AddMesh(const NavMeshBuildSource& s, unsigned char area, Triangles& out, size_t index) {
  const int n = static_cast<int>(s.vertices.size());
  if (s.indices.size() % 3 != 0) {
    Log::Error("Navigation source " + std::to_string(index) + " has an index count that is not a multiple of 3; skipped");
    return false;
  }
  for (int i : s.indices) {
    if (i < 0 || i >= n) {
      Log::Error("Navigation source " + std::to_string(index) + " refers to a missing vertex; skipped");
      return false;
    }
  }
  // Source indices start at 0 for each mesh; adding the vertex count so far makes them valid in
  // the shared array.
  int base = static_cast<int>(out.verts.size() / 3);
  for (Vector3 v : s.vertices) {
    Vector3 w = s.transform.MultiplyPoint3x4(v);
    out.verts.insert(out.verts.end(), {w.x, w.y, w.z});
  }
  for (size_t t = 0; t + 2 < s.indices.size(); t += 3) {
    out.tris.insert(out.tris.end(), {base + s.indices[t], base + s.indices[t + 1], base + s.indices[t + 2]});
    out.areas.push_back(area);
    out.blocks.push_back(area == RC_NULL_AREA);
  }
  return true;
}

// Steep triangles are not walked on. Either winding counts as facing up.
void ClearSteep(Triangles& t, float slopeDeg) {
  // The y share of a unit normal is the cosine of the slope, so the limit becomes a minimum: 60
  // degrees gives 0.5, and flatter triangles lie above it.
  const float minUp = std::cos(slopeDeg * Mathf::Deg2Rad);
  for (size_t i = 0; i < t.areas.size(); ++i) {
    const float* a = &t.verts[t.tris[i * 3] * 3];
    const float* b = &t.verts[t.tris[i * 3 + 1] * 3];
    const float* c = &t.verts[t.tris[i * 3 + 2] * 3];
    Vector3 n = Vector3::Cross(FromDt(b) - FromDt(a), FromDt(c) - FromDt(a));
    float len = n.magnitude();
    // Zero-area triangles have no normal and are cleared as well; testing the length first avoids
    // dividing by zero. Only the area changes: the triangle is still rasterized and can obstruct.
    if (len <= 0.0f || std::fabs(n.y) / len < minUp) t.areas[i] = RC_NULL_AREA;
  }
}

// Mixed units: cs, ch and the bounds are world lengths, walkableHeight and walkableClimb count
// voxels of height ch, and walkableRadius, tileSize and borderSize count cells of width cs. The
// bounds cover the whole bake, not one tile.
struct TileConfig {
  float cs = 0, ch = 0;
  int walkableHeight = 0, walkableClimb = 0, walkableRadius = 0;
  int tileSize = 0, borderSize = 0;
  float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
};

// A raw owning pointer to a compressed layer. Copies share the bytes, so exactly one holder must
// dtFree them or pass them to the tile cache.
struct LayerData {
  unsigned char* data = nullptr;
  int size = 0;
};

// Rasterizes one tile's triangles into compressed height layers appended to out.
bool BuildTileLayers(rcContext& ctx, const TileConfig& cfg, int tx, int tz, const Triangles& all,
                     const std::vector<int>& triIndices, const std::vector<int>& solidIndices,
                     dtTileCacheCompressor& comp, std::vector<LayerData>& out) {
  // On failure, layers already appended to out stay there, and the caller frees them.
  const float tileWorld = cfg.tileSize * cfg.cs;
  float bmin[3] = {cfg.bmin[0] + tx * tileWorld, cfg.bmin[1], cfg.bmin[2] + tz * tileWorld};
  float bmax[3] = {cfg.bmin[0] + (tx + 1) * tileWorld, cfg.bmax[1], cfg.bmin[2] + (tz + 1) * tileWorld};
  // The tile is widened by the border on all four sides so that filters and erosion near its edge
  // see the neighbouring geometry. Without it, erosion at a seam would miss a wall just across it.
  bmin[0] -= cfg.borderSize * cfg.cs;
  bmin[2] -= cfg.borderSize * cfg.cs;
  bmax[0] += cfg.borderSize * cfg.cs;
  bmax[2] += cfg.borderSize * cfg.cs;
  const int size = cfg.tileSize + cfg.borderSize * 2;

  // Releases the three Recast objects on every return below.
  struct Guard {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
    ~Guard() {
      rcFreeHeightField(solid);
      rcFreeCompactHeightfield(chf);
      rcFreeHeightfieldLayerSet(lset);
    }
  } g;
  if (!g.solid || !g.chf || !g.lset) return false;
  if (!rcCreateHeightfield(&ctx, *g.solid, size, size, bmin, bmax, cfg.cs, cfg.ch)) return false;

  // Recast takes a contiguous index list with matching areas, so the tile's triangles are gathered
  // here. Their indices still point into the shared vertex array, which is passed whole.
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  tris.reserve(triIndices.size() * 3);
  areas.reserve(triIndices.size());
  for (int t : triIndices) {
    tris.insert(tris.end(), {all.tris[t * 3], all.tris[t * 3 + 1], all.tris[t * 3 + 2]});
    areas.push_back(all.areas[t]);
  }
  // A tile without triangles is no failure; it just skips this call.
  if (!tris.empty() &&
      !rcRasterizeTriangles(&ctx, all.verts.data(), static_cast<int>(all.verts.size() / 3), tris.data(),
                            areas.data(), static_cast<int>(areas.size()), *g.solid, cfg.walkableClimb))
    return false;

  // Fill the solids column by column; their top spans keep the area of the top faces.
  for (int si : solidIndices) {
    const Triangles::Solid& sd = all.solids[si];
    // The solid's box in cells, clipped to the field. A solid that spans several tiles is filled
    // in each of them, only for the columns that tile covers.
    int x0 = std::max(0, static_cast<int>(std::floor((sd.lo[0] - bmin[0]) / cfg.cs)));
    int x1 = std::min(size - 1, static_cast<int>(std::floor((sd.hi[0] - bmin[0]) / cfg.cs)));
    int z0 = std::max(0, static_cast<int>(std::floor((sd.lo[1] - bmin[2]) / cfg.cs)));
    int z1 = std::min(size - 1, static_cast<int>(std::floor((sd.hi[1] - bmin[2]) / cfg.cs)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        float lo, hi;
        // Columns are sampled at the cell centre, so a cell the solid merely grazes is left to the
        // surface rasterization above.
        if (!ColumnExtent(all, sd, bmin[0] + (x + 0.5f) * cfg.cs, bmin[2] + (z + 0.5f) * cfg.cs, lo, hi)) continue;
        // Bottom rounds down, top rounds up, and the span is at least one voxel high. With ch 0.1
        // and the field starting at 0, a column from 0.23 to 0.51 fills voxels 2 to 6.
        int smin = std::clamp(static_cast<int>(std::floor((lo - bmin[1]) / cfg.ch)), 0, RC_SPAN_MAX_HEIGHT);
        int smax = std::clamp(static_cast<int>(std::ceil((hi - bmin[1]) / cfg.ch)), smin + 1, RC_SPAN_MAX_HEIGHT);
        if (hi < bmin[1]) continue;
        // Must follow the surface rasterization. The null area is 0 and Recast keeps the larger
        // area when merging spans whose tops are within the climb limit, so a walkable top
        // survives while the inside is closed.
        if (!rcAddSpan(&ctx, *g.solid, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                       RC_NULL_AREA, cfg.walkableClimb))
          return false;
      }
  }

  // This filter can make spans walkable again, so it runs before the ledge filter; the other way
  // round it would undo ledges already cleared.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *g.solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *g.solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *g.solid);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *g.solid, *g.chf)) return false;
  // Surfaces merged into a "Not Walkable" source (a low box on the floor) stay unwalkable.
  for (int t : triIndices) {
    // Needed because span merging prefers the larger area: a walkable floor within climb reach
    // would win over the blocking surface.
    if (!all.blocks[t]) continue;
    float v[9];
    float lo = INFINITY, hi = -INFINITY;
    for (int k = 0; k < 3; ++k) {
      std::memcpy(v + k * 3, &all.verts[all.tris[t * 3 + k] * 3], sizeof(float) * 3);
      lo = std::min(lo, v[k * 3 + 1]);
      hi = std::max(hi, v[k * 3 + 1]);
    }
    // Clears the prism over the triangle's xz outline, from one voxel below it to the climb height
    // above. With ch 0.1 and a climb of 4, a flat triangle at height 1 clears 0.9 to 1.4. This
    // comes before the erosion so that the agent radius is also kept from the blocked region.
    rcMarkConvexPolyArea(&ctx, v, 3, lo - cfg.ch, hi + cfg.walkableClimb * cfg.ch, RC_NULL_AREA, *g.chf);
  }
  // Pulls the walkable area back from walls and edges by the agent radius, so later path queries
  // can treat the agent as a point.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *g.chf)) return false;
  // Splits overlapping floors into separate layers and drops the border, so that each layer covers
  // just the tile.
  if (!rcBuildHeightfieldLayers(&ctx, *g.chf, cfg.borderSize, cfg.walkableHeight, *g.lset)) return false;

  for (int i = 0; i < g.lset->nlayers; ++i) {
    const rcHeightfieldLayer& layer = g.lset->layers[i];
    dtTileCacheLayerHeader header;
    std::memset(&header, 0, sizeof(header));
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    header.tx = tx;
    // The tile grid's second axis is called y in Detour but runs along world z here.
    header.ty = tz;
    header.tlayer = i;
    std::memcpy(header.bmin, layer.bmin, sizeof(header.bmin));
    std::memcpy(header.bmax, layer.bmax, sizeof(header.bmax));
    // With the border gone, width and height equal tileSize, which BakeNavMesh clamps low enough
    // for a byte.
    header.width = static_cast<unsigned char>(layer.width);
    header.height = static_cast<unsigned char>(layer.height);
    header.minx = static_cast<unsigned char>(layer.minx);
    header.maxx = static_cast<unsigned char>(layer.maxx);
    header.miny = static_cast<unsigned char>(layer.miny);
    header.maxy = static_cast<unsigned char>(layer.maxy);
    header.hmin = static_cast<unsigned short>(layer.hmin);
    header.hmax = static_cast<unsigned short>(layer.hmax);
    LayerData d;
    // Compresses through comp and allocates d.data, which from then on belongs to out.
    if (dtStatusFailed(dtBuildTileCacheLayer(&comp, &header, layer.heights, layer.areas, layer.cons, &d.data, &d.size)))
      return false;
    out.push_back(d);
  }
  return true;
}

}  // namespace

// ---- compression ----
// Runs: a control byte c < 128 is followed by c + 1 literal bytes; c >= 128 repeats the next
// byte c - 125 times (3..130).

int RunLengthCompressor::maxCompressedSize(const int bufferSize) { return bufferSize + bufferSize / 128 + 2; }

// Greedy, left to right. The bytes A A A A B C become 129 A, then 1 B C: a run of 4 stored as 4 +
// 125, then two literals stored as 2 - 1. outSize is written only on success.
dtStatus RunLengthCompressor::compress(const unsigned char* in, const int n, unsigned char* out, const int cap,
                                       int* outSize) {
  int o = 0, i = 0;
  while (i < n) {
    int run = 1;
    while (i + run < n && run < 130 && in[i + run] == in[i]) ++run;
    // A run costs two bytes, so a pair gains nothing and stays among the literals.
    if (run >= 3) {
      if (o + 2 > cap) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
      // Lengths 3..130 map to 128..255, which is why the scan stops at 130.
      out[o++] = static_cast<unsigned char>(run + 125);
      out[o++] = in[i];
      i += run;
      continue;
    }
    int start = i, lit = 0;
    while (i < n && lit < 128) {
      // Stops where a run worth encoding begins. The outer loop has just ruled that out at the
      // starting position, so at least one literal is taken and lit - 1 cannot go below zero.
      if (i + 2 < n && in[i] == in[i + 1] && in[i] == in[i + 2]) break;
      ++i;
      ++lit;
    }
    if (o + 1 + lit > cap) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    out[o++] = static_cast<unsigned char>(lit - 1);
    std::memcpy(out + o, in + start, lit);
    o += lit;
  }
  *outSize = o;
  return DT_SUCCESS;
}

// Mirrors compress. Both lengths are checked before anything is copied, so truncated input or a
// result larger than cap fails; out may then be partly written, and outSize is left alone.
dtStatus RunLengthCompressor::decompress(const unsigned char* in, const int n, unsigned char* out, const int cap,
                                         int* outSize) {
  int o = 0, i = 0;
  while (i < n) {
    int c = in[i++];
    if (c >= 128) {
      // The inverse of run + 125: control byte 129 repeats the next byte 4 times.
      int run = c - 125;
      if (i >= n || o + run > cap) return DT_FAILURE | DT_INVALID_PARAM;
      std::memset(out + o, in[i++], run);
      o += run;
    } else {
      int lit = c + 1;
      if (i + lit > n || o + lit > cap) return DT_FAILURE | DT_INVALID_PARAM;
      std::memcpy(out + o, in + i, lit);
      i += lit;
      o += lit;
    }
  }
  *outSize = o;
  return DT_SUCCESS;
}

// Called by the tile cache for each tile it builds, including those rebuilt after carving, so area
// ids get the same translation each time. Id 3 becomes area 2 with flag 4, one bit per area.
void AreaMeshProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
  for (int i = 0; i < params->polyCount; ++i) {
    int id = polyAreas[i];
    if (id >= 1 && id <= NavMesh::kMaxAreas) {
      polyAreas[i] = static_cast<unsigned char>(id - 1);
      polyFlags[i] = static_cast<unsigned short>(1u << (id - 1));
    } else {
      polyAreas[i] = 0;
      // A polygon without flags matches no include mask, so query filters pass over it.
      polyFlags[i] = 0;
    }
  }
}

NavMeshData::NavMeshData() = default;

NavMeshData::~NavMeshData() {
  // The query points into the mesh, so it goes first. This body runs before the members are
  // destroyed, so alloc, compressor and process outlive the tile cache that was given their
  // addresses.
  dtFreeNavMeshQuery(query);
  dtFreeTileCache(tileCache);
  dtFreeNavMesh(mesh);
}

std::unique_ptr<NavMeshData> BakeNavMesh(const std::vector<NavMeshBuildSource>& sources,
                                         const NavMeshBuildSettings& settingsIn) {
  NavMeshBuildSettings settings = settingsIn;
  // Written as negated comparisons so that NaN is refused too.
  if (!(settings.agentRadius > 0.0f) || !(settings.agentHeight > 0.0f) || !(settings.agentClimb >= 0.0f) ||
      !(settings.agentSlope > 0.0f && settings.agentSlope < 90.0f) || !(settings.voxelSize >= 0.0f)) {
    Log::Error("Navigation bake refused: agent radius and height must be positive, the slope within 0..90");
    return nullptr;
  }
  // A voxel size of 0 asks for a default of three cells per agent radius: 0.6 gives 0.2. The
  // result is stored with the mesh.
  if (settings.voxelSize == 0.0f) settings.voxelSize = settings.agentRadius / 3.0f;

  TileConfig cfg;
  cfg.cs = settings.voxelSize;
  cfg.ch = settings.voxelSize * 0.5f;
  // Rounding favours clearance: height and radius go up, climb goes down. Voxel 0.25, height 2,
  // climb 0.4 and radius 0.6 give ch 0.125, 16 voxels of height, 3 of climb, a radius of 3 cells
  // and a border of 6.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / cfg.ch)));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
  cfg.borderSize = cfg.walkableRadius + 3;
  // The upper limit counts the border on both sides: a border of 6 leaves at most 238 cells.
  cfg.tileSize = std::clamp(settings.tileSize, 16, 250 - cfg.borderSize * 2);
  if (cfg.tileSize < 16) {
    Log::Error("Navigation bake refused: the agent radius is too large for the voxel size");
    return nullptr;
  }

  Triangles tris;
  for (size_t i = 0; i < sources.size(); ++i) {
    const NavMeshBuildSource& s = sources[i];
    if (s.area < 0 || s.area >= NavMesh::kMaxAreas) {
      Log::Error("Navigation source " + std::to_string(i) + " has area " + std::to_string(s.area) +
                 " outside 0.." + std::to_string(NavMesh::kMaxAreas - 1) + "; skipped");
      continue;
    }
    // Area 1 is the not walkable one and becomes 0. Others shift up by one, so area 0 becomes 1
    // and stays distinct from no area; AreaMeshProcess shifts them back.
    unsigned char area = s.area == 1 ? RC_NULL_AREA : static_cast<unsigned char>(s.area + 1);
    // Taken before appending, so MarkSolid can tell this source's triangles from the earlier ones.
    int first = static_cast<int>(tris.areas.size());
    if (s.shape == NavMeshBuildSourceShape::Box) {
      AddBox(s, area, tris);
      tris.MarkSolid(first);
    } else if (AddMesh(s, area, tris, i) && s.convex) {
      tris.MarkSolid(first);
    }
  }
  if (tris.areas.empty()) {
    Log::Error("Navigation bake found no geometry");
    return nullptr;
  }
  // Runs after all sources are in and alters neither blocks nor solids, so steep sides still bound
  // their solid's columns.
  ClearSteep(tris, settings.agentSlope);

  rcCalcBounds(tris.verts.data(), static_cast<int>(tris.verts.size() / 3), cfg.bmin, cfg.bmax);
  // Has to precede the grid sizes and tile numbers below, as converting a non-finite float to int
  // is undefined.
  for (float f : cfg.bmin)
    if (!std::isfinite(f)) {
      Log::Error("Navigation bake refused: geometry has non-finite coordinates");
      return nullptr;
    }
  for (float f : cfg.bmax)
    if (!std::isfinite(f)) {
      Log::Error("Navigation bake refused: geometry has non-finite coordinates");
      return nullptr;
    }
  cfg.bmax[1] += settings.agentHeight;  // room above the highest floor

  int gw = 0, gh = 0;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gw, &gh);
  // Rounds up so that a partial tile at the far edge is kept: 130 cells with tiles of 64 give 3.
  const int tilesX = (gw + cfg.tileSize - 1) / cfg.tileSize;
  const int tilesZ = (gh + cfg.tileSize - 1) / cfg.tileSize;
  // Multiplied in 64 bits so the product cannot overflow before it is compared.
  if (static_cast<long long>(tilesX) * tilesZ > (1 << 20)) {
    Log::Error("Navigation bake refused: the area is too large for the voxel size");
    return nullptr;
  }

  // Triangles by the tiles they touch (with the border).
  const float tileWorld = cfg.tileSize * cfg.cs;
  const float border = cfg.borderSize * cfg.cs;
  std::vector<std::vector<int>> byTile(static_cast<size_t>(tilesX) * tilesZ);
  for (size_t t = 0; t < tris.areas.size(); ++t) {
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (int k = 0; k < 3; ++k) {
      const float* v = &tris.verts[tris.tris[t * 3 + k] * 3];
      lo[0] = std::min(lo[0], v[0]);
      hi[0] = std::max(hi[0], v[0]);
      lo[1] = std::min(lo[1], v[2]);
      hi[1] = std::max(hi[1], v[2]);
    }
    // Widened by the same border BuildTileLayers adds. With bmin at 0, tiles 16 wide and a border
    // of 1.5, a triangle from 16.5 to 18 lies in tile 1 but is also listed for tile 0.
    int x0 = std::max(0, static_cast<int>(std::floor((lo[0] - border - cfg.bmin[0]) / tileWorld)));
    int x1 = std::min(tilesX - 1, static_cast<int>(std::floor((hi[0] + border - cfg.bmin[0]) / tileWorld)));
    int z0 = std::max(0, static_cast<int>(std::floor((lo[1] - border - cfg.bmin[2]) / tileWorld)));
    int z1 = std::min(tilesZ - 1, static_cast<int>(std::floor((hi[1] + border - cfg.bmin[2]) / tileWorld)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) byTile[static_cast<size_t>(z) * tilesX + x].push_back(static_cast<int>(t));
  }
  // Solids are listed apart from triangles because ColumnExtent needs all of a solid's triangles,
  // even those that do not touch the tile.
  std::vector<std::vector<int>> solidsByTile(byTile.size());
  for (size_t i = 0; i < tris.solids.size(); ++i) {
    const auto& sd = tris.solids[i];
    int x0 = std::max(0, static_cast<int>(std::floor((sd.lo[0] - border - cfg.bmin[0]) / tileWorld)));
    int x1 = std::min(tilesX - 1, static_cast<int>(std::floor((sd.hi[0] + border - cfg.bmin[0]) / tileWorld)));
    int z0 = std::max(0, static_cast<int>(std::floor((sd.lo[1] - border - cfg.bmin[2]) / tileWorld)));
    int z1 = std::min(tilesZ - 1, static_cast<int>(std::floor((sd.hi[1] + border - cfg.bmin[2]) / tileWorld)));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) solidsByTile[static_cast<size_t>(z) * tilesX + x].push_back(static_cast<int>(i));
  }

  // Created before the layers because its compressor packs them. The tile cache later keeps
  // pointers to its members, so the object has to stay at one heap address.
  auto data = std::make_unique<NavMeshData>();
  data->settings = settings;
  data->tilesX = tilesX;
  data->tilesZ = tilesZ;

  // False turns off Recast's own logging and timers; failures are reported through the return
  // values.
  rcContext ctx(false);
  std::vector<LayerData> layers;
  bool ok = true;
  for (int z = 0; z < tilesZ && ok; ++z)
    for (int x = 0; x < tilesX && ok; ++x)
      ok = BuildTileLayers(ctx, cfg, x, z, tris, byTile[static_cast<size_t>(z) * tilesX + x],
                           solidsByTile[static_cast<size_t>(z) * tilesX + x], data->compressor, layers);
  // Until the tile cache accepts them, the layers are raw memory, so each failing return before
  // the hand-over has to call this.
  auto freeLayers = [&layers] {
    for (auto& l : layers) dtFree(l.data);
    layers.clear();
  };
  if (!ok || layers.empty()) {
    freeLayers();
    Log::Error(ok ? "Navigation bake produced no walkable surface" : "Navigation bake failed while rasterizing");
    return nullptr;
  }

  // Each layer becomes a mesh tile of its own, so layers are counted here, not grid squares.
  const unsigned int maxTiles = NextPow2(static_cast<unsigned int>(layers.size()));
  const int tileBits = Log2(maxTiles);
  // Tile and polygon numbers share 22 bits of Detour's 32-bit reference, which leaves 10 for its
  // salt. 300 layers round up to 512 tiles, taking 9 bits and leaving 13, or 8192 polygons per
  // tile.
  const int polyBits = 22 - tileBits;
  // Reached above 65536 layers, when fewer than 64 polygons per tile could be numbered.
  if (polyBits < 6) {
    freeLayers();
    Log::Error("Navigation bake refused: too many tiles; use a larger voxel or tile size");
    return nullptr;
  }

  dtTileCacheParams tcp;
  std::memset(&tcp, 0, sizeof(tcp));
  // Tile cache and mesh need the same origin and tile size, since tiles built by one are placed in
  // the other by grid position.
  std::memcpy(tcp.orig, cfg.bmin, sizeof(tcp.orig));
  tcp.cs = cfg.cs;
  tcp.ch = cfg.ch;
  tcp.width = cfg.tileSize;
  tcp.height = cfg.tileSize;
  // These three are world lengths, unlike the voxel counts of the same names in cfg.
  tcp.walkableHeight = settings.agentHeight;
  tcp.walkableRadius = settings.agentRadius;
  tcp.walkableClimb = settings.agentClimb;
  tcp.maxSimplificationError = 1.3f;
  tcp.maxTiles = static_cast<int>(maxTiles);
  tcp.maxObstacles = std::max(1, settings.maxObstacles);

  dtNavMeshParams np;
  std::memset(&np, 0, sizeof(np));
  std::memcpy(np.orig, cfg.bmin, sizeof(np.orig));
  np.tileWidth = tileWorld;
  np.tileHeight = tileWorld;
  np.maxTiles = static_cast<int>(maxTiles);
  np.maxPolys = 1 << polyBits;

  data->tileCache = dtAllocTileCache();
  data->mesh = dtAllocNavMesh();
  data->query = dtAllocNavMeshQuery();
  // Evaluated left to right, with the mesh set up before the query that attaches to it. After a
  // failure, the destructor of data releases whatever was allocated.
  if (!data->tileCache || !data->mesh || !data->query ||
      dtStatusFailed(data->tileCache->init(&tcp, &data->alloc, &data->compressor, &data->process)) ||
      dtStatusFailed(data->mesh->init(&np)) || dtStatusFailed(data->query->init(data->mesh, 8192))) {
    freeLayers();
    Log::Error("Navigation bake failed to set up the mesh");
    return nullptr;
  }

  for (size_t i = 0; i < layers.size(); ++i) {
    // The flag hands the bytes to the tile cache, but only if the call succeeds.
    if (dtStatusFailed(data->tileCache->addTile(layers[i].data, layers[i].size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
      // The refused layer and those after it are still ours; earlier ones are freed by the tile
      // cache when data is destroyed.
      for (size_t j = i; j < layers.size(); ++j) dtFree(layers[j].data);
      layers.clear();
      Log::Error("Navigation bake failed to store a tile");
      return nullptr;
    }
  }
  layers.clear();  // owned by the tile cache now

  // Turns the stored layers of each grid square into mesh tiles, passing the polygons through
  // AreaMeshProcess. Carving can repeat this for single tiles because the compressed layers are
  // kept.
  for (int z = 0; z < tilesZ; ++z)
    for (int x = 0; x < tilesX; ++x) data->tileCache->buildNavMeshTilesAt(x, z, data->mesh);

  int polys = 0;
  // Const because Detour makes only the const overload of getTile public.
  const dtNavMesh* mesh = data->mesh;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    // getMaxTiles counts slots, and an unused slot has no header.
    if (!tile || !tile->header) continue;
    polys += tile->header->polyCount;
    // Polygon numbers beyond polyBits would spill into the tile bits of a reference and name a
    // different tile.
    if (tile->header->polyCount > np.maxPolys) {
      Log::Error("Navigation bake: a tile holds more polygons than the mesh can address; use smaller tiles");
      return nullptr;
    }
  }
  // Layers can exist without yielding a polygon, for instance when erosion has removed all
  // walkable cells, so the earlier check for empty layers is not enough.
  if (polys == 0) {
    Log::Error("Navigation bake produced no walkable surface");
    return nullptr;
  }
  return data;
}

}  // namespace engine::detail
