// File failure texts and the message boxes that show them.
#include "editor/FileMessages.h"

#include <QDateTime>
#include <QFile>
#include <QStatusBar>
#include <cstdio>

#include "editor/FaultRussian.h"
#include "editor/Platform.h"

namespace orvel {

// Builds the texts for failed and finished file work, and shows them in a box or the status bar. A
// fault passes through UserReason, which logs the library's detail in English and returns the
// Russian reason, and the two failure texts set that reason after the file's name. Because of the
// log line, each call for a fault with a detail prints it again.
QString UserReason(const Fault& fault) {
  // A library's own words reach standard error, never the box.
  if (!fault.detail.empty()) std::fprintf(stderr, "orvel: %s\n", FaultEnglish(fault).c_str());
  return QString::fromStdString(FaultRussian(fault));
}

QString OpenFailedText(const QString& file, const Fault& fault) {
  // Both values go into one arg call, so a "%2" within the file's name is not taken for a place to
  // fill.
  return QStringLiteral("Не удалось открыть «%1»: %2").arg(file, UserReason(fault));
}

QString SaveFailedText(const QString& file, const Fault& fault) {
  return QStringLiteral("Не удалось сохранить «%1»: %2").arg(file, UserReason(fault));
}

void ShowSaved(QStatusBar* bar, const QString& file) {
  if (bar) bar->showMessage(QStringLiteral("Сохранено: %1").arg(file), kSavedMessageMs);
}

QString RestoreQuestion(const std::filesystem::path& scene, const QDateTime& kept) {
  const QString name = scene.empty() ? QStringLiteral("без имени")
                                     : QStringLiteral("«%1»").arg(QFile::decodeName(
                                           QByteArray::fromStdString(scene.filename().string())));
  // Without a valid time the whole phrase is left out, comma included, and the sentence still
  // reads correctly.
  const QString when = kept.isValid() ? QStringLiteral(", сохранённая %1 в %2")
                                            .arg(kept.toString(QStringLiteral("dd.MM.yyyy")),
                                                 kept.toString(QStringLiteral("HH:mm")))
                                      : QString();
  return QStringLiteral(
             "Найдена несохранённая сцена %1%2, оставшаяся от прошлой работы редактора. "
             "Восстановить её?")
      .arg(name, when);
}

void FileErrorBox(Platform& platform, QWidget* owner, const QString& text) {
  platform.MessageBox({owner, BoxIcon::Critical, kEditorTitle, text});
}

}  // namespace orvel
