// Strip and fan groups of a model, in the order and colours the frame draws them.
#include "render/ModelGroups.h"

#include <algorithm>

namespace orvel {

ModelGroups GroupModelRows(const std::vector<ModelRow>& rows, int32_t count) {
  ModelGroups out;
  if (rows.empty() || count < 0) return out;
  // The rows array always reaches past count; never read beyond it if it does not.
  const int64_t last = std::min<int64_t>(count, static_cast<int64_t>(rows.size()) - 1);

  out.Vertices.reserve(3 * static_cast<std::size_t>(last + 1));
  auto addVertex = [&](const ModelRow& r) {
    out.Vertices.push_back(static_cast<float>(r.Values[1]));
    out.Vertices.push_back(static_cast<float>(r.Values[2]));
    out.Vertices.push_back(static_cast<float>(r.Values[3]));
  };

  int64_t i = 0;
  while (i <= last) {
    ModelGroup g;
    g.FirstRow = static_cast<int32_t>(i);
    g.FirstVertex = static_cast<int32_t>(out.Vertices.size() / 3);
    g.Red = static_cast<float>(i);
    g.Blue = 2;
    int64_t j = i;
    if (rows[i].Values[0] == 0) {
      g.Mode = kTriangleStrip;
      g.Green = 1;
      for (; j <= last && rows[j].Values[0] == 0; ++j) addVertex(rows[j]);
    } else {
      g.Mode = kTriangleFan;
      g.Green = 40;
      for (; j <= last && rows[j].Values[0] == 2; ++j) addVertex(rows[j]);
    }
    g.VertexCount = static_cast<int32_t>(out.Vertices.size() / 3) - g.FirstVertex;
    out.Groups.push_back(g);
    i = j + 1;  // the row that ended the group is not drawn
  }
  return out;
}

}  // namespace orvel
