#include "store/program_folders.h"

#include "store/file_ops.h"
#include "store/user_database.h"

#include <QDir>
#include <QFileInfo>

namespace store {

ProgramFolders chooseFolders(const QString &programFolder, const QString &installedSharedFolder,
                             const QString &userDataFolder) {
  const QFileInfo program(programFolder);
  const QFileInfo beside(QDir(programFolder).filePath(QString::fromLatin1(kTemplateFileName)));
  if (beside.isFile() && program.isDir() && program.isWritable())
    return {programFolder, programFolder, true};
  return {userDataFolder, QDir::cleanPath(installedSharedFolder), false};
}

bool prepareDataFolder(const QString &folder) {
  if (folder.isEmpty())
    return false;
  if (!QFileInfo(folder).exists()) {
    // Databases hold the day's takings and the drivers' signatures: no other local
    // user may list or read them.
    if (!fileops::makeFolder(folder) || !fileops::setOwnerOnlyFolder(folder))
      return false;
  }
  const QFileInfo made(folder);
  return made.isDir() && made.isWritable();
}

} // namespace store
