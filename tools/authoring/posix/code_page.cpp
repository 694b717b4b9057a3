// The code-page conversion on POSIX systems, through the C library's iconv.
#include <errno.h>
#include <iconv.h>
#include <string.h>

#include "tools/authoring/code_page.h"

namespace {

// Owns one iconv descriptor for the length of a conversion. Copying is deleted because two owners
// would close the same descriptor twice.
class Converter {
 public:
  Converter() : handle_(iconv_open("WINDOWS-1252", "UTF-8")) {}
  ~Converter() {
    if (valid()) {
      iconv_close(handle_);
    }
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // iconv_open reports failure as -1 cast to a pointer, not as null, so a null test would miss it.
  bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t handle() const { return handle_; }

 private:
  iconv_t handle_;
};

}  // namespace

CodePageConversion utf8ToWindows1252(const std::string& utf8) {
  CodePageConversion result;
  Converter converter;
  if (!converter.valid()) {
    result.reason =
        std::string("the system cannot convert UTF-8 to Windows-1252: ") + strerror(errno);
    return result;
  }
  // iconv takes a pointer to non-const input, hence the copy.
  std::string input = utf8;
  char* in = input.data();
  size_t inLeft = input.size();
  // Windows-1252 never needs more bytes than UTF-8; the output grows all the same should a
  // system's table think otherwise.
  std::string output(input.size() + 16, '\0');
  size_t produced = 0;
  while (inLeft > 0) {
    // Rebuilt from the offset on each pass, since the resize below may move the buffer.
    char* out = output.data() + produced;
    size_t outLeft = output.size() - produced;
    const size_t done = iconv(converter.handle(), &in, &inLeft, &out, &outLeft);
    produced = output.size() - outLeft;
    if (done != static_cast<size_t>(-1)) {
      break;
    }
    // iconv has already moved `in` and `inLeft` past what it converted, so the next pass resumes
    // there.
    if (errno == E2BIG) {
      output.resize(output.size() * 2);
      continue;
    }
    // `in` stops at the start of the sequence that failed: for "ab→" the offset is 2.
    result.failedAt = static_cast<size_t>(in - input.data());
    result.reason =
        errno == EILSEQ ? "Windows-1252 has no such character" : "the text is not whole UTF-8";
    return result;
  }
  output.resize(produced);
  result.converted = true;
  result.bytes = std::move(output);
  return result;
}
