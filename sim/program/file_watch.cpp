// The inotify watch on a checklist file's folder.
#include "sim/program/file_watch.h"

#include <errno.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

namespace {

// Room for many events at once; a read never splits one.
constexpr size_t eventBufferSize = 64 * 1024;

// A file made in place is heard of when its writer closes it, not when it is still empty.
constexpr uint32_t savedEvents = IN_CLOSE_WRITE | IN_MOVED_TO;
constexpr uint32_t goneEvents = IN_DELETE | IN_MOVED_FROM;
// The folder itself removed or renamed away; the system then ends the watch (IN_IGNORED).
constexpr uint32_t folderGoneEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;
constexpr uint32_t watchedEvents = savedEvents | goneEvents | IN_DELETE_SELF | IN_MOVE_SELF;

// As many links as the system follows itself in one path.
constexpr int linkLimit = 40;

// The end of the symbolic links of `path`, each link's text taken from the folder it is in; a
// link that cannot be read, or a loop, ends the walk where it stands.
std::filesystem::path endOfLinks(std::filesystem::path path) {
  for (int hops = 0; hops < linkLimit; ++hops) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
      return path;
    }
    const std::filesystem::path text = std::filesystem::read_symlink(path, error);
    if (error || text.empty()) {
      return path;
    }
    path = text.is_absolute() ? text : path.parent_path() / text;
  }
  return path;
}

}  // namespace

std::unique_ptr<FileWatch> FileWatch::start(const std::string& path, std::string* error) {
  const std::filesystem::path file = endOfLinks(path).lexically_normal();
  std::string folder = file.parent_path().string();
  if (folder.empty()) {
    folder = ".";
  }
  const int descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (descriptor < 0) {
    *error = std::string("cannot watch files: ") + std::strerror(errno);
    return nullptr;
  }
  const int watch = inotify_add_watch(descriptor, folder.c_str(), watchedEvents);
  if (watch < 0) {
    *error = "cannot watch the folder '" + folder + "': " + std::strerror(errno);
    close(descriptor);
    return nullptr;
  }
  return std::unique_ptr<FileWatch>(
      new FileWatch(descriptor, folder, file.filename().string(), watch));
}

FileWatch::FileWatch(int descriptor, std::string folder, std::string name, int watch)
    : descriptor_(descriptor), folder_(std::move(folder)), name_(std::move(name)), watch_(watch) {}

FileWatch::Change FileWatch::watchFolderAgain() {
  watch_ = inotify_add_watch(descriptor_, folder_.c_str(), watchedEvents);
  if (watch_ < 0) {
    return Change::none;  // not there yet
  }
  const std::filesystem::path file = std::filesystem::path(folder_) / name_;
  std::error_code ignored;
  return std::filesystem::exists(file, ignored) ? Change::saved : Change::none;
}

std::string FileWatch::watchedFile() const {
  return (std::filesystem::path(folder_) / name_).string();
}

FileWatch::~FileWatch() {
  close(descriptor_);
}

FileWatch::Change FileWatch::takeChanges() {
  Change change = watch_ < 0 ? watchFolderAgain() : Change::none;
  alignas(inotify_event) char buffer[eventBufferSize];
  for (;;) {
    const ssize_t got = read(descriptor_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return change;  // EAGAIN: nothing more waits
    }
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if ((event->mask & IN_Q_OVERFLOW) != 0) {
        change = Change::saved;  // events were lost: a save may be among them
        continue;
      }
      if (event->wd == watch_ && (event->mask & folderGoneEvents) != 0) {
        // A renamed folder would be watched where it went: the watch ends and waits for a folder
        // of the old name.
        inotify_rm_watch(descriptor_, watch_);
        watch_ = -1;
        change = Change::gone;
        continue;
      }
      if (event->wd != watch_ || event->len == 0 || name_ != event->name) {
        continue;
      }
      if ((event->mask & goneEvents) != 0) {
        change = Change::gone;
      } else if ((event->mask & savedEvents) != 0) {
        change = Change::saved;
      }
    }
  }
}
