#pragma once
// Where the program keeps its files. A portable copy, whose own folder holds the
// template and can be written, keeps everything beside the program. An installed
// program keeps the users' files in the user's data folder for the program and reads
// the template and the placeholder picture from its installed shared folder.

#include <QString>

namespace store {

struct ProgramFolders {
  // Databases, backups, temp.mdb, the day folders with signatures, receipt copies and
  // export files.
  QString appFolder;
  // The template database and the placeholder signature picture, read only.
  QString sharedFolder;
  bool portable = true;
};

// The way the program runs, from the folder it was started from, its installed shared
// folder and the user's data folder for it. Looks, creates nothing.
ProgramFolders chooseFolders(const QString &programFolder, const QString &installedSharedFolder,
                             const QString &userDataFolder);

// Makes the user's data folder when missing, open to its owner only, and tells
// whether it is a folder the program can write.
bool prepareDataFolder(const QString &folder);

} // namespace store
