// File failure texts and the message boxes that show them.
#include "editor/FileMessages.h"

#include <cstdio>

#include "editor/FaultRussian.h"
#include "editor/Platform.h"

namespace orvel {

QString UserReason(const Fault& fault) {
  // A library's own words reach standard error, never the box.
  if (!fault.detail.empty()) std::fprintf(stderr, "orvel: %s\n", FaultEnglish(fault).c_str());
  return QString::fromStdString(FaultRussian(fault));
}

QString OpenFailedText(const QString& file, const Fault& fault) {
  return QStringLiteral("Не удалось открыть «%1»: %2").arg(file, UserReason(fault));
}

QString SaveFailedText(const QString& file, const Fault& fault) {
  return QStringLiteral("Не удалось сохранить «%1»: %2").arg(file, UserReason(fault));
}

void FileErrorBox(Platform& platform, QWidget* owner, const QString& text) {
  platform.MessageBox({owner, BoxIcon::Critical, kEditorTitle, text});
}

}  // namespace orvel
