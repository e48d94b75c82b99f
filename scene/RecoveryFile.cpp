// The recovery file's comparisons and writes.
#include "scene/RecoveryFile.h"

#include <system_error>

#include "scene/AtomicWrite.h"
#include "scene/SceneCodec.h"
#include "scene/SceneFile.h"

namespace orvel {
namespace {

// The record a scene is written as; empty when its texts do not fit.
std::vector<uint8_t> Encoded(const SceneRecord& scene) {
  auto bytes = EncodeScene(scene);
  return bytes ? std::move(bytes).value() : std::vector<uint8_t>{};
}

}  // namespace

void RecoveryFile::SetBaseline(const SceneRecord& scene) { baseline_ = Encoded(scene); }

Status RecoveryFile::Keep(const SceneRecord& scene) {
  if (path_.empty()) return Status::Ok();
  auto bytes = EncodeScene(scene);
  if (!bytes) return Status::Fail(bytes.error());  // texts over the limit: nothing to write
  if (bytes.value() == baseline_) {
    if (!written_.empty()) {
      std::error_code ec;
      std::filesystem::remove(path_, ec);
      written_.clear();
      if (ec) return Status::Fail(ec.message());
    }
    return Status::Ok();
  }
  if (bytes.value() == written_) return Status::Ok();
  std::error_code ec;
  std::filesystem::create_directories(path_.parent_path(), ec);
  Status st = WriteFileAtomically(path_, bytes.value());
  if (st) written_ = std::move(bytes).value();
  return st;
}

std::optional<SceneRecord> RecoveryFile::Take() {
  if (path_.empty()) return std::nullopt;
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return std::nullopt;
  auto scene = ReadSceneFile(path_);
  std::filesystem::remove(path_, ec);
  if (!scene) return std::nullopt;
  return std::move(scene).value();
}

}  // namespace orvel
