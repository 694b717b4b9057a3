// Hears when one file is saved, however the editor saves it: written in place, or written as a
// new file that is then renamed over the old one (which a watch on the file itself would lose).
// So the file's folder is watched (inotify) and its events are sorted by the file's name. A
// symbolic link is followed to the file it leads to, whose folder is the one an editor saves in.
#pragma once

#include <memory>
#include <string>

class FileWatch {
 public:
  enum class Change { none, saved, gone };

  // Starts watching; on failure gives null and says why in `error`.
  static std::unique_ptr<FileWatch> start(const std::string& path, std::string* error);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // The file whose saves are heard: the path given, or the end of its symbolic links.
  std::string watchedFile() const;

  // Readable (for poll) whenever events wait.
  int descriptor() const { return descriptor_; }

  // Reads every waiting event without blocking and tells what they did to the file, the last
  // word winning: saved (closed after writing, or renamed into place), gone (removed
  // or renamed away), or none (only other files of the folder changed). When the folder itself
  // is removed or renamed away the file is gone too, and each later call looks for a folder made
  // again under its name: once there, the watch goes on in it, and a file already in it counts
  // as saved.
  Change takeChanges();

 private:
  FileWatch(int descriptor, std::string folder, std::string name, int watch);
  Change watchFolderAgain();

  int descriptor_;
  std::string folder_;
  std::string name_;
  int watch_;  // the watch on the folder, or -1 while the folder is gone
};
