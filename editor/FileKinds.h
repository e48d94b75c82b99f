// The kinds of file the editor's file dialogs list, named in Russian whatever the locale.
#pragma once

#include <QFileIconProvider>
#include <QString>

class QFileInfo;

namespace orvel {

// "папка" for a folder, "сцена" for a .3dx scene file, "рисунок" for a picture, "модель"
// for a mesh file, "файл" for any other.
QString FileKindName(const QFileInfo& info);

// The file dialogs' icons as Qt draws them, with the kinds above in the type column.
class RussianFileKinds : public QFileIconProvider {
 public:
  QString type(const QFileInfo& info) const override;
};

}  // namespace orvel
