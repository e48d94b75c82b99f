// Strip and fan groups of a model, in the order and colours the frame draws them.
#include "render/ModelGroups.h"

#include <algorithm>

namespace orvel {

ModelGroups GroupModelRows(const std::vector<ModelRow>& rows, int32_t count) {
  ModelGroups out;
  out.Rows = rows.data();
  if (rows.empty() || count < 0) return out;
  // The rows array always reaches past count; never read beyond it if it does not.
  const int64_t last = std::min<int64_t>(count, static_cast<int64_t>(rows.size()) - 1);

  int64_t i = 0;
  // Flags 0 0 0 1 2 2 2 give a strip of rows 0 to 2 and a fan of rows 4 to 6; row 3 only ends the
  // strip.
  while (i <= last) {
    ModelGroup g;
    g.FirstRow = static_cast<int32_t>(i);
    g.Red = static_cast<float>(i);
    g.Blue = 2;
    int64_t j = i;
    if (rows[i].Values[0] == 0) {
      g.Mode = kTriangleStrip;
      g.Green = 1;
      while (j <= last && rows[j].Values[0] == 0) ++j;
    } else {
      g.Mode = kTriangleFan;
      g.Green = 40;
      while (j <= last && rows[j].Values[0] == 2) ++j;
    }
    g.VertexCount = static_cast<int32_t>(j - i);
    if (g.VertexCount > 0) {
      out.LastRow = static_cast<int32_t>(j - 1);
      out.Groups.push_back(g);
      // A kept group sets its own colour when drawn, so a colour left by an earlier empty fan no
      // longer counts.
      out.TrailingColour.reset();
    } else {
      out.TrailingColour = {g.Red, g.Green, g.Blue};
    }
    i = j + 1;  // the row that ended the group is not drawn
  }
  return out;
}

void AppendGroupVertices(const ModelGroups& groups, const ModelGroup& g, std::vector<float>& out) {
  for (int32_t k = 0; k < g.VertexCount; ++k) {
    // Values[0] is the flag that grouped the row; the position follows it.
    const float* v = groups.Rows[g.FirstRow + k].Values;
    out.insert(out.end(), {v[1], v[2], v[3]});
  }
}

std::vector<float> GroupedVertices(const ModelGroups& groups) {
  std::vector<float> out;
  for (const ModelGroup& g : groups.Groups) AppendGroupVertices(groups, g, out);
  return out;
}

std::vector<TriangleBatch> BatchTriangles(const ModelGroups& groups, int64_t span) {
  std::vector<TriangleBatch> out;
  for (std::size_t i = 0; i < groups.Groups.size(); ++i) {
    const ModelGroup& g = groups.Groups[i];
    if (g.VertexCount < 3) continue;
    const int32_t last = g.FirstRow + g.VertexCount - 1;
    // With a span of 10, groups on rows 0-5, 7-9 and 11-14 make two batches: row 9 is 9 from the
    // base and fits, row 14 is 14 away and starts a batch based at 11.
    if (out.empty() || int64_t(last) - out.back().BaseRow >= span) {
      out.push_back({});
      out.back().FirstGroup = i;
      out.back().BaseRow = g.FirstRow;
    }
    TriangleBatch& b = out.back();
    // Counted by position, so small groups skipped above but lying between two larger ones are
    // included; BatchIndices writes nothing for them.
    b.GroupCount = i + 1 - b.FirstGroup;
    b.LastRow = last;
    b.IndexCount += 3 * std::size_t(g.VertexCount - 2);
  }
  return out;
}

}  // namespace orvel
