// The Linux stand-in's sinks for the kernel's text writers: a standard stream, or a text.
#pragma once

#include <ostream>
#include <string>
#include <utility>

#include "standin/kernel/text_writer.h"

class StreamSink : public ByteSink {
 public:
  explicit StreamSink(std::ostream& out) : out_(out) {}
  void write(const char* bytes, size_t count) override {
    out_.write(bytes, static_cast<std::streamsize>(count));
  }

 private:
  std::ostream& out_;
};

class StringSink : public ByteSink {
 public:
  void write(const char* bytes, size_t count) override { text.append(bytes, count); }
  std::string text;
};

// A text writer with the sink it writes to.
template <typename Sink>
struct SinkWriter {
  template <typename... Arguments>
  explicit SinkWriter(Arguments&&... arguments)
      : sink(std::forward<Arguments>(arguments)...), writer(sink) {}
  SinkWriter(const SinkWriter&) = delete;
  SinkWriter& operator=(const SinkWriter&) = delete;

  Sink sink;
  TextWriter writer;
};
