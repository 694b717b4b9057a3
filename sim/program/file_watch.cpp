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

}  // namespace

std::unique_ptr<FileWatch> FileWatch::start(const std::string& path, std::string* error) {
  const std::filesystem::path file(path);
  std::string folder = file.parent_path().string();
  if (folder.empty()) {
    folder = ".";
  }
  const int descriptor = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (descriptor < 0) {
    *error = std::string("cannot watch files: ") + std::strerror(errno);
    return nullptr;
  }
  if (inotify_add_watch(descriptor, folder.c_str(), savedEvents | goneEvents) < 0) {
    *error = "cannot watch the folder '" + folder + "': " + std::strerror(errno);
    close(descriptor);
    return nullptr;
  }
  return std::unique_ptr<FileWatch>(new FileWatch(descriptor, file.filename().string()));
}

FileWatch::FileWatch(int descriptor, std::string name)
    : descriptor_(descriptor), name_(std::move(name)) {}

FileWatch::~FileWatch() {
  close(descriptor_);
}

FileWatch::Change FileWatch::takeChanges() {
  Change change = Change::none;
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
      if (event->len == 0 || name_ != event->name) {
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
