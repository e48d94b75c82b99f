// The export dialogs' memory in the editor's settings.
#include "editor/ExportMemory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "editor/CommonDialog.h"
#include "editor/EditorSettings.h"

namespace orvel {
namespace {

// Keeps the last export settings of each kind in a settings group of its own, so pictures,
// animations and models don't overwrite one another. KeepChoice stores the options that LastChoice
// reads back, and KeepName stores the folder and file type from which ProposedName builds the next
// suggestion. Each function opens the settings anew, so nothing is held in memory between calls.
QString Group(ExportKind kind) {
  switch (kind) {
    case ExportKind::Picture: return QStringLiteral("ExportPicture");
    case ExportKind::Animation: return QStringLiteral("ExportAnimation");
    case ExportKind::Model: return QStringLiteral("ExportModel");
  }
  return QStringLiteral("Export");
}

}  // namespace

std::optional<AnimationChoice> LastChoice(ExportKind kind) {
  QSettings s = EditorSettings();
  s.beginGroup(Group(kind));
  // KeepChoice writes the width for every kind, so its absence means no choice was kept, even if
  // KeepName has already filled the group.
  if (!s.contains(QStringLiteral("width"))) return std::nullopt;
  AnimationChoice a;
  PictureChoice& c = a.picture;
  // Each field's initial value serves as the fallback, so a missing key leaves it unchanged;
  // frames and fps rely on this for kinds other than Animation.
  c.width = s.value(QStringLiteral("width"), c.width).toInt();
  c.height = s.value(QStringLiteral("height"), c.height).toInt();
  c.transparent = s.value(QStringLiteral("transparent"), c.transparent).toBool();
  c.supersample = s.value(QStringLiteral("supersample"), c.supersample).toInt();
  c.fit = s.value(QStringLiteral("fit"), c.fit).toBool();
  c.grid = s.value(QStringLiteral("grid"), c.grid).toBool();
  a.frames = s.value(QStringLiteral("frames"), a.frames).toInt();
  a.fps = s.value(QStringLiteral("fps"), a.fps).toInt();
  return a;
}

void KeepChoice(ExportKind kind, const AnimationChoice& a) {
  QSettings s = EditorSettings();
  s.beginGroup(Group(kind));
  const PictureChoice& c = a.picture;
  s.setValue(QStringLiteral("width"), c.width);
  s.setValue(QStringLiteral("height"), c.height);
  s.setValue(QStringLiteral("transparent"), c.transparent);
  s.setValue(QStringLiteral("supersample"), c.supersample);
  s.setValue(QStringLiteral("fit"), c.fit);
  s.setValue(QStringLiteral("grid"), c.grid);
  if (kind == ExportKind::Animation) {
    s.setValue(QStringLiteral("frames"), a.frames);
    s.setValue(QStringLiteral("fps"), a.fps);
  }
}

QString ProposedName(ExportKind kind, const std::filesystem::path& scene, const QString& filter) {
  QSettings s = EditorSettings();
  s.beginGroup(Group(kind));
  const QString sceneName = QFile::decodeName(QByteArray::fromStdString(scene.string()));
  QString folder = s.value(QStringLiteral("folder")).toString();
  // A remembered folder that no longer exists gives way to the scene's own; without a scene
  // either, the proposal ends up empty.
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    folder = sceneName.isEmpty() ? QString() : QFileInfo(sceneName).absolutePath();
  const int type = s.value(QStringLiteral("type"), 0).toInt();
  // A remembered type beyond this filter's range yields no suffix, and the first filter's is used
  // instead.
  QString suffix = CommonDialog::Suffixes(filter, type).value(0);
  if (suffix.isEmpty()) suffix = CommonDialog::Suffixes(filter, 0).value(0);
  // Only the last extension goes: "a.b.3dx" gives "a.b".
  const QString stem = sceneName.isEmpty() ? QString() : QFileInfo(sceneName).completeBaseName();
  if (folder.isEmpty()) return {};
  if (stem.isEmpty()) return folder + QLatin1Char('/');
  const QString name = QDir(folder).filePath(stem);
  // A folder of frames is proposed by its name alone; the dialog's kind adds the "/".
  return suffix.isEmpty() || suffix == QLatin1String("/") ? name : name + QLatin1Char('.') + suffix;
}

void KeepName(ExportKind kind, const QString& written, int filterIndex) {
  QSettings s = EditorSettings();
  s.beginGroup(Group(kind));
  // Trailing slashes must go first: the absolute path of "/out/frames/" would be "/out/frames"
  // itself, not the parent "/out" wanted here. A lone "/" is kept.
  QString path = written;
  while (path.endsWith(QLatin1Char('/')) && path.size() > 1) path.chop(1);
  s.setValue(QStringLiteral("folder"), QFileInfo(path).absolutePath());
  s.setValue(QStringLiteral("type"), filterIndex);
}

}  // namespace orvel
