// The scenes opened or saved last, most recent first, kept in the editor's own user
// settings (organisation and application "orvel").
#pragma once

#include <QString>
#include <QStringList>

namespace orvel {

class RecentFiles {
 public:
  static constexpr int kMax = 8;

  // The list as stored.
  static QStringList Load();
  // Puts the file first, as an absolute path, without an earlier entry of the same file,
  // keeps the first kMax and stores the list.
  static void Add(const QString& path);

  // The list with `path` put first (pure; the path is taken as given).
  static QStringList Promoted(const QStringList& list, const QString& path);
};

}  // namespace orvel
