// The choices shown in a row under the model file dialogs' file name: for "Экспорт
// модели…" the scene unit and the up axis of STL and 3MF files, for "Загрузить модель" the
// up axis of a mesh file. Each is remembered between runs; the defaults are the format
// table's.
#pragma once

#include <QWidget>
#include <filesystem>
#include <optional>

#include "exchange/FormatRules.h"
#include "exchange/MeshWrite.h"

class QComboBox;

namespace orvel {

class ModelFileOptions final : public QWidget {
 public:
  enum class Use { Export, Load };
  // The row for `use`, with the choices remembered from the last time.
  ModelFileOptions(Use use, QWidget* parent = nullptr);

  // The frame chosen: the scene unit (export) and the up axis, none for the format's own.
  exchange::FileFrame Frame() const;
  // The export's options for a file `out`: the unit, and the up axis for STL and 3MF (the
  // other formats keep their own).
  exchange::ExportOptions ExportOptionsFor(const std::filesystem::path& out) const;
  // Keeps the choices for the next time.
  void Remember() const;

  QComboBox* unitBox = nullptr;  // "Единица сцены": мм, см, м, дюйм (export only)
  QComboBox* upBox = nullptr;  // "по формату", "Y", "Z"

 private:
  Use use_;
};

}  // namespace orvel
